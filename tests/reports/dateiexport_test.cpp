// The export window's text writer and the database export, each file read back by Python
// (csv, openpyxl, html.parser), not by our own code.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/meldung/meldung.h"

#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"
#include "reports/dateiexport.h"
#include "support/golden.h"

using namespace berichte;

namespace {

// Prints the rows as Python's csv module reads them: cells joined by " | ", one row a line.
const char* kCsv = R"(
import csv, sys
with open(sys.argv[1], encoding='cp1252', newline='') as f:
    for zeile in csv.reader(f, delimiter=sys.argv[2], quotechar='"'):
        print(' | '.join(zeile))
)";

// Tests None first, so an empty cell prints as nothing even if it carries a format. A cell with a
// number format prints its value with that format, as in 1234.56 [#,##0.00]. Other cells print
// through repr, so the text '1' can be told from the number 1 and a line break shows as \n.
const char* kXlsx = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))
ws = wb.active
print(ws.title)
for zeile in ws.iter_rows():
    print(' | '.join('' if c.value is None else '%s [%s]' % (c.value, c.number_format) if c.number_format != 'General' else repr(c.value) for c in zeile))
)";

// A cell is open between the start and end tag of td or th; text met then is collected, and a br
// inside it becomes "/". Non-blank text outside a cell prints on a line of its own behind "#", so
// the expected output also covers what the page writes around the table.
const char* kHtml = R"(
import sys
from html.parser import HTMLParser
class Leser(HTMLParser):
    def __init__(self):
        super().__init__(); self.zeile = None; self.zelle = None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.zeile = []
        if tag in ('td', 'th'): self.zelle = ''
        if tag == 'br' and self.zelle is not None: self.zelle += '/'
    def handle_endtag(self, tag):
        if tag in ('td', 'th'): self.zeile.append(self.zelle); self.zelle = None
        if tag == 'tr': print(' | '.join(self.zeile))
    def handle_data(self, d):
        if self.zelle is not None: self.zelle += d
        elif d.strip(): print('#', d.strip())
Leser().feed(open(sys.argv[1], encoding='utf-8').read())
)";

// With -c the script takes the place of a file, so the first entry of argumente arrives as
// sys.argv[1].
QString python(const char* skript, const QStringList& argumente)
{
    return programmAusgabe(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(skript)} + argumente);
}

// Gives the tests a table whose three rows cover the awkward values: quotes, a line break, letters
// outside Windows-1252, empty fields, a separator inside a name, and a euro sign.
class Dateiexport : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        datenbank().Execute("CREATE TABLE Exportliste (Nr LONG, Name TEXT(50), Betrag CURRENCY, Datum DATETIME, Notiz MEMO, Aktiv BIT)",
                            db::dbFailOnError);
        db::Recordset rs = datenbank().OpenRecordset("Exportliste", db::dbOpenDynaset);
        // Raw currency counts ten-thousandths: 12345600 is 1234.56, -5000 is -0.5 and 10000000000
        // is 1000000. The ş and ı of row 2 have no code in Windows-1252, so the text exports are
        // expected to show "?" there. An empty QVariant leaves the field without a value.
        const QVariantList zeilen[] = {
            {1, QStringLiteral("Müller & Söhne \"Bau\""), QVariant::fromValue(vb::Currency::fromRaw(12345600)), QDate(2026, 3, 15),
             QStringLiteral("Zeile 1\r\nZeile 2"), true},
            {2, QStringLiteral("Ayşe Yılmaz"), QVariant::fromValue(vb::Currency::fromRaw(-5000)), QVariant(), QVariant(), false},
            {3, QStringLiteral("Semi;kolon"), QVariant::fromValue(vb::Currency::fromRaw(10000000000)), QDate(2025, 12, 31),
             QStringLiteral("€ 5"), true},
        };
        // Same order as the values in each row above, because the loop pairs the two lists by
        // index.
        const QStringList felder = {"Nr", "Name", "Betrag", "Datum", "Notiz", "Aktiv"};
        for (const QVariantList& z : zeilen) {
            rs.AddNew();
            for (int i = 0; i < felder.size(); ++i) rs.Fields(felder[i]).setValue(z[i]);
            rs.Update();
        }
        rs.Close();
    }

    // Opens a new recordset at each call, so one export cannot leave the next at its end; the
    // ORDER BY fixes the row order the expected texts rely on.
    db::Recordset liste() { return datenbank().OpenRecordset("SELECT * FROM Exportliste ORDER BY Nr", db::dbOpenSnapshot); }
};

}  // namespace

