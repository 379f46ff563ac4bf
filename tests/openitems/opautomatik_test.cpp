/*
 * Tests the automatic making of open-item bookings: debit items, payments and settlements are
 * first proposed, then posted in one run. The fixture lays down buildings, flats, persons and
 * occupancy; a test sets the public fields of the automatic, calls BuchungenErmitteln and compares
 * the proposals in AutomatikBuchungen through kurz(). The posting tests go on to Buchen, which
 * works on the proposals as they stand, so a test may shorten or spoil them in between. They
 * compare journal and open items through stand() and read the message boxes from antworten. Modus
 * 0 stands for debit items and 1 for payments.
 */
#include "mandantfixture.h"

#include "core/belegkreislauf.h"
#include "core/zeitraum.h"
#include "openitems/opautomatik.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"

using openitems::OPAutomatik;
using namespace openitems;

namespace {

// Two buildings, three flats. Meier rents flat 1 (building 1) and flat 3 (building 2); Schulz
// rents flat 2 until January 2021, then it stands empty; Vogel owns flat 2.
class OPAutomatikTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        mandant().AktuellesBuchungsjahr = 2021;
        // With the fiscal year starting in January, fiscal and calendar months are the same; one
        // test below changes this.
        fiskaljahrAb(1);
        for (const char* s : {
                 "INSERT INTO Objekt (Nr, Suchname) VALUES (1, 'Haus A')",
                 "INSERT INTO Objekt (Nr, Suchname) VALUES (2, 'Haus B')",
                 "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (1, 1, '00001', 'A1')",
                 "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (2, 1, '00002', 'A2')",
                 "INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (3, 2, '00003', 'B1')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1400', 'Forderungen')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('8000', 'Erlöse')",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (1, '10001', 'Meier')",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (2, '10002', 'Schulz')",
                 "INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (3, '10003', 'Vogel')",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (1, 1, 'M', #01-01-2019#, Null, 1, False)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (2, 1, 'I', #01-01-2019#, #03-14-2021#, 500)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (3, 1, 'I', #03-15-2021#, Null, 550)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (4, 2, 'M', #01-01-2019#, #01-31-2021#, 2, False)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (5, 2, 'M', #02-01-2021#, Null, Null, True)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (6, 2, 'I', #01-01-2019#, Null, 700)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (7, 2, 'E', #01-01-2010#, Null, 3, False)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (8, 2, 'A', #01-01-2010#, Null, 200)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (9, 3, 'M', #06-01-2020#, Null, 1, False)",
                 "INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, Wert) VALUES (10, 3, 'I', #06-01-2020#, Null, 300)",
             })
            ausfuehren(QString::fromUtf8(s));
        // The due date lies this many days after the item date: 1 January gives 11 January.
        mandant().MandantOptionen.OPStandardFaelligTage = 10;
        a.Konto1 = QStringLiteral("1400");
        a.Konto2 = QStringLiteral("8000");
        a.Textvorlage = QStringLiteral("{Vorgangsart} {Jahr}/{Monat} {Suchname}");
        a.Tag = 1;
        a.FormAktiv = true;
    }

