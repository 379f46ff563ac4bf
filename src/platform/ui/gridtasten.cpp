#include "platform/ui/gridtasten.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

#include "platform/ui/tasten.h"

namespace ui {

namespace {

constexpr Qt::KeyboardModifiers kUmschalt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

QWidget* offenerEditor(const QAbstractItemView* ansicht)
{
    return ansicht && ansicht->currentIndex().isValid() ? ansicht->indexWidget(ansicht->currentIndex()) : nullptr;
}

// Hands the editor's text over (or not) and closes it through the view's own delegate, as its
// keys would.
bool schliessen(QAbstractItemView* ansicht, bool schreiben)
{
    QPointer<QWidget> editor = offenerEditor(ansicht);
    QAbstractItemDelegate* d = editor ? ansicht->itemDelegateForIndex(ansicht->currentIndex()) : nullptr;
    if (!d) return false;
    if (schreiben) emit d->commitData(editor);
    // The window may have let the editor go while it took the text (its rows read anew).
    if (editor) emit d->closeEditor(editor, schreiben ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    return true;
}

} // namespace

bool entfMitUmschalt(const QKeyEvent* k)
{
    return k && k->key() == Qt::Key_Delete && (k->modifiers() & kUmschalt);
}

bool entfMitUmschalt(int KeyCode, int Shift)
{
    return KeyCode == vbKeyDelete && (Shift & (vbShiftMask | vbCtrlMask | vbAltMask));
}

bool entfAllein(const QKeyEvent* k)
{
    return k && k->key() == Qt::Key_Delete && !(k->modifiers() & kUmschalt);
}

QList<int> gewaehlteZeilen(const QAbstractItemView* ansicht)
{
    QList<int> zeilen;
    if (!ansicht || !ansicht->selectionModel()) return zeilen;
    for (const QModelIndex& i : ansicht->selectionModel()->selectedRows()) zeilen << i.row();
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

bool zelleUebernehmen(QAbstractItemView* ansicht) { return schliessen(ansicht, true); }
bool zelleVerwerfen(QAbstractItemView* ansicht) { return schliessen(ansicht, false); }

} // namespace ui
