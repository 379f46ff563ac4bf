/*
 * Holds the fixed descriptions of the five master data kinds and derives the window's texts from
 * them. One static table gives each kind's query, key and names, another lists the tools with the
 * kinds that show them. Callers look up a Modus by its number and pass it to the functions that
 * build list queries; the tool functions take the number itself. Nothing changes after the first
 * call, so results depend only on the arguments.
 */
#include "stamm/modus.h"

#include <array>

namespace stamm {

namespace {

// The initialisers are positional and must follow the member order of Modus: a new member in the
// middle of the struct shifts every text after it. The client has an empty ReportListe because it
// has no list report.
const std::array<Modus, 5>& tabelle()
{
    static const std::array<Modus, 5> t = {{
        {ArtKonten, QStringLiteral("Konten"), QStringLiteral("SELECT * FROM Konten "), QStringLiteral("KontoNr"),
         QStringLiteral("Kontenliste"), QStringLiteral("Kontenmaske"), QStringLiteral("Konten"),
         QStringLiteral("Bezeichnung"), QStringLiteral("KontoKarte"), QStringLiteral("Konto"), 420, QStringLiteral("Konten")},
        {ArtVorlagen, QStringLiteral("Vorlagen"), QStringLiteral("SELECT * FROM Buchungsvorlagen"), QStringLiteral("Nr"),
         QStringLiteral("Vorlagenliste"), QStringLiteral("Vorlagenmaske"), QStringLiteral("Vorlagen"),
         QStringLiteral("Buchungstext"), QStringLiteral("Vorlage"), QStringLiteral("Vorl"), 460,
         QStringLiteral("Buchungsvorlagen")},
        {ArtPersonenkonten, QStringLiteral("Personenkonto"), QStringLiteral("SELECT * FROM Personenkonten"),
         QStringLiteral("OPKontoNr"), QStringLiteral("OPKontenliste"), QStringLiteral("Personenkontenmaske"),
         QStringLiteral("Adressen"), QStringLiteral("Suchname"), QStringLiteral("OPAdr"), QStringLiteral("OPAdr"), 430,
         QStringLiteral("Personenkonten")},
        {ArtOPVorgang, QStringLiteral("OP-Vorgang"), QStringLiteral("SELECT * FROM OPVorgang"), QStringLiteral("VorgangsNr"),
         QStringLiteral("OPVorgangListe"), QStringLiteral("OPVorgangmaske"), QStringLiteral("OPVorgang"),
         QStringLiteral("VorgangsNr"), QStringLiteral("OPVorg"), QStringLiteral("OPVorg"), 450, QStringLiteral("OPVorgang")},
        {ArtMandant, QStringLiteral("Mandant"), QStringLiteral("SELECT * FROM Mandant"), QStringLiteral("MandantNr"),
         QStringLiteral("Mandantliste"), QStringLiteral("Mandantenmaske"), QStringLiteral("Mandant"),
         QStringLiteral("Suchname"), QStringLiteral("Mandant"), QString(), 470, QStringLiteral("Mandant")},
    }};
    return t;
}

// The texts are narrow literals with umlauts, read back through fromUtf8, so this source has to
// stay in UTF-8. In a separator only `arten` counts.
struct Werkzeug {
    const char* name;   // nullptr: separator
    const char* caption;
    const char* icon;
    const char* tipp;
    const char* tasten;
    QList<int> arten;
};

const QList<Werkzeug>& werkzeuge()
{
    // The numbers are the MaskenArt values; a further kind has to be added here as well, or it
    // gets no tools. The order of the entries is the order of the tools.
    const QList<int> alle = {1, 3, 6, 7, 107}, ohneMandant = {1, 3, 6, 7};
    static const QList<Werkzeug> w = {
        {"Neu", "Neu<F9>", "", "Neuen Datensatz eingeben", "F9", alle},
        {"Ändern", "Änd&ern", "", "Aktuellen Datensatz ändern", "Alt+E", alle},
        {"Löschen", "&Löschen", "", "Aktuellen Datensatz löschen", "Alt+L", ohneMandant},
        {nullptr, "", "", "", "", ohneMandant},
        {"Suchen", "Suche<F3>", "", "Datensuche aufrufen", "F3", ohneMandant},
        {"Kontoblatt", "&Kontoblatt", "", "Kontoblatt für das aktuelle Konto anzeigen", "Alt+K", {1, 6}},
        {"OPAufteilung", "&OP-Aufteilg", "OPAufteilung", "OP-Aufteilung für das aktuelle Personenkonto anzeigen", "Alt+O", {6}},
        {"OPBrief", "&Brief", "Brief", "Brief für das aktuelle Personenkonto ausgeben", "Alt+B", {6}},
        {"OPMahn", "&Mahnung", "Briefmahnung", "Mahnung für das aktuelle Personenkonto ausgeben", "Alt+M", {6}},
        {"EMail", "E-M&ail", "Email", "Eine E-Mail für den aktuellen Kunden erstellen und versenden", "Alt+A", {6}},
        {"Drucken", "&Drucken", "", "Aktuellen Datensatz einzeln ausdrucken", "Alt+D", alle},
        {"Listen", "Lis&ten", "Drucken", "Aktuelle Daten als Liste ausdrucken", "Alt+T", ohneMandant},
        {nullptr, "", "", "", "", {3}},
        {"Nr + 1", "", "PfeilUnten", "Vorlagen-Nr mit nächster Vorlage tauschen", "", {3}},
        {"Nr - 1", "", "PfeilOben", "Vorlagen-Nr mit vorheriger Vorlage tauschen", "", {3}},
        {nullptr, "", "", "", "", alle},
        {"Schließen", "", "", "Arbeitsfenster schließen", "", alle},
    };
    return w;
}

} // namespace

// Gives "MenuKontenMaske.cb2" for accounts and "MenuPersonenkontoV2Maske.cb2" for person accounts,
// the one kind with the V2 name.
QString Modus::Menudatei() const
{
    return QStringLiteral("Menu") + MaskenTitel
        + (MaskenArt == ArtPersonenkonten ? QStringLiteral("V2Maske.cb2") : QStringLiteral("Maske.cb2"));
}

// The pointer leads into the static table: it stays valid while the program runs and is not the
// caller's to delete. Callers with an unchecked kind must test for null.
const Modus* modus(int art)
{
    for (const Modus& m : tabelle())
        if (m.MaskenArt == art) return &m;
    return nullptr;
}

// Tools are joined by '|' and their five fields by ';', so neither character may occur in a tool
// text. A separator is an empty item and shows as two bars in a row, as between "Drucken" and
// "Schließen" for the client. An unknown kind gives an empty text.
QString werkzeugListe(int art)
{
    QStringList items;
    for (const Werkzeug& w : werkzeuge()) {
        if (!w.arten.contains(art)) continue;
        if (!w.name) {
            items << QString();
            continue;
        }
        items << QStringList{QString::fromUtf8(w.name), QString::fromUtf8(w.caption), QString::fromUtf8(w.icon),
                             QString::fromUtf8(w.tipp), QString::fromUtf8(w.tasten)}
                     .join(u';');
    }
    return items.join(u'|');
}

// Uses the same filter and order as werkzeugListe, so position i here names item i there. The
// client gets "Neu", "Ändern", "Drucken", an empty name and "Schließen".
QStringList werkzeugNamen(int art)
{
    QStringList namen;
    for (const Werkzeug& w : werkzeuge())
        if (w.arten.contains(art)) namen << (w.name ? QString::fromUtf8(w.name) : QString());
    return namen;
}

// Values outside the range are replaced, not clamped: 5 and 70 are kept, while 4 and 71 both
// become 30.
double suchlisteBreite(double prozent)
{
    return prozent < 5 || prozent > 70 ? 30.0 : prozent;
}

QString listenSQL(const Modus& m, const QString& suchsql, const QString& filter, const QString& sortFeld,
                  const QString& richtung, QString* bedingung)
{
    QStringList teile;
    // Blank conditions are left out, so no empty brackets reach the query. "A = 1 OR B = 2" with
    // the filter "C = 3" becomes "(A = 1 OR B = 2) AND (C = 3)".
    if (!suchsql.trimmed().isEmpty()) teile << QStringLiteral("(") + suchsql + QStringLiteral(")");
    if (!filter.trimmed().isEmpty()) teile << QStringLiteral("(") + filter + QStringLiteral(")");
    const QString b = teile.join(QStringLiteral(" AND "));
    // Also written when empty, which clears a condition left from an earlier call.
    if (bedingung) *bedingung = b;
    // `sortFeld` must not be empty, since ORDER BY is always added. It needs no table prefix
    // because each GrundSQL reads a single table.
    return m.GrundSQL + (b.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b) + QStringLiteral(" ORDER BY ")
        + sortFeld + u' ' + richtung;
}

QString listenSQLOhneBedingung(const Modus& m)
{
    // Built from the table's own texts alone, so a faulty search, filter or sort field cannot make
    // it fail too.
    return m.GrundSQL + QStringLiteral(" ORDER BY ") + m.SchluesselFeld + QStringLiteral(" ASC");
}

} // namespace stamm
