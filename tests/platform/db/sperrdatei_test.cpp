// The lock file beside a client: shared by the users of an office, and never a lock granted that
// another workstation cannot see.
#include "dbtest.h"
#include "platform/db/dateirechte.h"
#include "platform/db/intern.h"
#include "support/kollege.h"
#include "support/zweiterprozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>
#include <iostream>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace db;

namespace {

constexpr uid_t kAndererBenutzer = 65534;   // nobody / nogroup

bool benutzerWechseln()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kAndererBenutzer) == 0 && ::setuid(kAndererBenutzer) == 0;
}

mode_t modus(const QString& datei)
{
    struct stat st {};
    return ::stat(QFile::encodeName(datei).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

gid_t gruppe(const QString& datei)
{
    struct stat st {};
    return ::stat(QFile::encodeName(datei).constData(), &st) == 0 ? st.st_gid : gid_t(-1);
}

qint64 journalZeilen(const QString& datei)
{
    Database d = workspace().OpenDatabase(datei, false, true);
    return d.OpenRecordset("SELECT count(*) FROM Journal").Fields(0).Value().toLongLong();
}

QString ergebnis(const std::function<void()>& f)
{
    try {
        f();
        return QStringLiteral("ok");
    } catch (const Fehler& e) {
        return QString::number(e.nummer) + QStringLiteral(" ") + e.beschreibung;
    }
}

// Everything that needs the lock file for writing, tried by a user who cannot write it: each is
// refused naming the lock file; reading still works. One line per attempt.
QStringList ohneSchreibrechtVersuchen(const QString& datei)
{
    QStringList l;
    l << QStringLiteral("schreibend: ") + ergebnis([&] { workspace().OpenDatabase(datei); });
    l << QStringLiteral("exklusiv: ") + ergebnis([&] { workspace().OpenDatabase(datei, true); });
    l << QStringLiteral("komprimieren: ") + ergebnis([&] { workspace().KomprimierenAnOrt(datei, datei + ".temp"); });
    l << QStringLiteral("reparieren: ") + ergebnis([&] { RepairDatabase(datei); });
    l << QStringLiteral("lesend: ") + ergebnis([&] {
             if (journalZeilen(datei) != 3) throw Fehler(3000, QStringLiteral("rows"));
         });
    return l;
}

void ohneSchreibrechtPruefen(const QStringList& zeilen, const QString& datei)
{
    const QString sperrdatei = detail::Sperrdatei::pfadFuer(datei);
    ASSERT_EQ(zeilen.size(), 5);
    const char* versuche[] = {"schreibend: ", "exklusiv: ", "komprimieren: ", "reparieren: "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(zeilen[i].startsWith(QLatin1String(versuche[i]) + QStringLiteral("3051 "))) << zeilen[i].toStdString();
        // the cause is the rights on the lock file, which it names
        EXPECT_TRUE(zeilen[i].contains(QLatin1Char('\'') + sperrdatei + QLatin1Char('\''))) << zeilen[i].toStdString();
        EXPECT_TRUE(zeilen[i].contains(QStringLiteral("Schreibrecht"))) << zeilen[i].toStdString();
    }
    EXPECT_EQ(zeilen[4], QStringLiteral("lesend: ok"));
}

// The copy of the client beside the one in the closed folder, which this user may read.
QString ordnerQuelle(const QString& datei) { return datei + QStringLiteral(".offen/TORV001.MDB"); }
// A client in that open folder whose file only its owner may read.
QString unlesbareQuelle(const QString& datei) { return datei + QStringLiteral(".offen/TORV002.MDB"); }
// The day's copy's work file beside the compacted copy.
QString tageskopieZiel(const QString& ziel) { return QFileInfo(ziel).path() + QStringLiteral("/SichTORV001.MDB"); }

// The other user: "versuchen:datei" tries what needs the lock file; "ersetzen:datei" tries to
// replace the file another user has open and then posts into it.
TEST(FremderBenutzer, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString art = auftrag.section(':', 0, 0);
    const QString datei = auftrag.section(':', 1);
    ASSERT_TRUE(benutzerWechseln());
    std::cout << "\nbereit" << std::endl;
    if (art == "ordner") {
        // datei|ziel: a client kept with the log in a folder this user may not write, and a
        // compacted copy into such a folder
        const QString quelle = datei.section('|', 0, 0), ziel = datei.section('|', 1);
        std::cout << "| lesen " << ergebnis([&] { workspace().OpenDatabase(quelle, false, true); }).toStdString() << "\n";
        std::cout << "| kopie " << ergebnis([&] { workspace().CompactDatabase(ordnerQuelle(quelle), ziel); }).toStdString() << "\n";
        std::cout << "| unlesbar " << ergebnis([&] { workspace().OpenDatabase(unlesbareQuelle(quelle), false, true); }).toStdString()
                  << "\n";
        // the copy page by page, as the day's copy takes it, into that folder
        std::cout << "| tageskopie " << ergebnis([&] { workspace().KopieErstellen(ordnerQuelle(quelle), tageskopieZiel(ziel)); }).toStdString()
                  << std::endl;
        return;
    }
    if (art == "versuchen") {
        for (const QString& z : ohneSchreibrechtVersuchen(datei)) std::cout << "| " << z.toStdString() << "\n";
        std::cout << std::flush;
        return;
    }
    std::cout << "komprimieren " << ergebnis([&] { workspace().KomprimierenAnOrt(datei, datei + ".temp"); }).left(4).toStdString()
              << "\nreparieren " << ergebnis([&] { RepairDatabase(datei); }).left(4).toStdString() << "\nbuchen "
              << ergebnis([&] {
                     Database d = workspace().OpenDatabase(datei);
                     d.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (200, 'von B')", dbFailOnError);
                 }).toStdString()
              << std::endl;
}

QStringList zeilenMitStrich(const QByteArray& ausgabe)
{
    QStringList l;
    for (const QString& z : QString::fromUtf8(ausgabe).split(QLatin1Char('\n')))
        if (z.startsWith(QStringLiteral("| "))) l << z.mid(2);
    return l;
}

// The office's folder: owned by this user, the group of the other user, set-group-id.
void buerordnerEinrichten(const TestFolder& ordner, const QString& datei)
{
    ASSERT_EQ(::chown(QFile::encodeName(ordner.path()).constData(), ::getuid(), kAndererBenutzer), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.path()).constData(), 02770), 0);
    ASSERT_EQ(::chown(QFile::encodeName(datei).constData(), ::getuid(), kAndererBenutzer), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0660), 0);
}

