// The computed lists on a small client whose figures are worked out by hand below: the business
// evaluation in both variants, totals and balances, open-item balances, the standing bookings due
// and their posting.
#include "listen/auswertung.h"
#include "listen/dauerbuchen.h"

#include "core/belegkreislauf.h"
#include "core/zeitraum.h"
#include "listen/listenmodus.h"
#include "mandantfixture.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/laufzeitfehler.h"
#include "posting/kontensummen.h"

#include <functional>

using namespace listen;

namespace {

// A cell as compared here: amounts and shares with four places, other values as text.
QString zelle(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("-");
    if (v.canConvert<vb::Currency>() && v.metaType() == QMetaType::fromType<vb::Currency>())
        return QString::number(v.value<vb::Currency>().toDouble(), 'f', 2);
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 4);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

QStringList zeilen(const Auswertung& a, const QList<int>& spalten)
{
    QStringList r;
    for (const auto& z : a.zeilen) {
        QStringList t;
        for (int c : spalten) t << zelle(z.value(c));
        r << t.join(QLatin1Char('|'));
    }
    return r;
}

QString fuss(const Auswertung& a, const QList<int>& spalten)
{
    QStringList t;
    for (int c : spalten) t << (a.fussText.contains(c) ? a.fussText.value(c) : zelle(a.fuss.value(c)));
    return t.join(QLatin1Char('|'));
}

class Auswertungen : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        const QList<QStringList> konten{{"1000", "Bank", "B"},          {"8000", "Mieten", "E"},     {"8100", "Zinsen", "E"},
                                        {"4000", "Reparaturen", "A"},   {"4100", "Versicherung", "A"}, {"4200", "Erstattungen", "A"},
                                        {"4300", "Leer", "A"},          {"1576", "Vorsteuer", "V"},  {"1776", "Umsatzsteuer", "M"}};
        for (const QStringList& k : konten)
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('%1', '%2', '%3', False)")
                           .arg(k[0], k[1], k[2]));
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1000', 2020, 500, 0)"));
        // Income: Ausgangskonto takes the gross amount as debit, Gegenkonto and UStKonto the credit.
        // Expense (EA): the reverse.
        buchen({1, QDate(2020, 1, 15), "1000", "8000", {}, 1000, 1000, 0, false, {}, {}, {}, {}});
        buchen({2, QDate(2020, 3, 10), "1000", "4000", "1576", 119, 100, 19, true, {}, {}, {}, {}});
        buchen({3, QDate(2019, 2, 1), "1000", "8000", {}, 800, 800, 0, false, {}, {}, {}, {}});
        buchen({4, QDate(2019, 5, 5), "1000", "4100", {}, 50, 50, 0, true, {}, {}, {}, {}});
        buchen({5, QDate(2020, 6, 30), "1000", "8100", {}, 200, 200, 0, false, {}, {}, {}, {}});
        buchen({6, QDate(2019, 7, 1), "1000", "4200", {}, 40, 40, 0, false, {}, {}, {}, {}});
        buchen({7, QDate(2020, 8, 1), "1000", "4200", {}, 20, 20, 0, true, {}, {}, {}, {}});
        buchen({8, QDate(2020, 9, 1), "1000", "8000", "1776", 119, 100, 19, false, {}, {}, {}, {}});
    }

    db::Recordset oeffnen(int nr, const Selektion& s = {}, const BwaAuswahl& b = {}, bool ohneExterne = false)
    {
        return datenbank().OpenRecordset(auswertungsAbfrage(listenModus(nr), s, b, ohneExterne).sql, db::dbOpenDynaset,
                                         db::dbReadOnly);
    }
    Auswertung bwa(const BwaAuswahl& b, int von = 1, int bis = 12)
    {
        db::Recordset rs = oeffnen(705, {}, b);
        return bwaErmitteln(rs, b, 2020, von, bis);
    }
    Auswertung susa(int von, int bis, bool ohneNull = true)
    {
        db::Recordset rs = oeffnen(706);
        return susaErmitteln(rs, 2020, von, bis, ohneNull);
    }
};

