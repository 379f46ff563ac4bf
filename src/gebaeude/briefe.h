#pragma once
// Printing the letters of the building window and the increase assistant: one letter per row of
// a query, the current letter template merged with each row, and a letter-history entry when
// the letter concerns one flat or one building.
#include <QObject>
#include <QString>

#include "reports/reportaufrufe.h"

namespace gebaeude {

struct BriefAuftrag {
    berichte::Reportaufruf aufruf = berichte::Reportaufruf::WohnungBrief;   // the letter's report
    QString abfrage;          // one row per letter, fields named Table.Field
    QString bemerkung;        // remark proposed for the history entry
    QString historieArt;      // "W", "E", "M"; empty: no history entry is offered
    int adressNr = 0;         // with "W": the addressee; 0 takes the first letter row's
    int wohnungNr = 0;        // with "W": Wohnung.Nr
    int gebaeudeNr = 0;       // with "E"/"M": Objekt.Nr
};

// Runs the print dialog and the output until it ran without the designer; false when the user
// cancelled the print dialog or the query failed (with its message). A letter with a history kind
// offers the history in the print dialog with the remark proposed; the entry is written when the
// user ticked it.
bool BriefDrucken(const BriefAuftrag& a, QObject* fenster);

} // namespace gebaeude
