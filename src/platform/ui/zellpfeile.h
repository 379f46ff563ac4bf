#pragma once
// Left or Right on a cell with text whose editor is not open opens the editor, nothing selected
// and the caret before the text (Left) or after it (Right), so that a correction starts where the
// arrow points instead of moving to the next cell. The grids of the windows whose keys give
// this rule call it from their key handling.

#include <Qt>

class QAbstractItemView;
class QKeyEvent;

namespace ui {

// True when the key is used up. A cell that cannot be edited leaves the key to the grid, or
// swallows it when `gesperrtSchlucken` (the letter histories). An editor that is open, a cell
// without text and any modifier leave the key alone.
bool pfeilOeffnetZelle(QAbstractItemView* ansicht, int taste, Qt::KeyboardModifiers mod, bool gesperrtSchlucken = false);
bool pfeilOeffnetZelle(QAbstractItemView* ansicht, const QKeyEvent* k, bool gesperrtSchlucken = false);

} // namespace ui