TEST_F(Auswertungen, ComparisonWithThePreviousYearAndTheResultLine)
{
    const Auswertung a = bwa({0, false, false, true});
    // 8000: 1000 + 100 this year, 800 the year before; 4200 rises from a credit of 40 to 20 (+60 on |−40|);
    // 4100 had only a previous-year value (−100 %); 8100 and 4000 had none (+100 %); 4300 is empty.
    EXPECT_EQ(zeilen(a, {0, 1, 3, 4, 5, 6}),
              (QStringList{"E|8000|1100.00|800.00|300.00|0.3750", "E|8100|200.00|0.00|200.00|1.0000",
                           "A|4000|100.00|0.00|100.00|1.0000", "A|4100|0.00|50.00|-50.00|-1.0000",
                           "A|4200|20.00|-40.00|60.00|1.5000"}));
    // Result: revenue 1300 − expenses 120 = 1180; the year before 800 − 10 = 790.
    EXPECT_EQ(fuss(a, {2, 3, 4, 5, 6}), QStringLiteral("Ergebnis (Erlös - Aufwand)|1180.00|790.00|390.00|0.4937"));
    EXPECT_EQ(a.fussFarbe.value(6), kFussGruen);
    EXPECT_EQ(a.reportName, QStringLiteral("BWAZ"));
    EXPECT_EQ(a.caption, QStringLiteral("BWA mit Zeitraumvergleich Jahr 2020"));

    // Without "Ohne Nullkonten" the empty account stays, its change left empty.
    EXPECT_EQ(zeilen(bwa({0, false, false, false}), {1, 6}).last(), QStringLiteral("4300|-"));
}

TEST_F(Auswertungen, OneKindWithVatAccountsShowsColumnSums)
{
    const Auswertung a = bwa({1, false, true, true});
    EXPECT_EQ(zeilen(a, {1, 3, 4}), (QStringList{"1776|19.00|0.00", "8000|1100.00|800.00", "8100|200.00|0.00"}));
    EXPECT_EQ(fuss(a, {2, 3, 4, 5, 6}), QStringLiteral("-|1319.00|800.00|519.00|0.6488"));
    EXPECT_EQ(a.fussFarbe.value(6), kFussGruen);
}

TEST_F(Auswertungen, SharesOfTotalRevenueAndExpenses)
{
    const Auswertung a = bwa({0, true, false, true});
    // 4100 has nothing this year: the percentage view has no previous year to keep it.
    EXPECT_EQ(zeilen(a, {1, 3, 4, 5, 6}),
              (QStringList{"8000|1100.00|0.8462|-|9.1667", "8100|200.00|0.1538|-|1.6667", "4000|-|0.0769|100.00|0.8333",
                           "4200|-|0.0154|20.00|0.1667"}));
    EXPECT_EQ(fuss(a, {3, 4, 5, 6}), QStringLiteral("1300.00|-|120.00|-"));
    EXPECT_EQ(a.reportName, QStringLiteral("BWAP"));
}

TEST_F(Auswertungen, MonthRanges)
{
    // February to June: only 2019's February revenue and May expense fall in.
    EXPECT_EQ(zeilen(bwa({0, false, false, true}, 2, 6), {1, 3, 4}),
              (QStringList{"8000|0.00|800.00", "8100|200.00|0.00", "4000|100.00|0.00", "4100|0.00|50.00"}));
    // A first month after the last gives nothing for any account.
    EXPECT_TRUE(bwa({0, false, false, true}, 3, 2).zeilen.isEmpty());
}

// The chart's table: row 0 the accounts as the columns' names, then each series the chart draws
// (and its value choice names) as a row of its own, its name first.
TEST_F(Auswertungen, ChartOfTheEvaluation)
{
    const auto tabelle = [](const BwaGrafik& g) {
        QStringList r;
        for (const QList<QVariant>& zeile : g.werte) {
            QStringList t;
            for (const QVariant& v : zeile) t << zelle(v);
            r << t.join(QLatin1Char('|'));
        }
        return r;
    };
    const QString konten = QStringLiteral("-|8000 Mieten|8100 Zinsen|4000 Reparaturen|4100 Versicherung|4200 Erstattungen");
    const Auswertung z = bwa({0, false, false, true});
    const BwaGrafik g = bwaGrafik(z.zeilen, false, false, 2020, QStringLiteral("Januar"), QStringLiteral("Dezember"), QStringLiteral("Änderung"));
    EXPECT_EQ(tabelle(g), (QStringList{konten, "Jahr 2020|1100.00|200.00|100.00|0.00|20.00", "Vorjahr 2019|800.00|0.00|0.00|50.00|-40.00",
                                       "Änderung|300.00|200.00|100.00|-50.00|60.00"}));
    EXPECT_EQ(g.wertauswahlTexte, QStringLiteral("Alle;Jahr 2020;Vorjahr 2019;Änderung"));
    EXPECT_TRUE(g.wertauswahl);
    EXPECT_EQ(g.titel, QStringLiteral("BWA als Wertvergleich zum Vorjahr (2020-2019 / Januar-Dezember)"));
    // The percentage column: one series of the changes in percent, no value choice.
    const BwaGrafik c = bwaGrafik(z.zeilen, false, true, 2020, QStringLiteral("Januar"), QStringLiteral("Juni"), {});
    EXPECT_EQ(tabelle(c), (QStringList{konten, "Änderung in %|37.5000|100.0000|100.0000|-100.0000|150.0000"}));
    EXPECT_FALSE(c.wertauswahl);
    EXPECT_EQ(c.titel, QStringLiteral("BWA als prozentuale Entwicklung 2019 zu 2020 (Januar-Juni)"));
    // The shares: one unnamed series, of the revenue or, with the cursor in the last column, of
    // the expenses.
    const Auswertung p = bwa({0, true, false, true});
    const QString anteile = QStringLiteral("-|8000 Mieten|8100 Zinsen|4000 Reparaturen|4200 Erstattungen");
    const BwaGrafik e = bwaGrafik(p.zeilen, true, false, 2020, QStringLiteral("Januar"), QStringLiteral("Juni"), {});
    EXPECT_EQ(tabelle(e), (QStringList{anteile, "-|84.6154|15.3846|7.6923|1.5385"}));
    EXPECT_FALSE(e.wertauswahl);
    EXPECT_EQ(e.titel, QStringLiteral("BWA als %-Anteil am Gesamterlös für 2020 (Januar-Juni)"));
    const BwaGrafik a = bwaGrafik(p.zeilen, true, true, 2020, QStringLiteral("Januar"), QStringLiteral("Juni"), {});
    EXPECT_EQ(tabelle(a), (QStringList{anteile, "-|916.6667|166.6667|83.3333|16.6667"}));
    EXPECT_EQ(a.titel, QStringLiteral("BWA als %-Anteil am Gesamtaufwand für 2020 (Januar-Juni)"));
}

