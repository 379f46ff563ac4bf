// Two processes on one file: the test executable starts itself again as the other workstation.
#include "dbtest.h"
#include "platform/db/ablage.h"
#include "platform/db/integritaet.h"
#include "platform/db/intern.h"
#include "support/zweiterprozess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/wait.h>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

using namespace db;

namespace {

// The other workstation: does what its task asks ("art:datei" or "art:schritt:datei").
TEST(ZweiterProzess, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    QString art = auftrag.section(':', 0, 0);
    // "…@netz": the workstation takes the file for one on a share.
    if (art.endsWith("@netz")) {
        setAblageart(Ablageart::Netz);
        art.chop(5);
    }
    // "…@fremd": on another computer (a host name of its own); says so where it cannot be.
    if (art.endsWith("@fremd")) {
        art.chop(6);
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname("anderer-rechner", 15) != 0) {
            std::cout << "\nkein anderer Rechner\nbereit" << std::endl;
            return;
        }
    }
    if (art == "komprimieren" || art == "reparieren") {
        // Stops dead at the given step of the replacement, as a crash or power cut would.
        static int halt = 0;
        halt = auftrag.section(':', 1, 1).toInt();
        const QString datei = auftrag.section(':', 2);
        detail::ersetzenHaken = [](int schritt) {
            if (schritt == halt) ::raise(SIGKILL);
        };
        std::cout << "\nbereit" << std::endl;
        if (art == "komprimieren") workspace().KomprimierenAnOrt(datei, datei + ".temp");
        else RepairDatabase(datei);
        return;
    }
    const QString datei = auftrag.section(':', 1);
    Database d = workspace().OpenDatabase(datei, art == "exklusiv");
    Recordset rs;
    if (art == "sperre") {
        rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
        rs.Edit();
    } else if (art == "satzintransaktion") {
        // A change of the first row inside a transaction that is not yet committed.
        workspace().BeginTrans();
        rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
        rs.Edit();
        rs.Fields("Bezeichnung").setValue("im Helfer");
    } else if (art == "schreiben") {
        workspace().BeginTrans();
        d.Execute("UPDATE Konten SET Bezeichnung = 'vom Helfer' WHERE KontoNr = '1000'");
    } else if (art == "eintragen") {
        d.Execute("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (300, 'vom Helfer')", dbFailOnError);
    } else if (art == "aendern") {
        // Waits a second at most for the other's locks, and says how it went.
        std::cout << "\nbereit" << std::endl;
        workspace().setWartezeit(1000);
        try {
            d.Execute("UPDATE Konten SET Bezeichnung = 'geaendert' WHERE KontoNr = '1000'", dbFailOnError);
            std::cout << "geaendert" << std::endl;
        } catch (const Fehler& f) {
            std::cout << "Fehler " << f.nummer << std::endl;
        }
        return;
    }
    // A workstation waiting for its user runs its event loop.
    QCoreApplication::processEvents();
    const QString weiter = ZweiterProzess::bereitMeldenUndWarten();
    if (art != "schreiben") return;
    if (weiter.startsWith("festschreiben")) {
        ::usleep(useconds_t(weiter.section(' ', 1).toInt()) * 1000);
        workspace().CommitTrans();
    } else {
        workspace().Rollback();
    }
}

const QString kHelfer = QStringLiteral("ZweiterProzess.Helfer");

// Whether a 3260 text names this machine's user: the helper runs here as well.
bool nenntDiesenArbeitsplatz(const QString& beschreibung)
{
    const Arbeitsplatz a = detail::Sperrdatei::dieserArbeitsplatz();
    return beschreibung.contains(QLatin1Char('\'') + a.benutzer + QLatin1Char('\''))
           && beschreibung.contains(QLatin1Char('\'') + a.rechner + QLatin1Char('\''));
}

struct Wartezeit {
    explicit Wartezeit(int ms) { workspace().setWartezeit(ms); }
    ~Wartezeit() { workspace().setWartezeit(Workspace::kWartezeitVorgabe); }
};

