/*
 * Checks the VB-style runtime functions against tables of inputs and expected results: conversions
 * between numbers, text, money and dates, then string functions with one-based positions, then
 * date arithmetic. A table row carries an input and its result, and a loop feeds the rows to the
 * function under test. Expected failures go through fehlerVon, which runs a call and hands back
 * the number of the runtime error it raised. The tests share only constant helpers, so they can
 * run in any order.
 */
#include "platform/vb/datum.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/zahlenschreibweise.h"
#include "platform/vb/zeichenketten.h"

#include "fehlervon.h"

#include <gtest/gtest.h>

#include <QSize>

#include <limits>

using namespace vb;

namespace {

// The parse result is dereferenced without a check, so pass only literals in invariant form, with
// a point as the decimal sign, such as "2.5".
QVariant geld(const char* invariant)
{
    return QVariant::fromValue(*Currency::parseInvariant(QString::fromLatin1(invariant)));
}

// A default-constructed QVariant stands for VB's Null. It sits at namespace scope so that the
// captureless lambdas in the tables can use it.
const QVariant Null;

// Arguments run year, month, day. An impossible date gives an invalid QDate instead of carrying
// over as DateSerial does.
QDate d(int j, int m, int t)
{
    return QDate(j, m, t);
}

}  // namespace

TEST(Konvertierung, CIntAndCLngRoundHalfToEven)
{
    // The value is a QVariant so that one table can mix doubles, flags, text, money and dates.
    // CInt and CLng share the expected result, so a row must stay within the 16-bit range.
    struct Fall {
        QVariant wert;
        qint32 erwartet;
    };
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and text and money follow the
    // same rule. "1.234" is 1234 because three digits follow the point, while "1.5" is read as a
    // decimal and then rounds to 2. The date 1 January 1900 is 2 because day 0 is 30 December
    // 1899.
    const Fall faelle[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {true, -1},
        {false, 0},
        {"2,5", 2},
        {"3,5", 4},
        {" 12 ", 12},
        {"1.234", 1234},
        {"1.5", 2},
        {"-7", -7},
        {geld("2.5"), 2},
        {geld("-3.5"), -4},
        {geld("2.5001"), 3},
        {qlonglong(32767), 32767},
        {float(6.5), 6},
        {QDate(1900, 1, 1), 2},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(CInt(f.wert), f.erwartet) << f.wert.toString().toStdString();
        EXPECT_EQ(CLng(f.wert), f.erwartet) << f.wert.toString().toStdString();
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The value lies halfway between -2147483648 and -2147483649. The even one is the 32-bit
    // minimum, so the range must be checked after rounding, not before.
    EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<qint32>::min());
}