// Seven-digit amounts reach the chart to the cent, as the grid shows them: a single-precision
// number would make 1.234.631,29 into 1.234.631,25 and 2.351.390,91 into 2.351.391,00.
TEST(BwaGrafik, AmountsReachTheChartToTheCent)
{
    const auto geld = [](qint64 cent) { return QVariant::fromValue(vb::Currency::fromRaw(cent * 100)); };
    const QList<QList<QVariant>> zeilen{{"E", "8900", "Zinsen", geld(123463129), geld(6340), geld(123456789)},
                                        {"A", "4200", "Instandhaltung", geld(235139091), QVariant(), geld(235139091)}};
    const BwaGrafik g = bwaGrafik(zeilen, false, false, 2026, QStringLiteral("Januar"), QStringLiteral("Dezember"), QStringLiteral("Änderung"));
    ASSERT_EQ(g.werte.size(), 4);
    EXPECT_EQ(g.werte[1].mid(1), (QList<QVariant>{geld(123463129), geld(235139091)}));
    // (A previous year without bookings is nothing: no bar.)
    EXPECT_EQ(g.werte[2].mid(1), (QList<QVariant>{geld(6340), geld(0)}));
    EXPECT_EQ(g.werte[3].mid(1), (QList<QVariant>{geld(123456789), geld(235139091)}));
}

TEST_F(Auswertungen, TotalsAndBalancesBeforeDuringAndAfterTheMonths)
{
    // The bank: opening 500 debit; debits 1000 (Jan), 200 (Jun), 119 (Sep); credits 119 (Mar), 20 (Aug).
    const QList<int> s{0, 3, 4, 5, 6};
    const QStringList ganz = zeilen(susa(1, 12), s);
    EXPECT_EQ(ganz.first(), QStringLiteral("1000|500.00|1319.00|139.00|1680.00"));
    EXPECT_TRUE(ganz.contains(QStringLiteral("8000|0.00|0.00|1100.00|-1100.00")));
    EXPECT_FALSE(ganz.join(QLatin1Char(' ')).contains(QStringLiteral("4300")));
    // From March the months before go into the balance brought forward.
    EXPECT_EQ(zeilen(susa(3, 12), s).first(), QStringLiteral("1000|1500.00|319.00|139.00|1680.00"));
    // Every booking has both sides: the sums of debit and credit agree.
    const Auswertung a = susa(1, 12);
    EXPECT_EQ(a.fuss.value(4).value<vb::Currency>(), a.fuss.value(5).value<vb::Currency>());
    EXPECT_EQ(a.fussFarbe.value(6), kFussGruen);
    EXPECT_EQ(susa(1, 12, false).zeilen.size(), 9);
}

TEST_F(Auswertungen, TotalsAndBalancesOfAFiscalYearFromJuly)
{
    fiskaljahrAb(7);
    // Booking year 2020 runs from July 2020: August is fiscal month 2, September month 3.
    const QStringList z = zeilen(susa(3, 12), {0, 3, 4, 5, 6});
    EXPECT_EQ(z.first(), QStringLiteral("1000|480.00|119.00|0.00|599.00"));
    EXPECT_TRUE(z.contains(QStringLiteral("4200|20.00|0.00|0.00|20.00")));
}

