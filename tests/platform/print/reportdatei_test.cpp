/*
 * Checks the text form of reports: reading it into a ReportDefinition, writing it back, refusing
 * faulty input with a line number, and filling in the placeholders of a template. Most tests pass
 * strings straight to reportLesen; those for saving and for the description work on files in a
 * test folder. A refused text yields an empty result, and the Lesefehler passed along carries the
 * line and the reason.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/print/reportdatei.h"
#include "platform/print/satz.h"
#include "support/testfolder.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace druck;

TEST(Reportdatei, ReadsBandsTableAndOptions)
{
    // Uses the same report as the print tests, so a change to that text has to be carried over to
    // the values expected here.
    const auto d = reportLesen(QString::fromUtf8(drucktest::kVierzigZeilen));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->beschreibung, u"Vierzig Zeilen je Seite");
    EXPECT_EQ(d->art, LL_PROJECT_LIST);
    EXPECT_EQ(d->seitenkopf.hoehe, 20);
    ASSERT_EQ(d->tabelle.spalten.size(), 3);
    EXPECT_EQ(d->tabelle.spalten[0].ausrichtung, Ausrichtung::Rechts);
    EXPECT_EQ(d->tabelle.spalten[2].inhalt, u"{Betrag:#,##0.00}");
    EXPECT_TRUE(d->seitenkopf.objekte[0].schrift.fett);
    EXPECT_EQ(d->seitenkopf.objekte[0].schrift.groesse, 12);
    // Only names of data count: {Seite} and {Seiten} are left out, {Summe(Betrag)} counts as
    // Betrag, and the format after the colon is dropped.
    EXPECT_EQ(d->benutzteNamen(), (QSet<QString>{"Mandant.Name", "Nr", "Text", "Betrag"}));
}

TEST(Reportdatei, WrittenTextReadsBackTheSame)
{
    for (int art : {LL_PROJECT_LIST, LL_PROJECT_CARD, LL_PROJECT_LABEL}) {
        SCOPED_TRACE(art);
        // The list starts from the full fixture text, the other two kinds from the definition that
        // neuerReport supplies.
        ReportDefinition d = art == LL_PROJECT_LIST ? *reportLesen(QString::fromUtf8(drucktest::kVierzigZeilen)) : neuerReport(art);
        d.tabelle.gruppe = QStringLiteral("Konto");
        d.tabelle.gruppenfuss = QStringLiteral("Summe {Gruppensumme(Betrag)}");
        // Only the list is sure to have an object in its page head, so the index 0 is used for it
        // alone.
        if (art == LL_PROJECT_LIST) d.seitenkopf.objekte[0].ganz = true;
        const QString text = reportText(d);
        const auto wieder = reportLesen(text);
        ASSERT_TRUE(wieder);
        // Compares the two texts instead of the structures. A setting the writer left out would be
        // missing from both, which is why ganz is checked on the definition read back.
        EXPECT_EQ(reportText(*wieder), text);
        if (art == LL_PROJECT_LIST) {
            EXPECT_TRUE(wieder->seitenkopf.objekte[0].ganz);
        }
    }
}

// The report files lie in the program folder, which the office may share: a link someone else
// laid under a report's name is replaced by the saved report, never written through.
TEST(Reportdatei, SavingFollowsNoLinkUnderItsName)
{
    TestFolder ordner, draussen;
    const QString privat = draussen.write(QStringLiteral("privat.txt"), "nur meins");
    const QString datei = ordner.file(QStringLiteral("Bericht1.LST"));
    // The link lies under the report's name and points to a file in the other folder. The encoded
    // names are temporaries, but they live until the call has returned.
    ASSERT_EQ(::symlink(QFile::encodeName(privat).constData(), QFile::encodeName(datei).constData()), 0);
    const ReportDefinition d = neuerReport(LL_PROJECT_LIST);
    ASSERT_TRUE(reportDateiSchreiben(d, datei));
    EXPECT_EQ(draussen.read(QStringLiteral("privat.txt")), QByteArray("nur meins"));
    // The name must now belong to a file of its own; an unchanged target alone would also result
    // if nothing had been saved.
    EXPECT_FALSE(QFileInfo(datei).isSymLink());
    EXPECT_EQ(ordner.read(QStringLiteral("Bericht1.LST")), reportText(d).toUtf8());
}

TEST(Reportdatei, FaultsNameTheirLine)
{
    struct Fall {
        const char* text;
        // Counted from 1; 0 means that the fault belongs to no single line, as with a missing
        // [Report].
        int zeile;
        const char* teil;
    };
    const Fall faelle[] = {
        {"[Report]\nArt=Liste\n[Seitenkopf]\nText=0 0 x 5 | | a\n", 4, "keine Zahl"},
        {"[Report]\nArt=Tabelle\n", 2, "unbekannte Art"},
        {"[Report]\n[Kopf]\nHoehe=3\n", 3, "unbekannter Abschnitt"},
        {"[Description]\nText=x\n", 0, "[Report] fehlt"},
        {"[Report]\nArt=Liste\n[Tabelle]\nSpalte=20 | Titel\n", 4, "Spalte braucht"},
        {"[Report]\nArt=Liste\n[Seitenfuss]\nText=0 0 10 5 | blinkend | a\n", 4, "unbekannte Option"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Lesefehler fehler;
        EXPECT_FALSE(reportLesen(QString::fromUtf8(f.text), &fehler));
        EXPECT_EQ(fehler.zeile, f.zeile);
        EXPECT_TRUE(fehler.text.contains(QString::fromUtf8(f.teil))) << fehler.text.toStdString();
    }
}

// A number outside the sense of its field is refused with its line, as a malformed one is: the
// layout counts labels and lines in whole numbers and lays out by the sizes. The bounds themselves
// still read.
TEST(Reportdatei, AValueOutsideItsFieldIsRefusedWithItsLine)
{
    const char* etiketten = "[Report]\nArt=Etikett\n[Etiketten]\n";
    const char* tabelle = "[Report]\nArt=Liste\n[Tabelle]\n";
    const char* karte = "[Report]\nArt=Karte\n[Karte]\n";
    // Each case adds one line to a valid beginning. Pairs mark the bounds: a font size of 400
    // reads and 401 does not, and a position may be negative where a width or height may not. nan,
    // inf and 1e300 must be refused for their range and not as malformed numbers.
    const struct {
        const char* kopf;
        const char* zeile;
        bool gut;
    } faelle[] = {
        {etiketten, "Spalten=3333333333333333333333333333333", false},
        {etiketten, "Zeilen=-2147483649", false},
        {etiketten, "Spalten=0", false},
        {etiketten, "Zeilen=2.5", false},
        {etiketten, "Spalten=nan", false},
        {etiketten, "Breite=1e300", false},
        {etiketten, "AbstandY=-1", false},
        {etiketten, "Spalten=100", true},
        {tabelle, "Spalte=1e30 | | Betrag | {Betrag}", false},
        {tabelle, "Spalte=-20 | | Betrag | {Betrag}", false},
        {tabelle, "Zeilenhoehe=inf", false},
        {tabelle, "Kopfhoehe=-6", false},
        {tabelle, "Schrift=0", false},
        {tabelle, "Schrift=fett 1e9", false},
        {tabelle, "Spalte=2000 | | Betrag | {Betrag}", true},
        {karte, "Text=0 0 3333333333333333333333 5 | | a", false},
        {karte, "Text=0 0 10 -5 | | a", false},
        {karte, "Text=-5 1e40 10 5 | | a", false},
        {karte, "Text=0 0 10 5 | 0 | a", false},
        {karte, "Rtf=0 0 10 5 | 401 | a", false},
        {karte, "Linie=0 0 1e99 0 | 0.3", false},
        {karte, "Linie=0 0 100 0 | 1e20", false},
        {karte, "Hoehe=-inf", false},
        {karte, "Text=-5 0 10 5 | 400 | a", true},
        {"[Report]\nArt=Liste\n", "Seite=0 0", false},
        {"[Report]\nArt=Liste\n", "Seite=210 1e12", false},
        {"[Report]\nArt=Liste\n", "Raender=15 15 -20 15", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const QString text = QString::fromUtf8(f.kopf) + QString::fromUtf8(f.zeile) + u'\n';
        Lesefehler fehler;
        const auto d = reportLesen(text, &fehler);
        EXPECT_EQ(bool(d), f.gut) << fehler.text.toStdString();
        // An accepted line leaves no fault to examine.
        if (f.gut) continue;
        // The line under test is the last one, so the number of line breaks equals its line
        // number: three lines of beginning plus "Spalten=0" give 4.
        EXPECT_EQ(fehler.zeile, text.count(u'\n'));
        EXPECT_TRUE(fehler.text.startsWith(QStringLiteral("Wert außerhalb des Bereichs"))) << fehler.text.toStdString();
    }
}

TEST(Reportdatei, DescriptionForThePrintDialog)
{
    TestFolder ordner;
    struct Fall {
        const char* inhalt;
        const char* erwartet;
    };
    // A missing section, an empty text and the entry "? (default)" all lead to the same
    // substitute, so the dialog has something to show in each case.
    const Fall faelle[] = {
        {"[Description]\nText=Kontenliste A4\n[Report]\nArt=Liste\n", "Kontenliste A4"},
        {"[Description]\nText=? (default)\n", "ohne Beschreibung"},
        {"[Description]\nText=\n", "ohne Beschreibung"},
        {"[Report]\nArt=Liste\n", "ohne Beschreibung"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.inhalt);
        // Every case overwrites the same R.LST, so the answer has to come from the file's present
        // content.
        EXPECT_EQ(reportBeschreibung(ordner.write("R.LST", f.inhalt)), QString::fromUtf8(f.erwartet));
    }
    // A file that does not exist gives the substitute too, not an error.
    EXPECT_EQ(reportBeschreibung(ordner.file("fehlt.LST")), u"ohne Beschreibung");
}

TEST(Reportdatei, TheNamesATemplateUsesAreTheOnesItFillsIn)
{
    struct Fall {
        const char* vorlage;
        QStringList namen;
        const char* gefuellt;
    };
    // A doubled brace stands for a literal one, so "{{{Nr}" is a brace followed by the placeholder
    // and becomes "{7". The \\n is a backslash and an n in the template and comes out as a line
    // break. An unclosed brace stays as text and names nothing.
    const Fall faelle[] = {
        {"{{{Nr}", {"Nr"}, "{7"},
        {"{{Nr}}", {}, "{Nr}"},
        {"{Text}\\n{Betrag:0.00}", {"Text", "Betrag"}, "Miete\n1,50"},
        {"Summe {Summe( Betrag ):0.00} Seite {Seite}", {"Betrag"}, "Summe 0,00 Seite 0"},
        {"offen {Nr", {}, "offen {Nr"},
    };
    // The definition is empty and no page or row is printed, so Seite and Summe both give 0. The
    // return type is spelled out because the branches return a Wert and std::nullopt, from which
    // no common type can be deduced.
    const druck::Setzer setzer(druck::ReportDefinition{}, [](const QString& name) -> std::optional<druck::Wert> {
        if (name == u"Nr") return druck::Wert{QStringLiteral("7"), druck::LL_NUMERIC};
        if (name == u"Text") return druck::Wert{QStringLiteral("Miete"), druck::LL_TEXT};
        if (name == u"Betrag") return druck::Wert{QStringLiteral("1,5"), druck::LL_NUMERIC};
        return std::nullopt;
    });
    for (const Fall& f : faelle) {
        // Both functions get the same template, so a difference in how they parse braces, blanks
        // or formats fails one of the two checks.
        EXPECT_EQ(druck::platzhalterNamen(QString::fromUtf8(f.vorlage)), f.namen) << f.vorlage;
        EXPECT_EQ(setzer.ausfuellen(QString::fromUtf8(f.vorlage)), QString::fromUtf8(f.gefuellt)) << f.vorlage;
    }
}
