/*
 * Drives whole print runs through Job and checks what comes out: page breaks, sums, groups,
 * labels, start errors, cancelling, copies and the preview file. A list run starts the project,
 * defines its variables, calls Print, then defines and prints row after row, ends the table and
 * calls PrintEnd, after which the finished document can be examined. A label run has no rows and
 * calls Print once per label. Skript stands in for the dialogs and the printer: a test sets its
 * answers beforehand and reads afterwards what reached it.
 */
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "fixture.h"
#include "support/golden.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/textausgabe.h"
#include "support/testfolder.h"
#include "support/pfade.h"

using namespace druck;
using namespace drucktest;

namespace {

// Answers the engine's dialogs from the test and counts what it was asked.
struct Skript : Druckflaeche {
    // Number of the status text that is answered with a cancel. The counter starts at 0 and only
    // rises, so the default of -1 is never met and nothing is cancelled.
    int abbruchNachBoxTexten = -1;
    int boxTexte = 0;
    // Empty stands for a cancelled options dialog, a value for the settings the user confirmed.
    std::optional<Ausgabeeinstellungen> optionenAntwort;
    QStringList gedruckt;
    int drucken(const Dokument& dok, int kopien, QObject*) override
    {
        // Records the call instead of printing, for example "2 Seiten, 3 Kopien", so a test can
        // compare the order, page count and copies of its prints.
        gedruckt << QStringLiteral("%1 Seiten, %2 Kopien").arg(dok.seiten.size()).arg(kopien);
        return 0;
    }
    // Counts first and compares then: with 3 set, the first two texts return true, the third false
    // and later ones true again. A cancel that lasts must therefore be remembered by the job.
    bool boxText(const QString&, int) override { return ++boxTexte != abbruchNachBoxTexten; }
    bool optionen(QObject*, const QString&, const QString&, Ausgabeeinstellungen& e) override
    {
        if (!optionenAntwort) return false;
        e = *optionenAntwort;
        return true;
    }
};

// GoogleTest builds this object anew for every test, so the script's counters and answers start
// from their defaults each time.
class JobTest : public ::testing::Test {
protected:

    // Prints n rows through the engine with the row protocol; returns the count of -998.
    int liste(Job& j, int n)
    {
        int umbrueche = 0;
        // The page head prints this name, so it is set before Print. The three fields below are
        // overwritten for each row.
        j.DefineVariableExt("Mandant.Name", "Hausverwaltung Beispiel", LL_TEXT);
        j.Print();
        for (int i = 1; i <= n; ++i) {
            j.DefineFieldExt("Nr", QString::number(i), LL_NUMERIC);
            j.DefineFieldExt("Text", QStringLiteral("Zeile %1").arg(i), LL_TEXT);
            // Amounts go in as text with a decimal comma: row 7 carries 7,25.
            j.DefineFieldExt("Betrag", QStringLiteral("%1,25").arg(i), LL_NUMERIC);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // method has to return the count.
            EXPECT_EQ(zeileDrucken(j, &umbrueche), 0);
        }
        EXPECT_EQ(tabelleBeenden(j), 0);
        return umbrueche;
    }

    TestFolder ordner;
    Flaeche<Skript> skript;
};

}  // namespace

TEST_F(JobTest, RowMeetingTheOverflowIsPrintedOnceAtTheTopOfTheNextPage)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    // A4 leaves 277 mm inside the margins; less 20 and 10 for page head and foot and 6 for the
    // column heads, 241 mm remain, which hold 40 rows of 6 mm. So 250 rows fill six pages and put
    // 10 on a seventh, with a break before rows 41, 81 and so on up to 241.
    EXPECT_EQ(liste(j, 250), 6);
    ASSERT_EQ(j.PrintEnd(0), 0);
    const Dokument& d = j.letztesDokument();
    // Fatal, because the checks below index the pages up to seiten[6].
    ASSERT_EQ(d.seiten.size(), 7);
    const QString text = dokumentText(d);
    // The word boundaries keep "Zeile 1" from matching inside "Zeile 10". A count of exactly one
    // catches a row lost at a break as well as one printed on both pages.
    for (int i = 1; i <= 250; ++i) EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bZeile %1\\b").arg(i))), 1) << i;
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(s);
        const QStringList zeilen = seitenText(d.seiten[s]).split('\n').filter(QStringLiteral("Zeile "));
        // For s = 2 the first row must be Zeile 81. On a page without rows value(0) gives an empty
        // string, so the check fails instead of reading past the list.
        EXPECT_TRUE(zeilen.value(0).contains(QRegularExpression(QStringLiteral("\\bZeile %1\\b").arg(s * 40 + 1))));
        // Even the first page names the total of 7, which is known only after the last row.
        EXPECT_TRUE(seitenText(d.seiten[s]).contains(QStringLiteral("Seite %1 von 7").arg(s + 1)));
    }
    EXPECT_TRUE(seitenText(d.seiten[6]).contains(QStringLiteral("31.437,50")));   // 250·251/2 + 250·0,25
    EXPECT_EQ(QFileInfo(j.letzteDatei()).fileName(), u"Liste1.LL");
}