TEST_F(Auswertungen, MonthSumsBesideTheJournalGiveTheSameLists)
{
    // An account named in two roles of one booking counts once.
    buchen({9, QDate(2020, 11, 30), "8000", "8000", "1776", 11.9, 10, 1.9, true, {}, {}, {}, {}});
    const auto listen = [this] {
        QString t = alsText(susa(1, 12, false)) + alsText(susa(4, 11, false)) + alsText(bwa({0, false, true, false}))
            + alsText(bwa({0, true, true, false}, 2, 6));
        fiskaljahrAb(7);
        t += alsText(susa(3, 12, false));
        fiskaljahrAb(1);
        return t;
    };
    const QString vorher = listen();
    EXPECT_TRUE(zeilen(susa(1, 12, false), {0, 4}).contains(QStringLiteral("8000|0.00")));

    // The lists read the month sums: sums out of step with the journal show in them.
    roh(datenbank(), "UPDATE torvala_abgeleitet_kontensummen SET Soll = Soll + 10000 WHERE Konto = '8000' AND Monat = '2020-01'");
    EXPECT_TRUE(zeilen(susa(1, 12, false), {0, 4}).contains(QStringLiteral("8000|1.00")));
    // A booking with a time of day, years before, cannot be placed in a month: the lists read
    // the journal and give what they gave from the sums.
    buchen({10, QDate(2015, 1, 1), "1000", "8000", {}, 1, 1, 0, false, {}, {}, {}, {}});
    roh(datenbank(), "UPDATE Journal SET Belegdatum = '2015-01-01 10:30:00' WHERE LfdNr = 10");
    EXPECT_EQ(listen(), vorher);
}

// An account whose year overflows the currency (two bookings of 900 billion each) fails only the
// lists that show it: the totals and balances of a range of accounts without it, and the business
// evaluation, which shows no balance accounts, give what they gave before it was booked, from the
// month sums beside the journal as from the journal itself.
TEST_F(Auswertungen, AnAccountAtTheCurrencysBoundFailsOnlyTheListsThatShowIt)
{
    Selektion bereich;
    bereich.nummern = QStringLiteral("1000-8999");
    const auto listen = [&](const Selektion& s) {
        db::Recordset susaKonten = oeffnen(706, s);
        db::Recordset bwaKonten = oeffnen(705, s, {0, false, false, false});
        return alsText(susaErmitteln(susaKonten, 2020, 1, 12, false)) + alsText(susaErmitteln(susaKonten, 2020, 4, 9, true))
            + alsText(bwaErmitteln(bwaKonten, {0, false, false, false}, 2020, 1, 12));
    };
    const QString vorher = listen(bereich);
    ASSERT_TRUE(vorher.contains(QStringLiteral("8000")));
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('9000', 'Riesig', 'B', False)"));
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('9100', 'Gegenseite', 'B', False)"));
    const struct {
        const char* name;
        QString buchungen;
        bool genau;   // the month sums hold them exactly; the year's sum is still beyond the range
    } faelle[] = {
        {"two bookings of nine hundred trillion",
         QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, EA) VALUES "
                        "(30, '2020-05-04', '9100', '9000', 900000000000000, 900000000000000, 0, 0), "
                        "(31, '2020-05-05', '9100', '9000', 900000000000000, 900000000000000, 0, 0)"),
         false},
        {"months within the range, their year beyond it",
         QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, EA) "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1112) "
                        "SELECT 100 + i, CASE WHEN i <= 556 THEN '2020-05-04' ELSE '2020-06-04' END, '9100', '9000', "
                        "899999999999, 899999999999, 0, 0 FROM n"),
         true},
    };
    Selektion alle;
    alle.nummern = QStringLiteral("1000-9999");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        roh(datenbank(), "DELETE FROM Journal WHERE Ausgangskonto = '9100'");
        roh(datenbank(), fall.buchungen);
        ASSERT_TRUE(posting::kontensummenEinrichten(datenbank()));   // built anew after the last case
        const bool ausSummen = posting::kontensummenJeMonat(datenbank(), QDate(2020, 1, 1), QDate(2020, 12, 31),
                                                            [](const QString&, std::span<const posting::Monatssumme>) {});
        EXPECT_EQ(ausSummen, fall.genau);
        for (const bool summen : {true, false}) {
            SCOPED_TRACE(summen ? "month sums" : "journal");
            if (!summen)
                roh(datenbank(), "DROP TRIGGER torvala_abgeleitet_kontensummen_einfuegen; DROP TRIGGER torvala_abgeleitet_kontensummen_loeschen;"
                                 " DROP TRIGGER torvala_abgeleitet_kontensummen_aendern; DROP TABLE torvala_abgeleitet_kontensummen");
            QString nachher;
            EXPECT_NO_THROW(nachher = listen(bereich));
            EXPECT_EQ(nachher, vorher);
            // The totals list that shows them fails, as it cannot give their figures.
            db::Recordset mitIhnen = oeffnen(706, alle);
            try {
                susaErmitteln(mitIhnen, 2020, 1, 12, false);
                ADD_FAILURE() << "no error";
            } catch (const vb::NummerFehler& f) {
                EXPECT_EQ(f.nummer, vb::Ueberlauf);
            }
        }
    }
}

