// A client on a network share: kept in SQLite's rollback journal, switched only by a workstation
// that has it alone, and refused for writing where the share keeps the locks on this computer.
#include "dbtest.h"
#include "platform/db/ablage.h"
#include "platform/db/intern.h"
#include "platform/db/sperre.h"
#include "support/zweiterprozess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace db;

namespace {

const QString kHelfer = QStringLiteral("ZweiterProzess.Helfer");

struct Ablagewahl {
    explicit Ablagewahl(Ablageart art) { setAblageart(art); }
    ~Ablagewahl()
    {
        setAblageart(Ablageart::Erkennen);
        detail::setEinhaengetabelle(QString());
    }
};

// The journal mode stored in the file's header: 1 rollback journal, 2 write-ahead log.
int journalart(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.read(20).at(18);
}

qint64 zeilen(Database& d, const QString& tabelle = QStringLiteral("Journal"))
{
    return d.OpenRecordset("SELECT count(*) FROM " + tabelle).Fields(0).Value().toLongLong();
}

TEST(Netzfreigabe, WalDateiWirdNurZurueckgestelltWennKeinAndererSieOffenHat)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Ablagewahl wahl(Ablageart::Lokal);
    workspace().OpenDatabase(datei).Close();
    ASSERT_EQ(journalart(datei), 2);
    {
        // Another workstation of this computer uses it with the log: it stays so, and each sees
        // the other's rows.
        ZweiterProzess h(kHelfer, "eintragen:" + datei);
        ASSERT_TRUE(h.bereit());
        setAblageart(Ablageart::Netz);
        Database d = workspace().OpenDatabase(datei);
        EXPECT_EQ(journalart(datei), 2);
        d.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (301, 'hier')", dbFailOnError);
        EXPECT_EQ(zeilen(d), 5);
    }
    {
        // One on another computer: refused, naming it; nothing changes.
        setAblageart(Ablageart::Lokal);
        ZweiterProzess h(kHelfer, "offen@fremd:" + datei);
        ASSERT_TRUE(h.bereit());
        setAblageart(Ablageart::Netz);
        if (h.bisher().contains("kein anderer Rechner")) {
            std::cout << "[ SKIPPED  ] another computer needs a host name of its own (root): that part is left out\n";
        } else {
            try {
                workspace().OpenDatabase(datei);
                ADD_FAILURE() << "opened beside another computer's log";
            } catch (const Fehler& f) {
                EXPECT_EQ(f.nummer, 3045);
                EXPECT_TRUE(f.beschreibung.contains("Rechner 'anderer-rechner'")) << f.beschreibung.toStdString();
                EXPECT_TRUE(f.beschreibung.contains("DatenlaufwerkImNetz=1")) << f.beschreibung.toStdString();
            }
            EXPECT_EQ(journalart(datei), 2);
        }
    }
    {
        // Alone: back to the rollback journal, every row kept, no log left beside it.
        Database d = workspace().OpenDatabase(datei);
        EXPECT_EQ(journalart(datei), 1);
        EXPECT_EQ(zeilen(d), 5);
    }
    EXPECT_FALSE(QFileInfo::exists(datei + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(datei + "-shm"));
    {
        // A workstation on its own disk keeps the rollback journal while one on the share uses it …
        ZweiterProzess h(kHelfer, "offen@netz:" + datei);
        ASSERT_TRUE(h.bereit());
        setAblageart(Ablageart::Lokal);
        Database d = workspace().OpenDatabase(datei);
        EXPECT_EQ(journalart(datei), 1);
        d.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (302, 'lokal')", dbFailOnError);
    }
    // … and takes the log again once alone.
    Database d = workspace().OpenDatabase(datei);
    EXPECT_EQ(journalart(datei), 2);
    EXPECT_EQ(zeilen(d), 6);
}

// A colleague whose program opens the file at the very moment this one does has marked it open
// in the lock file but not yet written his place: he is waited for, not taken for an unknown
// workstation keeping the log. Once he has closed it again the file goes to the rollback journal;
// once he has written his place (this computer's) both keep the log.
namespace mittenImOeffnen {
QString g_sperrdatei;
int g_fd = -1;
bool g_traegtSichEin = false;
std::unique_ptr<detail::Sperrdatei> g_kollege;
void haken(int blick)
{
    if (blick == 0) {
        g_fd = ::open(QFile::encodeName(g_sperrdatei).constData(), O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 1;
        ::fcntl(g_fd, F_OFD_SETLK, &fl);
        return;
    }
    if (blick == 1 && g_fd >= 0) {
        if (g_traegtSichEin) {
            g_kollege = std::make_unique<detail::Sperrdatei>(g_sperrdatei.chopped(4) + QStringLiteral(".MDB"));
            g_kollege->oeffnungSperren(false);
        }
        ::close(g_fd);
        g_fd = -1;
    }
}
} // namespace mittenImOeffnen

TEST(Netzfreigabe, EinKollegeMittenImOeffnenWirdAbgewartet)
{
    for (const bool traegtSichEin : {false, true}) {
        SCOPED_TRACE(traegtSichEin ? "er traegt sich ein" : "er schliesst wieder");
        TestFolder ordner;
        const QString datei = dbtest::beispielDatei(ordner);
        Ablagewahl wahl(Ablageart::Lokal);
        workspace().OpenDatabase(datei).Close();
        ASSERT_EQ(journalart(datei), 2);
        setAblageart(Ablageart::Netz);
        mittenImOeffnen::g_sperrdatei = detail::Sperrdatei::pfadFuer(datei);
        mittenImOeffnen::g_traegtSichEin = traegtSichEin;
        detail::journalHaken = &mittenImOeffnen::haken;
        try {
            Database d = workspace().OpenDatabase(datei);
            EXPECT_EQ(journalart(datei), traegtSichEin ? 2 : 1);
            d.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (301, 'hier')", dbFailOnError);
        } catch (const Fehler& f) {
            ADD_FAILURE() << f.nummer << " " << f.beschreibung.toStdString();
        }
        detail::journalHaken = nullptr;
        mittenImOeffnen::g_kollege.reset();
    }
}

// The share as the mount table describes it: each kind of mount that keeps the locks here is
// refused for writing, with what to change; reading goes on and nothing in the file changes.
TEST(Netzfreigabe, SperrenDieAufDiesemRechnerBleibenVerweigernDasSchreiben)
{
    struct Fall {
        const char* typ;
        const char* optionen;
        const char* abhilfe;   // nullptr: written as usual
    } faelle[] = {
        {"nfs4", "rw,vers=4.2,local_lock=none", nullptr},
        {"nfs", "rw,vers=3,nolock,local_lock=all", "Bitte die Freigabe ohne \"nolock\" einbinden"},
        {"nfs4", "rw,vers=4.1,local_lock=posix", "Bitte die Freigabe mit \"local_lock=none\" einbinden"},
        {"cifs", "rw,vers=3.1.1,nobrl", "Bitte die Freigabe ohne \"nobrl\" einbinden"},
        {"cifs", "rw,vers=3.1.1,cache=strict", nullptr},
        {"fuse.sshfs", "rw,user_id=0,group_id=0", "Dieses Dateisystem gibt Sperren nicht an den Server weiter."},
        // bindfs and the like name no subtype; one that lies on this computer alone may be set local
        {"fuse", "rw,nosuid,nodev,user_id=0,group_id=0", "mit \"DatenlaufwerkImNetz=2\" als lokale Platte gelten"},
        {"fuseblk", "rw,user_id=0,group_id=0,blksize=4096", nullptr},
        {"9p", "rw,version=9p2000.u", "Bitte die Freigabe mit \"version=9p2000.L\" einbinden."},
        {"ext4", "rw,relatime", nullptr},
    };
    Ablagewahl wahl(Ablageart::Erkennen);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.typ) + " " + fall.optionen);
        TestFolder ordner;
        const QString datei = dbtest::beispielDatei(ordner);
        const QString punkt = QFileInfo(ordner.path()).canonicalFilePath();
        TestFolder tabelle;
        detail::setEinhaengetabelle(tabelle.write("mountinfo", QStringLiteral("22 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                                                                               "99 22 0:99 / %1 rw,relatime shared:1 - %2 server:/daten %3\n")
                                                                    .arg(punkt, fall.typ, fall.optionen)
                                                                    .toUtf8()));
        if (!fall.abhilfe) {
            Database d = workspace().OpenDatabase(datei);
            d.Execute("INSERT INTO Journal (LfdNr) VALUES (400)", dbFailOnError);
            const bool lokal = QLatin1String(fall.typ) == "ext4" || QLatin1String(fall.typ) == "fuseblk";
            EXPECT_EQ(journalart(datei), lokal ? 2 : 1);
            continue;
        }
        const QByteArray vorher = ordner.read("TORV001.MDB");
        for (const bool exklusiv : {false, true}) {
            try {
                workspace().OpenDatabase(datei, exklusiv);
                ADD_FAILURE() << "opened for writing";
            } catch (const Fehler& f) {
                EXPECT_EQ(f.nummer, 3050);
                EXPECT_TRUE(f.beschreibung.startsWith("Die Datenbank liegt auf der Freigabe '" + punkt + "' (" + fall.typ))
                    << f.beschreibung.toStdString();
                EXPECT_TRUE(f.beschreibung.contains("die anderen Arbeitsplätze sähen sie nicht")) << f.beschreibung.toStdString();
                EXPECT_TRUE(f.beschreibung.contains(QString::fromUtf8(fall.abhilfe))) << f.beschreibung.toStdString();
            }
        }
        EXPECT_DBFEHLER(3050, workspace().KomprimierenAnOrt(datei, ordner.file("TempTORV001.MDB")));
        EXPECT_DBFEHLER(3050, RepairDatabase(datei));
        Database lesend = workspace().OpenDatabase(datei, false, true);
        EXPECT_EQ(zeilen(lesend), 3);
        lesend.Close();
        EXPECT_EQ(ordner.read("TORV001.MDB"), vorher);
    }
}

