/*
 * Pins down how text typed into list filters becomes SQL conditions, date spans, combo box entries
 * and ORDER BY clauses. Number ranges run through a table of cases; the remaining tests call the
 * functions directly and compare exact strings, so a changed space or quote in the generated SQL
 * fails here. Period codes and box entries are tested separately but share one numbering, which
 * has to stay in step. No state is carried from one test to the next.
 */
#include "listen/bereich.h"

#include <gtest/gtest.h>

using namespace listen;

namespace {

// One row of input and expected output. The texts are UTF-8 literals, converted to QString only in
// the test body.
struct Bereichsfall {
    const char* text;
    const char* feld;
    // Quote character put around values. An empty one marks a numeric key, which also turns on the
    // check that the bounds are numbers.
    const char* anfuehrung;
    // When false, the result is empty even for a valid range.
    bool aktiv;
    const char* bedingung;
    // The rejected part alone, not the whole input: "5 - x" on a numeric key reports "x" and
    // yields no condition.
    const char* fehlerwert;
};

class Nummernbereich : public ::testing::TestWithParam<Bereichsfall> {};

TEST_P(Nummernbereich, TextGivesCondition)
{
    const Bereichsfall& f = GetParam();
    const Bereichsbedingung b = nummernbereichBedingung(QString::fromUtf8(f.feld), QString::fromUtf8(f.anfuehrung),
                                                        QString::fromUtf8(f.text), f.aktiv);
    EXPECT_EQ(b.bedingung, QString::fromUtf8(f.bedingung)) << f.text;
    EXPECT_EQ(b.fehlerwert, QString::fromUtf8(f.fehlerwert)) << f.text;
}

// Bounds are trimmed after the split, and a missing one turns BETWEEN into a one-sided comparison.
// Because a leading hyphen is a separator and not a sign, "-7" means up to 7. Quoted values stay
// text, so "00000001" keeps its zeros.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Nummernbereich,
    ::testing::Values(
        Bereichsfall{"100 - 200", "Belegnummer", "'", true, "Belegnummer BETWEEN '100' AND '200'", ""},
        Bereichsfall{"  100 - 200  ", "Belegnummer", "'", true, "Belegnummer BETWEEN '100' AND '200'", ""},
        Bereichsfall{"100 - 200", "Nr", "", true, "Nr BETWEEN 100 AND 200", ""},
        Bereichsfall{"100-", "Belegnummer", "'", true, "Belegnummer >= '100'", ""},
        Bereichsfall{"-200", "Belegnummer", "'", true, "Belegnummer <= '200'", ""},
        Bereichsfall{"100", "Belegnummer", "'", true, "Belegnummer = '100'", ""},
        Bereichsfall{"-", "Belegnummer", "'", true, "", ""},
        Bereichsfall{"  -  ", "Belegnummer", "'", true, "", ""},
        Bereichsfall{"1-3", "Nr", "", true, "Nr BETWEEN 1 AND 3", ""},
        Bereichsfall{"00000001-00000003", "Belegnummer", "'", true, "Belegnummer BETWEEN '00000001' AND '00000003'", ""},
        Bereichsfall{" 100 -", "Nr", "", true, "Nr >= 100", ""},
        Bereichsfall{"- 200 ", "Nr", "", true, "Nr <= 200", ""},
        Bereichsfall{"-", "Nr", "", true, "", ""},
        // Only the first hyphen splits; the rest belongs to the upper bound.
        Bereichsfall{"A-B-C", "Belegnummer", "'", true, "Belegnummer BETWEEN 'A' AND 'B-C'", ""},
        Bereichsfall{"100 - 200", "Belegnummer", "'", false, "", ""},
        Bereichsfall{"   ", "Belegnummer", "'", true, "", ""},
        // Typed quotes stay inside the literal.
        Bereichsfall{"1' OR '1'='1", "Konten.KontoNr", "'", true, "Konten.KontoNr = '1'' OR ''1''=''1'", ""},
        // A numeric key takes numbers only; anything else is reported, never spliced in.
        Bereichsfall{"1 OR 1=1", "Nr", "", true, "", "1 OR 1=1"},
        Bereichsfall{"5 - x", "Nr", "", true, "", "x"},
        Bereichsfall{"-7", "Nr", "", true, "Nr <= 7", ""}));

TEST(Datumsbereich, FromAndToAreInclusiveJetLiterals)
{
    // Jet date literals put the month first whatever the locale, so 31 December 2020 becomes
    // #12-31-2020#.
    EXPECT_EQ(datumsbereichBedingungen(QStringLiteral("Belegdatum"), QDate(2020, 1, 1), QDate(2020, 12, 31)),
              (QStringList{QStringLiteral("Belegdatum >= #01-01-2020#"), QStringLiteral("Belegdatum <= #12-31-2020#")}));
    EXPECT_EQ(datumsbereichBedingungen(QStringLiteral("FaelligDatum"), QDate(), QDate(2020, 3, 15)),
              QStringList{QStringLiteral("FaelligDatum <= #03-15-2020#")});
    // An invalid QDate leaves that side open; with both sides open, or with no field name, the
    // list is empty.
    EXPECT_TRUE(datumsbereichBedingungen(QStringLiteral("Belegdatum"), QDate(), QDate()).isEmpty());
    EXPECT_TRUE(datumsbereichBedingungen(QString(), QDate(2020, 1, 1), QDate()).isEmpty());
}

