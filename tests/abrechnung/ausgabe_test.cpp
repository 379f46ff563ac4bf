// What the settlement window prints and posts: column sets, report names, the unfolded print
// array of side-by-side statements and the rows a result is posted with.
#include <gtest/gtest.h>

#include "abrechnung/ausgabe.h"

using namespace abrechnung;

namespace {

// A selection list of occupancies: flat, building, account per row (columns as the window's list).
Feld belegungen(const std::vector<std::tuple<int, int, QString>>& zeilen)
{
    // Thirteen columns, so that index 12, the highest one written below, exists. Columns not set
    // here stay unfilled.
    Feld a;
    a.neu(13);
    for (const auto& [wohnung, objekt, konto] : zeilen) {
        const int r = a.anfuegen();
        a.setzen(r, 3, QDate(2026, 1, 1));
        a.setzen(r, 6, wohnung);
        a.setzen(r, 8, objekt);
        a.setzen(r, 9, konto);
        a.setzen(r, 11, 365);
        // The value differs per row, so a test can tell which list row it came from. The fourth
        // row (r = 3) gets 103, which the print array test expects for E13.
        a.setzen(r, 12, 100 + r);
    }
    return a;
}

// Fills a grid in which a cell names its own origin: row z, column s holds z * 1000 + s, so 12013
// can only come from row 12, column 13. This stays unambiguous as long as a grid has fewer than
// 1000 columns.
Feld ergebnis(int zeilen, int spalten)
{
    Feld e;
    e.neu(spalten);
    for (int z = 0; z < zeilen; ++z) {
        e.anfuegen();
        for (int s = 0; s < spalten; ++s) e.setzen(z, s, QVariant(z * 1000.0 + s));
    }
    return e;
}

} // namespace

// Pins the column sets by mode and tab: the total number of columns, how many of them are shown,
// and the names derived from the same pair. A changed column set also shifts the offsets that the
// print array and posting tests rely on.
TEST(Spaltensaetze, ColumnCountsAndReportNames)
{
    struct Fall {
        int modus, tab;
        std::size_t spalten;
        int sichtbar;
    };
    for (const Fall& f : std::initializer_list<Fall>{{0, 0, 25, 7}, {0, 1, 24, 6}, {1, 0, 25, 7}, {2, 0, 25, 6}, {2, 1, 16, 8},
                                                     {0, 2, 16, 8}, {0, 3, 16, 8}, {0, 4, 4, 3}, {0, 5, 10, 10}, {0, 6, 7, 7}}) {
        // Names the failing case, since one loop body checks ten combinations.
        SCOPED_TRACE(QStringLiteral("Modus %1 Tab %2").arg(f.modus).arg(f.tab).toStdString());
        const auto v = spaltensatz(f.modus, f.tab);
        EXPECT_EQ(v.size(), f.spalten);
        EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Spaltendef& s) { return s.sichtbar; }), f.sichtbar);
        // The line code is the last column wherever a tab has one.
        if (f.tab < 5) { EXPECT_EQ(v.back().feldname(), QStringLiteral("Zeilenart")); }
    }
    // Index 5 is where owners and tenants part: the owners' set has one column more there, so
    // IhrAnteil is already at 5 for tenants.
    EXPECT_EQ(spaltensatz(0, 0)[5].feldname(), QStringLiteral("Umlegbarauf Mieter"));
    EXPECT_EQ(spaltensatz(0, 1)[5].feldname(), QStringLiteral("IhrAnteil"));
    EXPECT_EQ(gridTitel(QStringLiteral("Jahresabrechnung"), 0, 2), QStringLiteral("Jahresabrechnung Gesamtübersicht"));
    EXPECT_EQ(gridTitel(QStringLiteral("Rücklagenübersicht"), 2, 1), QStringLiteral("Rücklagenübersicht Kontennachweis"));
    // Side by side: 4 base columns, a group per occupancy, then the print columns.
    EXPECT_EQ(nebeneinanderSpalten(0, 0, 3).size(), 4u + 15 + 18);
    // A tenant group has four columns where an owner group has five: 3 * 4 = 12 against 3 * 5 =
    // 15. The totals are therefore 34 and 37.
    EXPECT_EQ(nebeneinanderSpalten(0, 1, 3).size(), 4u + 12 + 18);

    struct Name {
        int modus, tab;
        bool mehrhaus, ohne;
        const char* name;
    };
    // The prefix order matters: "Mehrhaus" comes before "OhneBelegung". Tab 4 is asked with the
    // multi-building flag set and still gives the plain name, so the flag does not reach every
    // report.
    for (const Name& n : std::initializer_list<Name>{{0, 0, false, false, "AbrgEigentümer"},
                                                     {1, 0, true, false, "AbrgMehrhausEigentümer"},
                                                     {2, 0, false, false, "AbrgRücklagen"},
                                                     {0, 1, false, false, "AbrgMieter"},
                                                     {2, 1, false, false, "AbrgKontennachweis"},
                                                     {0, 2, true, true, "AbrgMehrhausOhneBelegungGesamt"},
                                                     {0, 2, false, true, "AbrgOhneBelegungGesamt"},
                                                     {0, 3, false, false, "AbrgKontennachweis"},
                                                     {0, 4, true, false, "AbrgHeizkosten"},
                                                     {0, 5, false, false, "AbrgVerbrauch"},
                                                     {0, 6, false, false, "AbrgZeitwerte"}})
        EXPECT_EQ(berichte::reportwunsch(reportwahl(n.modus, n.tab, n.mehrhaus, n.ohne).aufruf).basisname, QString::fromUtf8(n.name));
    // The same tab 1 gives opposite actions: mode 2 clears the settlement print and mode 0 sets
    // it. The choice has to look at the mode as well as at the tab.
    EXPECT_EQ(reportwahl(2, 1, false, false).abrechnungsdruck, Reportwahl::Loeschen);
    EXPECT_EQ(reportwahl(0, 1, false, false).abrechnungsdruck, Reportwahl::Setzen);
    EXPECT_EQ(textcodes(0, 1), std::make_pair(QStringLiteral("EAM"), QStringLiteral("AAM")));
    EXPECT_EQ(textcodes(1, 2), std::make_pair(QStringLiteral("ETW"), QStringLiteral("ATW")));
    // Tab 2 has no text code in mode 0, although the same tab has a pair in mode 1.
    EXPECT_TRUE(textcodes(0, 2).first.isEmpty());
}

