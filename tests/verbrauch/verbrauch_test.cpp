/*
 * Checks the rules for consumption points, meter readings and time-dependent values against a
 * small client database. The fixture fills it with raw SQL, the tests call the functions under
 * test and then read the result back through the list functions or by counting rows. Readings and
 * time values share the table Verbrauchswerte and differ by Zeitschlüssel, so several tests check
 * that work on one kind leaves the other alone. Failures are provoked by having the engine refuse
 * chosen statements, while a ScriptedScope collects the messages the user would get.
 */
#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/zeitumlagen.h"

#include "mandantfixture.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"

using namespace verbrauch;

namespace {

// Takes day, month, year as German dates are written; QDate wants the year first.
QDate tag(int t, int m, int j) { return QDate(j, m, t); }

// Building 1 with flats 10 and 11; tenant occupancies 100 (flat 10, 2025 closed), 101 (flat 10,
// from 2026, open) and 110 (flat 11, vacancy); an owner row 190 that no list may show.
class VerbrauchTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (1, '1', 'Lindenhof')"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (10, 1, '01', 'EG links')"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (11, 1, '02', 'EG rechts')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (7, 'Adler', '70001')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (8, 'Berg', '70002')"));
        belegung(100, 10, "M", tag(1, 1, 2025), tag(31, 12, 2025), 7);
        belegung(101, 10, "M", tag(1, 1, 2026), {}, 8);
        belegung(110, 11, "M", tag(1, 3, 2026), {}, {}, true);
        // Shares flat 10 and address 7 with occupancy 100, so the Art "E" is what has to keep it
        // out of the tenant lists.
        belegung(190, 10, "E", tag(1, 1, 2020), {}, 7);
        // Points 1 and 3 belong to one flat each, point 2 applies to all flats, and 4 is the only
        // time key. Points 2 and 4 both carry flat -1. Several tests rely on these numbers and on
        // this order.
        stelle(1, "Heizung Bad", 10, false, false, "H");
        stelle(2, "Wasser alle", -1, true, false, "K");
        stelle(3, "Strom Whg 02", 11, false, false, "S");
        stelle(4, "Personen", -1, false, true, "B");
    }
    // An invalid bis leaves the occupancy open, and an empty adresse together with leer makes it a
    // vacancy.
    void belegung(int nr, int wohnung, const char* art, QDate von, QDate bis, QVariant adresse, bool leer = false)
    {
        using db::sql::literal;
        // The numbers go in first, then the five literals in a single arg call, so that a percent
        // sign inside one of them is not taken for a place marker.
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                       .arg(nr)
                       .arg(wohnung)
                       .arg(literal(QString::fromUtf8(art)), literal(von), literal(bis), literal(adresse), literal(leer)));
    }
    void stelle(int nr, const char* name, int wohnung, bool alle, bool zeit, const char* kat)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, GültigfürAlleWohnungen, Zeitschlüssel, Kategorie)"
                                  " VALUES (%1, %2, %3, %4, %5, %6)")
                       .arg(nr)
                       .arg(literal(QString::fromUtf8(name)))
                       .arg(wohnung)
                       .arg(literal(alle), literal(zeit), literal(QString::fromUtf8(kat))));
    }
    // Stores a reading directly, past the checks of ZeitraumSpeichern. The factor is fixed at 1,
    // so the consumption is simply neu - alt: 10 and 20 give 10.
    void ablesung(int stelleNr, int belegungNr, int wohnung, QDate von, QDate bis, double alt, double neu)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, ZählerAlt, ZählerNeu,"
                                  " Umlagefaktor, Verbrauch) VALUES (%1, %2, %3, False, %4, %5, %6, %7, 1, %8)")
                       .arg(stelleNr)
                       .arg(belegungNr)
                       .arg(wohnung)
                       .arg(literal(von), literal(bis), literal(alt), literal(neu), literal(neu - alt)));
    }
    // The condition goes into the SQL as it stands. Readings and time values are counted together
    // unless it names Zeitschlüssel.
    int anzahl(const QString& bedingung)
    {
        return wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte WHERE ") + bedingung).toInt();
    }
    MieterBelegung mieter(int nr)
    {
        for (const MieterBelegung& b : MieterBelegungen(datenbank(), false))
            if (b.Nr == nr) return b;
        // ASSERT macros cannot be used in a function that returns a value, so a missing number
        // marks the test as failed and the caller goes on with an empty occupancy.
        ADD_FAILURE() << "no occupancy " << nr;
        return {};
    }
};

} // namespace

