#include "platform/ui/fokusauswahl.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {
// The program has handed the input the focus; its focus-in may come only later.
const char* const kVomProgramm = "ui_fokusVomProgramm";
const char* const kSelbst = "ui_fokusauswahlSelbst";
const char* const kZurueck = "ui_fokusZurueckgekehrt";

// The window of the main window's area an input is part of; none for a dialog, even one a work
// window opened.
QMdiSubWindow* mdiFenster(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* s = qobject_cast<QMdiSubWindow*>(w)) return s;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Where an input stands: its window of the main window's area, else its own window.
QWidget* ort(QWidget* w)
{
    QWidget* s = mdiFenster(w);
    return s ? s : w->window();
}

// What the user left of an input's line: its text, the caret and the selection. A line loses its
// selection as the focus leaves it for another window of the area, and an input that shows its
// value in a format of its own as it is left (a number, a date) shows another text meanwhile.
struct Stand {
    QString text;
    int caret = 0;
    int auswahlAb = -1;
    int auswahlLaenge = 0;
};

Stand standVon(const QLineEdit* zeile)
{
    if (!zeile) return {};
    return {zeile->text(), zeile->cursorPosition(), zeile->selectionStart(), int(zeile->selectedText().size())};
}

void standSetzen(QLineEdit* zeile, const Stand& s)
{
    if (s.auswahlLaenge <= 0) zeile->setCursorPosition(s.caret);
    // The caret at the end of the selection it stood at: the part a completion proposes is
    // selected behind the caret's start.
    else if (s.caret == s.auswahlAb) zeile->setSelection(s.auswahlAb + s.auswahlLaenge, -s.auswahlLaenge);
    else zeile->setSelection(s.auswahlAb, s.auswahlLaenge);
}

// Per window, the input the focus has only gone away from for a while: to a box, a pop-up (its
// own list), another program or another window of the main window's area. Coming back to it, the
// focus finds the text as the user left it; landing anywhere else in that window ends the detour.
struct Umweg {
    QPointer<QWidget> fenster;
    QPointer<QWidget> feld;
    Stand stand;
    // The focus has come back to the input while the work area was still bringing its window up.
    bool angekommen = false;
};
std::vector<Umweg> s_umwege;

Umweg* umwegIn(QWidget* o)
{
    std::erase_if(s_umwege, [](const Umweg& u) { return !u.fenster || !u.feld; });
    for (Umweg& u : s_umwege)
        if (u.fenster == o) return &u;
    return nullptr;
}

void umwegBeenden(QWidget* o)
{
    std::erase_if(s_umwege, [o](const Umweg& u) { return !u.fenster || !u.feld || u.fenster == o; });
}

void fortMerken(QWidget* feld, const QFocusEvent* e)
{
    // The focus-out comes when the focus stands where it went. A list opened from the input takes
    // the focus twice, as the pop-up opens and as its rows take it: the first one says where. A
    // window of the area that gives way to another has stopped being the active one as its focus
    // goes, or, maximised, is hidden for a moment, the focus going on to its next control: that,
    // too, is the way to the other window.
    QWidget* neu = QApplication::focusWidget();
    QMdiSubWindow* fenster = mdiFenster(feld);
    const bool nurFort = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason
                         || (fenster && neu && neu->window() == feld->window() && ort(neu) != ort(feld))
                         || (fenster && (!fenster->isVisible() || !(fenster->windowState() & Qt::WindowActive)));
    if (!nurFort) return;
    // The work area passing the focus through the window on the way, through another input or
    // through this one before it is back: the input the user left stays the one to come back to,
    // as the user left it. (Any other arrival in the window has ended the detour.)
    if (Umweg* u = umwegIn(ort(feld)); u && (u->feld != feld || !u->angekommen)) return;
    umwegBeenden(ort(feld));
    s_umwege.push_back({ort(feld), feld, standVon(eingabeZeile(feld))});
}

// The work area passes the focus through a window of its own accord: through its next controls
// while it hides the window for a moment as windows change places, and as it brings the window
// back, through its frame (a click on the title) or the control its own record names, before the
// window takes the keys where the user left them (`fensterFokusGeben`). None of that is the user's
// or the program's choice of a control.
bool unterwegs(QWidget* w, const QFocusEvent* e)
{
    QMdiSubWindow* fenster = mdiFenster(w);
    if (!fenster) return false;
    if (w == fenster || !fenster->isVisible()) return true;
    QMdiArea* bereich = fenster->mdiArea();
    return e->reason() != Qt::MouseFocusReason && bereich && bereich->activeSubWindow() != fenster;
}

// What the user left of the input, when the focus comes back to it from its detour. The focus
// landing on anything else of its window ends the detour, and so does its arrival there, unless
// the work area is only passing it through.
std::optional<Stand> zurueck(QWidget* w, const QFocusEvent* e)
{
    Umweg* u = umwegIn(ort(w));
    if (!u) return std::nullopt;
    std::optional<Stand> stand;
    if (u->feld == w) stand = u->stand;
    if (!unterwegs(w, e)) umwegBeenden(ort(w));
    else if (stand) u->angekommen = true;
    return stand;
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
            if (e->type() == QEvent::FocusIn) zurueck(feld, static_cast<QFocusEvent*>(e));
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
    const std::optional<Stand> stand = zurueck(feld, e);
    const bool perTaste = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason || e->reason() == Qt::ShortcutFocusReason;
    if (const bool zurueckgekehrt = !vomProgramm && stand && !perTaste; zurueckgekehrt != fokusZurueckgekehrt(feld))
        feld->setProperty(kZurueck, zurueckgekehrt);
    switch (e->reason()) {
    case Qt::MouseFocusReason:     // the caret goes where the click points
    case Qt::TabFocusReason:       // these select by themselves
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return;
    default: break;
    }
    // Back from a box, a pop-up, another program or another window of the area the caret and the
    // selection stand where they were left, unless the program handed the focus over meanwhile.
    if (!vomProgramm && stand) {
        QLineEdit* zeile = eingabeZeile(feld);
        if (zeile && !fremdeZeile(feld) && zeile->text() == stand->text) standSetzen(zeile, *stand);
        return;
    }
    auswaehlen(feld);
}

bool fokusZurueckgekehrt(const QWidget* feld) { return feld && feld->property(kZurueck).toBool(); }

std::optional<QString> verlassenerText(QWidget* feld, const QFocusEvent* e)
{
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return std::nullopt;
    default: break;
    }
    const Umweg* u = feld && !feld->property(kVomProgramm).toBool() ? umwegIn(ort(feld)) : nullptr;
    if (!u || u->feld != feld) return std::nullopt;
    return u->stand.text;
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
