#pragma once
// The value lists of coded columns: stored codes shown as German words.

namespace ui {
class ValueItems;
}

// Appends the items of code list `Werteart` (1 to 9) to the list chosen by `IstGrid` (Spalte for
// the grid family, DropDownSpalte for a combo) and switches translation on. Nothing for a
// missing list or another Werteart.
void WerteListenEinrichten(ui::ValueItems* Spalte, ui::ValueItems* DropDownSpalte, bool IstGrid, int Werteart);
