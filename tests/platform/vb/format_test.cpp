/*
 * Checks a Format function that turns numbers, money, dates, booleans and text into display text
 * by Visual Basic patterns. Most tests hand a table of value, pattern and expected text to
 * pruefen(). Rounding is away from zero on decimal digits, a pattern may have sections chosen by
 * sign, zero and null, and named formats take the place of patterns. Two shared settings supply
 * separators and decimal places, so the test that changes them restores both. Values beyond the
 * valid range are expected to raise error 6.
 */
#include "platform/vb/currency.h"
#include "platform/vb/format.h"
#include "platform/vb/zahlenschreibweise.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fehlervon.h"

using vb::Currency;
using vb::Format;

namespace {

struct Fall {
    // A QVariant, because the stored type decides the treatment: a bool, a Currency, a date and a
    // double can print differently under the same pattern.
    QVariant wert;
    std::string muster;
    std::string erwartet;
};

void pruefen(const std::vector<Fall>& faelle)
{
    // EXPECT lets the rows after a failure run as well; the message names value and pattern
    // because all rows share this line.
    for (const Fall& f : faelle)
        EXPECT_EQ(Format(f.wert, QString::fromStdString(f.muster)), QString::fromStdString(f.erwartet))
            << "Wert " << f.wert.toString().toStdString() << " Muster " << f.muster;
}

// Takes the raw count, so geld(1250) is 0.125. That reaches the extreme amounts without going
// through a double.
QVariant geld(qint64 zehntausendstel) { return QVariant::fromValue(Currency::fromRaw(zehntausendstel)); }

// The sections stand for positive, negative, zero and null. A negative section gets no automatic
// minus sign, so here only the H shows the sign. A backslash makes the next character literal.
const char* const kBetragSH = "###,###,##0.00 \\S;###,###,##0.00 \\H;0.00 \\±;0.00 \\±";

} // namespace