// --- points and keys --------------------------------------------------------------------------

TEST_F(VerbrauchTest, PointsApplyToTheirFlatOrToAllFlatsAndKeysToNone)
{
    // Joins the names in list order, so the comparisons below check the order as well as the
    // selection.
    auto namen = [](const QList<Stelle>& l) {
        QStringList n;
        for (const Stelle& s : l) n << s.Bezeichnung;
        return n.join(u',');
    };
    // The key "Personen" has flat -1 just as "Wasser alle" does, yet must not appear: -1 alone
    // does not make a row count for every flat.
    EXPECT_EQ(namen(StellenDerWohnung(datenbank(), 10)), QStringLiteral("Heizung Bad,Wasser alle"));
    EXPECT_EQ(namen(StellenDerWohnung(datenbank(), 11)), QStringLiteral("Wasser alle,Strom Whg 02"));
    EXPECT_EQ(namen(Stellen(datenbank(), true)), QStringLiteral("Personen"));
    EXPECT_EQ(KategorieText(QStringLiteral("K")), QStringLiteral("Kaltwasser"));
    EXPECT_EQ(KategorieText(QStringLiteral("F")), QStringLiteral("Festwert"));
}

TEST_F(VerbrauchTest, NewRowsGetTheirDefaultsAndTheAllFlatsSwitchClearsTheFlat)
{
    const int punkt = StelleNeu(datenbank(), false, 11);
    const int schluessel = StelleNeu(datenbank(), true, 11);
    // New rows are expected at the end of their list; the number returned by StelleNeu confirms
    // that last() is the right one.
    Stelle p = Stellen(datenbank(), false).last();
    ASSERT_EQ(p.Nr, punkt);
    EXPECT_EQ(p.Bezeichnung, QStringLiteral("Neue Verbrauchsstelle"));
    EXPECT_EQ(p.Kategorie, QStringLiteral("H"));
    EXPECT_EQ(p.WohnungNr, 11);
    const Stelle k = Stellen(datenbank(), true).last();
    EXPECT_EQ(k.Nr, schluessel);
    EXPECT_EQ(k.Bezeichnung, QStringLiteral("Neuer Umlageschlüssel"));
    EXPECT_EQ(k.Kategorie, QStringLiteral("B"));
    // The key was created with flat 11 too, but a key belongs to no flat and so gets -1.
    EXPECT_EQ(k.WohnungNr, -1);
    EXPECT_TRUE(k.Zeitschluessel);

    // Only two fields are set. Switching to all flats has to turn flat 11 into -1 by itself, and
    // the apostrophe in the name would end an SQL text that is not quoted properly.
    StellenAenderung a;
    a.AlleWohnungen = true;
    a.Bezeichnung = QStringLiteral("O'Brien-Zähler");
    EXPECT_EQ(StelleAendern(datenbank(), p, a), Satzschreiben::geschrieben);
    // Read again so that the assignment below starts from the row as now stored, with flat -1 and
    // the new name, and not from the earlier copy.
    p = Stellen(datenbank(), false).last();
    EXPECT_EQ(p.WohnungNr, -1);
    EXPECT_EQ(p.Bezeichnung, QStringLiteral("O'Brien-Zähler"));
    WohnungZuordnen(datenbank(), p, 10);
    EXPECT_EQ(Stellen(datenbank(), false).last().WohnungNr, 10);
}