    // A booking with its open-item part, written past the posting engine.
    void op(int lfd, const char* datum, const char* konto, const char* vorgang, const char* zahlungsart, const char* haus,
            double brutto, int objekt, int wohnung)
    {
        // Writes the journal row alone; a matching row in OPVorgang has to come from posten(). %2
        // fills three date columns and %3 both amounts. The four texts go in with a single arg()
        // call, as %4 to %7, so the numbers after them land in %8 and %9. The date comes with its
        // # signs and is not quoted.
        ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, OPKontoNr, "
                                  "OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang, ObjektNr, WohnungNr, "
                                  "OPVorgangsDatum, OPFaelligDatum) VALUES (%1, %2, '1400', '8000', %3, %3, '%4', '%5', 'K', 'R', "
                                  "'%6', '%7', %8, %9, %2, %2)")
                       .arg(lfd)
                       .arg(QString::fromUtf8(datum))
                       .arg(brutto)
                       .arg(QString::fromUtf8(konto), QString::fromUtf8(vorgang), QString::fromUtf8(zahlungsart),
                            QString::fromUtf8(haus))
                       .arg(objekt)
                       .arg(wohnung));
    }
    // Betrag and Rest get the same value, so a rest of 0 makes a settled item and a negative one a
    // credit. The building follows from the flat: flat 3 is in building 2, the others in building
    // 1.
    void posten(const char* konto, const char* nr, const char* intern, const char* haus, int wohnung, double rest,
                const char* datum)
    {
        ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, "
                                  "OPVorgangsNrIntern, ObjektNr, WohnungNr, Betrag, Rest, VorgangsDatum) VALUES ('%1', '%2', 'K', "
                                  "'R', '%3', '%4', %5, %6, %7, %7, %8)")
                       .arg(QString::fromUtf8(konto), QString::fromUtf8(nr), QString::fromUtf8(haus), QString::fromUtf8(intern))
                       .arg(wohnung == 3 ? 2 : 1)
                       .arg(wohnung)
                       .arg(rest)
                       .arg(QString::fromUtf8(datum)));
    }

    // konto/flat/item number/amount/date of every proposal.
    QStringList kurz() const
    {
        // The order of the proposals is kept, so comparing the lists also tests the sorting.
        // Amounts are written independent of the locale, 500 and not 500,00.
        QStringList l;
        for (const Vorschlag& v : a.AutomatikBuchungen)
            l << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(v[SpOPKontoNr].toString(), v[SpWohnungNr].toString(), v[SpOPVorgangsNr].toString(),
                          vb::CCur(v[SpBetrag]).toInvariantString(), v[SpBelegdatum].toDate().toString(Qt::ISODate));
        return l;
    }
    int anzahl(const QString& sql) { return wert(sql).toInt(); }

    OPAutomatik a;
    // Records the text of each box during a test, so that the posting tests can count and compare
    // them.
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(OPAutomatikTest, SollstellungenJeMonat)
{
    // vorher may change data as well as fields of the automatic; it is run after the fields of the
    // case are set, just before the determination.
    struct Fall {
        const char* name;
        int art, zeile, tag;
        std::function<void()> vorher;
        QStringList erwartet;
    };
    // Period rows 2 to 13 are the months, so 4 is March; 14 and 15 are the first two quarters, and
    // 0 is no period. Schulz has one flat, so his item number stays without the flat's number:
    // MI-2021/01.
    const std::vector<Fall> faelle = {
        // March: 500 until the 14th, 550 from the 15th; Meier has two flats, so each item carries its flat.
        {"Wert am Buchungstag, erster", 0, 4, 1, {},
         {"10001/1 MI-2021/03-00001 500 2021-03-01", "10001/3 MI-2021/03-00003 300 2021-03-01"}},
        {"Wert am Buchungstag, zwanzigster", 0, 4, 20, {},
         {"10001/1 MI-2021/03-00001 550 2021-03-20", "10001/3 MI-2021/03-00003 300 2021-03-20"}},
        // Day 31 of April is the 1st of May; the item stays April's.
        {"Tag 31 im April", 0, 5, 31, {},
         {"10001/1 MI-2021/04-00001 550 2021-05-01", "10001/3 MI-2021/04-00003 300 2021-05-01"}},
        // Schulz's tenancy ends in January; from February flat 2 stands empty.
        {"Mieter bis Januar", 0, 2, 1, {},
         {"10001/1 MI-2021/01-00001 500 2021-01-01", "10001/3 MI-2021/01-00003 300 2021-01-01",
          "10002/2 MI-2021/01 700 2021-01-01"}},
        {"Leerstand ohne Miete", 0, 3, 1, {},
         {"10001/1 MI-2021/02-00001 500 2021-02-01", "10001/3 MI-2021/02-00003 300 2021-02-01"}},
        {"Eigentümer trotz Leerstand", 4, 3, 1, {}, {"10003/2 HG-2021/02 200 2021-02-01"}},
        // Charged already for flat 1: flat 3 of the same person is still charged.
        {"vorhandener Posten", 0, 4, 1,
         [this] { posten("10001", "MI-2021/03", "MI-2021/03", "MI", 1, 500, "#03-01-2021#"); },
         {"10001/3 MI-2021/03-00003 300 2021-03-01"}},
        {"zwei Belegungen einer Wohnung", 0, 4, 1,
         [this] {
             // Row 20 overlaps Meier's open tenancy of flat 1 during March. The flat must still be
             // charged once, not once for each row.
             ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) "
                                         "VALUES (20, 1, 'M', #03-10-2021#, Null, 1, False)"));
         },
         {"10001/1 MI-2021/03-00001 500 2021-03-01", "10001/3 MI-2021/03-00003 300 2021-03-01"}},
        // The second quarter: months 4 to 6, one building.
        {"Quartal, ein Gebäude", 0, 15, 1, [this] { a.Gebaeude = 2; },
         {"10001/3 MI-2021/04-00003 300 2021-04-01", "10001/3 MI-2021/05-00003 300 2021-05-01",
          "10001/3 MI-2021/06-00003 300 2021-06-01"}},
        {"kein Zeitraum", 0, 0, 1, {}, {}},
        {"Abrechnung hat keine Wertzeile", 6, 4, 1, [this] { a.AbrechnungsModus = false; }, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Items and the extra tenancy left by an earlier case would change the next one: an item
        // already present keeps its flat from being charged.
        ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
        ausfuehren(QStringLiteral("DELETE FROM Belegung WHERE Nr = 20"));
        // Building and flat 0 mean no restriction. The reset has to come before vorher, because
        // the quarter case sets its building there.
        a.Gebaeude = 0;
        a.Wohnung = 0;
        a.Vorgangsart = f.art;
        a.Zeitraumzeile = f.zeile;
        a.Tag = f.tag;
        if (f.vorher) f.vorher();
        // The period is shared state outside the automatic. The determination works through months
        // of its own, and the caller must find the period as it was.
        const ZeitraumZustand vorher = zeitraum();
        a.BuchungenErmitteln(false);
        EXPECT_EQ(kurz(), f.erwartet);
        EXPECT_EQ(zeitraum().ZeitraumVon, vorher.ZeitraumVon);
        EXPECT_EQ(zeitraum().ZeitraumBis, vorher.ZeitraumBis);
    }
}

