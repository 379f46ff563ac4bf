#pragma once
// The selection set-ups of the list window, one table per list: what the two selection boxes
// hold and which rows each entry selects, the check boxes with their stored keys, and the
// conditions built from them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "reports/reportaufrufe.h"

namespace listen {

enum class Auswahlart {
    Keine,      // the box is hidden
    Fest,       // fixed entries after "Alle", each with its condition
    Gebaeude,   // "Alle", then the buildings; the entry's building number selects
    Zeitraum,   // the period box: sets the date range, adds no condition itself
    Sonder,     // special selection or grouping: changes the list, adds no condition
    Monate,     // first or last month of a month range
};

struct Auswahlbox {
    Auswahlart art = Auswahlart::Keine;
    QString tag;                 // "\2" and the label
    QString tooltip;
    QStringList eintraege;       // after "Alle" (Fest) or all entries (Sonder, Monate)
    QStringList bedingungen;     // Fest: one per entry of `eintraege`
    QString gebaeudeFeld;        // Gebaeude: the compared column
};

// Box 0 or 1 of list `nr`. The period and month boxes get their entries from the window
// (periodenEintraege, monatsEintraege).
Auswahlbox auswahlbox(int nr, int box);

// The condition of entry `index` (list index of the box; 0 adds nothing), without parentheses.
// For a building box `itemData` is the building's Nr. Empty when the entry selects nothing.
QString auswahlBedingung(const Auswahlbox& b, int index, const QVariant& itemData);

struct Kontrollkaestchen {
    int index = 0;
    QString caption;
    QString tooltip;
    QString tag;      // the key is the tag without its first character; empty: not stored
};

// The check boxes a list shows.
QList<Kontrollkaestchen> kontrollkaestchen(int nr);

// The key under which a check box or option group is stored; empty when it is not stored.
QString kaestchenSchluessel(const QString& tag);
QString optionsSchluessel(const QString& tag);

// The condition a ticked (or unticked) first check box adds, and the fixed condition it sets.
QString kaestchenBedingung(int nr, bool angehakt);
// List 404: the fixed condition by "Rücklagenausgaben".
QString festBedingungJournal(bool ruecklagenausgaben);

// The special lists of 1301 and the groupings of 1106: layout number.
int spaltenListe(int nr, int sonderIndex);
// The report a list prints with: by list, special list or grouping (sonderIndex), the building
// chosen in the journal (404) and the evaluation's report name (705: "BWAZ" or "BWAP"). None
// for the lists that do not print (801, the crosstab of 1301).
std::optional<berichte::Reportaufruf> listenReport(int nr, int sonderIndex, bool gebaeude, const QString& reportName);

// The seven kinds of open item, by OPHausVorgang.
QStringList opArten();
// Row 1..7 of an OPHausVorgang code; 0 for any other.
int opArtZeile(const QString& code);

} // namespace listen

namespace listen {

struct Optionsgruppe {
    int index = 0;
    QStringList optionen;
    QString tag;   // label before "|", stored key after it
    QString tooltip;
};
// The option groups a list shows.
QList<Optionsgruppe> optionsgruppen(int nr);

} // namespace listen
