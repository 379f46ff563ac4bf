/*
 * Loads the yearly figures of an account, turns them into the rows of the month grid and stores
 * opening balances. The tests write bookings and opening balances into the database, load them
 * into a Jahreswerte and compare the rows from jahresZeilen, or save through JahreswerteSpeichern
 * and read the table back. Loading also moves the program's period, so it has an effect beyond the
 * structure it fills.
 */
#include "stamm/jahreswerte.h"

#include "core/zeitraum.h"
#include "stammfixture.h"

using namespace stamm;

namespace {
vb::Currency c(double d) { return vb::Currency::fromDouble(d); }
// The grid cells are variants, so the expected amounts are wrapped the same way and compared as
// Currency, not as double.
QVariant v(double d) { return QVariant::fromValue(c(d)); }
} // namespace

// The underscore keeps the fixture's name apart from the type Jahreswerte, which the using
// directive brings into the same scope.
class Jahreswerte_ : public StammTest {};

// Opening balance 100 debit, debits 300 and credits 700 in a fiscal year that starts in April.
TEST_F(Jahreswerte_, MonthsTotalsAndEndBalanceOfADeviatingFiscalYear)
{
    fiskaljahrAb(4);
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ManuellerABWert) VALUES ('1200', 2021, 100, True)"));
    // The true in this booking puts 700 on the credit side of 1200; the false in the next ones
    // puts their amounts on the debit side.
    buchen({10, QDate(2021, 4, 15), QStringLiteral("1200"), QStringLiteral("8400"), QString(), 700, 700, 0, true, {}, {}, {}, {}});
    buchen({11, QDate(2021, 5, 10), QStringLiteral("1200"), QStringLiteral("4000"), QString(), 200, 200, 0, false, {}, {}, {}, {}});
    buchen({12, QDate(2022, 2, 1), QStringLiteral("1200"), QStringLiteral("4000"), QString(), 100, 100, 0, false, {}, {}, {}, {}});
    // This booking and the next lie one day before and one day after the fiscal year. If a
    // boundary were off by a day, 999 or 888 would turn up in the totals.
    buchen({13, QDate(2021, 3, 31), QStringLiteral("1200"), QStringLiteral("4000"), QString(), 999, 999, 0, false, {}, {}, {}, {}});
    buchen({14, QDate(2022, 4, 1), QStringLiteral("1200"), QStringLiteral("4000"), QString(), 888, 888, 0, false, {}, {}, {}, {}});

    Jahreswerte j;
    ASSERT_TRUE(JahreswerteLaden(QStringLiteral("1200"), 2021, false, j));
    EXPECT_TRUE(j.manuell);
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2021, 4, 1));   // the program's period follows the year shown
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2022, 3, 31));

    const QList<JahresZeile> laufend = jahresZeilen(j, true, true, true);
    ASSERT_EQ(laufend.size(), 14);
    EXPECT_EQ(laufend[0].text, QStringLiteral("April"));
    EXPECT_EQ(laufend[0].haben, v(700));
    EXPECT_EQ(laufend[1].text, QStringLiteral("Mai"));
    EXPECT_EQ(laufend[1].soll, v(200));
    EXPECT_EQ(laufend[10].soll, v(100));    // February is fiscal month 11
    EXPECT_EQ(laufend[11].text, QStringLiteral("März"));
    EXPECT_EQ(laufend[12].text, QStringLiteral("Summe"));
    // The debit total includes the opening balance: 100 + 200 + 100 = 400. Less the 700 credit
    // this gives the balance of -300.
    EXPECT_EQ(laufend[12].soll, v(400));
    EXPECT_EQ(laufend[12].haben, v(700));
    EXPECT_EQ(laufend[12].saldo, v(-300));
    EXPECT_EQ(laufend[11].saldo, laufend[12].saldo);
    EXPECT_EQ(laufend[13].text, QStringLiteral("Endsaldo"));
    // The end balance stands on one side only: -300 appears as 300 in credit, and the debit cell
    // stays empty instead of showing zero.
    EXPECT_FALSE(laufend[13].soll.isValid());
    EXPECT_EQ(laufend[13].haben, v(300));

    const QList<JahresZeile> monatlich = jahresZeilen(j, true, false, true);
    // Without running balances a month shows its own movement only: April is 0 - 700, with the
    // opening 100 left out, and March has no bookings.
    EXPECT_EQ(monatlich[0].saldo, v(-700));
    EXPECT_EQ(monatlich[11].saldo, v(0));
    // A person account's grid has no opening balance and no end row.
    EXPECT_EQ(jahresZeilen(j, false, true, false).size(), 13);
    // The same debits without the opening balance: 200 + 100.
    EXPECT_EQ(jahresZeilen(j, false, true, false)[12].soll, v(300));
}

TEST_F(Jahreswerte_, OpeningBalanceIsStoredPerYearWithZeroAsNull)
{
    JahreswerteSpeichern(QStringLiteral("4000"), 2019, c(0), c(35.5), true);
    EXPECT_FALSE(wert(QStringLiteral("SELECT ABSoll FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2019")).isValid());
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ABHaben FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2019"))), c(35.5));
    // The existing row is updated in place, so a column the save doesn't deal with keeps its
    // content.
    EXPECT_EQ(wert(QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2019")).toString(),
              QStringLiteral("1;500;"));

    JahreswerteSpeichern(QStringLiteral("4000"), 2023, c(12), c(0), false);
    // 2019 already had a row and got no second one; only 2023 is added to the two that were there.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Kontenwerte WHERE KontoNr = '4000'")), 3);
    Jahreswerte j;
    JahreswerteLaden(QStringLiteral("4000"), 2023, false, j);
    EXPECT_EQ(j.w[0][0], c(12));
    EXPECT_FALSE(j.manuell);
    // No row for the year: zero and not fixed; an empty number reads nothing.
    JahreswerteLaden(QStringLiteral("4000"), 2030, false, j);
    // j still held 12 from 2023, so the zero proves that loading resets the structure when no row
    // is found.
    EXPECT_EQ(j.w[0][0], c(0));
    EXPECT_FALSE(JahreswerteLaden(QString(), 2020, false, j));
    // An account another workstation deleted while this one edited it gets no value (it would
    // pass to a new account of that number).
    ausfuehren(QStringLiteral("DELETE * FROM Kontenwerte WHERE KontoNr = '4000'"));
    ausfuehren(QStringLiteral("DELETE * FROM Konten WHERE KontoNr = '4000'"));
    JahreswerteSpeichern(QStringLiteral("4000"), 2023, c(12), c(0), true);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Kontenwerte WHERE KontoNr = '4000'")), 0);
}

TEST_F(Jahreswerte_, PersonAccountEndBalanceAddsTheOpeningBalance)
{
    // Debit less credit: 50 - 20 = 30.
    EXPECT_EQ(personenkontoEndsaldo(QStringLiteral("10002"), c(50), c(20)), c(30));
}
