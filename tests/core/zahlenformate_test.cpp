/*
 * Checks that ZahlenformateSetzen turns the regional settings in force into number and date format
 * strings. The results land in the shared zahlenformatstand(), and vb::Format is then run with
 * them to see the text a user would get. A change of the settings shows up there only after
 * ZahlenformateSetzen has run again. The fixture puts settings, number notation and formats back,
 * because they outlive a test.
 */
#include "core/zahlenformate.h"

#include "platform/vb/format.h"
#include "platform/vb/zahlenschreibweise.h"

#include <gtest/gtest.h>

namespace {

class Zahlenformat : public ::testing::Test {
protected:
    void TearDown() override
    {
        vb::setGebietsschema(gebiet);
        vb::setZahlenschreibweise(schreibweise);
        // Back to the empty state, so that the test for the time before the first opening passes
        // in whatever order the tests run.
        zahlenformatstand() = Zahlenformatstand{};
    }
    static void gebietSetzen(int stellen, char dezimal, char tausender, const char* kurzesDatum)
    {
        vb::setGebietsschema({stellen, QLatin1Char(dezimal), QLatin1Char(tausender), QString::fromUtf8(kurzesDatum)});
    }
    // Both members are filled when the fixture is built, before the test body can change the
    // settings, so TearDown restores the original values.
    const vb::Gebietsschema gebiet = vb::gebietsschema();
    const vb::Zahlenschreibweise schreibweise = vb::zahlenschreibweise();
};

} // namespace

TEST_F(Zahlenformat, LeerVorDerErstenMandantenoeffnung)
{
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(Zahlenformate(i), "") << i;
    EXPECT_EQ(zahlenformatstand().Dezimaltrenner, "");
    EXPECT_EQ(zahlenformatstand().DatumsFormat, "");
}

TEST_F(Zahlenformat, DeutscheEinstellungen)
{
    // No gebietSetzen here: the expected texts need start settings of two decimals, comma and dot.
    ZahlenformateSetzen();
    const Zahlenformatstand& s = zahlenformatstand();
    EXPECT_EQ(s.Zahlenformate[0], "###,###,##0.00");
    // The sections stand for positive, negative, zero and Null. The second one carries no minus,
    // so -1234.5 shows as 1.234,50 H.
    EXPECT_EQ(s.Zahlenformate[1], "###,###,##0.00 \\S;###,###,##0.00 \\H;0.00 \\±;0.00 \\±");
    EXPECT_EQ(s.Zahlenformate[2], "###,###,##0.00;-###,###,##0.00; ; ");
    EXPECT_EQ(s.Zahlenformate[3], "+####0.00%;-####0.00%; ; ");
    EXPECT_EQ(s.Zahlenformate[4], "");
    EXPECT_EQ(s.Zahlenformate[5], "###,###,##0.00;-###,###,##0.00");
    EXPECT_EQ(s.Dezimaltrenner, ",");
    EXPECT_EQ(s.Tausendertrenner, ".");
    EXPECT_EQ(s.DatumsFormat, "dd.mm.yyyy");

    // What the six formats show.
    struct Fall { int index; QVariant wert; const char* erwartet; };
    const Fall faelle[] = {
        {0, 1234.5, "1.234,50"}, {0, -1234.5, "-1.234,50"}, {0, 0, "0,00"},
        {1, 1234.5, "1.234,50 S"}, {1, -1234.5, "1.234,50 H"}, {1, 0, "0,00 ±"}, {1, QVariant(), "0,00 ±"},
        {2, 1234567.891, "1.234.567,89"}, {2, -0.5, "-0,50"}, {2, 0, " "}, {2, QVariant(), " "},
        {3, 0.19, "+19,00%"}, {3, -0.075, "-7,50%"}, {3, 0, " "},
        {5, -1234.5, "-1.234,50"}, {5, 12.345, "12,35"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(vb::Format(f.wert, Zahlenformate(f.index)), QString::fromUtf8(f.erwartet))
            << f.index << " " << f.wert.toString().toStdString();
}

TEST_F(Zahlenformat, StellenUndTrennerDesGebietsschemas)
{
    gebietSetzen(3, ',', '.', "dd.MM.yy");
    ZahlenformateSetzen();
    // A reference, so it also shows the result of the second ZahlenformateSetzen below.
    const Zahlenformatstand& s = zahlenformatstand();
    EXPECT_EQ(s.Zahlenformate[0], "###,###,##0.000");
    EXPECT_EQ(s.Zahlenformate[1], "###,###,##0.000 \\S;###,###,##0.000 \\H;0.000 \\±;0.000 \\±");
    EXPECT_EQ(s.Zahlenformate[2], "###,###,##0.000;-###,###,##0.000; ; ");
    // The percent format keeps its two decimals; the three digits of the settings apply to the
    // amounts.
    EXPECT_EQ(s.Zahlenformate[3], "+####0.00%;-####0.00%; ; ");
    EXPECT_EQ(s.Zahlenformate[5], "###,###,##0.000;-###,###,##0.000");
    EXPECT_EQ(s.DatumsFormat, "dd.mm.yyyy");

    gebietSetzen(0, '.', ',', "M/d/yyyy");
    ZahlenformateSetzen();
    // With no decimals the decimal point goes as well.
    EXPECT_EQ(s.Zahlenformate[0], "###,###,##0");
    EXPECT_EQ(s.Zahlenformate[2], "###,###,##0;-###,###,##0; ; ");
    EXPECT_EQ(s.Dezimaltrenner, ".");
    EXPECT_EQ(s.Tausendertrenner, ",");
    EXPECT_EQ(s.DatumsFormat, "m/d/yyyy");
    // The separators now apply to every number text.
    EXPECT_EQ(vb::Format(1234.5, Zahlenformate(0)), "1,235");
    EXPECT_EQ(vb::zahlenschreibweise().dezimal, QLatin1Char('.'));
}

TEST_F(Zahlenformat, KurzdatumVierstellig)
{
    struct Fall { const char* locale; const char* erwartet; };
    // A year of one or two letters becomes yyyy and months turn to lower case. A pattern without a
    // year, or an empty one, gains none.
    for (const Fall& f : {Fall{"dd.MM.yy", "dd.mm.yyyy"}, Fall{"d.M.yyyy", "d.m.yyyy"}, Fall{"dd.MM.yyyy", "dd.mm.yyyy"},
                          Fall{"yy/MM/dd", "yyyy/mm/dd"}, Fall{"d.M.y", "d.m.yyyy"}, Fall{"dd.MM.", "dd.mm."},
                          Fall{"", ""}}) {
        gebietSetzen(2, ',', '.', f.locale);
        EXPECT_EQ(KurzdatumFormatVierstellig(), QString::fromUtf8(f.erwartet)) << f.locale;
    }
    EXPECT_EQ(LocaleInfoLesen(0x20), "");
}
