#include "platform/ui/gridtasten.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QChildEvent>
#include <QCoreApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <functional>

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

// The limits of a view's text cells, put on each editor the view opens. The editor is made a child
// of the view's viewport and is shown, with its cell known, before any key or paste reaches it.
class ZellLaengen : public QObject {
public:
    explicit ZellLaengen(QAbstractItemView* ansicht) : QObject(ansicht), m_ansicht(ansicht) { ansicht->viewport()->installEventFilter(this); }
    static ZellLaengen* von(const QAbstractItemView* ansicht)
    {
        if (ansicht)
            for (QObject* k : ansicht->children())
                if (auto* l = dynamic_cast<ZellLaengen*>(k)) return l;
        return nullptr;
    }
    QHash<int, int> laengen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded && o == m_ansicht->viewport()) {
            if (QObject* kind = static_cast<QChildEvent*>(e)->child(); kind && kind->isWidgetType()) kind->installEventFilter(this);
        } else if (e->type() == QEvent::Show && o->isWidgetType() && o->parent() == m_ansicht->viewport()) {
            begrenzen(static_cast<QWidget*>(o));
        }
        return false;
    }

private:
    void begrenzen(QWidget* editor) const
    {
        QModelIndex i = m_ansicht->currentIndex();
        if (!i.isValid() || m_ansicht->indexWidget(i) != editor) i = m_ansicht->indexAt(editor->geometry().center());
        const int n = i.isValid() ? laengen.value(i.column()) : 0;
        if (n <= 0) return;
        auto* feld = qobject_cast<QLineEdit*>(editor);
        if (!feld) feld = editor->findChild<QLineEdit*>();
        if (!feld) return;
        // A new limit puts the caret behind the text. The view has selected the whole text, so
        // that a character typed on the cell replaces it as it does in a cell without a limit;
        // that, or the caret where it stood, is kept.
        const bool ganz = !feld->text().isEmpty() && feld->selectedText() == feld->text();
        const int stelle = feld->cursorPosition();
        feld->setMaxLength(n);
        if (ganz) feld->selectAll();
        else feld->setCursorPosition(std::min(stelle, int(feld->text().size())));
    }
    QAbstractItemView* m_ansicht;
};

// Runs `dann` once the open editor has handed its text to the grid: an editor has queued that
// on Enter, so `dann` is queued behind it; without an editor it runs at once. Keys typed ahead on a
// slow machine that have gone on to another cell or opened another editor by then leave it undone.
void nachDerUebergabe(QAbstractItemView* ansicht, std::function<void(QAbstractItemView*)> dann)
{
    const QPointer<QAbstractItemView> v(ansicht);
    const QPersistentModelIndex zelle(ansicht->currentIndex());
    const QPointer<QWidget> editor = offenerEditor(ansicht);
    const auto weiter = [v, zelle, editor, dann = std::move(dann)] {
        if (!v || zelle != v->currentIndex()) return;
        if (QWidget* offen = offenerEditor(v)) {
            if (offen != editor) return;
            // An editor the key did not reach hands its text over here.
            zelleUebernehmen(v);
        }
        dann(v);
    };
    if (editor) QMetaObject::invokeMethod(ansicht, weiter, Qt::QueuedConnection);
    else weiter();
}

bool istEnter(const QKeyEvent* k) { return k && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter); }

int letzteSichtbareSpalte(const QAbstractItemView* ansicht, const QModelIndex& eltern)
{
    const auto* tabelle = qobject_cast<const QTableView*>(ansicht);
    for (int s = ansicht->model()->columnCount(eltern) - 1; s >= 0; --s)
        if (!tabelle || !tabelle->isColumnHidden(s)) return s;
    return -1;
}

} // namespace

Qt::KeyboardModifiers umschaltung(Qt::KeyboardModifiers m) { return m & ~Qt::KeypadModifier; }

