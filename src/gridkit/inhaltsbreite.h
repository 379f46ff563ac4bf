#pragma once
// Columns as wide as what they show: their heading and their entries.

namespace ui {
class TDBGrid;
}

namespace gridkit {

// Widens each visible column of `liste` to its heading and its longest entry (the first 2000
// rows, read on for it), at most to `grenze` pixels. A column already that wide keeps its width.
void SpaltenAufInhalt(ui::TDBGrid* liste, int grenze);

} // namespace gridkit
