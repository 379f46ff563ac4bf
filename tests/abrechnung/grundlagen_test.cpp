// Period, occupancy days, allocation units and position amounts.
#include "fixture.h"

#include "core/zeitraum.h"
#include "posting/buchungsjahr.h"

namespace {

// The leap year is on purpose: an assumed 365 days would show in the day counts and in the time
// factor.
const QDate j20(2020, 1, 1), e20(2020, 12, 31);

// One building whose occupancies cover the cases at the edges: an owner from long before the
// period, a tenant from the year before, a vacancy, a tenant without end and an owner who starts
// within the year. The tests add readings, accounts and bookings to it and refer to the
// occupancies by the numbers 1 to 5.
class Grundlagen : public AbrechnungTest {
protected:
    void SetUp() override
    {
        AbrechnungTest::SetUp();
        objekt(1, QStringLiteral("Haus 1"));
        // Four flats: 60, 90, 50, 40 m² (240), MEA 250 each.
        wohnung(1, 1, QStringLiteral("Whg 1"), 60, 250);
        // Flats 2 and 4 have the lift, so the building has two lift shares and flat 1 has none.
        wohnung(2, 1, QStringLiteral("Whg 2"), 90, 250, true);
        wohnung(3, 1, QStringLiteral("Whg 3"), 50, 250);
        wohnung(4, 1, QStringLiteral("Whg 4"), 40, 250, true);
        person(1, QStringLiteral("E1"), QStringLiteral("Eigner"));
        person(2, QStringLiteral("M1"), QStringLiteral("Person A"));
        person(3, QStringLiteral("M2"), QStringLiteral("Person B"));
        belegung(1, 1, QStringLiteral("E"), QDate(2018, 1, 1), {}, 1);
        // Tenant A 01.10.2019–31.03.2020, vacancy April, tenant B from 01.05.2020.
        belegung(2, 1, QStringLiteral("M"), QDate(2019, 10, 1), QDate(2020, 3, 31), 2);
        // Stored as a tenant's occupancy without a person and marked vacant. It fills the gap
        // between the two tenants, so a count that missed the mark would give 30 days too many.
        belegung(3, 1, QStringLiteral("M"), QDate(2020, 4, 1), QDate(2020, 4, 30), 0, true);
        belegung(4, 1, QStringLiteral("M"), QDate(2020, 5, 1), {}, 3);
        // Flat 3 has no owner before 15 March, which gives a time factor below 1 to check.
        belegung(5, 3, QStringLiteral("E"), QDate(2020, 3, 15), {}, 1);
    }
};

TEST_F(Grundlagen, OccupancyDaysTimeFactorAndTenantDays)
{
    zeitraum(j20, e20);
    rechnen(0);
    // 2020 is a leap year: 366 days.
    EXPECT_EQ(a.ZeitraumTage, 366);

    // Owner of flat 1 all year; tenants 01.10.2019–31.03.2020 → 91 days (Jan 31 + Feb 29 + Mar 31),
    // from 01.05.2020 → 245 days (May..Dec); the vacant April does not count: 336.
    const int owner = auswahlZeile(0, 1);
    // Sets the occupancy dates, day counts and time factor for one list row; the checks below read
    // these fields.
    a.BelegungSetzen(0, owner);
    EXPECT_EQ(a.Belegungstage, 366);
    EXPECT_EQ(a.Zeitfaktor, 1.0);
    // Two tenancies, yet three entries: the tenancies are counted from index 1.
    ASSERT_EQ(a.MieterTage.size(), 3u);
    EXPECT_EQ(a.MieterTage[1], 91);
    EXPECT_EQ(a.MieterTage[2], 245);
    EXPECT_EQ(a.MieterBelegungstage, 336);
    // The same counts are also in columns 11 and 12 of the list row, which the print array takes
    // its tenant days from.
    EXPECT_EQ(a.Auswahl[0].wert(owner, 11).toInt(), 366);
    EXPECT_EQ(a.Auswahl[0].wert(owner, 12).toInt(), 336);

    // From 15.03.2020 without end: 17 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 31 + 31... = 292.
    a.BelegungSetzen(0, auswahlZeile(0, 5));
    EXPECT_EQ(a.BelegungVon, QDate(2020, 3, 15));
    // The stored end is Null; for the calculation the occupancy ends with the period.
    EXPECT_EQ(a.BelegungBis, e20);
    EXPECT_EQ(a.Belegungstage, 292);
    // Days occupied over days of the period, about 0.798. The divisor is the 366 days of this
    // year.
    EXPECT_DOUBLE_EQ(a.Zeitfaktor, 292.0 / 366.0);

    // Tenant A on the tenants' tab: clipped to 01.01.–31.03.2020 = 91 days, no tenant days.
    a.BelegungSetzen(1, auswahlZeile(1, 2));
    EXPECT_EQ(a.BelegungVon, j20);
    EXPECT_EQ(a.BelegungBis, QDate(2020, 3, 31));
    EXPECT_EQ(a.Belegungstage, 91);
    EXPECT_EQ(a.MieterBelegungstage, 0);
}

// An occupancy is listed when it shares at least one day with the period, both ends included. The
// four extra ones lie just inside and just outside these limits.
TEST_F(Grundlagen, SelectionListsShowPersonsAndOverlapOnly)
{
    belegung(6, 2, QStringLiteral("M"), QDate(2019, 7, 1), QDate(2019, 12, 31), 2);   // ended before
    belegung(7, 2, QStringLiteral("M"), QDate(2021, 1, 1), {}, 2);                      // begins after
    belegung(8, 2, QStringLiteral("M"), QDate(2019, 7, 1), QDate(2020, 1, 1), 2);       // ends on the first day
    belegung(9, 2, QStringLiteral("M"), QDate(2020, 12, 31), {}, 3);                    // begins on the last day
    // Called after the inserts, because this is where the lists are filled.
    zeitraum(j20, e20);
    EXPECT_EQ(auswahlZeile(1, 6), -1);
    EXPECT_EQ(auswahlZeile(1, 7), -1);
    EXPECT_GE(auswahlZeile(1, 8), 0);
    EXPECT_GE(auswahlZeile(1, 9), 0);
    EXPECT_EQ(auswahlZeile(1, 3), -1) << "a vacancy is never a tenant of the list";
    // The label joins the flat with the person and the stored dates. It shows the real start and
    // "offen" for a missing end, not the dates clipped to the period.
    EXPECT_EQ(a.Auswahl[1].wert(auswahlZeile(1, 4), 5).toString(), QStringLiteral("Whg 1 [Person B von: 01.05.20 - offen]"));
    // Buildings on the other tabs.
    EXPECT_EQ(a.Auswahl[2].zeilen(), 1);
    EXPECT_EQ(a.Auswahl[2].wert(0, 1).toInt(), 1);
}

// The period ends in December, so December's lock decides. The test locks the month between two
// computations to prove that the stored state is read again.
TEST_F(Grundlagen, BookingFollowsTheMonthLockOfThePeriodsEndAsStored)
{
    // The lock is read with the values kept while the file stays as it is: a month locked
    // meanwhile counts at the next recompute.
    position(1, 1, QStringLiteral("KAM"), QString());
    zeitraum(j20, e20, 0);
    rechnen(0);
    ASSERT_TRUE(a.Ergebnis[0].hatZeilen());
    EXPECT_TRUE(a.BuchenMoeglich[0]);
    // Thirteen entries so that a month can be used as index directly: 12 is December. The braces
    // set them all to false at first.
    std::array<bool, 13> gesperrt{};
    gesperrt[12] = true;
    posting::MonatSperrenSpeichern(gesperrt);
    // Another row first, then the row computed before the lock: both must now refuse the posting.
    rechnen(0, 1);
    EXPECT_FALSE(a.BuchenMoeglich[0]);
    rechnen(0);
    EXPECT_FALSE(a.BuchenMoeglich[0]);
    // With December still locked, a period ending on 30 November can be posted again. The lock
    // follows the end of the period and not its year.
    zeitraum(j20, QDate(2020, 11, 30), 0);
    rechnen(0);
    EXPECT_TRUE(a.BuchenMoeglich[0]);
}

// Checks the edges of mode and period. A mode without tabs yields a count of 0 and an empty title,
// and a reversed period leaves empty grids.
TEST_F(Grundlagen, ModesAndRefusedPeriod)
{
    a.Daten(3);
    EXPECT_EQ(a.Auswertungsart, 3);
    EXPECT_EQ(a.TabAnzahl, 0);
    EXPECT_TRUE(a.AbrechnungsTitel.isEmpty());
    zeitraum(j20, e20, 0);
    rechnen(1);
    EXPECT_EQ(a.Fenstertitel, QStringLiteral("Jahresabrechnung - Mieter 2020"));

    // A period whose end lies before its start is refused: no rows, no days.
    position(1, 1, QStringLiteral("KAM"), QString());
    zeitraum(e20, j20, 0);
    rechnen(1);
    EXPECT_FALSE(a.Auswahl[1].hatZeilen());
    EXPECT_FALSE(a.Ergebnis[1].hatZeilen());
    // The refused tab still counts as computed, so an empty grid together with this flag means
    // finished, not pending.
    EXPECT_TRUE(a.TabAktuell[1]);
}

// Runs the unit lookup through a table of names and key codes, once for the building and once for
// the current flat or occupancy. The state is set by hand, so no list row has to be selected.
TEST_F(Grundlagen, UnitsOfEveryKeyCode)
{
    sql(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (1, 'Kabel', 'U')"));
    sql(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (1, 1, 2)"));
    // Flat 1 has 2 and flat 2 has 3, so the building total is 5 and the value of flat 1 is 2.
    sql(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (1, 2, 3)"));
    verbrauchsstelle(1, QStringLiteral("Kaltwasser"), QStringLiteral("K"));
    verbrauchsstelle(2, QStringLiteral("Personen"), QStringLiteral("B"), true);
    // Tenant A's reading 01.11.2019–31.01.2020 counts in full; tenant B's reading too.
    verbrauch(1, 2, 1, QDate(2019, 11, 1), QDate(2020, 1, 31), 10);
    verbrauch(1, 4, 1, QDate(2020, 5, 1), e20, 30);
    // This reading is stored on flat 2 and counts only for the building: 10 + 30 + 60 = 100.
    verbrauch(1, 1, 2, QDate(2020, 1, 1), e20, 60);
    zeitraum(j20, e20);
    a.AktObjektNr = 1;
    struct Fall {
        QString name;
        int code;
        bool gesamt;
        double erwartet;   // -1: empty
    };
    a.AktWohnungNr = 1;
    // Occupancy 4 is tenant B in flat 1, so the single value of the cold water is 30, without
    // tenant A's 10 in the same flat.
    a.AktBelegungNr = 4;
    a.BelegungVon = QDate(2020, 5, 1);
    a.BelegungBis = e20;
    // Field names match whatever their case. A name that isn't an area or share field, here a
    // remark or a piece of SQL, gives an empty result and not an error, and so does a quote in a
    // name.
    const Fall faelle[] = {
        {QStringLiteral("Wohnfläche"), 0, true, 240},
        {QStringLiteral("Wohnfläche"), 0, false, 60},
        {QStringLiteral("wohnfläche"), 0, true, 240},
        {QStringLiteral("Aufzugsanteil"), 0, true, 2},
        {QStringLiteral("Aufzugsanteil"), 0, false, 0},
        {QStringLiteral("Bemerkung"), 0, true, -1},
        {QStringLiteral("Wohnfläche) FROM Wohnung; --"), 0, true, -1},
        {QStringLiteral("Wohnungen"), 1, true, 4},
        {QStringLiteral("Wohnungen"), 1, false, 1},
        {QString(), 1, false, -1},
        {QStringLiteral("Kabel"), -1, true, 5},
        {QStringLiteral("Kabel"), -1, false, 2},
        {QStringLiteral("Ka'bel"), -1, true, -1},
        {QStringLiteral("Kaltwasserverbrauch"), 3, true, 100},
        {QStringLiteral("Kaltwasserverbrauch"), 3, false, 30},
        {QStringLiteral("Stromverbrauch"), 2, true, -1},
        {QStringLiteral("Aufwand"), 4, true, -1},
        {QStringLiteral("Hausgeld"), 101, true, -1},
    };
    for (const Fall& f : faelle) {
        const QVariant w = a.UmlageWertErmitteln(f.name, f.code, f.gesamt, false, false);
        // Empty text and 0 are different answers: 0 is a known share, as for the lift in flat 1,
        // while empty text means there are no units for this key.
        if (f.erwartet < 0) EXPECT_EQ(w, QVariant(QString())) << f.name.toStdString() << " " << f.code;
        else EXPECT_DOUBLE_EQ(w.toDouble(), f.erwartet) << f.name.toStdString() << " " << f.code;
    }
    // The owners' statement counts the readings of every occupancy of the flat in its period.
    a.VerbrauchAlleBelegungen = true;
    a.BelegungVon = j20;
    // Tenant A's 10 and tenant B's 30 on the same flat. A's reading began in 2019 and still counts
    // in full, not by its days in 2020.
    EXPECT_DOUBLE_EQ(a.UmlageWertErmitteln(QStringLiteral("Kaltwasserverbrauch"), 3, false, false, false).toDouble(), 40);
}

// Time keys multiply a value by the days it overlaps with the period or occupancy. The second half
// checks for which key codes the time factor must not be applied on top.
TEST_F(Grundlagen, TimeKeyValuesTimesDays)
{
    verbrauchsstelle(2, QStringLiteral("Personen"), QStringLiteral("B"), true);
    const QDate j21(2021, 1, 1), e21(2021, 12, 31);
    // A value 2 over 2021 (not a leap year): 2 × 365 = 730; for 01.07.–31.12.: 2 × 184 = 368.
    verbrauch(2, 4, 1, j21, e21, 2, true);
    // An open value of an occupancy that ended in 2020 counts no days, never negative ones.
    verbrauch(2, 2, 1, QDate(2019, 10, 1), {}, 5, true);
    zeitraum(j21, e21);
    a.AktObjektNr = 1;
    a.AktWohnungNr = 1;
    // Only the value of 2 contributes. The open value of 5 belongs to tenant A, who left in March
    // 2020, so it adds 0 days in 2021.
    EXPECT_DOUBLE_EQ(a.UmlageWertErmitteln(QStringLiteral("Personen"), -2, true, false, false).toDouble(), 730);
    a.BelegungVon = QDate(2021, 7, 1);
    a.BelegungBis = e21;
    EXPECT_DOUBLE_EQ(a.UmlageWertErmitteln(QStringLiteral("Personen"), -2, false, false, false).toDouble(), 368);

    double alt = 0;
    a.Zeitfaktor = 0.5;
    // These codes set the factor to 1. For -2 the units already contain the days, as the 368 above
    // shows, so a factor of 0.5 would shorten them a second time.
    for (int code : {-99, -3, -2, 2, 3, 5, 6}) {
        a.Zeitfaktor = 0.5;
        a.ZeitfaktorSetzen(code, alt);
        // The old factor is handed out through the second argument, so a caller can put it back
        // after the position.
        EXPECT_EQ(alt, 0.5);
        EXPECT_EQ(a.Zeitfaktor, 1.0) << code;
    }
    // Areas, flat counts and the other codes here carry no days of their own, so the factor stays
    // as it was.
    for (int code : {0, 1, -1, 4, 101}) {
        a.Zeitfaktor = 0.5;
        a.ZeitfaktorSetzen(code, alt);
        EXPECT_EQ(a.Zeitfaktor, 0.5) << code;
    }
}

// In mode 1 the readings come from the year before the period. The global booking period is set to
// March beforehand, a range that matches neither year, so any lasting change to it would show.
TEST_F(Grundlagen, BudgetPlanTakesThePreviousYearAndLeavesTheCurrentPeriod)
{
    verbrauchsstelle(1, QStringLiteral("Kaltwasser"), QStringLiteral("K"));
    verbrauch(1, 1, 1, QDate(2019, 1, 1), QDate(2019, 12, 31), 7);
    verbrauch(1, 1, 1, j20, e20, 9);
    ::zeitraum().ZeitraumVon = QDate(2020, 3, 1);
    ::zeitraum().ZeitraumBis = QDate(2020, 3, 31);
    zeitraum(j20, e20, 1);
    a.AktObjektNr = 1;
    // 7 is the reading of 2019; the 9 of 2020 lies in the planned year and doesn't count.
    EXPECT_DOUBLE_EQ(a.UmlageWertErmitteln(QStringLiteral("Kaltwasserverbrauch"), 3, true, false, false).toDouble(), 7);
    // The leading colons are needed, because the fixture has its own zeitraum method that hides
    // the global function.
    EXPECT_EQ(::zeitraum().ZeitraumVon, QDate(2020, 3, 1));
    EXPECT_EQ(::zeitraum().ZeitraumBis, QDate(2020, 3, 31));
}

// Follows position amounts through their three sources: cost accounts linked to a position, open
// items by operation code, and the balances of the reserve account. The bookings have distinct
// amounts, so a total shows which of them went in.
TEST_F(Grundlagen, PositionAmountsFromAccountsOpenItemsAndReserve)
{
    konto(QStringLiteral("4000"), QStringLiteral("A"), 10);
    konto(QStringLiteral("4010"), QStringLiteral("A"), 10);
    // Has no position, but is marked as a reserve account of building 1. The balance codes further
    // down find it by that mark.
    konto(QStringLiteral("0800"), QStringLiteral("B"), QVariant(), 0, 5, 1);
    kosten(QDate(2020, 2, 1), QStringLiteral("4000"), 700, 1);
    kosten(QDate(2020, 3, 1), QStringLiteral("4010"), 500, 1, 1);
    kosten(QDate(2020, 3, 1), QStringLiteral("4010"), 99, 2);   // another building
    // Open items of person E1: HG 3 × 100 paid, RL debited 2 × 50, paid 1 × 50, NK paid 20.
    for (int m = 1; m <= 3; ++m) opBuchung(QDate(2020, m, 5), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("HG"), 100, 1, 1);
    opBuchung(QDate(2020, 1, 1), QStringLiteral("E1"), QStringLiteral("KRN"), QStringLiteral("RL"), 50, 1, 1);
    opBuchung(QDate(2020, 2, 1), QStringLiteral("E1"), QStringLiteral("KRN"), QStringLiteral("RL"), 50, 1, 1);
    opBuchung(QDate(2020, 1, 9), QStringLiteral("E1"), QStringLiteral("KRZ"), QStringLiteral("RL"), 50, 1, 1);
    // Belongs to tenant M1, so a query limited to E1 must not find it.
    opBuchung(QDate(2020, 1, 9), QStringLiteral("M1"), QStringLiteral("KRZ"), QStringLiteral("NK"), 20, 1, 1);
    // Reserve account: opening credit 1,000.00; 200.00 credited in January, 300.00 in July.
    sql(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('0800', 2020, 0, 1000)"));
    // Written directly with numbers 900 and 901, well above the running numbers that the helpers
    // use in this test.
    sql(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA, ObjektNr) VALUES "
                       "(900, #01-15-2020#, '1210', '0800', 200, 200, False, 1)"));
    sql(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA, ObjektNr) VALUES "
                       "(901, #07-15-2020#, '1210', '0800', 300, 300, False, 1)"));

    zeitraum(j20, e20);
    a.AktObjektNr = 1;
    a.AktWohnungNr = 1;
    a.BelegungVon = j20;
    a.BelegungBis = e20;
    EXPECT_EQ(a.PositionsbetragErmitteln(10, 0, true, true, true, QStringLiteral("A"), {}, false), euro(1200));
    // Without the building totals only the booking on flat 1 remains; the 700 was booked without a
    // flat.
    EXPECT_EQ(a.PositionsbetragErmitteln(10, 0, false, false, true, QStringLiteral("A"), {}, false), euro(500));
    // The last argument lifts the limit to one building, so the 99 of building 2 joins in: 700 +
    // 500 + 99 = 1299.
    EXPECT_EQ(a.PositionsbetragErmitteln(10, 0, true, true, true, QStringLiteral("A"), {}, true), euro(1299));
    // No account is linked to position 99, and the result is an amount of 0.
    EXPECT_EQ(a.PositionsbetragErmitteln(99, 0, true, true, true, QStringLiteral("A"), {}, false), euro(0));
    // Payments: HG 300, RL 50; 105 = 101 + 102; 106 = 103 + 104.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 101, true, true, false, QStringLiteral("EE"), {}, false), euro(300));
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 105, true, true, false, QStringLiteral("EE"), {}, false), euro(350));
    // The same 350 by another way: for the single flat and limited to account E1, which holds all
    // payments of these two kinds.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 105, false, false, false, QStringLiteral("EE"), QStringLiteral("E1"), false), euro(350));
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 106, true, true, false, QStringLiteral("EM"), {}, false), euro(20));
    // The only payment of this kind is M1's 20, so the limit to E1 leaves 0.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 106, true, true, false, QStringLiteral("EM"), QStringLiteral("E1"), false), euro(0));
    // 108 paid and 109 debited keep their own signs whatever the flag.
    for (bool flag : {true, false}) {
        EXPECT_EQ(a.PositionsbetragErmitteln(1, 108, true, true, flag, QStringLiteral("RL8"), {}, false), euro(50));
        // The two charges of 50. Charged and paid are totalled apart, so the payment doesn't
        // reduce the 100.
        EXPECT_EQ(a.PositionsbetragErmitteln(1, 109, true, true, flag, QStringLiteral("RL8"), {}, false), euro(100));
    }
    // Codes of the reserve group without an amount of their own give 0.
    for (const QString& art : {QStringLiteral("RL"), QStringLiteral("RL0"), QStringLiteral("RL9")})
        EXPECT_EQ(a.PositionsbetragErmitteln(1, 0, true, true, false, art, {}, false), euro(0));

    // Reserve balances for the whole year: 1,000.00 at the start, 1,500.00 at the end.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 0, true, true, false, QStringLiteral("RL5"), {}, false), euro(1000));
    // 1000 opening credit + 200 in January + 300 in July.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 0, true, true, false, QStringLiteral("RL6"), {}, false), euro(1500));
    // A period from 01.07.2020: the start balance carries January's booking (1,200.00); the end
    // balance adds July's (1,500.00): the difference is exactly the period's movement.
    a.ZwischenspeicherLeeren();
    // The start is changed directly and not through zeitraum, so the stored amounts had to be
    // dropped first; the values read for the whole year belong to another start.
    a.PeriodeVon = QDate(2020, 7, 1);
    // 1000 + 200: January's booking now lies before the period and moves into the start balance.
    // The end balance stays at 1500, which leaves 300 as the movement.
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 0, true, true, false, QStringLiteral("RL5"), {}, false), euro(1200));
    EXPECT_EQ(a.PositionsbetragErmitteln(1, 0, true, true, false, QStringLiteral("RL6"), {}, false), euro(1500));
}

