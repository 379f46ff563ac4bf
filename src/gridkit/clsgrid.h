#pragma once
// The wrapper of a bound data grid: header sort, filter bar, stored layout, keys, type-ahead,
// tips, help line, table pop-up and marking of all rows. It never queries the data itself: the
// owner answers GridNeuSortieren / GridNeuSelektieren with a new query and theGridRs.

#include "platform/db/recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {
class TDBGrid;
class C1Elastic;
class Column;
}

// A number typed into a filter cell in the form the engine compares its numbers as text.
QString filterZahl(const QString& text);

class clsGrid : public QObject {
    Q_OBJECT
public:
    explicit clsGrid(QObject* parent = nullptr) : QObject(parent) {}

    void theGrid(ui::TDBGrid* grid, const db::Recordset& mRS, const QString& mSortFeld, const QString& mSortRichtung,
                 const QString& DruckTitel = QString(), const QString& HilfsText = QString(),
                 bool ErweiterteSortierung = false);
    void theGridRs(const db::Recordset& rs, const QString& DruckTitel = QString());
    void theGridHilfeC1Elastic(ui::C1Elastic* panel, const QString& mHilfsText);

    QString FilterSuchText() const { return m_filter; }
    QString GridSortFeld() const { return m_sortFeld; }
    QString GridSortRichtung() const { return m_sortRichtung; }
    QString GridSuchFeld() const { return m_suchFeld; }
    QString Tipppuffer() const { return m_puffer; }

    // The grid's events.
    void Grid_HeadClick(int ColIndex);
    void Grid_PostEvent(int MsgId);
    void Grid_KeyDown(int& KeyCode, int Shift);
    void Grid_KeyPress(int& KeyAscii);
    void Grid_RowColChange();
    void Grid_SelChange();
    void Grid_FetchCellTips(int ColIndex, int RowIndex, QString& CellTip);
    void Grid_FetchScrollTips(int ColIndex, int ScrollBar, QString& ScrollTip);
    void Grid_MouseUp(int Button, int Shift, float X, float Y);

    // The filter condition over the grid's filter texts.
    QString filterBedingung() const;
    // What the help line shows for a column: "Sucheingabe für: " (in the filter bar) or
    // "Dateneingabe: " and the column's caption on one line.
    static QString spaltenHilfe(const ui::Column* c, bool filter);
    // Writes the reference width into the first column and stores the layout under LayoutName.
    void LayoutSpeichern();

signals:
    void GridNeuSortieren();
    void GridNeuSelektieren();

private:
    QString sortAusdruck(const ui::Column& c) const;
    void markenRaumGeben(int spalte);
    int feldTyp(const QString& feld) const;
    void hilfeSchreiben(const QString& text, bool ruhe);
    // spaltenHilfe of the current column.
    QString feldText() const;
    void alleMarkieren();

    QPointer<ui::TDBGrid> m_grid;
    QPointer<ui::C1Elastic> m_panel;
    db::Recordset m_rs;
    QString m_filter, m_sortFeld, m_sortRichtung, m_suchFeld, m_puffer, m_hilfe, m_ersatzHilfe, m_druckTitel;
    bool m_erweiterteSortierung = false;
};
