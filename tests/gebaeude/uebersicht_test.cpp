/*
 * Runs the building module's database functions against a small seeded client and checks what they
 * return and what they leave in the tables. The fixture writes one building with three flats and
 * two accounts before each test. A test then adds its own occupancy, open-item, history or
 * extra-value rows, calls one or more functions and compares the result by position, so the
 * expected order matters as much as the values. Tests that delete pass back what was read earlier,
 * because the delete functions compare it with the stored row and answer veraltet when they
 * refuse.
 */
#include "gebaeude/uebersicht.h"

#include "mandantfixture.h"
#include "platform/db/jetsql.h"

using namespace gebaeude;

namespace {

// Seeds the rows that the tests rely on by number. Changing an area, a flat number or the order of
// names here shifts expected indexes and sums in several tests.
class UebersichtTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (1, '00001', 'Haus')"));
        // Flat numbers run against the record numbers on purpose: WE 1 has 00002 and WE 2 has
        // 00001. A list sorted by WohnungNr therefore starts with WE 2, which a list sorted by Nr
        // would not.
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche, Aufzug) VALUES (1, 1, '00002', 'WE 1', 80, True)"));
        // An area of 0 here and no area at all for WE 3 are the two cases in which a price per
        // square metre cannot be formed.
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche, Aufzug) VALUES (2, 1, '00001', 'WE 2', 0, False)"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Aufzug) VALUES (3, 1, '00003', 'WE 3', False)"));
        // Belongs to building 2, which has no Objekt row yet. It shows up rows leaking in from
        // another building, and its 00004 is the highest flat number in use.
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (4, 2, '00004', 'Fremd')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('E1', 1, 'Eigner Eins')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('M2', 2, 'Mieter Zwei')"));
    }
    // Adds one occupancy row. The tests pass {} as bis for a row that is still open and {} as
    // adresse for one without a person; art tells which kind of entry it is.
    void belegung(int wohnung, const char* art, QDate von, QDate bis, QVariant adresse, double w, bool leer = false)
    {
        using db::sql::literal;
        // The flat number is filled in first and takes %1. The six strings then replace %2 to %7
        // in a single pass, so a percent sign inside one value cannot be mistaken for a
        // placeholder.
        ausfuehren(QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, Bis, AdressNr, Leerstand, Wert) "
                                  "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                       .arg(wohnung)
                       .arg(literal(QString::fromUtf8(art)), literal(von), literal(bis), literal(adresse),
                            leer ? QStringLiteral("True") : QStringLiteral("False"), literal(w)));
    }
};

// Takes day, month, year, the reverse of QDate: tag(1, 7, 1995) is 1 July 1995.
QDate tag(int t, int m, int j) { return QDate(j, m, t); }

} // namespace

TEST_F(UebersichtTest, NewestHausgeldPerFlatAndItsSum)
{
    // The newer row goes in before the older one, so a query that took the last row inserted would
    // return 90 instead of 100.
    belegung(1, "A", tag(1, 1, 2026), {}, {}, 100);
    belegung(1, "A", tag(1, 1, 2025), tag(31, 12, 2025), {}, 90);
    belegung(2, "A", tag(1, 1, 2025), {}, {}, 120);
    belegung(4, "A", tag(1, 1, 2025), {}, {}, 999);   // another building
    // The owner comes from a row of kind E and the amount from kind A. Seit2 below must therefore
    // be the start of the amount, 2026, and not the owner's 1995.
    belegung(1, "E", tag(1, 7, 1995), {}, 1, 0);
    const auto zeilen = BelegungsUebersicht(datenbank(), 1, false);
    ASSERT_EQ(zeilen.size(), 3);
    // In the order of the flat list: by the user's flat number.
    EXPECT_EQ(zeilen[0].Suchname, QStringLiteral("WE 2"));
    EXPECT_EQ(*zeilen[0].Wert, geld(120));
    EXPECT_EQ(zeilen[1].Suchname, QStringLiteral("WE 1"));
    EXPECT_EQ(*zeilen[1].Wert, geld(100));
    EXPECT_EQ(zeilen[1].Seit2, tag(1, 1, 2026));
    EXPECT_EQ(zeilen[1].Person, QStringLiteral("Eigner Eins"));
    // WE 3 has no rows at all. It still appears in the list, with an empty optional rather than 0,
    // and the sum has to cope with that: 120 + 100 = 220.
    EXPECT_FALSE(zeilen[2].Wert.has_value());
    EXPECT_TRUE(zeilen[2].Person.isEmpty());
    EXPECT_EQ(Summe(zeilen), geld(220));
}

