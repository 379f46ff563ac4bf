/*
 * Checks increases of rents and other charges from the proposal to the stored rows. VorschlagLesen
 * reads a line per chosen flat, VorschlagBerechnen fills in the new values and the increases, and
 * ErhoehungSchreiben closes the open rows and adds the new ones. For letters, BriefVorbereiten
 * stores the planned values and marks the flats, and BriefAbfrage selects the data through the
 * marks it returned. The first tests use lines built in memory; the ErhoehungDb tests use three
 * flats in two buildings.
 */
#include "gebaeude/erhoehung.h"

#include "mandantfixture.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

using namespace gebaeude;

namespace {

QDate tag(int t, int m, int j) { return QDate(j, m, t); }

// Builds a line without a database. satz is the flat's own rate, satzObjekt the rate of the
// building, and 0 means that there is none.
ErhoehungsZeile flat(double akt, double alt = 0, double flaeche = 0, double satz = 0, double satzObjekt = 0, double anteil = 0)
{
    ErhoehungsZeile z;
    z.AktWert = geld(akt);
    z.AltWert = geld(alt);
    z.Wohnflaeche = flaeche;
    z.Mietspiegel = satz;
    z.MietspiegelObjekt = satzObjekt;
    z.Miteigentumsanteil = anteil;
    return z;
}

} // namespace

