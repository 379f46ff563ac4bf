#include "platform/ui/fokusauswahl.h"

#include "platform/ui/feldverlassen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {
// The program has handed the input the focus; its focus-in may come only later.
const char* const kVomProgramm = "ui_fokusVomProgramm";
const char* const kSelbst = "ui_fokusauswahlSelbst";

// A grid's cell editor, or the edit line of a drop-down: their owners place the caret.
bool fremdeZeile(const QWidget* feld)
{
    if (feld->window()->windowType() == Qt::Popup) return true;
    for (const QWidget* p = feld->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* v = qobject_cast<const QAbstractItemView*>(p->parentWidget()); v && v->viewport() == p) return true;
    return false;
}

bool auswaehlen(QWidget* feld)
{
    QLineEdit* zeile = eingabeZeile(feld);
    if (!zeile || zeile->isReadOnly() || fremdeZeile(feld)) return false;
    zeile->selectAll();
    return true;
}

class Fokusauswahl : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) || !o->isWidgetType()) return false;
        auto* feld = static_cast<QWidget*>(o);
        if (feld->property(kSelbst).toBool() || !eingabeZeile(feld)) return false;
        // The mark of a focus that only went to a box or pop-up, which the focus-in asks about.
        if (e->type() == QEvent::FocusOut) fokusArt(feld, e);
        else fokusauswahlAnwenden(feld, static_cast<QFocusEvent*>(e));
        return false;
    }
};
} // namespace

void fokusauswahlEinrichten()
{
    static QPointer<Fokusauswahl> filter;
    if (filter || !qApp) return;
    filter = new Fokusauswahl(qApp);
    qApp->installEventFilter(filter);
}

QLineEdit* eingabeZeile(QWidget* feld)
{
    if (!feld) return nullptr;
    if (auto* zeile = qobject_cast<QLineEdit*>(feld)) return zeile;
    if (auto* combo = qobject_cast<QComboBox*>(feld)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QAbstractSpinBox*>(feld)) return feld->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void fokusauswahlSelbst(QWidget* feld) { feld->setProperty(kSelbst, true); }

void fokusauswahlAnwenden(QWidget* feld, const QFocusEvent* e)
{
    const bool vomProgramm = feld->property(kVomProgramm).toBool();
    if (vomProgramm) feld->setProperty(kVomProgramm, QVariant());
    switch (e->reason()) {
    case Qt::MouseFocusReason:     // the caret goes where the click points
    case Qt::TabFocusReason:       // these select by themselves
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return;
    default: break;
    }
    // Back from a box, a pop-up or another program the caret stays where it was, unless the
    // program handed the focus over meanwhile.
    if (!vomProgramm && fokusArt(feld, e) != Fokus::Erhalten) return;
    auswaehlen(feld);
}

void fokusGeben(QWidget* feld)
{
    if (!feld) return;
    QWidget* ziel = feld;
    while (ziel->focusProxy()) ziel = ziel->focusProxy();
    const bool hatte = ziel->hasFocus();
    feld->setFocus(Qt::OtherFocusReason);
    // No focus-in comes to an input that has the focus already.
    if (hatte) {
        auswaehlen(ziel);
        return;
    }
    // Its window is not active yet (a message box has just closed): the focus-in comes with its
    // activation, and looks like the return from the box.
    if (!ziel->hasFocus() && ziel->window()->focusWidget() == ziel) ziel->setProperty(kVomProgramm, true);
}

} // namespace ui
