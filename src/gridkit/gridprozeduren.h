#pragma once
// Shared procedures around grids, drop-downs and combos: stored layouts, sort heading styles,
// red negatives, the account combo's text and the footer sums.

#include <QString>
#include <functional>

namespace db {
class Recordset;
}
namespace ui {
class Column;
class TDBGrid;
class TDBCombo;
class XArrayDB;
}

// The grid layout file of the program folder.
QString GridLayoutDatei();

// The tips of a grid's edges, alike in every grid: the corner (ColIndex and RowIndex below 0; only
// with multiple selection) and the row selector (ColIndex -1). False for a column, whose heading
// and footer tips the grid's class gives with SortierTipp and SummenTipp.
bool RandTipp(const ui::TDBGrid* Grid, int ColIndex, int RowIndex, QString& CellTip);
QString SortierTipp(const QString& Spalte, const QString& Sortierung);
QString SummenTipp(const QString& Spalte, const QString& Wert);

// Points the control at the layout file and `LayoutName`, loads that layout when the file has
// it (else clears the columns and NichtGeladen stays true) and reads the stored sort back; the
// sort arguments keep the caller's values when no column carries a sort heading style.
void LayoutLaden(ui::TDBGrid* Grid, const QString& LayoutName, QString& SortFeld, QString& SortRichtung,
                 bool& NichtGeladen);
void LayoutLaden(ui::TDBCombo* Combo, const QString& LayoutName, QString& SortFeld, QString& SortRichtung,
                 bool& NichtGeladen);

// Makes sure the heading styles "Aufsteigend" and "Absteigend" exist and reads the sorted column
// back (its sort expression and direction).
void SortStileSetzen(ui::TDBGrid* Grid, QString& SortFeld, QString& SortRichtung);
// The combo's twin: the sort expression is the data field alone.
void SortStileSetzenCombo(ui::TDBCombo* Combo, QString& SortFeld, QString& SortRichtung);

// Numeric columns show negative values in red.
void NegativRotSetzen(ui::TDBGrid* Grid, const db::Recordset& Rs);
void NegativRotSetzenCombo(ui::TDBCombo* Combo, const db::Recordset& Rs);

// Shows the account of an account combo as number, a blank and its name.
void KontoAnzeigen(ui::TDBCombo* Combo);

// Footer sums of the currency and double fields; an empty footer where the sum is 0.
void SpaltenSummenRecordset(const db::Recordset& Rs, ui::TDBGrid* Grid);
// Footer sums of the array's amount columns; with `Hervorheben` a zero sum is shown too and the
// footer of the last column is light green.
void SpaltenSummenArray(ui::XArrayDB* Array, ui::TDBGrid* Grid, bool Hervorheben);

// The part of a column's DefaultValue before the first ";" (all of it without one).
QString spaltenAusdruck(const ui::Column& c);

// The arrow and escape keys of a grid with a filter bar: in and out of the filter bar, sideways
// scrolling, end of the marquee. Shared by the bound and the array wrapper.
// The tip of the vertical scroll bar: caption and value of the column in the top row.
void RollTipp(const ui::TDBGrid& grid, int ColIndex, int ScrollBar, QString& ScrollTip);

void FilterleisteTasten(ui::TDBGrid& grid, int& KeyCode, const std::function<void()>& zeileGewechselt);
