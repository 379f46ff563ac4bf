#include "core/mandant.h"
#include "core/programm.h"
#include "core/tagessicherung.h"
#include "mandant_umgebung.h"
#include "platform/db/sperre.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"
#include "support/zweiterarbeitsplatz.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString bak(const QString& datei, int tageZurueck)
{
    return TagessicherungName(datei, QDate::currentDate().addDays(-tageZurueck));
}

// The client files and backup copies of a folder, without the engine's companion files.
QStringList dateien(const QString& ordner)
{
    QStringList namen = QDir(ordner).entryList({QStringLiteral("*.MDB"), QStringLiteral("*.BAK")}, QDir::Files, QDir::Name);
    return namen;
}

void leereDatei(const QString& pfad)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Tagessicherung, Name)
{
    EXPECT_EQ(TagessicherungName(QStringLiteral("TORV007.MDB"), QDate(2024, 1, 31)), QStringLiteral("TORV007_20240131.BAK"));
    EXPECT_EQ(TagessicherungName(QStringLiteral("torv007.mdb"), QDate(2024, 1, 31)), QStringLiteral("torv007_20240131.BAK"));
}

TEST(Tagessicherung, EinArchivJeTagDasSichWiederherstellenLaesst)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("Gesichert"));
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1000', 'Kasse')"));
    programm().ProgrammOptionen.ErweitertesSicherheitskonzept = true;
    programm().ProgrammOptionen.SicherheitskopieTage = 30;
    ui::ScriptedScope s;
    u.oeffnen(1);
    const QString archiv = u.datenPfad() + bak(QStringLiteral("TORV001.MDB"), 0);
    ASSERT_TRUE(QFileInfo::exists(archiv));
    EXPECT_EQ(packer::eintraege(archiv), QStringList{"TORV001.MDB"});
    EXPECT_TRUE(s->texte().isEmpty());
    // No temporary copy is left behind, and nothing in the folder looks like another client.
    EXPECT_EQ(dateien(u.datenPfad()), (QStringList{"TORV001.MDB", bak("TORV001.MDB", 0)}));

    // A later opening of the day takes no second copy, although the data have changed.
    const QByteArray erstesArchiv = u.datenOrdner.read(bak(QStringLiteral("TORV001.MDB"), 0));
    mandant().Hauptdatenbank.Execute(QStringLiteral("DELETE * FROM Konten"), db::dbFailOnError);
    ASSERT_TRUE(HauptdatenbankOeffnen());
    EXPECT_EQ(u.datenOrdner.read(bak(QStringLiteral("TORV001.MDB"), 0)), erstesArchiv);
    HauptdatenbankSchliessen();

    // Unpacked, the copy is the database as it was at the first opening.
    TestFolder ziel;
    ASSERT_EQ(packer::entpacken(archiv, QStringLiteral("TORV001.MDB"), ziel.file(QStringLiteral("TORV001.MDB"))), 0);
    db::Database d = db::workspace().OpenDatabase(ziel.file(QStringLiteral("TORV001.MDB")));
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'")).Fields(0).Value().toString(),
              QStringLiteral("Kasse"));
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Suchname FROM Mandant")).Fields(0).Value().toString(), QStringLiteral("Gesichert"));
    d.Close();
}

TEST(Tagessicherung, DieKopieDesTagesWirdEinmalGanzGelesenDanachNurIhrVerzeichnis)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    const QString archiv = u.datenPfad() + bak(QStringLiteral("TORV001.MDB"), 0);
    ui::ScriptedScope s;
    TagessicherungErstellen();
    ASSERT_EQ(packer::pruefen(archiv, QStringLiteral("TORV001.MDB")), 0);
    QFile f(archiv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ganz = f.readAll();
    f.close();

    // A byte changed inside the packed file: the directory is whole, so the day's copy stands;
    // it was read through when it was written, and reading it again at every open is what this
    // spares.
    QByteArray beschaedigt = ganz;
    beschaedigt[beschaedigt.size() / 2] = char(beschaedigt[beschaedigt.size() / 2] ^ 0x55);
    u.datenOrdner.write(bak(QStringLiteral("TORV001.MDB"), 0), beschaedigt);
    EXPECT_TRUE(TagessicherungGueltig(archiv, QStringLiteral("TORV001.MDB")));
    TagessicherungErstellen();
    EXPECT_EQ(u.datenOrdner.read(bak(QStringLiteral("TORV001.MDB"), 0)), beschaedigt);

    // A copy cut short, or one that holds another file, is no copy of the day: taken anew.
    for (const QByteArray& rest : {ganz.left(ganz.size() / 2), QByteArray()}) {
        u.datenOrdner.write(bak(QStringLiteral("TORV001.MDB"), 0), rest);
        EXPECT_FALSE(TagessicherungGueltig(archiv, QStringLiteral("TORV001.MDB")));
        TagessicherungErstellen();
        EXPECT_EQ(packer::pruefen(archiv, QStringLiteral("TORV001.MDB")), 0);
    }
    EXPECT_FALSE(TagessicherungGueltig(archiv, QStringLiteral("TORV002.MDB")));
    EXPECT_TRUE(s->texte().isEmpty());
}