// Two users of one office: B may post into the client A has open, but neither compact nor
// repair it under A's hands; A's bookings all stay.
TEST(ZweiBenutzer, DerZweiteBenutztDieSperrdateiDesErstenUndErsetztNichtsUnterIhm)
{
    if (::geteuid() != 0) GTEST_SKIP() << "switching to a second user needs root; the refusal without write access is tested below";
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    buerordnerEinrichten(ordner, datei);
    Database a = workspace().OpenDatabase(datei);
    const QString sperrdatei = detail::Sperrdatei::pfadFuer(datei);
    EXPECT_EQ(modus(sperrdatei), 0660u);   // the folder lets others nothing
    EXPECT_EQ(gruppe(sperrdatei), kAndererBenutzer);
    a.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (100, 'von A')", dbFailOnError);

    ZweiterProzess b(QStringLiteral("FremderBenutzer.Helfer"), QStringLiteral("ersetzen:") + datei);
    ASSERT_TRUE(b.bereit());
    const QByteArray aus = b.abwarten();
    EXPECT_TRUE(aus.contains("komprimieren 3196\nreparieren 3196\nbuchen ok\n")) << aus.toStdString();

    a.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (101, 'wieder von A')", dbFailOnError);
    a.Close();
    EXPECT_EQ(journalZeilen(datei), 3 + 3);
}

