#pragma once
// The rules every editable grid shares for deleting rows, for what was typed into a cell and for
// moving on or leaving the grid by Enter, and which Enter moves on as Tab in the windows that make
// it one: the windows call these rather than testing keys or editors themselves.

#include <QList>
#include <QModelIndex>
#include <Qt>

class QAbstractItemView;
class QKeyEvent;
class QTableView;
class QWidget;

namespace ui {

// The modifiers the user holds with a key. The numeric keypad's flag is none: its arrows, Home,
// End, Enter, Del and digits are the same keys as the others, and a test for a key with no
// modifier takes them too.
Qt::KeyboardModifiers umschaltung(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers umschaltung(const QKeyEvent* k);

// Del together with Shift, Ctrl or Alt: the key that deletes a grid's current row where its
// window gives it. The numeric keypad's Del (NumLock off) carries the keypad flag, which is no
// modifier: that Del is a plain Del.
bool entfMitUmschalt(const QKeyEvent* k);
// The same from a key-down event's key code and shift state (1 Shift, 2 Ctrl, 4 Alt).
bool entfMitUmschalt(int KeyCode, int Shift);
// Del with no Shift, Ctrl or Alt, from the keypad too: left to the grid, which deletes only the
// rows the user selected by their row selectors.
bool entfAllein(const QKeyEvent* k);

// The rows the user selected whole (by their row selectors), ascending; empty when none is. A cell
// that is merely current selects no row.
QList<int> gewaehlteZeilen(const QAbstractItemView* ansicht);

// The open cell editor hands what it holds to the grid, as Enter does, and closes: the step a
// save, a row change or closing the window takes first, so that what the user sees typed is
// what is written. True when an editor was open.
bool zelleUebernehmen(QAbstractItemView* ansicht);
// The open cell editor closes and what it holds is dropped, as Esc does. True when one was open.
bool zelleVerwerfen(QAbstractItemView* ansicht);

// Enter in column `spalte` of the grid's last row leaves the grid for a button: what the cell's
// editor holds is taken into the row first, so that the window's rules for a changed row have run
// (they may enable a button), and then the focus goes to the first of `knoepfe` that is enabled.
// True when the key is used up; anywhere else Enter is left to the grid and its window. An open
// editor has queued its own hand-over on this key, so the focus moves once that has run.
bool enterZumKnopf(QAbstractItemView* ansicht, const QKeyEvent* k, int spalte, const QList<QWidget*>& knoepfe);

// Where Enter moves on as Tab in a grid.
enum class EnterTab {
    AmEnde,     // only in the last column shown of the last row; elsewhere the grid keeps its Enter
    Ueberall,   // in every cell: the grids of the windows that make every Enter a Tab
};
// Enter (the keypad's too) moves on as Tab does: what the cell's editor holds is taken into the
// row first (the window's rules for a changed row run, a row added there included), then the grid
// does what its Tab does from there. From an open cell that is the next cell, opened; from a cell
// not being edited it is the grid's own move, which in a grid whose Tab goes between controls
// leaves the grid. The key may come from the open editor before or after the grid's own hand-over
// of it. True when the key is used up; false where `wo` leaves Enter to the grid and its window.
bool enterAlsTab(QAbstractItemView* ansicht, const QKeyEvent* k, EnterTab wo = EnterTab::AmEnde);

// Enter, the keypad's too, with neither Shift, Ctrl nor Alt: the Enter that moves on as Tab in the
// windows that make it one. The keypad's Enter carries the keypad flag, which is no modifier.
bool enterAllein(const QKeyEvent* k);

// The cells of column `spalte` take at most `laenge` characters, typed or pasted (0: no limit),
// whatever delegate makes their editor: the limit of a text field for the cells that write it.
void zellLaengeSetzen(QAbstractItemView* ansicht, int spalte, int laenge);
int zellLaenge(const QAbstractItemView* ansicht, int spalte);

// Whether the cell can take the cell cursor of a grid whose cursor stands on input cells only:
// editable, its row and its column shown.
bool nimmtEingabe(const QTableView* ansicht, const QModelIndex& zelle);
// The next such cell from row `zeile`, column `spalte` in `richtung` (1 on, -1 back): within the
// row, or `weiter` on into the next rows and round from the last to the first, back to the cell
// itself at the most. `spalte` may stand just before the first column or after the last, for a
// row searched from its start or its end. Invalid when there is none.
QModelIndex naechsteEingabe(const QTableView* ansicht, int zeile, int spalte, int richtung, bool weiter);

} // namespace ui
