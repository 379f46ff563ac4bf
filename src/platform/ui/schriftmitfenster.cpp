#include "platform/ui/schriftmitfenster.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

class Schriftskalierer : public QObject {
public:
    Schriftskalierer(QWidget* fenster, const QFont& schrift, std::function<void()> danach)
        : QObject(fenster), m_fenster(fenster), m_name(schrift.family()), m_danach(std::move(danach))
    {
        m_punkte = schrift.pointSizeF() > 0 ? schrift.pointSizeF() : QApplication::font().pointSizeF();
        // A larger font must not hold the window at the size it once needed: it could never
        // shrink again, and its fonts with it (a window of its own gets its least size below).
        if (QLayout* l = fenster->layout()) l->setSizeConstraint(QLayout::SetNoConstraint);
        setzen(m_punkte, false);
        fenster->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_fenster && e->type() == QEvent::Show && !m_anfang.isValid() && !m_wartet) {
            // The room the window settles in as it shows (a work window is maximised after it is
            // shown) is the one its font was made for.
            m_wartet = true;
            QTimer::singleShot(0, this, [this] {
                m_wartet = false;
                m_anfang = raum();
                // A window of its own is made no smaller than its controls need in the font it was
                // given: smaller, its fonts shrink but its captions would be cut.
                if (m_fenster->isWindow()) m_fenster->setMinimumSize(m_fenster->minimumSize().expandedTo(m_fenster->minimumSizeHint()));
                if (auto* sw = qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget()); sw && sw->mdiArea())
                    sw->mdiArea()->viewport()->installEventFilter(this);
            });
        } else if (e->type() == QEvent::Resize && m_anfang.isValid()) {
            setzen(skalierteSchriftgroesse(m_punkte, m_anfang, raum()));
        }
        return QObject::eventFilter(o, e);
    }

private:
    void setzen(double punkte, bool melden = true)
    {
        if (punkte == m_gesetzt) return;
        m_gesetzt = punkte;
        for (QWidget* w : m_fenster->findChildren<QWidget*>()) {
            if (imWerkzeugband(w, m_fenster)) continue;
            QFont f = w->font();
            if (!m_name.isEmpty()) f.setFamily(m_name);
            f.setPointSizeF(punkte);
            w->setFont(f);
        }
        if (melden && m_danach) m_danach();
        // A maximised work window took no less room than its controls needed in the larger font;
        // once they have laid out in the smaller one, it fits its work area again.
        if (melden && !m_einpassen) {
            m_einpassen = true;
            QTimer::singleShot(0, this, [this] {
                m_einpassen = false;
                auto* sw = qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget());
                if (!sw || !sw->mdiArea() || !sw->isMaximized()) return;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const QSize raum = sw->mdiArea()->viewport()->size();
                if (sw->size() != raum) sw->resize(raum);
            });
        }
    }

    // A work window has no more room than its work area shows, however much more its controls
    // ask for (a maximised one is as large as they need); any other window is its own room.
    QSize raum() const
    {
        if (auto* sw = qobject_cast<QMdiSubWindow*>(m_fenster->parentWidget()); sw && sw->mdiArea())
            return m_fenster->size().boundedTo(sw->mdiArea()->viewport()->size());
        return m_fenster->size();
    }

    QWidget* m_fenster;
    QString m_name;
    std::function<void()> m_danach;
    double m_punkte = 0;
    double m_gesetzt = -1;
    QSize m_anfang;
    bool m_wartet = false;
    bool m_einpassen = false;
};

} // namespace

bool imWerkzeugband(const QWidget* w, const QWidget* fenster)
{
    for (; w && w != fenster; w = w->parentWidget())
        if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w)) return true;
    return false;
}

double skalierteSchriftgroesse(double punkte, const QSize& anfang, const QSize& jetzt)
{
    if (anfang.width() <= 0 || anfang.height() <= 0) return punkte;
    const double faktor = std::clamp(std::min(double(jetzt.width()) / anfang.width(), double(jetzt.height()) / anfang.height()), 0.75, 2.0);
    // Rounded down: a font a little larger than the room grew would not fit it.
    const double groesse = std::floor(punkte * faktor * 2 + 1e-9) / 2;
    return faktor >= 1 ? std::max(groesse, punkte) : std::min(groesse, punkte);
}

void schriftFolgtFenster(QWidget* fenster, const QFont& schrift, std::function<void()> danach)
{
    if (fenster) new Schriftskalierer(fenster, schrift, std::move(danach));
}

} // namespace ui