// Each case on this computer's disk (write-ahead log) and, with the detection forced, on a share
// (rollback journal), both workstations alike.
class ZweiProzesse : public ::testing::TestWithParam<Ablageart> {
protected:
    void SetUp() override { setAblageart(GetParam()); }
    void TearDown() override { setAblageart(Ablageart::Erkennen); }
    QString helfer(const QString& art, const QString& datei) const
    {
        return art + (GetParam() == Ablageart::Netz ? "@netz" : "") + ":" + datei;
    }
};

TEST_P(ZweiProzesse, ExclusiveOpenRefusesTheOtherUntilItEnds)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    ZweiterProzess h(kHelfer, helfer("exklusiv", datei));
    ASSERT_TRUE(h.bereit());
    EXPECT_DBFEHLER(3051, workspace().OpenDatabase(datei));
    EXPECT_DBFEHLER(3045, workspace().OpenDatabase(datei, true));
    h.toeten();
    Database d = workspace().OpenDatabase(datei);
    EXPECT_TRUE(d.isOpen());
}

TEST_P(ZweiProzesse, PessimisticLockMetAs3260AndReleasedWhenItsProcessDies)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    ZweiterProzess h(kHelfer, helfer("sperre", datei));
    ASSERT_TRUE(h.bereit());
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
    EXPECT_DBFEHLER(3260, rs.Edit());
    EXPECT_DBFEHLER(3260, rs.Delete());
    Recordset opt = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbOptimistic);
    opt.Edit();
    opt.Fields("Bezeichnung").setValue("x");
    try {
        opt.Update();
        ADD_FAILURE() << "the locked row was changed";
    } catch (const Fehler& f) {
        EXPECT_EQ(f.nummer, 3260);
        EXPECT_TRUE(nenntDiesenArbeitsplatz(f.beschreibung)) << f.beschreibung.toStdString();   // the only other workstation
    }
    opt.CancelUpdate();
    EXPECT_DBFEHLER(3260, d.Execute("UPDATE Konten SET UStProzent = 7", dbFailOnError));
    d.Execute("UPDATE Konten SET UStProzent = 7 WHERE KontoNr <> '1000'", dbFailOnError);
    EXPECT_EQ(d.RecordsAffected(), 2);
    rs.MoveNext();
    rs.Edit();   // the next row is free
    rs.CancelUpdate();
    h.toeten();
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Bezeichnung").setValue("frei");
    rs.Update();
    EXPECT_EQ(rs.Fields("Bezeichnung").Value(), "frei");
}

TEST_P(ZweiProzesse, ReadersDoNotWaitAWriterGivesUpAfterItsWaitNamingTheOther)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    ZweiterProzess h(kHelfer, helfer("schreiben", datei));
    ASSERT_TRUE(h.bereit());
    Wartezeit kurz(300);
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'");
    EXPECT_EQ(rs.Fields(0).Value(), "Bank");   // the last committed state
    rs.Close();
    for (int versuch = 0; versuch < 2; ++versuch) {
        try {
            if (versuch == 0) workspace().BeginTrans();
            else d.Execute("UPDATE Konten SET Bezeichnung = 'zweiter' WHERE KontoNr = '4000'");
            ADD_FAILURE() << "did not wait for the other writer";
        } catch (const Fehler& f) {
            EXPECT_EQ(f.nummer, 3260);
            EXPECT_TRUE(nenntDiesenArbeitsplatz(f.beschreibung)) << f.beschreibung.toStdString();
        }
    }
    EXPECT_EQ(workspace().transaktionsTiefe(), 0);
    h.toeten();
    d.Execute("UPDATE Konten SET Bezeichnung = 'zweiter' WHERE KontoNr = '4000'");
    EXPECT_EQ(d.RecordsAffected(), 1);
}

// A transaction that reads before it writes waits for the other's commit and then sees it.
TEST_P(ZweiProzesse, WriterWaitsForTheOthersCommit)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    ZweiterProzess h(kHelfer, helfer("schreiben", datei));
    ASSERT_TRUE(h.bereit());
    Database d = workspace().OpenDatabase(datei);
    h.senden("festschreiben 300");
    workspace().BeginTrans();
    Recordset rs = d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'");
    EXPECT_EQ(rs.Fields(0).Value(), "vom Helfer");
    rs.Close();
    d.Execute("UPDATE Konten SET Bezeichnung = 'danach' WHERE KontoNr = '1000'");
    workspace().CommitTrans();
    h.abwarten();
    EXPECT_EQ(d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'").Fields(0).Value(), "danach");
}

