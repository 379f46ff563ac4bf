#include "platform/ui/fokusauswahl.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <utility>
#include <vector>

namespace ui {

namespace {
// The program has handed the input the focus; its focus-in may come only later.
const char* const kVomProgramm = "ui_fokusVomProgramm";
const char* const kSelbst = "ui_fokusauswahlSelbst";

QMdiSubWindow* mdiFenster(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(w)) return s;
    return nullptr;
}

// Where an input stands: its window of the main window's area, else its own window.
QWidget* ort(QWidget* w)
{
    QWidget* s = mdiFenster(w);
    return s ? s : w->window();
}

// Per window, the input the focus has only gone away from for a while: to a box, a pop-up (its
// own list), another program or another window of the main window's area. Coming back to it, the
// focus finds the text as the user left it; landing anywhere else in that window ends the detour.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> s_nurFort;

QPointer<QWidget>* nurFortIn(QWidget* o)
{
    std::erase_if(s_nurFort, [](const auto& p) { return !p.first || !p.second; });
    for (auto& [fenster, feld] : s_nurFort)
        if (fenster == o) return &feld;
    return nullptr;
}

void fortMerken(QWidget* feld, const QFocusEvent* e)
{
    // The focus-out comes when the focus stands where it went. A list opened from the input takes
    // the focus twice, as the pop-up opens and as its rows take it: the first one says where.
    QWidget* neu = QApplication::focusWidget();
    const bool nurFort = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason
                         || (mdiFenster(feld) && neu && neu->window() == feld->window() && ort(neu) != ort(feld));
    if (!nurFort) return;
    if (QPointer<QWidget>* f = nurFortIn(ort(feld))) *f = feld;
    else s_nurFort.emplace_back(ort(feld), feld);
}

// Whether the focus comes back to the input from its detour; the focus landing on anything else
// of its window ends the detour.
bool zurueck(QWidget* w)
{
    QPointer<QWidget>* f = nurFortIn(ort(w));
    if (!f) return false;
    const bool ja = *f == w;
    *f = nullptr;
    return ja;
}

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
        if (!eingabeZeile(feld)) {
            if (e->type() == QEvent::FocusIn) zurueck(feld);
            return false;
        }
        if (e->type() == QEvent::FocusOut) fortMerken(feld, static_cast<QFocusEvent*>(e));
        else if (!feld->property(kSelbst).toBool()) fokusauswahlAnwenden(feld, static_cast<QFocusEvent*>(e));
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
    const bool nurFort = zurueck(feld);
    switch (e->reason()) {
    case Qt::MouseFocusReason:     // the caret goes where the click points
    case Qt::TabFocusReason:       // these select by themselves
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return;
    default: break;
    }
    // Back from a box, a pop-up, another program or another window of the area the caret stays
    // where it was, unless the program handed the focus over meanwhile.
    if (!vomProgramm && nurFort) return;
    auswaehlen(feld);
}

void fokusGeben(QWidget* feld)
{
    if (!feld) return;
    QWidget* ziel = feld;
    while (ziel->focusProxy()) ziel = ziel->focusProxy();
    const bool hatte = ziel->hasFocus();
    // Marked before: the focus-in may come at once, and look like the return from where the focus
    // was meanwhile.
    ziel->setProperty(kVomProgramm, true);
    feld->setFocus(Qt::OtherFocusReason);
    // No focus-in comes to an input that has the focus already.
    if (hatte) auswaehlen(ziel);
    // Its window is not active yet (a message box has just closed): the focus-in comes with its
    // activation.
    if (ziel->hasFocus() || ziel->window()->focusWidget() != ziel) ziel->setProperty(kVomProgramm, QVariant());
}

} // namespace ui