TEST(Spaltensaetze, ConsumptionQueryByTabAndSort)
{
    // Tab 5, building 3 and sort 1. Tabs 5 and 6 share the query and differ in the condition on
    // the time key.
    const QString v = verbrauchSQL(5, 3, QDate(2026, 1, 1), QDate(2026, 12, 31), 1);
    EXPECT_TRUE(v.contains(QStringLiteral("AND (NOT Verbrauchswerte.Zeitschlüssel)")));
    // The date literals between the # signs are written month first, so 31 December is
    // #12-31-2026#. Both limits are inclusive.
    EXPECT_TRUE(v.contains(QStringLiteral("Wohnung.ObjektNr = 3 AND (Verbrauchswerte.Von >= #01-01-2026# AND Verbrauchswerte.Bis <= #12-31-2026#)")));
    // Checked with endsWith, so nothing may follow the sort clause. Within one occupancy the
    // latest reading comes first.
    EXPECT_TRUE(v.endsWith(QStringLiteral(" ORDER BY Verbrauchsstellen.Nr ASC, Wohnung.Nr ASC, Belegung.AdressNr ASC, Verbrauchswerte.Von DESC")));
    const QString z = verbrauchSQL(6, 3, QDate(2026, 1, 1), QDate(2026, 12, 31), 0);
    EXPECT_TRUE(z.contains(QStringLiteral("AND (Verbrauchswerte.Zeitschlüssel)")));
    // The positive check above would still pass if both conditions were in the text; this one
    // rules that out.
    EXPECT_FALSE(z.contains(QStringLiteral("NOT Verbrauchswerte.Zeitschlüssel")));
}

