/*
 * Turns a mode and a tab number into column sets, captions, a report choice, text codes and SQL,
 * and turns computed result arrays into print rows and posting rows. The functions hold no state
 * between calls; what ties them together is column position. nebeneinanderSpalten lays out four
 * base columns, a group of fixed width per occupancy and the print columns at the end, and
 * druckTabelle and buchungsauftrag read results by the same arithmetic. A single statement is
 * posted by the indices einzelabrechnung sets up, so a column moved in one place has to be
 * followed in the others.
 */
#include "abrechnung/ausgabe.h"

#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"
#include "core/helfer.h"

namespace abrechnung {

namespace {

const QString kZahl = QStringLiteral("General Number");
const QString kProzent = QStringLiteral("##0.00%");
// Codes of Spaltendef::ausrichtung; a bare 3 in the calls below leaves the alignment to the grid.
constexpr int kRechts = 1, kMitte = 2;

// Both halves are read as UTF-8, which headings such as "schlüssel" need. The line break stays
// part of the caption, and so of feldname() where no data field is given.
QString zweizeilig(const char* a, const char* b) { return QString::fromUtf8(a) + QStringLiteral("\r\n") + QString::fromUtf8(b); }

// Without feld the data field stays empty and feldname() falls back to the caption. That is why
// two-line captions a report has to find carry an explicit name, while one-word captions such as
// "Konto" do without.
Spaltendef sp(const QString& titel, double breite, const QString& format = {}, int ausrichtung = 3, const QString& feld = {},
              bool sichtbar = true)
{
    Spaltendef s;
    s.titel = titel;
    s.breite = breite;
    s.format = format;
    s.ausrichtung = ausrichtung;
    s.datenfeld = feld;
    s.sichtbar = sichtbar;
    return s;
}

// The names go in as captions with an empty data field, so feldname() returns them unchanged. Call
// this last when building a set: druckTabelle finds these columns by counting back from the right
// edge.
void druckspaltenAnhaengen(std::vector<Spaltendef>& v)
{
    for (const QString& n : druckspalten()) v.push_back(sp(n, 0, {}, 3, {}, false));
}

// The eight hidden columns behind the building total and the account evidence.
void steuerspaltenAnhaengen(std::vector<Spaltendef>& v)
{
    // All eight names also occur in druckspalten() and stand here in the same relative order. They
    // go through fromUtf8 because one of them contains an umlaut.
    for (const char* n : {"MehrhausAnlage", "UmlageTextAlternativ", "UmlageAnteilEigentümerMieter", "UmlageText", "AbrgPositionsNr",
                          "UmlageArt", "UmlageAufteilung", "Zeilenart"})
        v.push_back(sp(QString::fromUtf8(n), 0, {}, 3, {}, false));
}

std::vector<Spaltendef> einzelabrechnung(int modus, int tab)
{
    std::vector<Spaltendef> v;
    const bool mieter = tab == 1;
    // The first column takes the 0.10 that "Umlegbar auf Mieter" would use when that column is not
    // shown: 0.37 instead of 0.27, so the visible widths add up to 0.88 in either case.
    v.push_back(sp(zweizeilig("Abrechnungs-", "posten"), mieter || modus == 2 ? 0.37 : 0.27, {}, 3, QStringLiteral("Abrechnungsposten")));
    v.push_back(sp(zweizeilig("Umlage-", "schlüssel"), 0.17, {}, 3, QStringLiteral("Umlageschlüssel")));
    v.push_back(sp(zweizeilig("Gesamt", "Einheiten"), 0.1, kZahl, kRechts, QStringLiteral("GesamtEinheiten")));
    v.push_back(sp(zweizeilig("Ihre", "Einheiten"), 0.1, kZahl, kRechts, QStringLiteral("IhreEinheiten")));
    v.push_back(sp(zweizeilig("Gesamt", "Anteil"), 0.1, kBetragsformat, kRechts, QStringLiteral("GesamtAnteil")));
    if (mieter) {
        v.push_back(sp(zweizeilig("Ihr", "Anteil"), 0.04, kBetragsformat, kRechts, QStringLiteral("IhrAnteil")));
    } else if (modus == 2) {
        // A hidden filler in place of "Umlegbar auf Mieter". It keeps "Ihr Anteil" at index 6 in
        // mode 2 as well, which is where buchungsauftrag reads the amount of an owners' statement;
        // without it the amount would sit at index 5.
        v.push_back(sp(QString(), 0, {}, 3, {}, false));
        v.push_back(sp(zweizeilig("Ihr", "Anteil"), 0.04, kBetragsformat, kRechts, QStringLiteral("IhrAnteil")));
    } else {
        // This field name, spelled exactly so, is repeated in druckTabellenNamen. Both must change
        // together if a report is to find the column in the single and in the side-by-side print.
        v.push_back(sp(zweizeilig("Umlegbar", "auf Mieter"), 0.1, kBetragsformat, kRechts, QStringLiteral("Umlegbarauf Mieter")));
        v.push_back(sp(zweizeilig("Ihr", "Anteil"), 0.04, kBetragsformat, kRechts, QStringLiteral("IhrAnteil")));
    }
    druckspaltenAnhaengen(v);
    return v;
}

std::vector<Spaltendef> gesamt()
{
    // Three captions here have no separate data field, so "Wohnung", "Belegung" and "Einheiten"
    // are field names too, and rewording such a heading renames its field.
    std::vector<Spaltendef> v{
        sp(zweizeilig("Abrechnungs-", "posten"), 0.23, {}, 3, QStringLiteral("Abrechnungsposten")),
        sp(QStringLiteral("Wohnung"), 0.1),
        sp(zweizeilig("E", "M"), 0.025, {}, kMitte, QStringLiteral("EigentümerMieter")),
        sp(QStringLiteral("Belegung"), 0.15),
        sp(zweizeilig("Umlage-", "schlüssel"), 0.14, {}, 3, QStringLiteral("Umlageschlüssel")),
        sp(QStringLiteral("Einheiten"), 0.09, kZahl, kRechts),
        sp(zweizeilig("Gesamtwert", "Belegung"), 0.11, kBetragsformat, kRechts, QStringLiteral("GesamtwertBelegung")),
        sp(zweizeilig("Gesamtwert", "Abrechnung"), 0.04, kBetragsformat, kRechts, QStringLiteral("GesamtwertAbrechnung")),
    };
    steuerspaltenAnhaengen(v);
    return v;
}

std::vector<Spaltendef> kontennachweis()
{
    // Shown as tab 1 in mode 2 and as tab 3 in the other modes. It ends with the eight control
    // columns, not with the eighteen print columns of the statements.
    std::vector<Spaltendef> v{
        sp(zweizeilig("Abrechnungs-", "posten"), 0.23, {}, 3, QStringLiteral("Abrechnungsposten")),
        sp(zweizeilig("Anteil", "Eigent."), 0.08, kProzent, kRechts, QStringLiteral("AnteilEigentümer")),
        sp(zweizeilig("Anteil", "Mieter"), 0.08, kProzent, kRechts, QStringLiteral("AnteilMieter")),
        sp(zweizeilig("Umlage-", "schlüssel"), 0.15, {}, 3, QStringLiteral("Umlageschlüssel")),
        sp(zweizeilig("Anteil", "Umlage"), 0.08, kProzent, kRechts, QStringLiteral("AnteilUmlage")),
        sp(QStringLiteral("Konto"), 0.13),
        sp(zweizeilig("Einzel-", "Wert"), 0.1, kBetragsformat, kRechts, QStringLiteral("Einzelwert")),
        sp(zweizeilig("Gesamt-", "Wert"), 0.04, kBetragsformat, kRechts, QStringLiteral("Gesamtwert")),
    };
    steuerspaltenAnhaengen(v);
    return v;
}

std::vector<Spaltendef> heizkosten()
{
    // The captions serve as field names throughout. Zeilenart has width 0 and is hidden, so it
    // carries row information without being displayed.
    return {sp(QStringLiteral("Text"), 0.7), sp(QStringLiteral("Wert1"), 0.12, kBetragsformat, kRechts),
            sp(QStringLiteral("Wert2"), 0.05, kBetragsformat, kRechts), sp(QStringLiteral("Zeilenart"), 0, {}, 3, {}, false)};
}

std::vector<Spaltendef> verbrauchswerte()
{
    std::vector<Spaltendef> v{sp(QStringLiteral("Wohnung"), 0.1),
                              sp(QStringLiteral("Mieter"), 0.1),
                              sp(zweizeilig("Verbrauchs-", "stelle"), 0.13),
                              sp(zweizeilig("Kate-", "gorie"), 0.1),
                              sp(QStringLiteral("Von"), 0.1),
                              sp(QStringLiteral("Bis"), 0.1),
                              sp(zweizeilig("Fak-", "tor"), 0.05, kZahl, kRechts),
                              sp(zweizeilig("Zähler", "Alt"), 0.08, kZahl, kRechts),
                              sp(zweizeilig("Zähler", "Neu"), 0.08, kZahl, kRechts),
                              sp(zweizeilig("Ver-", "brauch"), 0.04, kZahl, kRechts)};
    // Index 3 is the "Kategorie" column, whose cells hold codes to be shown through value list 5.
    // Inserting a column before it means moving this index.
    v[3].werteliste = 5;
    return v;
}

std::vector<Spaltendef> zeitwerte()
{
    std::vector<Spaltendef> v{sp(QStringLiteral("Wohnung"), 0.15),
                              sp(QStringLiteral("Mieter"), 0.15),
                              sp(zweizeilig("Umlage-", "schlüssel"), 0.2),
                              sp(QStringLiteral("Art"), 0.12),
                              sp(QStringLiteral("Von"), 0.11),
                              sp(QStringLiteral("Bis"), 0.11),
                              sp(QStringLiteral("Wert"), 0.05, kZahl, kRechts)};
    // Index 3 is "Art" here, shown through value list 6; the index depends on the column order
    // above.
    v[3].werteliste = 6;
    return v;
}

int zahlInt(const QVariant& v) { return int(zahl(v)); }

} // namespace

// The order is a contract: druckTabelle assigns types by position in this list and overwrites the
// entries 3 to 8 with the occupancy's data. The list is built on the first call and shared
// afterwards.
const QStringList& druckspalten()
{
    static const QStringList namen{
        QStringLiteral("GesamtbetragMehrhausAnlage"), QStringLiteral("MehrhausAnlage"), QStringLiteral("UStBetrag"),
        QStringLiteral("Abrechnung.BelegungBis"), QStringLiteral("Abrechnung.BelegungVon"), QStringLiteral("Abrechnung.MieterBelegungstage"),
        QStringLiteral("Abrechnung.Belegungstage"), QStringLiteral("WohnungNr"), QStringLiteral("AdressNr"),
        QStringLiteral("UmlageTextAlternativ"), QStringLiteral("Warmwasserkosten"), QStringLiteral("Heizkosten"),
        QStringLiteral("UmlageAnteilEigentümerMieter"), QStringLiteral("UmlageText"), QStringLiteral("AbrgPositionsNr"),
        QStringLiteral("UmlageArt"), QStringLiteral("UmlageAufteilung"), QStringLiteral("Zeilenart")};
    return namen;
}

// An empty set means the mode has no such tab. Mode 2 has tabs 0 and 1, mode 1 has tabs 0 to 3,
// and mode 0 has all seven.
std::vector<Spaltendef> spaltensatz(int modus, int tab)
{
    // Mode 2 must be handled before the switch, because its tab 1 is the account evidence and not
    // the tenants' statement.
    if (modus == 2) return tab == 0 ? einzelabrechnung(2, 0) : tab == 1 ? kontennachweis() : std::vector<Spaltendef>{};
    if (modus == 1 && tab > 3) return {};
    switch (tab) {
    case 0: case 1: return einzelabrechnung(modus, tab);
    case 2: return gesamt();
    case 3: return kontennachweis();
    case 4: return heizkosten();
    case 5: return verbrauchswerte();
    case 6: return zeitwerte();
    default: return {};
    }
}

// The size follows from the group width: three occupancies give 4 + 3 * 5 + 18 = 37 columns on tab
// 0 and 4 + 3 * 4 + 18 = 34 on tab 1. With no groups the base and print columns remain.
std::vector<Spaltendef> nebeneinanderSpalten(int modus, int tab, int gruppen)
{
    std::vector<Spaltendef> v{sp(zweizeilig("Abrechnungs-", "posten"), 0.23), sp(zweizeilig("Umlage-", "schlüssel"), 0.2),
                              sp(zweizeilig("Gesamt", "Einheiten"), 0.15, kZahl, kRechts),
                              sp(zweizeilig("Gesamtwert", "Abrechnung"), 0.15, kBetragsformat, kRechts)};
    for (int g = 0; g < gruppen; ++g) {
        v.push_back(sp(QStringLiteral("Belegung"), 0.16));
        v.push_back(sp(zweizeilig("Ihre", "Einheiten"), 0.1, kZahl, kRechts));
        v.push_back(sp(zweizeilig("Gesamtwert", "Belegung"), 0.12, kBetragsformat, kRechts));
        // Mode 2 hides this column but keeps it, so a group on tab 0 is five columns wide in every
        // mode and the index arithmetic of the readers holds.
        if (tab == 0) v.push_back(sp(zweizeilig("Umlegbar", "auf Mieter"), 0.1, kBetragsformat, kRechts, {}, modus != 2));
        v.push_back(sp(zweizeilig("Ihr", "Anteil"), 0.1, kBetragsformat, kRechts));
    }
    druckspaltenAnhaengen(v);
    return v;
}

QString gridTitel(const QString& auswertungsName, int modus, int tab)
{
    // Tab 1 of mode 2 shows the account evidence, so its caption cannot come from the shared list
    // of tab titles.
    QString t = modus == 2 && tab == 1 ? QStringLiteral("Kontennachweis") : Abrechnung::Tabtitel().value(tab);
    if (tab == 2) t += QStringLiteral("übersicht");
    return auswertungsName + QLatin1Char(' ') + t;
}

// ohneBelegung has an effect on tab 2 only, and mehrhaus on tab 2 and on tab 0 outside mode 2. An
// unknown tab gets the struct's defaults, AbrgEigentuemer with the switch untouched, so the result
// alone does not reveal a wrong tab.
Reportwahl reportwahl(int modus, int tab, bool mehrhaus, bool ohneBelegung)
{
    // Only the tabs 0, 2 and 4 of modes 0 and 1 have a multi-house box.
    using enum berichte::Reportaufruf;
    switch (tab) {
    case 0:
        if (modus == 2) return {AbrgRuecklagen, Reportwahl::Setzen};
        return {mehrhaus ? AbrgMehrhausEigentuemer : AbrgEigentuemer, Reportwahl::Setzen};
    case 1:
        // The same report as on tab 3, but here the statement-print switch is cleared, whereas tab
        // 3 leaves it as it was.
        if (modus == 2) return {AbrgKontennachweis, Reportwahl::Loeschen};
        return {AbrgMieter, Reportwahl::Setzen};
    case 2:
        if (mehrhaus) return {ohneBelegung ? AbrgMehrhausOhneBelegungGesamt : AbrgMehrhausGesamt, Reportwahl::Unberuehrt};
        return {ohneBelegung ? AbrgOhneBelegungGesamt : AbrgGesamt, Reportwahl::Unberuehrt};
    case 3: return {AbrgKontennachweis, Reportwahl::Unberuehrt};
    case 4: return {AbrgHeizkosten, Reportwahl::Unberuehrt};
    case 5: return {AbrgVerbrauch, Reportwahl::Unberuehrt};
    case 6: return {AbrgZeitwerte, Reportwahl::Unberuehrt};
    default: return {};
    }
}

// Modes 1 and 2 have one pair for all their tabs. In the remaining mode the pair depends on the
// tab, and tabs other than 0 and 1 get two empty codes.
std::pair<QString, QString> textcodes(int modus, int tab)
{
    if (modus == 1) return {QStringLiteral("ETW"), QStringLiteral("ATW")};
    if (modus == 2) return {QStringLiteral("ETI"), QStringLiteral("ATI")};
    if (tab == 0) return {QStringLiteral("EAE"), QStringLiteral("AAE")};
    if (tab == 1) return {QStringLiteral("EAM"), QStringLiteral("AAM")};
    return {};
}

// Index 0 groups the list by flat, any other index by consumption point. Within a group the latest
// start date comes first.
QString verbrauchSortierung(int sortIndex)
{
    return sortIndex == 0 ? QStringLiteral("Wohnung.Nr ASC, Belegung.AdressNr ASC, Verbrauchswerte.Von DESC, Verbrauchsstellen.Nr ASC")
                          : QStringLiteral("Verbrauchsstellen.Nr ASC, Wohnung.Nr ASC, Belegung.AdressNr ASC, Verbrauchswerte.Von DESC");
}

QString verbrauchSQL(int tab, qint32 objektNr, const QDate& von, const QDate& bis, int sortIndex)
{
    // Tab 5 takes values lying wholly within the period: for a calendar year, one running from
    // December to January is left out. The time keys use the condition of VerbrauchZeitraumSQL
    // instead. The text is put in parentheses below so that an OR inside it cannot loosen the
    // other conditions.
    const QString zeitraum = tab == 5 ? QStringLiteral("Verbrauchswerte.Von >= ") + SQLDatum(von) + QStringLiteral(" AND Verbrauchswerte.Bis <= ")
                                            + SQLDatum(bis)
                                      : Abrechnung::VerbrauchZeitraumSQL(von, bis);
    // The tenant's name comes from a subselect and not from a join, so a vacant occupancy keeps
    // its row and merely has no name. A value whose flat, occupancy or consumption point does not
    // exist drops out through the joins.
    return QStringLiteral("SELECT Wohnung.*, Objekt.*, Belegung.*, Verbrauchswerte.*, Verbrauchsstellen.*,"
                          " (SELECT Personenkonten.Suchname FROM Personenkonten WHERE Belegung.AdressNr = Personenkonten.AdressNr"
                          " AND NOT Belegung.Leerstand) AS Mieter"
                          " FROM Objekt, Wohnung, Belegung, Verbrauchswerte INNER JOIN Verbrauchsstellen"
                          " ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr"
                          " WHERE Verbrauchswerte.WohnungNr = Wohnung.Nr AND Belegung.Nr = Verbrauchswerte.BelegungNr"
                          " AND Objekt.Nr = Wohnung.ObjektNr AND Wohnung.ObjektNr = ")
           + QString::number(objektNr) + QStringLiteral(" AND (") + zeitraum + QStringLiteral(") AND (")
           + (tab == 5 ? QStringLiteral("NOT ") : QString()) + QStringLiteral("Verbrauchswerte.Zeitschlüssel) ORDER BY ")
           + verbrauchSortierung(sortIndex);
}

// Tab 0 has seven named columns and other tabs six, with "IhrAnteil" last in both cases;
// druckTabelle relies on that when it writes to benannt - 1.
QStringList druckTabellenNamen(int tab)
{
    QStringList n{QStringLiteral("Abrechnungsposten"), QStringLiteral("Umlageschlüssel"), QStringLiteral("GesamtEinheiten"),
                  QStringLiteral("IhreEinheiten"), QStringLiteral("GesamtAnteil")};
    if (tab == 0) n << QStringLiteral("Umlegbarauf Mieter");
    n << QStringLiteral("IhrAnteil");
    return n + druckspalten();
}

Feld druckTabelle(int modus, int tab, const Feld& ergebnis, const Feld& auswahl, qint32 gruppenObjektNr)
{
    const QStringList namen = druckTabellenNamen(tab);
    // The 18 is the length of druckspalten(), leaving 7 named columns on tab 0 and 6 otherwise. A
    // change to that list also needs the type array and the loops below adjusted.
    const int benannt = namen.size() - 18;
    Feld d;
    d.neu(int(namen.size()));
    d.setSpaltenart(0, Spaltenart::Text);
    d.setSpaltenart(1, Spaltenart::Text);
    for (int s = 2; s < benannt; ++s) d.setSpaltenart(s, Spaltenart::Zahl);
    // Same order as druckspalten(): for example, entries 3 and 4 are the end and start of the
    // occupancy and therefore dates.
    const Spaltenart druckarten[18] = {Spaltenart::Zahl, Spaltenart::Flag, Spaltenart::Offen, Spaltenart::Datum, Spaltenart::Datum,
                                       Spaltenart::Ganzzahl, Spaltenart::Ganzzahl, Spaltenart::Zahl, Spaltenart::Text, Spaltenart::Text,
                                       Spaltenart::Zahl, Spaltenart::Zahl, Spaltenart::Zahl, Spaltenart::Text, Spaltenart::Zahl,
                                       Spaltenart::Zahl, Spaltenart::Zahl, Spaltenart::Text};
    for (int i = 0; i < 18; ++i) d.setSpaltenart(benannt + i, druckarten[i]);

    const int breite = tab == 0 ? 5 : 4;
    const int letzteQuelle = ergebnis.obersteSpalte(), letzteZiel = d.obersteSpalte();
    // k counts the rows of this building only, since the result has groups for those alone. With
    // rows of buildings 3, 5, 3 and building 3 wanted on tab 0, the first row reads at offset 0
    // and the third at offset 5.
    int k = 0;
    for (int r = 0; r <= auswahl.obersteZeile(); ++r) {
        if (zahlInt(auswahl.wert(r, 8)) != gruppenObjektNr) continue;
        const int g = breite * k++;
        // Flat, account, days and dates of the occupancy in the order of the print columns 7, 8, 6, 5, 4, 3.
        const std::pair<int, int> belegung[] = {{7, 6}, {8, 9}, {6, 11}, {5, 12}, {4, 3}, {3, 4}};
        for (int z = 0; z <= ergebnis.obersteZeile(); ++z) {
            const int t = d.anfuegen();
            for (int s = 0; s < 3; ++s) d.setzen(t, s, ergebnis.wert(z, s));
            // Behind the four base columns a group starts at g + 4 with the occupancy caption,
            // which is not copied. Its units follow at g + 5 and its value at g + 6.
            d.setzen(t, 3, ergebnis.wert(z, g + 5));
            d.setzen(t, 4, ergebnis.wert(z, g + 6));
            // In mode 2 the column is hidden in the grid, so its field in the print row is not
            // filled.
            if (tab == 0 && modus != 2) d.setzen(t, 5, ergebnis.wert(z, g + 7));
            d.setzen(t, benannt - 1, ergebnis.wert(z, tab == 0 ? g + 8 : g + 7));
            // Copied from the right edge inwards, because the distance from the left depends on
            // the number of groups. The occupancy's own data must be written after this, or these
            // shared values would replace it.
            for (int i = 0; i < 18; ++i) d.setzen(t, letzteZiel - i, ergebnis.wert(z, letzteQuelle - i));
            for (const auto& [druck, quelle] : belegung) d.setzen(t, benannt + druck, auswahl.wert(r, quelle));
        }
    }
    return d;
}

// The order is reset first, so a refused posting leaves no rows from an earlier call behind; art
// and posting day are filled in even then.
Buchungsfehler buchungsauftrag(int art, const Abrechnungsstand& stand, Buchungsauftrag& auftrag)
{
    auftrag = Buchungsauftrag{};
    auftrag.art = art;
    auftrag.buchungstag = stand.periodeBis;
    if (stand.ergebnisZeile < 0 || stand.ergebnisZeile > stand.ergebnis.obersteZeile()) return Buchungsfehler::KeineErgebniszeile;
    if (stand.warmwasserFehler) return Buchungsfehler::Warmwasser;
    const Feld& a = stand.auswahl;
    // Appends one posting row: the account and the numbers of building, flat and occupancy come
    // from selection row r, the amount from the given column of the one result row.
    auto zeile = [&](int r, int spalte) {
        Buchungszeile b;
        b.opKontoNr = text(a.wert(r, 9));
        b.objektNr = qint32(zahl(a.wert(r, 8)));
        b.wohnungNr = qint32(zahl(a.wert(r, 6)));
        b.belegungNr = qint32(zahl(a.wert(r, 10)));
        b.betrag = betrag(stand.ergebnis.wert(stand.ergebnisZeile, spalte));
        auftrag.zeilen.push_back(b);
    };
    if (stand.nebeneinander) {
        auftrag.wohnungNr = -1;
        auftrag.objektNr = stand.gruppenObjektNr;
        int k = 0;
        for (int r = 0; r <= a.obersteZeile(); ++r) {
            if (qint32(zahl(a.wert(r, 8))) != stand.gruppenObjektNr) continue;
            // The column of "Ihr Anteil" in group k. The third occupancy (k = 2) is read at 8 + 10
            // = 18 for owners and at 7 + 8 = 15 for tenants. k advances only on rows of this
            // building, as in druckTabelle.
            zeile(r, art == 0 ? 8 + 5 * k : 7 + 4 * k);
            ++k;
        }
        // Nothing to hand over is the same as no result line: the postings would open empty.
        if (auftrag.zeilen.empty()) return Buchungsfehler::KeineErgebniszeile;
        return Buchungsfehler::Keiner;
    }
    if (stand.auswahlZeile < 0 || stand.auswahlZeile > a.obersteZeile()) return Buchungsfehler::KeineErgebniszeile;
    // In a single statement "Ihr Anteil" is at index 6 for owners and at 5 for tenants, who lack
    // the "Umlegbar auf Mieter" column.
    zeile(stand.auswahlZeile, art == 0 ? 6 : 5);
    auftrag.objektNr = auftrag.zeilen.front().objektNr;
    auftrag.wohnungNr = auftrag.zeilen.front().wohnungNr;
    return Buchungsfehler::Keiner;
}

// Keiner yields an empty text, so a caller can show whatever is not empty.
QString buchungsmeldung(Buchungsfehler f)
{
    switch (f) {
    case Buchungsfehler::KeineErgebniszeile:
        return QStringLiteral("Es ist noch keine Ergebniszeile vorhanden!\rBitte erstellen Sie erst entsprechende Abrechnungstexte.");
    case Buchungsfehler::Warmwasser:
        return QStringLiteral("Der Warmwasseranteil der Heizkosten konnte nicht berechnet werden!\r"
                              "Das Abrechnungsergebnis kann so nicht verbucht werden.");
    default: return {};
    }
}

} // namespace abrechnung
