/*
 * Fixes the behaviour of a money type that counts whole ten-thousandths in a 64-bit integer, from
 * conversion and rounding through arithmetic to text. Expected amounts are built from raw counts
 * or by cur() from invariant text, and vonHand() rounds on decimal digits as an independent
 * yardstick for random doubles. Refusals are read as error numbers through fehlerVon(): 6 for
 * overflow, 11 for division by zero. The separators are a shared setting, so the test that changes
 * them must put them back.
 */
#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/zahlenschreibweise.h"

#include "fehlervon.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vb;

namespace {

Currency cur(const char* invariant)
{
    // The optional is dereferenced unchecked, so pass only literals that are known to parse and
    // fit the range.
    return *Currency::parseInvariant(QString::fromLatin1(invariant));
}

}  // namespace

TEST(Currency, FromDoubleRoundsByModeAtTheFifthDecimal)
{
    struct Fall {
        double wert;
        Rundung rundung;
        qint64 roh;
    };
    // A tie is judged on the decimal text, not on the binary value. 1.23445 is 12344.5
    // ten-thousandths: half to even keeps 12344, away from zero gives 12345. 1.23455 is 12345.5
    // and goes to the even 12346.
    const Fall faelle[] = {
        {0.00005, Rundung::HalbGerade, 0},
        {0.00015, Rundung::HalbGerade, 2},
        {0.00025, Rundung::HalbGerade, 2},
        {-0.00005, Rundung::HalbGerade, 0},
        {-0.00015, Rundung::HalbGerade, -2},
        {1.23445, Rundung::HalbGerade, 12344},
        {1.23455, Rundung::HalbGerade, 12346},
        {-1.23445, Rundung::HalbGerade, -12344},
        {1.23445, Rundung::HalbWegVonNull, 12345},
        {-1.23445, Rundung::HalbWegVonNull, -12345},
        {1.23449, Rundung::RichtungNull, 12344},
        {-1.23449, Rundung::RichtungNull, -12344},
        {0.1, Rundung::HalbGerade, 1000},
        {2.675, Rundung::HalbGerade, 26750},
        {1e-20, Rundung::HalbGerade, 0},
        {5e-324, Rundung::HalbWegVonNull, 0},
        {922337203685477.0, Rundung::HalbGerade, 9223372036854770000},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Currency::fromDouble(f.wert, f.rundung).raw(), f.roh) << f.wert << " mode " << int(f.rundung);
}

TEST(Currency, EveryAmountSurvivesTheTripThroughADouble)
{
    // amounts as the database hands them out: stored as REAL, read back to ten-thousandths
    for (qint64 roh = -300000; roh <= 300000; roh += 7) {
        // A step of 7 runs through every last digit, and the range covers -30 to 30 in money.
        const Currency c = Currency::fromRaw(roh);
        ASSERT_EQ(Currency::fromDouble(c.toDouble()), c);
    }
    // A double keeps 15 significant decimal digits, so raw counts of up to 15 digits must come
    // back unchanged.
    for (qint64 roh : {qint64(123456789012345), qint64(-99999999999999), qint64(900719925474099)})
        EXPECT_EQ(Currency::fromDouble(Currency::fromRaw(roh).toDouble()).raw(), roh);
}

namespace {

// The shortest text that reads back as the same double, rounded to four decimals by the mode,
// digit by digit.
Currency vonHand(double x, Rundung rundung)
{
    // Format 'f' avoids exponents: even 1e-20 becomes plain digits around a point, which the cuts
    // below rely on.
    const QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
    const bool negativ = text.startsWith(QLatin1Char('-'));
    const QString ohne = negativ ? text.mid(1) : text;
    const QString ganz = ohne.section(QLatin1Char('.'), 0, 0), bruch = ohne.section(QLatin1Char('.'), 1);
    // Four padded decimals joined to the whole part give the truncated count: "12.5" becomes "12"
    // and "5000", so 125000. A number without a point has an empty fraction and gets four zeros.
    qint64 roh = (ganz + bruch.left(4).leftJustified(4, QLatin1Char('0'))).toLongLong();
    const QString rest = bruch.mid(4);
    // The shortest text has no trailing zeros, so a lone "5" is exactly half and a "5" with
    // anything behind it is more. 1.23445 leaves "5", 1.234451 leaves "51".
    const bool mehrAlsHalb = !rest.isEmpty() && (rest[0] > QLatin1Char('5') || (rest[0] == QLatin1Char('5') && rest.size() > 1));
    const bool halb = rest == QLatin1String("5");
    // Half to even lifts a tie only from an odd count: 12345 becomes 12346, 12344 stays. Towards
    // zero never lifts.
    if (rundung == Rundung::HalbWegVonNull ? (mehrAlsHalb || halb) : rundung == Rundung::HalbGerade ? (mehrAlsHalb || (halb && roh % 2 == 1)) : false)
        ++roh;
    // Rounding worked on the magnitude; putting the sign back last makes both signs behave alike.
    return Currency::fromRaw(negativ ? -roh : roh);
}

}  // namespace

