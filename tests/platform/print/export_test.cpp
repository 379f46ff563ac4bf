// Every export is read back by a program that is not ours.
#include <QFile>
#include <gtest/gtest.h>

#include "platform/print/exporte.h"
#include "platform/meldung/meldung.h"

#include "fixture.h"
#include "support/golden.h"
#include "platform/print/oberflaeche.h"
#include "support/testfolder.h"
#include "support/pfade.h"

using namespace druck;
using namespace drucktest;

namespace {

// The column widths 25 + 25 + 90 + 35 make 175, the width of the footer's right-aligned sum, so
// the total ends under the Betrag column. Changing one width means changing the other.
const char* kBuchungen = R"([Description]
Text=Buchungen
[Report]
Art=Liste
Raender=10 10 15 10
[Seitenkopf]
Hoehe=12
Text=0 0 180 6 | fett 12 | Buchungsliste Müller & Söhne
[Tabelle]
Zeilenhoehe=5
Spalte=25 | | Datum | {Datum}
Spalte=25 | | Beleg | {Beleg}
Spalte=90 | | Text | {Text}
Spalte=35 | rechts | Betrag | {Betrag:#,##0.00}
[Tabellenfuss]
Hoehe=8
Text=0 1 175 5 | fett rechts | Summe {Summe(Betrag)}
[Seitenfuss]
Hoehe=8
Text=0 2 175 4 | zentriert 8 | Seite {Seite} von {Seiten}
)";

class ExportTest : public ::testing::Test {
protected:
    // Runs a whole list export and returns the path of the file. Options and parameters are set
    // before Print, the rows follow, and the file name is checked after PrintEnd. geschrieben is
    // given only where the exporter writes under another name than the one asked for. The checks
    // are EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    QString exportieren(const QString& format, const QString& name, QString geschrieben = QString())
    {
        if (geschrieben.isEmpty()) geschrieben = name;
        Job j;
        EXPECT_EQ(starten(j, ordner, "Buch1.LST", kBuchungen, ZielExport), 0);
        j.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, format);
        j.XSetParameter(1, format, "Export.Path", ordner.path() + "/");
        j.XSetParameter(1, format, "Export.File", name);
        j.XSetParameter(1, format, "Export.Quiet", "1");
        j.Print();
        struct Z { const char* datum; const char* beleg; const char* text; const char* betrag; };
        // Each row carries something an export could spoil: braces that look like a field of the
        // layout and, like the backslash, are control characters in RTF; umlauts; a decimal comma;
        // a negative amount; an empty Beleg beside the date 1E+100. The golden files depend on
        // these values.
        const Z zeilen[] = {{" 45366", "A-17", "Miete März {Whg. 3}", "1.234,5"},
                            {" 45367", "A-18", "Gebühr \\ Bank", "-12,34"},
                            {" 1E+100", "", "Übertrag", "0"}};
        for (const Z& z : zeilen) {
            j.DefineFieldExt("Datum", z.datum, LL_DATE_OLE);
            j.DefineFieldExt("Beleg", z.beleg, LL_TEXT);
            j.DefineFieldExt("Text", QString::fromUtf8(z.text), LL_TEXT);
            j.DefineFieldExt("Betrag", z.betrag, LL_NUMERIC);
            EXPECT_EQ(zeileDrucken(j), 0);
        }
        EXPECT_EQ(tabelleBeenden(j), 0);
        EXPECT_EQ(j.PrintEnd(0), 0);
        EXPECT_EQ(j.letzteDatei(), ordner.file(geschrieben));
        return ordner.file(geschrieben);
    }
    TestFolder ordner;
    Flaeche<Druckflaeche> flaeche;
};

}  // namespace

