#pragma once
// Grids whose cell cursor stands on input cells only: the columns shown for reading (a meter's
// name, an account, an actual value) never take it, by no key and no click. Every move goes to
// the next cell that takes input in its direction (nimmtEingabe, naechsteEingabe); where a row
// has none left that way, the cursor stays where it is. A click on a locked cell chooses its row
// and takes the nearest input of that row. A row without any input is left to the grid as it is,
// so that a grid shown for reading only still chooses its rows. The highlight goes with the
// cursor, whichever way it came.

#include "platform/ui/gridtasten.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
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
// The input the cursor takes for the mouse at `stelle` (of the viewport) on a locked cell of a
// row that has input: the row's nearest input; invalid elsewhere.
QModelIndex gesperrtZiel(const QTableView* ansicht, const QPoint& stelle);
// A double click on a locked cell of a row that has input: the grid takes the focus and the
// row's nearest input becomes current. True when the click is used up so.
bool gesperrtGeklickt(QTableView* ansicht, const QMouseEvent* e);
// The keys that move the cell cursor.
bool bewegtZeiger(int taste);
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
    // With Ctrl a key moves the cursor without the highlight in a grid that chooses several cells;
    // here the highlight goes with it as it does without Ctrl (Ctrl+Home, Ctrl+End).
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& i, const QEvent* e = nullptr) const override
    {
        if (e && e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<const QKeyEvent*>(e);
            if ((k->modifiers() & Qt::ControlModifier) && bewegtZeiger(k->key())) {
                const QKeyEvent ohne(QEvent::KeyPress, k->key(), k->modifiers() & ~Qt::ControlModifier);
                return Basis::selectionCommand(i, &ohne);
            }
        }
        return Basis::selectionCommand(i, e);
    }
    // A press on a locked cell is one on the input the cursor takes there: the highlight, and a
    // drag from there, start at that input.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QModelIndex ziel = gesperrtZiel(this, e->position().toPoint());
        if (!ziel.isValid()) {
            Basis::mousePressEvent(e);
            return;
        }
        if (this->focusPolicy() & Qt::ClickFocus) this->setFocus(Qt::MouseFocusReason);
        anderswo(e, ziel, [this](QMouseEvent* dort) { Basis::mousePressEvent(dort); });
        if (this->hasAutoScroll()) this->scrollTo(ziel);
    }
    // Let go over a locked cell, the mouse is let go where the cursor stands (the drag went no
    // further): the highlight stays with the cursor.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QModelIndex jetzt = this->currentIndex();
        if (!jetzt.isValid() || !gesperrtZiel(this, e->position().toPoint()).isValid()) {
            Basis::mouseReleaseEvent(e);
            return;
        }
        anderswo(e, jetzt, [this](QMouseEvent* dort) { Basis::mouseReleaseEvent(dort); });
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

private:
    // `e` as it would be over the middle of cell `i`, handed to `tun`.
    template <class Tun>
    void anderswo(QMouseEvent* e, const QModelIndex& i, Tun tun)
    {
        const QPoint stelle = this->visualRect(i).center();
        QMouseEvent dort(e->type(), stelle, this->viewport()->mapToGlobal(stelle), e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
        dort.setTimestamp(e->timestamp());
        tun(&dort);
        e->setAccepted(dort.isAccepted());
    }
};

} // namespace ui