TEST_F(OPAutomatikTest, SollstellungFuelltAlleSpalten)
{
    // An account made of blanks counts as missing: the proposal shows "<fehlt>", and
    // BuchenFreigeben refuses until it is filled.
    a.Konto2 = QStringLiteral("  ");
    // Flat 2 in January leaves Schulz's item alone, which makes the size of 1 below certain.
    a.Wohnung = 2;
    a.Zeitraumzeile = 2;
    a.BuchungenErmitteln(false);
    ASSERT_EQ(a.AutomatikBuchungen.size(), 1u);
    const Vorschlag& v = a.AutomatikBuchungen[0];
    EXPECT_EQ(v[SpBuchungstext].toString(), QStringLiteral("Miete 2021/01 Schulz"));
    EXPECT_EQ(v[SpAusgangskonto].toString(), QStringLiteral("1400"));
    EXPECT_EQ(v[SpGegenkonto].toString(), QStringLiteral("<fehlt>"));
    EXPECT_EQ(v[SpObjektNr].toInt(), 1);
    EXPECT_EQ(v[SpOPVorgangsNrIntern].toString(), QStringLiteral("MI-2021/01"));
    EXPECT_EQ(v[SpOPVorgangsDatum].toDate(), QDate(2021, 1, 1));
    EXPECT_EQ(v[SpOPFaelligDatum].toDate(), QDate(2021, 1, 11));
    EXPECT_FALSE(a.BuchenFreigeben());

    // A cash-basis client posts debit items without accounts.
    mandant().MandantOptionen.OPBuchungsart = true;
    // The proposals have to be determined again, since the accounts were put into them under the
    // former option.
    a.BuchungenErmitteln(false);
    EXPECT_TRUE(a.AutomatikBuchungen[0][SpAusgangskonto].toString().isEmpty());
    EXPECT_TRUE(a.BuchenFreigeben());
    // An item number of one blank is as good as none and blocks the posting, although accounts are
    // not needed here.
    a.AutomatikBuchungen[0][SpOPVorgangsNr] = QStringLiteral(" ");
    EXPECT_FALSE(a.BuchenFreigeben());
}

