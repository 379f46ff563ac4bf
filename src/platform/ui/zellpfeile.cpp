/*
 * Lets a bare Left or Right key open the editor of a grid cell and puts the caret at the matching
 * end of its text. Each early return settles who gets the key: false hands it on to the grid, true
 * means it is used up. The overload taking a key event only unpacks it and answers false for a
 * null one.
 */
#include "platform/ui/zellpfeile.h"

#include "platform/ui/gridtasten.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

QLineEdit* textfeld(QWidget* editor)
{
    if (!editor) return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
    if (auto* c = qobject_cast<QComboBox*>(editor)) return c->lineEdit();
    return editor->findChild<QLineEdit*>();
}

} // namespace

bool pfeilOeffnetZelle(QAbstractItemView* ansicht, int taste, Qt::KeyboardModifiers mod, bool gesperrtSchlucken)
{
    if (!ansicht || (taste != Qt::Key_Left && taste != Qt::Key_Right) || umschaltung(mod) != Qt::NoModifier) return false;
    const QModelIndex zelle = ansicht->currentIndex();
    if (!zelle.isValid() || zelle.data(Qt::DisplayRole).toString().isEmpty()) return false;
    // An open editor keeps its arrows for moving the caret.
    const QWidget* fokus = QApplication::focusWidget();
    if (ansicht->indexWidget(zelle) || (fokus && ansicht->viewport()->isAncestorOf(fokus))) return false;
    if (!(zelle.flags() & Qt::ItemIsEditable) || ansicht->editTriggers() == QAbstractItemView::NoEditTriggers) return gesperrtSchlucken;
    ansicht->edit(zelle);
    QLineEdit* e = textfeld(ansicht->indexWidget(zelle));
    // Without a text field there is no caret to place, but edit() has been called by now, so the
    // key still counts as used.
    if (!e) return true;
    // The view selects the whole text as the editor opens.
    e->deselect();
    e->setCursorPosition(taste == Qt::Key_Left ? 0 : int(e->text().size()));
    return true;
}

bool pfeilOeffnetZelle(QAbstractItemView* ansicht, const QKeyEvent* k, bool gesperrtSchlucken)
{
    return k && pfeilOeffnetZelle(ansicht, k->key(), k->modifiers(), gesperrtSchlucken);
}

} // namespace ui
