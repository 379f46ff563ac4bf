#pragma once
// A plain table whose columns have widths of their own, each a share of the table's width (the
// room of its rows): laid out once the table has its room, again as its width changes or rows
// come, until the user sizes a column himself. The room the shares leave goes to a column whose
// heading or cells they cut; a figure still too wide is drawn by the rule of zahlenraum.h, which
// the table's cells take from their delegate.

#include <QObject>
#include <QPointer>
#include <vector>

class QTableView;

namespace ui {

// Columns as wide as their shares made them (`breiten`), and what each needs to show its heading
// and cells whole (`bedarf`). The room beside them (`frei`) and what a column has beyond its need
// go to the columns that cut their texts, in column order, as far as each needs; no column gives
// up more than it has beyond its need, and none is cut that the room can make whole. The widths
// given back sum to at most those passed and `frei`.
std::vector<int> spielraumVerteilen(std::vector<int> breiten, const std::vector<int>& bedarf, int frei);

class SpaltenAnteile : public QObject {
public:
    // anteile: per column by its index (a hidden column's is passed over; columns beyond the list
    // keep their widths). bisZumRand: the last shown column reaches the right edge, its share at
    // least. Owned by the table.
    SpaltenAnteile(QTableView* tabelle, std::vector<double> anteile, bool bisZumRand);
    // Lays the shares out now, as long as the user has not sized a column.
    void anwenden();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Once, in the next turn of the loop, however often asked.
    void spaeterAnwenden();
    // Held as an object: a table deleting its children (this among them) is no longer a table.
    QTableView* tabelle() const;
    bool m_ausstehend = false;
    QPointer<QObject> m_tabelle;
    std::vector<double> m_anteile;
    bool m_bisZumRand = false;
    bool m_setzend = false;
    bool m_vomBenutzer = false;
    int m_breite = -1;   // the width last laid out for
};

} // namespace ui