TEST_F(OPAutomatikTest, AbweichendesGeschaeftsjahr)
{
    // Fiscal year from July: fiscal month 7 of 2021 is January 2022.
    fiskaljahrAb(7);
    // Building 1 leaves out flat 3, and flat 2 is empty, so flat 1 remains. Its item carries the
    // calendar year 2022, the later rent of 550, and still the flat's number, because Meier has a
    // second flat even if it is not selected.
    a.Gebaeude = 1;
    a.Zeitraumzeile = 8;
    a.BuchungenErmitteln(false);
    EXPECT_EQ(kurz(), QStringList{QStringLiteral("10001/1 MI-2022/01-00001 550 2022-01-01")});
}

TEST_F(OPAutomatikTest, BuchungstextUndVorgaben)
{
    a.Vorgangsart = 1;
    // Placeholders are replaced whatever their capitals, so {JAHR} and {monat} work like {Jahr}
    // and {Monat}.
    a.Textvorlage = QStringLiteral("{Vorgangsart} {JAHR}/{monat} {Suchname}");
    EXPECT_EQ(a.BuchungstextBilden(2021, 3, QStringLiteral("Meier")), QStringLiteral("Garage 2021/03 Meier"));
    // The limit applies to the finished text: "Garage 2021/03 Meier" cut to 6 characters is
    // "Garage".
    a.BuchungstextLaenge = 6;
    EXPECT_EQ(a.BuchungstextBilden(2021, 3, QStringLiteral("Meier")), QStringLiteral("Garage"));

    // Nothing stored: the mode's template, no accounts, day 1.
    a.Modus = 1;
    a.VorgabewerteLaden();
    EXPECT_EQ(a.Textvorlage, QStringLiteral("Zahlung {Vorgangsart} {Jahr}/{Monat} {Suchname}"));
    EXPECT_EQ(a.Konto1, QString());
    EXPECT_EQ(a.Tag.toInt(), 1);
    a.Textvorlage = QStringLiteral("Z {Suchname}");
    a.Konto1 = QStringLiteral("1200");
    a.Tag = 15;
    a.VorgabewerteSpeichern();
    // The defaults are one text with "@" between the values, and the key ends in the mode.
    // Template and first account lead, the day is fifth; empty values keep their place, so the day
    // is found again.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("VorgabewerteBuchungenZahlung1")), QStringLiteral("Z {Suchname}@1200@@@15"));
    a.Modus = 0;
    // Mode 0 has nothing stored, so loading must clear the account typed for mode 1 and not leave
    // it standing.
    a.VorgabewerteLaden();
    EXPECT_EQ(a.Konto1, QString());
    a.Modus = 1;
    a.VorgabewerteLaden();
    EXPECT_EQ(a.Konto1, QStringLiteral("1200"));
    EXPECT_EQ(a.Tag.toInt(), 15);
    // Outside a settlement, debit postings cannot choose the settlement kind.
    a.Modus = 0;
    // The kind is set before loading, because it is the loading that puts it back to 0.
    a.Vorgangsart = 6;
    a.VorgabewerteLaden();
    EXPECT_EQ(a.Vorgangsart, 0);
}

TEST_F(OPAutomatikTest, BelegnummernLaufenOhneLuecke)
{
    mandant().MandantOptionen.Beleghoch = true;
    mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
    // The stored text holds the last number used in each circle, separated by semicolons. Circle 0
    // stands at 2021-099, so the next voucher is 2021-100.
    EinstellungSchreiben(BelegkreislaufSchluessel(2021), QStringLiteral("2021-099;"));
    posten("10001", "MI-2021/01", "MI-2021/01", "MI", 1, 500, "#01-01-2021#");
    a.Zeitraumzeile = 2;
    a.BuchungenErmitteln(false);
    // Flat 1 is charged already and takes no number.
    ASSERT_EQ(kurz(), (QStringList{QStringLiteral("10001/3 MI-2021/01-00003 300 2021-01-01"),
                                   QStringLiteral("10002/2 MI-2021/01 700 2021-01-01")}));
    EXPECT_EQ(a.AutomatikBuchungen[0][SpBelegnummer].toString(), QStringLiteral("2021-100"));
    EXPECT_EQ(a.AutomatikBuchungen[1][SpBelegnummer].toString(), QStringLiteral("2021-101"));
    a.AutomatikBuchungen.erase(a.AutomatikBuchungen.begin());
    // Numbering starts again from the stored state. The remaining proposal moves from 101 to 100,
    // which also shows that the determination itself did not use up numbers for good.
    a.BelegnummernNeuVergeben();
    EXPECT_EQ(a.AutomatikBuchungen[0][SpBelegnummer].toString(), QStringLiteral("2021-100"));
}

