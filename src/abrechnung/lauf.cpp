// The run: a tab recomputed only when it is stale, the selection lists of occupancies and
// buildings, the two list tabs and the stored total consumption of a heating plant.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/database.h"

namespace abrechnung {

// Keeps the result grids of the tabs in step with the chosen period and list row.
// AuswahlListenFuellen reads the lists and puts the selection on row 0; AbrechnungAktualisieren
// takes the selected row, finds the building or occupancy in it and has the matching method fill
// Ergebnis for that tab. Rows and single values already read are shared through m_zeilen and
// m_skalare, and they are dropped when period, kind, year or data state differ. The lists must be
// filled before a tab is computed, since without a selected row the grid gets no content.
// GesamtverbrauchSpeichern works on the selection of tab 4 and is called as soon as that list is
// filled.
void Abrechnung::AbrechnungAktualisieren(int Tab)
{
    if (Tab < 0 || Tab > 6) return;
    // The title is set before the check for a current tab, so switching to a tab that needs no
    // work still shows its name and year.
    Fenstertitel = AbrechnungsTitel + QStringLiteral(" - ") + Tabtitel(Tab) + QStringLiteral(" ") + QString::number(AbrechnungsJahr);
    if (TabAktuell[std::size_t(Tab)]) return;
    // Hundreds of queries follow; nobody changes the client's structure meanwhile.
    const db::SchemaBehalten schema(mandant().Hauptdatenbank);
    // The key of the kept values, for instance 2023-01-01|2023-12-31|0|2023. A difference in one
    // part makes the kept values useless for this run.
    const QString fuer = QStringLiteral("%1|%2|%3|%4")
                             .arg(PeriodeVon.toString(Qt::ISODate), PeriodeBis.toString(Qt::ISODate))
                             .arg(Auswertungsart)
                             .arg(AbrechnungsJahr);
    // What earlier recomputes read serves only while the file holds the same rows: a flat's
    // area, a reading or an occupancy changed since, in another window or at another
    // workstation, is read again.
    const db::Datenstand stand = mandant().Hauptdatenbank.datenstand();
    if (fuer != m_speicherFuer || !stand.gleich(m_gelesenBei)) {
        ZwischenspeicherLeeren();
        m_speicherFuer = fuer;
    }
    // This is the state taken before the queries below run. A change made while they run therefore
    // shows as a difference at the next recompute.
    m_gelesenBei = stand;
    // An occupancy another workstation deleted since the list was filled (alone, or with its flat)
    // is not computed as if it were there with nothing: the occupancy lists are read again, as
    // when they are filled, and the statement is that of the row the list then offers.
    if ((Tab == 0 || (Tab == 1 && Auswertungsart != 2)) && ZeitraumGueltig() && !belegungenGespeichert(Tab)) belegungslistenNeuLesen();

    Feld& e = Ergebnis[std::size_t(Tab)];
    const Feld& a = Auswahl[std::size_t(Tab)];
    int spalten = GridSpalten[std::size_t(Tab)];
    if ((Tab == 0 || (Tab == 1 && Auswertungsart != 2)) && AlleAbrechnungen[std::size_t(Tab)]) {
        // Side by side the grid offers four columns and one block per occupancy of the building.
        const int r = AuswahlZeile[std::size_t(Tab)];
        // In the occupancy lists column 8 is Objekt.Nr; the building lists have the number in
        // column 1.
        if (r >= 0 && r <= a.obersteZeile()) NebeneinanderObjektNr = qint32(zahl(a.wert(r, 8)));
        // With three occupancies tab 0 gets 4 + 5 * 3 + 18 = 37 columns and tab 1 gets 4 + 4 * 3 +
        // 18 = 34.
        spalten = 4 + (Tab == 1 ? 4 : 5) * int(blockZeilen(Tab).size()) + 18;
    }
    // The grid is set up before the period is checked, so a refused period does not keep the grid
    // of the run before.
    e.neu(spalten);
    // A period whose end lies before its start is refused: nothing is computed for it.
    if (ZeitraumGueltig()) {
        // Both end days count: 1 January to 31 December 2023 is 364 days apart and gives 365.
        ZeitraumTage = qint32(PeriodeVon.daysTo(PeriodeBis) + 1);
        const int r = AuswahlZeile[std::size_t(Tab)];
        if (a.hatZeilen() && r >= 0 && r <= a.obersteZeile()) {
            // Meaningful for the building lists only. In an occupancy list column 1 is the
            // building's Suchname, and that branch goes by the row through BelegungSetzen instead.
            const qint32 objekt = qint32(zahl(a.wert(r, 1)));
            if (Tab == 0 || (Tab == 1 && Auswertungsart != 2)) {
                BelegungSetzen(Tab, r);
                EinzelabrechnungErstellen(Tab);
            } else if (Tab == 1 || Tab == 3) {
                // The building must be set before the call, because the evidence filters its
                // queries by AktObjektNr.
                AktObjektNr = objekt;
                KontennachweisErstellen(Tab);
            } else if (Tab == 2) {
                AktObjektNr = objekt;
                GesamtabrechnungErstellen(Tab);
            } else if (Tab == 4) {
                AktObjektNr = objekt;
                // The two amounts are not used here. The account evidence calls the same method
                // with false as first argument and does take them.
                double h = 0, w = 0;
                bool mh = MehrhausAnlage[4];
                HeizkostenErmitteln(true, h, w, mh, false);
            } else {
                const QString mieter = QStringLiteral(" IIF(Belegung.Leerstand, 'Leerstand', (SELECT Personenkonten.Suchname FROM Personenkonten"
                                                      " WHERE Belegung.AdressNr = Personenkonten.AdressNr)) AS Mieter,");
                const QString von = QStringLiteral(" FROM Wohnung, Belegung, Verbrauchswerte INNER JOIN Verbrauchsstellen"
                                                   " ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr ");
                const QString ordnung = ComboIndex[std::size_t(Tab)] == 0
                                            ? QStringLiteral(" ORDER BY Wohnung.Nr ASC, Belegung.AdressNr ASC, Verbrauchswerte.Von DESC, Verbrauchsstellen.Nr ASC")
                                            : QStringLiteral(" ORDER BY Verbrauchsstellen.Nr ASC, Wohnung.Nr ASC, Belegung.AdressNr ASC, Verbrauchswerte.Von DESC");
                QString sql;
                // Tab 5 lists readings without Zeitschlüssel that lie wholly inside the period:
                // one from 1 December to 31 January is left out of a calendar year. Tab 6 lists
                // those with Zeitschlüssel and leaves the period test to VerbrauchZeitraumSQL.
                if (Tab == 5)
                    sql = QStringLiteral("SELECT Wohnung.Suchname,") + mieter
                          + QStringLiteral(" Verbrauchsstellen.Bezeichnung, Verbrauchsstellen.Kategorie, Verbrauchswerte.Von, Verbrauchswerte.Bis,"
                                           " Verbrauchswerte.Umlagefaktor, Verbrauchswerte.[ZählerAlt], Verbrauchswerte.[ZählerNeu], Verbrauchswerte.Verbrauch")
                          + von
                          + QStringLiteral(" WHERE (NOT Verbrauchswerte.[Zeitschlüssel]) AND Verbrauchswerte.WohnungNr = Wohnung.Nr"
                                           " AND Belegung.Nr = Verbrauchswerte.BelegungNr AND Wohnung.ObjektNr = ")
                          + QString::number(objekt) + QStringLiteral(" AND (Verbrauchswerte.Von >= ") + SQLDatum(PeriodeVon)
                          + QStringLiteral(" AND Verbrauchswerte.Bis <= ") + SQLDatum(PeriodeBis) + QStringLiteral(")") + ordnung;
                else
                    sql = QStringLiteral("SELECT Wohnung.Suchname,") + mieter
                          + QStringLiteral(" Verbrauchsstellen.Bezeichnung, Verbrauchsstellen.Kategorie, Verbrauchswerte.Von, Verbrauchswerte.Bis,"
                                           " Verbrauchswerte.Verbrauch")
                          + von
                          + QStringLiteral(" WHERE (Verbrauchswerte.[Zeitschlüssel]) AND Verbrauchswerte.WohnungNr = Wohnung.Nr"
                                           " AND Belegung.Nr = Verbrauchswerte.BelegungNr AND Wohnung.ObjektNr = ")
                          + QString::number(objekt) + QStringLiteral(" AND (") + VerbrauchZeitraumSQL(PeriodeVon, PeriodeBis)
                          + QStringLiteral(")") + ordnung;
                // Kept rows are found by the query text. Removing them first makes the list come
                // from the database at each recompute.
                m_zeilen.remove(sql);
                e.laden(zeilenLesen(sql));
                // The pair follows the sort order: columns 2 and 3 are Bezeichnung and Kategorie,
                // columns 0 and 1 the flat and the Mieter.
                Spaltenposition[std::size_t(Tab)] = ComboIndex[std::size_t(Tab)] == 0 ? std::array<int, 2>{2, 3} : std::array<int, 2>{0, 1};
            }
        }
    }
    // Both flags are renewed whichever tab was computed, and each needs rows in its own grid as
    // well as an open month. For the other kinds they are left as they are here.
    if (Auswertungsart == 0) {
        // The month lock of the period's end is read once, with the values kept for the period.
        const QString sperre = QStringLiteral("Monatssperre|") + PeriodeBis.toString(Qt::ISODate);
        auto offen = m_skalare.constFind(sperre);
        if (offen == m_skalare.constEnd()) offen = m_skalare.insert(sperre, BuchungsdatumPruefen(QVariant(PeriodeBis), 0));
        const bool datumOffen = offen->toBool();
        BuchenMoeglich[0] = Ergebnis[0].hatZeilen() && datumOffen;
        BuchenMoeglich[1] = Ergebnis[1].hatZeilen() && datumOffen;
    }
    // Set last, so a recompute broken off by an exception is tried again. It is also set when the
    // period was refused or the list was empty, so a change of period or selection has to clear it
    // or the old grid stays.
    TabAktuell[std::size_t(Tab)] = true;
}

// Fills the list of each tab and resets its selection; with NurBelegungen only tabs 0 and 1 are
// read again.
void Abrechnung::AuswahlListenFuellen(bool NurBelegungen)
{
    const int bis = NurBelegungen ? 1 : TabAnzahl - 1;
    for (int t = 0; t <= bis && t < 7; ++t) {
        QString sql = QStringLiteral("SELECT Suchname, Nr, [GebäudeNr] FROM Objekt ORDER BY Nr");
        if (t == 0 || (t == 1 && Auswertungsart != 2)) {
            // The column order is relied on elsewhere: the number of the building is read from
            // column 8. A new column belongs at the end.
            sql = QStringLiteral("SELECT Wohnung.Suchname, Objekt.Suchname, Personenkonten.Suchname, Belegung.Von, Belegung.Bis,"
                                 " ('' + Wohnung.Suchname + ' [' + Personenkonten.Suchname + ' von: ' + Format(Belegung.Von, 'dd.mm.yy') + ' - ' + "
                                 "IIF(ISNULL(Belegung.Bis), 'offen', Format(Belegung.Bis, 'dd.mm.yy')) + ']') AS Anzeigespalte,"
                                 " Wohnung.Nr, Personenkonten.AdressNr, Objekt.Nr, Personenkonten.OPKontoNr, Belegung.Nr,"
                                 " (0) AS A1Belegungstage, (0) AS A1MieterBelegungstage"
                                 " FROM Objekt, Wohnung, Belegung, Personenkonten WHERE Objekt.Nr = Wohnung.ObjektNr"
                                 " AND Belegung.AdressNr = Personenkonten.AdressNr AND Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = ")
                  + (t == 0 ? QStringLiteral("'E'") : QStringLiteral("'M' AND NOT Belegung.Leerstand")) + QStringLiteral(" AND (")
                  + BelegungZeitraumSQL(PeriodeVon, PeriodeBis) + QStringLiteral(") ORDER BY Objekt.Nr, Wohnung.Nr, Belegung.Von DESC");
        }
        Feld& a = Auswahl[std::size_t(t)];
        m_zeilen.remove(sql);
        // The query text tells the two lists apart. Under an invalid period the occupancy lists
        // stay empty, while the building list has no period in it and is read all the same.
        const auto zeilen = ZeitraumGueltig() || !sql.contains(QStringLiteral("Belegung")) ? zeilenLesen(sql)
                                                                                             : std::vector<std::vector<QVariant>>{};
        a.neu(zeilen.empty() ? 2 : int(zeilen.front().size()));
        a.laden(zeilen);
        const int n = a.zeilen();
        AuswahlZeile[std::size_t(t)] = 0;
        const int maximal = programm().ProgrammOptionen.MaximalZeilenSuchlisten > 0 ? programm().ProgrammOptionen.MaximalZeilenSuchlisten : 15;
        // With no limit set in the options 15 applies: a list of 40 shows 15 rows, one of 8 shows
        // 8.
        AuswahlAnzeigeZeilen[std::size_t(t)] = n < maximal ? n : maximal;
        AuswahlText[std::size_t(t)] = n == 0 ? QStringLiteral("Keine Belegungsdaten vorhanden") : QString();
        // Reads the stored consumption for row 0, so list and selection must be in place by now.
        if (t == 4) GesamtverbrauchSpeichern(false);
    }
}

// Writes or reads the total consumption of the selected plant, stored per building and end of
// period. Without rows in the list nothing happens and Gesamtverbrauch keeps its value.
void Abrechnung::GesamtverbrauchSpeichern(bool Speichern)
{
    const Feld& a = Auswahl[4];
    if (!a.hatZeilen()) return;
    const int r = AuswahlZeile[4];
    // A plant serving several buildings is stored under -1 instead of the number of one building.
    const int teil = MehrhausAnlage[4] ? -1 : qint32(zahl(a.wert(r, 1)));
    const QString schluessel = GesamtverbrauchSchluessel(teil, PeriodeBis);
    if (Speichern) {
        QString wert = QString::number(Gesamtverbrauch, 'g', 15);
        // A value that is not negative gets a blank in the place of the sign, so 1234.5 is stored
        // as " 1234.5". The trimming on reading takes it off again.
        if (Gesamtverbrauch >= 0) wert.prepend(QLatin1Char(' '));
        EinstellungSchreiben(schluessel, wert);
        // The kept value is replaced along with the stored one, otherwise a lookup in m_skalare
        // could still give the old consumption.
        m_skalare.insert(QStringLiteral("Gesamtverbrauch|") + schluessel, wert);
        return;
    }
    const QString t = EinstellungLesen(schluessel, QString()).trimmed();
    // Only the leading number counts, with a point for decimals: "12.5 x" gives 12.5, "12,5" gives
    // 12. An empty text or a lone sign fails to convert and gives 0.
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char('.'))) ++i;
    bool ok = false;
    const double d = t.left(i).toDouble(&ok);
    Gesamtverbrauch = ok ? d : 0;
}

} // namespace abrechnung