TEST_F(VerbrauchTest, DeletingAPointDeletesItsReadingsInOneStep)
{
    ablesung(1, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 0, 50);
    // A reading of another point shows that the delete keeps to the point it was given.
    ablesung(2, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 10, 20);
    ui::ScriptedScope antworten;
    ASSERT_TRUE(StelleLoeschen(datenbank(), *StelleLesen(datenbank(), 1)));
    EXPECT_EQ(anzahl(QStringLiteral("VerbrauchsstellenNr = 1")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("VerbrauchsstellenNr = 2")), 1);

    // The point cannot go: its readings stay too, and the user is told.
    ablesung(2, 100, 10, tag(1, 1, 2025), tag(31, 12, 2025), 0, 10);
    // The refusal hits the point's own row and not its readings. Both readings of point 2, the one
    // from the start and the one just added, must therefore survive although nothing forbids
    // deleting them.
    verweigern(datenbank(), QStringLiteral("stelle_fest"), QStringLiteral("BEFORE DELETE ON Verbrauchsstellen"), QStringLiteral("OLD.Nr = 2"));
    EXPECT_FALSE(StelleLoeschen(datenbank(), *StelleLesen(datenbank(), 2)));
    EXPECT_EQ(anzahl(QStringLiteral("VerbrauchsstellenNr = 2")), 2);
    // The scope has been open since before the first delete, so a count of one also shows that the
    // successful delete gave no message.
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Löschen!\rNr: ")));
    EXPECT_TRUE(LoeschFrage(false, QStringLiteral("X")).endsWith(QStringLiteral("Falls Verbrauchswerte dafür vorhanden sind, werden diese ebenfalls gelöscht.")));
}

TEST_F(VerbrauchTest, MovingAPointKeepsItsReadingsWithIt)
{
    ablesung(1, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 0, 50);    // Heizung Bad
    ablesung(2, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 10, 20);   // Wasser alle
    // Reads the row at the moment of each call, so every move gets the rows as they are stored
    // then.
    const auto stelle = [&](int nr) { return *StelleLesen(datenbank(), nr); };
    // The arguments are the list (keys or points), the row to move, the neighbour the user sees,
    // and true for up or false for down. The result is 1 when the row moved and 0 when nothing
    // changed.
    EXPECT_EQ(StelleVerschieben(datenbank(), false, stelle(1), stelle(2), true), 0);    // already at the top
    EXPECT_EQ(StelleVerschieben(datenbank(), false, stelle(3), stelle(2), false), 0);   // already at the bottom
    // Shown beside another flat than its own, the neighbour is not the point the user saw.
    Stelle anders = stelle(1);
    anders.WohnungNr = 11;
    EXPECT_EQ(StelleVerschieben(datenbank(), false, stelle(2), anders, true), 0);
    EXPECT_EQ(Stellen(datenbank(), false)[0].Bezeichnung, QStringLiteral("Heizung Bad"));
    // The same call as the refused one, except that the neighbour now carries its stored flat 10
    // instead of 11.
    ASSERT_EQ(StelleVerschieben(datenbank(), false, stelle(2), stelle(1), true), 1);
    const auto stellen = Stellen(datenbank(), false);
    EXPECT_EQ(stellen[0].Bezeichnung, QStringLiteral("Wasser alle"));
    EXPECT_EQ(stellen[1].Bezeichnung, QStringLiteral("Heizung Bad"));
    EXPECT_EQ(stellen[1].WohnungNr, 10);
    // Each reading still shows under its own point's name.
    const auto werte = AblesungenDerBelegung(datenbank(), 101);
    ASSERT_EQ(werte.size(), 2);
    // Both readings have the same occupancy and period, so the new reading tells them apart: 50
    // was entered for the heating and 20 for the water.
    for (const auto& w : werte) {
        if (w.Bezeichnung == u"Heizung Bad") EXPECT_EQ(w.Neu.toDouble(), 50);
        else EXPECT_EQ(w.Neu.toDouble(), 20);
    }
    // Keys are a list of their own: the only key has no neighbour.
    EXPECT_EQ(StelleVerschieben(datenbank(), true, stelle(4), stelle(4), true), 0);
}

// --- readings ---------------------------------------------------------------------------------