TEST_F(OPAutomatikTest, Zahlungen)
{
    // Of the seven items three are due: those with a rest, of the chosen kind, dated in March and
    // belonging to the flat's tenant. This leaves out the settled one, April's, the garage and
    // Schulz's item on Meier's flat.
    posten("10001", "MI-2021/03-00001", "MI-2021/03", "MI", 1, 500, "#03-01-2021#");
    posten("10001", "Gutschrift", "", "MI", 1, -20, "#03-05-2021#");
    posten("10001", "bezahlt", "", "MI", 1, 0, "#03-02-2021#");
    posten("10001", "April", "", "MI", 1, 100, "#04-01-2021#");
    posten("10001", "Garage", "", "GM", 1, 40, "#03-01-2021#");
    posten("10002", "fremd", "", "MI", 1, 70, "#03-01-2021#");
    posten("10001", "B1", "", "MI", 3, 300, "#03-01-2021#");
    a.Modus = 1;
    a.Konto1 = QStringLiteral("");
    a.Zeitraumzeile = 4;
    a.Tag = 10;
    a.BuchungenErmitteln(false);
    // Sorted by flat, then by item number, not by date: the credit of 5 March comes before the
    // item of 1 March. The booking date is the chosen day 10.
    EXPECT_EQ(kurz(), (QStringList{QStringLiteral("10001/1 Gutschrift -20 2021-03-10"),
                                   QStringLiteral("10001/1 MI-2021/03-00001 500 2021-03-10"),
                                   QStringLiteral("10001/3 B1 300 2021-03-10")}));
    // Payments take the accounts as typed and carry no item dates.
    EXPECT_EQ(a.AutomatikBuchungen[0][SpAusgangskonto].toString(), QString());
    EXPECT_FALSE(a.AutomatikBuchungen[0][SpOPVorgangsDatum].isValid());
}

TEST_F(OPAutomatikTest, AbrechnungMitAusbuchungen)
{
    // Vogel's prepayments for flat 2: Hausgeld item 300 of which 200 paid by the booking day,
    // reserve item paid in full, rent never written off, a later debit and a later payment.
    op(1, "#01-01-2021#", "10003", "HG-2021/01", "N", "HG", 300, 1, 2);
    // Up to the booking day 31 December 2021, 200 of 300 are paid. The 100 paid in January 2022
    // come too late to count, so 100 is open and is written off as -100.
    op(2, "#01-05-2021#", "10003", "HG-2021/01", "Z", "HG", 200, 1, 2);
    op(3, "#02-01-2021#", "10003", "RL-2021/02", "N", "RL", 50, 1, 2);
    op(4, "#02-03-2021#", "10003", "RL-2021/02", "Z", "RL", 50, 1, 2);
    op(5, "#03-01-2021#", "10003", "MI-2021/03", "N", "MI", 100, 1, 2);
    op(6, "#01-01-2022#", "10003", "HG-2022/01", "N", "HG", 300, 1, 2);
    op(7, "#01-10-2022#", "10003", "HG-2021/01", "Z", "HG", 100, 1, 2);
    op(8, "#03-01-2021#", "10003", "NK-2021/03", "N", "NK", 80, 1, 2);
    a.Vorgangsart = 6;
    // Each line gives person account, building, flat and result. The last argument chooses the
    // side: 0 the owners here, 1 the tenants further down.
    a.AbrgDaten({{QStringLiteral("10003"), 1, 2, geld(150)}, {QStringLiteral("99999"), 1, 2, geld(-20)}}, 2,
                QDate(2021, 12, 31), 0);
    a.Tag = 31;
    a.BuchungenErmitteln(false);
    // A write-off follows the settlement item of its own person, before the next person's line
    // begins.
    EXPECT_EQ(kurz(), (QStringList{QStringLiteral("10003/2 AB-2021/12 150 2021-12-31"),
                                   QStringLiteral("10003/2 HG-2021/01 -100 2021-12-31"),
                                   QStringLiteral("99999/2 AB-2021/12 -20 2021-12-31")}));
    EXPECT_EQ(a.AutomatikBuchungen[0][SpBuchungstext].toString(), QStringLiteral("Abrechnung 2021/12 Vogel"));
    // An unknown person account names itself.
    EXPECT_EQ(a.AutomatikBuchungen[2][SpBuchungstext].toString(), QStringLiteral("Abrechnung 2021/12 99999"));
    // The write-off keeps the number, internal number and date of the item it clears, so that it
    // is booked against that item and not as a new one.
    const Vorschlag& w = a.AutomatikBuchungen[1];
    EXPECT_EQ(w[SpBuchungstext].toString(), QStringLiteral("Ausbuchung durch Abrechnung 31.12.2021"));
    EXPECT_EQ(w[SpAusgangskonto].toString(), QStringLiteral("1400"));
    EXPECT_EQ(w[SpOPVorgangsNrIntern].toString(), QStringLiteral("HG-2021/01"));
    EXPECT_EQ(w[SpOPVorgangsDatum].toDate(), QDate(2021, 1, 1));

    // The tenants' side writes off HK, NK and AB items; a zero line still writes off.
    a.AbrgDaten({{QStringLiteral("10003"), 1, 2, geld(0)}}, 2, QDate(2021, 12, 31), 1);
    // A result of 0 makes no settlement item of its own, but the unpaid NK item of 80 is still
    // cleared.
    a.BuchungenErmitteln(false);
    EXPECT_EQ(kurz(), QStringList{QStringLiteral("10003/2 NK-2021/03 -80 2021-12-31")});
}