// A lock file the user cannot write (another user's, from before the office shared its files):
// every lock is refused naming it, never granted unseen.
TEST(Sperrdatei, OhneSchreibrechtWirdJedeSperreVerweigert)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    const QString sperrdatei = detail::Sperrdatei::pfadFuer(datei);
    const QByteArray vorher = ordner.read("TORV001.MDB");
    QFile(sperrdatei).open(QIODevice::WriteOnly);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(sperrdatei).constData(), 0644), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ordner.path()).constData(), 0777), 0);
        ZweiterProzess b(QStringLiteral("FremderBenutzer.Helfer"), QStringLiteral("versuchen:") + datei);
        ASSERT_TRUE(b.bereit());
        ohneSchreibrechtPruefen(zeilenMitStrich(b.abwarten()), datei);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(sperrdatei).constData(), 0444), 0);
        ohneSchreibrechtPruefen(ohneSchreibrechtVersuchen(datei), datei);
    }
    EXPECT_EQ(ordner.read("TORV001.MDB"), vorher);
    EXPECT_FALSE(QFileInfo::exists(datei + ".temp"));
}

// New files for the office take the folder's group and are writable for it; a replaced file
// keeps what the old one had.
TEST(Sperrdatei, NeueDateienSindFuerDieGruppeBeschreibbar)
{
    struct Fall {
        mode_t ordner;
        mode_t datei;
    };
    for (const Fall fall : {Fall{0775, 0664}, Fall{0770, 0660}, Fall{02755, 0664}}) {
        SCOPED_TRACE(fall.ordner);
        TestFolder ordner;
        const QString datei = dbtest::beispielDatei(ordner);
        ASSERT_EQ(::chmod(QFile::encodeName(ordner.path()).constData(), fall.ordner), 0);
        {
            Database d = workspace().OpenDatabase(datei);
            EXPECT_EQ(modus(detail::Sperrdatei::pfadFuer(datei)), fall.datei);
        }
        workspace().CompactDatabase(datei, ordner.file("Kopie.MDB"));
        EXPECT_EQ(modus(ordner.file("Kopie.MDB")), fall.datei);
        ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0640), 0);
        workspace().KomprimierenAnOrt(datei, ordner.file("TempTORV001.MDB"));
        EXPECT_EQ(modus(datei), 0640u);
    }
}

// A colleague who swaps a file just made in the shared folder for a link to a private file of the
// user (the instant after the engine wrote it, before it is given to the group) gets nothing: the
// file the link points at keeps its rights and group, whichever way the rights are given.
TEST(Sperrdatei, EinVerweisUnterDemNamenEinerNeuenDateiBekommtKeineRechte)
{
    TestFolder ordner, privat;
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.path()).constData(), 0770), 0);
    const QString geheim = privat.write(QStringLiteral("geheim.txt"), "nur meins");
    ASSERT_EQ(::chmod(QFile::encodeName(geheim).constData(), 0600), 0);
    const QString alt = ordner.write(QStringLiteral("alt.MDB"), "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(alt).constData(), 0664), 0);
    const QString neu = ordner.file(QStringLiteral("SichTORV001.MDB"));
    ASSERT_EQ(::symlink(QFile::encodeName(geheim).constData(), QFile::encodeName(neu).constData()), 0);
    gemeinsamMachen(neu);
    EXPECT_EQ(modus(geheim), 0600u);
    detail::rechteUebernehmen(alt, neu);
    EXPECT_EQ(modus(geheim), 0600u);
}

// A colleague swaps a pipe under the name of a file just checked: the new file about to be given to
// the group, the file whose rights a new one takes, the client whose copy is kept. Nothing waits for
// a writer that never comes: the rights are given to nothing, and the copy to keep is refused with
// its message.
namespace pipetausch {
QString g_datei;
QString g_vorsilbe;
void haken(const QString& pfad)
{
    if (g_datei.isEmpty() || !QFileInfo(pfad).fileName().startsWith(g_vorsilbe)) return;
    const QByteArray d = QFile::encodeName(g_datei);
    if (::rename(d.constData(), (d + ".weg").constData()) == 0) ::mkfifo(d.constData(), 0660);
    g_datei.clear();
}
} // namespace pipetausch