// Checks that a grid with one column group per occupancy becomes a list of complete statements
// stacked below each other. Since the source cells hold their own position, the expected numbers
// are source row * 1000 + source column.
TEST(Druckfeld, SideBySideUnfoldsOneStatementPerOccupancyOfTheBuilding)
{
    // Building 1 has three owners; an occupancy of building 2 lies between them in the list.
    const Feld a = belegungen({{11, 1, QStringLiteral("E11")}, {12, 1, QStringLiteral("E12")}, {21, 2, QStringLiteral("E21")},
                               {13, 1, QStringLiteral("E13")}});
    // 4 base columns, 3 groups of 5 and 18 print columns make 37, so the last index is 36. The
    // width counts the three occupancies of building 1, not the four rows of the list.
    const Feld e = ergebnis(2, 4 + 3 * 5 + 18);
    const Feld d = druckTabelle(0, 0, e, a, 1);
    ASSERT_EQ(d.spalten(), 25);
    // Occupancies times source rows. Row t of the print array belongs to occupancy t / 2 and
    // source row t % 2, so row 5 is the third occupancy and source row 1.
    ASSERT_EQ(d.zeilen(), 3 * 2);
    const QStringList n = druckTabellenNamen(0);
    // Looks columns up by name, so the checks don't depend on their order. A name that isn't in
    // the list gives -1.
    auto spalte = [&](const char* name) { return int(n.indexOf(QString::fromUtf8(name))); };
    // Block k = third occupancy (k = 2): group offset 10.
    const int t = 2 * 2 + 1;
    EXPECT_EQ(d.wert(t, 0).toDouble(), 1000.0);
    // The third group covers source columns 14 to 18, from 4 + 2 * 5. Its first column is 14, so
    // the units are the second one at 15.
    EXPECT_EQ(d.wert(t, spalte("IhreEinheiten")).toDouble(), 1000.0 + 15);
    EXPECT_EQ(d.wert(t, spalte("GesamtAnteil")).toDouble(), 1000.0 + 16);
    EXPECT_EQ(d.wert(t, spalte("Umlegbarauf Mieter")).toDouble(), 1000.0 + 17);
    EXPECT_EQ(d.wert(t, spalte("IhrAnteil")).toDouble(), 1000.0 + 18);
    EXPECT_EQ(d.wert(t, spalte("Zeilenart")).toDouble(), 1000.0 + 36);   // the source's last column
    // The 18 print columns are source columns 19 to 36. They are addressed from the end, which
    // makes this one 36 - 15 = 21.
    EXPECT_EQ(d.wert(t, spalte("UStBetrag")).toDouble(), 1000.0 + 36 - 15);
    // The third occupancy of the building is the fourth row of the list. Counting list rows
    // without skipping building 2 would give E21 here.
    EXPECT_EQ(d.wert(t, spalte("AdressNr")).toString(), QStringLiteral("E13"));
    EXPECT_EQ(d.wert(t, spalte("WohnungNr")).toInt(), 13);
    EXPECT_EQ(d.wert(t, spalte("Abrechnung.MieterBelegungstage")).toInt(), 103);
    EXPECT_EQ(d.wert(t, spalte("Abrechnung.BelegungVon")).toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(d.spaltenart(spalte("AdressNr")), Spaltenart::Text);

    // Tenants: four columns a group, no "Umlegbar" column.
    const Feld m = druckTabelle(0, 1, ergebnis(1, 4 + 2 * 4 + 18), belegungen({{11, 1, QStringLiteral("M1")}, {12, 1, QStringLiteral("M2")}}), 1);
    EXPECT_EQ(m.spalten(), 24);
    // With one source row per occupancy, print row 1 is the second tenant. The tenant groups cover
    // source columns 4 to 7 and 8 to 11, so the share is the last column of the second group, 11.
    EXPECT_EQ(m.wert(1, 5).toDouble(), 4.0 + 7);   // IhrAnteil of the second group
}

// Checks how the posting order is derived from the window state: the selection gives account and
// flat, the result line gives the amount. One order object is reused throughout, so the counts
// also show that a call replaces the rows of the previous one.
TEST(Buchung, RowsFromTheShownStatement)
{
    Abrechnungsstand s;
    s.periodeBis = QDate(2026, 12, 31);
    s.auswahl = belegungen({{11, 1, QStringLiteral("E11")}, {12, 1, QStringLiteral("E12")}, {21, 2, QStringLiteral("E21")},
                            {13, 1, QStringLiteral("E13")}});
    s.auswahlZeile = 1;
    s.ergebnis = ergebnis(14, 25);
    // Row 12 of 14, so an amount reads as 12000 plus its column. A wrong row would show in the
    // thousands.
    s.ergebnisZeile = 12;
    Buchungsauftrag b;

    // A single owner: one row with the amount of column 6 of the result line.
    ASSERT_EQ(buchungsauftrag(0, s, b), Buchungsfehler::Keiner);
    // A fatal check, because the lines below index into the vector.
    ASSERT_EQ(b.zeilen.size(), 1u);
    EXPECT_EQ(b.zeilen[0].opKontoNr, QStringLiteral("E12"));
    EXPECT_EQ(b.zeilen[0].objektNr, 1);
    EXPECT_EQ(b.zeilen[0].wohnungNr, 12);
    EXPECT_EQ(b.zeilen[0].betrag, vb::Currency::fromDouble(12006));
    EXPECT_EQ(b.wohnungNr, 12);
    EXPECT_EQ(b.buchungstag, QDate(2026, 12, 31));
    EXPECT_EQ(b.art, 0);
    ASSERT_EQ(buchungsauftrag(1, s, b), Buchungsfehler::Keiner);
    // The tenants' amount is one column further left than the owners' 12006, since their set lacks
    // one column before the share.
    EXPECT_EQ(b.zeilen[0].betrag, vb::Currency::fromDouble(12005));

    // Three tenants side by side: columns 7, 11, 15 in list order; the other building's row is skipped.
    s.nebeneinander = true;
    s.gruppenObjektNr = 1;
    ASSERT_EQ(buchungsauftrag(1, s, b), Buchungsfehler::Keiner);
    ASSERT_EQ(b.zeilen.size(), 3u);
    // The order covers several flats, so it carries no single flat number; the rows carry their
    // own.
    EXPECT_EQ(b.wohnungNr, -1);
    EXPECT_EQ(b.objektNr, 1);
    EXPECT_EQ(b.zeilen[0].betrag, vb::Currency::fromDouble(12007));
    EXPECT_EQ(b.zeilen[1].betrag, vb::Currency::fromDouble(12011));
    EXPECT_EQ(b.zeilen[2].betrag, vb::Currency::fromDouble(12015));
    EXPECT_EQ(b.zeilen[2].opKontoNr, QStringLiteral("E13"));
    // Owners side by side: 8, 13, 18.
    ASSERT_EQ(buchungsauftrag(0, s, b), Buchungsfehler::Keiner);
    // The amount is the last column of the group, 4 + 5 * (k + 1) - 1. For the second owner (k =
    // 1) that is 13.
    EXPECT_EQ(b.zeilen[1].betrag, vb::Currency::fromDouble(12013));

    // A building without occupancies in the list hands nothing over.
    s.gruppenObjektNr = 7;
    EXPECT_EQ(buchungsauftrag(0, s, b), Buchungsfehler::KeineErgebniszeile);
    // The previous call left three rows in b, so this shows that a refused order is emptied too.
    EXPECT_TRUE(b.zeilen.empty());

    // No result line, or a warm-water share that could not be computed: nothing is posted.
    s.gruppenObjektNr = 1;
    s.ergebnisZeile = -1;
    EXPECT_EQ(buchungsauftrag(0, s, b), Buchungsfehler::KeineErgebniszeile);
    EXPECT_TRUE(buchungsmeldung(Buchungsfehler::KeineErgebniszeile).startsWith(QStringLiteral("Es ist noch keine Ergebniszeile vorhanden!\r")));
    s.ergebnisZeile = 12;
    // The result line is valid again here, so the refusal can only come from the warm-water flag.
    s.warmwasserFehler = true;
    EXPECT_EQ(buchungsauftrag(0, s, b), Buchungsfehler::Warmwasser);
    EXPECT_TRUE(b.zeilen.empty());
}
