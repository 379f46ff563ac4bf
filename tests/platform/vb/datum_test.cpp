/*
 * Checks date functions that follow Visual Basic's rules, mostly through tables of inputs and
 * expected dates. DateSerial carries surplus months and days, DateAdd clamps to the month's end,
 * and DateDiff counts calendar boundaries. Text is read strictly, and IsDate must agree with that
 * reading. Invalid arguments are seen as error 5 through the local fehlerVon().
 */
#include "platform/vb/datum.h"
#include "platform/vb/laufzeitfehler.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

int fehlerVon(const std::function<void()>& f)
{
    // Only Laufzeitfehler is turned into a number; another exception passes through and fails the
    // test.
    try {
        f();
    } catch (const Laufzeitfehler& e) {
        return e.nummer;
    }
    return 0;
}

QDate d(int j, int m, int t)
{
    return QDate(j, m, t);
}

}  // namespace

TEST(Datum, DateSerialCarriesMonthsAndDays)
{
    struct Fall {
        int j, m, t;
        QDate erwartet;
    };
    // Month 0 is December of the year before and month -12 the December before that. Day 0 is the
    // last day of the previous month, so 2024, 3, 0 gives 29 February. Two-digit years up to 29
    // belong to 2000, from 30 on to 1900.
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
    // Day 0 leads to 31 December 99, before the earliest year; the line above passes the end of
    // 9999. Carrying does not excuse a result out of range.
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
    // Month, quarter and year steps keep the day where it exists and otherwise take the month's
    // last: 31 January plus one month is 29 February 2024. "d", "y" and "w" all add days, "ww"
    // adds seven at a time, and the interval's case does not matter.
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
    EXPECT_EQ(DateAdd("n", 45, t), QDateTime(d(2025, 1, 1), QTime(0, 15)));
    EXPECT_EQ(DateAdd("h", -24, t), QDateTime(d(2024, 12, 30), QTime(23, 30)));
    // 84600 seconds are 23.5 hours, which leads from 23:30 back to midnight of the same day.
    EXPECT_EQ(DateAdd("s", -84600, t), QDateTime(d(2024, 12, 31), QTime(0, 0)));
    // A month step changes the date only and keeps the time of day.
    EXPECT_EQ(DateAdd("m", 2, t), QDateTime(d(2025, 2, 28), QTime(23, 30)));
    EXPECT_EQ(fehlerVon([] { DateAdd("x", 1, d(2024, 1, 1)); }), 5);
    // The year would be 10024, past the last one allowed.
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
    // Elapsed time does not matter: one day across New Year counts as a year, 1 January to 31
    // December as none. "w" is the exception and counts full spans of seven days, so 13 days give
    // 1, while "ww" counts the week starts passed.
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

    // One second before the full hour, so a single second more already counts as one hour and one
    // minute.
    const QDateTime a(d(2024, 1, 1), QTime(10, 59, 59));
    EXPECT_EQ(DateDiff("h", a, QDateTime(d(2024, 1, 1), QTime(11, 0, 0))), 1);
    EXPECT_EQ(DateDiff("n", a, QDateTime(d(2024, 1, 1), QTime(11, 0, 0))), 1);
    EXPECT_EQ(DateDiff("s", a, QDateTime(d(2024, 1, 2), QTime(10, 59, 59))), 86400);
    // Hour 10 against hour 24 of the same day gives -14, though only a little over 13 hours lie
    // between them.
    EXPECT_EQ(DateDiff("h", QDateTime(d(2024, 1, 2), QTime(0, 0)), a), -14);
    EXPECT_EQ(fehlerVon([] { DateDiff("x", d(2024, 1, 1), d(2024, 1, 2)); }), 5);
}

TEST(Datum, WeekdayAndParts)
{
    const QDate sonntag = d(2024, 1, 7);
    EXPECT_EQ(Weekday(sonntag), 1);
    EXPECT_EQ(Weekday(d(2024, 1, 6)), 7);
    // Counting from Monday moves Sunday from 1 to 7.
    EXPECT_EQ(Weekday(sonntag, 2), 7);
    EXPECT_EQ(Weekday(d(2024, 1, 8), 2), 1);
    EXPECT_EQ(Weekday(d(2024, 1, 8), 0), 1);  // the system's first day: Monday
    EXPECT_EQ(Year(sonntag), 2024);
    EXPECT_EQ(Month(sonntag), 1);
    EXPECT_EQ(Day(sonntag), 7);
    const QDateTime t(sonntag, QTime(13, 14, 15));
    // Packs the three parts into one number, 130000 + 1400 + 15, so one comparison covers them
    // all.
    EXPECT_EQ(Hour(t) * 10000 + Minute(t) * 100 + Second(t), 131415);
}

TEST(Datum, TextsThatAreDates)
{
    struct Fall {
        const char* text;
        std::optional<QDateTime> erwartet;
    };
    // "24.12." has no year and takes the current one, so the expected date depends on the day of
    // the run.
    const int jahr = QDate::currentDate().year();
    // Impossible days are refused here, not carried over as in DateSerial: "29.02.2023" is no
    // date. A time alone lands on 30.12.1899, day zero of the date count. Day and month need the
    // closing point, so "1.5" is refused.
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
        {"31.12.2024 ", QDateTime(d(2024, 12, 31), QTime(0, 0))},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(datumAusText(f.text), f.erwartet) << f.text;
        EXPECT_EQ(IsDate(QString(f.text)), f.erwartet.has_value()) << f.text;
    }
    EXPECT_TRUE(IsDate(d(2024, 1, 1)));
    EXPECT_FALSE(IsDate(QVariant()));
    // Counted as days, 45292 would be 1 January 2024, yet a plain number is not accepted as a
    // date.
    EXPECT_FALSE(IsDate(45292));
}