TEST(Sperrdatei, EinePipeUnterDemNamenEinerGeprueftenDateiHaeltNichtsAuf)
{
    TestFolder ordner;
    const QString pipe = ordner.file(QStringLiteral("SichTORV001.MDB"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString alt = ordner.write(QStringLiteral("alt.MDB"), "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(alt).constData(), 0664), 0);
    {
        kollege::Pipenwache wache(pipe);
        gemeinsamMachen(pipe);
        detail::rechteUebernehmen(alt, pipe);
        wache.beenden();
        EXPECT_FALSE(wache.hing());
        EXPECT_EQ(modus(pipe), 0600u);
    }

    const QString datei = dbtest::beispielDatei(ordner);
    const QString neu = ordner.file(QStringLiteral("RueckTORV001.MDB"));
    workspace().CompactDatabase(datei, neu);
    pipetausch::g_datei = datei;
    pipetausch::g_vorsilbe = QStringLiteral(".TORV001_1.SIK-");
    datei::ArbeitsordnerHaken = &pipetausch::haken;
    kollege::Pipenwache wache(datei);
    try {
        workspace().ErsetzenUndBehalten(datei, neu, ordner.file(QStringLiteral("TORV001_1.SIK")));
        ADD_FAILURE() << "replaced";
    } catch (const Fehler& f) {
        EXPECT_EQ(f.nummer, 3045) << f.beschreibung.toStdString();
    }
    datei::ArbeitsordnerHaken = nullptr;
    wache.beenden();
    EXPECT_FALSE(wache.hing());
    EXPECT_TRUE(pipetausch::g_datei.isEmpty()) << "the pipe was never laid";
    EXPECT_FALSE(QFileInfo::exists(ordner.file(QStringLiteral("TORV001_1.SIK"))));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(datei).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A colleague lays a link (or a pipe) under the lock file's name of a client, to a file of the
// user's: no open of the client, for writing or reading, writes the workstations' names or locks
// there; it is refused naming the lock file, and the file pointed at is as it was.
TEST(Sperrdatei, EineSperrdateiDieKeineEigeneDateiIstWirdNichtBenutzt)
{
    TestFolder ordner, privat;
    const QString datei = dbtest::beispielDatei(ordner);
    const QString geheim = privat.write(QStringLiteral("geheim.txt"), "nur meins");
    const QString sperre = ordner.file(QStringLiteral("TORV001.LDB"));
    for (const bool rohr : {false, true}) {
        SCOPED_TRACE(rohr ? "Pipe" : "Verweis");
        if (rohr) ASSERT_EQ(::mkfifo(QFile::encodeName(sperre).constData(), 0660), 0);
        else ASSERT_EQ(::symlink(QFile::encodeName(geheim).constData(), QFile::encodeName(sperre).constData()), 0);
        for (const bool nurLesen : {false, true}) {
            try {
                workspace().OpenDatabase(datei, false, nurLesen);
                ADD_FAILURE() << "opened";
            } catch (const Fehler& f) {
                EXPECT_EQ(f.nummer, 3051);
                EXPECT_TRUE(f.beschreibung.startsWith(QStringLiteral("Die Sperrdatei '") + sperre
                                                      + QStringLiteral("' ist ein Verweis auf eine andere Datei oder keine gewöhnliche Datei.")))
                    << f.beschreibung.toStdString();
            }
        }
        EXPECT_EQ(privat.read(QStringLiteral("geheim.txt")), QByteArray("nur meins"));
        ASSERT_EQ(::unlink(QFile::encodeName(sperre).constData()), 0);
    }
    EXPECT_TRUE(workspace().OpenDatabase(datei).isOpen());
}

// The last user closing holds the whole lock file while it removes it: an open just then waits
// for that and gets the new file. One who holds the file, shared or exclusive, is no reason to
// wait, and an open that conflicts with it is still refused.
TEST(Sperrdatei, OeffnenWartetNurAufDenLetztenDerSchliesst)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    const QByteArray pfad = QFile::encodeName(detail::Sperrdatei::pfadFuer(datei));
    for (const bool exklusiv : {false, true}) {
        SCOPED_TRACE(exklusiv);
        const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        ASSERT_GE(fd, 0);
        struct flock ganz {};
        ganz.l_type = F_WRLCK;
        ganz.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &ganz), 0);
        std::thread schliessen([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::unlink(pfad.constData());
            ::close(fd);
        });
        detail::Sperrdatei neu(datei);
        EXPECT_TRUE(neu.oeffnungSperren(exklusiv));
        schliessen.join();
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(pfad)));
    }
    for (const bool ersterExklusiv : {false, true}) {
        SCOPED_TRACE(ersterExklusiv);
        detail::Sperrdatei erster(datei);
        ASSERT_TRUE(erster.oeffnungSperren(ersterExklusiv));
        detail::Sperrdatei zweiter(datei);
        EXPECT_FALSE(zweiter.oeffnungSperren(true));
        EXPECT_EQ(zweiter.oeffnungSperren(false), !ersterExklusiv);
    }
}