TEST_F(ExportTest, PdfReadByPdftotext)
{
    const QString text = programmAusgabe("pdftotext", {"-layout", exportieren("PDF", "Liste.PDF"), "-"});
    ASSERT_FALSE(text.isEmpty());
    // The expected texts follow from the rows: day 45366 counted from 30.12.1899 is 15.03.2024,
    // 1.234,5 gains a second decimal from the layout's #,##0.00, and 1.234,50 - 12,34 + 0 gives
    // 1.222,16.
    for (const char* teil : {"Buchungsliste Müller & Söhne", "15.03.2024", "Miete März {Whg. 3}", "1.234,50", "Gebühr \\ Bank", "-12,34",
                             "Summe 1.222,16", "Seite 1 von 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
}

TEST_F(ExportTest, SpreadsheetReadByOpenpyxlWithItsNumberFormats)
{
    const QString datei = exportieren("XLS", "Liste.XLSX");
    // Prints the number format beside each filled cell's value, so the golden file also fails when
    // an amount or date keeps its value but loses its format.
    const QString skript = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
print(ws.title)
for row in ws.iter_rows():
    print(" | ".join("" if c.value is None else "%s [%s]" % (c.value, c.number_format) for c in row))
)PY";
    EXPECT_TRUE(gleichGoldenerDatei(programmAusgabe("/usr/bin/python3", {"-c", skript, datei}),
                                    testpfade::quelle(u"/tests/platform/print/erwartet/export_xlsx.txt")));
}

TEST_F(ExportTest, AnOldSpreadsheetNameIsWrittenAsXlsx)
{
    // The workbook's extension follows the case of the name's last letter, as the README says.
    for (const auto& [name, geschrieben] : {std::pair{"susa2026.xls", "susa2026.xlsx"}, std::pair{"SUSA.XLS", "SUSA.XLSX"}}) {
        exportieren("XLS", name, geschrieben);
        // exportieren has already compared the reported path with the new name; this makes sure no
        // second file stays under the old one.
        EXPECT_FALSE(QFile::exists(ordner.file(name))) << name;
    }
    // A name with another format's extension, or one already ending in .xlsx, must pass unchanged.
    EXPECT_EQ(xlsxDateiname("a.pdf"), "a.pdf");
    EXPECT_EQ(xlsxDateiname("a.xlsx"), "a.xlsx");
}

TEST_F(ExportTest, RtfReadByUnrtf)
{
    const QString text = QString::fromLatin1(programmAusgabeRoh("unrtf", {"--text", "--nopict", exportieren("RTF", "Liste.RTF")}));
    QStringList ohneKopf;
    // These lines come from unrtf itself, not from the export, and would tie the golden file to
    // the installed unrtf.
    for (const QString& z : text.split('\n'))
        if (!z.startsWith("###") && !z.startsWith("-----")) ohneKopf << z;
    EXPECT_TRUE(gleichGoldenerDatei(ohneKopf.join('\n'), testpfade::quelle(u"/tests/platform/print/erwartet/export_rtf.txt")));
}

// A letter's RTF keeps what the PDF shows of the look: bold, italic and underlined texts, also
// the stretches of a rich text, and plain text after them.
TEST_F(ExportTest, RtfKeepsBoldItalicAndUnderline)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Brief1.CRD", R"([Report]
Art=Karte
[Karte]
Text=0 0 100 5 | fett | Betreff fett
Text=0 10 100 5 | kursiv | Hinweis kursiv
Text=0 20 100 5 | unterstrichen | Frist unterstrichen
Rtf=0 30 150 20 | | {Brief}
)", ZielExport), 0);
    j.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, "RTF");
    j.XSetParameter(1, "RTF", "Export.Path", ordner.path() + "/");
    j.XSetParameter(1, "RTF", "Export.File", "Brief.RTF");
    j.XSetParameter(1, "RTF", "Export.Quiet", "1");
    // A card has no table rows, so the letter comes in as a variable and must be defined before
    // Print, unlike the list's fields, which are set after it for each row.
    j.DefineVariableExt("Brief", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Bitte {\\b zahlen} Sie {\\i bis} {\\ul morgen}.}", LL_RTF);
    EXPECT_EQ(j.Print(), 0);
    EXPECT_EQ(j.PrintEnd(0), 0);
    const QString html = QString::fromLatin1(programmAusgabeRoh("unrtf", {"--html", "--nopict", ordner.file("Brief.RTF")}));
    for (const char* teil : {"<b>Betreff fett</b>", "<i>Hinweis kursiv</i>", "<u>Frist unterstrichen</u>", "<b>zahlen</b>", "<i>bis</i>",
                             "<u>morgen</u>"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(teil))) << teil << "\n" << html.toStdString();
    // Catches what the loop cannot: "<b>Bitte </b><b>zahlen</b>" contains the wanted
    // "<b>zahlen</b>" although the plain word before it has turned bold.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Bitte"))) << html.toStdString();
}

TEST_F(ExportTest, XmlReadByPython)
{
    // Prints a cell's text and, in brackets, its Zahl or Datum attribute where there is one, so
    // the golden file covers the displayed text and the machine-readable value together.
    const QString skript = R"PY(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print(r.get("Titel"))
for z in r.find("Daten"):
    print(" | ".join("%s=%s%s" % (w.get("Spalte"), w.text or "", " (" + (w.get("Zahl") or w.get("Datum")) + ")" if (w.get("Zahl") or w.get("Datum")) else "") for w in z))
)PY";
    EXPECT_TRUE(gleichGoldenerDatei(programmAusgabe("/usr/bin/python3", {"-c", skript, exportieren("XML", "Liste.XML")}),
                                    testpfade::quelle(u"/tests/platform/print/erwartet/export_xml.txt")));
}

