#include "platform/ui/wiederaktivierung.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace ui {

namespace {

class Wiederaktivierung : public QObject {
public:
    Wiederaktivierung(QWidget* fenster, std::function<void()> wieder) : QObject(fenster), m_fenster(fenster), m_wieder(std::move(wieder))
    {
        fenster->installEventFilter(this);
        anbinden();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_fenster) return false;
        if (e->type() == QEvent::ParentChange) {
            // Taken into the work area (or out of it): its frame is known only now.
            anbinden();
        } else if (e->type() == QEvent::WindowActivate) {
            QMdiSubWindow* r = rahmen();
            QMdiArea* bereich = r ? r->mdiArea() : nullptr;
            if (!bereich || bereich->currentSubWindow() == r) aktiviert();
        }
        return false;
    }

private:
    QMdiSubWindow* rahmen() const { return qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget()); }

    // Told as the area is about to make the frame its active window, before the keys go back to
    // the control the window was left on: what the window does on coming back comes first, and
    // the band ends naming that control.
    void anbinden()
    {
        QMdiSubWindow* r = rahmen();
        if (r == m_rahmen) return;
        QObject::disconnect(m_verbindung);
        m_rahmen = r;
        if (r) m_verbindung = connect(r, &QMdiSubWindow::aboutToActivate, this, [this] { aktiviert(); });
    }

    void aktiviert()
    {
        if (std::exchange(m_erste, false)) return;
        if (m_wieder) m_wieder();
    }

    QWidget* m_fenster;
    std::function<void()> m_wieder;
    QPointer<QMdiSubWindow> m_rahmen;
    QMetaObject::Connection m_verbindung;
    bool m_erste = true;
};

} // namespace

void beiWiederaktivierung(QWidget* fenster, std::function<void()> wieder)
{
    if (fenster) new Wiederaktivierung(fenster, std::move(wieder));
}

} // namespace ui
