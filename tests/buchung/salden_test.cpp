#include "mandantfixture.h"

#include "buchung/salden.h"

using namespace buchung;

class SaldenTest : public MandantTest {};

TEST_F(SaldenTest, VorsaldoBuchungNeusaldo)
{
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2020, 500, 0)"));
    buchen({1, QDate(2020, 1, 5), "1200", "8400", "", 200, 200, 0, false});   // income: 1200 debit
    buchen({2, QDate(2020, 2, 5), "1200", "4100", "", 50, 50, 0, true});      // expense: 1200 credit
    buchen({3, QDate(2020, 3, 9), "1200", "8400", "", 30, 30, 0, false});     // same day as the booking
    buchen({4, QDate(2020, 3, 1), "4100", "1200", "", 10, 10, 0, false});     // 1200 as Gegenkonto: credit
    buchen({5, QDate(2020, 3, 10), "1200", "8400", "", 999, 999, 0, false});  // later: not counted
    buchen({6, QDate(2019, 3, 1), "1200", "8400", "", 999, 999, 0, false});   // previous year: not counted
    buchen({7, QDate(2020, 3, 9), "1200", "8400", "1776", 77, 77, 0, false}); // the booking as stored

    BuchungsSatz b;
    b.LfdNr = 7;
    b.Belegdatum = QDate(2020, 3, 9);
    b.Ausgangskonto = QStringLiteral("1200");
    b.Gegenkonto = QStringLiteral("8400");
    b.UStKonto = QStringLiteral("1776");
    b.Brutto = geld(119);
    b.Netto = geld(100);
    b.UStBetrag = geld(19);
    const Kontosalden bank = kontosaldenErmitteln(QStringLiteral("1200"), b);
    EXPECT_EQ(bank.soll[0], geld(670));
    EXPECT_EQ(bank.haben[0], geld(0));
    EXPECT_EQ(bank.soll[1], geld(119));
    EXPECT_EQ(bank.soll[2], geld(789));

    const Kontosalden ust = kontosaldenErmitteln(QStringLiteral("1776"), b);
    EXPECT_EQ(ust.haben[1], geld(19));
    EXPECT_EQ(ust.haben[2], geld(19));

    b.EA = true;   // the same as an expense turns the sides round
    const Kontosalden erloes = kontosaldenErmitteln(QStringLiteral("8400"), b);
    EXPECT_EQ(erloes.haben[0], geld(230));
    EXPECT_EQ(erloes.soll[1], geld(100));
    EXPECT_EQ(erloes.haben[2], geld(130));
}

TEST_F(SaldenTest, SpeicherLiestVorsaldoEinmalJeKontoUndDatum)
{
    buchen({1, QDate(2020, 1, 5), "1200", "8400", "", 200, 200, 0, false});
    BuchungsSatz b;
    b.Belegdatum = QDate(2020, 3, 9);
    b.Ausgangskonto = QStringLiteral("1200");
    b.Gegenkonto = QStringLiteral("8400");
    b.Brutto = b.Netto = geld(10);
    Saldenspeicher speicher;
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b).soll[2], geld(210));
    buchen({2, QDate(2020, 1, 6), "1200", "8400", "", 1000, 1000, 0, false});
    b.Brutto = b.Netto = geld(20);   // a keystroke: the amount follows, the journal is not read again
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b).soll[2], geld(220));
    b.Belegdatum = QDate(2020, 3, 10);   // another date reads again
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b).soll[2], geld(1220));
    b.Belegdatum = QDate(2020, 3, 9);
    speicher.leeren();
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b).soll[2], geld(1220));
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b).soll[2], kontosaldenErmitteln(QStringLiteral("1200"), b).soll[2]);
}

// A booking changed into a later month: its stored amounts are in the month sums before that
// month and are taken out again.
TEST_F(SaldenTest, GeaenderteBuchungAusFruehererMonatZaehltNichtMit)
{
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2020, 500, 0)"));
    buchen({1, QDate(2020, 1, 5), "1200", "8400", "", 200, 200, 0, false});
    buchen({2, QDate(2020, 2, 20), "1200", "8400", "", 40, 40, 0, false});   // the booking, as stored
    buchen({3, QDate(2020, 3, 2), "4100", "1200", "", 10, 10, 0, false});    // earlier in the month
    buchen({4, QDate(2020, 3, 20), "1200", "8400", "", 999, 999, 0, false}); // later in the month
    BuchungsSatz b;
    b.LfdNr = 2;
    b.Belegdatum = QDate(2020, 3, 9);
    b.Ausgangskonto = QStringLiteral("1200");
    b.Gegenkonto = QStringLiteral("8400");
    b.Brutto = b.Netto = geld(40);
    EXPECT_EQ(kontosaldenErmitteln(QStringLiteral("1200"), b).soll[0], geld(690));   // 500 + 200 - 10
    b.Belegdatum = QDate(2020, 2, 25);   // the same month as stored
    EXPECT_EQ(kontosaldenErmitteln(QStringLiteral("1200"), b).soll[0], geld(700));
    b.Belegdatum = QDate(2020, 1, 31);   // before it was stored
    EXPECT_EQ(kontosaldenErmitteln(QStringLiteral("1200"), b).soll[0], geld(700));
}

// On the booking's day only the rows before it in the journal's order count: date, then the
// document number as text (a row without one first), then LfdNr.
TEST_F(SaldenTest, VorsaldoZaehltAmSelbenTagNurWasImJournalDavorSteht)
{
    auto zeile = [](int lfd, const char* beleg, double betrag) {
        JournalZeile z{lfd, QDate(2020, 12, 31), "1200", "8400", "", betrag, betrag, 0, false};
        z.Belegnummer = QString::fromLatin1(beleg);
        return z;
    };
    buchen(zeile(10, "0005", 1));     // lower number, lower LfdNr
    buchen(zeile(20, "0004", 2));     // lower number, higher LfdNr
    buchen(zeile(5, "", 4));          // no number
    buchen(zeile(12, "0007", 8));     // same number, lower LfdNr
    buchen(zeile(30, "0007", 16));    // same number, higher LfdNr: after it
    buchen(zeile(3, "0008", 32));     // higher number: after it
    buchen({40, QDate(2020, 12, 30), "1200", "8400", "", 64, 64, 0, false});   // the day before
    BuchungsSatz b;
    b.LfdNr = 25;
    b.Belegdatum = QDate(2020, 12, 31);
    b.Ausgangskonto = QStringLiteral("1200");
    b.Gegenkonto = QStringLiteral("8400");
    b.Brutto = b.Netto = geld(100);
    EXPECT_EQ(kontosaldenErmitteln(QStringLiteral("1200"), b, QStringLiteral("0007")).soll[0], geld(1 + 2 + 4 + 8 + 64));
    // A booking of the day without a number stands after the rows without one of lower LfdNr only.
    EXPECT_EQ(kontosaldenErmitteln(QStringLiteral("1200"), b, QString()).soll[0], geld(4 + 64));
    Saldenspeicher speicher;
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b, QStringLiteral("0009")).soll[0], geld(127));
    // Another number reads again.
    EXPECT_EQ(speicher.fuer(QStringLiteral("1200"), b, QStringLiteral("0004")).soll[0], geld(4 + 2 + 64));
}
