/*
 * Runs ReportAusgeben against a table of 250 known rows and checks what reaches the print engine,
 * what the call returns and which print parameters are left afterwards. Most tests go through
 * ausgeben(), which passes the shared DruckParameter() on to the run, and then read the call log
 * of the recorder. Where the printed result or a file counts, a test first installs the job that
 * lays out a document. The parameters outlive a run, and the run clears some of them at its end,
 * so tests that print repeatedly set those again before each run.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/typen.h"
#include "platform/meldung/meldung.h"
#include "reports/reportausgabe.h"

using namespace berichte;
using namespace druck;

namespace {

// The cast is unchecked: it relies on a ScriptedResponder being installed as the responder
// whenever a test asks for the messages.
ui::ScriptedResponder& nutzer()
{
    return static_cast<ui::ScriptedResponder&>(ui::responder());
}

// Each test starts with 250 rows, numbered from 1, that share one date and have the amount Nr +
// 0.5. The number comes first in the table, which is how log entries such as "PrintFields 40" can
// be matched to rows.
class Ausgabe : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        // The responder is reached through a global function, and tests count its messages, so
        // each starts from none.
        nutzer().meldungen.clear();
        datenbank().Execute("CREATE TABLE Zahlen (Nr LONG, Text TEXT(20), Datum DATETIME, Betrag CURRENCY, Ja BIT)", db::dbFailOnError);
        for (int i = 1; i <= 250; ++i)
            datenbank().Execute(QStringLiteral("INSERT INTO Zahlen (Nr, Text, Datum, Betrag, Ja) VALUES (%1, 'Zeile %1', #03-15-2024#, %1.5, True)").arg(i),
                                db::dbFailOnError);
        auto& dp = DruckParameter();
        dp.Projektart = LL_PROJECT_LIST;
        dp.Reportdatei = programm().ProgrammVerzeichnis + "Zahlen1.LST";
        dp.Ausgabeziel = ZielVorschau;
        dp.Kopien = 1;
    }

    // Prints the rows of the query with the current parameters. The default variable list holds
    // only the placeholder at index 0, and an empty sortFolge adds no sort orders of the caller.
    Ausgabeergebnis ausgeben(const QString& sql = "SELECT * FROM Zahlen ORDER BY Nr", const ReportVariablen& v = {ReportVariable{}},
                             const QString& sortFolge = QString())
    {
        auto& dp = DruckParameter();
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
        return ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                              nullptr, nullptr, sortFolge);
    }
};

// A printer that can or cannot make copies itself.
struct Drucker : Aufzeichnung {
    bool kann = true;
    int PrintWithBoxStart(int a, const QString& d, int o, int b, QObject* e, const QString& t) override
    {
        const int r = Aufzeichnung::PrintWithBoxStart(a, d, o, b, e, t);
        // Set after the base call, so that nothing the base stores at the start can replace the
        // answer.
        popt[LL_PRNOPT_COPIES_SUPPORTED] = kann ? 1 : 0;
        return r;
    }
};

}  // namespace

TEST_F(Ausgabe, EveryFullPageIsFollowedByPrintAndTheSameRowAgain)
{
    // The recorder reports a full page after 40 rows. A refused row is logged as a bare
    // "PrintFields", an accepted one with its number.
    fake.seiteVoll = 40;
    EXPECT_EQ(ausgeben(), Ausgabeergebnis::Abgeschlossen);
    const QStringList z = aufrufe({"PrintFields", "Print"});
    // Row 41 meets the full page, then the page changes and row 41 comes again.
    const int i = int(z.indexOf("PrintFields 40"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(z.mid(i + 1, 3), (QStringList{"PrintFields", "Print", "PrintFields 41"}));
    // Only accepted rows carry a number, so the repeated attempts do not count and each of the 250
    // rows must be accepted once.
    EXPECT_EQ(z.filter(QRegularExpression("^PrintFields \\d+$")).size(), 250);
    // One Print opens the first page; rows 41, 81, 121, 161, 201 and 241 each force another.
    EXPECT_EQ(z.count("Print"), 1 + 6);
    EXPECT_EQ(z.filter(QRegularExpression("^PrintFields")).last(), "PrintFieldsEnd");
}

TEST_F(Ausgabe, NamesTypesAndValuesOfTheFields)
{
    // All fields but the number stay Null in this row. Together with row 1 the query below gives
    // one row of Nulls and one of values.
    datenbank().Execute("INSERT INTO Zahlen (Nr) VALUES (0)", db::dbFailOnError);
    struct Fall { bool mitTabelle; const char* name; };
    for (const Fall f : {Fall{true, "Zahlen.Datum"}, Fall{false, "Datum"}}) {
        SCOPED_TRACE(f.name);
        // A new recorder for each case, so a name logged with the table prefix cannot satisfy the
        // case without it.
        fake = Aufzeichnung{};
        // Has to be set in each round, as the run switches it off at its end.
        DruckParameter().FeldnamenMitTabelle = f.mitTabelle;
        ASSERT_EQ(ausgeben("SELECT Zahlen.*, Nr * 2 AS Doppelt FROM Zahlen WHERE Nr <= 1 ORDER BY Nr"), Ausgabeergebnis::Abgeschlossen);
        // Dates go over as a count of days from 30.12.1899, which makes 15.03.2024 the number
        // 45366. A Null date has to be a number too and is sent as 1E+100.
        EXPECT_EQ(fake.typen.value(f.name), LL_DATE_OLE);
        EXPECT_TRUE(fake.log.contains(QStringLiteral("F %1= 45366").arg(f.name)));          // 15.03.2024
        EXPECT_TRUE(fake.log.contains(QStringLiteral("F %1= 1E+100").arg(f.name)));        // Null date
        EXPECT_FALSE(DruckParameter().FeldnamenMitTabelle);                               // reset at the end
    }
    // From here on the log is that of the last case, hence the field names without their table.
    EXPECT_TRUE(fake.log.contains("F Betrag=1,5"));
    EXPECT_TRUE(fake.log.contains("F Betrag=0"));      // Null number
    EXPECT_TRUE(fake.log.contains("F Ja=T"));
    EXPECT_TRUE(fake.log.contains("F Ja=F"));          // Null Boolean
    EXPECT_TRUE(fake.log.contains("F Text=Text"));     // sample value: the name
    EXPECT_TRUE(fake.log.contains("F Doppelt=12345"));
    // Sort orders only for fields with a source table, and the caller's own at the end.
    const QStringList sorten = aufrufe({"DefineSortOrder "});
    // Sort orders name the table even though this run sent the fields without it.
    EXPECT_TRUE(sorten.contains("DefineSortOrder Zahlen.Nr DESC"));
    EXPECT_FALSE(sorten.join(' ').contains("Doppelt"));
}

TEST_F(Ausgabe, CallerVariablesBitmapAndExtraSortOrders)
{
    // Covers the kinds of values: a text, a bitmap handle, which goes over by a call of its own
    // (logged with "H"), and an empty value, which still defines its variable with an empty text.
    ReportVariablen v{ReportVariable{}, {"Allgemeines.ReportTitel", "Liste", LL_TEXT}, {"GrafikAllgemein.Grafik", 7, LL_DRAWING_HBITMAP},
                      {"Leer", QVariant(), LL_TEXT}};
    ASSERT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr = 1", v, "Nr ASC;Text DESC"), Ausgabeergebnis::Abgeschlossen);
    EXPECT_TRUE(fake.log.contains("V Allgemeines.ReportTitel=Liste"));
    EXPECT_TRUE(fake.log.contains("H GrafikAllgemein.Grafik=7"));
    EXPECT_TRUE(fake.log.contains("V Leer="));
    // Five fields with two orders each fill the first ten entries; the caller's string, split at
    // the semicolon, follows from index 10.
    EXPECT_EQ(aufrufe({"DefineSortOrder "}).mid(10), (QStringList{"DefineSortOrder Nr ASC", "DefineSortOrder Text DESC"}));
}

TEST_F(Ausgabe, CopiesByDestinationAndPrinter)
{
    auto& dp = DruckParameter();
    // kopienDanach is the number left in the parameters, durchgaenge how often the rows are
    // printed, and option0 the copies finally set on the printer. The copies on paper are
    // durchgaenge times option0.
    struct Fall {
        int ziel, kopien;
        bool manuell, druckerKann;
        int kopienDanach, durchgaenge;
        qint64 option0;
    };
    // The program and the printer must not both multiply: three passes go with one copy each (3 x
    // 1), one pass with three copies (1 x 3). Both at 3 would give nine.
    const Fall faelle[] = {
        {ZielAbfragen, 1, false, true, 3, 1, 3},   // the options dialog chose the printer with 3 copies
        {ZielDrucker, 3, true, false, 3, 3, 1},    // the printer cannot: the program repeats the run
        {ZielDrucker, 3, false, false, 3, 1, 1},   // without manual copies one pass
        {ZielDrucker, 3, true, true, 3, 1, 3},     // the printer makes them itself
        {ZielVorschau, 3, true, false, 3, 1, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ziel * 100 + f.manuell * 10 + f.druckerKann);
        Drucker d;
        d.kann = f.druckerKann;
        // Offered in all cases, but used only when the destination is to be asked for: the preview
        // still ends with 1 copy, not 3.
        d.dialogOptionen = {{LL_PRNOPT_PRINTDLG_DEST, ZielDrucker}, {LL_PRNOPT_COPIES, 3}};
        setDruckJob(&d);
        programm().ProgrammOptionen.DruckKopienManuell = f.manuell;
        dp.Ausgabeziel = f.ziel;
        // Set again in each round because a run can change it: the first case starts with 1 and
        // ends with 3.
        dp.Kopien = qint16(f.kopien);
        db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Zahlen WHERE Nr <= 2 ORDER BY Nr", db::dbOpenSnapshot);
        ASSERT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, {ReportVariable{}},
                                 dp.Kopien, nullptr, nullptr, QString()),
                  Ausgabeergebnis::Abgeschlossen);
        EXPECT_EQ(dp.Kopien, f.kopienDanach);
        EXPECT_EQ(d.log.count("PrintFieldsEnd"), f.durchgaenge);
        // The reset stands between two passes, so three passes need two and a single one needs
        // none.
        EXPECT_EQ(d.log.count("PrintResetProjectState"), f.durchgaenge - 1);
        EXPECT_EQ(d.popt.value(LL_PRNOPT_COPIES), f.option0);
        // Every pass starts again with the first row.
        EXPECT_EQ(d.log.count("PrintFields 1"), f.durchgaenge);
    }
}

TEST_F(Ausgabe, ExportAndMailParameters)
{
    auto& dp = DruckParameter();
    struct Fall {
        const char* datei;
        bool mail;
        const char* betreff;
        QStringList erwartet;
    };
    // With a file name the export is quiet, without one it is not. An empty subject is replaced by
    // "Reportausgabe", which also serves as the body; a given subject goes over unchanged.
    const Fall faelle[] = {
        {"Liste.PDF", false, "", {"X PDF Export.File=Liste.PDF", "X PDF Export.Quiet=1", "X PDF Export.SendAsMail=0", "X PDF Export.Mail.Subject="}},
        {"", true, "", {"X PDF Export.File=", "X PDF Export.Quiet=0", "X PDF Export.SendAsMail=1", "X PDF Export.Mail.Subject=Reportausgabe",
                        "X PDF Export.Mail.Body=Reportausgabe"}},
        {"a.PDF", true, "Abrechnung", {"X PDF Export.Mail.Subject=Abrechnung", "X PDF Export.Mail.To=verwaltung@example.org"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        fake = Aufzeichnung{};
        dp.Ausgabeziel = ZielExport;
        dp.Exportformat = "PDF";
        dp.Exportpfad = "/tmp/";
        dp.Exportdatei = f.datei;
        dp.AlsEMailSenden = f.mail;
        dp.EMailAdresse = "verwaltung@example.org";
        dp.EMailBetreff = f.betreff;
        ASSERT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr = 1"), Ausgabeergebnis::Abgeschlossen);
        const QStringList x = aufrufe({"X "});
        // Only the listed entries must be there; others in the log do not matter.
        for (const QString& e : f.erwartet) EXPECT_TRUE(x.contains(e)) << e.toStdString();
        EXPECT_TRUE(fake.log.contains("PrintSetOptionString 2 PDF"));
        // File, subject and mail flag hold for one run only, so the next export cannot inherit
        // them. That is why the loop fills them each time.
        EXPECT_TRUE(dp.Exportdatei.isEmpty() && dp.EMailBetreff.isEmpty() && !dp.AlsEMailSenden);
    }
}

TEST_F(Ausgabe, AnEngineErrorIsShownAndTheRunStillEnds)
{
    // Makes a row early in the run fail, long before the 250 rows are through.
    fake.feldErgebnis = {{2, LL_ERR_NO_PRINTER}};
    // Set so that the check at the end can see it cleared after a failed run as well.
    DruckParameter().MitBriefvorlage = true;
    EXPECT_EQ(ausgeben(), Ausgabeergebnis::Fehler);
    // Stops the test here if there is no message, since the first one is read next.
    ASSERT_EQ(nutzer().meldungen.size(), 1u);
    EXPECT_EQ(nutzer().meldungen[0].text, "Bei der Reportausgabe ist ein Problem entstanden!\r\rDer Drucker konnte nicht angesprochen werden.\r"
                                          "Sie sollten die Druckersteuerung überprüfen.");
    // Table and print job are closed even after the error.
    EXPECT_TRUE(fake.log.contains("PrintFieldsEnd"));
    EXPECT_TRUE(fake.log.contains("PrintEnd"));
    EXPECT_FALSE(DruckParameter().MitBriefvorlage);
    // A code without a text of its own is reported by its number.
    EXPECT_EQ(fehlertext(-7), "Der Fehler Nummer: -7 ist aufgetreten!");
}

// Copies the program repeats for a printer that cannot make them: a run whose first pass ended
// in an error shows it once and prints no further copies of a list it could not lay out.
TEST_F(Ausgabe, AnErrorEndsTheCopiesTheProgramRepeats)
{
    Drucker d;
    d.kann = false;
    d.feldErgebnis = {{2, LL_ERR_NO_PRINTER}};
    setDruckJob(&d);
    // Together with the printer that cannot copy, this is the setting that makes three passes when
    // nothing fails.
    programm().ProgrammOptionen.DruckKopienManuell = true;
    DruckParameter().Ausgabeziel = ZielDrucker;
    DruckParameter().Kopien = 3;
    EXPECT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr <= 5 ORDER BY Nr"), Ausgabeergebnis::Fehler);
    EXPECT_EQ(nutzer().meldungen.size(), 1u);
    // No reset means that no second pass was begun.
    EXPECT_EQ(d.log.count("PrintResetProjectState"), 0);
    EXPECT_EQ(d.log.count("PrintFieldsEnd"), 1);
    EXPECT_TRUE(d.log.contains("PrintEnd"));
}

// Three early ends in a row: cancelled while printing, designer instead of printing, and no file
// chosen. Before each, a parameter is set that the run must clear on that way out too.
TEST_F(Ausgabe, CancelAndDesignEndWithoutPrintingAndWithTheResets)
{
    auto& dp = DruckParameter();
    // The status box.
    fake.boxAbbruch = 1;   // cancelled at the second row
    dp.Exportdatei = "x.PDF";
    EXPECT_EQ(ausgeben(), Ausgabeergebnis::Abgebrochen);
    EXPECT_EQ(aufrufe({"PrintFields"}), QStringList{"PrintFields 1"});
    EXPECT_TRUE(dp.Exportdatei.isEmpty());
    // The designer instead of the print.
    fake = Aufzeichnung{};
    dp.Design = true;
    dp.AlsEMailSenden = true;
    EXPECT_EQ(ausgeben(), Ausgabeergebnis::Design);
    EXPECT_TRUE(fake.log.contains("DefineLayout 2 Zahlen1.LST"));
    EXPECT_TRUE(aufrufe({"Print"}).filter(QRegularExpression("^Print(Fields)?$")).isEmpty());
    EXPECT_FALSE(dp.AlsEMailSenden);
    // Switched off by hand, as the last part would otherwise ask for the designer again.
    dp.Design = false;
    // No report file and the file dialog cancelled.
    fake = Aufzeichnung{};
    // An empty name makes the run ask for a file, starting in the program folder with the list
    // extension.
    dp.Reportdatei.clear();
    dp.FeldnamenMitTabelle = true;
    EXPECT_EQ(ausgeben(), Ausgabeergebnis::Abgebrochen);
    EXPECT_EQ(aufrufe({"SelectFile"}), QStringList{"SelectFile Reportdatei wählen [] 8002 " + programm().ProgrammVerzeichnis + "*.LST"});
    EXPECT_TRUE(aufrufe({"PrintWithBoxStart"}).isEmpty());
    EXPECT_FALSE(dp.FeldnamenMitTabelle);
}

TEST_F(Ausgabe, PreviewFileAndItsArchivedCopy)
{
    auto& dp = DruckParameter();
    dp.Reportdatei = programm().ProgrammVerzeichnis + "zahlen1.lst";
    // The job reads the report from disk, so a real file has to exist under this name.
    QFile::copy(programm().ProgrammVerzeichnis + "Konto1.LST", dp.Reportdatei);
    setDruckJob(&job);
    ASSERT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr <= 3"), Ausgabeergebnis::Abgeschlossen);
    // The preview lies beside the report and takes its base name, with the extension changed to
    // LL.
    EXPECT_EQ(dp.Vorschaudatei, programm().ProgrammVerzeichnis + "zahlen1.LL");

    // Archived: no window, one more file in "Historie", named by the time; a second one in the same
    // second gets a name of its own.
    dp.VorschauArchivieren = true;
    ASSERT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr <= 3"), Ausgabeergebnis::Abgeschlossen);
    const QString erste = dp.Vorschaudatei;
    EXPECT_TRUE(QFileInfo(erste).fileName().contains(QRegularExpression("^H\\d{14}\\.LL$"))) << erste.toStdString();
    EXPECT_TRUE(QFile::exists(erste));
    // Archiving holds for one run; the next one has to ask for it again, as done below.
    EXPECT_FALSE(dp.VorschauArchivieren);
    dp.VorschauArchivieren = true;
    ausgeben("SELECT * FROM Zahlen WHERE Nr <= 3");
    EXPECT_NE(dp.Vorschaudatei, erste);
    EXPECT_EQ(QDir(programm().ProgrammVerzeichnis + "Historie").entryList(QDir::Files).size(), 2);
    // The ordinary preview of the first run does not remain beside the archived copies.
    EXPECT_FALSE(QFile::exists(programm().ProgrammVerzeichnis + "zahlen1.LL"));
}

TEST_F(Ausgabe, TheSortOrderChosenInTheReportResortsTheRows)
{
    setDruckJob(&job);
    QFile f(programm().ProgrammVerzeichnis + "Zahlen1.LST");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The order named in the report goes against the query's ORDER BY, so the printed sequence
    // shows which one wins: 1, 2, 3 becomes 3, 2, 1.
    f.write("[Report]\nArt=Liste\nSortierung=Zahlen.Nr DESC\n[Tabelle]\nSpalte=20 | | Nr | {Zahlen.Nr}\n");
    f.close();
    // The report names its field as Zahlen.Nr, so the fields must be sent with their table.
    DruckParameter().FeldnamenMitTabelle = true;
    ASSERT_EQ(ausgeben("SELECT * FROM Zahlen WHERE Nr <= 3 ORDER BY Nr"), Ausgabeergebnis::Abgeschlossen);
    const auto& t = job.letztesDokument().tabelle;
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0][0].text, "3");
    EXPECT_EQ(t[2][0].text, "1");
}

TEST_F(Ausgabe, OnlyMarkedRowsByTheirBookmarks)
{
    auto& dp = DruckParameter();
    db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Zahlen ORDER BY Nr", db::dbOpenDynaset);
    // The first entry is a placeholder, as with the variables; the marks start at index 1.
    QList<QByteArray> marken{QByteArray()};
    // Marked against the order of the query: the rows come out as 7, 3, in the order of the marks.
    for (int nr : {7, 3}) {
        rs.FindFirst(QStringLiteral("Nr = %1").arg(nr));
        marken << rs.Bookmark();
    }
    ASSERT_EQ(ReportAusgeben(rs, dp.Projektart, true, marken, dp.Design, dp.Reportdatei, dp.Ausgabeziel, {ReportVariable{}}, dp.Kopien,
                             nullptr, nullptr, QString()),
              Ausgabeergebnis::Abgeschlossen);
    EXPECT_EQ(aufrufe({"PrintFields "}), (QStringList{"PrintFields 7", "PrintFields 3"}));
}

// The array behind a settlement grid: money cells hold vb::Currency, an empty cell is Null. An
// amount goes over as stored, to the cent beyond a double's fifteen digits, a share times 100.
TEST_F(Ausgabe, MoneyInAnArrayGridPrintsItsAmount)
{
    struct Raster : Rasterquelle {
        int untereZeile() const override { return 1; }
        int obereZeile() const override { return 4; }
        int spalten() const override { return 3; }
        QString spaltenname(int s) const override { return QStringList{"Posten", "Betrag", "Anteil"}.value(s); }
        int spaltentyp(int s) const override { return s == 0 ? 9 : 7; }
        QString spaltenformat(int s) const override { return s == 2 ? QStringLiteral("##0.00%") : QString(); }
        QVariant zelle(int z, int s) const override
        {
            // Answered before the test for row 3, so the line without values still has its name.
            if (s == 0) return QStringLiteral("Posten %1").arg(z);
            if (z == 3) return QVariant();   // a line without values
            // fromRaw counts ten-thousandths: 9223372036854775800 is 922337203685477.58, and 1234
            // is 0.1234, printed as 12.34 because of the percent format of its column.
            if (z == 4) return QVariant::fromValue(s == 1 ? vb::Currency::fromRaw(9223372036854775800) : vb::Currency::fromRaw(1234));
            if (s == 1) return QVariant::fromValue(z == 1 ? vb::Currency::fromRaw(12345600) : vb::Currency::fromRaw(-5000));
            return QVariant::fromValue(vb::Currency::fromRaw(2500));   // 25 %
        }
    } raster;
    setDruckJob(&job);
    QFile f(programm().ProgrammVerzeichnis + "Zahlen1.LST");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Report]\nArt=Liste\n[Tabelle]\nSpalte=20 | | Posten | {Posten}\nSpalte=20 | | Betrag | {Betrag}\nSpalte=20 | | Anteil | {Anteil}\n");
    f.close();
    auto& dp = DruckParameter();
    // The recordset has one row, yet four are expected below: the rows come from the grid, not
    // from here.
    db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Zahlen WHERE Nr = 1", db::dbOpenSnapshot);
    ASSERT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, {ReportVariable{}},
                             dp.Kopien, nullptr, &raster, QString()),
              Ausgabeergebnis::Abgeschlossen);
    const auto& t = job.letztesDokument().tabelle;
    ASSERT_EQ(t.size(), 4);
    QStringList gedruckt;
    for (const auto& zeile : t) gedruckt << zeile[0].text + " | " + zeile[1].text + " | " + zeile[2].text;
    EXPECT_EQ(gedruckt, (QStringList{"Posten 1 | 1234,56 | 25", "Posten 2 | -0,5 | 25", "Posten 3 | 0 | 0",
                                     "Posten 4 | 922337203685477,58 | 12,34"}));
}
