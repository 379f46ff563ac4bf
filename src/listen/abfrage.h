#pragma once
// DatenErmitteln's text part: the WHERE condition from every selection of the window, in the
// order the window adds them, and the complete statement with its sort.

#include <QDate>
#include <QString>
#include <QVariant>

#include "listen/listenmodus.h"

namespace listen {

// What the window's controls hold when the list is read.
struct Selektion {
    int box[2] = {0, 0};             // list index of the two selection boxes
    QVariant itemData[2];            // item data of the chosen entries (building numbers)
    bool boxAktiv[2] = {true, true}; // visible (or the window not yet shown)
    QString suchsql;                 // the search record's condition
    QString filterText;              // the grid's filter row
    QString gespeicherteSuche;       // the chosen saved query, already checked
    bool kaestchen0 = false;         // the first check box ticked
    QString nummern;                 // text of the number range field
    bool nummernAktiv = true;
    QDate von, bis;                  // the date range; invalid: empty
};

struct Sortierzustand {
    QString sortFeld;
    QString sortRichtung = QStringLiteral("ASC");
    QString erwSortierung;
    bool erwAn = false;
};

struct Abfrage {
    QString bedingung;
    QString sql;
    QString fehlerwert;   // a range value that is no number for a numeric key
};

// The lists whose extended sort defaults to the list's default order.
bool hatVorgabeSortierung(int nr);
// Default order: an empty extended sort becomes the default, and without a sort column the
// extended sort is switched on.
void vorgabeSortierungAnwenden(const ListenModus& m, Sortierzustand& s);

// The fixed condition in force for the selection (404 by its check box).
QString festBedingung(const ListenModus& m, const Selektion& s);

// The condition and statement for list `m` with the window's selections and sort.
Abfrage abfrageBilden(const ListenModus& m, const Selektion& s, const Sortierzustand& sort);

// The sort as the grid header and the printout read it.
QString sortierungsText(const Sortierzustand& s);

} // namespace listen
