#pragma once
// Inner parts of the grid: the model over the row source, the view, the heading with the filter
// bar and the footer strip. Shared by the grid, the drop-down, the list and the combo.

#include "platform/ui/tdbgrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace ui {

class GridModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModell(TDBGrid* g) : QAbstractTableModel(g), m_g(g) {}
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    void neu();
    bool canFetchMore(const QModelIndex& p) const override;
    void fetchMore(const QModelIndex& p) override;
    // Reads the source to row `bis` (to its end with -1).
    void laden(qint64 bis);
    // Columns changed; the row count is taken again from what the source knows.
    void spaltenNeu();
    QVariant rohwert(qint64 zeile, int spalte) const;
private:
    TDBGrid* m_g;
    qint64 m_zeilen = 0;
};

class FilterKopf : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterKopf(TDBGrid* g);
    QSize sizeHint() const override;
    void felderAnordnen();
    void felderAnlegen();
    QLineEdit* feld(int logisch) const;
    int filterHoehe() const;
    int kopfHoehe() const;
protected:
    void paintSection(QPainter* p, const QRect& r, int logisch) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logisch) const override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
private:
    TDBGrid* m_g;
    std::vector<QLineEdit*> m_felder;
};

class FussLeiste : public QWidget {
    Q_OBJECT
public:
    explicit FussLeiste(TDBGrid* g);
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
private:
    TDBGrid* m_g;
};

class GridAnsicht : public QTableView {
    Q_OBJECT
public:
    explicit GridAnsicht(TDBGrid* g);
    void keyboardSearch(const QString&) override {}
    bool bearbeitet() const { return state() == QAbstractItemView::EditingState; }
    // The editor of the current cell while it is open.
    QWidget* zellEditor() const { return bearbeitet() ? indexWidget(currentIndex()) : nullptr; }
    // Closes the open cell editor, writing what it holds (or dropping it).
    void zelleSchliessen(bool schreiben);
    int inhaltsBreite(int spalte) const { return sizeHintForColumn(spalte); }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& s, const QItemSelection& d) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    TDBGrid* m_g;
    QWidget* m_ecke = nullptr;         // the corner cell above the record selectors
};

} // namespace ui
