#pragma once
// The column layouts of every list kind, by list number.

#include <QString>

namespace db {
class Recordset;
}
namespace ui {
class TDBGrid;
class TDBCombo;
}

// Sets up the columns of a grid, drop-down (grid family) or list (list family) bound to `Rs`:
// visibility by the list's field list, heading styles, formats by field type, the sort marker
// of `SortFeld`, then the list's own settings. Reads no data, reports nothing; a setting that
// names a missing column or one the control family lacks is skipped.
void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBGrid* Grid, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart);
// The same for a combo (list family).
void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBCombo* Combo, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart);

// The field list of a list number (empty when the list has none).
QString GridFeldliste(int Art, int Unterart);
// Whether the list's settings give any of its columns a width of its own (a share of the grid).
bool GridEigeneBreiten(int Art, int Unterart);

// Widens the shown columns of a grid to the texts of the rows read so far, never beyond `Grenze`
// pixels and never narrower than they are, so that numbers and names are not cut.
void SpaltenNachInhaltVerbreitern(ui::TDBGrid* Grid, int Grenze);
// The same only as far as the grid has room (once it is shown), so that every column stays in view.
void SpaltenImRaumNachInhalt(ui::TDBGrid* Grid, int Grenze);
// A list whose columns have widths of their own, set as shares of a grid `Basis` pixels wide (0:
// as wide as now): it keeps them as shares of its width; a figure gets what it needs beyond its
// share, a cut name only the room the others do not need (ui::TDBGrid::anteileEinpassen).
void SpaltenAnteileImRaum(ui::TDBGrid* Grid, int Grenze, int Basis = 0);