TEST_F(UebersichtTest, TenantsShowTheNewestRowEvenWhenClosedOrVacant)
{
    // The person is taken from kind M and the amount from kind I. Both rows ended on 30 June 2026
    // and are shown all the same, as nothing newer follows them.
    belegung(1, "M", tag(1, 1, 2020), tag(30, 6, 2026), 2, 0);
    belegung(1, "I", tag(1, 1, 2020), tag(30, 6, 2026), {}, 500);
    belegung(2, "M", tag(1, 1, 2020), tag(31, 3, 2026), 2, 0);
    // Starts the day after the previous tenant's row ends, so the vacancy is the newest row of WE
    // 2 and hides Mieter Zwei there.
    belegung(2, "M", tag(1, 4, 2026), {}, {}, 0, true);
    // Sorted by name descending, the flats come as WE 3, WE 2, WE 1, so index 2 below is WE 1.
    const auto zeilen = BelegungsUebersicht(datenbank(), 1, true, QStringLiteral("Suchname"), QStringLiteral("DESC"));
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[0].Suchname, QStringLiteral("WE 3"));
    EXPECT_EQ(zeilen[2].Person, QStringLiteral("Mieter Zwei"));
    EXPECT_EQ(*zeilen[2].Wert, geld(500));
    EXPECT_EQ(zeilen[1].Person, QStringLiteral("Leerstand"));
    EXPECT_TRUE(zeilen[1].Leerstand);
    // A sort field from outside never reaches the statement.
    EXPECT_EQ(BelegungsUebersicht(datenbank(), 1, true, QStringLiteral("1; DROP TABLE Wohnung"), QStringLiteral("x")).size(), 3);
}