TEST_F(VerbrauchTest, ConsumptionIsNewMinusOldTimesFactor)
{
    struct Fall {
        // The factor is both input and output: VerbrauchBerechnen may replace it, and faktorDanach
        // is what it must hold afterwards.
        QVariant alt, neu, faktor;
        std::optional<double> verbrauch;
        QVariant faktorDanach;
    };
    // The first row gives (150.5 - 100) * 2 = 101. The row of texts is read with decimal commas,
    // (20 - 12.5) * 0.5 = 3.75, and its factor stays the text it was. In the last row a reading is
    // no number, so there is no result and the empty factor is not filled in either.
    const Fall faelle[] = {
        {100.0, 150.5, 2.0, 101.0, 2.0},
        {100.0, 150.0, QVariant(), 50.0, 1.0},              // empty factor becomes 1
        {100.0, 150.0, 0.0, 50.0, 1.0},                     // zero factor becomes 1
        {100.0, 100.0, 1.5, 0.0, 1.5},                      // no consumption is still a result
        {200.0, 150.0, 1.0, -50.0, 1.0},                    // a lower new reading stays negative
        {QStringLiteral("12,5"), QStringLiteral("20"), QStringLiteral("0,5"), 3.75, QStringLiteral("0,5")},
        {QVariant(), 150.0, 1.0, std::nullopt, 1.0},        // a reading missing: nothing
        {QStringLiteral("abc"), 150.0, QVariant(), std::nullopt, QVariant()},
    };
    for (const Fall& f : faelle) {
        // A copy, because the call writes to the factor and the table is const.
        QVariant faktor = f.faktor;
        const auto v = VerbrauchBerechnen(f.alt, f.neu, faktor);
        ASSERT_EQ(v.has_value(), f.verbrauch.has_value()) << f.alt.toString().toStdString();
        if (v) { EXPECT_DOUBLE_EQ(*v, *f.verbrauch); }
        EXPECT_EQ(faktor, f.faktorDanach);
    }
}

TEST_F(VerbrauchTest, OccupancyListHoldsTenantsOnlyVacanciesNamed)
{
    const auto alle = MieterBelegungen(datenbank(), false);
    ASSERT_EQ(alle.size(), 3);
    // Flat 10 comes before flat 11. Within flat 10, occupancy 101 from 2026 precedes 100 from
    // 2025, and the owner row 190 is missing.
    EXPECT_EQ(alle[0].Nr, 101);   // newest first within the flat
    EXPECT_EQ(alle[0].Mieter, QStringLiteral("Berg"));
    EXPECT_EQ(alle[1].Nr, 100);
    EXPECT_EQ(alle[2].Mieter, QStringLiteral("Leerstand"));
    EXPECT_TRUE(alle[2].leerstand());
    EXPECT_EQ(alle[2].Gebaeude, QStringLiteral("Lindenhof"));
    EXPECT_EQ(MieterBelegungen(datenbank(), true).size(), 2);
}

TEST_F(VerbrauchTest, NewPeriodFollowsTheLastOneAndStopsAtTheOccupancysEnd)
{
    // No period: the occupancy's own dates; an open occupancy runs to the end of the year.
    Vorschlag v = NeuerZeitraum(mieter(101), {});
    EXPECT_EQ(v.Von, tag(1, 1, 2026));
    EXPECT_EQ(v.Bis, tag(31, 12, 2026));
    // Occupancy 101 is open, so the end of the year is only a proposal and no latest date limits
    // the entry. For the closed occupancy 100 below, its last day is both the proposal and the
    // limit.
    EXPECT_FALSE(v.spaetestesBis.isValid());
    v = NeuerZeitraum(mieter(100), {});
    EXPECT_EQ(v.Bis, tag(31, 12, 2025));
    EXPECT_EQ(v.spaetestesBis, tag(31, 12, 2025));

    ablesung(1, 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), 0, 50);
    const auto zeitraeume = Zeitraeume(datenbank(), 101);
    ASSERT_EQ(zeitraeume.size(), 1);
    EXPECT_EQ(zeitraeume[0].text(), QStringLiteral("01.01.2026 - 30.06.2026"));
    v = NeuerZeitraum(mieter(101), zeitraeume);
    // The stored period ends on 30 June, so the next one starts on 1 July, which is also the
    // earliest start allowed.
    EXPECT_EQ(v.Von, tag(1, 7, 2026));
    EXPECT_EQ(v.fruehestesVon, tag(1, 7, 2026));
    EXPECT_EQ(v.Bis, tag(31, 12, 2026));
    EXPECT_FALSE(v.bisZumEnde);

    // Recorded up to its end: the window opens on the stored period.
    ablesung(1, 100, 10, tag(1, 1, 2025), tag(31, 12, 2025), 0, 40);
    // The period ends on 31 December 2025, the very day occupancy 100 ends, so no day is left for
    // another one.
    EXPECT_TRUE(NeuerZeitraum(mieter(100), Zeitraeume(datenbank(), 100)).bisZumEnde);

    // The chronology: the day after the last period is no gap; a later day is.
    EXPECT_FALSE(ChronologieLuecke(tag(1, 7, 2026), zeitraeume));
    // Starting on 2 July would leave 1 July uncovered. With no period before it, as in the next
    // check, the same date is no gap.
    EXPECT_TRUE(ChronologieLuecke(tag(2, 7, 2026), zeitraeume));
    EXPECT_FALSE(ChronologieLuecke(tag(2, 7, 2026), {}));
    EXPECT_EQ(ChronologieFrage(tag(15, 7, 2026), tag(30, 6, 2026)),
              QStringLiteral("Achtung! Die chronologische Reihenfolge wird nicht eingehalten!\r\rEingegebenes Von-Datum: 15.07.2026\r"
                             "Letztes vorhandenes Bis-Datum: 30.06.2026\r\rMöchten Sie das Von-Datum ändern?"));
}

