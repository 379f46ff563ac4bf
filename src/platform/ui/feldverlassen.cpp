#include "platform/ui/feldverlassen.h"
#include "platform/ui/fensterfokus.h"
#include "platform/ui/fokusauswahl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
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

// The window the field's entry belongs to: its frame in the work area, or its own dialog. The main
// window around the work area stays open while its windows close.
QWidget* arbeitsfenster(QWidget* feld)
{
    for (QWidget* w = feld; w; w = w->parentWidget())
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(w)) return rahmen;
    return feld->window();
}

const char* const kSchliesst = "ui_fensterSchliesst";

// Marks a window (or the form in a work window's frame) as its close begins: the hiding that follows
// an accepted close moves the focus out of its field at once, or the field refused its entry while
// the form wrote it on closing. The mark stays while the window is closed and goes when it is shown
// again, or when the close was refused (a question the window asked first is answered). A window
// hidden for another reason (the work area shows another maximized window) has none.
void markeLoesen(const QPointer<QWidget>& w)
{
    if (!w || !w->isVisible()) return;
    if (QWidget* m = QApplication::activeModalWidget(); m && m != w) {
        QTimer::singleShot(50, w, [w] { markeLoesen(w); });
        return;
    }
    w->setProperty(kSchliesst, QVariant());
}

class Schliessen : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Close || e->type() == QEvent::Show) && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (e->type() == QEvent::Show) {
                if (w->property(kSchliesst).isValid()) w->setProperty(kSchliesst, QVariant());
            } else {
                w->setProperty(kSchliesst, true);
                QMetaObject::invokeMethod(w, [p = QPointer<QWidget>(w)] { markeLoesen(p); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

void schliessenBeobachten()
{
    static QPointer<Schliessen> beobachter;
    if (beobachter || !qApp) return;
    beobachter = new Schliessen(qApp);
    qApp->installEventFilter(beobachter);
}

// The field's window, or the form in it, being closed or closed: its hiding is what moved the focus
// away, or will take the field with it.
bool geschlossen(const QWidget* feld)
{
    for (const QWidget* w = feld; w; w = w->parentWidget()) {
        if (!w->isVisible() && w->property(kSchliesst).toBool()) return true;
        if (w->isWindow()) break;
    }
    return false;
}
} // namespace

Fokus fokusArt(QWidget* feld, const QEvent* e)
{
    schliessenBeobachten();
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
    schliessenBeobachten();
    // Closing a window drops what was typed in it, without a word.
    if (geschlossen(feld)) return;
    feld->setProperty(kAblehnung, true);
    QPointer<QWidget> f(feld);
    // The click that took the focus from the field may be the one that closes its window: a box
    // then would stand alone over the window beneath, for an entry nobody can correct any more.
    const QPointer<QWidget> fenster(arbeitsfenster(feld));
    const bool offen = fenster->isVisible();
    QMetaObject::invokeMethod(
        feld,
        [f, fenster, offen, text, buttons, titel, danach = std::move(danach)] {
            if (!f) return;
            if ((offen && (!fenster || !fenster->isVisible())) || geschlossen(f)) {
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

// Watching from the start, so that the first window closed is seen.
static void feldverlassenStart() { ui::schliessenBeobachten(); }
Q_COREAPP_STARTUP_FUNCTION(feldverlassenStart)
