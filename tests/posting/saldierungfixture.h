/*
 * Sets up the data that tests of opening balances and the booking-year change start from. SetUp
 * opens the client through MandantTest, moves the start of the fiscal year and then fills Mandant,
 * Konten, Kontenwerte and the journal. Tests act on that and read the balances of a year back with
 * jahr, as text lines that can be compared in one go.
 */
#pragma once
// A client with a fiscal year from April, booking year 2020, balance-carrying and result
// accounts, opening balances of 2020 and 2021 and bookings on both sides of the fiscal year.
#include "mandantfixture.h"

#include <QStringList>
#include <array>

class SaldierungTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        fiskaljahrAb(4);
        ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr, ErstesBuchungsjahr) VALUES (1, 'Haus am See', 2020, 2020)"));
        // The three flags go into Saldierung, MitNullSaldo and QXVerbindung. 1200 differs from the
        // plain accounts only in the second, 1500 only in the third, and 4400 is the one without
        // Saldierung.
        struct Konto {
            const char* nr;
            bool saldierung, mitNull, qx;
        } const konten[] = {{"0800", true, false, false}, {"1000", true, false, false}, {"1200", true, true, false},
                            {"1300", true, false, false}, {"1400", true, false, false}, {"1500", true, false, true},
                            {"4400", false, false, false}};
        for (const auto& k : konten)
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Saldierung, MitNullSaldo, QXVerbindung) VALUES ('%1', %2, %3, %4)")
                           .arg(QString::fromLatin1(k.nr), k.saldierung ? "True" : "False", k.mitNull ? "True" : "False",
                                k.qx ? "True" : "False"));
        // 1000, 1200 and 1500 get no row here, so they have no opening value in either year. Both
        // rows of 2021 are marked as entered by hand.
        werte("0800", 2020, 1000, 0, false);
        werte("1300", 2020, 0, 0, false);
        werte("1400", 2020, 10, 0, false);
        werte("1400", 2021, 5, 0, true);
        werte("4400", 2021, 50, 0, true);
        // Fiscal year 2020 runs from April 2020 to March 2021.
        buchen({1, QDate(2020, 3, 31), "0800", "4400", "", 999, 999, 0, false});   // fiscal year 2019
        // For 0800 only 300 and 1500 fall into fiscal year 2020; 999 lies a day before it and 40 a
        // day after. A sum with a wrong boundary is therefore off by a telling amount.
        buchen({2, QDate(2020, 5, 4), "0800", "4400", "", 300, 300, 0, false});
        buchen({3, QDate(2021, 2, 10), "0800", "1000", "", 1500, 1500, 0, true});
        buchen({4, QDate(2021, 4, 1), "0800", "1000", "", 40, 40, 0, false});     // fiscal year 2021
        buchen({5, QDate(2020, 6, 1), "1500", "4400", "", 77, 77, 0, false});
    }

    void werte(const char* konto, int jahr, double soll, double haben, bool manuell)
    {
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, ManuellerABWert) VALUES ('%1', %2, %3, %4, %5)")
                       .arg(QString::fromLatin1(konto)).arg(jahr).arg(soll).arg(haben).arg(manuell ? "True" : "False"));
    }

    // "Konto: Soll/Haben" of every row of a year, in account order.
    QStringList jahr(int j)
    {
        QStringList l;
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT KontoNr, ABSoll, ABHaben FROM Kontenwerte WHERE Buchungsjahr = %1 ORDER BY KontoNr").arg(j),
            db::dbOpenSnapshot);
        // A year without rows gives an empty list.
        for (; !rs.Eof(); rs.MoveNext())
            l << QStringLiteral("%1: %2/%3").arg(rs(0).Value().toString(), alsGeld(rs(1).Value()).toString(),
                                               alsGeld(rs(2).Value()).toString());
        return l;
    }

    // Months are indexed 1 to 12 and element 0 stays unused: nurMonat(3) sets g[3] alone. m must
    // lie within 0 to 12, as the index is not checked.
    std::array<bool, 13> nurMonat(int m)
    {
        std::array<bool, 13> g{};
        g[m] = true;
        return g;
    }
};