TEST_F(VerbrauchTest, OldReadingIsTakenFromThePeriodBefore)
{
    // The previous tenant's last period ended the day before the new tenant moved in.
    ablesung(1, 100, 10, tag(1, 1, 2025), tag(31, 12, 2025), 0, 40);
    ablesung(2, 100, 10, tag(1, 1, 2025), tag(31, 12, 2025), 5, 5);   // zero consumption, stored
    Eingabeart art;
    art.vorbelegen = true;
    art.vorbelegenBis = tag(31, 12, 2025);
    // The readings belong to occupancy 100 while the entry is for 101, so the old values have to
    // be looked up by flat. The date given is the day the earlier period ended.
    art.vorbelegenAusWohnung = true;
    auto zeilen = Eingabe(datenbank(), 10, 101, art);
    ASSERT_EQ(zeilen.size(), 2);
    // The predecessor's new reading of 40 becomes the old one here. Point 2 hands on its 5 even
    // though its consumption was zero.
    EXPECT_EQ(zeilen[0].Alt.toDouble(), 40);
    EXPECT_EQ(zeilen[1].Alt.toDouble(), 5);
    EXPECT_FALSE(zeilen[0].Neu.isValid());
    // Without pre-fill the entry starts empty.
    zeilen = Eingabe(datenbank(), 10, 101, {});
    EXPECT_FALSE(zeilen[0].Alt.isValid());
}

TEST_F(VerbrauchTest, SavingAPeriodStoresZeroConsumptionAndSkipsRowsWithoutOne)
{
    // Flat 10 gets an entry row for each of its two points, although nothing is stored for them
    // yet.
    auto zeilen = Eingabe(datenbank(), 10, 101, {});
    ASSERT_EQ(zeilen.size(), 2);
    zeilen[0].Alt = 100.0;
    zeilen[0].Neu = 100.0;
    // The call also turns an empty or zero factor into 1 in the row itself, and the factor is
    // stored with the reading.
    zeilen[0].Verbrauch = *VerbrauchBerechnen(zeilen[0].Alt, zeilen[0].Neu, zeilen[0].Faktor);
    zeilen[1].Alt = 7.0;   // no new reading: no row
    ui::ScriptedScope antworten;
    // No period is replaced, hence nullopt, and no rows were read beforehand, hence the empty last
    // list.
    ASSERT_TRUE(ZeitraumSpeichern(datenbank(), 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), std::nullopt, zeilen, {}));
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101 AND (NOT Zeitschlüssel)")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Verbrauch FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 1")).toDouble(), 0.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Umlagefaktor FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 1")).toDouble(), 1.0);
    // The next period of the same tenant gets the reading as its old one.
    Eingabeart art;
    art.vorbelegen = true;
    art.vorbelegenBis = tag(30, 6, 2026);
    // Here the earlier period is the tenant's own, so the pre-fill works without the lookup by
    // flat.
    EXPECT_EQ(Eingabe(datenbank(), 10, 101, art)[0].Alt.toDouble(), 100);
    EXPECT_TRUE(antworten->meldungen.empty());
}