// A month beyond the currency's bound (June of 1210 and of its contra account 8200: the bound
// itself and 1,350.00 more) fails only the ranges that take it in, the totals list's balance
// brought forward among them; every other range lists both accounts as the journal gives them.
TEST_F(Auswertungen, AMonthBeyondTheCurrencysBoundFailsOnlyTheRangesThatTakeItIn)
{
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('1210', 'Girokonto', 'B', False)"));
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('8200', 'Sondererlöse', 'E', False)"));
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1210', 2020, 42300, 0)"));
    buchen({40, QDate(2020, 2, 15), "1210", "8200", {}, 1350, 1350, 0, false, {}, {}, {}, {}});
    buchen({41, QDate(2019, 3, 1), "1210", "8200", {}, 500, 500, 0, false, {}, {}, {}, {}});
    roh(datenbank(), "INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, EA) VALUES "
                     "(42, '2020-06-10', '1210', '8200', 922337203685477.5807, 922337203685477.5807, 0, 0), "
                     "(43, '2020-06-20', '1210', '8200', 1350, 1350, 0, 0)");
    const auto nur = [](const QStringList& zeilen, int von = 0) {
        QStringList r;
        for (const QString& z : zeilen)
            if (z.section(QLatin1Char('|'), von, von) == u"1210" || z.section(QLatin1Char('|'), von, von) == u"8200") r << z;
        return r;
    };
    const auto ueberlauf = [](const std::function<void()>& liste) {
        try {
            liste();
            ADD_FAILURE() << "no error";
        } catch (const vb::NummerFehler& f) {
            EXPECT_EQ(f.nummer, vb::Ueberlauf);
        }
    };
    // Totals and balances: opening 42,300.00 debit, February 1,350.00; 8200 its credit.
    const QStringList vorJuni{"1210|42300.00|1350.00|0.00|43650.00", "8200|0.00|0.00|1350.00|-1350.00"};
    for (const auto& [von, bis] : {std::pair{1, 3}, std::pair{1, 5}, std::pair{2, 2}}) {
        SCOPED_TRACE(testing::Message() << "totals " << von << "-" << bis);
        EXPECT_EQ(nur(zeilen(susa(von, bis), {0, 3, 4, 5, 6})), vorJuni);
    }
    EXPECT_EQ(nur(zeilen(susa(3, 5), {0, 3, 4, 5, 6})), (QStringList{"1210|43650.00|0.00|0.00|43650.00", "8200|-1350.00|0.00|0.00|-1350.00"}));
    for (const auto& [von, bis] : {std::pair{1, 12}, std::pair{4, 6}, std::pair{6, 6}, std::pair{7, 12}}) {
        SCOPED_TRACE(testing::Message() << "totals " << von << "-" << bis);
        const int v = von, b = bis;
        ueberlauf([&] { susa(v, b); });
    }
    // The evaluation sums the months asked for only: 8200 1,350.00 against 500.00 the year before
    // (+850.00, +170 %) up to May, nothing after June.
    EXPECT_EQ(nur(zeilen(bwa({0, false, false, true}, 1, 3), {1, 3, 4, 5, 6})), QStringList{"8200|1350.00|500.00|850.00|1.7000"});
    EXPECT_EQ(nur(zeilen(bwa({0, false, false, true}, 1, 5), {1, 3, 4, 5, 6})), QStringList{"8200|1350.00|500.00|850.00|1.7000"});
    EXPECT_EQ(nur(zeilen(bwa({0, true, false, true}, 1, 3), {1, 3}), 0), QStringList{"8200|1350.00"});
    EXPECT_EQ(nur(zeilen(bwa({0, false, false, false}, 7, 12), {1, 3, 4}), 0), QStringList{"8200|0.00|0.00"});
    for (const auto& [von, bis] : {std::pair{1, 12}, std::pair{6, 6}, std::pair{4, 9}}) {
        SCOPED_TRACE(testing::Message() << "evaluation " << von << "-" << bis);
        const int v = von, b = bis;
        ueberlauf([&] { bwa({0, false, false, true}, v, b); });
        ueberlauf([&] { bwa({0, true, false, true}, v, b); });
    }
}

TEST_F(Auswertungen, ExternalAccountsCanBeLeftOut)
{
    ausfuehren(QStringLiteral("UPDATE Konten SET QXVerbindung = True WHERE KontoNr = '8100'"));
    db::Recordset rs = oeffnen(706, {}, {}, true);
    const Auswertung a = susaErmitteln(rs, 2020, 1, 12, false);
    EXPECT_EQ(a.zeilen.size(), 8);
    for (const auto& z : a.zeilen) EXPECT_NE(z[0].toString(), QStringLiteral("8100"));
}