TEST(Currency, FromDoubleTakesTheShortestDecimalFormOfTheValue)
{
    // A fixed seed repeats the same numbers in each run, so a failure can be reproduced. It must
    // not be zero, because this xorshift would then stay at zero.
    std::uint64_t zustand = 88172645463325252ull;
    auto zufall = [&] {
        zustand ^= zustand << 13;
        zustand ^= zustand >> 7;
        zustand ^= zustand << 17;
        return zustand;
    };
    // Tries both signs in three modes. ASSERT_EQ only leaves this lambda, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test at the first failure.
    auto pruefen = [](double x) {
        for (const Rundung r : {Rundung::HalbGerade, Rundung::HalbWegVonNull, Rundung::RichtungNull})
            for (const double v : {x, -x})
                ASSERT_EQ(Currency::fromDouble(v, r), vonHand(v, r)) << QString::number(v, 'g', 17).toStdString() << " mode " << int(r);
    };
    for (int i = 0; i < 20000; ++i) {
        // amounts of four decimals and their neighbouring doubles, from cents to beyond 1e11
        const qint64 roh = qint64(zufall() % 9000000000000000ull) >> (zufall() % 50);
        // The shift by 0 to 49 bits spreads the magnitudes; unshifted, the count lies below 9e15,
        // which is 9e11 in money.
        double x = double(roh) / 10000.0;
        for (int schritt = 0; schritt < 3; ++schritt) {
            ASSERT_NO_FATAL_FAILURE(pruefen(x));
            // The next doubles upwards differ from the amount only in their last bits and must
            // still round as their own digits say.
            x = std::nextafter(x, 1e300);
        }
        // sums and shares computed in doubles, and values a hair from a tie
        const double cent = double(zufall() % 100000000) / 100.0;
        ASSERT_NO_FATAL_FAILURE(pruefen(cent - cent / 1.19));
        ASSERT_NO_FATAL_FAILURE(pruefen(cent * 0.19 + 0.1 + 0.2));
        // Half a ten-thousandth on top of a whole count is a decimal tie: 12344.5 / 10000 is
        // 1.23445.
        const double halb = (double(zufall() % 1000000000) + 0.5) / 10000.0;
        ASSERT_NO_FATAL_FAILURE(pruefen(halb));
        // One double below the tie the digits read like 1.234449..., so even rounding away from
        // zero must go down; one above, half to even must go up.
        ASSERT_NO_FATAL_FAILURE(pruefen(std::nextafter(halb, 0.0)));
        ASSERT_NO_FATAL_FAILURE(pruefen(std::nextafter(halb, 1e300)));
    }
}

TEST(Currency, ArithmeticIsExact)
{
    Currency summe;
    const Currency cent = cur("0.01");
    for (int i = 0; i < 10000; ++i)
        summe += cent;
    // Ten thousand cents are 10000 times 100 raw units, so 1000000, exactly 100. The running sum
    // gathers no error, as one of doubles would.
    EXPECT_EQ(summe, Currency::fromInt(100));
    EXPECT_EQ(cent * 10000, Currency::fromInt(100));
    EXPECT_EQ(summe.toString(), "100");

    EXPECT_EQ(cur("0.1") + cur("0.2"), cur("0.3"));
    EXPECT_EQ(cur("1234.5678") - cur("0.5678"), Currency::fromInt(1234));
    EXPECT_EQ(-cur("12.5"), cur("-12.5"));
    EXPECT_LT(cur("-0.0001"), Currency());
    // products and quotients round half to even at the fourth place
    EXPECT_EQ(cur("0.0005") * 0.5, cur("0.0002"));
    // 7 units halved are 3.5 and go to 4, while the 5 units above give 2.5 and go to 2.
    EXPECT_EQ(cur("0.0007") * 0.5, cur("0.0004"));
    EXPECT_EQ(cur("100") * 0.19, cur("19"));
    EXPECT_EQ(cur("10") / 3.0, cur("3.3333"));
    // The quotient is about 8100.00007, so the fourth place rounds up to 1.
    EXPECT_EQ(cur("1") / 0.00012345678901234567, cur("8100.0001"));
    EXPECT_EQ(cur("-10") / qint64(3), cur("-3.3333"));
    EXPECT_EQ(cur("0.0001") / 2, Currency());
    // 3 units halved are 1.5 and go to 2; the single unit above gives 0.5 and goes to 0.
    EXPECT_EQ(cur("0.0003") / 2, cur("0.0002"));
    EXPECT_EQ(cur("1.5") * cur("1.5"), cur("2.25"));
    EXPECT_DOUBLE_EQ(cur("1") / cur("4"), 0.25);
}