TEST(Konvertierung, NullMismatchAndOverflowAreRuntimeErrors)
{
    struct Fall {
        // The conversion is wrapped so that it runs inside fehlerVon and not while the table is
        // being built.
        std::function<void()> aufruf;
        int nummer;
    };
    // Error 94 is a Null where a value is needed, 13 a value of the wrong kind, 6 a value out of
    // range. Several overflow rows only leave the range through rounding: 32767.5 goes to the even
    // 32768, and 255.5 to 256. An invalid QDate gives 13 and not 94, because a typed empty date is
    // not Null.
    const Fall faelle[] = {
        {[] { CInt(Null); }, 94},
        {[] { CLng(Null); }, 94},
        {[] { CDbl(Null); }, 94},
        {[] { CCur(Null); }, 94},
        {[] { CBool(Null); }, 94},
        {[] { CDate(Null); }, 94},
        {[] { CStr(Null); }, 94},
        {[] { CInt("abc"); }, 13},
        {[] { CDbl(""); }, 13},
        {[] { CLng("12abc"); }, 13},
        {[] { CBool("vielleicht"); }, 13},
        {[] { CCur("1,2,3"); }, 13},
        {[] { CDate("31.02.2024"); }, 13},
        {[] { CInt(32767.5); }, 6},
        {[] { CInt(-32768.51); }, 6},
        {[] { CInt("40000"); }, 6},
        {[] { CLng(2147483647.5); }, 6},
        {[] { CLng(qlonglong(1) << 40); }, 6},
        {[] { CByte(-1); }, 6},
        {[] { CByte(255.5); }, 6},
        {[] { CSng(1e300); }, 6},
        {[] { CCur(1e16); }, 6},
        {[] { CInt(geld("40000")); }, 6},
        {[] { CDate(3e6); }, 6},
        {[] { CDbl("1e999"); }, 6},
        {[] { CStr(std::numeric_limits<double>::infinity()); }, 6},
        {[] { CDbl(QDate()); }, 13},
        {[] { CInt(QVariant(QSize(1, 1))); }, 13},
    };
    // The loop runs by index because a lambda cannot be printed, so the row number identifies a
    // failing case.
    for (size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(fehlerVon(faelle[i].aufruf), faelle[i].nummer) << "case " << i;
    // This is the counterpart of -32768.51 in the table: the exact tie goes to the even -32768 and
    // still fits.
    EXPECT_EQ(CInt(-32768.5), -32768);
}

TEST(Konvertierung, TextNumbersInGermanAndInvariantForm)
{
    struct Fall {
        const char* text;
        bool numerisch;
        // Ignored when numerisch is false.
        double wert;
    };
    // A comma is the decimal sign. Points group thousands when three digits follow each one, so
    // "1.234.567" is a whole number and "1.2.3" is rejected; a single point before another count
    // of digits is a decimal point, as in "0.25". Four hex digits are read as a signed 16-bit
    // number, which makes &HFFFF -1. A trailing euro sign is allowed, but letters after the number
    // are not.
    const Fall faelle[] = {
        {"12,5", true, 12.5},
        {"1.234,56", true, 1234.56},
        {"1.234.567", true, 1234567},
        {"1.5", true, 1.5},
        {"0.25", true, 0.25},
        {"1.234", true, 1234},
        {"-3", true, -3},
        {"+3", true, 3},
        {" 7 ", true, 7},
        {"1E3", true, 1000},
        {"2,5e-1", true, 0.25},
        {"&H10", true, 16},
        {"&HFFFF", true, -1},
        {"12 €", true, 12},
        {",5", true, 0.5},
        {"", false, 0},
        {" ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1,2,3", false, 0},
        {"1.2.3", false, 0},
        {"12,34.5", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
    };
    for (const Fall& f : faelle) {
        const QVariant text = QString::fromUtf8(f.text);
        EXPECT_EQ(IsNumeric(text), f.numerisch) << f.text;
        // CDbl raises an error for text that is not numeric, so it is called only for the numeric
        // rows.
        if (f.numerisch) {
            EXPECT_DOUBLE_EQ(CDbl(text), f.wert) << f.text;
        }
    }
    EXPECT_TRUE(IsNumeric(5));
    EXPECT_TRUE(IsNumeric(true));
    EXPECT_TRUE(IsNumeric(geld("1")));
    EXPECT_FALSE(IsNumeric(Null));
    // A date is not numeric for IsNumeric although CDbl converts it to a day number.
    EXPECT_FALSE(IsNumeric(QDate(2024, 1, 1)));
    // money from text is exact, not through a double
    EXPECT_EQ(CCur("0,00015").raw(), 2);
    // raw() counts ten-thousandths, so 1234.5678 becomes 12345678. In the same unit 0.00015 is 1.5
    // and rounds to 2.
    EXPECT_EQ(CCur("1.234,5678").raw(), 12345678);
    EXPECT_EQ(CCur(0.1).raw(), 1000);
    // True converts as -1, hence minus ten thousand units.
    EXPECT_EQ(CCur(true).raw(), -10000);
}

TEST(Konvertierung, ValTakesTheLeadingNumber)
{
    struct Fall {
        const char* text;
        double wert;
    };
    // Val reads as far as the text makes a number and gives 0 when nothing does. Blanks, tabs and
    // line breaks are skipped even between digits, so "1 2" is 12. Only the point is a decimal
    // sign, so "1,5" stops at 1. An exponent may use e or d, and one without digits is dropped:
    // "1e" is 1. &O17 is octal, 1 * 8 + 7 = 15.
    const Fall faelle[] = {
        {"12abc", 12},
        {" 1.5", 1.5},
        {"1 2", 12},
        {"&H10", 16},
        {"", 0},
        {"abc", 0},
        {"-3.5x", -3.5},
        {"1,5", 1},
        {".5", 0.5},
        {"1e3", 1000},
        {"1e", 1},
        {"2d2", 200},
        {"&O17", 15},
        {"&HFFFF", -1},
        {"&HFFFFFFFF", -1},
        {"&H", 0},
        {" - 4", -4},
        {"\t7\n8", 78},
        {"1.2.3", 1.2},
        {"+", 0},
        {"12 €", 12},
        {"0x10", 0},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(f.text)), f.wert) << f.text;
    // Text that is no number gives 0, but a number too large for a double is still an overflow
    // error.
    EXPECT_EQ(fehlerVon([] { Val("1e400"); }), 6);
}

TEST(Konvertierung, CBoolCStrAndNz)
{
    struct Fall {
        QVariant wert;
        bool erwartet;
    };
    // The German and English words count in any case of letters; other text must be numeric. A
    // number is true as soon as it differs from zero, without rounding first: "0,5" is true
    // although CInt would make it 0. The smallest money amount, 0.0001, is true as well.
    for (const Fall& f : {Fall {"Wahr", true}, Fall {"falsch", false}, Fall {"True", true}, Fall {"FALSE", false},
             Fall {"-1", true}, Fall {"0", false}, Fall {"0,5", true}, Fall {2, true}, Fall {0.0, false},
             Fall {geld("0.0001"), true}, Fall {geld("0"), false}})
        EXPECT_EQ(CBool(f.wert), f.erwartet) << f.wert.toString().toStdString();

    struct Text {
        QVariant wert;
        const char* erwartet;
    };
    // Doubles are written with at most 15 significant digits, so 0.1 + 0.2 comes out as 0,3 and
    // not with its binary remainder. The exponent form begins at 1E+15 for large numbers, while
    // 0,000001 is still written out. A date without a time shows only the date, and a time on day
    // 0, 30 December 1899, shows only the time.
    const Text texte[] = {
        {true, "Wahr"},
        {false, "Falsch"},
        {1.5, "1,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1.5e-7, "1,5E-07"},
        {0.000001, "0,000001"},
        {float(0.1), "0,1"},
        {42, "42"},
        {qlonglong(-7), "-7"},
        {geld("1234.5"), "1234,5"},
        {QString(""), ""},
        {QDate(2024, 12, 31), "31.12.2024"},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "02.01.2024 03:04:05"},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 30)), "12:30:00"},
    };
    for (const Text& t : texte)
        EXPECT_EQ(CStr(t.wert), QString::fromUtf8(t.erwartet));

    EXPECT_EQ(Nz(Null, 0), QVariant(0));
    EXPECT_EQ(Nz(Null), QVariant(QString()));
    // Only Null is replaced. An empty text is a value and comes back unchanged, even when a
    // substitute is given.
    EXPECT_EQ(Nz(QString(""), 0), QVariant(QString("")));
    EXPECT_TRUE(IsNull(Null));
    // A null QString inside a QVariant is still a valid text value, not VB's Null.
    EXPECT_FALSE(IsNull(QString()));
}