TEST_F(Auswertungen, OpenItemBalancesOfTenantsAndOwners)
{
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, Mieter, [Eigentümer], Ausblenden, ABSoll, ABHaben) "
                              "VALUES ('10001', 'Meier', 'K', True, False, False, 100, 0)"));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, Mieter, [Eigentümer], Ausblenden, ABSoll, ABHaben) "
                              "VALUES ('10002', 'Schulz', 'K', False, True, True, 0, 0)"));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, Mieter, [Eigentümer], Ausblenden, ABSoll, ABHaben) "
                              "VALUES ('10003', 'Lieferant', 'L', False, False, False, 0, 0)"));
    // Meier: an invoice of 300 in January, before the range, and a payment of 250 in March.
    buchen({20, QDate(2020, 1, 5), "1400", "8000", {}, 300, 300, 0, false, "10001", "V1", "KRN", {}});
    buchen({21, QDate(2020, 3, 5), "1000", "1400", {}, 250, 250, 0, false, "10001", "V1", "KRZ", {}});
    auto liste = [&](int personen, bool ohneNull) {
        Selektion s;
        s.box[0] = personen;
        db::Recordset rs = oeffnen(1104, s);
        return opSaldenErmitteln(rs, QDate(2020, 2, 1), QDate(2020, 12, 31), ohneNull, QStringLiteral("01.02.2020"),
                                 QStringLiteral("31.12.2020"));
    };
    const Auswertung alle = liste(0, false);
    EXPECT_EQ(zeilen(alle, {0, 3, 4, 5, 6}), (QStringList{"10001|400.00|0.00|250.00|150.00", "10002|0.00|0.00|0.00|0.00"}));
    EXPECT_EQ(alle.spalten[3].ueberschrift, QStringLiteral("Vorsaldo\r\nvor 01.02.2020"));
    EXPECT_EQ(alle.spalten[6].ueberschrift, QStringLiteral("Endsaldo\r\nbis 31.12.2020"));
    EXPECT_EQ(zeilen(liste(0, true), {0}), QStringList{"10001"});
    EXPECT_EQ(zeilen(liste(5, false), {0}), QStringList{"10002"});   // "Alle Inaktiven"
}

class Dauerbuchungen : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // 1: rent income 500; 2: an expense of 119 with VAT; 3: a credit note of −50; 4: no amount.
        vorlage(1, "Miete", "1400", "8000", {}, 500, 500, 0, false);
        vorlage(2, "Wartung", "1000", "4000", "1576", 119, 100, 19, true);
        vorlage(3, "Gutschrift", "1400", "8000", {}, -50, -50, 0, false);
        vorlage(4, "Ohne Betrag", "1400", "8000", {}, 0, 0, 0, false);
        for (const char* konto : {"1000", "1400", "1576", "4000", "8000"})
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('%1', 'Konto')").arg(QString::fromLatin1(konto)));
    }
    void vorlage(int nr, const char* text, const char* aus, const char* gegen, const QString& ust, double brutto, double netto,
                 double ustBetrag, bool ea)
    {
        ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, UStProzent, "
                                  "Brutto, Netto, UStBetrag, Rechenart, EA, FreieBuchung, Dauerbuchung) VALUES "
                                  "(%1, '%2', '%3', '%4', %5, %6, %7, %8, %9, 'B', %10, False, True)")
                       .arg(nr)
                       .arg(QString::fromUtf8(text), QString::fromUtf8(aus), QString::fromUtf8(gegen),
                            ust.isEmpty() ? QStringLiteral("Null") : QStringLiteral("'") + ust + QStringLiteral("'"))
                       .arg(ust.isEmpty() ? 0 : 19)
                       .arg(brutto)
                       .arg(netto)
                       .arg(ustBetrag)
                       .arg(ea ? QStringLiteral("True") : QStringLiteral("False")));
    }
    void plan(int vorlage, int monat, int tag, bool status = false)
    {
        ausfuehren(QStringLiteral("INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (%1, %2, %3, %4)")
                       .arg(vorlage)
                       .arg(monat)
                       .arg(tag)
                       .arg(status ? QStringLiteral("True") : QStringLiteral("False")));
    }
    Auswertung vorschau(const QDate& von = {}, const QDate& bis = {}, const QString& start = {}, const QString& nummern = {})
    {
        Selektion s;
        s.nummern = nummern;
        db::Recordset rs = datenbank().OpenRecordset(auswertungsAbfrage(listenModus(802), s, {}, false).sql, db::dbOpenDynaset,
                                                     db::dbReadOnly);
        return dauerbuchungenErmitteln(rs, 2020, mandant().geschaeftsjahr(), von, bis, start);
    }
    int anzahl(const QString& sql) { return wert(sql).toInt(); }
};