// The same rows go out under three option sets; the cases show the first flag to be the heading
// line and the second the quotes. In all of them a line break in the memo becomes one space,
// amounts carry no grouping and just the decimals they need (-0,5 and 1000000), and an empty field
// stays empty.
TEST_F(Dateiexport, TextAusDemDatensatzMitDenOptionenDesFensters)
{
    struct Fall {
        Textoptionen o;
        QString erwartet;   // as Python's csv module reads it
    } faelle[] = {
        {{true, false, ";"},
         "Nr | Name | Betrag | Datum | Notiz | Aktiv\n"
         "1 | Müller & Söhne \"Bau\" | 1234,56 | 15.03.2026 | Zeile 1 Zeile 2 | Wahr\n"
         "2 | Ay?e Y?lmaz | -0,5 |  |  | Falsch\n"
         // Without quotes a separator inside a value shifts the columns, as the user chose.
         "3 | Semi | kolon | 1000000 | 31.12.2025 | € 5 | Wahr\n"},
        {{false, true, ";"},
         "1 | Müller & Söhne \"Bau\" | 1234,56 | 15.03.2026 | Zeile 1 Zeile 2 | Wahr\n"
         "2 | Ay?e Y?lmaz | -0,5 |  |  | Falsch\n"
         "3 | Semi;kolon | 1000000 | 31.12.2025 | € 5 | Wahr\n"},
        {{true, true, "|"},
         "Nr | Name | Betrag | Datum | Notiz | Aktiv\n"
         "1 | Müller & Söhne \"Bau\" | 1234,56 | 15.03.2026 | Zeile 1 Zeile 2 | Wahr\n"
         "2 | Ay?e Y?lmaz | -0,5 |  |  | Falsch\n"
         "3 | Semi;kolon | 1000000 | 31.12.2025 | € 5 | Wahr\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.o.trenner.toStdString() + (f.o.anfuehrung ? " quoted" : ""));
        // The cases share one file name, so each export replaces the file before it and the byte
        // checks after the loop see the last case: heading, quotes and "|".
        const QString datei = ordner.file("EXPORT.TXT");
        db::Recordset rs = liste();
        textExport(rs, datei, f.o);
        // The reader gets the separator the writer used. Python treats a quote as special only at
        // the start of a field, so the unquoted "Bau" reads back unchanged.
        EXPECT_EQ(python(kCsv, {datei, f.o.trenner}), f.erwartet);
    }
    // The bytes: Windows-1252, CR LF, a quote inside a quoted value doubled.
    EXPECT_EQ(ordner.read("EXPORT.TXT").split('\n').value(1),
              QByteArray("\"1\"|\"M\xFCller & S\xF6hne \"\"Bau\"\"\"|\"1234,56\"|\"15.03.2026\"|\"Zeile 1 Zeile 2\"|\"Wahr\"\r"));
    // Byte 0x80 is the euro sign in Windows-1252. The check also pins that the last line ends in
    // CR LF like the others.
    EXPECT_TRUE(ordner.read("EXPORT.TXT").endsWith("\"\x80 5\"|\"Wahr\"\r\n"));
}

// Covers the writer that takes its cells from a callback instead of a recordset. A percent column
// is written times 100 without a sign, so 0.155 becomes 15,5, while an empty value in it stays
// empty and does not turn into 0.
TEST_F(Dateiexport, RasterMitProzentspalteUndEinAbbruchLaesstDieAlteDateiStehen)
{
    Rasterdaten r;
    r.kopf = {QStringLiteral("Konto\r\nNr"), QStringLiteral("Anteil"), QStringLiteral("Text")};
    r.prozent = {false, true, false};
    // Rows run from ersteZeile to letzteZeile, both included, so rows 1 and 2 are written and the
    // heading comes from kopf.
    r.ersteZeile = 1;
    r.letzteZeile = 2;
    r.spalten = 3;
    // Row 0 is a filler that lets z index the array directly, since the first exported row is 1.
    const QVariant werte[3][3] = {{}, {QStringLiteral("4000"), 0.155, QStringLiteral("Miete\r\nMärz")}, {QStringLiteral("4010"), QVariant(), QStringLiteral("")}};
    // Holds werte by reference, so the array must live as long as r is exported.
    r.wert = [&](int z, int s) { return werte[z][s]; };
    const QString datei = ordner.file("RASTER.TXT");
    textExport(r, datei, {true, false, ";"});
    EXPECT_EQ(python(kCsv, {datei, ";"}), "Konto Nr | Anteil | Text\n4000 | 15,5 | Miete März\n4010 |  | \n");

    // A value that cannot be read stops the export; the file of the last export stays whole.
    r.wert = [&](int z, int s) -> QVariant {
        // Row 1 still delivers its values, so the failure comes in the middle of the export and
        // not before it has begun.
        if (z == 2) throw vb::Laufzeitfehler(9);
        return werte[z][s];
    };
    // EXPECT_THROW also accepts a type derived from the one named, so the check does not depend on
    // the exact class that arrives.
    EXPECT_THROW(textExport(r, datei, {true, false, ";"}), vb::NummerFehler);
    EXPECT_EQ(python(kCsv, {datei, ";"}), "Konto Nr | Anteil | Text\n4000 | 15,5 | Miete März\n4010 |  | \n");
    // Also rules out a half-written file left beside the old one under a name that starts with
    // RASTER.
    EXPECT_EQ(QDir(ordner.path()).entryList({"RASTER*"}, QDir::Files).size(), 1);
}

// A text that starts with =, @, +, - or a tab gets an apostrophe in front, unless the whole text
// reads as a number. Three writers must agree on this: the recordset export, the database export
// and the grid export.
TEST_F(Dateiexport, TexteDieEineTabelleAlsFormelLaeseBekommenEinenApostroph)
{
    datenbank().Execute("CREATE TABLE Formeln (Nr LONG, Name TEXT(80), Betrag CURRENCY, Datum DATETIME)", db::dbFailOnError);
    // The first five names must get the apostrophe. The last three must not: "-12,50" is a number,
    // and in the other two the sign stands inside the text.
    const QStringList namen = {"=HYPERLINK(\"http://x\",\"y\")", "@SUM(1+1)", "+1+2", "-2+3+cmd|' /C calc'!A0", "\tTab",
                               "-12,50", "Müller-Lüdenscheidt", "a=b"};
    {
        db::Recordset rs = datenbank().OpenRecordset("Formeln", db::dbOpenDynaset);
        for (int i = 0; i < namen.size(); ++i) {
            rs.AddNew();
            // Numbering from 1 in list order makes ORDER BY Nr return the names as they are listed
            // here.
            rs.Fields("Nr").setValue(i + 1);
            rs.Fields("Name").setValue(namen[i]);
            // Raw -12500 is -1.25, a negative amount that would begin with "-" like the guarded
            // texts.
            rs.Fields("Betrag").setValue(QVariant::fromValue(vb::Currency::fromRaw(-12500)));
            rs.Fields("Datum").setValue(QDate(2026, 1, 2));
            rs.Update();
        }
        rs.Close();
    }
    // Numbers and dates stay as they are, the negative amount included; a text that is a number too.
    const QString erwartet = "1 | '=HYPERLINK(\"http://x\",\"y\") | -1,25 | 02.01.2026\n"
                             "2 | '@SUM(1+1) | -1,25 | 02.01.2026\n"
                             "3 | '+1+2 | -1,25 | 02.01.2026\n"
                             "4 | '-2+3+cmd|' /C calc'!A0 | -1,25 | 02.01.2026\n"
                             "5 | '\tTab | -1,25 | 02.01.2026\n"
                             "6 | -12,50 | -1,25 | 02.01.2026\n"
                             "7 | Müller-Lüdenscheidt | -1,25 | 02.01.2026\n"
                             "8 | a=b | -1,25 | 02.01.2026\n";
    const QString datei = ordner.file("FORMELN.TXT");
    // No name contains a semicolon, so the unquoted run reads back in the same columns as the
    // quoted one and both share one expected text.
    for (const bool anfuehrung : {false, true}) {
        db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Formeln ORDER BY Nr", db::dbOpenSnapshot);
        textExport(rs, datei, {false, anfuehrung, ";"});
        EXPECT_EQ(python(kCsv, {datei, ";"}), erwartet) << anfuehrung;
    }
    // The database's text export and the grid writer alike.
    jetExportAusfuehren(datenbank(), jetExportAnweisung("SELECT * FROM Formeln ORDER BY Nr", Jetformat::Text, datei));
    // The database export writes a heading line first; section from 1 drops it and leaves the
    // eight data lines.
    EXPECT_EQ(python(kCsv, {datei, ";"}).section('\n', 1), erwartet);
    Rasterdaten r;
    r.kopf = {"Name", "Betrag"};
    r.ersteZeile = 0;
    // letzteZeile is included, so eight names give rows 0 to 7.
    r.letzteZeile = namen.size() - 1;
    r.spalten = 2;
    // prozent is not set in this grid, and -1.25 comes out as -1,25 and not times 100.
    r.wert = [&](int z, int s) { return s == 0 ? QVariant(namen[z]) : QVariant(-1.25); };
    textExport(r, datei, {false, false, ";"});
    EXPECT_EQ(python(kCsv, {datei, ";"}), "'=HYPERLINK(\"http://x\",\"y\") | -1,25\n'@SUM(1+1) | -1,25\n'+1+2 | -1,25\n"
                                           "'-2+3+cmd|' /C calc'!A0 | -1,25\n'\tTab | -1,25\n-12,50 | -1,25\n"
                                           "Müller-Lüdenscheidt | -1,25\na=b | -1,25\n");
}

// A bare file name is put behind the given folder, while a name with a folder of its own keeps it.
// Backslashes come back as forward slashes.
TEST_F(Dateiexport, ZielOhneOrdnerLiegtImDatenordner)
{
    EXPECT_EQ(exportZiel("EXPORT.TXT", "/daten/"), "/daten/EXPORT.TXT");
    EXPECT_EQ(exportZiel("C:\\Export\\liste.txt", "/daten/"), "C:/Export/liste.txt");
    EXPECT_EQ(exportZiel("/tmp/a.txt", "/daten/"), "/tmp/a.txt");
}

// The INTO clause goes in front of the FROM that belongs to the outer query. The text before that
// FROM keeps its trailing space and the clause brings its own, hence the two spaces before INTO in
// the expected statements.
TEST_F(Dateiexport, DieExportanweisungTeiltAmFromDerAeusserenAbfrage)
{
    const QString ziel = "/daten/EXPORT.TXT";
    // The third query holds four false hits: a FROM in parentheses, one in a string, one in a
    // bracketed name and the word Fromage. A query without FROM gives an empty statement. The IN
    // part differs by format: text takes the folder with its slash, HTML the folder without it,
    // Excel the full path.
    struct Fall {
        QString sql;
        Jetformat format;
        QString erwartet;
    } faelle[] = {
        {"SELECT * FROM Konten ORDER BY KontoNr", Jetformat::Text,
         "SELECT *  INTO [EXPORT.TXT] IN '/daten/' 'TEXT;' FROM Konten ORDER BY KontoNr"},
        {"SELECT a FROM t WHERE a IN (SELECT a FROM u)", Jetformat::Html,
         "SELECT a  INTO [EXPORT.TXT] IN '/daten' 'HTML EXPORT;' FROM t WHERE a IN (SELECT a FROM u)"},
        {"SELECT (SELECT COUNT(*) FROM u) AS n, 'from' AS [From x], Fromage FROM t", Jetformat::Excel,
         "SELECT (SELECT COUNT(*) FROM u) AS n, 'from' AS [From x], Fromage  INTO [EXPORT.TXT] IN '/daten/EXPORT.TXT' 'EXCEL 5.0;' FROM t"},
        {"SELECT 1", Jetformat::Text, ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(jetExportAnweisung(f.sql, f.format, ziel), f.erwartet) << f.sql.toStdString();
}

// The file system takes a "]" in a name and a "'" in a folder: the statement doubles them inside its
// brackets and quotes, and the export is written under that very name.
TEST_F(Dateiexport, EineKlammerImNamenUndEinApostrophImOrdnerWerdenExportiert)
{
    // The closing bracket is doubled and the opening one stays single, as a lone "]" would end the
    // bracketed name early.
    EXPECT_EQ(jetExportAnweisung("SELECT * FROM Konten", Jetformat::Text, "/d'x/Liste [2026].txt"),
              "SELECT *  INTO [Liste [2026]].txt] IN '/d''x/' 'TEXT;' FROM Konten");
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Mieter's"));
    const QString sql = "SELECT Nr, Name FROM Exportliste ORDER BY Nr";
    // Each name must survive the way into the statement and back out of it. "Liste]].xlsx" is the
    // hardest: its two brackets stand as four in the statement and must become two again, not one.
    const struct {
        Jetformat format;
        const char* name;
        const char* geschrieben;
    } faelle[] = {
        {Jetformat::Text, "Liste [2026].txt", "Liste [2026].txt"},
        {Jetformat::Html, "Liste ]2026[.htm", "Liste ]2026[.htm"},
        {Jetformat::Excel, "Liste]].xlsx", "Liste]].xlsx"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ziel = ordner.file(QStringLiteral("Mieter's/") + QString::fromUtf8(f.name));
        jetExportAusfuehren(datenbank(), jetExportAnweisung(sql, f.format, ziel));
        EXPECT_TRUE(QFileInfo(ordner.file(QStringLiteral("Mieter's/") + QString::fromUtf8(f.geschrieben))).isFile());
    }
    EXPECT_EQ(python(kCsv, {ordner.file("Mieter's/Liste [2026].txt"), ";"}).section('\n', 0, 1), "Nr | Name\n1 | Müller & Söhne \"Bau\"");
}

// The order of the three exports matters: the text export leaves the "Schema.ini" that the HTML
// export is later expected to remove.
TEST_F(Dateiexport, DatenbankexportAlsTextExcelUndHtml)
{
    // The condition's subquery has a FROM of its own; the export still takes the outer one.
    const QString sql = "SELECT Nr, Name, Betrag, Datum, Notiz, Aktiv FROM Exportliste "
                        "WHERE Nr IN (SELECT Nr FROM Exportliste WHERE Betrag <> 0) ORDER BY Nr";
    ordner.write("Schema.ini", "[ANDERE.TXT]\r\nColNameHeader=False\r\n");

    jetExportAusfuehren(datenbank(), jetExportAnweisung(sql, Jetformat::Text, ordner.file("EXPORT.TXT")));
    // No options are passed here, yet the file has a heading, semicolons and quoted texts:
    // "Semi;kolon" stays in one column. The subquery keeps all three rows, because none of the
    // amounts is 0.
    EXPECT_EQ(python(kCsv, {ordner.file("EXPORT.TXT"), ";"}),
              "Nr | Name | Betrag | Datum | Notiz | Aktiv\n"
              "1 | Müller & Söhne \"Bau\" | 1234,56 | 15.03.2026 | Zeile 1 Zeile 2 | Wahr\n"
              "2 | Ay?e Y?lmaz | -0,5 |  |  | Falsch\n"
              "3 | Semi;kolon | 1000000 | 31.12.2025 | € 5 | Wahr\n");
    // An older "Schema.ini" goes whole, as the engine's text driver deletes it before writing its own:
    // nothing of it is read.
    EXPECT_EQ(QString::fromLatin1(ordner.read("Schema.ini")),
              "[EXPORT.TXT]\r\nColNameHeader=True\r\nCharacterSet=1252\r\n"
              "Format=Delimited(;)\r\nDecimalSymbol=,\r\nDateTimeFormat=dd.mm.yyyy\r\nCol1=\"Nr\" Integer\r\n"
              "Col2=\"Name\" Char Width 255\r\nCol3=\"Betrag\" Currency\r\nCol4=\"Datum\" DateTime\r\nCol5=\"Notiz\" LongChar\r\n"
              "Col6=\"Aktiv\" Bit\r\n");

    // The workbook under the name the window gives it; an old ".xls" name is written as ".xlsx".
    jetExportAusfuehren(datenbank(), jetExportAnweisung(sql, Jetformat::Excel, ordner.file("EXPORT.xls")));
    EXPECT_FALSE(QFile::exists(ordner.file("EXPORT.xls")));
    // The workbook keeps real types: amounts are numbers and dates are dates, each with a display
    // format, and Aktiv is a boolean. The names outside Windows-1252 come through whole, and CR LF
    // in the memo is stored as one LF.
    EXPECT_EQ(python(kXlsx, {ordner.file("EXPORT.xlsx")}),
              "EXPORT\n"
              "'Nr' | 'Name' | 'Betrag' | 'Datum' | 'Notiz' | 'Aktiv'\n"
              "1 | 'Müller & Söhne \"Bau\"' | 1234.56 [#,##0.00] | 2026-03-15 00:00:00 [dd.mm.yyyy] | 'Zeile 1\\nZeile 2' | True\n"
              "2 | 'Ayşe Yılmaz' | -0.5 [#,##0.00] |  |  | False\n"
              "3 | 'Semi;kolon' | 1000000 [#,##0.00] | 2025-12-31 00:00:00 [dd.mm.yyyy] | '€ 5' | True\n");

    // The HTML export clears the text export's "Schema.ini" before it writes, as the engine does.
    ASSERT_TRUE(QFile::exists(ordner.file("Schema.ini")));
    jetExportAusfuehren(datenbank(), jetExportAnweisung(sql, Jetformat::Html, ordner.file("EXPORT.HTML")));
    EXPECT_FALSE(QFile::exists(ordner.file("Schema.ini")));
    // Unlike the text export, HTML shows amounts grouped and with two decimals (1.000.000,00 and
    // -0,50), keeps the line break as a br, and writes UTF-8, so no letter turns into "?".
    EXPECT_EQ(python(kHtml, {ordner.file("EXPORT.HTML")}),
              "# EXPORT\n# EXPORT\n"
              "Nr | Name | Betrag | Datum | Notiz | Aktiv\n"
              "1 | Müller & Söhne \"Bau\" | 1.234,56 | 15.03.2026 | Zeile 1/Zeile 2 | Wahr\n"
              "2 | Ayşe Yılmaz | -0,50 |  |  | Falsch\n"
              "3 | Semi;kolon | 1.000.000,00 | 31.12.2025 | € 5 | Wahr\n");
}

// An Excel cell holds at most 32767 characters. A longer text is cut to that length and a message
// names the cell.
TEST_F(Dateiexport, EinZuLangerTextWirdImExcelExportGekuerztUndGenannt)
{
    // Must exist before the export runs, because the message is read from its list afterwards.
    ui::ScriptedScope antworten;
    db::Recordset rs = datenbank().OpenRecordset("Exportliste", db::dbOpenDynaset);
    rs.AddNew();
    rs.Fields("Nr").setValue(4);
    rs.Fields("Notiz").setValue(QString(40000, u'n'));
    rs.Update();
    rs.Close();
    jetExportAusfuehren(datenbank(), jetExportAnweisung("SELECT Nr, Notiz FROM Exportliste WHERE Nr >= 3 ORDER BY Nr",
                                                        Jetformat::Excel, ordner.file("LANG.xlsx")));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    // Row 1 is the heading, so Nr 3 lands in row 2 and Nr 4 in row 3; Notiz is the second column,
    // which makes the cut cell B3. B2 holds the short text and must not be named.
    EXPECT_TRUE(antworten->meldungen[0].text.contains("B3")) << antworten->meldungen[0].text.toStdString();
    EXPECT_FALSE(antworten->meldungen[0].text.contains("B2"));
    const char* laenge = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active
print(ws['B2'].value, len(ws['B3'].value))
)";
    EXPECT_EQ(python(laenge, {ordner.file("LANG.xlsx")}), "€ 5 32767\n");
}

TEST_F(Dateiexport, EinFehlschlagenderDatenbankexportLaesstDieAlteDateiStehen)
{
    ordner.write("EXPORT.TXT", "alt\r\n");
    // Caught by hand instead of with EXPECT_THROW, because the error number is checked too. FAIL
    // ends the test if nothing was thrown.
    try {
        jetExportAusfuehren(datenbank(), jetExportAnweisung("SELECT * FROM Gibtsnicht", Jetformat::Text, ordner.file("EXPORT.TXT")));
        FAIL() << "no error";
    } catch (const db::Fehler& f) {
        EXPECT_EQ(f.nummer, db::errTabelleFehlt);
    }
    EXPECT_EQ(ordner.read("EXPORT.TXT"), "alt\r\n");
    // The failed export must not leave a description behind for a file it never wrote.
    EXPECT_FALSE(QFile::exists(ordner.file("Schema.ini")));
}