// A sum takes every amount of its rows to the cent, at the largest amount too; a value it cannot
// take (beyond the largest amount, or no number) ends the run with the reason, as an overflowing sum
// does, rather than print a total that leaves it out.
TEST_F(JobTest, ASumTakesEveryAmountToTheCentOrEndsTheRunWithTheReason)
{
    struct Fall {
        const char* name;
        QStringList betraege;
        const char* summe;    // the printed sum; empty where the run ends
        const char* grund;    // the reason it ends with
    };
    // Near 922337203685477 neighbouring doubles lie 0,125 apart, so a sum kept in a double would
    // turn ,58 into ,625. The first two cases therefore fail unless the sum is exact:
    // 922337203685477,58 less 0,58 must give ,00.
    const Fall faelle[] = {
        {"the largest amount but a fraction", {QStringLiteral("922337203685477,58")}, "922.337.203.685.477,58", ""},
        {"beside a negative one", {QStringLiteral("922337203685477,58"), QStringLiteral("-0,58")}, "922.337.203.685.477,00", ""},
        {"an empty value adds nothing", {QString(), QStringLiteral("12,5")}, "12,50", ""},
        {"a tiny number in a double's form", {QStringLiteral("1,5E-07"), QStringLiteral("12,5")}, "12,50", ""},
        {"the sum beyond the largest amount", {QStringLiteral("922337203685477,58"), QStringLiteral("0,01")}, "", "Nr: 6\rBeschreibung: Überlauf"},
        {"a value beyond the largest amount", {QStringLiteral("12,5"), QStringLiteral("922337203685478")}, "", "Nr: 6\rBeschreibung: Überlauf"},
        {"a value that is no number", {QStringLiteral("12,5"), QStringLiteral("zwölf")}, "", "Nr: 13\rBeschreibung: Typen unverträglich"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Job j;
        ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
        j.DefineVariableExt("Mandant.Name", "Hausverwaltung Beispiel", LL_TEXT);
        j.Print();
        int ergebnis = 0;
        // Stops at the first row that is refused, so that its result and reason are the ones
        // examined below.
        for (int i = 0; i < f.betraege.size() && ergebnis == 0; ++i) {
            j.DefineFieldExt("Nr", QString::number(i + 1), LL_NUMERIC);
            j.DefineFieldExt("Text", QStringLiteral("Zeile %1").arg(i + 1), LL_TEXT);
            j.DefineFieldExt("Betrag", f.betraege[i], LL_NUMERIC);
            ergebnis = zeileDrucken(j);
        }
        // The table is ended only after rows that all succeeded; otherwise this call would
        // overwrite the result of the failed row.
        if (ergebnis == 0) ergebnis = tabelleBeenden(j);
        // Tests the first character: an empty string marks a case whose run has to fail.
        if (*f.summe) {
            EXPECT_EQ(ergebnis, 0);
            EXPECT_EQ(j.PrintEnd(0), 0);
            const QStringList zeilen = dokumentText(j.letztesDokument()).split(u'\n');
            // The row itself must show the large amount to the cent too, not just the sum; cases
            // without that amount pass by the second half.
            EXPECT_TRUE(zeilen.filter(QStringLiteral("Zeile")).join(u'|').contains(QStringLiteral("922.337.203.685.477,58")) ||
                        !f.betraege.contains(QStringLiteral("922337203685477,58")));
            // The sum is found as the line that holds nothing but a number. Rows also carry their
            // "Zeile" text and the page foot its words, so neither matches.
            EXPECT_EQ(zeilen.filter(QRegularExpression(QStringLiteral("^\\s*-?[0-9][0-9.,]*$"))).value(0).trimmed(), QString::fromUtf8(f.summe));
        } else {
            EXPECT_LT(ergebnis, 0);
            EXPECT_EQ(j.Fehlergrund(), QString::fromUtf8(f.grund));
            j.PrintEnd(0);
        }
    }
}

TEST_F(JobTest, GroupsAndSumsAsPrinted)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Konten1.LST", R"([Description]
Text=Gruppen
[Report]
Art=Liste
Seite=148 105
Raender=5 5 5 5
[Seitenkopf]
Hoehe=8
Text=0 0 138 5 | fett | Buchungen {Mandant.Name}
[Tabelle]
Zeilenhoehe=5
Kopfhoehe=6
Gruppe=Konto
Gruppenkopf=fett | Konto {Konto}
Gruppenfuss=rechts | Summe Konto: {Gruppensumme(Betrag):#,##0.00}
Spalte=24 | | Datum | {Datum}
Spalte=80 | | Text | {Text}
Spalte=34 | rechts | Betrag | {Betrag:#,##0.00}
[Tabellenfuss]
Hoehe=7
Linie=104 0.5 138 0.5 | 0.3
Text=0 1 138 5 | fett rechts | Gesamt: {Summe(Betrag):#,##0.00}
[Seitenfuss]
Hoehe=6
Text=0 1 138 4 | zentriert 8 | Seite {Seite} von {Seiten}
)"), 0);
    j.DefineVariableExt("Mandant.Name", "Muster", LL_TEXT);
    j.Print();
    struct Z { const char* konto; const char* datum; const char* text; const char* betrag; };
    // Rows come sorted by Konto, so each account forms one group. The amounts mix plain, negative
    // and thousands-separated forms: account 1200 sums to -84,37 + 45,10 + 1.200,00 = 1.160,73.
    // The date 1E+100 belongs to the row without a date.
    const Z zeilen[] = {{"1000", " 45292", "Miete Januar", "1250"},   {"1000", " 45323", "Miete Februar", "1250"},
                        {"1200", " 45300", "Strom", "-84,37"},        {"1200", " 45310", "Wasser", "45,1"},
                        {"1200", " 45320", "Heizung", "1.200,00"},    {"1400", " 1E+100", "ohne Datum", "0,01"},
                        {"1400", " 45350", "Hausgeld März", "310,5"}, {"1400", " 45351", "Rücklage", "60"}};
    for (const Z& z : zeilen) {
        j.DefineFieldExt("Konto", z.konto, LL_TEXT);
        j.DefineFieldExt("Datum", z.datum, LL_DATE_OLE);
        j.DefineFieldExt("Text", QString::fromUtf8(z.text), LL_TEXT);
        j.DefineFieldExt("Betrag", z.betrag, LL_NUMERIC);
        ASSERT_EQ(zeileDrucken(j), 0);
    }
    ASSERT_EQ(tabelleBeenden(j), 0);
    ASSERT_EQ(j.PrintEnd(0), 0);
    // The whole text is compared with the stored file, so a change to the layout or to the text
    // output shows up here as well.
    EXPECT_TRUE(gleichGoldenerDatei(dokumentText(j.letztesDokument()), testpfade::quelle(u"/tests/platform/print/erwartet/gruppen.txt")));
}

TEST_F(JobTest, LabelsFillTheGridThenANewPage)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Adr1.LBL", R"([Report]
Art=Etikett
Raender=10 10 10 10
[Etiketten]
Spalten=2
Zeilen=3
Breite=90
Hoehe=40
[Etikett]
Text=2 2 86 5 | | {Name}
)"), 0);
    for (int i = 1; i <= 7; ++i) {
        // The same variable is redefined before each Print, and each label shows the value set
        // last.
        j.DefineVariableExt("Name", QStringLiteral("Person %1").arg(i), LL_TEXT);
        ASSERT_EQ(j.Print(), 0);
    }
    ASSERT_EQ(j.PrintEnd(0), 0);
    ASSERT_EQ(j.letztesDokument().seiten.size(), 2);
    // Left margin 10 mm + 2 mm and 10 + 90 + 2 mm, at 2 mm a character.
    const QString reihe = QStringLiteral("      Person %1") + QString(37, ' ') + QStringLiteral("Person %2\n");
    // Labels run across before they run down. The second column starts at 102 mm, which is
    // character 51: 6 blanks, the 8 characters of "Person 1" and 37 blanks.
    EXPECT_EQ(seitenText(j.letztesDokument().seiten[0]), reihe.arg(1).arg(2) + reihe.arg(3).arg(4) + reihe.arg(5).arg(6));
    EXPECT_EQ(seitenText(j.letztesDokument().seiten[1]), QStringLiteral("      Person 7\n"));
}

TEST_F(JobTest, StartResults)
{
    Job j;
    EXPECT_EQ(j.PrintWithBoxStart(LL_PROJECT_LIST, ordner.file("fehlt.LST"), 0x800, 0, nullptr, "R"), LL_ERR_NO_PROJECT);
    EXPECT_EQ(j.PrintWithBoxStart(LL_PROJECT_LIST, ordner.write("kaputt.LST", "[Report]\nArt=Liste\nText 1 2\n"), 0x800, 0, nullptr, "R"),
              LL_ERR_BAD_PROJECTFILE);
    // The file itself is well formed, but it says Art=Liste and is opened as a card.
    EXPECT_EQ(j.PrintWithBoxStart(LL_PROJECT_CARD, ordner.write("Liste.CRD", kVierzigZeilen), 0x800, 0, nullptr, "R"),
              LL_ERR_BAD_PROJECTFILE);
    EXPECT_EQ(j.Print(), LL_ERR_BAD_PROJECTFILE);   // the calls after a failed start repeat its answer
    EXPECT_EQ(j.PrintWithBoxStart(LL_PROJECT_LABEL, ordner.write("Riesig.LBL", "[Report]\nArt=Etikett\n[Etiketten]\nSpalten=3333333333333333333333333333333\n"),
                                  0x800, 0, nullptr, "R"),
              LL_ERR_BAD_PROJECTFILE);

    // The designer creates a missing file, and the print goes on with it.
    const QString neu = ordner.file("Neu1.LST");
    // The start has to fail first, so that the later Print shows the designer's success lifting
    // the remembered error without a second start.
    ASSERT_EQ(j.PrintWithBoxStart(LL_PROJECT_LIST, neu, 0x800, 0, nullptr, "R"), LL_ERR_NO_PROJECT);
    EXPECT_EQ(j.DefineLayout(nullptr, "Designer", LL_PROJECT_LIST, neu), 0);
    ASSERT_TRUE(QFile::exists(neu));
    EXPECT_EQ(j.Print(), 0);
    EXPECT_EQ(j.PrintEnd(0), 0);
    // No row was printed, yet the document has its one page.
    EXPECT_EQ(j.letztesDokument().seiten.size(), 1);
}

TEST_F(JobTest, UsedNamesAndSortOrder)
{
    Job j;
    // The appended lines open [Report] a second time: a section may occur again and adds to what
    // the first one set.
    ASSERT_EQ(starten(j, ordner, "S.LST", QByteArray(kVierzigZeilen) + "[Report]\nSortierung=Konten.Nr DESC\n"), 0);
    // The report writes {Betrag}; the lookup ignores case.
    EXPECT_EQ(j.PrintIsFieldUsed("betrag"), 1);
    EXPECT_EQ(j.PrintIsFieldUsed("Unbenutzt"), 0);
    EXPECT_EQ(j.PrintIsVariableUsed("Mandant.Name"), 1);
    // The order named in the file is reported only once the program has defined it. Below, the
    // DESC entry wins although ASC was defined first.
    EXPECT_EQ(j.PrintGetSortOrder(), u"");
    j.DefineSortOrder("Konten.Nr ASC", "Konten.Nr ASC");
    j.DefineSortOrder("Konten.Nr DESC", "Konten.Nr DESC");
    EXPECT_EQ(j.PrintGetSortOrder(), u"Konten.Nr DESC");
    j.PrintEnd(0);
}

TEST_F(JobTest, CancelInTheStatusBoxEndsWithMinus99AndWritesNothing)
{
    skript->abbruchNachBoxTexten = 3;
    Job j;
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    EXPECT_EQ(j.PrintSetBoxText("a", 10), 0);
    EXPECT_EQ(j.PrintSetBoxText("b", 20), 0);
    EXPECT_EQ(j.PrintSetBoxText("c", 30), LL_ERR_USER_ABORTED);
    // The script is not asked again here; the job repeats the cancel for the calls that follow it,
    // PrintEnd included.
    EXPECT_EQ(j.PrintFields(), LL_ERR_USER_ABORTED);
    EXPECT_EQ(j.PrintEnd(0), LL_ERR_USER_ABORTED);
    EXPECT_FALSE(QFile::exists(ordner.file("Liste1.LL")));
}

TEST_F(JobTest, DestinationsAndCopies)
{
    Job j;
    // The printer makes 3 copies itself.
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen, ZielDrucker), 0);
    j.PrintSetOption(LL_PRNOPT_COPIES, 3);
    // 45 rows make 40 on the first page and 5 on the second, so each pass has two pages.
    liste(j, 45);
    EXPECT_EQ(j.PrintEnd(0), 0);
    // Copies repeated by the program: every pass starts the project afresh, all go out as one print.
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen, ZielDrucker), 0);
    j.PrintSetOption(LL_PRNOPT_COPIES_SUPPORTED, 0);
    liste(j, 45);
    // Without this reset between the passes the page numbers would not begin again at 1.
    j.PrintResetProjectState();
    liste(j, 45);
    EXPECT_EQ(j.PrintEnd(0), 0);
    EXPECT_EQ(skript->gedruckt, (QStringList{"2 Seiten, 3 Kopien", "4 Seiten, 1 Kopien"}));
    // The fourth page of the joined print is the second of its own pass, and the total counts that
    // pass alone.
    EXPECT_TRUE(seitenText(j.letztesDokument().seiten[3]).contains("Seite 2 von 2"));

    // The options dialog decides the destination; cancelling it is -99.
    ASSERT_EQ(starten(j, ordner, "Liste1.LST", kVierzigZeilen), 0);
    // optionenAntwort is still empty here, so the script answers as a cancelled dialog. The same
    // job can ask again afterwards.
    EXPECT_EQ(j.PrintOptionsDialogTitle(nullptr, "Ausgabeeinstellungen", "Datenquelle: x"), LL_ERR_USER_ABORTED);
    skript->optionenAntwort = Ausgabeeinstellungen{ZielDrucker, 3, false, "PDF"};
    EXPECT_EQ(j.PrintOptionsDialogTitle(nullptr, "Ausgabeeinstellungen", "Datenquelle: x"), 0);
    EXPECT_EQ(j.PrintGetOption(LL_PRNOPT_PRINTDLG_DEST), ZielDrucker);
    EXPECT_EQ(j.PrintGetOption(LL_PRNOPT_COPIES), 3);
    EXPECT_EQ(j.PrintGetOption(LL_PRNOPT_COPIES_SUPPORTED), 0);
    j.PrintEnd(0);
}

TEST_F(JobTest, PreviewFileIsAPdfUnderTheLlNameAndIsDeletedOnRequest)
{
    Job j;
    ASSERT_EQ(starten(j, ordner, "Konto2.lst", kVierzigZeilen), 0);
    const QString datei = ordner.file("Konto2.lst");
    liste(j, 3);
    ASSERT_EQ(j.PrintEnd(0), 0);
    // The extension is replaced by an upper-case .LL even though the report's own is lower case.
    const QString vorschau = ordner.file("Konto2.LL");
    QFile f(vorschau);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    f.close();
    EXPECT_EQ(vorschaudatei(datei), vorschau);
    // Takes the report's name, not the preview's, and must remove the preview while leaving the
    // report in place.
    EXPECT_EQ(j.PreviewDeleteFiles(datei, QString()), 0);
    EXPECT_FALSE(QFile::exists(vorschau));
    EXPECT_TRUE(QFile::exists(datei));
}