TEST_F(VerbrauchTest, ReplacingAPeriodIsAllOrNothing)
{
    ablesung(1, 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), 0, 50);
    ablesung(2, 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), 10, 20);
    // A time-key value of the same occupancy and day is no reading and stays.
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (4, 101, 10, True, #1-1-2026#, 3)"));
    Eingabeart aendern;
    aendern.zeitraumVon = tag(1, 1, 2026);
    QList<Periodenzeile> gelesen;
    // Besides the rows to edit, gelesen receives the period's rows as they were read; both saves
    // below hand it back with the edited rows.
    auto zeilen = Eingabe(datenbank(), 10, 101, aendern, &gelesen);
    ASSERT_EQ(zeilen.size(), 2);
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(zeilen[0].Neu.toDouble(), 50);
    zeilen[0].Neu = 60.0;
    zeilen[0].Verbrauch = 60.0;
    zeilen[1].Neu = 87.0;
    zeilen[1].Verbrauch = 77.0;   // the engine will refuse this row

    // Refuses just the insert with consumption 77. The old rows are deleted before the new ones
    // are inserted, so the failure comes after the delete, which has to be undone.
    verweigern(datenbank(), QStringLiteral("kein_77"), QStringLiteral("BEFORE INSERT ON Verbrauchswerte"), QStringLiteral("NEW.Verbrauch = 77"));
    ui::ScriptedScope antworten;
    EXPECT_FALSE(ZeitraumSpeichern(datenbank(), 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), tag(1, 1, 2026), zeilen, gelesen));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Erzeugen der neuen Verbrauchswerte!\rNr: ")));
    // The old readings are all still there.
    auto alt = Eingabe(datenbank(), 10, 101, aendern);
    EXPECT_EQ(alt[0].Neu.toDouble(), 50);
    EXPECT_EQ(alt[1].Neu.toDouble(), 20);

    // With 76 the refusal no longer applies. The figure does not match 87 - 10 = 77, and the check
    // below shows that the consumption is stored as given and not worked out again.
    zeilen[1].Verbrauch = 76.0;
    // gelesen can be used again because the failed save left the stored rows as they were.
    ASSERT_TRUE(ZeitraumSpeichern(datenbank(), 101, 10, tag(1, 1, 2026), tag(30, 6, 2026), tag(1, 1, 2026), zeilen, gelesen));
    alt = Eingabe(datenbank(), 10, 101, aendern);
    EXPECT_EQ(alt[0].Neu.toDouble(), 60);
    EXPECT_EQ(alt[1].Verbrauch.toDouble(), 76);
    // Two new readings and the untouched time value; old rows left behind would raise the count.
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 3);

    // Deleting the period leaves the time-key value; a refused delete is reported.
    verweigern(datenbank(), QStringLiteral("bleibt"), QStringLiteral("BEFORE DELETE ON Verbrauchswerte"), QStringLiteral("OLD.Verbrauch = 76"));
    EXPECT_FALSE(ZeitraumLoeschen(datenbank(), 101, tag(1, 1, 2026)));
    // The second message of this scope; the first came from the refused save.
    EXPECT_EQ(antworten->meldungen.size(), 2u);
    // Changing 76 to 75 takes the row out of the refusal's condition, so the same delete can now
    // succeed.
    ausfuehren(QStringLiteral("UPDATE Verbrauchswerte SET Verbrauch = 75 WHERE Verbrauch = 76"));
    ASSERT_TRUE(ZeitraumLoeschen(datenbank(), 101, tag(1, 1, 2026)));
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 1);
    // Together with the count before it, this shows that the one row left is the time value.
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101 AND Zeitschlüssel")), 1);
}

// --- time-dependent values --------------------------------------------------------------------

