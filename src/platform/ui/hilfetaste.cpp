#include "platform/ui/hilfetaste.h"

#include "platform/ui/gridtasten.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

std::function<void(int)>& aufrufSpeicher()
{
    static std::function<void(int)> a;
    return a;
}

// A window's context, kept as a child of the window: it goes when the window goes.
class Kontext : public QObject {
public:
    Kontext(QWidget* fenster, std::function<int()> k) : QObject(fenster), kontext(std::move(k)) {}
    std::function<int()> kontext;
};

Kontext* kontextVon(const QWidget* w)
{
    for (QObject* c : w->children())
        if (auto* k = dynamic_cast<Kontext*>(c)) return k;
    return nullptr;
}

// The window around w that named a help context, within w's own window: a dialog's focus never
// reaches the window that opened it.
Kontext* fensterKontext(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (Kontext* k = kontextVon(w)) return k;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool istF1(const QKeyEvent* k)
{
    return k->key() == Qt::Key_F1 && umschaltung(k) == Qt::NoModifier;
}

// Looks at every key before the focused control does (the windows' key preview): F1 first asks
// the shortcut check, where it is claimed so that the main window's F1 stays out, then comes as
// the key press that opens the help.
class F1Filter : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!istF1(k) || !o->isWidgetType()) return false;
        Kontext* kontext = fensterKontext(static_cast<QWidget*>(o));
        if (!kontext) return false;
        k->accept();
        if (e->type() == QEvent::KeyPress) hilfeZeigen(kontext->kontext ? kontext->kontext() : 0);
        return true;
    }
};

void filterEinrichten()
{
    static QPointer<F1Filter> filter;
    if (filter || !qApp) return;
    filter = new F1Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

void setHilfeAufruf(std::function<void(int kontext)> aufruf) { aufrufSpeicher() = std::move(aufruf); }

bool hilfeAufrufVerbunden() { return bool(aufrufSpeicher()); }

void hilfeZeigen(int kontext)
{
    if (const auto& a = aufrufSpeicher()) a(kontext);
}

void hilfeKontext(QWidget* fenster, std::function<int()> kontext)
{
    if (!fenster) return;
    filterEinrichten();
    if (Kontext* k = kontextVon(fenster)) k->kontext = std::move(kontext);
    else new Kontext(fenster, std::move(kontext));
}

void hilfeKontext(QWidget* fenster, int kontext)
{
    hilfeKontext(fenster, [kontext] { return kontext; });
}

} // namespace ui
