#pragma once
// The two-dimensional array object behind unbound grids and lists and for data handed between
// windows: bounds per dimension, values by row and column, a comparison type per column, sort.

#include <QObject>
#include <QVariant>
#include <vector>

namespace ui {

// Declared column types (the comparison kind of a column).
enum XTyp : int { xtypFlag = 1, xtypBetrag = 3, xtypDatum = 4, xtypGanzzahl = 6, xtypZahl = 7, xtypText = 9 };

class XArrayDB : public QObject {
    Q_OBJECT
public:
    explicit XArrayDB(QObject* parent = nullptr);

    // Dimension 1 = rows, 2 = columns.
    int LowerBound(int dim) const;
    int UpperBound(int dim) const;
    int Count(int dim) const;

    // New bounds; values whose row and column still exist are kept.
    void ReDim(int ersteZeile, int letzteZeile, int ersteSpalte, int letzteSpalte);
    void Clear();
    // Inserts `anzahl` empty rows before row `vor` (UpperBound + 1 appends).
    void InsertRows(int vor, int anzahl = 1);
    void DeleteRows(int ab, int anzahl = 1);

    QVariant Value(int zeile, int spalte) const;      // outside the bounds: runtime error 9
    void setValue(int zeile, int spalte, const QVariant& wert);

    int DefaultColumnType(int spalte) const;
    void setDefaultColumnType(int spalte, int typ);

    // Sorts rows erste..letzte by one column; reihenfolge 0 ascending, 1 descending; typ as XTyp
    // (0 = the column's declared type). Null sorts before every value.
    void QuickSort(int ersteZeile, int letzteZeile, int spalte, int reihenfolge = 0, int typ = 0);

    // First row from `ab` whose value in `spalte` equals `wert` (text without case); -1 when none.
    int Find(int ab, int spalte, const QVariant& wert) const;

signals:
    // Rows or bounds changed: views bound to the array re-read it.
    void geaendert();

private:
    void pruefen(int zeile, int spalte) const;
    int m_z0 = 0, m_z1 = -1, m_s0 = 0, m_s1 = -1;
    std::vector<std::vector<QVariant>> m_zeilen;
    std::vector<int> m_typen;
};

} // namespace ui
