#pragma once
// The second box of the invoice book (1106) and of the flat list (1301): groupings of the invoice
// book by month, open-item kind or person account, and the special flat lists of owners,
// tenants, allocation values and histories. Each choice replaces the list's statement.

#include <QString>

#include "listen/listenmodus.h"

namespace listen {

struct Sonderliste {
    QString sortierung;     // becomes the extended sort, switched on; empty: no extended sort
    bool suchen = true;     // the search tool is offered
    bool drucken = true;    // the print tool is offered
};

// Applies choice `k` of list `m.ListenNr` (1106 or 1301) to the mode; 0 gives the plain list back.
// Other lists and choices leave the mode as it is.
Sonderliste sonderlisteAnwenden(ListenModus& m, int k);

} // namespace listen
