/*
 * Reads the tables and figures shown for the flats of a building: occupants or owners with their
 * amounts, open items, allocation keys, chart values and the rent per square metre. Everything
 * here only reads, and nothing is kept between calls. The flat lists take their order from
 * WohnungsSortierung, so the same field and direction put the flats in the same order in each of
 * them. Most lists first collect the flats, close that recordset and then look up the details flat
 * by flat.
 */
#include "gebaeude/uebersicht.h"

#include "gebaeude/belegung.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/vb/konvertierung.h"

namespace gebaeude {

namespace {

// The fields a flat list may be sorted by. The sort field becomes part of the SQL text, so only a
// name from this list gets there.
const QStringList kWohnungsfelder = {
    QStringLiteral("WohnungNr"), QStringLiteral("Suchname"), QStringLiteral("Wohnfläche"), QStringLiteral("Heizfläche"),
    QStringLiteral("Rauminhalt"), QStringLiteral("Miteigentumsanteil"), QStringLiteral("Rücklagenanteil"),
    QStringLiteral("Zimmer"), QStringLiteral("Garagen"), QStringLiteral("Stellplätze"), QStringLiteral("Wasserzähler"),
    QStringLiteral("Stockwerk"), QStringLiteral("Lage im Objekt"), QStringLiteral("Mietspiegel"), QStringLiteral("Nr"),
};

// A missing address and an address without an account both give an empty name.
QString personName(db::Database& d, const QVariant& adressNr)
{
    if (vb::IsNull(adressNr)) return {};
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Suchname FROM Personenkonten WHERE AdressNr = %1").arg(vb::CLng(adressNr)), db::dbOpenSnapshot);
    return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

} // namespace

// The name is matched without regard to case and taken over in the spelling of the list; an
// unknown one falls back to WohnungNr, and any direction but DESC means ASC. "suchname" with
// "desc" gives "[Suchname] DESC, Nr". The brackets are needed for names with spaces such as "Lage
// im Objekt", and Nr at the end keeps flats with equal values in a fixed order.
QString WohnungsSortierung(const QString& sortFeld, const QString& richtung)
{
    QString feld = QStringLiteral("WohnungNr");
    for (const QString& f : kWohnungsfelder)
        if (f.compare(sortFeld, Qt::CaseInsensitive) == 0) feld = f;
    const QString r = richtung.compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC")
                                                                                        : QStringLiteral("ASC");
    return QStringLiteral("[%1] %2, Nr").arg(feld, r);
}

QList<UebersichtZeile> BelegungsUebersicht(db::Database& d, int objektNr, bool mieter, const QString& sortFeld,
                                           const QString& richtung)
{
    QList<UebersichtZeile> zeilen;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr, Suchname FROM Wohnung WHERE ObjektNr = %1 ORDER BY %2")
                                           .arg(objektNr)
                                           .arg(WohnungsSortierung(sortFeld, richtung)),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        UebersichtZeile z;
        z.WohnungNr = rs.Fields(0).Value().toInt();
        z.Suchname = rs.Fields(1).Value().toString();
        zeilen.append(z);
    }
    rs.Close();
    // The tenant is paired with the rent, the owner with the Hausgeld.
    const QChar person = mieter ? QLatin1Char('M') : QLatin1Char('E');
    const QChar betrag = mieter ? QLatin1Char('I') : QLatin1Char('A');
    for (UebersichtZeile& z : zeilen) {
        if (const auto p = NeuesteZeile(d, z.WohnungNr, person)) {
            z.Seit = p->Von;
            z.Leerstand = p->Leerstand;
            // A vacancy shows the word itself, and no address is looked up for it.
            z.Person = p->Leerstand ? QStringLiteral("Leerstand") : personName(d, p->AdressNr);
        }
        // Without an amount row Wert stays unset rather than 0, and Summe passes over it.
        if (const auto w = NeuesteZeile(d, z.WohnungNr, betrag)) {
            z.Seit2 = w->Von;
            z.Wert = w->Wert;
        }
    }
    return zeilen;
}

vb::Currency Summe(const QList<UebersichtZeile>& zeilen)
{
    vb::Currency s;
    for (const UebersichtZeile& z : zeilen)
        if (z.Wert) s += *z.Wert;
    return s;
}

QList<OffenerPosten> OffenePosten(db::Database& d, int objektNr)
{
    QList<OffenerPosten> posten;
    // The LEFT JOIN keeps items whose account has no entry in Personenkonten, with an empty name.
    // The condition on Rest drops settled items but lets negative balances through.
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT OPVorgang.OPKontoNr, Personenkonten.Suchname, OPVorgang.VorgangsNr, OPVorgang.OPHausvorgang, "
                       "OPVorgang.Mahnstufe, OPVorgang.Rest FROM OPVorgang LEFT JOIN Personenkonten ON OPVorgang.OPKontoNr = "
                       "Personenkonten.OPKontoNr WHERE OPVorgang.ObjektNr = %1 AND Rest <> 0 ORDER BY OPVorgang.Vorgangsdatum DESC")
            .arg(objektNr),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        OffenerPosten p;
        p.OPKontoNr = rs.Fields(0).Value().toString();
        p.Suchname = rs.Fields(1).Value().toString();
        p.VorgangsNr = rs.Fields(2).Value().toString();
        p.OPHausvorgang = rs.Fields(3).Value().toString();
        p.Mahnstufe = rs.Fields(4).Value().toInt();
        p.Rest = vb::IsNull(rs.Fields(5).Value()) ? vb::Currency() : vb::CCur(rs.Fields(5).Value());
        posten.append(p);
    }
    return posten;
}

