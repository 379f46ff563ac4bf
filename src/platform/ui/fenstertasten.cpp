#include "platform/ui/fenstertasten.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace ui {

namespace {

bool gezeigtIn(QWidget* fenster, QWidget* w)
{
    return w && (w == fenster || fenster->isAncestorOf(w)) && w->isVisible();
}

// A tool: an action of the window shown on one of its bands.
bool werkzeugBereit(QWidget* fenster, QAction* a)
{
    if (!a->isEnabled() || !a->isVisible() || a->isSeparator()) return false;
    for (QObject* o : a->associatedObjects())
        if (gezeigtIn(fenster, qobject_cast<QWidget*>(o))) return true;
    return false;
}

// The first field of a frame that takes the focus by Tab, in the focus order.
QWidget* erstesFeldIn(QWidget* rahmen)
{
    QWidget* w = rahmen;
    for (int n = 0; n < 10000; ++n) {
        w = w->nextInFocusChain();
        if (!w || w == rahmen) return nullptr;
        if (rahmen->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    }
    return nullptr;
}

// A field that takes what is typed as its text.
bool nimmtText(const QWidget* w)
{
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w);
}

bool inArbeitsfenster(const QObject* o)
{
    for (; o; o = o->parent())
        if (qobject_cast<const QMdiSubWindow*>(o)) return true;
    return false;
}

} // namespace

std::function<void()> fensterTaste(QWidget* fenster, QKeyCombination taste, bool* gesperrtAus)
{
    bool gesperrt = false;
    if (gesperrtAus) *gesperrtAus = false;
    if (!fenster || !fenster->isVisible()) return {};
    const QKeySequence gedrueckt(taste);
    // A tool that is disabled or hidden now leaves its key to the fields; with none it is a key
    // the window has but cannot use now.
    for (QAction* a : fenster->findChildren<QAction*>()) {
        if (!a->shortcuts().contains(gedrueckt)) continue;
        if (werkzeugBereit(fenster, a)) return [a = QPointer<QAction>(a)] {
                if (a) a->trigger();
            };
        if ((taste.keyboardModifiers() & Qt::AltModifier) && !(taste.keyboardModifiers() & Qt::ControlModifier)) gesperrt = true;
    }
    // The fields of the labels and frames with the key, in the window's order; the next after the
    // focused one. A frame's key goes to its first field that takes the focus.
    QList<QWidget*> felder;
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        QWidget* feld = l->buddy();
        if (!feld || !l->isVisible() || QKeySequence::mnemonic(l->text()) != gedrueckt) continue;
        if (feld->isEnabled() && feld->isVisible()) felder << feld;
        else gesperrt = true;
    }
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || QKeySequence::mnemonic(g->title()) != gedrueckt) continue;
        if (QWidget* feld = erstesFeldIn(g)) felder << feld;
        else gesperrt = true;
    }
    if (!felder.isEmpty()) {
        QWidget* fokus = QApplication::focusWidget();
        int jetzt = -1;
        for (int i = 0; i < felder.size(); ++i)
            if (fokus && (felder[i] == fokus || felder[i]->isAncestorOf(fokus))) jetzt = i;
        QWidget* ziel = felder.at((jetzt + 1) % felder.size());
        // A field made of parts takes the focus in its first part that can have it.
        if (!ziel->focusProxy() && ziel->focusPolicy() == Qt::NoFocus)
            for (QWidget* teil : ziel->findChildren<QWidget*>())
                if (teil->isVisible() && teil->isEnabled() && teil->focusPolicy() != Qt::NoFocus) {
                    ziel = teil;
                    break;
                }
        return [feld = QPointer<QWidget>(ziel)] {
            if (feld) feld->setFocus(Qt::ShortcutFocusReason);
        };
    }
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->shortcut() != gedrueckt) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) continue;   // a tool: above
        return [b = QPointer<QAbstractButton>(b)] { zugriffstasteDruecken(b); };
    }
    if (gesperrtAus) *gesperrtAus = gesperrt;
    return {};
}

void zugriffstasteDruecken(QAbstractButton* knopf)
{
    if (!knopf || !knopf->isEnabled()) return;
    const QPointer<QAbstractButton> b(knopf);
    if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
    if (b) b->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (b) b->click();
}