qint64 journalZeilen(const QString& datei)
{
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT count(*) FROM Journal");
    return rs.Fields(0).Value().toLongLong();
}

// Rows committed to the write-ahead log but not yet into the file, as a workstation that lost
// its power leaves them.
void zeilenNurImLog(const QString& datei, int anzahl)
{
    workspace().OpenDatabase(datei).Execute("DELETE FROM Konten WHERE KontoNr = 'x'");   // goes over to WAL
    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
    sqlite3_db_config(con, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (int i = 0; i < anzahl; ++i)
        sqlite3_exec(con, QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (%1, 'im Log')").arg(100 + i).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    sqlite3_close(con);
    ASSERT_GT(QFileInfo(datei + "-wal").size(), 0);
}

TEST_P(ZweiProzesse, CompactionAndRepairRefusedWhileAnotherHasTheFileOpen)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    workspace().OpenDatabase(datei).Close();
    ZweiterProzess h(kHelfer, helfer("offen", datei));
    ASSERT_TRUE(h.bereit());
    const QByteArray vorher = ordner.read("TORV001.MDB");
    EXPECT_DBFEHLER(3196, workspace().KomprimierenAnOrt(datei, ordner.file("TempTORV001.MDB")));
    EXPECT_DBFEHLER(3196, RepairDatabase(datei));
    EXPECT_EQ(ordner.read("TORV001.MDB"), vorher);
    EXPECT_FALSE(QFileInfo::exists(ordner.file("TempTORV001.MDB")));
    ASSERT_EQ(workspace().Arbeitsplaetze(datei).size(), 1);
    EXPECT_EQ(workspace().Arbeitsplaetze(datei)[0].rechner, detail::Sperrdatei::dieserArbeitsplatz().rechner);
    h.toeten();
    workspace().KomprimierenAnOrt(datei, ordner.file("TempTORV001.MDB"));
    EXPECT_EQ(journalZeilen(datei), 3);
}

// A row held by another workstation's transaction, while more than one other workstation has the
// file open: the refusal names the one that holds it, as every other refusal does, never
// "Benutzer '?' an Rechner ''".
TEST_P(ZweiProzesse, ARowHeldInAnotherTransactionIsRefusedNamingItsHolder)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    ZweiterProzess halter(kHelfer, helfer("satzintransaktion@fremd", datei));
    ASSERT_TRUE(halter.bereit());
    if (halter.bisher().contains("kein anderer Rechner")) GTEST_SKIP() << "no host name of its own for the holder";
    ZweiterProzess dritter(kHelfer, helfer("offen", datei));
    ASSERT_TRUE(dritter.bereit());
    Wartezeit kurz(300);
    Database d = workspace().OpenDatabase(datei);
    Recordset rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
    const auto erwartet = QStringLiteral("Aktualisieren nicht möglich; zurzeit gesperrt von Benutzer '%1' an Rechner 'anderer-rechner'.")
                              .arg(detail::Sperrdatei::dieserArbeitsplatz().benutzer);
    for (const auto& [was, schritt] : {std::pair<const char*, std::function<void()>>{"Edit", [&] { rs.Edit(); }},
                                        {"Delete", [&] { rs.Delete(); }},
                                        {"Execute", [&] { d.Execute("UPDATE Konten SET UStProzent = 7 WHERE KontoNr = '1000'", dbFailOnError); }}}) {
        SCOPED_TRACE(was);
        try {
            schritt();
            ADD_FAILURE() << "the held row was changed";
        } catch (const Fehler& f) {
            EXPECT_EQ(f.nummer, 3260);
            EXPECT_EQ(f.beschreibung, erwartet);
        }
    }
    halter.toeten();
    rs.Edit();
    rs.CancelUpdate();
}

INSTANTIATE_TEST_SUITE_P(Ablage, ZweiProzesse, ::testing::Values(Ablageart::Lokal, Ablageart::Netz),
                         [](const auto& info) { return info.param == Ablageart::Netz ? "Netz" : "Lokal"; });