// Builds a table of ten fixed columns from Wohnung followed by one column for each additional key
// of kind 'U'. Each row of werte must end up as long as spalten, since a value belongs to its
// column by position.
Schluesseltabelle Umlageschluessel(db::Database& d, int objektNr, const QString& sortFeld, const QString& richtung)
{
    Schluesseltabelle t;
    // The same order as fields 2 to 11 of the query below: Wohnfläche is field 2 and Aufzugsanteil
    // field 11. A new fixed column has to go into both lists and into the loop limit.
    t.spalten = {QStringLiteral("Wohnfläche"), QStringLiteral("Heizfläche"), QStringLiteral("Rauminhalt"),
                 QStringLiteral("Miteigentumsanteil"), QStringLiteral("Rücklagenanteil"), QStringLiteral("Zimmer"),
                 QStringLiteral("Garagen"), QStringLiteral("Stellplätze"), QStringLiteral("Wasserzähler"),
                 QStringLiteral("Aufzugsanteil")};
    QList<int> nummern;
    // The lift flag becomes a share: 1 for a flat with a lift, Null otherwise.
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Nr, Suchname, Wohnfläche, Heizfläche, Rauminhalt, Miteigentumsanteil, Rücklagenanteil, Zimmer, "
                       "Garagen, Stellplätze, Wasserzähler, IIF(Aufzug, 1, Null) AS Aufzugsanteil FROM Wohnung "
                       "WHERE ObjektNr = %1 ORDER BY %2")
            .arg(objektNr)
            .arg(WohnungsSortierung(sortFeld, richtung)),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        nummern << rs.Fields(0).Value().toInt();
        t.wohnungen << rs.Fields(1).Value().toString();
        QVariantList werte;
        // Stored as read, so an empty field stays Null and can be told from 0.
        for (int f = 2; f <= 11; ++f) werte << rs.Fields(f).Value();
        t.werte << werte;
    }
    rs.Close();
    // A building without flats returns only the fixed columns; the additional keys are not read.
    if (nummern.isEmpty()) return t;
    QList<int> schluessel;
    db::Recordset def = d.OpenRecordset(QStringLiteral("SELECT Nr, Bezeichnung FROM Zusatzwerte WHERE Art = 'U' ORDER BY Nr"),
                                        db::dbOpenSnapshot);
    for (; !def.Eof(); def.MoveNext()) {
        schluessel << def.Fields(0).Value().toInt();
        t.spalten << def.Fields(1).Value().toString();
    }
    def.Close();
    // Values are bound to their key by its number, not by position.
    for (int i = 0; i < nummern.size(); ++i) {
        QHash<int, QVariant> wert;
        db::Recordset w = d.OpenRecordset(
            QStringLiteral("SELECT ZusatzwerteNr, Wert FROM ZusatzwerteWohnung WHERE WohnungNr = %1 ORDER BY Nr").arg(nummern[i]),
            db::dbOpenSnapshot);
        // If a flat has several rows for one key, the later insert replaces the earlier one, so
        // the row with the highest Nr counts.
        for (; !w.Eof(); w.MoveNext()) wert.insert(w.Fields(0).Value().toInt(), w.Fields(1).Value());
        // A key without a value for this flat gives an empty QVariant, which holds its place so
        // that later columns do not shift.
        for (int k : schluessel) t.werte[i] << wert.value(k);
    }
    return t;
}