TEST_F(Dauerbuchungen, BookingDatesOfScheduleEntries)
{
    struct Fall {
        int start, monat, tag;
        QDate datum;
    };
    for (const Fall& f : {Fall{7, 7, 10, QDate(2021, 1, 10)},    // July start: fiscal month 7 is January of the next year
                          Fall{1, 4, 31, QDate(2020, 4, 30)},    // past the month's end: its last day
                          Fall{1, 2, 30, QDate(2020, 2, 29)},
                          Fall{7, 1, 15, QDate(2020, 7, 15)},
                          Fall{1, 13, 1, QDate()}}) {
        EXPECT_EQ(dauerbuchungsDatum(2020, f.monat, f.tag, Geschaeftsjahr(f.start)), f.datum) << f.monat << "/" << f.tag;
    }
}

TEST_F(Dauerbuchungen, PreviewOfEntriesDueInAWindowOfWholeDates)
{
    plan(1, 3, 31);
    plan(1, 4, 1);
    plan(1, 4, 20);
    plan(2, 4, 20);
    plan(1, 5, 14);
    plan(1, 5, 15, true);   // posted already
    plan(4, 4, 20);         // no amount
    const Auswertung a = vorschau(QDate(2020, 3, 15), QDate(2020, 4, 30), QStringLiteral("A-099"));
    // 31.03 and 01.04 lie inside the window as whole dates; 14.05 does not.
    EXPECT_EQ(zeilen(a, {DbDatum, DbBelegNr, DbSollKonto, DbSoll, DbHabenKonto, DbHaben, DbVorlage}),
              (QStringList{"31.03.2020|A-099|1400|500.00|8000|500.00|1", "01.04.2020|A-100|1400|500.00|8000|500.00|1",
                           "20.04.2020|A-101|1400|500.00|8000|500.00|1", "20.04.2020|A-102|4000|100.00|1000|119.00|2"}));
    EXPECT_EQ(fuss(a, {DbSoll, DbHaben, DbUSt}), QStringLiteral("1600.00|1619.00|19.00"));
    // Without a start number the rows carry no document number; the number range narrows by template.
    EXPECT_EQ(zeilen(vorschau({}, {}, {}, QStringLiteral("2")), {DbBelegNr, DbVorlage}), QStringList{"-|2"});
}