TEST_F(ExportTest, WithoutAFileNameTheUserIsAskedAndMayCancel)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Buch1.LST", kBuchungen, ZielExport), 0);
    j.XSetParameter(1, "PDF", "Export.Path", ordner.path() + "/");
    // With Quiet off and no Export.File set, PrintEnd has to ask for a name, and the cancelled
    // choice comes back as its result.
    j.XSetParameter(1, "PDF", "Export.Quiet", "0");
    j.Print();
    EXPECT_EQ(j.PrintEnd(0), LL_ERR_USER_ABORTED);   // the headless surface cancels every file choice
    EXPECT_TRUE(j.letzteDatei().isEmpty());
}

TEST_F(ExportTest, ATextLongerThanACellHoldsIsCutAndTheUserIsTold)
{
    // 40 000 characters, the last of the first 32 767 the first half of a pair, which must not be split.
    const QString lang = QString(32766, u'x') + QString::fromUtf8("😀") + QString(7232, u'y');
    // Must be in place before PrintEnd, so that the warning about the cut text is recorded here.
    ui::ScriptedScope antworten;
    Job j;
    ASSERT_EQ(starten(j, ordner, "Buch1.LST", kBuchungen, ZielExport), 0);
    j.PrintSetOptionString(LL_PRNOPTSTR_EXPORT, "XLS");
    j.XSetParameter(1, "XLS", "Export.Path", ordner.path() + "/");
    j.XSetParameter(1, "XLS", "Export.File", "Lang.XLSX");
    // Quiet is on, yet the message about the cut cell is still expected below.
    j.XSetParameter(1, "XLS", "Export.Quiet", "1");
    j.Print();
    for (const QString& text : {QStringLiteral("kurz"), lang}) {
        j.DefineFieldExt("Datum", " 45366", LL_DATE_OLE);
        j.DefineFieldExt("Beleg", "A-1", LL_TEXT);
        j.DefineFieldExt("Text", text, LL_TEXT);
        j.DefineFieldExt("Betrag", "1", LL_NUMERIC);
        EXPECT_EQ(zeileDrucken(j), 0);
    }
    EXPECT_EQ(tabelleBeenden(j), 0);
    EXPECT_EQ(j.PrintEnd(0), 0);
    // Text is the third column and the two rows land in sheet rows 2 and 3, so "kurz" is C2 and
    // the long text C3. Only the cell that was cut may be listed.
    EXPECT_EQ(j.letzteKuerzungen(), QStringList{"C3"});
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.contains("C3")) << antworten->meldungen[0].text.toStdString();
    EXPECT_EQ(antworten->meldungen[0].icon(), ui::vbExclamation);
    const QString skript = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for c in ("C2", "C3"):
    v = ws[c].value
    print(c, len(v), v[:4], v[-2:])
)PY";
    // The long text has 32766 + 2 + 7232 = 40000 UTF-16 units. A cut at 32767 would keep the
    // emoji's first half, so that goes too and 32766 x remain.
    EXPECT_EQ(programmAusgabe("/usr/bin/python3", {"-c", skript, ordner.file("Lang.XLSX")}),
              "C2 4 kurz rz\nC3 32766 xxxx xx\n");
}

TEST(Zellentext, CellNamesAndTheLimit)
{
    // Row and column count from 0, while the letters have no zero digit: 25 is Z, 26 is AA, and
    // after the 26 + 676 = 702 names of one or two letters column 702 starts at AAA.
    const struct { int zeile, spalte; const char* name; } faelle[] = {
        {0, 0, "A1"}, {6, 1, "B7"}, {0, 25, "Z1"}, {0, 26, "AA1"}, {9, 701, "ZZ10"}, {0, 702, "AAA1"}};
    for (const auto& f : faelle) EXPECT_EQ(zellenname(f.zeile, f.spalte), f.name);
    // Starts as true so that the first call has to clear it; a zellentext that only ever set the
    // flag would fail here.
    bool kurz = true;
    EXPECT_EQ(zellentext(QString(32767, u'a'), &kurz).size(), 32767);
    EXPECT_FALSE(kurz);
    // One unit too many and no pair at the cut, so the full 32767 stay, one more than in the emoji
    // case.
    EXPECT_EQ(zellentext(QString(32768, u'a'), &kurz).size(), 32767);
    EXPECT_TRUE(kurz);
}
