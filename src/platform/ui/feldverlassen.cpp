#include "platform/ui/feldverlassen.h"
#include "platform/ui/fensterfokus.h"
#include "platform/ui/fokusauswahl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

namespace {
const char* const kNurWeg = "ui_fokusNurWeg";
const char* const kAblehnung = "ui_ablehnungOffen";

bool voruebergehend(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

// The entry was left for another work window (the next window by key, the "Fenster" menu, a
// command): the field's own window comes back to the front before its box. Otherwise the box
// speaks of a field nobody sees, and as it closes the work area hands the keys back to the other
// window, which leaves the field a second time and refuses it again.
void fensterDesFeldesVorne(QWidget* feld)
{
    for (QWidget* w = feld; w; w = w->parentWidget()) {
        auto* rahmen = qobject_cast<QMdiSubWindow*>(w);
        if (!rahmen) continue;
        QMdiArea* bereich = rahmen->mdiArea();
        if (!bereich || bereich->activeSubWindow() == rahmen || !bereich->subWindowList().contains(rahmen)) return;
        fensterAktivieren(rahmen);
        if (feld->isVisible() && !feld->hasFocus()) feld->setFocus(Qt::OtherFocusReason);
        return;
    }
}
} // namespace

Fokus fokusArt(QWidget* feld, const QEvent* e)
{
    if (!feld || (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)) return Fokus::Keiner;
    // The mark of the last focus-out stays until the next one, so that the control and a window's
    // event filter can both ask about the same event.
    const bool nurWeg = voruebergehend(static_cast<const QFocusEvent*>(e)->reason());
    if (e->type() == QEvent::FocusOut) {
        feld->setProperty(kNurWeg, nurWeg);
        return nurWeg ? Fokus::Keiner : Fokus::Verlassen;
    }
    return nurWeg && feld->property(kNurWeg).toBool() ? Fokus::Keiner : Fokus::Erhalten;
}

void ablehnen(QWidget* feld, const QString& text, int buttons, const QString& titel, std::function<void(int)> danach)
{
    if (!feld || ablehnungOffen(feld)) return;
    feld->setProperty(kAblehnung, true);
    QPointer<QWidget> f(feld);
    // The click that took the focus from the field may be the one that closes its window: a box
    // then would stand alone over the window beneath, for an entry nobody can correct any more.
    const QPointer<QWidget> fenster(feld->window());
    const bool offen = fenster->isVisible();
    QMetaObject::invokeMethod(
        feld,
        [f, fenster, offen, text, buttons, titel, danach = std::move(danach)] {
            if (!f) return;
            if (offen && (!fenster || !fenster->isVisible())) {
                f->setProperty(kAblehnung, false);
                return;
            }
            fensterDesFeldesVorne(f);
            if (!f) return;
            const int antwort = MsgBox(text, buttons, titel);
            if (!f) return;
            if (danach) danach(antwort);
            if (!f) return;
            f->setProperty(kAblehnung, false);
            // Selected whole, so that the correction replaces the refused entry.
            if (f->isVisible()) fokusGeben(f);
        },
        Qt::QueuedConnection);
}

bool fokusNurBeimRahmen(const QWidget* feld)
{
    const QWidget* neu = QApplication::focusWidget();
    // A window being closed is no longer visible: its leave is a real one.
    return feld && neu && feld->isVisible() && qobject_cast<const QMdiSubWindow*>(neu) && neu->isAncestorOf(feld);
}

bool ablehnungOffen(const QWidget* feld) { return feld && feld->property(kAblehnung).toBool(); }

} // namespace ui