TEST(Format, Zahlenmuster)
{
    // "0" forces a digit and "#" shows one only if needed, so "##0.00##" gives two to four places.
    // Digits fill the places from the right around literals, which makes 1234 "12-34", and surplus
    // digits on the left are kept.
    pruefen({
        {1234.5, "#,##0.00", "1.234,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0, "#,##0.00", "0,00"},
        {1234567.891, "###,###,##0.00", "1.234.567,89"},
        {999.999, "#,##0.00", "1.000,00"},
        {0.5, "#.##", ",5"},
        {5, "0.##", "5,"},                 // the point stays, as the old runtime showed it
        {0, "#", ""},
        {1234.5678, "##0.00##", "1234,5678"},
        {1234.5, "##0.00##", "1234,50"},
        {1.23456, "##0.00##", "1,2346"},
        {5, "#000", "005"},
        {1234, "#000", "1234"},
        {7, "00:", "07:"},
        {1234, "00-00", "12-34"},
        {12.5, ".00", "12,50"},
        {1234567, "#,##0,", "1.235"},      // a comma behind the digits divides by 1000
        {1234567, "0,,", "1"},
    });
}

TEST(Format, RundetHalbWegVonNull)
{
    // The last digit is decided on the decimal text, so 2.675 gives 2,68 and 0.145 as a percentage
    // 15%. The lowest Currency rounds to -922337203685478, which no Currency can hold, so the
    // rounded number cannot be stored back in that type.
    pruefen({
        {12.345, "0.00", "12,35"},
        {-12.345, "0.00", "-12,35"},
        {2.675, "0.00", "2,68"},
        {0.5, "0", "1"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0,00"},          // no minus sign in front of a zero
        {geld(1250), "0.00", "0,13"},      // Currency 0,125: away from zero, not to even
        {geld(-1250), "0.00", "-0,13"},
        {geld(12345000), "#,##0.00", "1.234,50"},
        {geld(std::numeric_limits<qint64>::max()), "#,##0.0000", "922.337.203.685.477,5807"},
        {geld(1234), "0.00%", "12,34%"},
        {0.145, "0%", "15%"},
        {geld(std::numeric_limits<qint64>::min()), "0", "-922337203685478"},
        {geld(std::numeric_limits<qint64>::min()), "#,##0.0000", "-922.337.203.685.477,5808"},
        {geld(std::numeric_limits<qint64>::min()), "0.000", "-922337203685477,581"},
        {geld(std::numeric_limits<qint64>::min()), "", "-922337203685477,5808"},
        {QDate(), "dd.mm.yyyy", ""},
    });
}

TEST(Format, AbschnitteUndLiterale)
{
    // An empty variant is null and differs from zero: it uses the fourth section, and without one
    // the result is empty.
    QVariant null;
    // An empty section and one holding a blank are different things. Zero under "## Jahre;; ; "
    // prints the blank, while an empty zero section falls back to the first, giving "Offen(0)". An
    // empty fourth section does not fall back, so null gives no text there.
    pruefen({
        {5, "## Jahre;; ; ", "5 Jahre"},
        {-5, "## Jahre;; ; ", "-5 Jahre"},   // empty negative section: the positive one with a sign
        {0, "## Jahre;; ; ", " "},
        {null, "## Jahre;; ; ", " "},
        {3, "\\O\\f\\f\\e\\n\\(#0);\\Z\\u;;", "Offen(3)"},
        {-1, "\\O\\f\\f\\e\\n\\(#0);\\Z\\u;;", "Zu"},
        {0, "\\O\\f\\f\\e\\n\\(#0);\\Z\\u;;", "Offen(0)"},   // empty zero section: the positive one
        {null, "\\O\\f\\f\\e\\n\\(#0);\\Z\\u;;", ""},
        {null, "###0;;;0", "0"},
        {12, "###0;;;0", "12"},
        {1234.5, kBetragSH, "1.234,50 S"},
        {-1234.5, kBetragSH, "1.234,50 H"},
        {0, kBetragSH, "0,00 ±"},
        {null, kBetragSH, "0,00 ±"},
        {-3.5, "0.0;(0.0)", "(3,5)"},
        {1234.5, "#,##0.00 \"EUR\"", "1.234,50 EUR"},
        {1234.5, "###,##0.00 EUR/m²", "1.234,50 EUR/m²"},
        {12.5, "#,##0.00## m²", "12,50 m²"},
        {0.05, "+####0.00%;-####0.00%; ; ", "+5,00%"},
        {-0.05, "+####0.00%;-####0.00%; ; ", "-5,00%"},
        {0, "+####0.00%;-####0.00%; ; ", " "},
        {0.1234, "0.00%", "12,34%"},
        {null, "0.00", ""},
    });
}

TEST(Format, WahrheitswerteUndTexte)
{
    // True counts as -1 and false as 0, so true picks the negative section, "Ausgabe". Text is
    // used as a number only if all of it is one: "12abc" comes back unchanged. A date pattern
    // reads the text as a date.
    pruefen({
        {false, "\\E\\i\\n\\n\\a\\h\\m\\e;\\A\\u\\s\\g\\a\\b\\e", "Einnahme"},
        {true, "\\E\\i\\n\\n\\a\\h\\m\\e;\\A\\u\\s\\g\\a\\b\\e", "Ausgabe"},
        {true, "0", "-1"},
        {false, "0", "0"},
        {QString("1234,5"), "#,##0.00", "1.234,50"},   // numeric text formats as a number
        {QString("abc"), "0.00", "abc"},
        {QString("12abc"), "0", "12abc"},
        {QString("31.12.2024"), "yyyy", "2024"},
    });
}

TEST(Format, BenannteFormate)
{
    const QDate d(2024, 12, 31);
    // The names work in any case, as "yes/no" shows. For the yes/no kinds zero is the negative
    // answer, and both 1 and -1 give the positive one. "General Number" shows 0.1 + 0.2 as 0,3,
    // without the binary remainder.
    pruefen({
        {1234.5, "Currency", "1.234,50 €"},
        {-1234.5, "Currency", "-1.234,50 €"},
        {1234.5, "Fixed", "1234,50"},
        {1234.5, "Standard", "1.234,50"},
        {0.123456, "Standard", "0,12"},
        {0.1234, "Percent", "12,34%"},
        {1234.5, "General Number", "1234,5"},
        {0.1 + 0.2, "General Number", "0,3"},
        {geld(12345000), "General Number", "1234,5"},
        {true, "Yes/No", "Ja"},
        {0, "yes/no", "Nein"},
        {-1, "True/False", "Wahr"},
        {false, "True/False", "Falsch"},
        {1, "On/Off", "Ein"},
        {0, "On/Off", "Aus"},
        {d, "Short Date", "31.12.2024"},
        {d, "Long Date", "Dienstag, 31. Dezember 2024"},
    });
}

TEST(Format, Datumsmuster)
{
    const QDate d(2024, 3, 5);   // a Tuesday
    const QDateTime t(d, QTime(14, 7, 9));
    // "m" normally means the month; next to hours or seconds it turns into the minute, while "n"
    // is the minute anywhere. Numbers count days from 30.12.1899 with the fraction as time of day,
    // so 45000.5 is at noon and 1.1.1900 is 2.
    pruefen({
        {d, "d.m.yy", "5.3.24"},
        {d, "dd.mm.yyyy", "05.03.2024"},
        {d, "DD.MM.YYYY", "05.03.2024"},
        {d, "ddd, dd. mmm yyyy", "Di, 05. Mrz 2024"},
        {d, "dddd, d. mmmm yyyy", "Dienstag, 5. März 2024"},
        {d, "mm-dd-yyyy", "03-05-2024"},
        {d, "yyyymmdd", "20240305"},
        {d, "dd/mm/yyyy", "05.03.2024"},      // "/" is the date separator
        {d, "\\d\\e\\r d.", "der 5."},
        {t, "hh:mm:ss", "14:07:09"},         // m after h is the minute
        {t, "mm:ss", "07:09"},               // and so before seconds
        {t, "hhnnss", "140709"},
        {t, "h:n:s", "14:7:9"},
        {t, "dd.mm.yyyy hh:nn", "05.03.2024 14:07"},
        {45000.5, "dd.mm.yyyy hh:nn", "15.03.2023 12:00"},   // a number read as a date
        {QDate(1900, 1, 1), "0", "2"},                       // a date read as a number
    });

    const char* const monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                  "August", "September", "Oktober", "November", "Dezember"};
    const char* const kurz[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    for (int m = 1; m <= 12; ++m) {
        // fromUtf8 is needed for the umlaut in "März"; m - 1 maps month 1 to the first entry.
        EXPECT_EQ(Format(QDate(2024, m, 1), "mmmm"), QString::fromUtf8(monate[m - 1]));
        EXPECT_EQ(Format(QDate(2024, m, 1), "mmm"), QString::fromUtf8(kurz[m - 1]));
    }
    const char* const tage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    const char* const tageKurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    // 4 March 2024 is a Monday, so the seven days from there match lists that begin with Monday.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Format(QDate(2024, 3, 4 + i), "dddd"), QString::fromUtf8(tage[i]));
        EXPECT_EQ(Format(QDate(2024, 3, 4 + i), "ddd"), QString::fromUtf8(tageKurz[i]));
    }
}

TEST(Format, OhneMuster)
{
    // Without a pattern each type takes its plain German text. A date prints no time unless it
    // carries one, and text passes through untouched.
    pruefen({
        {QVariant(), "", ""},
        {QDate(2024, 3, 5), "", "05.03.2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "", "05.03.2024 14:07:09"},
        {1234.5, "", "1234,5"},
        {geld(-5000), "", "-0,5"},
        {42, "", "42"},
        {QString("1234,50"), "", "1234,50"},
        {true, "", "Wahr"},
    });
}

TEST(Format, TrennzeichenAusDerZahlenschreibweise)
{
    const vb::Zahlenschreibweise alt = vb::zahlenschreibweise();
    // With these separators "/" in a pattern must still print a slash, and "Short Date" follows
    // the date layout given here.
    vb::setZahlenschreibweise({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("MM/dd/yyyy")});
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(Format(QDate(2024, 3, 5), "Short Date"), "03/05/2024");
    EXPECT_EQ(Format(QDate(2024, 3, 5), "dd/mm/yyyy"), "05/03/2024");
    vb::setZahlenschreibweise(alt);

    const vb::Gebietsschema g = vb::gebietsschema();
    // The leading number sets the decimal places of "Standard" and "Currency". With 3 the value 2
    // becomes "2,000 €"; with 0 below, 1234.5 rounds to "1.235" and the decimal mark goes as well.
    vb::setGebietsschema({3, QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd.MM.yyyy")});
    EXPECT_EQ(Format(0.123456, "Standard"), "0,123");
    EXPECT_EQ(Format(2, "Currency"), "2,000 €");
    vb::setGebietsschema({0, QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd.MM.yyyy")});
    EXPECT_EQ(Format(1234.5, "Standard"), "1.235");
    vb::setGebietsschema(g);
}

// Values no date or number of the old runtime can hold overflow instead of reading beyond tables
// or texts.
TEST(Format, UnmoeglicheWerteLaufenUeber)
{
    const double unendlich = std::numeric_limits<double>::infinity();
    struct Unmoeglich { QVariant wert; const char* muster; };
    // Covers day counts past either end of the calendar, numbers too large for a 64-bit integer,
    // infinities and NaN. "1e400" is text whose number exceeds the Double range. The empty pattern
    // shows that infinity is refused without any formatting instructions too.
    for (const Unmoeglich& f : {Unmoeglich{3.0e6, "dd.mm.yyyy"}, Unmoeglich{-7.0e5, "dddd mmmm"},
                                Unmoeglich{1.0e300, "Short Date"}, Unmoeglich{-1.0e20, "Long Date"},
                                Unmoeglich{9.3e18, "yyyy"}, Unmoeglich{unendlich, "#,##0.00000"},
                                Unmoeglich{-unendlich, "0.00"}, Unmoeglich{std::nan(""), "0.0000000"},
                                Unmoeglich{unendlich, ""}, Unmoeglich{QString("1e400"), "dd.mm.yyyy"}}) {
        SCOPED_TRACE(f.muster);
        EXPECT_EQ(fehlerVon([&] { Format(f.wert, QString::fromUtf8(f.muster)); }), 6) << f.wert.toString().toStdString();
    }
    // the edges of the date range still show
    pruefen({{2958465.0, "dd.mm.yyyy", "31.12.9999"}, {-657434.0, "dd.mm.yyyy", "01.01.0100"}});
}

// Percent signs and scaling commas move the decimal point on the number's own digits: values
// near the end of the Double range, and many places, give their full text.
TEST(Format, GrosseWerteUndVieleStellen)
{
    // -5.09e306 times 100 would exceed the largest double, about 1.8e308, so the point has to move
    // within the digits: 509 and 306 zeros. Likewise 200 percent signs append 400 zeros, and 100
    // commas push 1234567 down to 0. Rounding may add a leading digit, as 9.96 becomes "10,0".
    pruefen({
        {-5.09e306, "%0000000000000.000000000", "-%509" + std::string(306, '0') + ",000000000"},
        {5, "0.00" + std::string(200, '%'), "5" + std::string(400, '0') + ",00" + std::string(200, '%')},
        {1e300, "0", "1" + std::string(300, '0')},
        {0.1, "0.0000000000000000000000", "0,1000000000000000000000"},
        // A Double shows its 15 significant digits, as its text does.
        {1.0 / 3, "0.00000000000000000000", "0,33333333333333300000"},
        {2.5e-7, "0.000000", "0,000000"},
        {5e-7, "0.000000", "0,000001"},
        {0.999, "0.0", "1,0"},
        {9.96, "#0.0", "10,0"},
        {1234567, "0" + std::string(100, ','), "0"},
        {geld(std::numeric_limits<qint64>::max()), "0.000000", "922337203685477,580700"},
        {geld(std::numeric_limits<qint64>::min()), "0.00%", "-92233720368547758,08%"},
    });
}

TEST(Format, BenannteDatumsUndZeitformate)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QDate d(2024, 12, 31);
    // "General Date" leaves out the part a value lacks: a date alone has no time, a time alone no
    // date. "Medium Time" uses the twelve-hour clock without a marker, so 00:30 reads 12:30. Text
    // that is no date comes back as it is, and null gives nothing.
    pruefen({
        {t, "General Date", "05.03.2024 14:07:09"},
        {d, "General Date", "31.12.2024"},
        {QTime(14, 7, 9), "General Date", "14:07:09"},
        {45000.5, "general date", "15.03.2023 12:00:00"},
        {t, "Long Date", "Dienstag, 5. März 2024"},
        {t, "Medium Date", "05-Mrz-24"},
        {QString("31.12.2024"), "Medium Date", "31-Dez-24"},
        {t, "Short Date", "05.03.2024"},
        {t, "Long Time", "14:07:09"},
        {d, "Long Time", "00:00:00"},
        {t, "Medium Time", "02:07"},
        {QTime(0, 30), "Medium Time", "12:30"},
        {t, "Short Time", "14:07"},
        {QVariant(), "Long Time", ""},
        {QString("abc"), "Short Time", "abc"},
    });
}

TEST(Format, QuartalWocheUndJahrestag)
{
    const QDate d(2024, 3, 5);   // a Tuesday, day 65; 1 January 2024 was a Monday
    // Week 1 ends with the first Saturday however short it is: in 2024 it runs from Monday 1 to
    // Saturday 6 January, and the 7th starts week 2. Day 65 is 31 + 29 + 5. Letters beyond the
    // longest code begin a new one: six of the seven "d" give the long date and the last adds the
    // day, "5".
    pruefen({
        {d, "q", "1"},
        {QDate(2024, 12, 31), "q", "4"},
        {d, "w", "3"},                      // Sunday is day 1
        {QDate(2024, 3, 3), "w", "1"},
        {d, "ww", "10"},                    // the week of 1 January is week 1, weeks begin on Sunday
        {QDate(2024, 1, 6), "ww", "1"},
        {QDate(2024, 1, 7), "ww", "2"},
        {QDate(2024, 12, 31), "ww", "53"},
        {QDate(2023, 1, 7), "ww", "1"},     // 1 January 2023 was a Sunday
        {QDate(2023, 1, 8), "ww", "2"},
        {d, "y", "65"},
        {d, "yyy", "2465"},                 // "yy" and "y"
        {d, "\\Qq.yyyy", "Q1.2024"},
        {d, "ddddddd", "Dienstag, 5. März 20245"},
    });
}