// Adds the posting run to the determination. Its tests mostly use Vogel's Hausgeld, which is the
// same 200 in each month and so gives one simple proposal per month.
class OPBuchungslaufTest : public OPAutomatikTest {
protected:
    // Vogel's Hausgeld of flat 2 for the months of the period row.
    void hausgeld(int zeile)
    {
        // Row 14 gives three proposals, January to March, and row 1 gives the twelve of the year.
        a.Vorgangsart = 4;
        a.Wohnung = 2;
        a.Zeitraumzeile = zeile;
        a.BuchungenErmitteln(false);
    }
    QString stand()
    {
        // Journal rows in order of LfdNr, then open items in order of number, joined into one
        // text. Comparing it before and after a run shows whether anything in these columns
        // changed.
        QStringList l;
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT LfdNr, OPVorgangsNr, Brutto FROM Journal ORDER BY LfdNr"),
                                                     db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << rs(0).Value().toString() + QLatin1Char(' ') + rs(1).Value().toString() + QLatin1Char(' ')
                     + vb::CCur(rs(2).Value()).toInvariantString();
        db::Recordset op = datenbank().OpenRecordset(QStringLiteral("SELECT VorgangsNr, Betrag, Rest FROM OPVorgang ORDER BY VorgangsNr"),
                                                     db::dbOpenSnapshot);
        for (; !op.Eof(); op.MoveNext())
            l << op(0).Value().toString() + QLatin1Char(' ') + vb::CCur(op(1).Value()).toInvariantString() + QLatin1Char(' ')
                     + vb::CCur(op(2).Value()).toInvariantString();
        return l.join(QLatin1Char('|'));
    }
};

TEST_F(OPBuchungslaufTest, GesperrterMonatWirdGezaehlt)
{
    mandant().MandantOptionen.Beleghoch = true;
    EinstellungSchreiben(BelegkreislaufSchluessel(2021), QStringLiteral("2021-099;"));
    // One entry per month, 1 meaning locked: here February.
    EinstellungSchreiben(MonatSperreSchluessel(2021), QStringLiteral("0;1;0;0;0;0;0;0;0;0;0;0"));
    // An entry numbered 7 is already in the journal, so the run has to go on with 8 and must not
    // start at 1.
    op(7, "#12-01-2020#", "10003", "alt", "N", "HG", 10, 1, 2);
    hausgeld(14);
    ASSERT_EQ(a.AutomatikBuchungen.size(), 3u);
    const Laufergebnis e = a.Buchen();
    EXPECT_EQ(e.erzeugt, 2);
    EXPECT_EQ(e.fehlerhaft, 0);
    EXPECT_EQ(e.gesperrt, 1);
    // The locked February takes no journal number: January gets 8 and March 9.
    EXPECT_EQ(stand(), QStringLiteral("7 alt 10|8 HG-2021/01 200|9 HG-2021/03 200|HG-2021/01 200 200|HG-2021/03 200 200"));
    // The four columns in one text: "N", "SO", "HG" and the internal number HG-2021/01.
    EXPECT_EQ(wert(QStringLiteral("SELECT OPZahlungsArt & Buchungsart & OPHausVorgang & OPVorgangsNrIntern FROM Journal WHERE LfdNr = 8")).toString(),
              QStringLiteral("NSOHGHG-2021/01"));
    // The circle stands at the last created voucher, not the locked one's.
    BelegkreislaufLesenSchreiben(false);
    // The proposals took 100, 101 and 102 when they were determined. March keeps its 102 although
    // February's 101 was not posted.
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("2021-102"));
    EXPECT_EQ(antworten->texte().back(), QStringLiteral("Sollstellungen (neue OP's)\r\rErzeugte Buchungen: 2\rFehlerhafte Buchungen: 0\r"
                                                        "Nicht gebucht wegen aktiviertem Monatsabschluss: 1"));

    // Posted: the next determination finds them charged.
    hausgeld(14);
    // February is left, since the lock kept it from being charged.
    EXPECT_EQ(a.AutomatikBuchungen.size(), 1u);
}