// The newest rent divided by the floor area: 600 for 80 square metres gives 7.5.
std::optional<double> MieteProQuadratmeter(db::Database& d, int wohnungNr)
{
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Wohnfläche FROM Wohnung WHERE Nr = %1").arg(wohnungNr),
                                       db::dbOpenSnapshot);
    // An unknown flat and an empty area both become 0 and end in the next line, before anything is
    // divided.
    const double flaeche = rs.Eof() || vb::IsNull(rs.Fields(0).Value()) ? 0 : vb::CDbl(rs.Fields(0).Value());
    if (flaeche <= 0) return std::nullopt;
    // No rent row, or a newest rent without an amount, gives no figure rather than 0,00.
    db::Recordset miete = d.OpenRecordset(
        QStringLiteral("SELECT TOP 1 Wert FROM Belegung WHERE WohnungNr = %1 AND Art = 'I' ORDER BY Von DESC, Nr DESC").arg(wohnungNr),
        db::dbOpenSnapshot);
    if (miete.Eof() || vb::IsNull(miete.Fields(0).Value())) return std::nullopt;
    return vb::CDbl(miete.Fields(0).Value()) / flaeche;
}

} // namespace gebaeude

namespace gebaeude {

// Returns the numbers by series first and flat second: zahlen[k][f] is series k for the flat at
// position f in wohnungen.
Grafiktabelle GrafikWerte(db::Database& d, int objektNr, const QString& sortFeld, const QString& richtung)
{
    Grafiktabelle t;
    t.werte = {QStringLiteral("Miete"), QStringLiteral("Garagenmiete"), QStringLiteral("Heizkosten"), QStringLiteral("Nebenkosten"),
               QStringLiteral("Hausgeld"), QStringLiteral("Rücklage"), QStringLiteral("Mieter Gesamt"), QStringLiteral("Eigentümer Gesamt")};
    // Each letter fills the series at its own position, so the order must match the first six
    // names above and the sums below.
    const QString arten = QStringLiteral("IGHNAR");
    QList<int> nummern;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr, Suchname FROM Wohnung WHERE ObjektNr = %1 ORDER BY %2")
                                           .arg(objektNr)
                                           .arg(WohnungsSortierung(sortFeld, richtung)),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        nummern << rs.Fields(0).Value().toInt();
        t.wohnungen << rs.Fields(1).Value().toString();
    }
    rs.Close();
    // Every cell starts at 0.0, so a flat without a row of some kind still has a value to draw and
    // the totals need no check.
    for (int k = 0; k < 8; ++k) t.zahlen.append(QList<double>(nummern.size(), 0.0));
    for (int f = 0; f < nummern.size(); ++f) {
        for (int k = 0; k < 6; ++k)
            if (const auto z = NeuesteZeile(d, nummern[f], arten.at(k))) t.zahlen[k][f] = z->Wert.toDouble();
        // Series 6 adds the four tenant amounts and series 7 the two owner amounts: 500, 50, 80
        // and 120 give a tenant total of 750.
        t.zahlen[6][f] = t.zahlen[0][f] + t.zahlen[1][f] + t.zahlen[2][f] + t.zahlen[3][f];
        t.zahlen[7][f] = t.zahlen[4][f] + t.zahlen[5][f];
    }
    return t;
}

} // namespace gebaeude
