#pragma once
// The rules every editable grid shares for deleting rows and for what was typed into a cell:
// the windows call these rather than testing keys or editors themselves.

#include <QList>
#include <Qt>

class QAbstractItemView;
class QKeyEvent;

namespace ui {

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

} // namespace ui