// Wherever the process dies while a file is replaced, the name holds a complete file with every
// row, also those that were only in the old file's write-ahead log.
TEST(Ersetzen, CrashWhileReplacingLeavesAnOpenableFile)
{
    for (const QString art : {"komprimieren", "reparieren"}) {
        for (int schritt = 1; schritt <= 4; ++schritt) {
            SCOPED_TRACE((art + " " + QString::number(schritt)).toStdString());
            TestFolder ordner;
            const QString datei = dbtest::beispielDatei(ordner);
            zeilenNurImLog(datei, 20);
            ZweiterProzess h(kHelfer, art + ":" + QString::number(schritt) + ":" + datei);
            ASSERT_TRUE(h.bereit());
            h.abwarten();
            EXPECT_EQ(journalZeilen(datei), 23);
            Database d = workspace().OpenDatabase(datei);
            d.Execute("INSERT INTO Journal (LfdNr) VALUES (999)");
            EXPECT_EQ(d.TableDefs()["Journal"].RecordCount(), 24);
        }
    }
}

// The file as a workstation on a share leaves it when killed inside a transaction whose pages
// partly reached the file: account 1800 committed before, the rollback journal beside it.
void abgebrochenHinterlassen(const QString& datei)
{
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        setAblageart(Ablageart::Netz);
        try {
            Database d = workspace().OpenDatabase(datei);
            d.Execute("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1800', 'festgeschrieben')", dbFailOnError);
            sqlite3_exec(d.sqliteHandle(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
            workspace().BeginTrans();
            for (int i = 100; i < 1100; ++i)
                d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext) VALUES (%1, 'abgebrochen %2')").arg(i).arg(QString(30, u'x')),
                          dbFailOnError);
            // Killed with the transaction open: nothing of the program closes the file.
            ::raise(SIGKILL);
        } catch (...) {
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(QFileInfo::exists(datei + "-journal"));
}

// What a file holds, read through the engine: its accounts and bookings, or the error.
QString inhalt(const QString& datei)
{
    try {
        Database d = workspace().OpenDatabase(datei, false, true);
        QString t;
        for (const char* sql : {"SELECT KontoNr FROM Konten ORDER BY KontoNr", "SELECT LfdNr FROM Journal ORDER BY LfdNr"}) {
            Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) t += rs.Fields(0).Value().toString() + u' ';
            t += u'|';
        }
        return t;
    } catch (const Fehler& f) {
        return QString::number(f.nummer) + u' ' + f.beschreibung;
    }
}

// Whoever only reads a file that a killed writer left (an open for reading, a copy, a compacted
// copy, the check of every page) reads it with the dead write undone, as one who opens it to
// write would: every committed row, none of the killed transaction, the journal gone.
TEST(AbgebrochenerSchreiber, NurLesendeSehenDenLetztenFestgeschriebenenStand)
{
    const struct {
        const char* name;
        QString (*lesen)(const QString& datei, const QString& ziel);   // the file that then holds what was read
    } faelle[] = {
        {"Lesen", [](const QString& datei, const QString&) { return datei; }},
        {"Kopie",
         [](const QString& datei, const QString& ziel) {
             workspace().KopieErstellen(datei, ziel);
             return ziel;
         }},
        {"Verdichten",
         [](const QString& datei, const QString& ziel) {
             workspace().CompactDatabase(datei, ziel);
             return ziel;
         }},
        {"Pruefen",
         [](const QString& datei, const QString&) {
             ganzPruefen(datei);
             return datei;
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestFolder ordner;
        const QString datei = dbtest::beispielDatei(ordner);
        abgebrochenHinterlassen(datei);
        QString gelesen;
        try {
            gelesen = inhalt(f.lesen(datei, ordner.file("Kopie.MDB")));
        } catch (const Fehler& e) {
            gelesen = QString::number(e.nummer) + u' ' + e.beschreibung;
        }
        EXPECT_EQ(gelesen, "1000 1200 1800 4000 |1 2 3 |");
        EXPECT_FALSE(QFileInfo::exists(datei + "-journal"));
        EXPECT_NO_THROW(ganzPruefen(datei));
        EXPECT_EQ(inhalt(datei), "1000 1200 1800 4000 |1 2 3 |");
        EXPECT_EQ(workspace().OpenDatabase(datei).TableDefs()["Journal"].RecordCount(), 3);
    }
}

} // namespace