TEST_F(UebersichtTest, OpenItemsAndKeysOfTheBuilding)
{
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoArt, Vorgangsart, OPKontoNr, VorgangsNr, ObjektNr, Rest, VorgangsDatum, OPHausVorgang) "
                              "VALUES ('K', 'R', 'M2', 'MI-2026/01', 1, 500, #01-01-2026#, 'MI')"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoArt, Vorgangsart, OPKontoNr, VorgangsNr, ObjektNr, Rest, VorgangsDatum) VALUES ('K', 'R', 'M2', 'Z1', 1, -50, #02-01-2026#)"));
    // A remainder of 0 is a settled item and must not be listed, while the credit of -50 above
    // counts as open. That leaves two of the three.
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoArt, Vorgangsart, OPKontoNr, VorgangsNr, ObjektNr, Rest, VorgangsDatum) VALUES ('K', 'R', 'M2', 'Z2', 1, 0, #03-01-2026#)"));
    const auto posten = OffenePosten(datenbank(), 1);
    ASSERT_EQ(posten.size(), 2);
    EXPECT_EQ(posten[0].VorgangsNr, QStringLiteral("Z1"));
    // The item itself holds only the account M2; the name has to be looked up in Personenkonten.
    EXPECT_EQ(posten[1].Suchname, QStringLiteral("Mieter Zwei"));

    // Number 7 is inserted before number 3, and Kabel sorts before Müll by name. Only ordering by
    // Nr gives the column order expected below.
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (7, 'Kabel', 'U')"));
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Müll', 'U')"));
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (5, 'Hinweis', 'I')"));
    ausfuehren(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (7, 1, 2.5)"));
    const Schluesseltabelle t = Umlageschluessel(datenbank(), 1);
    ASSERT_EQ(t.spalten.size(), 12);
    EXPECT_EQ(t.spalten[10], QStringLiteral("Müll"));
    EXPECT_EQ(t.spalten[11], QStringLiteral("Kabel"));
    ASSERT_EQ(t.wohnungen[1], QStringLiteral("WE 1"));
    // A flat without an entry for a key yields Null, which stays distinct from an entered 0.
    EXPECT_TRUE(vb::IsNull(t.werte[1][10]));
    EXPECT_EQ(t.werte[1][11].toDouble(), 2.5);
    // Column 9 holds the lift. Only WE 1 has one, so the sum is 1 if a set flag converts to 1 and
    // the other flats add nothing.
    int aufzug = 0;
    for (const auto& w : t.werte) aufzug += w[9].toInt();
    EXPECT_EQ(aufzug, 1);
}

TEST_F(UebersichtTest, RentPerSquareMetre)
{
    // The second argument is a flat's record number here, not a building's.
    EXPECT_FALSE(MieteProQuadratmeter(datenbank(), 1).has_value());   // an area but no rent
    belegung(1, "I", tag(1, 1, 2026), {}, {}, 500);
    belegung(2, "I", tag(1, 1, 2026), {}, {}, 500);
    // 500 / 80 = 6.25 for flat 1. Flat 2 has the same rent but an area of 0 and gives no value
    // instead of dividing by zero; flat 3 has neither area nor rent.
    EXPECT_DOUBLE_EQ(*MieteProQuadratmeter(datenbank(), 1), 6.25);
    EXPECT_FALSE(MieteProQuadratmeter(datenbank(), 2).has_value());
    EXPECT_FALSE(MieteProQuadratmeter(datenbank(), 3).has_value());
    // A newer rent row without an amount.
    ausfuehren(QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von) VALUES (1, 'I', #01-01-2027#)"));
    // The row from 2027 is now the newest and has no amount. The result is empty; the older 500 is
    // not used in its place.
    EXPECT_FALSE(MieteProQuadratmeter(datenbank(), 1).has_value());
}

#include "gebaeude/stammdaten.h"
#include "platform/meldung/meldung.h"

TEST_F(UebersichtTest, NewNumbersAndDeletingLeavesNothingBehind)
{
    const int haus = GebaeudeNeu(datenbank());
    // Building 1 is the fixture's own. The rest of the test deletes the new building, so it must
    // not be the same record.
    ASSERT_GT(haus, 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT GebäudeNr FROM Objekt WHERE Nr = %1").arg(haus)).toString(), QStringLiteral("00002"));
    // Flat numbers run over all buildings.
    const int wohnung = WohnungNeu(datenbank(), haus);
    EXPECT_EQ(wert(QStringLiteral("SELECT WohnungNr FROM Wohnung WHERE Nr = %1").arg(wohnung)).toString(), QStringLiteral("00005"));

    // What the window shows of a row, here its number as stored; a flat is shown in its building.
    const auto gezeigt = [&](bool gebaeude, int nr) {
        const QString feld = gebaeude ? QStringLiteral("GebäudeNr") : QStringLiteral("WohnungNr");
        return Feldwerte{qMakePair(feld, wert(QStringLiteral("SELECT %1 FROM %2 WHERE Nr = %3")
                                                  .arg(feld, gebaeude ? QStringLiteral("Objekt") : QStringLiteral("Wohnung"))
                                                  .arg(nr)))};
    };
    // Reads building, shown value and number of dependent rows immediately before the call, so
    // that they match the database and the deletion is not turned down as outdated.
    const auto wohnungLoeschen = [&](int nr) {
        return WohnungLoeschen(datenbank(), wert(QStringLiteral("SELECT ObjektNr FROM Wohnung WHERE Nr = %1").arg(nr)).toInt(), nr,
                               gezeigt(false, nr), AnhaengeDerWohnung(datenbank(), nr));
    };
    ui::ScriptedScope antworten;
    // Building 1 still has its three flats, so it is refused with one message and nothing is
    // removed, although the shown value is current.
    EXPECT_EQ(GebaeudeLoeschen(datenbank(), 1, gezeigt(true, 1)), Satzschreiben::veraltet);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(WohnungenDesGebaeudes(datenbank(), 1), 3);

    belegung(1, "M", tag(1, 1, 2020), {}, 2, 0);
    ausfuehren(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (7, 1, 2.5)"));
    // One occupancy row and one extra value make 2.
    EXPECT_EQ(AnhaengeDerWohnung(datenbank(), 1), 2);
    EXPECT_TRUE(LoeschFrage(false, QStringLiteral("00002"), QStringLiteral("WE 1"), 2).contains(QStringLiteral("Belegungen")));
    ASSERT_EQ(wohnungLoeschen(1), Satzschreiben::geschrieben);
    EXPECT_EQ(AnhaengeDerWohnung(datenbank(), 1), 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung WHERE Nr = 1")).toInt(), 0);
    EXPECT_EQ(WohnungenDesGebaeudes(datenbank(), haus), 2);   // with the flat of the fixture's building 2
    // Both flats have to go first, the new one and flat 4, as a building that still has flats is
    // refused.
    ASSERT_EQ(wohnungLoeschen(wohnung), Satzschreiben::geschrieben);
    ASSERT_EQ(wohnungLoeschen(4), Satzschreiben::geschrieben);
    EXPECT_EQ(GebaeudeLoeschen(datenbank(), haus, gezeigt(true, haus)), Satzschreiben::geschrieben);
}

#include "gebaeude/briefhistorie.h"

#include <QDir>
#include <QFile>

TEST_F(UebersichtTest, HistoryRowGoesWithItsPreviewFromTheHistoryFolderOnly)
{
    QDir(ordner.path()).mkpath(QStringLiteral("Historie"));
    const QString historie = ordner.path() + QStringLiteral("/Historie");
    const QString vorschau = historie + QStringLiteral("/H20260101120000.LL");
    const QString fremd = ordner.path() + QStringLiteral("/wichtig.txt");
    // Empty files are enough, since only their existence is checked. Each is closed when datei
    // goes out of scope.
    for (const QString& f : {vorschau, fremd}) {
        QFile datei(f);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Reportdatei, Bemerkung, Datum) "
                              "VALUES (1, 'W', 1, 1, 'H20260101120000.LL', 'Erhöhung Miete', #01-01-2026#)"));
    // The stored name leads out of the history folder to wichtig.txt. Deleting this row must be
    // refused with a message, and both row and file must stay.
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, Reportdatei) VALUES (2, 'W', 1, '..\\wichtig.txt')"));
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, GebäudeNr) VALUES (3, 'M', 1)"));
    // true asks for the history of a flat, false for that of a building; the number that follows
    // is read accordingly.
    const auto zeilen = Briefhistorie(datenbank(), true, 1);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0].Adressat, QStringLiteral("Eigner Eins"));
    ASSERT_EQ(Briefhistorie(datenbank(), false, 1).size(), 1);
    // Row 3 has no address, so the addressee shown is derived from its kind M.
    EXPECT_EQ(Briefhistorie(datenbank(), false, 1)[0].Adressat, QStringLiteral("Mieter"));

    ui::ScriptedScope antworten;
    // Newest first: row 1, then row 2 without a date.
    EXPECT_EQ(BriefhistorieLoeschen(datenbank(), zeilen[1], historie), Satzschreiben::veraltet);
    EXPECT_TRUE(QFile::exists(fremd));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie WHERE Nr = 2")).toInt(), 1);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    // Its remark changed since the list was read: neither the row nor its preview goes, and
    // nothing is said; as read again, both go.
    ausfuehren(QStringLiteral("UPDATE Briefhistorie SET Bemerkung = 'Erhöhung Garage' WHERE Nr = 1"));
    EXPECT_EQ(BriefhistorieLoeschen(datenbank(), zeilen[0], historie), Satzschreiben::veraltet);
    EXPECT_TRUE(QFile::exists(vorschau));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie WHERE Nr = 1")).toInt(), 1);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    // The list is read again because the comparison is made with the row as passed in; the copy in
    // zeilen still has the old remark.
    EXPECT_EQ(BriefhistorieLoeschen(datenbank(), Briefhistorie(datenbank(), true, 1)[0], historie), Satzschreiben::geschrieben);
    EXPECT_FALSE(QFile::exists(vorschau));
    // A row without a file.
    EXPECT_EQ(BriefhistorieLoeschen(datenbank(), Briefhistorie(datenbank(), false, 1)[0], historie), Satzschreiben::geschrieben);
    // Rows 1 and 3 are gone. What remains is row 2, whose deletion was refused.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie")).toInt(), 1);
}

