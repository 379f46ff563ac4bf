/*
 * Checks that Hochzaehlen and Herunterzaehlen step a QVariant by one according to the type it
 * holds: text, number, currency or date. Each case puts a start value into a variant, makes the
 * call and compares the result.
 */
#include "core/belegkreislauf.h"
#include "platform/vb/currency.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct TextFall {
    const char* vorher;
    const char* hoch;   // nullptr: not checked upwards
};

} // namespace

TEST(Hochzaehlen, TexteWieEinZaehlwerk)
{
    // The last character steps first and a wrap carries to the left. In "A-99" both nines become
    // 0, the carry passes over the hyphen and A becomes B. "9999" keeps its length and loses the
    // carry. A lower-case z wraps to 0.
    const TextFall faelle[] = {
        {"0001", "0002"}, {"0009", "0010"}, {"0099", "0100"}, {"9999", "0000"}, {"A-99", "B-00"},
        {"R2020/12", "R2020/13"}, {"Az", "B0"}, {"zz", "00"}, {"A9", "B0"}, {"", ""},
    };
    for (const auto& f : faelle) {
        QVariant w = QString::fromUtf8(f.vorher);
        const QVariant r = Hochzaehlen(w);
        EXPECT_EQ(r.toString(), QString::fromUtf8(f.hoch)) << f.vorher;
        EXPECT_EQ(w, r) << "changed in place: " << f.vorher;
    }
    // An upper-case letter is not wrapped at "Z": it runs on to the next code.
    QVariant az = QStringLiteral("AZ");
    EXPECT_EQ(Hochzaehlen(az).toString(), QStringLiteral("A["));
}

TEST(Herunterzaehlen, TexteZahlenUndDaten)
{
    // Here hoch holds the expected value one step down.
    const TextFall faelle[] = {{"0010", "0009"}, {"0000", "9999"}, {"B-00", "A-99"}, {"0100", "0099"}};
    for (const auto& f : faelle) {
        QVariant w = QString::fromUtf8(f.vorher);
        EXPECT_EQ(Herunterzaehlen(w).toString(), QString::fromUtf8(f.hoch)) << f.vorher;
    }
    QVariant datum = QDate(2024, 3, 1);
    EXPECT_EQ(Herunterzaehlen(datum).toDate(), QDate(2024, 2, 29));
    QVariant zahl = 42;
    EXPECT_EQ(Herunterzaehlen(zahl).toInt(), 41);
}

TEST(Hochzaehlen, ZahlenDatenUndAnderes)
{
    QVariant n = 41;
    EXPECT_EQ(Hochzaehlen(n), QVariant(42));
    // One more no longer fits an int, so the result is read as 64 bits.
    QVariant gross = std::numeric_limits<int>::max();
    EXPECT_EQ(Hochzaehlen(gross).toLongLong(), qint64(std::numeric_limits<int>::max()) + 1);
    QVariant d = 1.5;
    EXPECT_DOUBLE_EQ(Hochzaehlen(d).toDouble(), 2.5);
    // Raw units are ten-thousandths, so one step adds 10000.
    QVariant geld = QVariant::fromValue(vb::Currency::fromRaw(12345));   // 1,2345
    EXPECT_EQ(Hochzaehlen(geld).value<vb::Currency>().raw(), 22345);

    QVariant silvester = QDate(2020, 12, 31);
    EXPECT_EQ(Hochzaehlen(silvester).toDate(), QDate(2021, 1, 1));
    // The result is a plain date; 13:05 is dropped.
    QVariant mitZeit = QDateTime(QDate(2020, 12, 31), QTime(13, 5));
    EXPECT_EQ(Hochzaehlen(mitZeit), QVariant(QDate(2021, 1, 1)));

    QVariant null;
    EXPECT_FALSE(Hochzaehlen(null).isValid());
    QVariant wahr = true;
    EXPECT_EQ(Hochzaehlen(wahr), QVariant(true));
}