TEST_F(VerbrauchTest, NewTimeValueClosesTheChain)
{
    struct Fall {
        const char* name;
        QList<std::pair<QDate, QDate>> vorher;   // Von, Bis, newest first
        QDate belegungBis;
        // The earliest start leaves the value before it at least one day: an open value from 1
        // January allows 2 January, a value closed on 30 June allows 1 July.
        QDate fruehestens;                        // proposed start
        bool gesperrt;
        QDate ab;
        QDate erwartetBis;                        // of the newest value afterwards
    };
    // In the second case a new value from 1 April closes the open one on 31 March. In the third
    // the old end of 30 June stays, as the new value follows it directly. In the last the newest
    // value starts on 1 May, after the occupancy's end on 30 April, so no start is possible.
    const Fall faelle[] = {
        {"no value: from the occupancy's start", {}, {}, tag(1, 1, 2026), false, tag(1, 1, 2026), {}},
        {"open newest value is closed the day before", {{tag(1, 1, 2026), {}}}, {}, tag(2, 1, 2026), false, tag(1, 4, 2026), tag(31, 3, 2026)},
        {"closed newest value: the day after its end", {{tag(1, 1, 2026), tag(30, 6, 2026)}}, {}, tag(1, 7, 2026), false, tag(1, 7, 2026),
         tag(30, 6, 2026)},
        {"newest value after the occupancy's end blocks", {{tag(1, 5, 2026), {}}}, tag(30, 4, 2026), {}, true, {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case needs an empty table, because its rows are counted afterwards.
        ausfuehren(QStringLiteral("DELETE * FROM Verbrauchswerte"));
        for (const auto& [von, bis] : f.vorher) {
            using db::sql::literal;
            ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                                      " VALUES (4, 101, 10, True, %1, %2, 2)")
                           .arg(literal(von), literal(bis)));
        }
        const auto werte = Umlagewerte(datenbank(), 101, 4);
        // The occupancy's dates come from the case and not from the database, where 101 stays open
        // throughout.
        const Wertgrenzen g = NeuerWertGrenzen(tag(1, 1, 2026), f.belegungBis, werte);
        EXPECT_EQ(g.gesperrt, f.gesperrt);
        if (f.gesperrt) {
            EXPECT_EQ(g.meldung, QStringLiteral("Das letzte Von-Datum liegt außerhalb des Belegungszeitraums!\r\n\r\n01.01.2026 - 30.04.2026"
                                                "\r\n\r\nEine Eingabe ist daher nicht möglich."));
            // A blocked case has no start date, so there is nothing to save.
            continue;
        }
        EXPECT_EQ(g.fruehestens, f.fruehestens);
        ui::ScriptedScope antworten;
        ASSERT_EQ(WertSpeichern(datenbank(), 101, 10, 4, f.ab, 2.5, werte), NeuerWert::geschrieben);
        const auto danach = Umlagewerte(datenbank(), 101, 4);
        // The lists run newest first: the new value is at 0 and the one it followed at 1, which
        // does not exist in the first case.
        ASSERT_EQ(danach.size(), werte.size() + 1);
        EXPECT_EQ(danach[0].Von, f.ab);
        EXPECT_FALSE(danach[0].Bis.isValid());
        EXPECT_EQ(danach[0].Wert.toDouble(), 2.5);
        if (danach.size() > 1) { EXPECT_EQ(danach[1].Bis, f.erwartetBis); }
    }
}

TEST_F(VerbrauchTest, FailedTimeValueLeavesThePreviousValueOpen)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (4, 101, 10, True, #1-1-2026#, 2)"));
    const auto werte = Umlagewerte(datenbank(), 101, 4);
    // The condition 1 holds for every row, so it is set only after the first value is stored.
    // Updates still pass: closing that value on 31 May works, and the failed insert must undo it.
    verweigern(datenbank(), QStringLiteral("kein_wert"), QStringLiteral("BEFORE INSERT ON Verbrauchswerte"), QStringLiteral("1"));
    ui::ScriptedScope antworten;
    EXPECT_EQ(WertSpeichern(datenbank(), 101, 10, 4, tag(1, 6, 2026), 3, werte), NeuerWert::fehlgeschlagen);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\rNr: ")));
    const auto danach = Umlagewerte(datenbank(), 101, 4);
    ASSERT_EQ(danach.size(), 1);
    EXPECT_FALSE(danach[0].Bis.isValid());
    // Without a start date nothing is written.
    EXPECT_EQ(WertSpeichern(datenbank(), 101, 10, 4, QDate(), 3, werte), NeuerWert::fehlgeschlagen);
}

