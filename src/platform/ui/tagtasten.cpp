#include "platform/ui/tagtasten.h"

#include "platform/ui/eingaben.h"

#include <QKeyEvent>

namespace ui {

bool tagWeiter(TDBDate* feld, const QKeyEvent* taste, const QDate& fruehestens)
{
    if (!feld || !(taste->modifiers() & Qt::KeypadModifier) || (taste->key() != Qt::Key_Plus && taste->key() != Qt::Key_Minus))
        return false;
    // What the input shows counts, also a date typed and not yet taken over.
    const auto d = datumLesen(feld->Text());
    if (!d) return true;
    const QDate neu = d->addDays(taste->key() == Qt::Key_Plus ? 1 : -1);
    if (fruehestens.isValid() && neu < fruehestens) return true;
    // The user's change, already while the input tells it.
    feld->setDataChanged(true);
    feld->setValue(neu);
    return true;
}

} // namespace ui