TEST_F(OPBuchungslaufTest, LaufzeitfehlerNimmtDenGanzenLaufZurueck)
{
    // An older booking and its item are there before the run, so taking it back must restore this
    // state and not simply empty the tables.
    op(1, "#12-01-2020#", "10003", "alt", "N", "HG", 10, 1, 2);
    posten("10003", "alt", "", "HG", 2, 10, "#12-01-2020#");
    hausgeld(1);
    // Ten of the twelve months are enough, January to October; May is the fifth of them.
    a.AutomatikBuchungen.resize(10);
    const QString vorher = stand();
    // The refusal hits the journal row itself. Four months are written by then, and unlike a
    // refusal by OPVorgang, as in a later test, it ends the whole run.
    verweigern(datenbank(), QStringLiteral("fuenfte"), QStringLiteral("BEFORE INSERT ON Journal"),
               QStringLiteral("NEW.OPVorgangsNr = 'HG-2021/05'"));
    const Laufergebnis e = a.Buchen();
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_EQ(stand(), vorher);
    EXPECT_TRUE(antworten->texte().back().startsWith(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!\r\rNr: ")));
}

// An amount that is no number is a run-time error while the row's fields are set, before its month
// is looked up: also in a locked month it stops the run, and no row of it stays.
TEST_F(OPBuchungslaufTest, BetragOhneZahlBrichtDenLaufAbAuchImGesperrtenMonat)
{
    // February is locked, which is row 1 of the quarter.
    EinstellungSchreiben(MonatSperreSchluessel(2021), QStringLiteral("0;1;0;0;0;0;0;0;0;0;0;0"));
    struct Fall {
        int zeile;   // the row of the quarter's three that gets the slip; row 1 is in the locked month
        const char* betrag;
    };
    // The amount "1O0" has the letter O in it. With row 2 two months come before the bad one,
    // January of them open and to be taken back; with row 0 the run stops at the start.
    for (const Fall& f : {Fall{2, "1O0"}, Fall{1, "1O0"}, Fall{0, "abc"}}) {
        SCOPED_TRACE(f.zeile);
        // Fresh proposals for each case replace the spoiled amount. There are three again because
        // the aborted run before left nothing charged.
        hausgeld(14);
        ASSERT_EQ(a.AutomatikBuchungen.size(), 3u);
        a.AutomatikBuchungen[std::size_t(f.zeile)][SpBetrag] = QString::fromUtf8(f.betrag);
        const QString vorher = stand();
        // Drops the texts of the former case, so that a size of 1 below means one box in this run.
        antworten->clear();
        const Laufergebnis e = a.Buchen();
        EXPECT_TRUE(e.abgebrochen);
        EXPECT_EQ(stand(), vorher);
        EXPECT_EQ(antworten->texte().size(), 1);
        // 13 is the run-time error for a type mismatch.
        EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!\r\rNr: 13\r")))
            << antworten->texte().value(0).toStdString();
    }
}

TEST_F(OPBuchungslaufTest, FehlerhafterPostenFaelltAlleinWeg)
{
    hausgeld(1);
    a.AutomatikBuchungen.resize(10);
    // Here the journal row can be written and the refusal comes from the open item after it.
    verweigern(datenbank(), QStringLiteral("fuenfte"), QStringLiteral("BEFORE INSERT ON OPVorgang"),
               QStringLiteral("NEW.VorgangsNr = 'HG-2021/05'"));
    QList<int> transaktionen;   // open while each box waits
    // Notes how many transactions are open at the moment each box is shown.
    ui::modalSchleife() = [&](const ui::Meldung&) { transaktionen << db::workspace().transaktionsTiefe(); };
    const Laufergebnis e = a.Buchen();
    // The hook is global and refers to the local list, so it has to be removed before the test
    // ends.
    ui::modalSchleife() = nullptr;
    EXPECT_EQ(e.erzeugt, 9);
    EXPECT_EQ(e.fehlerhaft, 1);
    // The refused row's message comes once the run's transaction has ended, before the run's count:
    // no other workstation's write waits behind either box.
    ASSERT_EQ(antworten->texte().size(), 2);
    EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)")))
        << antworten->texte()[0].toStdString();
    EXPECT_TRUE(antworten->texte()[1].contains(QStringLiteral("Fehlerhafte Buchungen: 1")));
    EXPECT_EQ(transaktionen, (QList<int>{0, 0}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal")), 9);
    // The journal row of May must go together with its refused item; otherwise the journal would
    // hold a booking without an open item.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE OPVorgangsNr = 'HG-2021/05'")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")), 9);
    // Numbers stay consecutive across the dropped row.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT MAX(LfdNr) FROM Journal")), 9);
}

TEST_F(OPBuchungslaufTest, ZahlungenUndAbrechnungBuchen)
{
    // A payment clears the rest and writes "Z"/"ZA" without item dates.
    posten("10003", "HG-2021/03", "HG-2021/03", "HG", 2, 200, "#03-01-2021#");
    // For payments the proposals come from the items already open, so March yields the one item of
    // 200 posted above.
    a.Modus = 1;
    hausgeld(4);
    ASSERT_EQ(a.AutomatikBuchungen.size(), 1u);
    a.Buchen();
    EXPECT_EQ(wert(QStringLiteral("SELECT Rest FROM OPVorgang WHERE VorgangsNr = 'HG-2021/03'")).toDouble(), 0.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT OPZahlungsArt & Buchungsart & IIF(ISNULL(OPVorgangsDatum), 'leer', 'da') FROM Journal")).toString(),
              QStringLiteral("ZZAleer"));

    // The settlement posts its item and the write-off, both as debit bookings of kind AB.
    ausfuehren(QStringLiteral("DELETE FROM Journal"));
    // With both tables empty, numbering starts again at the entry 1 made by op().
    ausfuehren(QStringLiteral("DELETE FROM OPVorgang"));
    op(1, "#01-01-2021#", "10003", "HG-2021/01", "N", "HG", 300, 1, 2);
    // Both sides are needed: the write-off is worked out from the journal and then booked against
    // the row in OPVorgang.
    posten("10003", "HG-2021/01", "HG-2021/01", "HG", 2, 300, "#01-01-2021#");
    // A new automatic, since the other still carries payment mode and the selection of flat and
    // month.
    OPAutomatik s;
    s.Vorgangsart = 6;
    s.AbrgDaten({{QStringLiteral("10003"), 1, 2, geld(150)}}, 2, QDate(2021, 12, 31), 0);
    // Loading comes after AbrgDaten, because outside a settlement it would turn kind 6 into 0.
    // Accounts and day are set after it, as it overwrites them.
    s.VorgabewerteLaden();
    s.Konto1 = QStringLiteral("1400");
    s.Konto2 = QStringLiteral("8000");
    s.Tag = 31;
    s.FormAktiv = true;
    s.BuchungenErmitteln(false);
    ASSERT_TRUE(s.BuchenFreigeben());
    const Laufergebnis e = s.Buchen();
    EXPECT_EQ(e.erzeugt, 2);
    // Nothing was paid, so the full 300 is written off. The item HG-2021/01 is then no longer in
    // OPVorgang, and the settlement's 150 is the one left open.
    EXPECT_EQ(stand(), QStringLiteral("1 HG-2021/01 300|2 AB-2021/12 150|3 HG-2021/01 -300|AB-2021/12 150 150"));
}