TEST(ErhoehungRundung, WholeAmountsAfterCents)
{
    using R = ErhoehungsRundung;
    struct Fall {
        double wert;
        R rundung;
        double erwartet;
    };
    // Fractions of a cent are dropped before rounding to whole amounts: 100.001 counts as 100.00
    // and stays 100, while 100.01 goes up to 101. Negative amounts follow the number line, so
    // -10.20 goes down to -11 and up to -10. 0.40 is kept when rounding down instead of becoming
    // 0.
    const Fall faelle[] = {
        {100.01, R::Aufrunden, 101}, {100.00, R::Aufrunden, 100}, {100.001, R::Aufrunden, 100},
        {100.99, R::Abrunden, 100},  {100.98, R::Abrunden, 100},  {100.50, R::Abrunden, 100},
        {100.57, R::Ohne, 100.57},   {0.40, R::Abrunden, 0.40},   {0.40, R::Aufrunden, 1},
        {-10.20, R::Abrunden, -11},  {-10.20, R::Aufrunden, -10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_EQ(ErhoehungRunden(geld(f.wert), f.rundung), geld(f.erwartet));
    }
}

TEST(ErhoehungVorschlag, MethodsGiveTheHandComputedValues)
{
    using M = Methode;
    struct Fall {
        const char* name;
        M methode;
        ErhoehungsRundung rundung;
        // The method decides which of the two counts. For Betrag the amount is the new value of
        // each flat, for Miteigentum it is the total to share out.
        double prozent, betrag;
        QList<ErhoehungsZeile> zeilen;
        QList<double> neu;
        // A fraction, not a percentage: 0.2 stands for 20 percent. It is 0 when the current or the
        // new value is 0, which avoids a division by zero and an increase of minus 100 percent.
        QList<double> erhoehung;   // AktErhoehung
    };
    // By hand: 690 * 1.035 = 714.15, rounded up to 715, and the increase is taken from the rounded
    // value, 25 / 690. For the rent index, 80 * 8.25 = 660 with the flat's own rate and 80 * 7.5 =
    // 600 with the building's; a missing area or missing rates give 0. For shares, 90 over 300
    // parts gives 30 and 60. With 100 over three equal parts, 33.33 becomes 34 each, so the sum is
    // 102.
    const Fall faelle[] = {
        {"percent", M::Prozentual, ErhoehungsRundung::Ohne, 3.5, 0, {flat(500), flat(0)}, {517.5, 0}, {0.035, 0}},
        {"percent rounded up", M::Prozentual, ErhoehungsRundung::Aufrunden, 3.5, 0, {flat(690)}, {715}, {25.0 / 690}},
        {"amount also without a current value", M::Betrag, ErhoehungsRundung::Ohne, 0, 600, {flat(500), flat(0)}, {600, 600}, {0.2, 0}},
        {"rent index: own rate, building rate, no area", M::Mietspiegel, ErhoehungsRundung::Ohne, 0, 0,
         {flat(500, 0, 80, 8.25, 7.5), flat(500, 0, 80, 0, 7.5), flat(500, 0, 0, 8, 8), flat(500, 0, 60, 0, 0)},
         {660, 600, 0, 0}, {0.32, 0.2, 0, 0}},
        {"co-ownership shares", M::Miteigentum, ErhoehungsRundung::Ohne, 0, 90,
         {flat(20, 0, 0, 0, 0, 100), flat(40, 0, 0, 0, 0, 200), flat(0, 0, 0, 0, 0, 0)}, {30, 60, 0}, {0.5, 0.5, 0}},
        {"co-ownership shares rounded: no remainder placed", M::Miteigentum, ErhoehungsRundung::Aufrunden, 0, 100,
         {flat(0, 0, 0, 0, 0, 1), flat(0, 0, 0, 0, 0, 1), flat(0, 0, 0, 0, 0, 1)}, {34, 34, 34}, {0, 0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A copy, because VorschlagBerechnen writes its results into the lines and the table of
        // cases is const.
        QList<ErhoehungsZeile> zeilen = f.zeilen;
        ErhoehungsOptionen o;
        o.methode = f.methode;
        o.rundung = f.rundung;
        VorschlagBerechnen(zeilen, o, f.prozent, geld(f.betrag));
        for (int i = 0; i < zeilen.size(); ++i) {
            EXPECT_EQ(zeilen[i].NeuWert, geld(f.neu[i])) << i;
            // The fractions are floating point and need a tolerance; the amounts above must match
            // exactly.
            EXPECT_NEAR(zeilen[i].AktErhoehung, f.erhoehung[i], 1e-9) << i;
        }
    }
}

TEST(ErhoehungVorschlag, PreviousIncreaseIsAFraction)
{
    QList<ErhoehungsZeile> zeilen{flat(500, 400), flat(500, 0)};
    // Neither percent nor amount is given: the previous increase comes from the two stored values,
    // 500 / 400 - 1 = 0.25. Without an earlier value it is 0.
    VorschlagBerechnen(zeilen, {}, 0, {});
    EXPECT_DOUBLE_EQ(zeilen[0].AltErhoehung, 0.25);
    EXPECT_DOUBLE_EQ(zeilen[1].AltErhoehung, 0);
}

TEST(ErhoehungOptionen, KindDecidesMethodAndFlats)
{
    using M = Methode;
    using W = WohnungsWahl;
    struct Fall {
        int art;
        M methode;
        W wohnungen;
        M erwartetMethode;
        W erwartetWohnungen;
    };
    // A method the kind does not offer is replaced: kind 5 always ends with Miteigentum, while 1
    // and 4 fall back to Prozentual. Kinds 4 and 5 also force the choice of flats to the whole
    // building.
    const Fall faelle[] = {
        {0, M::Mietspiegel, W::Alle, M::Mietspiegel, W::Alle},
        {1, M::Mietspiegel, W::Alle, M::Prozentual, W::Alle},
        {5, M::Prozentual, W::Aktuelle, M::Miteigentum, W::Gebaeude},
        {5, M::Miteigentum, W::Alle, M::Miteigentum, W::Gebaeude},
        {4, M::Miteigentum, W::Aktuelle, M::Prozentual, W::Gebaeude},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        // Filled by position: kind, method, flats, rounding. OptionenRegeln then changes the
        // object in place.
        ErhoehungsOptionen o{f.art, f.methode, f.wohnungen, ErhoehungsRundung::Ohne};
        OptionenRegeln(o);
        EXPECT_EQ(o.methode, f.erwartetMethode);
        EXPECT_EQ(o.wohnungen, f.erwartetWohnungen);
    }
    // The last flag is Miteigentum, which kind 5 offers alone and kind 0 not at all.
    EXPECT_EQ(AngeboteneMethoden(5), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(AngeboteneMethoden(0), (QList<bool>{true, true, true, false}));
}

TEST(ErhoehungZaehlung, LeftOutRowsAndTheTexts)
{
    // Sets only the three fields the count depends on here; the rest keep their defaults.
    auto zeile = [](double neu, QDate akt, QDate alt) {
        ErhoehungsZeile z;
        z.NeuWert = geld(neu);
        z.AktZeit = akt;
        z.AltZeit = alt;
        return z;
    };
    const QDate ab = tag(1, 7, 2026);
    // A line counts when its new value is above 0 and the change date lies after both dates. The
    // value is looked at first: the fourth line starts in 2030 but has no value, so it is not
    // reported as left out.
    const QList<ErhoehungsZeile> zeilen{
        zeile(500, tag(1, 1, 2026), {}),             // counted
        zeile(500, tag(1, 7, 2026), {}),             // starts on the change date: left out
        zeile(500, {}, tag(1, 7, 2026)),             // closed row ends on it: left out
        zeile(0, tag(1, 1, 2030), {}),               // no value: neither
        zeile(-5, {}, {}),                           // negative: neither
    };
    const Zaehlung n = Zaehlen(zeilen, ab);
    EXPECT_EQ(n.zuAendern, 1);
    EXPECT_EQ(n.ausgelassen, 2);
    EXPECT_EQ(ErhoehungsFrage(n, false),
              QStringLiteral("Es wurden 1 zu ändernde Werte festgestellt.\r\rBei 2 Wert(en) liegt das Änderungsdatum vor dem "
                             "letzten Belegungsdatum.\rDie Zeilen dazu sind mit gelbem Hintergrund gekennzeichnet.\r\r"
                             "Sollen die Angaben jetzt in eine Erhöhung umgesetzt werden?"));
    // Nothing to change, but two lines left out: the message still names them, so the user learns
    // why nothing happens.
    EXPECT_EQ(KeineWerteMeldung({0, 2}),
              QStringLiteral("Es wurden keine zu ändernden Werte festgestellt!\r\rBei 2 Wert(en) liegt das Änderungsdatum vor "
                             "dem letzten Belegungsdatum.\rDie Zeilen dazu sind mit gelbem Hintergrund gekennzeichnet.\r"));
}

TEST(ErhoehungEinstellung, SixPartsRoundTrip)
{
    // Percent and amount are written with a blank in the place of the sign and a decimal point, so
    // the text does not depend on the regional separators. The reader has to accept that blank.
    LetzteEinstellung e{1, 2, 3.5, 120, tag(1, 7, 2026), tag(15, 6, 2026)};
    EXPECT_EQ(LetzteEinstellungText(e), QStringLiteral("1;2; 3.5; 120;01.07.2026;15.06.2026"));
    LetzteEinstellung g;
    LetzteEinstellungLesen(LetzteEinstellungText(e), g);
    EXPECT_EQ(LetzteEinstellungText(g), LetzteEinstellungText(e));
    // Parts that cannot be read and missing parts keep what was there.
    LetzteEinstellung h{3, 1, 2, 50, tag(1, 1, 2026), {}};
    // Each part is taken on its own: x leaves the method at 3, 0 replaces the rounding 1, abc
    // leaves the percent at 2, and the missing date keeps its value.
    LetzteEinstellungLesen(QStringLiteral("x;0;abc"), h);
    EXPECT_EQ(h.methode, 3);
    EXPECT_EQ(h.rundung, 0);
    EXPECT_EQ(h.prozent, 2);
    EXPECT_EQ(h.ab, tag(1, 1, 2026));
}

namespace {

// Building 1 holds flats 10 and 11, building 2 holds flat 12. The rows cover a flat with a rent
// history, one that is vacant and has never had a rent, and one with a single open rent.
class ErhoehungDb : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Only this building gets a rate per square metre. The flats have none of their own, so
        // the rent index has to fall back on it.
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname, Mietspiegel) VALUES (1, '00001', 'Haus', 7.5)"));
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Anderes')"));
        // The apostrophe makes sure that names are quoted properly on their way into the SQL.
        wohnung(10, 1, "00001", "WE 1 O'Neil", 80);
        wohnung(11, 1, "00002", "WE 2", 60);
        wohnung(12, 2, "00003", "WE 3", 50);
        // A single arg call fills each %1, so address 1 gets the account M1 and the name Mieter 1.
        for (int a = 1; a <= 2; ++a)
            ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter) VALUES ('M%1', %1, "
                                      "'Mieter %1', True)")
                           .arg(a));
        // Flat 10: closed 500, open 520 and its tenant; flat 11: no rent, a vacancy; flat 12: open 400.
        belegung(1, 10, "I", tag(1, 1, 2024), tag(31, 12, 2025), {}, 500);
        belegung(2, 10, "I", tag(1, 1, 2026), {}, {}, 520);
        belegung(3, 10, "M", tag(1, 1, 2024), {}, 1, 0);
        belegung(4, 11, "M", tag(1, 1, 2024), {}, {}, 0, true);
        belegung(5, 12, "I", tag(1, 3, 2025), {}, {}, 400);
        belegung(6, 12, "M", tag(1, 3, 2025), {}, 2, 0);
    }
    void wohnung(int nr, int objekt, const char* wnr, const char* name, double flaeche)
    {
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche, Miteigentumsanteil) "
                                  "VALUES (%1, %2, %3, %4, %5, 100)")
                       .arg(nr)
                       .arg(objekt)
                       .arg(db::sql::literal(QString::fromUtf8(wnr)), db::sql::literal(QString::fromUtf8(name)))
                       .arg(flaeche));
    }
    void belegung(int nr, int wohnung, const char* art, QDate von, QDate bis, QVariant adresse, double w, bool leer = false)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand, Wert) "
                                  "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                       .arg(nr)
                       .arg(wohnung)
                       .arg(literal(QString::fromUtf8(art)), literal(von), literal(bis), literal(adresse),
                            leer ? QStringLiteral("True") : QStringLiteral("False"), literal(w)));
    }
    // Proposes one fixed amount per flat, seen from building 1 and flat 10. The choice of flats
    // decides whether the building, the flat or neither limits the result.
    QList<ErhoehungsZeile> vorschlag(WohnungsWahl w, double betrag)
    {
        ErhoehungsOptionen o{0, Methode::Betrag, w, ErhoehungsRundung::Ohne};
        auto zeilen = VorschlagLesen(datenbank(), o, 1, 10);
        VorschlagBerechnen(zeilen, o, 0, geld(betrag));
        return zeilen;
    }
    // Counts rows of Belegung; the condition 1 = 1 counts the whole table.
    int anzahl(const QString& bedingung) { return wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE ") + bedingung).toInt(); }
};

} // namespace

