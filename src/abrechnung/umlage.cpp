// Allocation keys: the units of a key for the building, all buildings or one flat's occupancy,
// and the switch that turns the occupancy factor off for keys already measured over time.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"

#include "core/mandant.h"

namespace abrechnung {

namespace {

// A code-0 key name as the column expression of Wohnung; empty when it names no unit field.
QString flaechenspalte(const QString& name)
{
    // The match ignores case, but the result is built from the list's own spelling, so
    // "wohnfläche" becomes [Wohnfläche] and text from the caller never reaches the SQL.
    for (const QString& f : Abrechnung::Flaechenschluessel()) {
        if (f.compare(name, Qt::CaseInsensitive) != 0) continue;
        // The lift share is kept as the flag Aufzug: 1 for a flat with a lift.
        if (f == QStringLiteral("Aufzugsanteil")) return QStringLiteral("IIF(Aufzug, 1, 0)");
        return QStringLiteral("[") + f + QStringLiteral("]");
    }
    return {};
}

// Codes -1, 0, 1 and 4 are left out and keep their time factor; everything from -2 downwards
// counts as measured over time.
bool zeitOderVerbrauch(int code) { return code <= -2 || code == 2 || code == 3 || code == 5 || code == 6; }

} // namespace

// Doubles as the list of columns a code-0 key may read: flaechenspalte puts an entry into the SQL
// as a field of Wohnung, so a new name needs a field spelled the same or its own case there, as
// Aufzugsanteil has.
const QStringList& Abrechnung::Flaechenschluessel()
{
    static const QStringList namen{QStringLiteral("Wohnfläche"),   QStringLiteral("Heizfläche"),
                                   QStringLiteral("Rauminhalt"),   QStringLiteral("Zimmer"),
                                   QStringLiteral("Garagen"),      QStringLiteral("Stellplätze"),
                                   QStringLiteral("Wasserzähler"), QStringLiteral("Aufzugsanteil"),
                                   QStringLiteral("Miteigentumsanteil"), QStringLiteral("Rücklagenanteil")};
    return namen;
}

// Picks a source by SchluesselArt and returns the units as a number, or an empty string where
// there are none. GesamtFlag asks for the total against which one flat's value is set;
// MehrhausFlag widens only that total beyond the current building. LeerstandFlag narrows just the
// consumption and time codes (-2, -3, 2, 3, 5, 6) to vacant occupancies.
QVariant Abrechnung::UmlageWertErmitteln(const QVariant& Bezeichnung, const QVariant& SchluesselArt, bool GesamtFlag,
                                         bool LeerstandFlag, bool MehrhausFlag)
{
    const QVariant leerErgebnis = QString();
    const QString name = text(Bezeichnung);
    // A name is required even for codes that don't look at it, such as 1 or 2.
    if (name.isEmpty()) return leerErgebnis;
    const int code = int(zahl(SchluesselArt));
    // objekt is a complete condition on Wohnung, while wohnungen is only the right-hand side that
    // follows a "WohnungNr " in the statements below.
    const QString objekt = MehrhausFlag ? QStringLiteral("ObjektNr > 0") : QStringLiteral("ObjektNr = ") + QString::number(AktObjektNr);
    const QString wohnungen = GesamtFlag ? QStringLiteral("IN(SELECT Nr FROM Wohnung WHERE ObjektNr ")
                                               + (MehrhausFlag ? QStringLiteral(">= 0") : QStringLiteral("= ") + QString::number(AktObjektNr))
                                               + QStringLiteral(")")
                                         : QStringLiteral(" = ") + QString::number(AktWohnungNr);
    // The period of time and consumption keys; a budget plan takes the fiscal year before its
    // own, without touching the program's current period.
    QDate von = GesamtFlag ? PeriodeVon : BelegungVon, bis = GesamtFlag ? PeriodeBis : BelegungBis;
    if (Auswertungsart == 1) {
        // Total and single flat both move to the same year, so their ratio stays consistent:
        // settlement year 2025 reads fiscal year 2024.
        const Zeitspanne vorjahr = mandant().geschaeftsjahr().ganzesJahr(AbrechnungsJahr - 1);
        von = vorjahr.von;
        bis = vorjahr.bis;
    }

    QString sql;
    if (code == 0) {
        const QString spalte = flaechenspalte(name);
        if (spalte.isEmpty()) return leerErgebnis;
        if (!GesamtFlag) {
            // The field of every flat read once: one statement after the other asks for each.
            const QString alle = QStringLiteral("SELECT Nr, ") + spalte + QStringLiteral(" FROM Wohnung");
            // The statement text is the cache key, so each column has its own table of flat number
            // to value. A filled entry is not read again here, so later changes to Wohnung stay
            // unseen until it is removed.
            auto it = m_wohnungswerte.find(alle);
            if (it == m_wohnungswerte.end()) {
                QHash<qint32, QVariant> werte;
                for (const auto& z : zeilenLesen(alle)) werte.insert(qint32(zahl(z[0])), z[1]);
                it = m_wohnungswerte.insert(alle, werte);
            }
            const QVariant w = it->value(AktWohnungNr);
            if (leer(w)) return leerErgebnis;
            return zahl(w);
        }
        sql = QStringLiteral("SELECT SUM(") + spalte + QStringLiteral(") FROM Wohnung WHERE ") + objekt;
    } else if (code == -1) {
        sql = QStringLiteral("SELECT ") + (GesamtFlag ? QStringLiteral("SUM(Wert)") : QStringLiteral("Wert"))
              + QStringLiteral(" FROM ZusatzwerteWohnung INNER JOIN Zusatzwerte ON Zusatzwerte.Nr = ZusatzwerteWohnung.ZusatzwerteNr"
                               " WHERE Art = 'U' AND Bezeichnung = ")
              + sqlText(name) + QStringLiteral(" AND WohnungNr ") + wohnungen;
    } else if (code == -2) {
        // The loop reads these columns by position: 0 value, 1 and 2 its own dates, 3 vacancy, 4
        // end of the occupancy. Reordering the SELECT means changing the indexes too.
        const auto zeilen = zeilenLesen(
            QStringLiteral("SELECT Verbrauch, Verbrauchswerte.Von, Verbrauchswerte.Bis, Belegung.Leerstand, Belegung.Bis AS BisDatum"
                           " FROM Belegung, Verbrauchswerte INNER JOIN Verbrauchsstellen ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr"
                           " WHERE Verbrauchswerte.BelegungNr = Belegung.Nr AND Verbrauchswerte.[Zeitschlüssel] AND Kategorie = 'B'"
                           " AND Verbrauchswerte.WohnungNr ")
            + wohnungen + QStringLiteral(" AND Bezeichnung = ") + sqlText(name) + QStringLiteral(" AND (")
            + VerbrauchZeitraumSQL(von, bis) + QStringLiteral(")"));
        double summe = 0;
        for (const auto& z : zeilen) {
            if (LeerstandFlag && !wahr(z[3])) continue;
            QDate s = datum(z[1]);
            // A missing start, or one before the period, is moved to the period's first day.
            if (!s.isValid() || s < von) s = von;
            QDate e = bis;
            const QDate eigenesBis = datum(z[2]), belegungBis = datum(z[4]);
            // The value's own end date takes precedence; the occupancy's end is consulted only
            // when that is missing, and neither reaches past the period.
            if (eigenesBis.isValid()) e = std::min(eigenesBis, bis);
            else if (belegungBis.isValid()) e = std::min(belegungBis, bis);
            // A value of an occupancy that ended before the period counts no days.
            if (e < s) continue;
            // Units times days, both end days included: a value of 2 from 1 July to 30 September
            // gives 2 * 92 = 184.
            summe += zahl(z[0]) * double(s.daysTo(e) + 1);
        }
        if (summe > 0) return summe;
        return leerErgebnis;
    } else if (code == -3 || code == 2 || code == 3 || code == 5 || code == 6) {
        const QString kategorie = code == -3 ? QStringLiteral("F")
                                  : code == 2 ? QStringLiteral("S")
                                  : code == 3 ? QStringLiteral("K")
                                  : code == 5 ? QStringLiteral("H")
                                              : QStringLiteral("W");
        // Last year's consumption may belong to an earlier occupancy of the flat, which the filter
        // on the current one would drop.
        const bool alle = VerbrauchAlleBelegungen || Auswertungsart == 1;
        sql = QStringLiteral("SELECT SUM(Verbrauch) FROM Belegung, Verbrauchswerte INNER JOIN Verbrauchsstellen"
                             " ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr"
                             " WHERE Verbrauchswerte.BelegungNr = Belegung.Nr");
        // Only -3 is tied to the time-key mark and, further down, to the key's name; the other
        // codes sum their whole category.
        if (code == -3) sql += QStringLiteral(" AND Verbrauchswerte.[Zeitschlüssel]");
        sql += QStringLiteral(" AND Kategorie = '") + kategorie + QStringLiteral("' AND Verbrauchswerte.WohnungNr ") + wohnungen;
        if (!GesamtFlag && !alle) sql += QStringLiteral(" AND Verbrauchswerte.BelegungNr = ") + QString::number(AktBelegungNr);
        if (LeerstandFlag) sql += QStringLiteral(" AND Belegung.Leerstand = TRUE");
        if (code == -3) sql += QStringLiteral(" AND Bezeichnung = ") + sqlText(name);
        sql += QStringLiteral(" AND (") + VerbrauchZeitraumSQL(von, bis) + QStringLiteral(")");
    } else if (code == 1) {
        // Each flat counts as one unit, so in a building with 8 flats the pair is 1 and 8.
        if (!GesamtFlag) return qint32(1);
        sql = QStringLiteral("SELECT COUNT(*) FROM Wohnung");
        if (!MehrhausFlag) sql += QStringLiteral(" WHERE ObjektNr = ") + QString::number(AktObjektNr);
    } else {
        return leerErgebnis;
    }
    const QVariant w = skalar(sql);
    // SUM over no rows yields Null rather than 0, which is passed on as the empty result.
    if (leer(w)) return leerErgebnis;
    return zahl(w);
}

// The caller has to put AlterZeitfaktor back afterwards. A second call with the same variable
// before that would save the 1.0 set here and lose the real factor.
void Abrechnung::ZeitfaktorSetzen(const QVariant& SchluesselArt, double& AlterZeitfaktor)
{
    AlterZeitfaktor = Zeitfaktor;
    // Time and consumption units already reflect the period, so applying the factor as well would
    // reduce them twice.
    if (zeitOderVerbrauch(int(zahl(SchluesselArt)))) Zeitfaktor = 1.0;
}

} // namespace abrechnung
