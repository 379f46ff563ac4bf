// Statements, building total, heating split and advance, checked against values computed by
// hand in the comments.
#include "fixture.h"

#include "abrechnung/intern.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/zahlenformate.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"

namespace {

using abrechnung::Abrechnung;

// 2020 is a leap year, so day shares are out of 366 in the first period and out of 365 in the
// second.
const QDate j20(2020, 1, 1), e20(2020, 12, 31), j21(2021, 1, 1), e21(2021, 12, 31);

// Row of a result array whose column 0 and line code match; -1 when none.
int zeileMit(const abrechnung::Feld& f, const QString& text, int spalteCode, const QString& code = QString(), int ab = 0)
{
    // Starting at `ab` finds a later row with the same caption, such as the second key of a
    // position. With an empty code the caption alone decides and spalteCode has no effect.
    for (int z = ab; z <= f.obersteZeile(); ++z)
        if (f.wert(z, 0).toString() == text && (code.isEmpty() || f.wert(z, spalteCode).toString() == code)) return z;
    return -1;
}

// Common data for the statement tests: one building, four flats and three persons, plus the text
// rows that hold headings, sums and results. A test adds its own occupancies, positions, accounts
// and bookings, then sets the period and computes. Expected amounts depend on the totals of these
// flats, so a change here shifts the figures worked out in many tests.
class Abrechnungen : public AbrechnungTest {
protected:
    void SetUp() override
    {
        AbrechnungTest::SetUp();
        objekt(1, QStringLiteral("Haus 1"));
        // The last two numbers are floor area and co-ownership share. They add up to 60 + 90 + 50
        // + 40 = 240 m² and 100 + 300 + 300 + 300 = 1,000, the divisors used in the expected
        // amounts below.
        wohnung(1, 1, QStringLiteral("Whg 1"), 60, 100);
        wohnung(2, 1, QStringLiteral("Whg 2"), 90, 300);
        wohnung(3, 1, QStringLiteral("Whg 3"), 50, 300);
        wohnung(4, 1, QStringLiteral("Whg 4"), 40, 300);
        // The occupancies refer to these persons by number: 1 is E1, 2 is M1 and 3 is M2. Person 0
        // is used for vacancies.
        person(1, QStringLiteral("E1"), QStringLiteral("Eigner"));
        person(2, QStringLiteral("M1"), QStringLiteral("Person A"));
        person(3, QStringLiteral("M2"), QStringLiteral("Person B"));
        // The usual text rows of a statement.
        position(101, 1, QStringLiteral("KAM"), QString());
        // The second number places the row. The gaps at 2, 5, 8 and 12 are where tests put their
        // own positions: tenants' costs, owners' costs, owners' payments and tenants' payments.
        // Numbers from 101 on keep clear of the low position numbers tests use.
        position(103, 3, QStringLiteral("FAM"), QString());
        position(104, 4, QStringLiteral("KAE"), QString());
        position(106, 6, QStringLiteral("FAE"), QString());
        position(107, 7, QStringLiteral("KEE"), QString());
        position(109, 9, QStringLiteral("FEE"), QString());
        position(110, 10, QStringLiteral("TSE"), QString());
        position(111, 11, QStringLiteral("KEM"), QString());
        position(113, 13, QStringLiteral("FEM"), QString());
        position(114, 14, QStringLiteral("TSM"), QString());
    }
    // Returns a reference into the object under test, so a variable bound before a second
    // rechnen() shows the new figures afterwards, not a copy of the old ones.
    const abrechnung::Feld& e(int tab) const { return a.Ergebnis[std::size_t(tab)]; }
    // The last column holds the line code on the statement tabs. Its index is asked for rather
    // than fixed because the width changes when statements stand side by side.
    int L(int tab) const { return e(tab).obersteSpalte(); }
};

// Follows a tenant's statement from booking to balance. The cost is first cut to the days of the
// occupancy and rounded, then shared by the key and rounded again; swapping the two steps can move
// a cent.
TEST_F(Abrechnungen, TenantPartYearWithUnitKeysAndPayments)
{
    // 2021 has 365 days; the tenant of flat 1 (60 of 240 m², 1 of 4 flats) from 01.07.2021: 184 days.
    belegung(1, 1, QStringLiteral("M"), QDate(2021, 7, 1), {}, 2);
    // The pair of key name and key type decides how units are counted: type 0 reads the named
    // property of the flats, here the floor area, type 1 counts flats, and type 106 takes the
    // tenants' payments instead of units.
    position(1, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    position(2, 2, QStringLiteral("A"), QStringLiteral("Müll"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnungen")},
              {QStringLiteral("ArtMieterschlüssel1"), 1}});
    position(3, 12, QStringLiteral("EM"), QStringLiteral("Nebenkosten"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Mieterzahlungen")},
              {QStringLiteral("ArtMieterschlüssel1"), 106}});
    // The third argument links the account to a position by number, so 4800 feeds Grundsteuer and
    // 4810 feeds Müll. The payment position needs no account; its amount comes from the bookings
    // made on the person.
    konto(QStringLiteral("4800"), QStringLiteral("A"), 1);
    konto(QStringLiteral("4810"), QStringLiteral("A"), 2);
    kosten(QDate(2021, 5, 1), QStringLiteral("4800"), 1200, 1);
    kosten(QDate(2021, 5, 1), QStringLiteral("4810"), 480, 1);
    for (int m = 7; m <= 12; ++m) opBuchung(QDate(2021, m, 3), QStringLiteral("M1"), QStringLiteral("KRZ"), QStringLiteral("NK"), 40, 1, 1);

    // The period has to be set before the selection row is looked up and the statement computed,
    // since both work on what the period yields.
    zeitraum(j21, e21);
    rechnen(1, auswahlZeile(1, 1));
    const auto& f = e(1);
    // Grundsteuer: col 4 = R(1,200.00 × 184/365) = R(604.9315) = 604.93; share R(604.93 × 60/240) = 151.23.
    const int g = zeileMit(f, QStringLiteral("Grundsteuer"), L(1));
    ASSERT_GE(g, 0);
    EXPECT_EQ(f.wert(g, 1).toString(), QStringLiteral("Wohnfläche (100%)"));
    // Columns 2 and 3 are the units of the building and of the flat, 240 and 60. Column 4 is the
    // cost for the tenant's days and column 5 the tenant's share of it.
    EXPECT_DOUBLE_EQ(f.wert(g, 2).toDouble(), 240);
    EXPECT_DOUBLE_EQ(f.wert(g, 3).toDouble(), 60);
    EXPECT_EQ(zelle(f.wert(g, 4)), euro(604.93));
    EXPECT_EQ(zelle(f.wert(g, 5)), euro(151.23));
    // Müll: R(480.00 × 184/365) = R(241.9726) = 241.97; R(241.97 / 4) = 60.49.
    const int m = zeileMit(f, QStringLiteral("Müll"), L(1));
    EXPECT_EQ(zelle(f.wert(m, 4)), euro(241.97));
    EXPECT_EQ(zelle(f.wert(m, 5)), euro(60.49));
    // FAM 151.23 + 60.49 = 211.72; payments 6 × 40.00 = 240.00; TSM = 211.72 − 240.00 = −28.28.
    const int fam = zeileMit(f, QStringLiteral("Summe Umlegbare Kosten"), L(1), QStringLiteral("FAM"));
    EXPECT_EQ(zelle(f.wert(fam, 5)), euro(211.72));
    const int em = zeileMit(f, QStringLiteral("Nebenkosten"), L(1));
    EXPECT_EQ(zelle(f.wert(em, 5)), euro(240));
    const int tsm = zeileMit(f, QStringLiteral("Nachzahlung / (-)Guthaben"), L(1), QStringLiteral("TSM"));
    // ErgebnisZeile must point at the very row that carries TSM, because later tests reach the
    // balance through that index alone.
    ASSERT_EQ(a.ErgebnisZeile[1], tsm);
    // Negative means credit: the tenant paid 28.28 more than the costs came to.
    EXPECT_EQ(euro(f.wert(tsm, 5).toDouble()), euro(-28.28));
    // Every row carries the occupancy: days 184, account M1, flat 1.
    EXPECT_EQ(f.wert(g, a.SpalteBelegungstage).toInt(), 184);
    EXPECT_EQ(f.wert(tsm, a.SpalteOPKontoNr).toString(), QStringLiteral("M1"));
}

// A cost split between two keys must give the same amounts on the tenant's statement and in the
// building total. Key 1 receives what key 2 leaves over, so the two parts add up to the cost even
// when the percentage does not divide evenly.
TEST_F(Abrechnungen, TwoKeysHalfPeriodOnStatementAndBuildingTotal)
{
    // 2020, tenant 01.01.–01.07.2020 = 183 of 366 days: time factor 0.5.
    belegung(1, 1, QStringLiteral("M"), j20, QDate(2020, 7, 1), 2);
    belegung(2, 1, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    // 70 % goes by floor area and 30 % by number of flats. For flat 1 that means 60/240 of the
    // first part and 1/4 of the second, the same fraction reached by two different keys.
    position(1, 2, QStringLiteral("A"), QStringLiteral("Hausreinigung"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}, {QStringLiteral("Mieteraufteilung1"), 70},
              {QStringLiteral("Mieterschlüssel2"), QStringLiteral("Wohnungen")}, {QStringLiteral("ArtMieterschlüssel2"), 1},
              {QStringLiteral("Mieteraufteilung2"), 30}});
    konto(QStringLiteral("4030"), QStringLiteral("A"), 1);
    kosten(QDate(2020, 3, 1), QStringLiteral("4030"), 1000, 1);

    zeitraum(j20, e20);
    rechnen(1, auswahlZeile(1, 1));
    const auto& f = e(1);
    // Key 1: 1,000.00 × 0.5 = 500.00 less the key-2 part R(500.00 × 30 %) = 150.00 → 350.00;
    // share 350.00 × 60/240 = 87.50. Key 2: R(R(1,000.00 × 30 %) × 0.5) = 150.00; share 150.00 / 4 = 37.50.
    const int k1 = zeileMit(f, QStringLiteral("Hausreinigung"), L(1));
    ASSERT_GE(k1, 0);
    EXPECT_EQ(f.wert(k1, 1).toString(), QStringLiteral("Wohnfläche (70%)"));
    EXPECT_EQ(zelle(f.wert(k1, 4)), euro(350));
    EXPECT_EQ(zelle(f.wert(k1, 5)), euro(87.5));
    // On the statement the second key stands directly below the first, so it is reached by k1 + 1
    // and not by a search for the caption.
    EXPECT_EQ(f.wert(k1 + 1, 1).toString(), QStringLiteral("Wohnungen (30%)"));
    EXPECT_EQ(zelle(f.wert(k1 + 1, 4)), euro(150));
    EXPECT_EQ(zelle(f.wert(k1 + 1, 5)), euro(37.5));
    // The balance is 87.50 + 37.50 = 125.00, as no payments were booked.
    EXPECT_EQ(euro(f.wert(a.ErgebnisZeile[1], 5).toDouble()), euro(125));

    // The building total: 700.00 and 300.00; the tenant's breakdown rows 87.50 and 37.50.
    rechnen(2);
    const auto& g = e(2);
    const int p = zeileMit(g, QStringLiteral("Hausreinigung"), 15);
    ASSERT_GE(p, 0);
    // The position row shows the whole year's 1,000.00 × 70 %, not cut to the tenant's 183 days.
    // The time factor appears in the breakdown rows below it.
    EXPECT_EQ(zelle(g.wert(p, 7)), euro(700));
    int z = p + 1;
    EXPECT_EQ(g.wert(z, 1).toString(), QStringLiteral("Whg 1"));
    EXPECT_EQ(g.wert(z, 2).toString(), QStringLiteral("M"));
    EXPECT_EQ(g.wert(z, 3).toString(), QStringLiteral("Person A von: 01.01.20 - 01.07.20"));
    EXPECT_EQ(zelle(g.wert(z, 6)), euro(87.5));
    // In the building total the caption is repeated for the second key. Searching from p + 1 steps
    // over the first hit; from 0 the same row would come back.
    const int p2 = zeileMit(g, QStringLiteral("Hausreinigung"), 15, QString(), p + 1);
    ASSERT_GT(p2, p);
    EXPECT_EQ(zelle(g.wert(p2, 7)), euro(300));
    EXPECT_EQ(zelle(g.wert(p2 + 1, 6)), euro(37.5));
}

// Covers the breakdown of the building total where it is least regular: a vacancy between
// tenancies, a key without units, a split written with percentages only, and payments that fall
// outside the payer's own tenancy.
TEST_F(Abrechnungen, BuildingTotalShares)
{
    belegung(1, 1, QStringLiteral("M"), j20, QDate(2020, 7, 1), 2);
    // Person 0 together with the last argument true makes this a vacancy, starting the day after
    // tenant A leaves. Both halves of 2020 have 183 days, hence the equal shares further down.
    belegung(2, 1, QStringLiteral("M"), QDate(2020, 7, 2), {}, 0, true);
    belegung(3, 2, QStringLiteral("M"), j20, {}, 3);
    // 1,200.00 by floor area; 1,000.00 split 67 % / 33 % (the box not ticked); a key of no units;
    // tenants' payments under key 106.
    position(1, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    // Stellplätze is a key for which no flat has units. It takes 33 % of the cost so that a
    // division by zero units is part of the run.
    position(2, 2, QStringLiteral("A"), QStringLiteral("Aufzug"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}, {QStringLiteral("Mieteraufteilung1"), 67},
              {QStringLiteral("Mieterschlüssel2"), QStringLiteral("Stellplätze")}, {QStringLiteral("ArtMieterschlüssel2"), 0},
              {QStringLiteral("Mieteraufteilung2"), 33}});
    position(3, 12, QStringLiteral("EM"), QStringLiteral("Vorauszahlungen"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Mieterzahlungen")},
              {QStringLiteral("ArtMieterschlüssel1"), 106}});
    // Uses the same payments as position 3, but placed among the costs, where their sign turns
    // round: 50.00 paid counts as −50.00.
    position(4, 2, QStringLiteral("A"), QStringLiteral("Umlage nach Zahlungen"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Mieterzahlungen")},
              {QStringLiteral("ArtMieterschlüssel1"), 106}});
    konto(QStringLiteral("4800"), QStringLiteral("A"), 1);
    konto(QStringLiteral("4810"), QStringLiteral("A"), 2);
    kosten(QDate(2020, 5, 1), QStringLiteral("4800"), 1200, 1);
    kosten(QDate(2020, 5, 1), QStringLiteral("4810"), 1000, 1);
    opBuchung(QDate(2020, 3, 3), QStringLiteral("M1"), QStringLiteral("KRZ"), QStringLiteral("NK"), 50, 1, 1);
    // Paid by tenant A into the vacancy: not the vacancy's.
    opBuchung(QDate(2020, 8, 3), QStringLiteral("M1"), QStringLiteral("KRZ"), QStringLiteral("NK"), 10, 1, 1);

    zeitraum(j20, e20);
    rechnen(2);
    const auto& g = e(2);
    // Tenant A: R(1,200.00 × 183/366) = 600.00, × 60/240 = 150.00.
    const int p = zeileMit(g, QStringLiteral("Grundsteuer"), 15);
    ASSERT_GE(p, 0);
    EXPECT_EQ(g.wert(p + 1, 3).toString(), QStringLiteral("Person A von: 01.01.20 - 01.07.20"));
    EXPECT_EQ(zelle(g.wert(p + 1, 6)), euro(150));
    // The vacancy from 02.07.: R(1,200.00 × 183/366) × 60/240 = 150.00, shown as the owner's.
    EXPECT_EQ(g.wert(p + 2, 2).toString(), QStringLiteral("E"));
    // An occupancy without an end date is labelled "offen", even though the amount is cut at the
    // end of the period.
    EXPECT_EQ(g.wert(p + 2, 3).toString(), QStringLiteral("Leerstand von: 02.07.20 - offen"));
    EXPECT_EQ(zelle(g.wert(p + 2, 6)), euro(150));

    // 1,000.00 with split 33 %: key-2 row R(1,000.00 × 33 %) = 330.00, position row 670.00.
    const int q = zeileMit(g, QStringLiteral("Aufzug"), 15);
    EXPECT_EQ(zelle(g.wert(q, 7)), euro(670));
    const int q2 = zeileMit(g, QStringLiteral("Aufzug"), 15, QString(), q + 1);
    EXPECT_EQ(zelle(g.wert(q2, 7)), euro(330));
    // No flat has parking spaces: 0 units, so every flat's share is 0, never the whole amount.
    for (int z = q2 + 1; z <= g.obersteZeile() && g.wert(z, 0).toString().isEmpty() && !g.wert(z, 1).toString().isEmpty(); ++z)
        EXPECT_EQ(zelle(g.wert(z, 6)), euro(0)) << z;

    // A vacancy has no person: tenant A's payment made in the vacant months is not its own.
    // (Among the costs a payment counts debit minus credit.)
    const int u = zeileMit(g, QStringLiteral("Umlage nach Zahlungen"), 15);
    EXPECT_EQ(zelle(g.wert(u + 1, 6)), euro(-50));
    EXPECT_EQ(g.wert(u + 2, 3).toString(), QStringLiteral("Leerstand von: 02.07.20 - offen"));
    EXPECT_EQ(zelle(g.wert(u + 2, 6)), euro(0));

    // Tenants' payments: flats without a tenancy have no row.
    const int v = zeileMit(g, QStringLiteral("Vorauszahlungen"), 15);
    // The position row adds up all payments booked for the building, 50.00 + 10.00, while the row
    // of flat 1 below shows just the 50.00 that fall into the tenancy.
    EXPECT_EQ(zelle(g.wert(v, 7)), euro(60));
    EXPECT_EQ(g.wert(v + 1, 1).toString(), QStringLiteral("Whg 1"));
    EXPECT_EQ(zelle(g.wert(v + 1, 6)), euro(50));
    EXPECT_EQ(g.wert(v + 2, 1).toString(), QStringLiteral("Whg 2"));
    // Flats 3 and 4 have no tenancy, so the sum row comes straight after flat 2, which is listed
    // although its tenant paid nothing.
    EXPECT_EQ(g.wert(v + 3, 15).toString(), QStringLiteral("FEM"));
}

// An owner's statement splits each tenant-borne cost into a part for the tenants and a rest for
// the owner. Consumption keys split by the days let, unit keys by the days vacant, so each needs
// figures of its own.
TEST_F(Abrechnungen, OwnerWithTenantPartByDaysAndByVacantUnits)
{
    // 2020: owner all year; tenants 01.10.2019–31.03.2020 (91 days) and from 01.05.2020 (245 days),
    // April vacant.
    belegung(1, 1, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);
    // The tenancy began in 2019, but the days before the period do not count: January to March
    // 2020 gives 31 + 29 + 31 = 91. With 30 vacant days and 245 from May on, the year's 366 are
    // complete.
    belegung(2, 1, QStringLiteral("M"), QDate(2019, 10, 1), QDate(2020, 3, 31), 2);
    belegung(3, 1, QStringLiteral("M"), QDate(2020, 4, 1), QDate(2020, 4, 30), 0, true);
    belegung(4, 1, QStringLiteral("M"), QDate(2020, 5, 1), {}, 3);
    verbrauchsstelle(1, QStringLiteral("Kaltwasser"), QStringLiteral("K"));
    verbrauch(1, 2, 1, j20, QDate(2020, 3, 31), 15);
    verbrauch(1, 4, 1, QDate(2020, 5, 1), e20, 25);
    belegung(10, 2, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    // Flat 2 uses 260 m³, which brings the building to 15 + 25 + 260 = 300.
    verbrauch(1, 10, 2, j20, e20, 260);
    position(1, 2, QStringLiteral("A"), QStringLiteral("Wasser"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Kaltwasserverbrauch")},
              {QStringLiteral("ArtMieterschlüssel1"), 3}});
    position(2, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    // This position sits at place 5, among the owners' costs, and has an owner share only, so none
    // of it reaches the tenants' column.
    position(3, 5, QStringLiteral("A"), QStringLiteral("Verwaltung"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Wohnungen")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 1}});
    position(4, 8, QStringLiteral("EE"), QStringLiteral("Hausgeld"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Hausgeld")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 101}});
    konto(QStringLiteral("4000"), QStringLiteral("A"), 1);
    konto(QStringLiteral("4800"), QStringLiteral("A"), 2);
    konto(QStringLiteral("4300"), QStringLiteral("A"), 3);
    kosten(QDate(2020, 6, 1), QStringLiteral("4000"), 3000, 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4800"), 1200, 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4300"), 1200, 1);
    for (int m = 1; m <= 12; ++m) opBuchung(QDate(2020, m, 2), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 60, 1, 1);

    zeitraum(j20, e20);
    // Occupancy 1 is the owner's; the tenancies of the same flat are drawn in by the calculation
    // and need no selection of their own.
    rechnen(0, auswahlZeile(0, 1));
    const auto& f = e(0);
    // Wasser: the flat's 40 of 300 m³ (all its occupancies): b = 3,000.00 × 40/300 = 400.00; tenants
    // R(400.00 × 91/366) = 99.45 and R(400.00 × 245/366) = 267.76: column 5 = 367.21, owner 32.79.
    const int w = zeileMit(f, QStringLiteral("Wasser"), L(0));
    ASSERT_GE(w, 0);
    EXPECT_DOUBLE_EQ(f.wert(w, 3).toDouble(), 40);
    EXPECT_DOUBLE_EQ(f.wert(w, 2).toDouble(), 300);
    EXPECT_EQ(zelle(f.wert(w, 5)), euro(367.21));
    // The owner's part is the remainder 400.00 − 367.21, so both columns add up to the flat's cost
    // despite two rounded tenant parts.
    EXPECT_EQ(zelle(f.wert(w, 6)), euro(32.79));
    // Grundsteuer by floor area: b = 1,200.00 × 60/240 = 300.00; the flat was vacant 30 of 366 days:
    // vacant units 60 × 30/366, owner R(1,200.00 × (60 × 30/366)/240) = R(24.5902) = 24.59, tenants 275.41.
    const int gs = zeileMit(f, QStringLiteral("Grundsteuer"), L(0));
    EXPECT_EQ(zelle(f.wert(gs, 5)), euro(275.41));
    // Here the rounding runs the other way round: the owner's part is rounded and the tenants get
    // the remainder, 300.00 − 24.59 = 275.41.
    EXPECT_EQ(zelle(f.wert(gs, 6)), euro(24.59));
    // Verwaltung: 1,200.00 / 4 = 300.00. Hausgeld: 12 × 60.00 = 720.00.
    EXPECT_EQ(zelle(f.wert(zeileMit(f, QStringLiteral("Verwaltung"), L(0)), 6)), euro(300));
    EXPECT_EQ(zelle(f.wert(zeileMit(f, QStringLiteral("Hausgeld"), L(0)), 6)), euro(720));
    // TSE = 32.79 + 24.59 + 300.00 − 720.00 = −362.62; the empty line "L" follows it.
    const int tse = a.ErgebnisZeile[0];
    // A result row of −1 would make the following reads address a row that does not exist, so the
    // test stops here in that case.
    ASSERT_GE(tse, 0);
    EXPECT_EQ(f.wert(tse, L(0)).toString(), QStringLiteral("TSE"));
    EXPECT_EQ(euro(f.wert(tse, 6).toDouble()), euro(-362.62));
    EXPECT_EQ(f.wert(tse + 1, L(0)).toString(), QStringLiteral("L"));
}

// Owners' statements under a unit key (floor area, 1,200.00 over 240 m²): the flat's units count for
// the tenants by the days a tenant lived there, for the owner by the rest; in the budget plan the
// whole allocatable share is the tenants'.
TEST_F(Abrechnungen, OwnersTenantPartUnderAUnitKeyFollowsTheLetDays)
{
    // Three flats, each with its own owner occupancy, cover the full range: let all year, let for
    // part of it, and not let at all. The owner occupancies 1, 3 and 5 are the ones selected
    // below.
    belegung(1, 1, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);
    belegung(2, 1, QStringLiteral("M"), QDate(2018, 1, 1), {}, 2);                 // let all year
    belegung(3, 2, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);
    belegung(4, 2, QStringLiteral("M"), QDate(2018, 1, 1), QDate(2020, 6, 30), 3);  // let 182 of 366 days
    belegung(5, 3, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);                 // never let
    position(1, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    konto(QStringLiteral("4800"), QStringLiteral("A"), 1, 0, 0, 0, 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4800"), 1200, 1);
    zeitraum(j20, e20);
    struct Fall {
        int belegung;
        double mieter, eigentuemer;   // column 5 "Umlegbar auf Mieter", column 6 "Ihr Anteil"
    };
    // Whg 1: 1,200.00 × 60/240 = 300.00, all the tenant's. Whg 2: 450.00; owner R(1,200.00 × (90 × 184/366)/240)
    // = R(226.2295) = 226.23, tenant 223.77. Whg 3: 250.00, all the owner's.
    for (const Fall& fall : {Fall{1, 300, 0}, Fall{3, 223.77, 226.23}, Fall{5, 0, 250}}) {
        // Names the occupancy in a failure message; the three cases run through the same
        // expectations and could not be told apart otherwise.
        SCOPED_TRACE(fall.belegung);
        rechnen(0, auswahlZeile(0, fall.belegung));
        const auto& f = e(0);
        const int z = zeileMit(f, QStringLiteral("Grundsteuer"), L(0));
        ASSERT_GE(z, 0);
        EXPECT_EQ(zelle(f.wert(z, 5)), euro(fall.mieter));
        EXPECT_EQ(zelle(f.wert(z, 6)), euro(fall.eigentuemer));
    }

    // Budget plan 2021 with 1,200.00 planned: the flat that is never let still gives its 250.00 to the tenants' column.
    sql(QStringLiteral("DELETE FROM Abrechnungspositionen"));
    position(11, 1, QStringLiteral("KUW"), QString());
    position(12, 2, QStringLiteral("AW"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    position(13, 3, QStringLiteral("FUW"), QString());
    position(14, 4, QStringLiteral("TSW"), QString());
    // The budget plan reaches an account through a link of its own, AbrechnungspositionWiPlan. It
    // has to name position 12 now, since the position it was created with has been deleted.
    sql(QStringLiteral("UPDATE Konten SET AbrechnungspositionWiPlan = 12 WHERE KontoNr = '4800'"));
    // The planned amount belongs to Buchungsjahr 2021, the year of the period set next. The
    // 1,200.00 booked in 2020 plays no part in the plan.
    sql(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, Planzahl) VALUES ('4800', 2021, 0, 0, '1;1200;')"));
    // The third argument 1 switches from annual statement to budget plan.
    zeitraum(j21, e21, 1);
    rechnen(0, auswahlZeile(0, 5));
    const auto& f = e(0);
    const int z = zeileMit(f, QStringLiteral("Grundsteuer"), L(0));
    ASSERT_GE(z, 0);
    // 1,200.00 × 50/240 = 250.00. In the annual statement above, the same flat put its 250.00 into
    // the owner's column.
    EXPECT_EQ(zelle(f.wert(z, 5)), euro(250));
    EXPECT_EQ(zelle(f.wert(z, 6)), euro(0));
}

// The building total without a result text row: the result goes into the last row present.
TEST_F(Abrechnungen, BuildingTotalWithoutResultRowPutsTheResultIntoTheLastRow)
{
    // SetUp has already added the TSE row, so it is removed here before anything is computed.
    sql(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Art = 'TSE'"));
    belegung(1, 1, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);
    position(1, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    position(2, 8, QStringLiteral("EE"), QStringLiteral("Hausgeld"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Hausgeld")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 101}});
    konto(QStringLiteral("4800"), QStringLiteral("A"), 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4800"), 1200, 1);
    for (int m = 1; m <= 12; ++m) opBuchung(QDate(2020, m, 2), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 60, 1, 1);
    zeitraum(j20, e20);
    rechnen(2);
    const auto& g = e(2);
    // Without rows there would be no last row to read, so this has to hold before the index is
    // taken.
    ASSERT_TRUE(g.hatZeilen());
    // The last row is the tenants' payment sum "FEM" (no payments); it now holds the result
    // 1,200.00 − 720.00 − 0.00 = 480.00.
    const int letzte = g.obersteZeile();
    // The row keeps its code FEM while its amount is replaced, so the code alone does not tell
    // that column 7 holds the result.
    EXPECT_EQ(g.wert(letzte, 15).toString(), QStringLiteral("FEM"));
    EXPECT_EQ(zelle(g.wert(letzte, 7)), euro(480));
}

// A missing TSM row must leave the statement itself intact: the other rows are still produced and
// ErgebnisZeile reports −1, the value to check before using it as an index.
TEST_F(Abrechnungen, WithoutResultRowNothingIsPosted)
{
    sql(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Art = 'TSM'"));
    belegung(1, 1, QStringLiteral("M"), j20, {}, 2);
    position(1, 2, QStringLiteral("A"), QStringLiteral("Grundsteuer"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtMieterschlüssel1"), 0}});
    zeitraum(j20, e20);
    rechnen(1);
    EXPECT_EQ(a.ErgebnisZeile[1], -1);
    EXPECT_TRUE(e(1).hatZeilen());
    // No row got the balance.
    for (int z = 0; z <= e(1).obersteZeile(); ++z) EXPECT_NE(e(1).wert(z, L(1)).toString(), QStringLiteral("TSM"));
}

// Runs the heating cost split from meter readings to the tenant's shares, then takes the total
// consumption away and enters it again. The steps build on each other: row hk found in the first
// run is used again for the later ones.
TEST_F(Abrechnungen, HeatingByTheOrdinanceOnTheStatements)
{
    // The building from SetUp has no heating data, so it is replaced under the same number. The
    // flats are untouched and still belong to building 1.
    sql(QStringLiteral("DELETE FROM Objekt"));
    // Fuel: tw 60 °C, Hu 10 kWh per unit.
    objekt(1, QStringLiteral("Haus 1"), QStringLiteral("S"), QStringLiteral("H"), 0, false, 60, 10);
    belegung(1, 1, QStringLiteral("M"), j20, {}, 2);
    verbrauchsstelle(1, QStringLiteral("Heizung"), QStringLiteral("H"));
    verbrauchsstelle(2, QStringLiteral("Warmwasser"), QStringLiteral("W"));
    // Heating readings: 2,000 of 2,000 + 8,000 = 10,000 for the tenant, a fifth. Warm water below:
    // 25 of 25 + 75 = 100 m³, a quarter; the 100 is also the volume V in the formula.
    verbrauch(1, 1, 1, j20, e20, 2000);
    belegung(10, 2, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    verbrauch(1, 10, 2, j20, e20, 8000);
    verbrauch(2, 1, 1, j20, e20, 25);
    verbrauch(2, 10, 2, j20, e20, 75);
    // The Heizkosten and Warmwasserkosten marks tell these positions to take their amount from the
    // heating split. The accounts are therefore created without a position.
    position(1, 2, QStringLiteral("A"), QStringLiteral("Heizkosten"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Heizkosten"), true},
              {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Heizungsverbrauch")}, {QStringLiteral("ArtMieterschlüssel1"), 5},
              {QStringLiteral("Mieteraufteilung1"), 70}, {QStringLiteral("Mieterschlüssel2"), QStringLiteral("Heizfläche")},
              {QStringLiteral("ArtMieterschlüssel2"), 0}, {QStringLiteral("Mieteraufteilung2"), 30}});
    position(2, 2, QStringLiteral("A"), QStringLiteral("Warmwasser"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Warmwasserkosten"), true},
              {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Warmwasserverbrauch")}, {QStringLiteral("ArtMieterschlüssel1"), 6}});
    // The last argument sorts the cost: 1 is fuel, to be divided between heating and warm water, 2
    // goes to heating in full and 3 to warm water in full.
    konto(QStringLiteral("4100"), QStringLiteral("A"), QVariant(), 1);
    konto(QStringLiteral("4120"), QStringLiteral("A"), QVariant(), 2);
    konto(QStringLiteral("4130"), QStringLiteral("A"), QVariant(), 3);
    kosten(QDate(2020, 2, 1), QStringLiteral("4100"), 5000, 1);
    kosten(QDate(2020, 2, 1), QStringLiteral("4120"), 300, 1);
    kosten(QDate(2020, 2, 1), QStringLiteral("4130"), 100, 1);
    // The total consumption is stored under building number and period end, so a statement for a
    // different period does not find this value.
    EinstellungSchreiben(QStringLiteral("GesamtverbrauchObjektNr:1Bis:31.12.2020"), QStringLiteral(" 12500"));

    zeitraum(j20, e20);
    // V = 100 m³; B = 2.5 × 100 × (60 − 10) / 10 = 1,250.0000; w = 1,250 / 12,500 × 100 = 10 %;
    // AH = 4,500.00, AW = 500.00; heating 4,500.00 + 300.00 = 4,800.00, warm water 500.00 + 100.00 = 600.00.
    double h = 0, w = 0;
    bool mh = false;
    // The direct call below does not go through a tab, so the current building is set by hand
    // first.
    a.AktObjektNr = 1;
    a.HeizkostenErmitteln(false, h, w, mh, false);
    EXPECT_DOUBLE_EQ(h, 4800);
    EXPECT_DOUBLE_EQ(w, 600);
    rechnen(4);
    const auto& hz = e(4);
    // The whole line is compared, tabs and number formats included. A changed text shows up as −1.
    EXPECT_NE(zeileMit(hz, QStringLiteral("Ergibt: \t\tB = (2,5 * 100 * (60 -10)) / 10\t = 1.250,0000"), 3), -1);
    EXPECT_NE(zeileMit(hz, QStringLiteral("Ergibt einen Kostenanteil für Warmwasser: \t10,0000 %"), 3), -1);

    rechnen(1);
    const auto& f = e(1);
    // Key 1: 4,800.00 − R(4,800.00 × 30 %) = 3,360.00, × 2,000/10,000 = 672.00; key 2: R(1,440.00 × 1.0)
    // × 60/240 = 360.00; warm water 600.00 × 25/100 = 150.00.
    const int hk = zeileMit(f, QStringLiteral("Heizkosten"), L(1));
    // Column 4 holds the part of key 1 after key 2 has been taken off: 4,800.00 − 1,440.00. Column
    // 5 then applies the readings, 3,360.00 × 0.2 = 672.00.
    EXPECT_EQ(zelle(f.wert(hk, 4)), euro(3360));
    EXPECT_EQ(zelle(f.wert(hk, 5)), euro(672));
    EXPECT_EQ(zelle(f.wert(hk + 1, 5)), euro(360));
    EXPECT_EQ(zelle(f.wert(zeileMit(f, QStringLiteral("Warmwasser"), L(1)), 5)), euro(150));
    EXPECT_FALSE(a.WarmwasserFehler[1]);

    // Without the total consumption the share cannot be computed: all of E goes to heating
    // (742.00, 397.50, 25.00) and the statement says so.
    // A run keeps what it read: the change behind its back is seen once read anew (Ctrl+R).
    sql(QStringLiteral("DELETE FROM Einstellungen"));
    a.ZwischenspeicherLeeren();
    rechnen(1);
    // All 5,000.00 of fuel plus 300.00 make 5,300.00 for heating: key 2 takes 1,590.00, × 60/240 =
    // 397.50, and key 1 the other 3,710.00, × 0.2 = 742.00. Warm water keeps its own 100.00, ×
    // 25/100 = 25.00.
    EXPECT_EQ(zelle(f.wert(hk, 5)), euro(742));
    EXPECT_EQ(zelle(f.wert(hk + 1, 5)), euro(397.5));
    EXPECT_EQ(zelle(f.wert(zeileMit(f, QStringLiteral("Warmwasser"), L(1)), 5)), euro(25));
    EXPECT_TRUE(a.WarmwasserFehler[1]);
    // The notice row THF is the last row of the statement. The error flag and this row have to
    // appear together, as one informs the window and the other the reader of the statement.
    EXPECT_EQ(f.wert(f.obersteZeile(), L(1)).toString(), QStringLiteral("THF"));
    rechnen(4);
    EXPECT_NE(zeileMit(e(4), QStringLiteral("Fehler! Der Gesamtverbrauch fehlt! Bitte geben Sie den Wert ein."), 3), -1);

    // The total typed into the window counts at once.
    a.AuswahlZeile[4] = 0;
    a.Gesamtverbrauch = 12500;
    // Called with true it stores the typed total. No ZwischenspeicherLeeren() follows, so the next
    // run must pick the new value up by itself, unlike after the DELETE above.
    a.GesamtverbrauchSpeichern(true);
    rechnen(1);
    EXPECT_EQ(zelle(e(1).wert(hk, 5)), euro(672));
    EXPECT_FALSE(a.WarmwasserFehler[1]);
}

// Checks the other ways to divide fuel costs: a fixed percentage, district heating, and billing by
// an outside firm. It calls HeizkostenErmitteln directly, so period and building are set on the
// object instead of through a tab.
TEST_F(Abrechnungen, HeatingSplitForms)
{
    a.Daten(0);
    a.PeriodeVon = j20;
    a.PeriodeBis = e20;
    a.AktObjektNr = 1;
    konto(QStringLiteral("4100"), QStringLiteral("A"), QVariant(), 1);
    kosten(QDate(2020, 2, 1), QStringLiteral("4100"), 1000, 1);
    struct Fall {
        QString verteilung;
        double prozent;
        bool fern;
        double g;
        double heiz, warm;
    };
    // Percentage 20 %: 800.00 / 200.00. District heating: Q = 2.0 × V × (tw − 10) = 2.0 × 100 × 50
    // = 10,000.0000; with G = 40,000 w = 25 %: 750.00 / 250.00.
    verbrauchsstelle(2, QStringLiteral("Warmwasser"), QStringLiteral("W"));
    belegung(10, 1, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    verbrauch(2, 10, 1, j20, e20, 100);
    // The first case needs no total consumption, as the percentage alone decides. The second
    // ignores the percentage and derives 10,000 / 40,000 = 25 % from the warm water volume.
    const Fall faelle[] = {{QStringLiteral("P"), 20, false, 0, 800, 200}, {QStringLiteral("H"), 0, true, 40000, 750, 250}};
    for (const Fall& fall : faelle) {
        // Both tables are emptied for each case, so neither the building's settings nor a stored
        // total carries over from the case before.
        sql(QStringLiteral("DELETE FROM Objekt"));
        sql(QStringLiteral("DELETE FROM Einstellungen"));
        objekt(1, QStringLiteral("Haus 1"), QStringLiteral("S"), fall.verteilung, fall.prozent, fall.fern, 60, 0);
        // A total of 0 in the table means that no setting is written at all, not that 0 is stored.
        if (fall.g) EinstellungSchreiben(QStringLiteral("GesamtverbrauchObjektNr:1Bis:31.12.2020"), QString::number(fall.g));
        // The tables were changed by SQL behind the object's back; without clearing, the second
        // case could still compute with the first one's building.
        a.ZwischenspeicherLeeren();
        double h = 0, w = 0;
        bool mh = false;
        a.HeizkostenErmitteln(false, h, w, mh, false);
        EXPECT_DOUBLE_EQ(h, fall.heiz) << fall.verteilung.toStdString();
        EXPECT_DOUBLE_EQ(w, fall.warm) << fall.verteilung.toStdString();
    }
    // An outside firm: one title row and 0 / 0.
    sql(QStringLiteral("UPDATE Objekt SET Heizkostenabrechnung = 'F'"));
    a.ZwischenspeicherLeeren();
    // Starting from 1 shows that the call writes the zeros itself. With 0 as the start value an
    // untouched variable would pass too.
    double h = 1, w = 1;
    bool mh = false;
    a.HeizkostenErmitteln(false, h, w, mh, false);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(w, 0);
    // With true as first argument the explanatory rows of tab 4 are filled; the row count is
    // asserted before row 0 is read.
    a.HeizkostenErmitteln(true, h, w, mh, false);
    ASSERT_EQ(a.Ergebnis[4].zeilen(), 1);
    EXPECT_EQ(a.Ergebnis[4].wert(0, 0).toString(), QStringLiteral("Heizkostenabrechnung über Fremdabrechner"));
    EXPECT_EQ(a.Ergebnis[4].wert(0, 3).toString(), QStringLiteral("T"));
}

// Builds on the plain fixture, not on Abrechnungen: the rounding checks need no building, flats or
// positions.
class Rundungen : public AbrechnungTest {};

// A computed Double is rounded as a person rounds its decimal value: the format reads 15
// significant digits, so a half that lands a hair below it in binary still rounds away from
// zero. CCur and CStr of the same values keep their own readings.
TEST_F(Rundungen, ComputedDoublesRoundAsTheirDecimalValue)
{
    // One value with the readings that may differ: the amount format, the two cent roundings, the
    // four-place currency value and the text. Keeping them in one row shows where they part, as
    // with 55,825 as text and 55,83 as amount.
    struct Fall {
        const char* was;
        double wert;
        const char* formatiert;  // the plain amount format
        qint64 cent;             // BetragRunden and the settlement's rounding
        qint64 ccurRaw;          // CCur, ten-thousandths
        const char* cstr;
    };
    // Most inputs are left as calculations on purpose. Writing the finished decimal instead could
    // give a different binary value and miss the case that the row describes.
    const Fall faelle[] = {
        {"669,90 / 12 (55,8249999… in binary)", 669.90 / 12, "55,83", 5583, 558250, "55,825"},
        {"-669,90 / 12", -669.90 / 12, "-55,83", -5583, -558250, "-55,825"},
        {"2.221,22 x 75 / 100 (1.665,91499…)", 2221.22 * 75 / 100, "1.665,92", 166592, 16659150, "1665,915"},
        {"-2.221,22 x 75 / 100", -2221.22 * 75 / 100, "-1.665,92", -166592, -16659150, "-1665,915"},
        {"exactly a half in binary", 0.125, "0,13", 13, 1250, "0,125"},
        {"exactly a negative half", -0.125, "-0,13", -13, -1250, "-0,125"},
        {"a true hair below the half", 55.824999999, "55,82", 5582, 558250, "55,824999999"},
        {"a large amount (46.525.697,32499…)", 37220557.86 * 15 / 12, "46.525.697,33", 4652569733, 465256973250,
         "46525697,325"},
        // The accepted cost: the 16th digit puts this below the half, the 15-digit reading does not.
        {"2,124999999999999", 2.124999999999999, "2,13", 213, 21250, "2,125"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(vb::Format(QVariant(f.wert), Zahlenformate(0)), QString::fromUtf8(f.formatiert));
        // fromRaw takes ten-thousandths, so cents are multiplied by 100: 5583 becomes 558300,
        // which is 55.83.
        EXPECT_EQ(BetragRunden(QVariant(f.wert)), vb::Currency::fromRaw(f.cent * 100));
        EXPECT_EQ(abrechnung::runden(f.wert), vb::Currency::fromRaw(f.cent * 100));
        // CCur keeps four decimal places, so 55.825 stays 558250 and no rounding to cents takes
        // place here.
        EXPECT_EQ(vb::CCur(QVariant(f.wert)).raw(), f.ccurRaw);
        EXPECT_EQ(vb::CStr(QVariant(f.wert)), QString::fromUtf8(f.cstr));
    }
}

// One twelfth of the year's sum, rounded to cents, then "Aufrunden" a ceiling and "Abrunden" a
// floor to whole euros; a monthly amount whose whole number would be 0 stays as it is.
TEST_F(Rundungen, NewMonthlyAdvanceInEachMode)
{
    // The table names the monthly amount because that is what the modes act on; the loop
    // multiplies it by twelve to get the year's sum the function expects.
    struct Fall {
        double monat;  // the monthly amount; the sum is twelve of it
        int rundung;   // 0 "Ohne Rundung", 1 "Aufrunden", 2 "Abrunden"
        double erwartet;
    };
    // Up and down follow the number line, not the absolute amount: −102.88 goes up to −102 and
    // down to −103. The exception for zero shows at 0.30 rounded down and −0.30 rounded up, which
    // both stay, while −0.30 rounded down becomes −1.
    const Fall faelle[] = {
        {102.88, 0, 102.88}, {102.88, 1, 103},  {102.88, 2, 102},   {100.99, 2, 100},   {100.01, 1, 101},
        {100.00, 1, 100},    {100.00, 2, 100},  {0.30, 2, 0.30},    {0.30, 1, 1},       {-0.30, 1, -0.30},
        {-0.30, 2, -1},      {0.99, 1, 1},      {0.99, 2, 0.99},    {-0.99, 1, -0.99},  {-0.99, 2, -1},
        {0.00, 1, 0},        {0.00, 2, 0},      {-102.88, 1, -102}, {-102.88, 2, -103},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Abrechnung::NeueVorauszahlung(f.monat * 12, f.rundung), euro(f.erwartet)) << f.monat << " " << f.rundung;
    // A year's sum whose twelfth is a computed half: 669,90 gives 55,83, not 55,82.
    EXPECT_EQ(Abrechnung::NeueVorauszahlung(669.90, 0), euro(55.83));
}

// The plan's yearly share turns into a new monthly advance, in each of the three rounding modes.
// The modes change the TNW row alone; the yearly result has to stay at 1,234.56.
TEST_F(Abrechnungen, BudgetPlanStatementWithNewAdvance)
{
    sql(QStringLiteral("DELETE FROM Abrechnungspositionen"));
    // With one flat left, the key by number of flats gives it 1/1 of the cost, so the planned
    // amount arrives undivided.
    sql(QStringLiteral("DELETE FROM Wohnung WHERE Nr > 1"));
    belegung(1, 1, QStringLiteral("M"), j20, {}, 2);
    position(1, 1, QStringLiteral("KUW"), QString());
    position(2, 2, QStringLiteral("AW"), QStringLiteral("Betriebskosten"),
             {{QStringLiteral("Mieteranteil"), 100}, {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnungen")},
              {QStringLiteral("ArtMieterschlüssel1"), 1}});
    position(3, 3, QStringLiteral("FUW"), QString());
    position(4, 4, QStringLiteral("TSW"), QString());
    position(5, 5, QStringLiteral("TNW"), QString());
    // The last argument links the account to plan position 2; the link for the annual statement
    // stays empty.
    konto(QStringLiteral("4800"), QStringLiteral("A"), QVariant(), 0, 0, 0, 2);
    sql(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, Planzahl) VALUES ('4800', 2021, 0, 0, '1;1234.56;')"));
    zeitraum(j21, e21, 1);
    for (int rundung : {0, 1, 2}) {
        // The rounding mode is read from the selection of tab 1 during the calculation, so it is
        // set before rechnen().
        a.ComboIndex[1] = rundung;
        rechnen(1);
        const auto& f = e(1);
        EXPECT_EQ(euro(f.wert(a.ErgebnisZeile[1], 5).toDouble()), euro(1234.56));
        const int tnw = zeileMit(f, QStringLiteral("Neue monatliche Vorauszahlung"), L(1), QStringLiteral("TNW"));
        ASSERT_GE(tnw, 0);
        // 1,234.56 / 12 = 102.88 exactly, which then stays, goes up to 103 or goes down to 102.
        EXPECT_EQ(zelle(f.wert(tnw, 5)), euro(rundung == 0 ? 102.88 : rundung == 1 ? 103 : 102));
    }
}

// The overview of the reserve compares what an owner should have paid in with what was paid. It
// uses row codes of its own and yields arrears instead of a statement result.
TEST_F(Abrechnungen, ReserveOverview)
{
    sql(QStringLiteral("DELETE FROM Abrechnungspositionen"));
    belegung(1, 1, QStringLiteral("E"), QDate(2010, 1, 1), {}, 1);
    // Adds an owner row of the overview. The key code separates the kinds: 0 shares the reserve
    // out by co-ownership, 109 takes the amounts due and 108 the amounts paid.
    auto rl = [&](int nr, const QString& art, const QString& name, int code) {
        position(nr, nr, art, QString(),
                 {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), name},
                  {QStringLiteral("ArtEigentümerschlüssel1"), code}});
    };
    position(1, 1, QStringLiteral("KRL"), QString());
    rl(2, QStringLiteral("RL5"), QStringLiteral("Miteigentumsanteil"), 0);
    rl(3, QStringLiteral("RL6"), QStringLiteral("Miteigentumsanteil"), 0);
    position(4, 4, QStringLiteral("KBR"), QString());
    rl(5, QStringLiteral("RL8"), QStringLiteral("Rücklagen (SOLL)"), 109);
    rl(6, QStringLiteral("RL1"), QStringLiteral("Rücklagen (IST)"), 108);
    position(7, 7, QStringLiteral("TRE"), QString());
    konto(QStringLiteral("0800"), QStringLiteral("B"), QVariant(), 0, 5, 1);
    // The opening balance is a credit of 10,000.00 on the reserve account for 2021, the figure
    // that RL5 shares out.
    sql(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('0800', 2021, 0, 10000)"));
    for (int m = 1; m <= 12; ++m) {
        // KRN entries are the amounts due, one for each month. The KRZ entries are the payments;
        // December is left out, which creates the arrears of 50.00.
        opBuchung(QDate(2021, m, 1), QStringLiteral("E1"), QStringLiteral("KRN"), QStringLiteral("RL"), 50, 1, 1);
        if (m <= 11) opBuchung(QDate(2021, m, 3), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("RL"), 50, 1, 1);
    }
    // The third argument 2 selects the reserve overview.
    zeitraum(j21, e21, 2);
    rechnen(0);
    const auto& f = e(0);
    // RL5 by co-ownership share 100 of 1,000: 10,000.00 × 100/1,000 = 1,000.00.
    const int rl5 = zeileMit(f, QStringLiteral("Anfangsbestand Instandhaltungsrücklage"), L(0), QStringLiteral("RL5"));
    EXPECT_EQ(zelle(f.wert(rl5, 6)), euro(1000));
    // Planned 12 × 50.00 = 600.00, made 11 × 50.00 = 550.00; TRE = 50.00 in arrears.
    const int tre = zeileMit(f, QStringLiteral("(-)Überzahlung / Rückstand"), L(0), QStringLiteral("TRE"));
    ASSERT_GE(tre, 0);
    // The two rows straight above TRE are the amounts due and the amounts paid, in the order in
    // which positions 5 and 6 were placed.
    EXPECT_EQ(zelle(f.wert(tre - 2, 6)), euro(600));
    EXPECT_EQ(zelle(f.wert(tre - 1, 6)), euro(550));
    EXPECT_EQ(euro(f.wert(tre, 6).toDouble()), euro(50));
    // TRE does not count as a result row, so code that looks for a balance to post finds none
    // here.
    EXPECT_EQ(a.ErgebnisZeile[0], -1);
    // An empty line follows the last RL6 row.
    const int rl6 = zeileMit(f, QStringLiteral("Endbestand Instandhaltungsrücklage"), L(0), QStringLiteral("RL6"));
    EXPECT_EQ(f.wert(rl6 + 1, L(0)).toString(), QStringLiteral("L"));
}

// The owner's annual statement lists the withdrawals from the reserve after its result, under the
// line codes' own texts where the rows have none, and they do not enter the result.
TEST_F(Abrechnungen, OwnersStatementListsTheReserveWithdrawalsUnderTheirDefaultTexts)
{
    belegung(1, 1, QStringLiteral("E"), QDate(2010, 1, 1), {}, 1);
    // The three rows are placed at 20 to 22, behind the TSE row at 10, and have no text of their
    // own, so the captions expected below must come from the line codes.
    position(120, 20, QStringLiteral("KAR"), QString());
    position(121, 21, QStringLiteral("RL7"), QString(),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Miteigentumsanteil")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 0}});
    position(122, 22, QStringLiteral("FAR"), QString());
    konto(QStringLiteral("4900"), QStringLiteral("A"), QVariant());
    kosten(QDate(2020, 5, 1), QStringLiteral("4900"), 2000, 1);
    // Account 4900 names no position. It is this mark on the booking that brings the 2,000.00
    // under RL7.
    sql(QStringLiteral("UPDATE Journal SET [Rücklagenausgabe] = True WHERE LfdNr = %1").arg(m_lfd));
    zeitraum(j20, e20);
    rechnen(0, auswahlZeile(0, 1));
    const auto& f = e(0);
    // Co-ownership share 100 of 1,000: 2,000.00 × 100/1,000 = 200.00, after the result line and its empty line.
    const int tse = a.ErgebnisZeile[0];
    ASSERT_GE(tse, 0);
    // No other cost or payment exists, so a result other than 0 would mean that the withdrawal had
    // been counted.
    EXPECT_EQ(euro(f.wert(tse, 6).toDouble()), euro(0));
    QStringList danach;
    // Starts two rows after the result to skip the empty line. Code, caption and amount are joined
    // into one text, so a missing, extra or reordered row shows up in a single comparison.
    for (int z = tse + 2; z <= f.obersteZeile(); ++z)
        danach << f.wert(z, L(0)).toString() + QLatin1Char('|') + f.wert(z, 0).toString() + QLatin1Char('|')
                      + QString::number(zelle(f.wert(z, 6)).toDouble(), 'f', 2);
    EXPECT_EQ(danach, (QStringList{"KAR|Ausgaben aus der Instandhaltungsrücklage|0.00",
                                   "RL7|Entnahmen aus der Instandhaltungsrücklage|200.00",
                                   "FAR|Summe Ausgaben aus der Instandhaltungsrücklage|200.00"}));
}

} // namespace

namespace {

// Showing all owners next to each other must not change an amount. The single statements are
// computed first and serve as the expected values, so no cents are written down here.
TEST_F(Abrechnungen, SideBySideBlocksEqualTheSingleStatements)
{
    belegung(1, 1, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    // Flat 2 changes owner in the middle of the year. That gives two blocks for one flat, each
    // with its own days and its own payment: 100.00 in February and 70.00 in August.
    belegung(2, 2, QStringLiteral("E"), QDate(2000, 1, 1), QDate(2020, 6, 30), 1);
    belegung(3, 2, QStringLiteral("E"), QDate(2020, 7, 1), {}, 2);
    position(1, 5, QStringLiteral("A"), QStringLiteral("Verwaltung"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Wohnfläche")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 0}});
    position(2, 8, QStringLiteral("EE"), QStringLiteral("Hausgeld"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Hausgeld")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 101}});
    konto(QStringLiteral("4300"), QStringLiteral("A"), 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4300"), 1000, 1);
    opBuchung(QDate(2020, 2, 2), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 100, 1, 2);
    opBuchung(QDate(2020, 8, 2), QStringLiteral("M1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 70, 1, 2);
    zeitraum(j20, e20);
    std::vector<double> einzeln;
    for (int r = 0; r <= a.Auswahl[0].obersteZeile(); ++r) {
        rechnen(0, r);
        einzeln.push_back(e(0).wert(a.ErgebnisZeile[0], 6).toDouble());
    }
    // Guards the indexed reads below and confirms that the selection lists one row for each owner
    // occupancy, not one for each flat.
    ASSERT_EQ(einzeln.size(), 3u);
    // The flag has to be set after the single runs, as it turns the next calculation into the
    // side-by-side form whichever row is passed.
    a.AlleAbrechnungen[0] = true;
    rechnen(0, 0);
    const auto& f = e(0);
    // Three owner occupancies of building 1: blocks at offsets 0, 5 and 10, results in 8, 13, 18.
    EXPECT_EQ(f.spalten(), 4 + 3 * 5 + 18);
    const int r = a.ErgebnisZeile[0];
    ASSERT_GE(r, 0);
    // Each block is five columns wide, so the result of block k lies in column 8 + 5 × k. The
    // result row is shared by all blocks.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(euro(f.wert(r, 8 + 5 * k).toDouble()), euro(einzeln[std::size_t(k)])) << k;
    // The 1,000.00 position: full-period share in column 3, each block its own days' part.
    const int v = zeileMit(f, QStringLiteral("Verwaltung"), L(0));
    EXPECT_EQ(zelle(f.wert(v, 3)), euro(1000));
    // The heading of the first block is taken from the first selection row, which shows that
    // blocks follow the order of the selection.
    EXPECT_EQ(f.wert(v, 4).toString(), a.Auswahl[0].wert(0, 5).toString());
}

// The evidence lists a position once under each side that bears part of it, with its keys and
// accounts below, so that an amount can be traced back to the bookings.
TEST_F(Abrechnungen, AccountEvidence)
{
    belegung(1, 1, QStringLiteral("E"), QDate(2000, 1, 1), {}, 1);
    // 80 % is borne by the tenants and 20 % by the owners. Two tenant keys and one owner key make
    // the two listings differ in their key rows.
    position(1, 2, QStringLiteral("A"), QStringLiteral("Hausmeister"),
             {{QStringLiteral("Mieteranteil"), 80}, {QStringLiteral("Eigentümeranteil"), 20},
              {QStringLiteral("Mieterschlüssel1"), QStringLiteral("Wohnfläche")}, {QStringLiteral("ArtMieterschlüssel1"), 0},
              {QStringLiteral("Mieterschlüssel2"), QStringLiteral("Wohnungen")}, {QStringLiteral("ArtMieterschlüssel2"), 1},
              {QStringLiteral("Mieteraufteilung2"), 25},
              {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Miteigentumsanteil")}, {QStringLiteral("ArtEigentümerschlüssel1"), 0}});
    position(2, 8, QStringLiteral("EE"), QStringLiteral("Hausgeld"),
             {{QStringLiteral("Eigentümeranteil"), 100}, {QStringLiteral("Eigentümerschlüssel1"), QStringLiteral("Hausgeld")},
              {QStringLiteral("ArtEigentümerschlüssel1"), 101}});
    konto(QStringLiteral("4050"), QStringLiteral("A"), 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4050"), 1000, 1);
    opBuchung(QDate(2020, 2, 2), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 100, 1, 1);
    zeitraum(j20, e20);
    rechnen(3);
    const auto& f = e(3);
    // Listed among the tenants' costs (80 %: 800.00; key rows 100 % → 800.00 and key 2 25 % → 200.00)
    // and among the owners' costs (20 %: 200.00), each with its account row.
    const int m = zeileMit(f, QStringLiteral("Hausmeister"), 15);
    ASSERT_GE(m, 0);
    // Column 7 is the full cost and column 6 the part for this side, 1,000.00 × 0.8. The factor
    // itself stands in column 2.
    EXPECT_EQ(zelle(f.wert(m, 7)), euro(1000));
    EXPECT_EQ(zelle(f.wert(m, 6)), euro(800));
    EXPECT_DOUBLE_EQ(f.wert(m, 2).toDouble(), 0.8);
    EXPECT_EQ(f.wert(m + 1, 3).toString(), QStringLiteral("Wohnfläche"));
    // No percentage is set for key 1, so it shows the full 800.00; key 2 below shows 800.00 × 25 %
    // = 200.00.
    EXPECT_EQ(zelle(f.wert(m + 1, 6)), euro(800));
    EXPECT_EQ(f.wert(m + 2, 3).toString(), QStringLiteral("Wohnungen"));
    EXPECT_EQ(zelle(f.wert(m + 2, 6)), euro(200));
    EXPECT_EQ(f.wert(m + 3, 5).toString(), QStringLiteral("4050 Konto 4050"));
    EXPECT_EQ(zelle(f.wert(m + 3, 6)), euro(800));
    // The second hit is the owners' listing. The search starts after the tenants' row because both
    // carry the same caption.
    const int e2 = zeileMit(f, QStringLiteral("Hausmeister"), 15, QString(), m + 1);
    EXPECT_EQ(zelle(f.wert(e2, 6)), euro(200));
    // Payments by person.
    const int h = zeileMit(f, QStringLiteral("Hausgeld"), 15);
    EXPECT_EQ(f.wert(h + 2, 5).toString(), QStringLiteral("E1 Eigner"));
    EXPECT_EQ(zelle(f.wert(h + 2, 6)), euro(100));
}

// Covers the two reading lists, the stored total consumption and the reuse of computed tabs.
TEST_F(Abrechnungen, ListTabsAndStoredTotalConsumption)
{
    belegung(1, 1, QStringLiteral("M"), QDate(2019, 1, 1), {}, 2);
    verbrauchsstelle(1, QStringLiteral("Kaltwasser"), QStringLiteral("K"));
    verbrauchsstelle(2, QStringLiteral("Personen"), QStringLiteral("B"), true);
    // The first two readings differ in where they start: this one begins in December 2019 and must
    // be missing from the list, the next lies inside 2020 and must appear.
    verbrauch(1, 1, 1, QDate(2019, 12, 1), QDate(2020, 11, 30), 5);
    verbrauch(1, 1, 1, QDate(2020, 1, 1), QDate(2020, 12, 31), 7);
    // Has the same dates as the reading that is left out, but as a time-dependent value it appears
    // because it overlaps the period.
    verbrauch(2, 1, 1, QDate(2019, 12, 1), QDate(2020, 11, 30), 2, true);
    zeitraum(j20, e20);
    // Readings wholly inside the period only; time values that overlap it.
    rechnen(5);
    ASSERT_EQ(e(5).zeilen(), 1);
    EXPECT_DOUBLE_EQ(e(5).wert(0, 9).toDouble(), 7);
    EXPECT_EQ(e(5).wert(0, 1).toString(), QStringLiteral("Person A"));
    rechnen(6);
    ASSERT_EQ(e(6).zeilen(), 1);
    EXPECT_DOUBLE_EQ(e(6).wert(0, 6).toDouble(), 2);

    // 1234,5 for building 1 and period end 31.12.2020, stored with a point and a leading blank.
    a.Gesamtverbrauch = 1234.5;
    a.GesamtverbrauchSpeichern(true);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("GesamtverbrauchObjektNr:1Bis:31.12.2020"), QString(), false, true),
              QStringLiteral(" 1234.5"));
    // Set to 0 first, so that the value found after the call with false can only have been read
    // back from the store.
    a.Gesamtverbrauch = 0;
    a.GesamtverbrauchSpeichern(false);
    EXPECT_EQ(a.Gesamtverbrauch, 1234.5);
    // With this flag set for tab 4 the total stored for the single building is not used, and the
    // field falls back to 0.
    a.MehrhausAnlage[4] = true;
    a.GesamtverbrauchSpeichern(false);
    EXPECT_EQ(a.Gesamtverbrauch, 0);

    // Switching to another tab and back computes nothing again.
    rechnen(2);
    const qint64 vorher = a.abfragen();
    a.AbrechnungAktualisieren(3);
    // Taken after tab 3 has been computed for the first time, so the return to tab 2 is measured
    // without that work.
    const qint64 nachTab3 = a.abfragen();
    a.AbrechnungAktualisieren(2);
    EXPECT_EQ(a.abfragen(), nachTab3);
    // Shows that the counter moves when a tab is really computed. Without it, the equality above
    // would also hold for a counter that stands still.
    EXPECT_GT(nachTab3, vorher);
}

} // namespace