TEST_F(ErhoehungDb, ProposalReadsTheOpenRowsOfTheChosenFlats)
{
    ErhoehungsOptionen o{0, Methode::Mietspiegel, WohnungsWahl::Gebaeude, ErhoehungsRundung::Ohne};
    auto zeilen = VorschlagLesen(datenbank(), o, 1, 10);
    // Flat 12 belongs to the other building and must be missing.
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0].Suchname, QStringLiteral("WE 1 O'Neil"));
    // The Alt fields come from the closed row and carry its end date; the Akt fields come from the
    // open row and carry its start date.
    EXPECT_EQ(zeilen[0].AltZeit, tag(31, 12, 2025));
    EXPECT_EQ(zeilen[0].AltWert, geld(500));
    EXPECT_EQ(zeilen[0].AktZeit, tag(1, 1, 2026));
    EXPECT_EQ(zeilen[0].AktWert, geld(520));
    // The key of the open row is kept with the line; the closing has to go by it and not by the
    // start date.
    EXPECT_EQ(zeilen[0].AktBelegungNr, 2);
    EXPECT_EQ(zeilen[0].AktAdressNr.toInt(), 1);
    EXPECT_EQ(zeilen[0].MietspiegelObjekt, 7.5);
    // Flat 11 has no rent row, yet it is listed, so that it can get its first value. The invalid
    // date stands for the missing row.
    EXPECT_FALSE(zeilen[1].AktZeit.isValid());
    EXPECT_TRUE(vb::IsNull(zeilen[1].AktAdressNr));   // a vacancy has no addressee
    // 80 * 7.5 = 600 and 60 * 7.5 = 450, both with the rate of the building.
    VorschlagBerechnen(zeilen, o, 0, {});
    EXPECT_EQ(zeilen[0].NeuWert, geld(600));
    EXPECT_EQ(zeilen[1].NeuWert, geld(450));
    // Alle takes the flats of both buildings, whatever building and flat are passed; Aktuelle
    // takes flat 11 alone.
    EXPECT_EQ(VorschlagLesen(datenbank(), {0, Methode::Betrag, WohnungsWahl::Alle, {}}, 1, 10).size(), 3);
    EXPECT_EQ(VorschlagLesen(datenbank(), {0, Methode::Betrag, WohnungsWahl::Aktuelle, {}}, 1, 11).size(), 1);
}

