#include "core/geschaeftsjahr.h"

#include <gtest/gtest.h>

TEST(Geschaeftsjahr, JederTagLiegtInSeinemJahrUndMonat)
{
    // Every day of three calendar years against every first month: the booking year's bounds
    // hold the day, and its fiscal month is the count of months since the year began.
    for (int start = 1; start <= 12; ++start) {
        const Geschaeftsjahr gj(start);
        for (QDate d(2019, 1, 1); d <= QDate(2021, 12, 31); d = d.addDays(1)) {
            const int jahr = gj.buchungsjahr(d);
            ASSERT_LE(gj.beginn(jahr), d) << start << " " << d.toString(Qt::ISODate).toStdString();
            ASSERT_GE(gj.ende(jahr), d) << start << " " << d.toString(Qt::ISODate).toStdString();
            const QDate b = gj.beginn(jahr);
            const int f = (d.year() - b.year()) * 12 + d.month() - b.month() + 1;
            ASSERT_EQ(gj.fiskalMonat(d.month()), f);
            ASSERT_EQ(gj.kalenderMonat(f), d.month());
            ASSERT_LE(gj.monatsErster(jahr, f), d);
            ASSERT_GE(gj.monatsLetzter(jahr, f), d);
        }
    }
}

TEST(Geschaeftsjahr, RegelnDesMandanten)
{
    EXPECT_EQ(Geschaeftsjahr::von(false, 4), Geschaeftsjahr(1));   // not deviating: January
    EXPECT_EQ(Geschaeftsjahr::von(true, 4).startmonat(), 4);
    EXPECT_EQ(Geschaeftsjahr(0), Geschaeftsjahr(1));
    EXPECT_EQ(Geschaeftsjahr(13), Geschaeftsjahr(1));

    const Geschaeftsjahr april(4);
    EXPECT_EQ(april.buchungsjahr(QDate(2021, 3, 31)), 2020);
    EXPECT_EQ(april.buchungsjahr(QDate(2021, 4, 1)), 2021);
    EXPECT_EQ(april.ganzesJahr(2020), (Zeitspanne{QDate(2020, 4, 1), QDate(2021, 3, 31)}));
    // Outside 1..12: the month before and after the year, across the turn of the year.
    EXPECT_EQ(Geschaeftsjahr(1).monatsErster(2020, 0), QDate(2019, 12, 1));
    EXPECT_EQ(Geschaeftsjahr(12).monatsLetzter(2020, 13), QDate(2021, 12, 31));
    EXPECT_EQ(april.monate(2020, 10, 12), (Zeitspanne{QDate(2021, 1, 1), QDate(2021, 3, 31)}));

    struct Fall { int code; Zeitspanne erwartet; };
    for (const Fall& f : {Fall{0, {QDate(2020, 4, 1), QDate(2021, 3, 31)}}, Fall{12, {QDate(2021, 3, 1), QDate(2021, 3, 31)}},
                          Fall{16, {QDate(2021, 1, 1), QDate(2021, 3, 31)}}, Fall{17, {QDate(2020, 3, 1), QDate(2020, 3, 31)}}})
        EXPECT_EQ(april.periode(2020, f.code), f.erwartet) << f.code;
}