// The owner's statement adds up what falls to the tenants of the flat. The rounding shows in the
// cents: both amounts added first give 200.01, while rounding each tenancy first gives 200.02.
TEST_F(Grundlagen, TenantShareSumsSeparatelyRoundedTenancies)
{
    konto(QStringLiteral("4000"), QStringLiteral("A"), 10);
    // 100.005 in February (tenant A) and 100.005 in June (tenant B) on the flat.
    kosten(QDate(2020, 2, 1), QStringLiteral("4000"), 100.005, 1, 1);
    kosten(QDate(2020, 6, 1), QStringLiteral("4000"), 100.005, 1, 1);
    // Lies within the owner's dates but in no tenancy, so it must be missing from the sum.
    kosten(QDate(2020, 4, 10), QStringLiteral("4000"), 80, 1, 1);   // vacant April: nobody's
    zeitraum(j20, e20);
    a.AktObjektNr = 1;
    a.AktWohnungNr = 1;
    a.BelegungVon = j20;
    a.BelegungBis = e20;
    // Each tenancy rounded by itself: 100.01 + 100.01.
    EXPECT_EQ(a.MieterAnteilErmitteln(10, 4, false, false, true, QStringLiteral("A")), euro(200.02));
    // The share is worked out over the dates of the single tenancies, yet afterwards the owner's
    // dates stand as before. Positions computed later rely on them.
    EXPECT_EQ(a.BelegungVon, j20);
    EXPECT_EQ(a.BelegungBis, e20);
}

} // namespace