TEST(Tagessicherung, AlteKopienNachDemDatumImNamenEntfernt)
{
    struct Fall {
        int tage;
        std::vector<int> bleiben;   // days back of the copies of TORV001 that remain
    } faelle[] = {{30, {1, 30}}, {0, {1, 30, 31, 400}}, {-5, {1, 30, 31, 400}}};
    for (const auto& f : faelle) {
        MandantUmgebung u;
        u.mandantAnlegen(1);
        for (int t : {1, 30, 31, 400}) leereDatei(u.datenPfad() + bak(QStringLiteral("TORV001.MDB"), t));
        leereDatei(u.datenPfad() + bak(QStringLiteral("TORV002.MDB"), 400));   // another client's copy
        programm().ProgrammOptionen.SicherheitskopieTage = f.tage;
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        TagessicherungErstellen();

        QStringList erwartet{bak(QStringLiteral("TORV002.MDB"), 400), QStringLiteral("TORV001.MDB"), bak(QStringLiteral("TORV001.MDB"), 0)};
        for (int t : f.bleiben) erwartet << bak(QStringLiteral("TORV001.MDB"), t);
        QStringList da = dateien(u.datenPfad());
        da.sort();
        erwartet.sort();
        EXPECT_EQ(da, erwartet) << "days " << f.tage;
    }
}

TEST(Tagessicherung, PackfehlerWirdGemeldet)
{
    MandantUmgebung u;
    u.defektenMandantAnlegen(1);
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    ui::ScriptedScope s;
    TagessicherungErstellen();
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral(
        "Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). Die Datei könnte beschädigt sein.\r\rFehler-Nr: ")));
    EXPECT_FALSE(QFileInfo::exists(u.datenPfad() + bak(QStringLiteral("TORV001.MDB"), 0)));
}

// A client database under the name of the day's copy (a client copied there by hand, another
// client renamed) keeps its place as under any name the program writes: the message says so,
// and the database is as it was.
TEST(Tagessicherung, EineMandantenDatenbankUnterIhremNamenBleibt)
{
    MandantUmgebung u;
    u.mandantAnlegen(1);
    u.mandantAnlegen(2, 2020, QStringLiteral("Zwei"));
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    const QString archiv = u.datenPfad() + bak(QStringLiteral("TORV001.MDB"), 0);
    ASSERT_TRUE(QFile::rename(u.datenPfad() + QStringLiteral("TORV002.MDB"), archiv));
    const QByteArray vorher = u.datenOrdner.read(bak(QStringLiteral("TORV001.MDB"), 0));
    ui::ScriptedScope s;
    TagessicherungErstellen();
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("\rBeschreibung: Die Datei ") + archiv
                                              + QStringLiteral(" ist eine Mandanten-Datenbank. Sie wird nicht ersetzt; die Datei wurde "
                                                               "nicht geschrieben.")))
        << s->meldungen[0].text.toStdString();
    EXPECT_EQ(u.datenOrdner.read(bak(QStringLiteral("TORV001.MDB"), 0)), vorher);
    EXPECT_EQ(dateien(u.datenPfad()), (QStringList{"TORV001.MDB", bak("TORV001.MDB", 0)}));
}