// In the rollback journal a cursor that has not read all its rows holds the file's read lock;
// once the program waits for the user again, another workstation can write.
TEST(Netzfreigabe, EinHalbGelesenerCursorHaeltNachDerEreignisschleifeNiemandenAuf)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    Ablagewahl wahl(Ablageart::Netz);
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset);
    rs.MoveFirst();
    QCoreApplication::processEvents();
    ZweiterProzess h(kHelfer, "aendern@netz:" + datei);
    ASSERT_TRUE(h.bereit());
    EXPECT_TRUE(h.abwarten().contains("geaendert\n"));
    QStringList konten;
    for (; !rs.Eof(); rs.MoveNext()) konten << rs.Fields("KontoNr").Value().toString();
    EXPECT_EQ(konten, QStringList({"1000", "1200", "4000"}));
    EXPECT_EQ(d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'").Fields(0).Value(), "geaendert");
}

} // namespace

namespace {

// The tests above with their folders on a real share: run with TMPDIR on a mounted NFS or SMB
// folder. Here only whether it is one, and the detection with nothing forced.
TEST(Netzfreigabe, EchteFreigabe)
{
    TestFolder ordner;
    const Ablage a = ablageErmitteln(ordner.file("TORV001.MDB"));
    if (!a.netz)
        GTEST_SKIP() << "the test folders lie on " << a.dateisystem.toStdString()
                     << ", not on a share: mount an NFS or SMB share and run with TMPDIR=<folder on it>";
    EXPECT_FALSE(a.sperrenNurHier) << sperrenBleibenHierText(a).toStdString();
    const QString datei = dbtest::beispielDatei(ordner);
    Database d = workspace().OpenDatabase(datei);
    EXPECT_EQ(journalart(datei), 1);
}

} // namespace