TEST_F(ErhoehungDb, IncreaseClosesTheOpenRowByItsKey)
{
    // A second row with the same start date, already closed, must stay as it is.
    belegung(7, 10, "I", tag(1, 1, 2026), tag(15, 1, 2026), {}, 510);
    auto zeilen = vorschlag(WohnungsWahl::Alle, 560);
    ASSERT_TRUE(ErhoehungSchreiben(datenbank(), zeilen, 0, tag(1, 7, 2026)));
    // The open row ends on the day before the change on 01.07.
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 2"))).date(), tag(30, 6, 2026));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 7"))).date(), tag(15, 1, 2026));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 5"))).date(), tag(30, 6, 2026));
    // Each flat, also the one without a rent so far, has one new open row from the date.
    for (int w : {10, 11, 12}) {
        SCOPED_TRACE(w);
        // The month stands first in the literal, so this is 1 July. The count also catches a
        // second new row by mistake.
        EXPECT_EQ(anzahl(QStringLiteral("WohnungNr = %1 AND Art = 'I' AND Von = #07-01-2026# AND Bis IS NULL AND Wert = 560").arg(w)), 1);
    }
}

TEST_F(ErhoehungDb, LeftOutFlatsAreNotWrittenAndAFailureWritesNothing)
{
    // Read once and used for both writes below, so the table has to be brought back to this state
    // in between.
    auto zeilen = vorschlag(WohnungsWahl::Alle, 560);
    const int vorher = anzahl(QStringLiteral("1 = 1"));
    // The change date 01.03.2025 is the start of flat 12's row: left out; flat 10 ends 31.12.2025.
    ASSERT_TRUE(ErhoehungSchreiben(datenbank(), zeilen, 0, tag(1, 3, 2025)));
    // Flat 11 has no rent dates that could lie on or after the change date, so nothing holds its
    // new row back.
    EXPECT_EQ(anzahl(QStringLiteral("1 = 1")), vorher + 1);   // flat 11 only
    // Takes flat 11 back to having no rent, as the lines read above still say. The flat has to be
    // named, because the row of flat 12 starts on the same day.
    ausfuehren(QStringLiteral("DELETE * FROM Belegung WHERE Von = #03-01-2025# AND WohnungNr = 11"));

    // Refuses the new row of flat 12 only. Flats 10 and 11 could be written, so the checks below
    // show that one failure undoes the whole run.
    verweigern(datenbank(), QStringLiteral("nicht_12"), QStringLiteral("BEFORE INSERT ON Belegung"), QStringLiteral("NEW.WohnungNr = 12"));
    ui::ScriptedScope antworten;
    EXPECT_FALSE(ErhoehungSchreiben(datenbank(), zeilen, 0, tag(1, 7, 2026)));
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(anzahl(QStringLiteral("1 = 1")), vorher);
    // The closing of flat 10's row must be undone too, or the flat would be left without a current
    // rent.
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 2"))));
}