TEST(DatenbankReparierenKomprimieren, KomprimiertAnOrtUndStelle)
{
    MandantUmgebung u;
    u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    ui::ScriptedScope s;
    EXPECT_TRUE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), true, false, true));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Komprimierung wurde erfolgreich beendet!\r\rAlte Größe: ")));
    EXPECT_TRUE(s->statusTexte.contains(QStringLiteral("Reparatur von: ") + u.datenPfad() + QStringLiteral("TORV003.MDB")));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Drei"));
    EXPECT_EQ(dateien(u.datenPfad()), QStringList{"TORV003.MDB"});

    s->clear();
    EXPECT_FALSE(DatenbankReparierenKomprimieren(QStringLiteral("TORV009.MDB"), false, false, false));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Komprimieren der Datenbank!\r\rDatenbank: ")));
}

namespace {

// Another workstation with a client file open: the test executable started again.
TEST(ZweiterArbeitsplatz, Helfer)
{
    zweiterarbeitsplatz::dateiOffenHalten();
}

// Task "frei:client file": in a mount namespace of its own, a small file system as the data
// folder, the client in it, filled up to `frei` bytes; then the day's copy. Prints the
// messages (lines "| ") and what is left in the folder ("dateien …", "unveraendert").
TEST(VollerDatentraeger, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const qint64 frei = auftrag.section(':', 0, 0).toLongLong();
    const QString mandantDatei = auftrag.section(':', 1);
    TestFolder hier;
    const QByteArray platte = QFile::encodeName(hier.path());
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("torvala", platte.constData(), "tmpfs", 0, "size=4m") != 0) {
        std::cout << "\nbereit\nkein Dateisystem: " << std::strerror(errno) << std::endl;
        return;
    }
    std::cout << "\nbereit" << std::endl;
    const QByteArray inhalt = [&] {
        QFile f(mandantDatei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        QFile f(hier.file(QStringLiteral("TORV001.MDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    {
        // Everything the file system holds, then back to what is to stay free.
        QFile f(hier.file(QStringLiteral("Fueller")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size()) {}
        f.close();
        ASSERT_TRUE(f.resize(std::max<qint64>(0, f.size() - frei)));
    }
    programm().DatenVerzeichnis = hier.path() + QStringLiteral("/");
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    programm().ProgrammOptionen.SicherheitskopieTage = 30;
    ui::ScriptedScope s;
    TagessicherungErstellen();
    for (const QString& t : s->texte()) std::cout << "| " << t.toStdString() << "\n";
    // SQLite's own companions of the client file (its log and index) belong to it.
    QStringList da = QDir(hier.path()).entryList(QDir::Files, QDir::Name);
    da.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("TORV001.MDB-")); });
    std::cout << "dateien " << da.join(QLatin1Char(' ')).toStdString() << "\n";
    if (hier.read(QStringLiteral("TORV001.MDB")) == inhalt) std::cout << "unveraendert\n";
    std::cout << std::flush;
    ::umount2(platte.constData(), MNT_DETACH);
}

} // namespace

TEST(DatenbankReparierenKomprimieren, NichtWaehrendEinAndererArbeitsplatzDieDateiOffenHat)
{
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    const QByteArray vorher = u.datenOrdner.read(QStringLiteral("TORV003.MDB"));
    const db::Arbeitsplatz hier = db::detail::Sperrdatei::dieserArbeitsplatz();
    ZweiterProzess anderer(QStringLiteral("ZweiterArbeitsplatz.Helfer"), datei);
    ASSERT_TRUE(anderer.bereit());
    struct Fall {
        bool reparieren;
        QString kopf, was;
    } faelle[] = {{false, QStringLiteral("Fehler beim Komprimieren der Datenbank!"), QStringLiteral("komprimiert")},
                  {true, QStringLiteral("Fehler bei der Reparatur der Datenbank!"), QStringLiteral("repariert")}};
    for (const auto& f : faelle) {
        ui::ScriptedScope s;
        EXPECT_FALSE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), f.reparieren, false, true));
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_EQ(s->meldungen[0].text, f.kopf + QStringLiteral("\r\rDatenbank: ") + datei
                                            + QStringLiteral("\r\rDie Datenbank ist noch an einem anderen Arbeitsplatz geöffnet:\rBenutzer '")
                                            + hier.benutzer + QStringLiteral("' an Rechner '") + hier.rechner
                                            + QStringLiteral("'\r\rSie kann erst ") + f.was
                                            + QStringLiteral(" werden, wenn sie an allen anderen Arbeitsplätzen geschlossen ist."));
        EXPECT_EQ(u.datenOrdner.read(QStringLiteral("TORV003.MDB")), vorher);
        EXPECT_EQ(dateien(u.datenPfad()), QStringList{"TORV003.MDB"});
    }
    anderer.toeten();
    ui::ScriptedScope s;
    EXPECT_TRUE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), true, false, false));
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT Suchname FROM Mandant")).toString(), QStringLiteral("Drei"));
}

