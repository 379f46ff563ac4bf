#pragma once
// Checks that run when the focus leaves a field, and the message box of a refused entry.
//
// A message box opened inside a focus-out handler takes the focus while Qt is still moving it:
// the field the user went to gets a focus-out without ever having had its focus-in, and runs
// its own leave check against whatever old value was noted last. So a window checks at once and
// shows the box only after the focus event has finished (`ablehnen`), notes an old value per field
// (`Altwerte`), and takes a field's focus events through `fokusArt`, which like the old controls
// reports no leave while the focus is only away in another window (a message box, a pop-up,
// another program) and no new arrival when it comes back.

#include "platform/meldung/meldung.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>

class QEvent;
class QWidget;

namespace ui {

enum class Fokus { Keiner, Erhalten, Verlassen };

// What a focus event means for the field: Erhalten (GotFocus), Verlassen (LostFocus) or nothing.
Fokus fokusArt(QWidget* feld, const QEvent* e);

// The focus went from feld to the MDI frame of its work window, by a press on a part of the window
// that takes no focus (a tool, a tab, a label, the frame's title), and the frame hands it straight
// back. The old controls kept the focus through such a click, so a window whose leave step must
// not run before the click's own command (which may close the window) skips the step then; asked
// while the field's LostFocus runs.
bool fokusNurBeimRahmen(const QWidget* feld);

// Each field's value from the moment it got the focus.
class Altwerte {
public:
    void merken(const QWidget* feld, const QVariant& wert) { m_werte.insert(feld, wert); }
    QVariant wert(const QWidget* feld) const { return m_werte.value(feld); }
    bool geaendert(const QWidget* feld, const QVariant& jetzt) const { return m_werte.value(feld) != jetzt; }

private:
    QHash<const QWidget*, QVariant> m_werte;
};

// Shows the message of a refused entry once the current event has finished; then `danach` runs
// with the answer (the old value back, say) and the field gets the focus again, its text selected
// (`fokusGeben`). Nothing happens when the field is gone by then, or its window has closed
// meanwhile. A second refusal of the same field while one is waiting is dropped, so one entry
// gives one box.
void ablehnen(QWidget* feld, const QString& text, int buttons = vbOKOnly, const QString& titel = QString(),
              std::function<void(int antwort)> danach = {});

// A refusal of this field is waiting for its box or showing it.
bool ablehnungOffen(const QWidget* feld);

} // namespace ui