namespace {

// The access key of a button as Qt hands it over (in a dialog): pressed at once.
class Zugriffstasten : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut) return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        auto* s = static_cast<QShortcutEvent*>(e);
        // Two controls with the key: Qt moves the focus between them, and so it stays.
        if (!b || s->isAmbiguous() || b->shortcut().isEmpty() || s->key() != b->shortcut()) return false;
        zugriffstasteDruecken(b);
        return true;
    }
};

} // namespace

void zugriffstastenEinrichten()
{
    static QPointer<Zugriffstasten> filter;
    if (filter || !qApp) return;
    filter = new Zugriffstasten(qApp);
    qApp->installEventFilter(filter);
}

namespace {

// The text without its access key marker; "&&" stays a literal "&".
QString ohneMarke(const QString& text, int* marke)
{
    *marke = -1;
    QString r;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            if (text[i + 1] == u'&') {
                r += QStringLiteral("&&");
                ++i;
                continue;
            }
            if (*marke < 0) *marke = int(r.size());
            continue;
        }
        r += text[i];
    }
    return r;
}

} // namespace

void eigeneZugriffstasten(QWidget* dialog)
{
    struct Text {
        QString text;
        std::function<void(const QString&)> setzen;
    };
    QList<Text> texte;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->buddy()) texte.push_back({l->text(), [l](const QString& t) { l->setText(t); }});
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) texte.push_back({b->text(), [b](const QString& t) { b->setText(t); }});
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) texte.push_back({g->title(), [g](const QString& t) { g->setTitle(t); }});
    QList<QKeySequence> alle;
    for (const Text& t : std::as_const(texte))
        if (const QKeySequence s = QKeySequence::mnemonic(t.text); !s.isEmpty()) alle << s;
    QList<QKeySequence> vergeben;
    for (const Text& t : std::as_const(texte)) {
        const QKeySequence s = QKeySequence::mnemonic(t.text);
        if (s.isEmpty()) continue;
        if (!vergeben.contains(s)) {
            vergeben << s;
            continue;
        }
        int marke = -1;
        const QString rein = ohneMarke(t.text, &marke);
        for (int i = 0; i < rein.size(); ++i) {
            if (!rein[i].isLetterOrNumber() || (i > 0 && rein[i - 1] == u'&')) continue;
            const QString neu = rein.left(i) + u'&' + rein.mid(i);
            const QKeySequence n = QKeySequence::mnemonic(neu);
            if (n.isEmpty() || alle.contains(n)) continue;
            t.setzen(neu);
            alle << n;
            vergeben << n;
            break;
        }
    }
}

QAction* Fenstertasten::menuetitel(QKeyCombination taste) const
{
    const QKeySequence gedrueckt(taste);
    if (auto* leiste = qobject_cast<QMenuBar*>(m_haupt->menuWidget()); leiste && leiste->isVisible())
        for (QAction* a : leiste->actions())
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == gedrueckt) return a;
    return nullptr;
}

bool Fenstertasten::unbelegtesAltZeichen(QWidget* fenster, const QKeyEvent* k, QKeyCombination taste) const
{
    // Ctrl+Alt is AltGr elsewhere: its characters are typing.
    if (!fenster || !(k->modifiers() & Qt::AltModifier) || (k->modifiers() & Qt::ControlModifier)) return false;
    const QString text = k->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !fenster->isAncestorOf(fokus)) return false;
    const QKeySequence gedrueckt(taste);
    if (menuetitel(taste)) return false;
    // The main window's own keys; those of work windows were asked above.
    for (QAction* a : m_haupt->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(gedrueckt) && !inArbeitsfenster(a)) return false;
    for (QShortcut* s : m_haupt->findChildren<QShortcut*>())
        if (s->isEnabled() && s->keys().contains(gedrueckt) && !inArbeitsfenster(s)) return false;
    return true;
}

Fenstertasten::Fenstertasten(QMainWindow* hauptfenster, std::function<QWidget*()> aktivesFenster)
    : QObject(hauptfenster), m_haupt(hauptfenster), m_aktiv(std::move(aktivesFenster))
{
    qApp->installEventFilter(this);
}