// A booking read without its number (from a damaged page, or written before the file guarded
// its key) is not kept as an empty booking; the user is told what was rescued of each table and
// that the booking reorganisation rebuilds the open items. A whole file is repaired silently.
TEST(DatenbankReparierenKomprimieren, VerlustNenntDieGeretteten)
{
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(3, 2020, QStringLiteral("Drei"));
    u.ausfuehren(QStringLiteral("TORV003.MDB"), QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (1, 'Miete')"));
    {
        sqlite3* con = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
        sqlite3_create_collation(con, "JET", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
            return QByteArray(static_cast<const char*>(a), la).compare(QByteArray(static_cast<const char*>(b), lb));
        });
        // as a file made before the engine guarded the key itself
        const char* sql = "DROP TRIGGER \"jetschluessel:Journal.PrimaryKey\";"
                          "DROP TRIGGER \"jetschluessel:Journal.PrimaryKey:aendern\";"
                          "INSERT INTO Journal (LfdNr) VALUES (NULL);";
        ASSERT_EQ(sqlite3_exec(con, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(con);
        sqlite3_close(con);
    }
    ui::ScriptedScope s;
    EXPECT_TRUE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), true, false, false));
    ASSERT_EQ(s->meldungen.size(), 1u);
    const QString& text = s->meldungen[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datenbank\r") + datei)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rJournal: 1 Datensatz (1 ohne Schlüssel verworfen)\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rMandant: 1 Datensatz\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Buchungs-Reorganisation"))) << text.toStdString();
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV003.MDB"), QStringLiteral("SELECT Count(*) FROM Journal")).toInt(), 1);

    s->clear();
    EXPECT_TRUE(DatenbankReparierenKomprimieren(QStringLiteral("TORV003.MDB"), true, false, false));
    EXPECT_TRUE(s->meldungen.empty());
}

// A full disk, whether the copy or the archive meets it, is said in the program's words, and the
// client file stays as it was with nothing of the attempt left beside it.
TEST(Tagessicherung, VollerDatentraegerWirdInWortenGemeldet)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a small file system of its own needs root";
    MandantUmgebung u;
    const QString datei = u.mandantAnlegen(1, 2020, QStringLiteral("Voll"));
    for (int i = 0; i < 600; ++i)
        u.ausfuehren(QStringLiteral("TORV001.MDB"),
                     QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('%1', '%2')").arg(10000 + i).arg(QString(30, QChar(u'a' + i % 26))));
    const qint64 groesse = QFileInfo(datei).size();
    // Nothing free: the copy fails. The size of the copy free: the archive fails.
    for (const qint64 frei : {qint64(0), groesse + 8192}) {
        SCOPED_TRACE(frei);
        ZweiterProzess h(QStringLiteral("VollerDatentraeger.Helfer"), QString::number(frei) + QStringLiteral(":") + datei);
        ASSERT_TRUE(h.bereit());
        const QString aus = QString::fromUtf8(h.abwarten());
        if (aus.contains(QStringLiteral("kein Dateisystem"))) GTEST_SKIP() << aus.toStdString();
        EXPECT_TRUE(aus.contains(QStringLiteral("| Fehler beim Packen der aktuellen Datenbank in die Sicherheitskopie(.BAK). Die Datei "
                                                "könnte beschädigt sein.\r\rFehler-Nr: 61\rBeschreibung: Datenträger voll\n")))
            << aus.toStdString();
        EXPECT_TRUE(aus.contains(QStringLiteral("dateien Fueller TORV001.MDB\n"))) << aus.toStdString();
        EXPECT_TRUE(aus.contains(QStringLiteral("unveraendert\n"))) << aus.toStdString();
    }
}