TEST(Currency, OverflowIsRefusedNeverWrapped)
{
    const Currency max = Currency::Max;
    // Each case must raise error 6. Min has no positive counterpart, since the 64-bit range
    // reaches one further down than up. 922337203685478 would need 9223372036854780000 raw units,
    // more than the 9223372036854775807 available. Text that is a number but too large raises the
    // error too, unlike unreadable text, which gives an empty optional.
    const std::function<void()> faelle[] = {
        [&] { (void)(max + cur("0.0001")); },
        [&] { (void)(Currency::Min - cur("0.0001")); },
        [&] { (void)(-Currency::Min); },
        [&] { (void)(max * qint64(2)); },
        [&] { (void)(max * 1.5); },
        [&] { (void)(max / 0.5); },
        [&] { (void)(max * max); },
        [] { (void)Currency::fromInt(922337203685478); },
        [] { (void)Currency::fromDouble(1e15); },
        [] { (void)Currency::fromDouble(std::numeric_limits<double>::infinity()); },
        [] { (void)Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); },
        [] { (void)Currency::parseInvariant("922337203685477.5808"); },
        [] { (void)Currency::parse("99999999999999999999999999999999999"); },
    };
    for (size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(fehlerVon(faelle[i]), 6) << "case " << i;
    EXPECT_EQ(fehlerVon([] { (void)(cur("1") / 0.0); }), 11);
    // The divisor is not zero, so this is an overflow of the quotient and not error 11.
    EXPECT_EQ(fehlerVon([] { (void)(cur("1") / 1e-300); }), 6);
    // The limit itself can be reached; only going past it is refused.
    EXPECT_EQ(Currency::fromInt(922337203685477) + cur("0.5807"), Currency::Max);
}

TEST(Currency, ParsesAndPrintsGermanAndInvariantText)
{
    const auto c = Currency::parse("1.234,5678");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->raw(), 12345678);
    EXPECT_EQ(c->toString(), "1234,5678");
    EXPECT_EQ(Currency::parse(c->toString()), c);
    EXPECT_EQ(c->toInvariantString(), "1234.5678");
    EXPECT_EQ(Currency::parseInvariant(c->toInvariantString()), c);

    struct Fall {
        const char* text;
        std::optional<qint64> roh;
    };
    // Blanks around the number and a plus sign are accepted, and a fifth decimal rounds half to
    // even, so "0,00015" gives 2 units. Points only group thousands: "1.000.000" is read, while
    // "1.5" and "1..000" are refused and not taken as decimals.
    const Fall deutsch[] = {
        {"12,5", 125000},
        {" -0,0001 ", -1},
        {"+7", 70000},
        {"1.000.000", 10000000000},
        {"0,00005", 0},
        {"0,00015", 2},
        {"1,23456", 12346},
        {",5", 5000},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {".5", std::nullopt},
        {"1..000", std::nullopt},
    };
    for (const Fall& f : deutsch) {
        const auto r = Currency::parse(QString::fromUtf8(f.text));
        // Comparing optionals checks refusal and value in one go.
        EXPECT_EQ(r ? std::optional<qint64>(r->raw()) : std::nullopt, f.roh) << f.text;
    }
    EXPECT_EQ(Currency::parseInvariant("1,5"), std::nullopt);
    EXPECT_EQ(Currency::parseInvariant("-0.5")->raw(), -5000);

    struct Ausgabe {
        const char* invariant;
        const char* deutsch;
    };
    for (const Ausgabe& a : {Ausgabe {"0", "0"}, Ausgabe {"-0.0001", "-0,0001"}, Ausgabe {"12.5", "12,5"},
             Ausgabe {"-922337203685477.5808", "-922337203685477,5808"}, Ausgabe {"100.01", "100,01"}}) {
        // Should the text of the lowest amount not parse, the lowest raw value is used directly,
        // so its printing is tested either way.
        const Currency wert = Currency::fromRaw(
            Currency::parseInvariant(a.invariant) ? cur(a.invariant).raw() : std::numeric_limits<qint64>::min());
        EXPECT_EQ(wert.toString(), QString::fromLatin1(a.deutsch));
        EXPECT_EQ(wert.toInvariantString(), QString::fromLatin1(a.invariant));
    }
}

