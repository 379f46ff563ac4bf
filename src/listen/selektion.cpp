/*
 * Holds the selection tables of the list window: for a list number, which boxes, check boxes and
 * option groups it shows, and which SQL condition, layout or report follows from a choice.
 * auswahlbox describes a box, and auswahlBedingung later turns the chosen index of that same box
 * into a condition. Entries and conditions are matched purely by position, so the paired lists
 * must keep equal length and order. Special lists and groupings add no condition; their index goes
 * to spaltenListe and listenReport instead. The functions keep no state and depend only on their
 * arguments.
 */
#include "listen/selektion.h"

namespace listen {

namespace {

// Seven codes of two letters without separator, in the order of opArten. Code k starts at offset
// 2k - 2: for k = 4 that is offset 6, "HK", which belongs to "Heizkosten". A new kind must be
// added at the same place in both and in the loops that count to 7.
const QString kOPCodes = QStringLiteral("MIGMNKHKHGRLAB");

// Condition i belongs to entry i; nothing here checks that both lists have the same length. The
// texts are read as UTF-8, which the umlauts in them need.
Auswahlbox fest(const char* tag, const char* tooltip, QStringList eintraege, QStringList bedingungen)
{
    Auswahlbox b;
    b.art = Auswahlart::Fest;
    b.tag = QString::fromUtf8(tag);
    b.tooltip = QString::fromUtf8(tooltip);
    b.eintraege = std::move(eintraege);
    b.bedingungen = std::move(bedingungen);
    return b;
}

// The column is given by the caller because it depends on the list's statement: the journal lists
// use plain ObjektNr, the joined open-item lists need the table name in front.
Auswahlbox gebaeude(const char* feld)
{
    Auswahlbox b;
    b.art = Auswahlart::Gebaeude;
    b.tag = QStringLiteral("\\2Ge&bäude");
    b.tooltip = QStringLiteral("Gebäude auswählen");
    b.gebaeudeFeld = QString::fromUtf8(feld);
    return b;
}

Auswahlbox zeitraum()
{
    Auswahlbox b;
    b.art = Auswahlart::Zeitraum;
    b.tag = QStringLiteral("\\2&Zeitraum");
    b.tooltip = QStringLiteral("Zeitraum auswählen (Monat / Quartal, Jahr oder <Von/Bis-Datum>");
    return b;
}

// Entries and conditions grow side by side, so every addition has to go into both. With alle set
// there are nine entries, otherwise five; "Alle Aktiven" is therefore index 8 in list 1103 but
// index 4 in 1104, and an index can't be carried from one list to the other.
Auswahlbox personen(bool alle)
{
    QStringList e{QStringLiteral("Mieter"), QStringLiteral("Eigentümer"), QStringLiteral("Mieter+Eigentümer")};
    QStringList c{QStringLiteral("Mieter = True"), QStringLiteral("Eigentümer = True"),
                  QStringLiteral("(Mieter = True AND Eigentümer = TRUE)")};
    if (alle) {
        e << QStringLiteral("Handwerker") << QStringLiteral("Behörde") << QStringLiteral("Kunde") << QStringLiteral("Lieferant");
        c << QStringLiteral("Handwerker = True") << QStringLiteral("Behörde = True") << QStringLiteral("OPKontoArt = 'K'")
          << QStringLiteral("OPKontoArt = 'L'");
    }
    e << QStringLiteral("Alle Aktiven") << QStringLiteral("Alle Inaktiven");
    c << QStringLiteral("Ausblenden = False") << QStringLiteral("Ausblenden = True");
    return fest("\\2&Kontoart", "Kontoart auswählen", e, c);
}

// The first box gives the start of the range and the second its end; both have the same kind, so
// only the label tells them apart.
Auswahlbox monate(bool erste)
{
    Auswahlbox b;
    b.art = Auswahlart::Monate;
    b.tag = erste ? QStringLiteral("\\2&Zeitraum (Von Monat)") : QStringLiteral("\\2Bis Monat");
    b.tooltip = erste ? QStringLiteral("Zeitraum auswählen (Monat, Quartal oder Jahr") : QStringLiteral("Bis-Monat auswählen");
    return b;
}

} // namespace

QStringList opArten()
{
    return {QStringLiteral("Miete"),    QStringLiteral("Garagenmiete"), QStringLiteral("Nebenkosten"), QStringLiteral("Heizkosten"),
            QStringLiteral("Hausgeld"), QStringLiteral("Rücklage"),     QStringLiteral("Abrechnung")};
}

int opArtZeile(const QString& code)
{
    // Only whole pairs at even offsets are compared: "GM" gives 2, while "IG", which also occurs
    // in the string across two codes, gives 0. A search with indexOf would accept it. Case
    // matters, so "gm" gives 0 as well.
    if (code.size() != 2) return 0;
    for (int k = 1; k <= 7; ++k)
        if (kOPCodes.mid(2 * k - 2, 2) == code) return k;
    return 0;
}

// Each list has its own table of entries. A list without a second box returns a default
// Auswahlbox, whose kind Keine hides the box, and an unknown number does so for both. Where a case
// only tests for box 0, any other value means the second box.
Auswahlbox auswahlbox(int nr, int box)
{
    switch (nr) {
    case 401:
        if (box == 0) {
            QStringList c;
            // One letter per entry, in the order of the captions below: B for "Bestand", A for
            // "Aufwand" and so on. Moving a caption means moving its letter.
            for (QChar k : QStringLiteral("BAEVMS")) c << QStringLiteral("Konten.KontoArt = '") + k + QStringLiteral("'");
            return fest("\\2&Kontoart", "Kontoart auswählen",
                        {QStringLiteral("Bestand"), QStringLiteral("Aufwand"), QStringLiteral("Erlös"), QStringLiteral("Vorsteuer"),
                         QStringLiteral("Mehrwertsteuer"), QStringLiteral("Sonstiges")},
                        c);
        }
        return fest("\\2Spe&zielle Selektion", "Spezielle Selektion auswählen",
                    {QStringLiteral("Interne Konten"), QStringLiteral("Externe Konten"), QStringLiteral("Aktive Konten"),
                     QStringLiteral("Inaktive Konten")},
                    {QStringLiteral("Konten.QXVerbindung = False"), QStringLiteral("Konten.QXVerbindung = True"),
                     QStringLiteral("Konten.Ausblenden = False"), QStringLiteral("Konten.Ausblenden = True")});
    case 402:
        if (box == 0)
            return fest("\\2&Allg. Selektion", "Allgemeine Selektion auswählen",
                        {QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben"), QStringLiteral("Dauerbuchung")},
                        {QStringLiteral("EA = False"), QStringLiteral("EA = True"), QStringLiteral("Dauerbuchung = True")});
        // A Null account makes the Trim comparison Null, so such rows drop out of "Mit USt-Konto"
        // and need the extra Isnull in "Ohne USt-Konto". That condition contains an Or without
        // parentheses around it, so the caller must add them before joining it to others with And.
        return fest("\\2Spe&zielle Selektion", "Spezielle Selektion auswählen",
                    {QStringLiteral("Brutto-Betrag > 0"), QStringLiteral("Mit USt-Konto"), QStringLiteral("Ohne USt-Konto")},
                    {QStringLiteral("(Brutto > 0)"), QStringLiteral("Trim('' + UStKonto) <> ''"),
                     QStringLiteral("Trim('' + UStKonto) = '' Or Isnull(UStKonto)")});
    case 404:
    case 801:
        return box == 0 ? zeitraum() : gebaeude("ObjektNr");
    case 705:
    case 706:
        return monate(box == 0);
    case 802:
        return box == 0 ? zeitraum() : Auswahlbox{};
    case 1103:
        return box == 0 ? personen(true) : Auswahlbox{};
    case 1104:
        return box == 0 ? personen(false) : Auswahlbox{};
    case 1105:
        // The building comes first in this list, the status second. Mahnstufe is qualified because
        // persons carry a column of that name too.
        if (box == 0) return gebaeude("OPVorgang.ObjektNr");
        return fest("\\2&OP-Status", "OP-Status auswählen",
                    {QStringLiteral("Offen"), QStringLiteral("Erledigt"), QStringLiteral("Angemahnt")},
                    {QStringLiteral("Rest <> 0"), QStringLiteral("Rest = 0"), QStringLiteral("OPVorgang.Mahnstufe > 0")});
    case 1106: {
        if (box == 0) return zeitraum();
        Auswahlbox b;
        b.art = Auswahlart::Sonder;
        b.tag = QStringLiteral("\\2Gruppierung / &OP-Angaben");
        b.tooltip = QStringLiteral("Gruppierungsoptionen auswählen");
        // "(Ohne)" is an entry of its own at index 0, so the index can be used directly: 0
        // ungrouped, 1 month, 2 kind, 3 account. listenReport picks its report by the same order.
        b.eintraege = {QStringLiteral("(Ohne)"), QStringLiteral("Monat"), QStringLiteral("OPArt"), QStringLiteral("OPKonto")};
        return b;
    }
    case 1202:
        return box == 0 ? gebaeude("OPVorgang.ObjektNr") : Auswahlbox{};
    case 1203:
        if (box == 0) {
            QStringList c;
            // Builds the seven conditions from the code string, from OPHausvorgang = 'MI' to 'AB',
            // in step with the captions from opArten.
            for (int k = 1; k <= 7; ++k) c << QStringLiteral("OPHausvorgang = '") + kOPCodes.mid(2 * k - 2, 2) + QStringLiteral("'");
            return fest("\\2V&organgsart", "Vorgangsart auswählen", opArten(), c);
        }
        {
            QStringList c;
            // The payment kind is stored as a number, so the value is unquoted and the position of
            // the caption is the stored value: "Bar" is entry 3 and compares with 3.
            for (int k = 1; k <= 5; ++k) c << QStringLiteral("Personenkonten.Zahlungsart = ") + QString::number(k);
            return fest("\\2&Zahlungsart", "Zahlungsart auswählen",
                        {QStringLiteral("Einzug DTA"), QStringLiteral("Abbuchung DTA"), QStringLiteral("Bar"), QStringLiteral("Scheck"),
                         QStringLiteral("Überweisung")},
                        c);
        }
    case 1301: {
        if (box == 0) return gebaeude("Wohnung.ObjektNr");
        Auswahlbox b;
        b.art = Auswahlart::Sonder;
        b.tag = QStringLiteral("\\2Sonderlisten");
        b.tooltip = QStringLiteral("Sonderliste auswählen");
        // Indexes 0 to 12 are also the special list numbers for spaltenListe and listenReport.
        // Inserting an entry in the middle shifts the layouts and reports of all that follow.
        b.eintraege = {QStringLiteral("(keine)"),
                       QStringLiteral("Eigentümerliste"),
                       QStringLiteral("Mieterliste"),
                       QStringLiteral("Umlageschlüssel Intern"),
                       QStringLiteral("Umlageschlüssel frei definiert"),
                       QStringLiteral("Belegungshistorie Eigentümer"),
                       QStringLiteral("Belegungshistorie Mieter"),
                       QStringLiteral("Historie Hausgeld"),
                       QStringLiteral("Historie Rücklage"),
                       QStringLiteral("Historie Miete"),
                       QStringLiteral("Historie Garagenmiete"),
                       QStringLiteral("Historie Nebenkosten"),
                       QStringLiteral("Historie Heizkosten")};
        return b;
    }
    default:
        return {};
    }
}

QString auswahlBedingung(const Auswahlbox& b, int index, const QVariant& itemData)
{
    // Covers "Alle" at 0 as well as -1 for no selection.
    if (index < 1) return {};
    switch (b.art) {
    case Auswahlart::Fest:
        // "Alle" takes index 0 in the box, so entry 1 belongs to condition 0. An index past the
        // end adds no condition.
        return index <= b.bedingungen.size() ? b.bedingungen.at(index - 1) : QString();
    case Auswahlart::Gebaeude: {
        bool ok = false;
        // With 12 as item data the result is "ObjektNr = 12". Data that can't be read as a number
        // gives "ObjektNr = Null", a comparison that is true for no row.
        const qlonglong nr = itemData.toLongLong(&ok);
        // A building entry without its number selects nothing rather than everything.
        return b.gebaeudeFeld + QStringLiteral(" = ") + (ok ? QString::number(nr) : QStringLiteral("Null"));
    }
    default:
        return {};
    }
}

// The index names the check box in the window and is not the position in the returned list: the
// single box of 1202 has index 1. Where the list number is appended to the tag, each list stores
// its own setting, so "Ohne Nullkonten" can differ between 705, 706 and 1104.
QList<Kontrollkaestchen> kontrollkaestchen(int nr)
{
    const QString n = QString::number(nr);
    const QString nullkonten = QStringLiteral("Konten ohne Werte im Auswertungszeitraum ausblenden");
    switch (nr) {
    case 404:
        // The empty tag means that this choice is not stored.
        return {{0, QStringLiteral("Rücklagenausgaben"), QStringLiteral("Nur Ausgaben aus Rücklagen anzeigen"), QString()}};
    case 705:
        return {{0, QStringLiteral("Ohne Nullkonten"), nullkonten, QStringLiteral("|KontenauswertungNullkonten") + n},
                {1, QStringLiteral("Mit USt-Konten"), QStringLiteral("Mit USt-Konten"), QStringLiteral("|MitUStKonten") + n}};
    case 706:
        return {{0, QStringLiteral("Ohne Nullkonten"), nullkonten, QStringLiteral("|KontenauswertungNullkonten") + n},
                {1, QStringLiteral("Ohne externe Konten"), QStringLiteral("Externe Konten ausblenden"),
                 QStringLiteral("|SuSaOhneExterneKonten")}};
    case 801:
    case 802:
        return {{0, QStringLiteral("Belegkreislauf aktualisieren"),
                 QStringLiteral("Nach Hochzählen die letzte Belegnummer in den Belegkreislauf schreiben"),
                 QStringLiteral("|BelegkreislaufAktualisieren") + n}};
    case 1104:
        return {{0, QStringLiteral("Ohne Nullkonten"), nullkonten, QStringLiteral("|KontenauswertungNullkonten") + n}};
    case 1106:
        return {{0, QStringLiteral("Mit Zahlungen"), QStringLiteral("Buchungsanzeige erweitern auf Zahlungsbuchungen"),
                 QStringLiteral("MitOPZahlungen") + n}};
    case 1202:
        return {{1, QStringLiteral("Mahnstufe erhöhen"), QStringLiteral("Mahnstufe erhöhen"),
                 QStringLiteral("|OPMahnungMahnstufeerhöhen")}};
    default:
        return {};
    }
}

QString kaestchenSchluessel(const QString& tag) { return tag.isEmpty() ? QString() : tag.mid(1); }

// Option groups carry label and key in one tag, so the key starts after the bar rather than at the
// second character: "Label:|KontenlistenBWAArt" gives "KontenlistenBWAArt". Without a bar there is
// no key.
QString optionsSchluessel(const QString& tag)
{
    const int p = tag.indexOf(QLatin1Char('|'));
    return p < 0 ? QString() : tag.mid(p + 1);
}

QString kaestchenBedingung(int nr, bool angehakt)
{
    // Works the other way round: the unticked box adds the restriction, and ticking "Mit
    // Zahlungen" lifts it.
    if (nr == 1106 && !angehakt) return QStringLiteral("(OPZahlungsart = 'N')");
    return {};
}

QString festBedingungJournal(bool ruecklagenausgaben)
{
    // An empty result clears the fixed condition, so unticking shows all journal rows again.
    return ruecklagenausgaben ? QStringLiteral("(Rücklagenausgabe = TRUE)") : QString();
}

// Special choices get layout numbers right after the list's own: grouping 2 of 1106 gives 1108,
// special list 6 of 1301 gives 1307. For the entries offered, these numbers don't meet any number
// in listenNummern.
int spaltenListe(int nr, int sonderIndex)
{
    if ((nr == 1106 || nr == 1301) && sonderIndex > 0) return nr + sonderIndex;
    return nr;
}

std::optional<berichte::Reportaufruf> listenReport(int nr, int sonderIndex, bool gebaeude, const QString& reportName)
{
    using enum berichte::Reportaufruf;
    switch (nr) {
    case 401: return Kontenliste;
    case 402: return Vorlagenliste;
    case 404: return gebaeude ? JournallisteGebaeude : Journalliste;
    case 705: return reportName == u"BWAP" ? BWAProzent : BWAZeitraum;
    case 706: return SummenSalden;
    case 802: return Dauerbuchungen;
    case 1103: return Adressenliste;
    case 1104: return OPSaldenliste;
    case 1105: return Vorgangsliste;
    case 1106: {
        static const berichte::Reportaufruf gruppen[] = {Rechnungsbuch, RechnungsbuchMonate, RechnungsbuchArten, RechnungsbuchKonten};
        // Must stay ahead of the array access, since the box may report -1 when nothing is
        // selected.
        if (sonderIndex < 0 || sonderIndex > 3) return std::nullopt;
        return gruppen[sonderIndex];
    }
    case 1202: return Mahnwesen;
    case 1203: return Zahlungsverkehr;
    case 1301:
        switch (sonderIndex) {
        case 0: return Wohnungsliste;
        case 1: return Eigentuemerliste;
        case 2: return Mieterliste;
        case 3: return UmlageschluesselIntern;
        // Both occupancy histories share one report, as do the six value histories 7 to 12 below.
        // Index 4 matches no case and falls outside 7 to 12, so it gets no report.
        case 5:
        case 6: return Belegungshistorie;
        default: return sonderIndex >= 7 && sonderIndex <= 12 ? std::optional(Wertehistorie) : std::nullopt;
        }
    default: return std::nullopt;
    }
}

} // namespace listen

namespace listen {

// Only 705 has option groups. The text before the bar in each tag is the label, and
// optionsSchluessel takes the part after it as the key under which the choice is stored.
QList<Optionsgruppe> optionsgruppen(int nr)
{
    if (nr != 705) return {};
    return {{0, {QStringLiteral("Alle Konten"), QStringLiteral("nur Erlös"), QStringLiteral("nur Aufwand")},
             QStringLiteral("\\2&Auswertung nach welcher Kontoart:|KontenlistenKontoart"), QStringLiteral("Einstellung der Kontoart")},
            {1, {QStringLiteral("Zeitraumvergleich"), QStringLiteral("Prozentaufteilung")},
             QStringLiteral("\\2Date&n auswerten als:|KontenlistenBWAArt"), QStringLiteral("Einstellung der Auswertungsart")}};
}

} // namespace listen
