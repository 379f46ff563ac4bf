#pragma once
// The first columns of a table stay in place while the others scroll sideways (the left split of
// the old grids): a second view over the same model and selection lies on the table's left part
// and shows only those columns; rows, widths and the vertical scrolling follow the table.
// The table scrolls sideways by whole columns: the first column beside the fixed part (or the
// left edge) always starts there, so no sliver of a column's digits reads as a number.

#include <QObject>
#include <QModelIndex>
#include <QPointer>
#include <vector>

class QAbstractItemView;
class QTableView;

namespace ui {

class FesteSpalten : public QObject {
    Q_OBJECT
public:
    // Keeps the first `anzahl` columns of `tabelle` in place; 0 takes the fixed part away.
    FesteSpalten(QTableView* tabelle, int anzahl);
    ~FesteSpalten() override;
    void setAnzahl(int anzahl);
    int anzahl() const { return m_anzahl; }
    // The view of the fixed part (null while there is none).
    QTableView* ansicht() const { return m_anzahl > 0 ? fest() : nullptr; }
    // Lays the fixed part out again (after the table's columns were rebuilt).
    void anpassen();
    // One whole column to the right (richtung > 0) or to the left, rows left as they are; a
    // current cell in the fixed part goes over to the scrolling part first.
    void blaettern(int richtung);
    // Column `spalte` (logical) starts beside the fixed part, or, where the last columns cannot
    // come that far, the bar stands at its end; also right after the columns were rebuilt or
    // resized, before the table has laid them out itself.
    void anDenRand(int spalte);
    // The cell is in one of the fixed columns (while there are any).
    bool imFestenTeil(const QModelIndex& i) const;
    // The width of the fixed part's shown columns (0 without one).
    int festeBreite() const;
    // The fixed part kept over `ansicht` (null where it has none).
    static FesteSpalten* von(const QAbstractItemView* ansicht);

protected:
    friend class SeitlichHalten;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void spaltenAbgleichen();
    void sichtbarMachen(int spalte);
    // The scrolling part keeps its place through what the current event does to the current cell.
    void stehenLassen();
    // The scroll values at which a column starts beside the fixed part, in order.
    std::vector<int> raster() const;
    // The value of the raster at or beyond `wert` in `richtung` (0: the nearest).
    int einrasten(int wert, int richtung) const;
    // The next value of the raster after `wert` in `richtung` (`wert` itself at the end).
    int naechsterHalt(int wert, int richtung) const;
    int spalteAmRand() const;
    void rasterSetzen(int wert);
    void bereichAusrichten();
    void nachrasten();
    // Held as objects: a table deleting its children is no longer a table, and its model's last
    // signals must not reach it as one.
    QTableView* tabelle() const { return qobject_cast<QTableView*>(m_tabelleObjekt.data()); }
    QTableView* fest() const { return qobject_cast<QTableView*>(m_festObjekt.data()); }
    QPointer<QObject> m_tabelleObjekt;
    QPointer<QObject> m_festObjekt;
    int m_anzahl = 0;
    bool m_abgleich = false;
    bool m_rasten = false;
    bool m_nachrasten = false;
    int m_letzterWert = 0;
    int m_linkeSpalte = -1;   // the column that starts beside the fixed part, -1 at the start
    bool m_halten = false;    // while an event of the user's in the fixed part runs
    int m_haltWert = 0;       // the bar's value it keeps
};

// The rows of `fest`, a view that shows some columns of `tabelle` over or beside it, are the
// table's: the same heights and rows in view, and the table's rule for sizing them by the row
// selectors. A row sized in either view is sized in both, a double click on a row's border fits it
// to the cells of both, the wheel over `fest` scrolls the table; rows inserted, a new font, a sort
// or a reset of the model keep them in step.
void zeilenKoppeln(QTableView* tabelle, QTableView* fest);

// Brings a cell into view without moving the scrolling part where the cell is one of the fixed
// columns: the fixed part shows it already, and a row must not show another column's figures
// beside it than before, whichever key or call of the program made the cell current (the last
// row, the first, a search's hit). Held around the table's own scrolling to the cell.
class SeitlichHalten {
public:
    SeitlichHalten(QTableView* tabelle, const QModelIndex& ziel);
    ~SeitlichHalten();
    SeitlichHalten(const SeitlichHalten&) = delete;
    SeitlichHalten& operator=(const SeitlichHalten&) = delete;

private:
    QPointer<QTableView> m_tabelle;
    int m_wert = -1;   // the bar's value to keep, -1 where the cell is not in the fixed part
};

} // namespace ui
