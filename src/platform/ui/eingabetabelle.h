#pragma once
// Grids whose cell cursor stands on input cells only: the columns shown for reading (a meter's
// name, an account, an actual value) never take it, by no key and no click. Every move goes to
// the next cell that takes input in its direction (nimmtEingabe, naechsteEingabe); where a row
// has none left that way, the cursor stays where it is. A click on a locked cell chooses its row
// and takes the nearest input of that row. A row without any input is left to the grid as it is,
// so that a grid shown for reading only still chooses its rows.

#include "platform/ui/gridtasten.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <utility>

namespace ui {

// The input cell of row `zeile` nearest to column `spalte` (of two as near, the one before),
// invalid when the row has none.
QModelIndex naechsteEingabeDerZeile(const QTableView* ansicht, int zeile, int spalte);
// The moves of the cell cursor, as the rule tells them apart.
enum class Zug { Weiter, Zurueck, Rechts, Links, Anfang, Ende, Sonst };
// Where a move of the cell cursor from `jetzt` ends, `ziel` being where the grid itself would
// have gone; `jetzt` itself where there is no input in the move's direction.
QModelIndex eingabeZiel(const QTableView* ansicht, Zug zug, const QModelIndex& jetzt, const QModelIndex& ziel);
// A press of the mouse on a locked cell of a row that has input: the grid takes the focus and
// the row's nearest input becomes current. True when the press is used up so.
bool gesperrtGeklickt(QTableView* ansicht, const QMouseEvent* e);
// After a row selector chose its row, the current cell goes to the row's first input; the row
// stays selected.
void zeilenkopfAufEingabe(QTableView* ansicht, int zeile);

template <class Basis>
class NurEingaben : public Basis {
public:
    template <class... Args>
    explicit NurEingaben(Args&&... args)
        : Basis(std::forward<Args>(args)...)
    {
        // Connected after the view's own handling of the row selector, so this runs once the
        // row is chosen.
        QObject::connect(this->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int z) { zeilenkopfAufEingabe(this, z); });
        QObject::connect(this->verticalHeader(), &QHeaderView::sectionEntered, this, [this](int z) { zeilenkopfAufEingabe(this, z); });
    }

protected:
    QModelIndex moveCursor(QAbstractItemView::CursorAction aktion, Qt::KeyboardModifiers mod) override
    {
        const QModelIndex jetzt = this->currentIndex();
        Zug zug = Zug::Sonst;
        switch (aktion) {
        case QAbstractItemView::MoveNext: zug = Zug::Weiter; break;
        case QAbstractItemView::MovePrevious: zug = Zug::Zurueck; break;
        case QAbstractItemView::MoveRight: zug = Zug::Rechts; break;
        case QAbstractItemView::MoveLeft: zug = Zug::Links; break;
        case QAbstractItemView::MoveHome: zug = Zug::Anfang; break;
        case QAbstractItemView::MoveEnd: zug = Zug::Ende; break;
        default: break;
        }
        return eingabeZiel(this, zug, jetzt, Basis::moveCursor(aktion, mod));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!gesperrtGeklickt(this, e)) Basis::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (!gesperrtGeklickt(this, e)) Basis::mouseDoubleClickEvent(e);
    }
    // A drag over locked cells does not take the cursor there either.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() != Qt::NoButton) {
            const QModelIndex i = this->indexAt(e->position().toPoint());
            if (i.isValid() && !nimmtEingabe(this, i) && naechsteEingabeDerZeile(this, i.row(), i.column()).isValid()) return;
        }
        Basis::mouseMoveEvent(e);
    }
};

} // namespace ui
