// Budget figures as stored text and in Kontenwerte; income and expense figures and their charts.
#include "mandantfixture.h"

#include "core/zeitraum.h"
#include "kontoblatt/eawerte.h"
#include "kontoblatt/grafik.h"
#include "kontoblatt/planzahlen.h"
#include "platform/meldung/meldung.h"
#include "posting/kontenwerte.h"

using namespace kontoblatt;

// Checks writing and reading of the stored text, a list of "key;amount" pairs in which the key is
// a building number or -1. The spacing is compared exactly, because the text is what ends up in
// the database column.
TEST(Planzahl, Codec)
{
    struct Fall {
        const char* alt;
        qint32 schluessel;
        double wert;
        const char* neu;
    };
    // Appending keeps the old text as it is and adds a pair whose positive amount has a leading
    // space. Replacing rewrites the other pairs too, and those lose that space: setting 3 to 1600
    // in "3; 1500;5; 200.5" gives "3; 1600;5;200.5". A trailing ";" disappears on replacement, and
    // a zero is stored as "3; 0" instead of removing the pair.
    const Fall faelle[] = {
        {"", 3, 1500, "3; 1500"},
        {"3; 1500", 5, 200.5, "3; 1500;5; 200.5"},
        {"3; 1500;5; 200.5", 3, 1600, "3; 1600;5;200.5"},
        {"3;1500;", 5, 200.5, "3;1500;5; 200.5"},   // never ";;"
        {"3;1500;", 3, 0, "3; 0"},
        {"3; 1500", -1, 99, "3; 1500;-1; 99"},       // all buildings: a pair of its own
        {"-1; 99;3; 1500", 3, -0.25, "-1;99;3;-.25"},
        {"3; 1500", 3, 1234.57, "3; 1234.57"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.alt);
        EXPECT_EQ(PlanzahlSetzen(f.alt, f.schluessel, geld(f.wert)), QString::fromUtf8(f.neu));
    }
    // The leading space stands where a negative amount has its minus sign, and a zero before the
    // decimal point is dropped, so 0.5 becomes " .5" and -0.25 becomes "-.25". Zero itself keeps
    // its digit.
    EXPECT_EQ(PlanzahlBetragText(geld(0.5)), " .5");
    EXPECT_EQ(PlanzahlBetragText(geld(0)), " 0");

    EXPECT_EQ(PlanzahlLesen("3; 1500;5; 200.5", 5), geld(200.5));
    EXPECT_EQ(PlanzahlLesen("3;1500;", 3), geld(1500));           // a trailing ";" reads the same
    EXPECT_EQ(PlanzahlLesen("3; 1500;-1; 99", -1), geld(99));       // not the sum of the buildings
    // A key that is not in the text and an empty text both read as a zero amount, so the reader
    // cannot tell a missing figure from a stored 0.
    EXPECT_EQ(PlanzahlLesen("3; 1500", 7), vb::Currency());
    EXPECT_EQ(PlanzahlLesen("", 3), vb::Currency());
}

class PlanzahlDB : public MandantTest {
protected:
    // The buildings the figures are entered for.
    void SetUp() override
    {
        MandantTest::SetUp();
        for (const int nr : {3, 5}) ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr) VALUES (%1, '0000%1')").arg(nr));
    }
    // Each string is a ready SQL value list with its own quotes, in the order KontoNr,
    // Bezeichnung, Kontoart. It is inserted unescaped.
    void konten(std::initializer_list<const char*> zeilen)
    {
        for (const char* z : zeilen)
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES (%1)").arg(QString::fromUtf8(z)));
    }
    // Returns the raw column text, so that a test can check the stored form without going through
    // the reading functions.
    QVariant gespeichert(const QString& konto, int jahr)
    {
        return wert(QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '%1' AND Buchungsjahr = %2").arg(konto).arg(jahr));
    }
};

constexpr auto gespeichertOk = Planzahlschreiben::gespeichert;

