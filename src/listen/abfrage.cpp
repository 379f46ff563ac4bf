/*
 * Turns the window's selections into one condition and builds the list's statement from it.
 * abfrageBilden starts with the fixed condition, appends each active selection in turn, then hands
 * the result over with grouping, sort and pivot. It takes the sort state as const and never reads
 * the list's default order, so vorgabeSortierungAnwenden must run first for that default to count.
 */
#include "listen/abfrage.h"

#include "listen/bereich.h"
#include "listen/selektion.h"

namespace listen {

namespace {
// Parentheses keep an OR inside one part from regrouping with the conditions around it.
QString klammer(const QString& c) { return QStringLiteral("(") + c + QStringLiteral(")"); }
} // namespace

bool hatVorgabeSortierung(int nr)
{
    return nr == 404 || nr == 801 || nr == 1105 || nr == 1106 || nr == 1202 || nr == 1203;
}

void vorgabeSortierungAnwenden(const ListenModus& m, Sortierzustand& s)
{
    if (!hatVorgabeSortierung(m.ListenNr)) return;
    if (s.erwSortierung.isEmpty()) s.erwSortierung = m.VorgabeSortierung;
    // A chosen sort column leaves erwAn as it was, so the default just filled in may stay stored
    // but switched off.
    if (s.sortFeld.isEmpty() && !s.erwAn) s.erwAn = true;
}

QString festBedingung(const ListenModus& m, const Selektion& s)
{
    if (m.ListenNr == 404) return festBedingungJournal(s.kaestchen0);
    return m.FestBedingung;
}

Abfrage abfrageBilden(const ListenModus& m, const Selektion& s, const Sortierzustand& sort)
{
    Abfrage a;
    QString& b = a.bedingung;
    b = festBedingung(m, s);
    if (!s.suchsql.isEmpty()) bedingungAnfuegen(b, klammer(s.suchsql));
    bedingungAnfuegen(b, s.filterText);
    if (!s.gespeicherteSuche.isEmpty()) bedingungAnfuegen(b, klammer(s.gespeicherteSuche));
    bedingungAnfuegen(b, kaestchenBedingung(m.ListenNr, s.kaestchen0));
    for (int i = 0; i < 2; ++i) {
        if (!s.boxAktiv[i]) continue;
        const QString c = auswahlBedingung(auswahlbox(m.ListenNr, i), s.box[i], s.itemData[i]);
        if (!c.isEmpty()) bedingungAnfuegen(b, klammer(c));
    }
    const Bereichsbedingung nb = nummernbereichBedingung(m.NummernFeld, m.Anfuehrung, s.nummern, s.nummernAktiv);
    if (!nb.fehlerwert.isEmpty()) {
        // A value the key cannot hold selects nothing, rather than everything.
        a.fehlerwert = nb.fehlerwert;
        // The other conditions remain; fehlerwert lets the caller tell this case from an ordinary
        // empty result.
        bedingungAnfuegen(b, QStringLiteral("(False)"));
    } else if (!nb.bedingung.isEmpty()) {
        bedingungAnfuegen(b, klammer(nb.bedingung));
    }
    for (const QString& d : datumsbereichBedingungen(m.DatumsFeld, s.von, s.bis)) bedingungAnfuegen(b, klammer(d));
    a.sql = listenStatement(m.GrundSQL, b, m.Gruppierung,
                            sortierungWahl(sort.erwAn, sort.erwSortierung, sort.sortFeld, sort.sortRichtung), m.Pivot);
    return a;
}

QString sortierungsText(const Sortierzustand& s)
{
    // Switched on but empty, the extended sort falls through to the column: "Name" and "ASC" give
    // "Nach: Name ASC".
    if (!s.erwSortierung.isEmpty() && s.erwAn) return QStringLiteral("Erweiterte Sortierung: ") + s.erwSortierung;
    return QStringLiteral("Nach: ") + s.sortFeld + QLatin1Char(' ') + s.sortRichtung;
}

} // namespace listen