// A user who may not write the data folder: a client file kept with the log cannot be read
// there (its index cannot be made), which is a missing right naming the file, not damage; a copy
// into such a folder names the copy, and a folder that is there is not "nicht gefunden".
TEST(FremderBenutzer, OrdnerOhneSchreibrecht)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the folder's rights bind only another user; switching to one needs root";
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    {
        sqlite3* con = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
        sqlite3_exec(con, "PRAGMA journal_mode = WAL; CREATE TABLE x (a); DROP TABLE x;", nullptr, nullptr, nullptr);
        sqlite3_close(con);
    }
    ASSERT_FALSE(QFileInfo::exists(datei + "-shm"));
    ASSERT_FALSE(QFileInfo::exists(detail::Sperrdatei::pfadFuer(datei)));
    // a readable client in a folder of its own, open to everyone
    const QString offen = ordnerQuelle(datei);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(offen).path()));
    dbtest::beispielDatei(ordner, QFileInfo(datei).fileName() + ".offen/TORV001.MDB");
    ASSERT_TRUE(QFileInfo::exists(offen));
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(offen).path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(offen).constData(), 0666), 0);
    dbtest::beispielDatei(ordner, QFileInfo(datei).fileName() + ".offen/TORV002.MDB");
    ASSERT_EQ(::chmod(QFile::encodeName(unlesbareQuelle(datei)).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ordner.path()).constData(), 0755), 0);
    const QString ziel = ordner.file("Kopie.MDB");
    ZweiterProzess b(QStringLiteral("FremderBenutzer.Helfer"), QStringLiteral("ordner:") + datei + '|' + ziel);
    ASSERT_TRUE(b.bereit());
    const QStringList zeilen = zeilenMitStrich(b.abwarten());
    ASSERT_EQ(zeilen.size(), 4) << b.bisher().toStdString();
    EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("lesen 3051 Die Datei '") + datei + "'")) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("kopie 3051 Die Datei '") + ziel + "'")) << zeilen[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(ziel));
    // a file there that this user may not read is not "nicht gefunden" either
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("unlesbar 3051 Die Datei '") + unlesbareQuelle(datei) + "'")) << zeilen[2].toStdString();
    // the page copy of the day's copy is a missing right too, not "kein gültiger Pfad"
    EXPECT_TRUE(zeilen[3].startsWith(QStringLiteral("tageskopie 3051 Die Datei '") + tageskopieZiel(ziel) + "'")) << zeilen[3].toStdString();
    EXPECT_FALSE(QFileInfo::exists(tageskopieZiel(ziel)));
}

} // namespace