TEST_F(ErhoehungDb, LetterMarksBelongToTheirRun)
{
    ui::ScriptedScope antworten;
    auto erste = vorschlag(WohnungsWahl::Gebaeude, 560);
    // The last argument is the deadline for consent; left empty, it is stored as Null. The result
    // lists the marks of this run.
    const QList<int> lauf1 = BriefVorbereiten(datenbank(), erste, 0, tag(1, 7, 2026), {});
    ASSERT_EQ(lauf1.size(), 1) << antworten->texte().join(QLatin1Char('|')).toStdString();   // flat 11 is vacant: no letter
    // The planned values are stored for the vacant flat as well, although it gets no letter.
    EXPECT_EQ(wert(QStringLiteral("SELECT ErhöhungArt FROM Wohnung WHERE Nr = 11")).toString(), QStringLiteral("Miete"));
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT ErhöhungZustimmfrist FROM Wohnung WHERE Nr = 10"))));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT ErhöhungAb FROM Wohnung WHERE Nr = 10"))).date(), tag(1, 7, 2026));
    EXPECT_EQ(wert(QStringLiteral("SELECT ErhöhungGeplant FROM Wohnung WHERE Nr = 10")).toDouble(), 560);

    ErhoehungsOptionen o{0, Methode::Betrag, WohnungsWahl::Aktuelle, ErhoehungsRundung::Ohne};
    // A run for flat 12 in the other building, started while the mark of the first run is still
    // stored.
    auto zweite = VorschlagLesen(datenbank(), o, 2, 12);
    VorschlagBerechnen(zweite, o, 0, geld(430));
    const QList<int> lauf2 = BriefVorbereiten(datenbank(), zweite, 0, tag(1, 7, 2026), tag(15, 6, 2026));
    ASSERT_EQ(lauf2.size(), 1);

    // Each run's letter takes its own rows, with the fields of flat, person and building.
    for (const auto& [lauf, wohnung, person] : {std::tuple{lauf1, QStringLiteral("WE 1 O'Neil"), QStringLiteral("M1")},
                                                std::tuple{lauf2, QStringLiteral("WE 3"), QStringLiteral("M2")}}) {
        // Marks of both runs are in the table now, so each query has to return exactly one row. A
        // selection by the mark letter alone would mix the runs.
        db::Recordset rs = datenbank().OpenRecordset(BriefAbfrage(lauf), db::dbOpenSnapshot);
        ASSERT_FALSE(rs.Eof());
        // The table name is needed, because flats, accounts and buildings have a Suchname each.
        EXPECT_EQ(rs.Fields(QStringLiteral("Wohnung.Suchname")).Value().toString(), wohnung);
        EXPECT_EQ(rs.Fields(QStringLiteral("Personenkonten.OPKontoNr")).Value().toString(), person);
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
    }
    BriefMarkenEntfernen(datenbank(), lauf2);
    // One mark is left, that of the first run: the clean-up may remove only the numbers it was
    // given.
    EXPECT_EQ(anzahl(QStringLiteral("Art = 'Ö'")), 1);
    // The time lines are not touched by a letter run.
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 2"))));
}

