#include "platform/ui/knopfenter.h"

#include "platform/ui/gridtasten.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

class KnopfEnter : public QObject {
public:
    explicit KnopfEnter(QAbstractButton* knopf)
        : QObject(knopf)
    {
        setObjectName(QStringLiteral("KnopfEnter"));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || umschaltung(k) != Qt::NoModifier) return false;
        auto* knopf = static_cast<QAbstractButton*>(o);
        // A held key presses once: a second save or close must be a second stroke.
        if (!k->isAutoRepeat() && knopf->isEnabled() && knopf->isVisible()) knopf->click();
        return true;
    }
};

} // namespace

void enterDrueckt(QAbstractButton* knopf)
{
    if (!knopf) return;
    QObject* filter = knopf->findChild<QObject*>(QStringLiteral("KnopfEnter"), Qt::FindDirectChildrenOnly);
    // Installed again, it moves before the filters the window has put on the button since.
    knopf->installEventFilter(filter ? filter : new KnopfEnter(knopf));
}

void enterDruecktKnoepfe(QWidget* fenster)
{
    if (!fenster) return;
    for (QPushButton* k : fenster->findChildren<QPushButton*>()) enterDrueckt(k);
}

} // namespace ui