TEST(Currency, SeparatorsComeFromTheOnePlace)
{
    // Other tests expect German separators. The checks in between are EXPECT, which do not leave
    // the test, so the restoring line is reached after a failed one as well.
    const Zahlenschreibweise alt = zahlenschreibweise();
    setZahlenschreibweise({'.', ',', "MM/dd/yyyy"});
    EXPECT_EQ(Currency::parse("1,234.5")->raw(), 12345000);
    EXPECT_EQ(cur("-3.25").toString(), "-3.25");
    setZahlenschreibweise(alt);
    EXPECT_EQ(cur("-3.25").toString(), "-3,25");
}

TEST(Currency, RundenHasOneFunctionPerModeForDoublesAndMoney)
{
    struct Fall {
        double wert;
        int stellen;
        Rundung rundung;
        double erwartet;
    };
    // 2.675 is stored slightly below its decimal text but still counts as a tie: 267.5 hundredths
    // go to 268 in both half modes, while 266.5 goes to the even 266. Negative places round before
    // the point, so 1234.5 at -2 gives 1200.
    const Fall faelle[] = {
        {2.675, 2, Rundung::HalbWegVonNull, 2.68},
        {-2.675, 2, Rundung::HalbWegVonNull, -2.68},
        {12.345, 2, Rundung::HalbWegVonNull, 12.35},
        {2.675, 2, Rundung::HalbGerade, 2.68},
        {2.665, 2, Rundung::HalbGerade, 2.66},
        {2.5, 0, Rundung::HalbGerade, 2},
        {3.5, 0, Rundung::HalbGerade, 4},
        {-2.5, 0, Rundung::HalbGerade, -2},
        {-2.5, 0, Rundung::HalbWegVonNull, -3},
        {2.99, 1, Rundung::RichtungNull, 2.9},
        {-2.99, 0, Rundung::RichtungNull, -2},
        {1234.5, -2, Rundung::HalbWegVonNull, 1200},
        {0.1 + 0.2, 15, Rundung::HalbGerade, 0.3},
        {1e300, 2, Rundung::HalbGerade, 1e300},
        {0.0001, 2, Rundung::HalbWegVonNull, 0},
        {9.995, 2, Rundung::HalbWegVonNull, 10},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(runden(f.wert, f.stellen, f.rundung), f.erwartet) << f.wert << " to " << f.stellen;

    EXPECT_EQ(runden(cur("2.675"), 2, Rundung::HalbWegVonNull), cur("2.68"));
    EXPECT_EQ(runden(cur("-2.675"), 2, Rundung::HalbWegVonNull), cur("-2.68"));
    EXPECT_EQ(runden(cur("2.665"), 2, Rundung::HalbGerade), cur("2.66"));
    EXPECT_EQ(runden(cur("-2.6699"), 2, Rundung::RichtungNull), cur("-2.66"));
    // cur() has already rounded to 1.2346, so this shows that four places leave an amount as it
    // is.
    EXPECT_EQ(runden(cur("1.23456"), 4, Rundung::HalbGerade), cur("1.2346"));
    // Rounding up to 922337203685478 would pass the largest amount, so it must raise the overflow
    // error.
    EXPECT_EQ(fehlerVon([] { (void)runden(Currency::Max, 0, Rundung::HalbWegVonNull); }), 6);
}

TEST(Currency, TravelsInAVariant)
{
    const QVariant v = QVariant::fromValue(cur("12.34"));
    EXPECT_EQ(v.value<Currency>(), cur("12.34"));
    EXPECT_EQ(v, QVariant::fromValue(cur("12.34")));
    EXPECT_NE(v, QVariant::fromValue(cur("12.35")));
    // QVariant can turn a custom type into a double only through a registered converter, so this
    // also checks the registration.
    EXPECT_DOUBLE_EQ(v.toDouble(), 12.34);
}
