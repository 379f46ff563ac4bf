/*
 * Turns a choice in the second box of lists 1106 and 1301 into the parts of a query and the
 * display switches that go with it. sonderlisteAnwenden tests the list number and the choice, then
 * either rebuilds the plain mode through listenModus or hands over to one of two builders. The
 * builders write title, report name, base statement, conditions and grouping straight into the
 * ListenModus passed by reference and return the sort and the tool switches in a Sonderliste.
 * Nothing is queried here; the caller joins the parts and runs them.
 */
#include "listen/sonderlisten.h"

#include "core/programm.h"

namespace listen {

namespace {

const QString kObjektWohnung = QStringLiteral("Objekt.GebäudeNr ASC, Wohnung.WohnungNr ASC");

// Takes k from 1 to 3. For k = 2 the title ends in "Gruppiert2" and the report name becomes
// "G2OPRG", so both follow from the number alone.
Sonderliste rechnungsbuch(ListenModus& m, int k)
{
    Sonderliste s;
    s.suchen = false;
    m.Gruppierung.clear();
    m.Titel = QStringLiteral("OP-RechnungsbuchGruppiert") + QString::number(k);
    m.OhneSortAnzeige = true;
    m.ReportName = QStringLiteral("G") + QString::number(k) + QStringLiteral("OPRG");
    QString kopf;
    switch (k) {
    case 1:
        kopf = QStringLiteral("SELECT Month(Belegdatum) as Monat, Year(Belegdatum) as Jahr,");
        m.Gruppierung = QStringLiteral(" GROUP BY Month(Belegdatum), Year(Belegdatum)");
        s.sortierung = QStringLiteral(" Year(Belegdatum) ASC, Month(Belegdatum) ASC");
        break;
    case 2:
        kopf = QStringLiteral("SELECT (OPHausVorgang + OPZahlungsArt) AS OPArt,");
        m.Gruppierung = QStringLiteral(" GROUP BY  OPHausvorgang + OPZahlungsArt");
        s.sortierung = QStringLiteral(" OPHausvorgang + OPZahlungsArt ASC");
        break;
    default:
        kopf = QStringLiteral("SELECT (OPKontoNr) AS OPKonto, (SELECT Suchname FROM Personenkonten WHERE "
                              "Personenkonten.OPKontoNr = Journal.OPKontoNr) AS Suchname,");
        m.Gruppierung = QStringLiteral(" GROUP BY OPKontoNr");
        s.sortierung = QStringLiteral("OPKontoNr ASC");
        break;
    }
    // `d` and `e` enclose a list of kinds: `e` closes the IN list, both IIFs and the SUM. A row
    // without an account number gets no value from the outer IIF, which SUM passes over; a row of
    // another kind adds 0.
    const QString d = QStringLiteral(" SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + "
                                     "OPZahlungsArt IN (");
    const QString e = QStringLiteral("), Brutto, 0)))");
    m.GrundSQL = kopf + d + programm().OPSollArtenSQL + e + QStringLiteral(" AS Sollbetrag,") + d + programm().OPHabenArtenSQL + e +
                 QStringLiteral(" AS Habenbetrag FROM Journal");
    return s;
}

Sonderliste wohnungen(ListenModus& m, int k)
{
    Sonderliste s;
    m.Gruppierung.clear();
    m.Pivot.clear();
    m.FestBedingung.clear();
    m.Tabelle = QStringLiteral("Objekt");
    m.Titel = QStringLiteral("WohnungSonderliste") + QString::number(k);
    m.OhneSortAnzeige = true;
    m.ReportName = QStringLiteral("S") + QString::number(k) + QStringLiteral("Wohnung");
    if (k == 1 || k == 2) {
        const QString x = k == 1 ? QStringLiteral("A") : QStringLiteral("I");
        const QString w = k == 1 ? QStringLiteral("Hausgeld") : QStringLiteral("Miete");
        const QString p = k == 1 ? QStringLiteral("'E'") : QStringLiteral("'M'");
        // TOP 1 with Von descending picks the newest occupancy of kind `x`, used for its start and
        // its value. The row itself comes from the open occupancy of kind `p`, set in
        // FestBedingung below.
        const QString b = QStringLiteral("Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = '") + x + QStringLiteral("' ORDER BY Von DESC");
        m.GrundSQL = QStringLiteral("SELECT Objekt.*, Wohnung.*, Belegung.*, Personenkonten.*,  (SELECT TOP 1 Von FROM Belegung WHERE ") + b +
                     QStringLiteral(") AS ") + w + QStringLiteral("Seit, (SELECT TOP 1 Wert FROM Belegung WHERE ") + b +
                     QStringLiteral(") AS Wert") + w + QStringLiteral(" FROM Objekt, Wohnung, Belegung, Personenkonten");
        m.FestBedingung = QStringLiteral(" Objekt.Nr = Wohnung.ObjektNr AND Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = ") + p +
                          QStringLiteral(" AND NOT(ISDATE(Belegung.Bis)) AND Belegung.AdressNr = Personenkonten.AdressNr");
        s.sortierung = kObjektWohnung;
        m.OhneSortAnzeige = false;
    } else if (k == 3) {
        m.GrundSQL = QStringLiteral("SELECT Objekt.GebäudeNr, Objekt.Suchname, WohnungNr, Wohnung.Suchname, Wohnfläche, Heizfläche, "
                                    "Rauminhalt, Miteigentumsanteil, Rücklagenanteil, Zimmer, Garagen, Stellplätze, Wasserzähler, "
                                    "IIF(Aufzug, 1, 0) as Aufzugsanteil FROM Objekt, Wohnung");
        m.FestBedingung = QStringLiteral("Objekt.Nr = Wohnung.ObjektNr");
        s.sortierung = kObjektWohnung;
        m.OhneSortAnzeige = false;
    } else if (k == 4) {
        // A crosstab: Transform and PIVOT make one column for each Bezeichnung found, so the
        // columns depend on the data, and the grouping gives one row per flat.
        m.GrundSQL = QStringLiteral("Transform Sum(ZusatzwerteWohnung.Wert) SELECT Wohnung.WohnungNr, Wohnung.Suchname FROM Zusatzwerte, "
                                    "ZusatzwerteWohnung, Wohnung");
        m.FestBedingung = QStringLiteral("Zusatzwerte.Art = 'U' AND Zusatzwerte.Nr = ZusatzwerteNr AND ZusatzwerteWohnung.WohnungNr = Wohnung.Nr");
        m.Gruppierung = QStringLiteral(" GROUP BY Wohnung.Nr, Wohnung.WohnungNr, Wohnung.Suchname");
        m.Pivot = QStringLiteral(" PIVOT Zusatzwerte.Bezeichnung");
        s.sortierung = QStringLiteral("Wohnung.WohnungNr ASC");
        s.suchen = false;
        s.drucken = false;
        m.Tabelle = QStringLiteral("ohne");
    } else {
        // The letter stands at position k - 5: 5 gives E, 6 gives M, 7 gives A and 12 gives H. The
        // limit of 12 in sonderlisteAnwenden matches the eight letters.
        const QString x = QStringLiteral("EMARIGNH").mid(k - 5, 1);
        m.FestBedingung = QStringLiteral("Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = '") + x +
                          QStringLiteral("' AND Objekt.Nr = Wohnung.ObjektNr");
        if (k <= 6) {
            // A flat whose occupancy has no person account under its AdressNr shows "Leerstand"
            // instead of a name.
            const QString n = QStringLiteral(" IIF(EXISTS(SELECT Suchname FROM Personenkonten WHERE Personenkonten.AdressNr = "
                                             "Belegung.AdressNr),(SELECT Suchname FROM Personenkonten WHERE Personenkonten.AdressNr = "
                                             "Belegung.AdressNr),  'Leerstand') AS Belegung, ");
            m.GrundSQL = QStringLiteral("SELECT Objekt.GebäudeNr, Objekt.Suchname, Wohnung.WohnungNr, Wohnung.Suchname,") + n +
                         QStringLiteral("Belegung.Von, Belegung.Bis FROM Wohnung, Belegung, Objekt");
            // Choices 5 and 6 share one report, as 7 to 12 share S7Wohnung, so the name numbered
            // by k above is replaced.
            m.ReportName = QStringLiteral("S5Wohnung");
        } else {
            m.GrundSQL = QStringLiteral("SELECT Objekt.GebäudeNr, Objekt.Suchname, Wohnung.WohnungNr, Wohnung.Suchname,Belegung.Von, "
                                        "Belegung.Bis, Belegung.Wert FROM Wohnung, Belegung, Objekt");
            m.ReportName = QStringLiteral("S7Wohnung");
        }
        s.sortierung = kObjektWohnung + QStringLiteral(", Belegung.Von DESC");
    }
    return s;
}

} // namespace

Sonderliste sonderlisteAnwenden(ListenModus& m, int k)
{
    const int nr = m.ListenNr;
    if (nr != 1106 && nr != 1301) return {};
    if (k <= 0) {
        // The whole mode is built anew, because an earlier choice has overwritten several of its
        // fields. The changes for 1106 must follow this assignment or they would be lost.
        m = listenModus(nr);
        Sonderliste s;
        if (nr == 1106) {
            m.NummernFeld = QStringLiteral("Journal.OPKontoNr");
            m.SortFeld.clear();
        }
        return s;
    }
    if (nr == 1106 && k <= 3) return rechnungsbuch(m, k);
    if (nr == 1301 && k <= 12) return wohnungen(m, k);
    return {};
}

} // namespace listen