TEST_F(PlanzahlDB, SavedIntoTheRowOfAccountAndYear)
{
    konten({"'4400', 'Mieten', 'E'"});
    // The 2020 row already exists without a budget figure. Saving into it must fill Planzahl and
    // leave ABSoll at 5, which the last check of this test confirms.
    ausfuehren("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll) VALUES ('4400', 2020, 5)");
    ASSERT_EQ(PlanzahlSpeichern("4400", 2021, 3, geld(1500)), gespeichertOk);   // no row yet: added
    // The row for 2021 exists by now, so this save has to extend its text; the figure for building
    // 3 must survive beside the new one.
    ASSERT_EQ(PlanzahlSpeichern("4400", 2021, 5, geld(200.5)), gespeichertOk);
    ASSERT_EQ(PlanzahlSpeichern("4400", 2020, 3, geld(7)), gespeichertOk);      // the comparison year's own row
    EXPECT_EQ(gespeichert("4400", 2021).toString(), "3; 1500;5; 200.5");
    EXPECT_EQ(gespeichert("4400", 2020).toString(), "3; 7");
    EXPECT_EQ(PlanzahlErmitteln(2021, "4400", 5, false), geld(200.5));
    EXPECT_EQ(alsGeld(wert("SELECT ABSoll FROM Kontenwerte WHERE KontoNr = '4400' AND Buchungsjahr = 2020")), geld(5));
}

TEST_F(PlanzahlDB, AFigureThatCannotBeSavedIsReported)
{
    ui::ScriptedScope antworten;
    // The row has to exist beforehand so that the save becomes an UPDATE, the only statement
    // refused below. The account is stored as well, since otherwise the result would be kontoFehlt
    // and not fehler.
    ausfuehren("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, Planzahl) VALUES ('4400', 2021, '3; 1')");
    konten({"'4400', 'Mieten', 'E'"});
    verweigern(datenbank(), "keinPlan", "BEFORE UPDATE ON Kontenwerte", "1");
    EXPECT_EQ(PlanzahlSpeichern("4400", 2021, 3, geld(9)), Planzahlschreiben::fehler);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_TRUE(antworten->texte()[0].startsWith("Die Planzahl konnte nicht gespeichert werden!"));
    EXPECT_EQ(gespeichert("4400", 2021).toString(), "3; 1");
}

// A figure for an account no longer stored (deleted with its figures of every year) writes
// nothing, neither into a row of its own nor into one left behind, and says nothing.
TEST_F(PlanzahlDB, NothingIsWrittenForAnAccountNoLongerStored)
{
    ui::ScriptedScope antworten;
    // Account 4410 has a row of figures but no entry in Konten, while 4400 has neither. The two
    // saves below thus cover both the insert and the update path.
    ausfuehren("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, Planzahl) VALUES ('4410', 2020, '3; 1')");
    EXPECT_EQ(PlanzahlSpeichern("4400", 2021, 3, geld(777)), Planzahlschreiben::kontoFehlt);
    EXPECT_EQ(PlanzahlSpeichern("4410", 2020, 3, geld(777)), Planzahlschreiben::kontoFehlt);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Kontenwerte WHERE KontoNr = '4400'").toInt(), 0);
    EXPECT_EQ(gespeichert("4410", 2020).toString(), "3; 1");
    EXPECT_TRUE(antworten->texte().isEmpty());
}

TEST_F(PlanzahlDB, RowsWithPlanAndActualValuesOfTheComparisonYears)
{
    konten({"'4400', 'Mieten', 'E'", "'6000', 'Reparatur', 'A'", "'1000', 'Kasse', 'B'"});
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 5, 1), .Ausgangskonto = "6000", .Gegenkonto = "1000", .Brutto = 80, .Netto = 80});
    buchen({.LfdNr = 2, .Belegdatum = QDate(2019, 5, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 900, .Netto = 900});
    ASSERT_EQ(PlanzahlSpeichern("6000", 2020, 3, geld(100)), gespeichertOk);
    ASSERT_EQ(PlanzahlSpeichern("6000", 2019, -1, geld(50)), gespeichertOk);
    // Loads 2020 with one comparison year for building 3. In Plan and Ist, index 0 is 2020 and
    // index 1 is 2019. Only the income and expense accounts come back, so 1000 of type B is
    // missing. From here on the local variable hides the fixture's konten() function.
    const auto konten = PlanKontenLaden(2020, 1, 3);
    ASSERT_EQ(konten.size(), 2);
    EXPECT_EQ(konten[0].KontoNr, "4400");
    // Actual values here are debit minus credit, so the 900 credited to the income account appears
    // as -900.
    EXPECT_EQ(konten[0].Ist, (QList<vb::Currency>{{}, geld(-900)}));
    EXPECT_EQ(konten[1].Plan, (QList<vb::Currency>{geld(100), {}}));   // -1 is not building 3
    EXPECT_EQ(konten[1].Ist, (QList<vb::Currency>{geld(80), {}}));
}

