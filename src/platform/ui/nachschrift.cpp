#include "platform/ui/nachschrift.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace ui {

namespace {

// Runs `setzen` now and whenever the font of the widget it watches changes.
class Schriftwaechter : public QObject {
public:
    Schriftwaechter(QWidget* w, std::function<void()> setzen) : QObject(w), m_setzen(std::move(setzen))
    {
        m_setzen();
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == parent() && e->type() == QEvent::FontChange) m_setzen();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_setzen;
};

} // namespace

void zeilenhoeheFolgtSchrift(QTableView* v, int zugabe)
{
    if (!v) return;
    new Schriftwaechter(v, [v, zugabe] {
        // Every row takes the new height: the header tells each change, so that a view showing
        // the same rows beside this one keeps in step.
        const int hoehe = v->fontMetrics().height() + zugabe;
        if (v->verticalHeader()->defaultSectionSize() != hoehe) v->verticalHeader()->setDefaultSectionSize(hoehe);
    });
}

void mindestbreiteFolgtSchrift(QWidget* w, std::function<int(const QFontMetrics&)> mass)
{
    if (!w) return;
    new Schriftwaechter(w, [w, mass = std::move(mass)] { w->setMinimumWidth(mass(w->fontMetrics())); });
}

void hoechsthoeheFolgtSchrift(QWidget* w, std::function<int(const QFontMetrics&)> mass)
{
    if (!w) return;
    new Schriftwaechter(w, [w, mass = std::move(mass)] { w->setMaximumHeight(mass(w->fontMetrics())); });
}

} // namespace ui