TEST_F(Dauerbuchungen, PostingThreeRowsWithOneInALockedMonth)
{
    plan(1, 1, 10);
    plan(2, 2, 31);   // books on 29.02.2020
    plan(1, 3, 10);
    ausfuehren(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('%1', '0;0;1;0;0;0;0;0;0;0;0;0')").arg(MonatSperreSchluessel(2020)));
    const Auswertung a = vorschau({}, {}, QStringLiteral("A-100"));
    ASSERT_EQ(a.zeilen.size(), 3);
    const Dauerbuchungslauf e = dauerbuchungenBuchen(a.zeilen, QStringLiteral("A-100"));
    EXPECT_EQ(e.erzeugt, 2);
    EXPECT_EQ(e.fehlerhaft, 0);
    EXPECT_EQ(e.gesperrt, 1);
    EXPECT_EQ(e.hoechsteNr, QStringLiteral("A-101"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA'")), 2);
    // The clamped date still marks its own entry (month 2, day 31) as posted.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE Status AND VorlagenNr = 2 AND Monat = 2 AND Tag = 31")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE Status")), 2);
    // The expense stores its credit side as Ausgangskonto and gross amount.
    db::Recordset j = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE Belegdatum = #02-29-2020#"), db::dbOpenSnapshot);
    ASSERT_FALSE(j.Eof());
    EXPECT_EQ(j.Fields(QStringLiteral("Ausgangskonto")).Value().toString(), QStringLiteral("1000"));
    EXPECT_EQ(j.Fields(QStringLiteral("Gegenkonto")).Value().toString(), QStringLiteral("4000"));
    EXPECT_EQ(alsGeld(j.Fields(QStringLiteral("Brutto")).Value()), geld(119));
    EXPECT_EQ(alsGeld(j.Fields(QStringLiteral("Netto")).Value()), geld(100));
    EXPECT_EQ(alsGeld(j.Fields(QStringLiteral("UStBetrag")).Value()), geld(19));
    EXPECT_TRUE(vb::CBool(j.Fields(QStringLiteral("EA")).Value()));
    // Posted entries leave the preview.
    EXPECT_EQ(zeilen(vorschau(), {DbVorlage, DbMonat}), QStringList{"1|3"});
}

TEST_F(Dauerbuchungen, ANegativeTemplateIsPostedWithItsAccountsAndAmounts)
{
    plan(3, 6, 1);
    const Auswertung a = vorschau();
    ASSERT_EQ(a.zeilen.size(), 1);
    EXPECT_EQ(zeilen(a, {DbSollKonto, DbSoll, DbHabenKonto, DbHaben}), QStringList{"1400|-50.00|8000|-50.00"});
    EXPECT_EQ(dauerbuchungenBuchen(a.zeilen, {}).erzeugt, 1);
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE Ausgangskonto = '1400' AND Gegenkonto = '8000'"))), geld(-50));
}

// Entries of other templates on the same month and day, and entries left out of the run, stay due.
TEST_F(Dauerbuchungen, PostingMarksOnlyTheEntriesOfItsRows)
{
    plan(1, 4, 20);
    plan(2, 4, 20);
    plan(2, 5, 20);
    plan(2, 4, 21);
    Auswertung a = vorschau({}, {}, {}, QStringLiteral("2"));
    ASSERT_EQ(a.zeilen.size(), 3);
    a.zeilen.removeLast();
    EXPECT_EQ(dauerbuchungenBuchen(a.zeilen, {}).erzeugt, 2);
    EXPECT_EQ(zeilen(vorschau(), {DbVorlage, DbMonat, DbTag}), (QStringList{"1|4|20", "2|5|20"}));
}

// A template entered twice on one month and day is due twice: both rows are posted and counted,
// and both entries are marked.
TEST_F(Dauerbuchungen, AnEntryScheduledTwiceIsPostedTwice)
{
    plan(1, 4, 20);
    plan(1, 4, 20);
    const Auswertung a = vorschau();
    ASSERT_EQ(a.zeilen.size(), 2);
    EXPECT_EQ(dauerbuchungenBuchen(a.zeilen, {}).erzeugt, 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA'")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE NOT Status")), 0);
}

TEST_F(Dauerbuchungen, AFailureLeavesNothingOfTheRun)
{
    plan(1, 1, 10);
    plan(1, 2, 10);
    plan(1, 3, 10);
    verweigern(datenbank(), QStringLiteral("kein_status"), QStringLiteral("BEFORE UPDATE ON Dauerbuchungen"), QStringLiteral("NEW.Monat = 2"));
    const Auswertung a = vorschau();
    EXPECT_THROW(dauerbuchungenBuchen(a.zeilen, {}), vb::NummerFehler);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Dauerbuchungen WHERE Status")), 0);
}

// An account of a template deleted by another workstation after the preview was read: its row is
// counted as failed and its entry stays due; the other rows are posted. No journal row names the
// account.
TEST_F(Dauerbuchungen, ARowWhoseAccountWasDeletedMeanwhileFailsAndStaysDue)
{
    for (const char* konto : {"4000", "1576"}) {
        SCOPED_TRACE(konto);
        ausfuehren(QStringLiteral("DELETE FROM Journal"));
        ausfuehren(QStringLiteral("DELETE FROM Dauerbuchungen"));
        ausfuehren(QStringLiteral("DELETE FROM Konten WHERE KontoNr IN ('4000', '1576')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('4000', 'Konto')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1576', 'Konto')"));
        plan(1, 1, 10);
        plan(2, 1, 20);
        plan(1, 2, 10);
        const Auswertung a = vorschau({}, {}, QStringLiteral("A-100"));
        ASSERT_EQ(a.zeilen.size(), 3);
        db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
        dort.Execute(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '%1'").arg(QString::fromLatin1(konto)), db::dbFailOnError);
        dort.Close();
        ui::ScriptedScope user;
        const Dauerbuchungslauf e = dauerbuchungenBuchen(a.zeilen, QStringLiteral("A-100"));
        EXPECT_EQ(e.erzeugt, 2);
        EXPECT_EQ(e.fehlerhaft, 1);
        EXPECT_EQ(e.gesperrt, 0);
        EXPECT_TRUE(user->meldungen.empty());
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Ausgangskonto = '%1' OR Gegenkonto = '%1' OR UStKonto = '%1'")
                             .arg(QString::fromLatin1(konto))),
                  0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Buchungsart = 'DA'")), 2);
        EXPECT_EQ(zeilen(vorschau(), {DbVorlage, DbMonat}), QStringList{"2|1"});
    }
}

TEST(Belegnummern, DigitStringsCompareAsNumbers)
{
    EXPECT_TRUE(belegNrGroesser(QStringLiteral("100"), QStringLiteral("99")));
    EXPECT_FALSE(belegNrGroesser(QStringLiteral("99"), QStringLiteral("100")));
    EXPECT_TRUE(belegNrGroesser(QStringLiteral("A-100"), QStringLiteral("A-099")));
    EXPECT_TRUE(belegNrGroesser(QStringLiteral("1"), QString()));
    EXPECT_FALSE(belegNrGroesser(QStringLiteral("007"), QStringLiteral("7")));
}

} // namespace