// ---- income and expense ---------------------------------------------------------------------

class EAWerteTest : public PlanzahlDB {
protected:
    void SetUp() override
    {
        PlanzahlDB::SetUp();
        konten({"'4400', 'Mieten', 'E'", "'4500', 'Zinsen', 'E'", "'6000', 'Reparatur', 'A'", "'6100', 'Strom', 'A'", "'1776', 'USt', 'M'",
                "'1576', 'VSt', 'V'", "'1000', 'Bank', 'B'"});
        int n = 0;
        // Debits the first account and credits the second. The counter gives each booking its own
        // LfdNr.
        auto b = [&](QDate d, const char* aus, const char* gegen, double betrag) {
            buchen({.LfdNr = ++n, .Belegdatum = d, .Ausgangskonto = aus, .Gegenkonto = gegen, .Brutto = betrag, .Netto = betrag});
        };
        b(QDate(2020, 1, 10), "1000", "4400", 1000);   // income in January
        b(QDate(2020, 3, 10), "6000", "1000", 300);    // expense only in March
        b(QDate(2020, 1, 12), "1000", "6100", 40);     // an expense account with more credit
        b(QDate(2019, 1, 5), "1000", "4500", 25);      // interest only in the previous year
        b(QDate(2020, 2, 1), "1000", "1776", 19);
        b(QDate(2020, 2, 1), "1576", "1000", 9);
    }
};

TEST_F(EAWerteTest, AccountsMonthsAndPreviousYear)
{
    // The program's period is set to February, while the figures are asked for January. This shows
    // that the calculation follows its own argument and leaves the global period as it was.
    zeitraum().ZeitraumVon = QDate(2020, 2, 1);
    zeitraum().ZeitraumBis = QDate(2020, 2, 29);
    const EAWerte w = EAWerteErmitteln(2020, 1, "Januar", true, false);
    EXPECT_EQ(w.PeriodeText, "Januar 2020");
    EXPECT_EQ(w.VorjahrPeriodeText, "Januar 2019");
    ASSERT_EQ(w.ErloesKonten.size(), 2);
    EXPECT_EQ(w.ErloesKonten[0].KontoNr, "4400");
    EXPECT_EQ(w.ErloesKonten[0].Wert, geld(1000));
    EXPECT_EQ(w.ErloesKonten[1].KontoNr, "4500");   // previous year only, in its place
    EXPECT_EQ(w.ErloesKonten[1].Wert, vb::Currency());
    EXPECT_EQ(w.ErloesKonten[1].Vorjahr, geld(25));
    ASSERT_EQ(w.AufwandKonten.size(), 1);              // 6000 is booked in March only
    EXPECT_EQ(w.AufwandKonten[0].KontoNr, "6100");
    // Income counts credit minus debit and expense debit minus credit, so the 40 credited to 6100
    // makes its expense negative.
    EXPECT_EQ(w.AufwandKonten[0].Wert, geld(-40));
    // The first index is the month, counted from 1, and the second the column: 1 is expense, 2
    // income and 4 the previous year's income. The months are filled for the whole year, so March
    // has its 300 although only January was asked for.
    EXPECT_EQ(w.Monatswerte[3][1], geld(300));
    EXPECT_EQ(w.Monatswerte[1][2], geld(1000));
    EXPECT_EQ(w.Monatswerte[1][4], geld(25));
    EXPECT_EQ(w.SummeErloes, geld(1000));
    EXPECT_EQ(w.VorjahrErloes, geld(25));
    // The program's period is as the user left it.
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2020, 2, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2020, 2, 29));
}

