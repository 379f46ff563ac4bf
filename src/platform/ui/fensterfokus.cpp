#include "platform/ui/fensterfokus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace ui {

namespace {

// A control of the window that can have the focus now: shown, enabled, taking focus at all.
bool nimmtFokus(const QWidget* fenster, const QWidget* w)
{
    return w && w != fenster && fenster->isAncestorOf(w) && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

QWidget* ersterControl(QWidget* fenster)
{
    for (QWidget* w = fenster->nextInFocusChain(); w && w != fenster; w = w->nextInFocusChain())
        if (nimmtFokus(fenster, w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) return w;
    return nullptr;
}

QWidget* fensterVon(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(w)) return rahmen->widget();
    return nullptr;
}

bool aktiv(const QWidget* fenster)
{
    auto* rahmen = fenster ? qobject_cast<QMdiSubWindow*>(fenster->parentWidget()) : nullptr;
    return rahmen && rahmen->mdiArea() && rahmen->mdiArea()->activeSubWindow() == rahmen;
}

// Per window of an area, the control the user left its focus on: where the focus went while the
// window was the active one, or where a click put it. The work area moves the focus by itself as
// windows change places: it hides a maximised window for a moment as another takes its place
// (the focus goes on to a control of the hidden window), and it gives a window that comes back
// the focus where its own record, spoilt by that, says. Neither is a place of the user's.
class Fokusgedaechtnis : public QObject {
public:
    Fokusgedaechtnis() : QObject(qApp) { qApp->installEventFilter(this); }

    QWidget* ort(const QWidget* fenster) const
    {
        for (const auto& [f, control] : m_orte)
            if (f == fenster && nimmtFokus(fenster, control)) return control;
        return nullptr;
    }
    void merken(QWidget* fenster, QWidget* control)
    {
        std::erase_if(m_orte, [](const auto& o) { return !o.first || !o.second; });
        for (auto& [f, c] : m_orte)
            if (f == fenster) {
                c = control;
                return;
            }
        m_orte.emplace_back(fenster, control);
    }
    // The focus stands where a click put it.
    bool perMaus(const QWidget* control) const { return control && control == m_zuletzt && m_grund == Qt::MouseFocusReason; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        m_zuletzt = w;
        m_grund = static_cast<QFocusEvent*>(e)->reason();
        QWidget* fenster = fensterVon(w);
        if (fenster && nimmtFokus(fenster, w) && (aktiv(fenster) || m_grund == Qt::MouseFocusReason)) merken(fenster, w);
        // The active window hidden for a moment as the work area arranges its windows: once it is
        // shown again, the focus goes back where the user left it.
        if (fenster && !w->isVisible() && aktiv(fenster))
            QMetaObject::invokeMethod(
                this, [f = QPointer<QWidget>(fenster)] {
                    if (f && aktiv(f)) fensterFokusGeben(f);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_orte;
    QPointer<QWidget> m_zuletzt;
    Qt::FocusReason m_grund = Qt::OtherFocusReason;
};

QPointer<Fokusgedaechtnis>& gedaechtnis()
{
    static QPointer<Fokusgedaechtnis> g;
    return g;
}

} // namespace

void fensterFokusEinrichten(QMdiArea* bereich)
{
    if (!qApp) return;
    if (!gedaechtnis()) gedaechtnis() = new Fokusgedaechtnis;
    if (!bereich) return;
    // Emitted before the work area puts the focus into the window itself: a click on the frame
    // finds the control the window was left on.
    QObject::connect(bereich, &QMdiArea::subWindowActivated, gedaechtnis(), [](QMdiSubWindow* rahmen) {
        if (rahmen) fensterFokusGeben(rahmen->widget());
    });
}

void fensterFokusGeben(QWidget* fenster)
{
    if (!fenster) return;
    QWidget* jetzt = QApplication::focusWidget();
    QWidget* ort = gedaechtnis() ? gedaechtnis()->ort(fenster) : nullptr;
    // A control of the window has the focus already: the window placed it as it opened, or the
    // user clicked it. Only where the work area put it while the user was away, the control the
    // user left takes it back.
    const bool bleibt = nimmtFokus(fenster, jetzt) && (!ort || jetzt == ort || (gedaechtnis() && gedaechtnis()->perMaus(jetzt)));
    QWidget* ziel = bleibt ? jetzt : ort;
    if (!nimmtFokus(fenster, ziel)) ziel = fenster->focusWidget();
    if (!nimmtFokus(fenster, ziel)) ziel = ersterControl(fenster);
    if (ziel && ziel != jetzt) ziel->setFocus(Qt::OtherFocusReason);
    else if (!ziel && !fenster->isAncestorOf(jetzt)) fenster->setFocus(Qt::OtherFocusReason);
    if (ziel && gedaechtnis()) gedaechtnis()->merken(fenster, ziel);
}

void fensterAktivieren(QMdiSubWindow* rahmen)
{
    if (!rahmen) return;
    if (QMdiArea* bereich = rahmen->mdiArea()) bereich->setActiveSubWindow(rahmen);
    fensterFokusGeben(rahmen->widget());
}

} // namespace ui