TEST_F(VerbrauchTest, CorrectionsAreCheckedBeforeTheyAreWritten)
{
    struct Fall {
        const char* von;
        const char* bis;
        const char* wert;
        bool gueltig;
    };
    // The texts are taken as typed, with German dates and a decimal comma. An empty Bis is
    // allowed, but an empty Von or value is not, and Von may equal Bis but not lie after it.
    const Fall faelle[] = {
        {"01.02.2026", "", "3", true},             // emptied Bis: open again
        {"01.02.2026", "28.02.2026", "2,5", true},
        {"01.02.2026", "01.02.2026", "0", true},    // one day
        {"", "", "3", false},                       // a value needs its start
        {"", "28.02.2026", "3", false},
        {"31.02.2026", "", "3", false},             // no date
        {"01.03.2026", "28.02.2026", "3", false},   // starts after its end
        {"01.02.2026", "Ende", "3", false},
        {"01.02.2026", "", "drei", false},
        {"01.02.2026", "", "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.von) + " | " + f.bis + " | " + f.wert);
        const auto k = KorrekturLesen(9, QString::fromUtf8(f.von), QString::fromUtf8(f.bis), QString::fromUtf8(f.wert));
        EXPECT_EQ(k.has_value(), f.gueltig);
    }

    // The number is set by hand so that the corrections below, made for number 9, mean this row.
    // Dates between # signs are written month first.
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                              " VALUES (9, 4, 101, 10, True, #1-1-2026#, #1-31-2026#, 2)"));
    auto w = Umlagewerte(datenbank(), 101, 4);
    // The empty Bis clears the stored 31 January, so the value is open again.
    ASSERT_EQ(WertKorrigieren(datenbank(), w[0], *KorrekturLesen(9, QStringLiteral("01.02.2026"), QString(), QStringLiteral("2,5"))),
              Satzschreiben::geschrieben);
    w = Umlagewerte(datenbank(), 101, 4);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].Von, tag(1, 2, 2026));
    EXPECT_FALSE(w[0].Bis.isValid());
    EXPECT_EQ(w[0].Wert.toDouble(), 2.5);

    // A failing correction or delete is not reported (the window reads the list again).
    verweigern(datenbank(), QStringLiteral("fest"), QStringLiteral("BEFORE UPDATE ON Verbrauchswerte"), QStringLiteral("1"));
    verweigern(datenbank(), QStringLiteral("fest2"), QStringLiteral("BEFORE DELETE ON Verbrauchswerte"), QStringLiteral("1"));
    ui::ScriptedScope antworten;
    // The correction itself is valid, so the failure comes from the refused update and reaches the
    // caller as an exception instead of a return value.
    EXPECT_THROW(WertKorrigieren(datenbank(), w[0], *KorrekturLesen(9, QStringLiteral("01.03.2026"), QString(), QStringLiteral("1"))),
                 vb::NummerFehler);
    EXPECT_THROW(WertLoeschen(datenbank(), w[0]), vb::NummerFehler);
    EXPECT_TRUE(antworten->meldungen.empty());
    // Still the start from the first correction: neither the refused change to 1 March nor the
    // refused delete left a trace.
    EXPECT_EQ(Umlagewerte(datenbank(), 101, 4)[0].Von, tag(1, 2, 2026));
}

TEST_F(VerbrauchTest, BuildingWindowListsShowReadingsAndTimeValuesOfTheFlat)
{
    ablesung(1, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 0, 50);
    ablesung(2, 101, 10, tag(1, 1, 2026), tag(31, 12, 2026), 10, 20);
    ablesung(2, 101, 10, tag(1, 1, 2025), tag(31, 12, 2025), 0, 10);
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (4, 110, 11, True, #3-1-2026#, 1)"));
    const auto a = AblesungenDerBelegung(datenbank(), 101);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].Bezeichnung, QStringLiteral("Heizung Bad"));
    // The later period comes first, so the 2025 reading stands last although its point also has
    // one for 2026.
    EXPECT_EQ(a[2].Von, tag(1, 1, 2025));
    const auto z = ZeitwerteDerWohnung(datenbank(), 11);
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].Mieter, QStringLiteral("Leerstand"));
    EXPECT_EQ(z[0].Bezeichnung, QStringLiteral("Personen"));
    // Flat 10 has readings but no time values, and readings must not show up in this list.
    EXPECT_TRUE(ZeitwerteDerWohnung(datenbank(), 10).isEmpty());
}