TEST_F(EAWerteTest, TaxAccountsOnlyWhenAsked)
{
    // Period 0 is the whole year and 13 the first quarter. All 2020 bookings fall in that quarter,
    // so the two results differ only by the tax accounts: income 1000 + 19 = 1019, expense 300 -
    // 40 = 260 and 260 + 9 = 269.
    const EAWerte ohne = EAWerteErmitteln(2020, 0, "Jahr 2020", false, false);
    EXPECT_EQ(ohne.SummeErloes, geld(1000));
    EXPECT_EQ(ohne.SummeAufwand, geld(260));
    const EAWerte mit = EAWerteErmitteln(2020, 13, "1. Quartal", false, true);
    EXPECT_EQ(mit.PeriodeText, "1. Quartal 2020");
    EXPECT_EQ(mit.SummeErloes, geld(1019));
    EXPECT_EQ(mit.SummeAufwand, geld(269));

    const auto m = EAModelle(mit, 2020, false, Ansicht{});
    EXPECT_EQ(m[0].Titel, "Erlös 1. Quartal 2020");
    EXPECT_EQ(m[2].Kategorien, (QStringList{"Erlös", "Aufwand", "Ergebnis"}));
    // One series with three values, the last being the result: 1019 - 269 = 750.
    EXPECT_EQ(m[2].Werte, (QList<QList<double>>{{1019, 269, 750}}));
    EXPECT_EQ(m[3].Titel, "Jahresaufteilung 2020");
    EXPECT_EQ(m[3].Kategorien.first(), "Jan");
    // The yearly chart shows income minus expense for each month, here 1000 - (-40) = 1040. The
    // tax bookings are in February and do not touch this value.
    EXPECT_EQ(m[3].Werte[0][0], 1040.0);   // January: 1000 income, −40 expense
}

TEST(Grafik, ValueTableRowsAreSeriesColumnsCategories)
{
    // Row 0 holds the category names behind an empty corner cell, and column 0 of the other rows
    // holds the series name.
    const Wertetabelle w = {{QVariant(), "Januar", "Februar"}, {"Soll", 10, 20}, {"Haben", 1.5, QVariant()}};
    Ansicht a;
    // Selection 0 takes all series; a higher number takes the table row of that index, so 2 below
    // is "Haben". An empty cell is drawn as 0.
    chart::Modell alle = TabellenModell(w, "Konto 4400", 0, a);
    EXPECT_EQ(alle.Reihen, (QStringList{"Soll", "Haben"}));
    EXPECT_EQ(alle.Kategorien, (QStringList{"Januar", "Februar"}));
    EXPECT_EQ(alle.Werte, (QList<QList<double>>{{10, 20}, {1.5, 0}}));
    chart::Modell haben = TabellenModell(w, "Konto 4400", 2, a);
    EXPECT_EQ(haben.Reihen, QStringList{"Haben"});
    EXPECT_EQ(haben.Werte, (QList<QList<double>>{{1.5, 0}}));
    a.Label = false;
    // Without labels the category texts are blank but their number stays the same, so it still
    // matches the values in each series.
    EXPECT_EQ(TabellenModell(w, "x", 0, a).Kategorien, (QStringList{"", ""}));
}

TEST(Grafik, StyleDefaultsAndViewTexts)
{
    EXPECT_EQ(chart::stilAusText(""), chart::Stil{});
    const chart::Stil s{255, 45, 90.5, true, 65280};
    EXPECT_EQ(chart::stilAusText(chart::stilText(s)), s);
    // A shortened text is valid: the fields are read in order, background colour first and viewing
    // angle second, and those left out keep their defaults.
    const chart::Stil kurz = chart::stilAusText("255;20");
    EXPECT_EQ(kurz.Hintergrundfarbe, 255u);
    EXPECT_EQ(kurz.Blickwinkel, 20);
    EXPECT_EQ(kurz.Rotation, 0);
    EXPECT_FALSE(kurz.Farbverlauf);
    EXPECT_EQ(chart::ansichtAusText("2;1;0;1", 4), (QList<int>{2, 1, 0, 1}));
    // The second argument fixes the length of the list, and missing entries are filled with 0.
    EXPECT_EQ(chart::ansichtAusText("3;1", 5), (QList<int>{3, 1, 0, 0, 0}));
    EXPECT_EQ(chart::Diagrammtypen().size(), 27);
}
