/*
 * Compares a key press with the shortcut texts of a band's tools in their order; the first tool
 * that fits wins.
 */
#include "platform/toolbar/werkzeugtaste.h"

#include "platform/toolbar/activebar.h"

#include <QKeyEvent>

namespace toolbar {

QString werkzeugZurTaste(const Band* band, const QKeyEvent* k, bool nurSichtbare)
{
    if (!band || k->key() == 0 || k->key() == Qt::Key_unknown) return {};
    // Other modifiers are dropped, so that a number pad key, which carries KeypadModifier, still
    // equals a plain shortcut.
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeyCombination gedrueckt(mod, Qt::Key(k->key()));
    for (const auto& t : band->Tools) {
        if (nurSichtbare && (!t->Visible || !t->Enabled || t->ToolType == ddTTSeparator)) continue;
        for (const QString& kuerzel : t->ShortCuts)
            if (const QKeySequence s = kuerzelLesen(kuerzel); !s.isEmpty() && s[0] == gedrueckt) return t->Name;
    }
    return {};
}

} // namespace toolbar
