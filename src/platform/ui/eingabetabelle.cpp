#include "platform/ui/eingabetabelle.h"

#include <QItemSelectionModel>

namespace ui {

QModelIndex naechsteEingabeDerZeile(const QTableView* ansicht, int zeile, int spalte)
{
    const QAbstractItemModel* m = ansicht ? ansicht->model() : nullptr;
    if (!m || zeile < 0 || zeile >= m->rowCount()) return {};
    const int spalten = m->columnCount();
    for (int abstand = 0; abstand <= spalten; ++abstand)
        for (const int s : {spalte - abstand, spalte + abstand})
            if (s >= 0 && s < spalten)
                if (const QModelIndex i = m->index(zeile, s); nimmtEingabe(ansicht, i)) return i;
    return {};
}

QModelIndex eingabeZiel(const QTableView* ansicht, Zug zug, const QModelIndex& jetzt, const QModelIndex& ziel)
{
    if (!ziel.isValid() || nimmtEingabe(ansicht, ziel)) return ziel;
    const QAbstractItemModel* m = ansicht->model();
    // A row shown for reading only is the grid's as it is.
    if (!naechsteEingabeDerZeile(ansicht, ziel.row(), ziel.column()).isValid() && (!jetzt.isValid() || jetzt.row() != ziel.row())) {
        // Tab and Shift+Tab pass over it to the next row with input, as they would over a column.
        if (jetzt.isValid() && (zug == Zug::Weiter || zug == Zug::Zurueck))
            if (const QModelIndex i = naechsteEingabe(ansicht, jetzt.row(), jetzt.column(), zug == Zug::Weiter ? 1 : -1, true); i.isValid())
                return i;
        return ziel;
    }
    // Without a current cell (the grid's first focus): the input nearest to where it would go.
    if (!jetzt.isValid()) return naechsteEingabeDerZeile(ansicht, ziel.row(), ziel.column());
    QModelIndex zelle;
    switch (zug) {
    case Zug::Weiter: zelle = naechsteEingabe(ansicht, jetzt.row(), jetzt.column(), 1, true); break;
    case Zug::Zurueck: zelle = naechsteEingabe(ansicht, jetzt.row(), jetzt.column(), -1, true); break;
    case Zug::Rechts: zelle = naechsteEingabe(ansicht, jetzt.row(), jetzt.column(), 1, false); break;
    case Zug::Links: zelle = naechsteEingabe(ansicht, jetzt.row(), jetzt.column(), -1, false); break;
    // Home and End, with Ctrl in the first or the last row: that row's first or last input.
    case Zug::Anfang: zelle = naechsteEingabe(ansicht, ziel.row(), -1, 1, false); break;
    case Zug::Ende: zelle = naechsteEingabe(ansicht, ziel.row(), m->columnCount(), -1, false); break;
    // Up, Down and the pages keep to the column where they can.
    default: zelle = naechsteEingabeDerZeile(ansicht, ziel.row(), jetzt.column()); break;
    }
    return zelle.isValid() ? zelle : jetzt;
}

QModelIndex gesperrtZiel(const QTableView* ansicht, const QPoint& stelle)
{
    if (!ansicht) return {};
    const QModelIndex i = ansicht->indexAt(stelle);
    if (!i.isValid() || nimmtEingabe(ansicht, i)) return {};
    return naechsteEingabeDerZeile(ansicht, i.row(), i.column());
}

bool bewegtZeiger(int taste)
{
    switch (taste) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Tab: case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool gesperrtGeklickt(QTableView* ansicht, const QMouseEvent* e)
{
    if (!ansicht || !e) return false;
    const QModelIndex ziel = gesperrtZiel(ansicht, e->position().toPoint());
    if (!ziel.isValid()) return false;
    if (ansicht->focusPolicy() & Qt::ClickFocus) ansicht->setFocus(Qt::MouseFocusReason);
    ansicht->setCurrentIndex(ziel);
    return true;
}

void zeilenkopfAufEingabe(QTableView* ansicht, int zeile)
{
    if (!ansicht || !ansicht->selectionModel()) return;
    const QModelIndex jetzt = ansicht->currentIndex();
    if (!jetzt.isValid() || jetzt.row() != zeile || nimmtEingabe(ansicht, jetzt)) return;
    if (const QModelIndex ziel = naechsteEingabe(ansicht, zeile, -1, 1, false); ziel.isValid())
        ansicht->selectionModel()->setCurrentIndex(ziel, QItemSelectionModel::NoUpdate);
}

} // namespace ui