Qt::KeyboardModifiers umschaltung(const QKeyEvent* k) { return k ? umschaltung(k->modifiers()) : Qt::NoModifier; }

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

bool enterZumKnopf(QAbstractItemView* ansicht, const QKeyEvent* k, int spalte, const QList<QWidget*>& knoepfe)
{
    if (!ansicht || !ansicht->model() || !istEnter(k)) return false;
    const QModelIndex i = ansicht->currentIndex();
    if (!i.isValid() || i.column() != spalte || i.row() != ansicht->model()->rowCount(i.parent()) - 1) return false;
    QList<QPointer<QWidget>> ziele;
    for (QWidget* w : knoepfe) ziele << QPointer<QWidget>(w);
    nachDerUebergabe(ansicht, [ziele](QAbstractItemView*) {
        for (const QPointer<QWidget>& z : ziele)
            if (z && z->isEnabled() && z->isVisible()) {
                z->setFocus(Qt::TabFocusReason);
                return;
            }
    });
    return true;
}

bool enterAlsTab(QAbstractItemView* ansicht, const QKeyEvent* k, EnterTab wo)
{
    if (!ansicht || !ansicht->model() || !istEnter(k)) return false;
    const QModelIndex i = ansicht->currentIndex();
    if (!i.isValid()) return false;
    if (wo == EnterTab::AmEnde
        && (i.row() != ansicht->model()->rowCount(i.parent()) - 1 || i.column() != letzteSichtbareSpalte(ansicht, i.parent())))
        return false;
    const bool offen = offenerEditor(ansicht) != nullptr;
    nachDerUebergabe(ansicht, [offen](QAbstractItemView* v) {
        if (offen) {
            // Tab in an open cell: the grid moves on by its own rule and opens the next cell that
            // takes input, whether or not its Tab moves between cells when none is open.
            if (QAbstractItemDelegate* d = v->itemDelegateForIndex(v->currentIndex()))
                emit d->closeEditor(nullptr, QAbstractItemDelegate::EditNextItem);
            return;
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &tab);
    });
    return true;
}

bool enterAllein(const QKeyEvent* k) { return istEnter(k) && !(k->modifiers() & kUmschalt); }

void zellLaengeSetzen(QAbstractItemView* ansicht, int spalte, int laenge)
{
    if (!ansicht || spalte < 0) return;
    ZellLaengen* l = ZellLaengen::von(ansicht);
    if (!l) l = new ZellLaengen(ansicht);
    if (laenge > 0) l->laengen.insert(spalte, laenge);
    else l->laengen.remove(spalte);
}

int zellLaenge(const QAbstractItemView* ansicht, int spalte)
{
    const ZellLaengen* l = ZellLaengen::von(ansicht);
    return l ? l->laengen.value(spalte) : 0;
}

bool nimmtEingabe(const QTableView* ansicht, const QModelIndex& zelle)
{
    return ansicht && zelle.isValid() && (zelle.flags() & Qt::ItemIsEditable) && !ansicht->isRowHidden(zelle.row())
           && !ansicht->isColumnHidden(zelle.column());
}

QModelIndex naechsteEingabe(const QTableView* ansicht, int zeile, int spalte, int richtung, bool weiter)
{
    const QAbstractItemModel* m = ansicht ? ansicht->model() : nullptr;
    const int zeilen = m ? m->rowCount() : 0, spalten = m ? m->columnCount() : 0;
    if (zeile < 0 || zeile >= zeilen || spalten == 0 || richtung == 0) return {};
    for (int schritt = 0; schritt < zeilen * spalten + spalten; ++schritt) {
        spalte += richtung;
        if (spalte < 0 || spalte >= spalten) {
            if (!weiter) break;
            zeile = (zeile + richtung + zeilen) % zeilen;
            spalte = richtung > 0 ? 0 : spalten - 1;
        }
        if (const QModelIndex i = m->index(zeile, spalte); nimmtEingabe(ansicht, i)) return i;
    }
    return {};
}

} // namespace ui