// The letter goes to the flat's tenant as stored when the letter run writes, not to the one read
// with the proposal: another workstation may have entered a new tenant meanwhile.
TEST_F(ErhoehungDb, LetterGoesToTheTenantAsStored)
{
    ui::ScriptedScope antworten;
    auto zeilen = vorschlag(WohnungsWahl::Aktuelle, 560);
    ASSERT_EQ(zeilen.size(), 1);
    // A second connection to the same database plays the other workstation.
    db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
    // Row 3 is the tenancy of person 1 in flat 10. It ends on 30.04.2026 and person 2 follows on
    // 01.05, both before the increase on 01.07.
    dort.Execute(QStringLiteral("UPDATE Belegung SET Bis = #04-30-2026# WHERE Nr = 3"), db::dbFailOnError);
    dort.Execute(QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr, Leerstand) VALUES (10, 'M', #05-01-2026#, 2, False)"),
                 db::dbFailOnError);
    dort.Close();
    // The lines still name person 1 as the addressee, so a letter built from them would go to M1.
    // The mark has to take the tenant from the table.
    const QList<int> marken = BriefVorbereiten(datenbank(), zeilen, 0, tag(1, 7, 2026), {});
    ASSERT_EQ(marken.size(), 1) << antworten->texte().join(QLatin1Char('|')).toStdString();
    db::Recordset rs = datenbank().OpenRecordset(BriefAbfrage(marken), db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(QStringLiteral("Personenkonten.OPKontoNr")).Value().toString(), QStringLiteral("M2"));
}