void Fenstertasten::weitergeben(QWidget* fenster, const QKeyEvent& k)
{
    QKeyEvent kopie(QEvent::KeyPress, k.key(), k.modifiers(), k.text());
    // Only this copy, and what the window itself hands on of it to its own fields, passes
    // untouched; a dialog the window opens meanwhile takes its keys by the rules.
    const QEvent* vorher = std::exchange(m_weitergegeben, &kopie);
    const QPointer<QWidget> vorherFenster = std::exchange(m_empfaenger, fenster);
    QCoreApplication::sendEvent(fenster, &kopie);
    m_weitergegeben = vorher;
    m_empfaenger = vorherFenster;
}

bool Fenstertasten::eventFilter(QObject* o, QEvent* e)
{
    if (m_weitergegeben) {
        if (e == m_weitergegeben) return false;
        // Before it delivers a key sent to a widget, Qt asks the shortcuts for it: the copy's
        // round is left to the window's own shortcuts (a tab's key), as the key itself would be.
        if (e->type() == QEvent::ShortcutOverride && o == m_haupt
            && static_cast<QKeyEvent*>(e)->keyCombination() == static_cast<const QKeyEvent*>(m_weitergegeben)->keyCombination())
            return false;
        // The window handing the key on to one of its own fields.
        auto* w = qobject_cast<QWidget*>(o);
        if (!e->spontaneous() && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && m_empfaenger && w
            && m_empfaenger->isAncestorOf(w))
            return false;
    }
    if (e->type() == QEvent::ShortcutOverride && o == m_haupt) {
        // Here only when nothing inside the window took the key on its way up.
        auto* k = static_cast<QKeyEvent*>(e);
        m_tun = {};
        const int t = k->key();
        if (t == 0 || t == Qt::Key_unknown || t == Qt::Key_Alt || t == Qt::Key_Shift || t == Qt::Key_Control || t == Qt::Key_Meta
            || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return false;
        const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QKeyCombination taste(mod, Qt::Key(t));
        QWidget* fenster = m_aktiv ? m_aktiv() : nullptr;
        bool gesperrt = false;
        m_tun = fensterTaste(fenster, taste, &gesperrt);
        if (!m_tun && gesperrt) {
            // The window's key whose field or tool is disabled now belongs to the menu title with
            // that letter; left to the shortcuts, the label would share it with the title, and
            // the title open on every other press only.
            if (QAction* titel = menuetitel(taste))
                m_tun = [leiste = QPointer<QMenuBar>(qobject_cast<QMenuBar*>(m_haupt->menuWidget())), titel = QPointer<QAction>(titel)] {
                    if (!leiste || !titel) return;
                    leiste->setActiveAction(titel);
                    if (QMenu* m = titel->menu(); m && m->isVisible())
                        for (QAction* a : m->actions())
                            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                                m->setActiveAction(a);
                                break;
                            }
                };
            else
                m_tun = [] {};
        }
        if (!m_tun && unbelegtesAltZeichen(fenster, k, taste)) {
            // Alt with a letter nobody has is no typing: the field would take it as text. The
            // window itself still sees it, as with any key it previews.
            m_tun = [this, fenster = QPointer<QWidget>(fenster), kopie = std::make_shared<QKeyEvent>(QEvent::KeyPress, t, k->modifiers(), k->text())] {
                if (fenster) weitergeben(fenster, *kopie);
            };
        }
        if (!m_tun) return false;
        m_taste = taste;
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress && m_tun) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const auto tun = std::exchange(m_tun, {});
        if (QKeyCombination(mod, Qt::Key(k->key())) != m_taste) return false;
        tun();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        // A key the window claimed for itself (a tool's Alt key) comes as a key press to the field
        // that has the focus; a text field or an editable box would type it. It goes to the window.
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mod = k->modifiers();
        const QString text = k->text();
        auto* w = qobject_cast<QWidget*>(o);
        if (!(mod & Qt::AltModifier) || (mod & (Qt::ControlModifier | Qt::MetaModifier)) || text.isEmpty() || !text.at(0).isPrint() || !nimmtText(w))
            return false;
        // In a dialog an Alt key that no control took (its button disabled) is no typing either;
        // it goes on up past the field, to the dialog's own keys (its tools, from a list's filter
        // row too).
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isAncestorOf(w)) {
            k->ignore();
            return true;
        }
        QWidget* fenster = m_aktiv ? m_aktiv() : nullptr;
        if (!fenster || fenster == w || !fenster->isAncestorOf(w)) return false;
        weitergeben(fenster, *k);
        return true;
    }
    return false;
}

} // namespace ui