TEST(Konvertierung, DatesAndTheirNumbers)
{
    EXPECT_EQ(CDate("31.12.2024"), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    EXPECT_EQ(CDate(QDate(2024, 2, 29)), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Day numbers count from 30 December 1899 as day 0, so 45292 is 1 January 2024.
    EXPECT_EQ(CDate(45292), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_EQ(CDate(1.5), QDateTime(QDate(1899, 12, 31), QTime(12, 0)));
    // For a negative number the whole part moves the day back, but the fraction still counts
    // forward from midnight: -1.25 is one day before day 0, at 06:00. CDbl below must return the
    // same number for that moment.
    EXPECT_EQ(CDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(CDbl(QDate(2024, 1, 1)), 45292);
    EXPECT_DOUBLE_EQ(CDbl(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // 18:00 is 0.75 of a day, so 45292.75 rounds up to the next day. CLng is therefore no way to
    // cut off the time.
    EXPECT_EQ(CLng(QDateTime(QDate(2024, 1, 1), QTime(18, 0))), 45293);
}

TEST(Konvertierung, OptionalDatesReadEmptyAsNoDate)
{
    // Null gives an invalid date here, where CDate raises error 94.
    EXPECT_FALSE(DatumOderLeer(QVariant()).isValid());
    EXPECT_FALSE(DatumOderLeer(QDate()).isValid());   // an empty date object is no date either
    EXPECT_EQ(DatumOderLeer(QDate(2024, 2, 29)), QDate(2024, 2, 29));
    // The time is cut off and not rounded: 23:59 stays on the same day.
    EXPECT_EQ(DatumOderLeer(QDateTime(QDate(2024, 3, 1), QTime(23, 59))), QDate(2024, 3, 1));
    EXPECT_EQ(DatumOderLeer(QStringLiteral("31.12.2024")), QDate(2024, 12, 31));
    EXPECT_EQ(DatumOderLeer(45292), QDate(2024, 1, 1));
    // Only missing values count as no date; text that cannot be read as one is still a type
    // mismatch.
    EXPECT_EQ(fehlerVon([] { DatumOderLeer(QStringLiteral("kein Datum")); }), 13);
}

TEST(Zeichenketten, PositionsAreOneBased)
{
    const QString s = "Hausgeld";
    EXPECT_EQ(Left(s, 4), "Haus");
    // A length beyond the end is cut to the text and is no error.
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(Right(s, 4), "geld");
    EXPECT_EQ(Right(s, 0), "");
    EXPECT_EQ(Mid(s, 5), "geld");
    EXPECT_EQ(Mid(s, 5, 2), "ge");
    EXPECT_EQ(Mid(s, 8, 5), "d");
    // A start after the last character gives an empty text; only a start below 1 is an error.
    EXPECT_EQ(Mid(s, 9), "");
    EXPECT_EQ(Mid(s, 1, 0), "");
    EXPECT_EQ(Len(s), 8);
    EXPECT_EQ(Len(""), 0);

    struct Such {
        qint64 start;
        const char* text;
        const char* such;
        Vergleich vergleich;
        // One-based position of the match, or 0 when there is none.
        qint64 erwartet;
    };
    // The result counts from the beginning of the text, not from start: searching "abcabc" from 2
    // finds 4. An empty search text matches at start itself, unless start lies past the end, as 4
    // does in "abc". Text comparison ignores case but does not equate ß with SS.
    const Such faelle[] = {
        {1, "Hausgeld", "geld", Vergleich::Binaer, 5},
        {1, "Hausgeld", "GELD", Vergleich::Binaer, 0},
        {1, "Hausgeld", "GELD", Vergleich::Text, 5},
        {6, "abcabc", "abc", Vergleich::Binaer, 0},
        {2, "abcabc", "abc", Vergleich::Binaer, 4},
        {3, "abc", "", Vergleich::Binaer, 3},
        {4, "abc", "", Vergleich::Binaer, 0},
        {1, "", "a", Vergleich::Binaer, 0},
        {1, "Größe", "ÖSS", Vergleich::Text, 0},
        {1, "Größe", "Ö", Vergleich::Text, 3},
    };
    for (const Such& f : faelle)
        EXPECT_EQ(InStr(f.start, QString::fromUtf8(f.text), QString::fromUtf8(f.such), f.vergleich), f.erwartet)
            << f.text << " / " << f.such;
    EXPECT_EQ(InStr("a;b", ";"), 2);

    // Negative lengths, positions below 1, a character code above 255 and Asc of an empty text
    // raise error 5. The list type is spelled out because every lambda has a type of its own, so
    // none could be deduced.
    for (const auto& aufruf : std::initializer_list<std::function<void()>> {[] { Left("a", -1); },
             [] { Right("a", -1); }, [] { Mid("a", 0); }, [] { Mid("a", 1, -1); }, [] { InStr(0, "a", "a"); },
             [] { Chr(256); }, [] { Asc(""); }, [] { Space(-1); }, [] { Replace("a", "a", "b", 0); }})
        EXPECT_EQ(fehlerVon(aufruf), 5);
}

TEST(Zeichenketten, TrimCaseReplaceChrAsc)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks, as the old runtime
    // ß has no single capital form here and stays as it is, so the text keeps its length.
    EXPECT_EQ(UCase("Straße äöü"), "STRAßE ÄÖÜ");
    EXPECT_EQ(LCase("ÄRGER"), "ärger");
    EXPECT_EQ(Space(3), "   ");

    struct Fall {
        const char* s;
        const char* such;
        const char* ersatz;
        qint64 start;
        // -1 replaces all matches, 0 none.
        qint64 anzahl;
        Vergleich v;
        const char* erwartet;
    };
    // Inserted text is not searched again, otherwise "aa" with "a" to "aa" would never end. The
    // result begins at start, so what lies before it is lost: "a-b-c" from 3 gives "b+c", and a
    // start past the end gives an empty text. An empty search text changes nothing.
    const Fall faelle[] = {
        {"O'Brien's", "'", "''", 1, -1, Vergleich::Binaer, "O''Brien''s"},
        {"aa", "a", "aa", 1, -1, Vergleich::Binaer, "aaaa"},
        {"Haus haus HAUS", "haus", "Wohnung", 1, -1, Vergleich::Text, "Wohnung Wohnung Wohnung"},
        {"Haus haus HAUS", "haus", "Wohnung", 1, -1, Vergleich::Binaer, "Haus Wohnung HAUS"},
        {"a-b-c-d", "-", "+", 1, 2, Vergleich::Binaer, "a+b+c-d"},
        {"a-b-c", "-", "+", 3, -1, Vergleich::Binaer, "b+c"},
        {"abc", "", "x", 1, -1, Vergleich::Binaer, "abc"},
        {"abc", "b", "x", 9, -1, Vergleich::Binaer, ""},
        {"abc", "b", "x", 1, 0, Vergleich::Binaer, "abc"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Replace(QString::fromUtf8(f.s), QString::fromUtf8(f.such), QString::fromUtf8(f.ersatz), f.start,
                      f.anzahl, f.v),
            QString::fromUtf8(f.erwartet))
            << f.s;

    EXPECT_EQ(Chr(65), "A");
    // Codes follow Windows-1252, where 128 is the euro sign; in Latin-1 it would be a control
    // character.
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(196), "Ä");
    EXPECT_EQ(Chr(13) + Chr(10), "\r\n");
    EXPECT_EQ(Asc("€"), 128);
    EXPECT_EQ(Asc("Ärger"), 196);
    // A character outside the code page becomes a question mark, code 63.
    EXPECT_EQ(Asc("\u4e2d"), 63);
}

TEST(Zeichenketten, StrHasALeadingBlankAndAPoint)
{
    struct Fall {
        QVariant wert;
        const char* erwartet;
    };
    // A blank takes the place of the plus sign, and the decimal sign is a point whatever the
    // locale. Floating-point values lose the zero before the point, as in " .5", but money keeps
    // it: "-0.01". Numeric text is converted first, so "2,5" gives " 2.5". A date has no sign
    // column and appears in its German form.
    const Fall faelle[] = {
        {12, " 12"},
        {-12, "-12"},
        {1.5, " 1.5"},
        {-1.5, "-1.5"},
        {0, " 0"},
        {0.5, " .5"},
        {-0.25, "-.25"},
        {1e15, " 1E+15"},
        {geld("1234.5"), " 1234.5"},
        {geld("-0.01"), "-0.01"},
        {"2,5", " 2.5"},
        {float(0.1), " .1"},
        {QDate(2024, 12, 31), "31.12.2024"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Str(f.wert), QString::fromUtf8(f.erwartet)) << f.erwartet;
    EXPECT_EQ(Str(2.25), " 2.25");
    EXPECT_EQ(Str(*Currency::parseInvariant("7")), " 7");
    EXPECT_EQ(fehlerVon([] { Str(Null); }), 94);
    EXPECT_EQ(fehlerVon([] { Str(QVariant("abc")); }), 13);
}

TEST(Datum, DateSerialCarriesMonthsAndDays)
{
    struct Fall {
        int j, m, t;
        QDate erwartet;
    };
    // Months and days outside their range carry over: month 13 is the next January, month 0 the
    // December before, and day 0 the last day of the previous month. Month -12 of 2024 lies twelve
    // months before December 2023, so it is December 2022. Two-digit years up to 29 fall in the
    // 2000s and those from 30 on in the 1900s.
    const Fall faelle[] = {
        {2024, 13, 1, d(2025, 1, 1)},
        {2024, 3, 0, d(2024, 2, 29)},
        {2023, 3, 0, d(2023, 2, 28)},
        {2024, 0, 1, d(2023, 12, 1)},
        {2024, -1, 15, d(2023, 11, 15)},
        {2024, 1, -1, d(2023, 12, 30)},
        {2024, 2, 30, d(2024, 3, 1)},
        {2024, 1, 366, d(2024, 12, 31)},
        {2024, 25, 1, d(2026, 1, 1)},
        {2024, -12, 1, d(2022, 12, 1)},
        {24, 5, 1, d(2024, 5, 1)},
        {99, 12, 31, d(1999, 12, 31)},
        {30, 1, 1, d(1930, 1, 1)},
        {29, 1, 1, d(2029, 1, 1)},
        {9999, 12, 31, d(9999, 12, 31)},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DateSerial(f.j, f.m, f.t), f.erwartet) << f.j << "/" << f.m << "/" << f.t;
    EXPECT_EQ(fehlerVon([] { DateSerial(9999, 12, 32); }), 5);
    // Day 0 of January 100 would be 31 December 99, below the smallest year allowed.
    EXPECT_EQ(fehlerVon([] { DateSerial(100, 1, 0); }), 5);
}

TEST(Datum, DateAddClampsToTheMonthEnd)
{
    struct Fall {
        const char* intervall;
        qint64 anzahl;
        QDate von;
        QDate erwartet;
    };
    // When the target month is shorter, the day is cut to its end: 31 January plus one month is 29
    // February 2024. A quarter is three months, so 30 November leads to 28 February. "y" and "w"
    // both add single days, "ww" whole weeks, and the letter's case does not matter.
    const Fall faelle[] = {
        {"m", 1, d(2024, 1, 31), d(2024, 2, 29)},
        {"m", 1, d(2023, 1, 31), d(2023, 2, 28)},
        {"m", -1, d(2024, 3, 31), d(2024, 2, 29)},
        {"m", 13, d(2024, 1, 31), d(2025, 2, 28)},
        {"q", 1, d(2024, 11, 30), d(2025, 2, 28)},
        {"yyyy", 1, d(2024, 2, 29), d(2025, 2, 28)},
        {"yyyy", -4, d(2024, 2, 29), d(2020, 2, 29)},
        {"d", -1, d(2024, 3, 1), d(2024, 2, 29)},
        {"ww", 2, d(2024, 12, 25), d(2025, 1, 8)},
        {"y", 1, d(2024, 12, 31), d(2025, 1, 1)},
        {"w", 1, d(2024, 12, 31), d(2025, 1, 1)},
        {"M", 2, d(2024, 12, 31), d(2025, 2, 28)},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DateAdd(f.intervall, f.anzahl, f.von), f.erwartet) << f.intervall << " " << f.anzahl;

    const QDateTime t(d(2024, 12, 31), QTime(23, 30, 0));
    // "n" stands for minutes, because "m" already means months.
    EXPECT_EQ(DateAdd("n", 45, t), QDateTime(d(2025, 1, 1), QTime(0, 15)));
    EXPECT_EQ(DateAdd("h", -24, t), QDateTime(d(2024, 12, 30), QTime(23, 30)));
    // 84600 seconds are 23.5 hours, which leads from 23:30 back to midnight of the same day.
    EXPECT_EQ(DateAdd("s", -84600, t), QDateTime(d(2024, 12, 31), QTime(0, 0)));
    EXPECT_EQ(DateAdd("m", 2, t), QDateTime(d(2025, 2, 28), QTime(23, 30)));
    EXPECT_EQ(fehlerVon([] { DateAdd("x", 1, d(2024, 1, 1)); }), 5);
    EXPECT_EQ(fehlerVon([] { DateAdd("yyyy", 8000, d(2024, 1, 1)); }), 5);
}

TEST(Datum, DateDiffCountsBoundariesCrossed)
{
    struct Fall {
        const char* intervall;
        QDate a;
        QDate b;
        qint64 erwartet;
    };
    // The count is of calendar boundaries, not of elapsed time: one day from 31 December to 1
    // January is a whole year, while 1 January to 31 December is none. "w" differs, counting full
    // spans of seven days, so 13 days give 1. "ww" counts the week starts passed.
    const Fall faelle[] = {
        {"yyyy", d(2024, 12, 31), d(2025, 1, 1), 1},
        {"yyyy", d(2024, 1, 1), d(2024, 12, 31), 0},
        {"yyyy", d(2025, 1, 1), d(2024, 12, 31), -1},
        {"m", d(2024, 1, 31), d(2024, 2, 1), 1},
        {"m", d(2024, 1, 1), d(2024, 1, 31), 0},
        {"m", d(2023, 11, 15), d(2024, 2, 14), 3},
        {"q", d(2024, 3, 31), d(2024, 4, 1), 1},
        {"q", d(2024, 1, 1), d(2024, 3, 31), 0},
        {"d", d(2024, 2, 28), d(2024, 3, 1), 2},
        {"d", d(2024, 3, 1), d(2024, 2, 28), -2},
        {"w", d(2024, 1, 1), d(2024, 1, 14), 1},
        {"w", d(2024, 1, 14), d(2024, 1, 1), -1},
        // 6.1.2024 is a Saturday; the Sunday after it starts a week
        {"ww", d(2024, 1, 6), d(2024, 1, 7), 1},
        {"ww", d(2024, 1, 7), d(2024, 1, 13), 0},
        {"ww", d(2024, 1, 13), d(2024, 1, 6), -1},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DateDiff(f.intervall, f.a, f.b), f.erwartet)
            << f.intervall << " " << f.a.toString().toStdString() << " " << f.b.toString().toStdString();
    EXPECT_EQ(DateDiff("ww", d(2024, 1, 7), d(2024, 1, 8), 2), 1);  // weeks from Monday

    const QDateTime a(d(2024, 1, 1), QTime(10, 59, 59));
    // One second is enough for an hour, because 11:00 is crossed.
    EXPECT_EQ(DateDiff("h", a, QDateTime(d(2024, 1, 1), QTime(11, 0, 0))), 1);
    EXPECT_EQ(DateDiff("n", a, QDateTime(d(2024, 1, 1), QTime(11, 0, 0))), 1);
    EXPECT_EQ(DateDiff("s", a, QDateTime(d(2024, 1, 2), QTime(10, 59, 59))), 86400);
    // Counting hours by number from midnight of 2 January, hour 24, back to hour 10 gives -14,
    // although only a little over 13 hours have passed.
    EXPECT_EQ(DateDiff("h", QDateTime(d(2024, 1, 2), QTime(0, 0)), a), -14);
    EXPECT_EQ(fehlerVon([] { DateDiff("x", d(2024, 1, 1), d(2024, 1, 2)); }), 5);
}

TEST(Datum, WeekdayAndParts)
{
    const QDate sonntag = d(2024, 1, 7);
    EXPECT_EQ(Weekday(sonntag), 1);
    EXPECT_EQ(Weekday(d(2024, 1, 6)), 7);
    // The second argument names the first day of the week, with 2 for Monday, so Sunday becomes
    // the seventh day.
    EXPECT_EQ(Weekday(sonntag, 2), 7);
    EXPECT_EQ(Weekday(d(2024, 1, 8), 2), 1);
    EXPECT_EQ(Weekday(d(2024, 1, 8), 0), 1);  // the system's first day: Monday
    EXPECT_EQ(Year(sonntag), 2024);
    EXPECT_EQ(Month(sonntag), 1);
    EXPECT_EQ(Day(sonntag), 7);
    const QDateTime t(sonntag, QTime(13, 14, 15));
    // The three parts are packed into one number, 13:14:15 as 131415, so one comparison covers
    // them all.
    EXPECT_EQ(Hour(t) * 10000 + Minute(t) * 100 + Second(t), 131415);
}

TEST(Datum, TextsThatAreDates)
{
    struct Fall {
        const char* text;
        std::optional<QDateTime> erwartet;
    };
    // Text without a year takes the current one, so the expected value for "24.12." has to be
    // worked out at run time.
    const int jahr = QDate::currentDate().year();
    // A text holding only a time lands on day 0, 30 December 1899. "1.5" stays a number and is not
    // taken as 1 May, while "24.12." with its closing point is a date. Days and hours that do not
    // exist are refused, not carried over.
    const Fall faelle[] = {
        {"31.12.2024", QDateTime(d(2024, 12, 31), QTime(0, 0))},
        {"1.2.24", QDateTime(d(2024, 2, 1), QTime(0, 0))},
        {"31.12.99", QDateTime(d(1999, 12, 31), QTime(0, 0))},
        {" 2024-12-31 ", QDateTime(d(2024, 12, 31), QTime(0, 0))},
        {"2024-12-31T10:20:30", QDateTime(d(2024, 12, 31), QTime(10, 20, 30))},
        {"31.12.2024 23:59", QDateTime(d(2024, 12, 31), QTime(23, 59))},
        {"24.12.", QDateTime(d(jahr, 12, 24), QTime(0, 0))},
        {"12:30", QDateTime(d(1899, 12, 30), QTime(12, 30))},
        {"29.02.2023", std::nullopt},
        {"31.04.2024", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"31.12.2024 25:00", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"T12:30", std::nullopt},
        {"31.12.2024 ", QDateTime(d(2024, 12, 31), QTime(0, 0))},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(datumAusText(f.text), f.erwartet) << f.text;
        // IsDate must agree with the parser on every row.
        EXPECT_EQ(IsDate(QString(f.text)), f.erwartet.has_value()) << f.text;
    }
    EXPECT_TRUE(IsDate(d(2024, 1, 1)));
    EXPECT_FALSE(IsDate(QVariant()));
    // A number is no date for IsDate, although CDate accepts the same 45292.
    EXPECT_FALSE(IsDate(45292));
}
