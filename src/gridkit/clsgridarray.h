#pragma once
// The wrapper of an array-fed grid: sorts the array itself on a header click and keeps the sort
// in TORVALA.INI; only a filter change goes back to the owner (GridNeuSelektieren).

#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {
class TDBGrid;
class XArrayDB;
}

class clsGridArray : public QObject {
    Q_OBJECT
public:
    explicit clsGridArray(QObject* parent = nullptr) : QObject(parent) {}

    void theGrid(ui::TDBGrid* grid, const QString& INISuchspalteSektion, const QString& INISuchspalteWert = QString(),
                 const QString& DruckTitel = QString(), const QString& HilfsText = QString(), bool SortVorgabe = false,
                 bool SortSperre = false);
    QString FilterSuchText() const { return m_filter; }
    QString SortCaption() const { return m_sortCaption; }
    QString SortRichtung() const { return m_sortRichtung; }
    QString Tipppuffer() const { return m_puffer; }

    void Grid_HeadClick(int ColIndex);
    void Grid_PostEvent(int MsgId);
    void Grid_KeyDown(int& KeyCode, int Shift);
    void Grid_KeyPress(int& KeyAscii);
    void Grid_RowColChange();
    void Grid_FetchCellTips(int ColIndex, int RowIndex, QString& CellTip);
    void Grid_FetchScrollTips(int ColIndex, int ScrollBar, QString& ScrollTip);
    void Grid_MouseUp(int Button, int Shift, float X, float Y);

    QString filterBedingung() const;

signals:
    void GridNeuSelektieren();

private:
    ui::XArrayDB* array() const;
    void sortieren(int spalte);

    QPointer<ui::TDBGrid> m_grid;
    QString m_filter, m_sortCaption, m_sortRichtung, m_puffer, m_hilfe, m_druckTitel, m_abschnitt, m_sortSchluessel;
    bool m_sortSperre = false;
};