TEST_F(UebersichtTest, LetterAddressesAndTheBuildingLetterRows)
{
    belegung(1, "E", tag(1, 7, 1995), {}, 1, 0);
    // The same person rents twice with a vacancy in between. Each tenancy gives its own address
    // line, the vacancy none, so four rows of flat 1 become three addresses.
    belegung(1, "M", tag(1, 3, 2020), tag(31, 3, 2026), 2, 0);
    belegung(1, "M", tag(1, 4, 2026), tag(31, 5, 2026), {}, 0, true);
    belegung(1, "M", tag(1, 6, 2026), {}, 2, 0);
    // Open but vacant: it must be missing from the query for current tenants, even though it has
    // no end date.
    belegung(2, "M", tag(1, 1, 2021), {}, {}, 0, true);
    const auto adressen = Briefadressen(datenbank(), 1);
    ASSERT_EQ(adressen.size(), 3);
    EXPECT_EQ(adressen[0].Adressart, QStringLiteral("Aktueller Eigentümer ab 01.07.1995"));
    EXPECT_EQ(adressen[1].Adressart, QStringLiteral("Aktueller Mieter ab 01.06.2026"));
    EXPECT_EQ(adressen[2].Adressart, QStringLiteral("Mieter bis 31.03.2026"));
    EXPECT_EQ(adressen[2].OPKontoNr, QStringLiteral("M2"));

    // Current tenants of the building: the open, non-vacant rows only.
    db::Recordset rs = datenbank().OpenRecordset(GebaeudebriefAbfrage(1, true), db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(QStringLiteral("Wohnung.Suchname")).Value().toString(), QStringLiteral("WE 1"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // The arguments are address, flat and building, in this order.
    db::Recordset eine = datenbank().OpenRecordset(WohnungsbriefAbfrage(2, 1, 1), db::dbOpenSnapshot);
    ASSERT_FALSE(eine.Eof());
    EXPECT_EQ(eine.Fields(QStringLiteral("Personenkonten.Suchname")).Value().toString(), QStringLiteral("Mieter Zwei"));
}

TEST_F(UebersichtTest, ChartTableOfTheBuilding)
{
    // Flat 1 gets only tenant amounts and a reserve, flat 2 only Hausgeld, so each total can be
    // traced to its sources.
    belegung(1, "I", tag(1, 1, 2026), {}, {}, 500);
    belegung(1, "N", tag(1, 1, 2026), {}, {}, 150);
    belegung(1, "R", tag(1, 1, 2026), {}, {}, 40);
    belegung(2, "A", tag(1, 1, 2026), {}, {}, 200);
    belegung(2, "A", tag(1, 1, 2025), tag(31, 12, 2025), {}, 180);
    const Grafiktabelle t = GrafikWerte(datenbank(), 1);
    // The first index of zahlen is the kind of amount, the second the flat in this order: 0 is WE
    // 2, 1 is WE 1, 2 is WE 3.
    ASSERT_EQ(t.wohnungen, (QStringList{QStringLiteral("WE 2"), QStringLiteral("WE 1"), QStringLiteral("WE 3")}));
    EXPECT_EQ(t.werte[7], QStringLiteral("Eigentümer Gesamt"));
    EXPECT_EQ(t.zahlen[0][1], 500);
    // The tenant's total is 500 + 150 = 650. The reserve of 40 belongs to the owner's total and
    // would make it 690.
    EXPECT_EQ(t.zahlen[6][1], 650);
    EXPECT_EQ(t.zahlen[7][1], 40);    // no Hausgeld: the reserve alone
    EXPECT_EQ(t.zahlen[7][0], 200);   // the newest Hausgeld
    // A flat without any rows is charted with 0 and is not left out.
    EXPECT_EQ(t.zahlen[6][2], 0);
}

#include "gebaeude/zusatzwerte.h"

TEST_F(UebersichtTest, ExtraValuesAreTypedOnceAndQuotedSafely)
{
    // Number 0 creates a new definition and returns its number; an existing number changes that
    // definition, as further down.
    const int kabel = ZusatzwertDefinieren(datenbank(), 0, QLatin1Char('U'), QStringLiteral("Kabel"), QString());
    const int info = ZusatzwertDefinieren(datenbank(), 0, QLatin1Char('I'), QStringLiteral("Schlüssel"), QString());
    EXPECT_EQ(*ZusatzwertLesen(QLatin1Char('U'), QStringLiteral("12,5")), QVariant(12.5));
    // Two kinds of nothing are kept apart: unreadable text gives an empty optional, while blank
    // input gives a filled optional holding an invalid QVariant, meaning no value.
    EXPECT_FALSE(ZusatzwertLesen(QLatin1Char('U'), QStringLiteral("abc")).has_value());
    EXPECT_FALSE(ZusatzwertLesen(QLatin1Char('U'), QStringLiteral("  ")).value().isValid());
    const QString k = QStringLiteral("Kabel"), s = QStringLiteral("Schlüssel");
    // The last two arguments are the value shown before and the new one. {} says that the flat had
    // no value so far.
    EXPECT_EQ(ZusatzwertSpeichern(datenbank(), kabel, 1, QLatin1Char('U'), k, {}, 12.5), Satzschreiben::geschrieben);
    // The same row changes, from the value shown.
    EXPECT_EQ(ZusatzwertSpeichern(datenbank(), kabel, 1, QLatin1Char('U'), k, 12.5, 3), Satzschreiben::geschrieben);
    EXPECT_EQ(ZusatzwertSpeichern(datenbank(), info, 1, QLatin1Char('I'), s, {}, QStringLiteral("O'Neil's Tür")), Satzschreiben::geschrieben);
    // Two rows, one per definition: the second save of Kabel changed its row instead of adding
    // another.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung WHERE WohnungNr = 1")).toInt(), 2);
    const auto werte = Zusatzwerte(datenbank(), QLatin1Char('U'), 1);
    ASSERT_EQ(werte.size(), 1);
    EXPECT_EQ(werte[0].Wert.toDouble(), 3);
    EXPECT_EQ(Zusatzwerte(datenbank(), QLatin1Char('I'), 1)[0].Wert.toString(), QStringLiteral("O'Neil's Tür"));
    // Flat 2 has no value, yet the definition is still listed for it, with an invalid value.
    EXPECT_FALSE(Zusatzwerte(datenbank(), QLatin1Char('I'), 2)[0].Wert.isValid());
    EXPECT_EQ(ZusatzwertDefinieren(datenbank(), kabel, QLatin1Char('U'), QStringLiteral("Kabel's"), k), kabel);
    // Deleting a definition also takes the values stored under it, so of the two rows only the one
    // for Kabel is left.
    EXPECT_EQ(ZusatzwertDefinitionLoeschen(datenbank(), info, QLatin1Char('I'), s), Satzschreiben::geschrieben);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt(), 1);
    EXPECT_EQ(Zusatzwerte(datenbank(), QLatin1Char('U'), 0)[0].Bezeichnung, QStringLiteral("Kabel's"));
}