TEST(Zeitraum, PeriodCodesCountFromTheFiscalStart)
{
    struct Fall {
        int code, start;
        QDate von, bis;
    };
    // Code 0 is the whole year, 1 to 12 are months and 13 to 16 quarters, counted from the
    // starting month. With a start in April, code 12 is the twelfth month from April 2020, hence
    // March 2021.
    const Fall faelle[] = {
        {0, 1, QDate(2020, 1, 1), QDate(2020, 12, 31)},  {2, 1, QDate(2020, 2, 1), QDate(2020, 2, 29)},
        {16, 1, QDate(2020, 10, 1), QDate(2020, 12, 31)}, {12, 4, QDate(2021, 3, 1), QDate(2021, 3, 31)},
        {0, 7, QDate(2020, 7, 1), QDate(2021, 6, 30)},   {13, 7, QDate(2020, 7, 1), QDate(2020, 9, 30)},
    };
    for (const Fall& f : faelle) {
        const auto z = vonBisZeitraum(f.code, 2020, Geschaeftsjahr(f.start));
        // Stops before the dereferences below if no span came back.
        ASSERT_TRUE(z) << f.code;
        EXPECT_EQ(z->first, f.von) << f.code << "/" << f.start;
        EXPECT_EQ(z->second, f.bis) << f.code << "/" << f.start;
    }
    // 17 is the free from/to entry, which has no span of its own.
    EXPECT_FALSE(vonBisZeitraum(17, 2020, Geschaeftsjahr(1)));
}

TEST(Zeitraum, PeriodBoxOfAFiscalYearFromJuly)
{
    const QStringList e = periodenEintraege(2020, Geschaeftsjahr(7));
    // Indexes match the codes taken by vonBisZeitraum, so reordering the entries would select
    // wrong periods.
    ASSERT_EQ(e.size(), 18);
    EXPECT_EQ(e[0], QStringLiteral("Jahr 2020"));
    EXPECT_EQ(e[1], QStringLiteral("Juli 2020"));
    EXPECT_EQ(e[6], QStringLiteral("Dezember 2020"));
    EXPECT_EQ(e[7], QStringLiteral("Januar 2021"));
    EXPECT_EQ(e[12], QStringLiteral("Juni 2021"));
    EXPECT_EQ(e[13], QStringLiteral("1. Quartal 2020"));
    // Quarters carry the year in which the fiscal year starts, while months from January on show
    // the next one.
    EXPECT_EQ(e[16], QStringLiteral("4. Quartal 2020"));
    EXPECT_EQ(e[17], QStringLiteral("<Von/Bis-Datum>"));
    EXPECT_EQ(periodenEintraege(2020, Geschaeftsjahr(1))[12], QStringLiteral("Dezember 2020"));
    const QStringList m = monatsEintraege(true, Geschaeftsjahr(4));
    EXPECT_EQ(m.size(), 17);
    EXPECT_EQ(m[0], QStringLiteral("April"));
    // Here the months come first and the year last, so these indexes are not period codes. The
    // trailing space is part of the label.
    EXPECT_EQ(m[16], QStringLiteral("Jahr "));
}

TEST(Statement, ParenthesesJoinsAndOrder)
{
    QString b = QStringLiteral("(Rest <> 0)");
    // An empty condition must leave the text untouched, without a dangling AND.
    bedingungAnfuegen(b, QString());
    EXPECT_EQ(b, QStringLiteral("(Rest <> 0)"));
    bedingungAnfuegen(b, QStringLiteral("(FaelligDatum >= #03-15-2020#)"));
    EXPECT_EQ(b, QStringLiteral("(Rest <> 0) AND (FaelligDatum >= #03-15-2020#)"));
    // Empty parts drop out together with their keywords, so no bare WHERE remains.
    EXPECT_EQ(listenStatement(QStringLiteral("SELECT * FROM Wohnung"), QString(), QString(),
                              sortierungWahl(false, QStringLiteral("X DESC"), QStringLiteral("Nr"), QStringLiteral("ASC")), QString()),
              QStringLiteral("SELECT * FROM Wohnung ORDER BY Nr ASC"));
    // With the extended sort on but empty, the plain column and direction step in.
    EXPECT_EQ(sortierungWahl(true, QString(), QStringLiteral("Nr"), QStringLiteral("DESC")), QStringLiteral("Nr DESC"));
    EXPECT_EQ(sortierungWahl(true, QStringLiteral("A ASC, B DESC"), QStringLiteral("Nr"), QStringLiteral("ASC")),
              QStringLiteral("A ASC, B DESC"));
}

TEST(GespeicherteTexte, MonthRangeAndExtendedSort)
{
    EXPECT_EQ(monatsbereichAusText(QString()), qMakePair(1, 12));
    EXPECT_EQ(monatsbereichAusText(QStringLiteral("4,6")), qMakePair(4, 6));
    EXPECT_EQ(monatsbereichAusText(QStringLiteral("3")), qMakePair(3, 3));
    // Fractions are rounded to the nearest month: 2.6 gives 3 and 11.4 gives 11.
    EXPECT_EQ(monatsbereichAusText(QStringLiteral("2.6,11.4")), qMakePair(3, 11));
    EXPECT_FALSE(erwSortierungAusText(QString()));
    // The first character is the on/off flag, the rest the sort text.
    const auto s = erwSortierungAusText(QStringLiteral("1Journal.Belegdatum DESC"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->an);
    EXPECT_EQ(s->text, QStringLiteral("Journal.Belegdatum DESC"));
    // The text is kept even when switched off.
    EXPECT_EQ(erwSortierungText({false, QStringLiteral("A ASC")}), QStringLiteral("0A ASC"));
}

} // namespace
