#include "platform/ui/fokusband.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "platform/meldung/meldung.h"

namespace ui {

namespace {

class Fokusband : public QObject {
public:
    Fokusband() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &Fokusband::gewechselt);
    }

    struct Form {
        QPointer<QWidget> form;
        std::function<QString(const QWidget*)> text;
    };
    std::vector<Form> formen;
    struct Ruhetext {
        QPointer<QWidget> control;
        std::function<QString()> text;
    };
    std::vector<Ruhetext> ruhetexte;
    std::vector<QPointer<QObject>> besitzer;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // What the handlers put into the band is counted from the moment the focus leaves the
        // control before, ahead of a window's filter of the whole application that may see the
        // new control's focus first; without a control before, from its focus.
        if (e->type() == QEvent::FocusOut && o->isWidgetType()) {
            // Only away in another window (a message, a dialog, another program): the control's
            // handlers will not name it again when it comes back, so the band's text is kept.
            // Kept with the count of the others' texts: one written meanwhile (a run's progress,
            // cleared or not) is not brought back.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason)
                o->setProperty(kWeg, QVariantList{StatusTextLesen(), fremde()});
            if (!m_abgegeben) {
                m_abgegeben = true;
                m_stand = StatusStand();
            }
        } else if (e->type() == QEvent::FocusIn && o->isWidgetType()) {
            m_ziel = static_cast<QWidget*>(o);
            if (!m_abgegeben) m_stand = StatusStand();
            m_abgegeben = false;
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
            m_vomPopup = grund == Qt::PopupFocusReason;
            m_zurueck = grund == Qt::ActiveWindowFocusReason;
        }
        return false;
    }

private:
    void gewechselt(QWidget* alt, QWidget* jetzt)
    {
        m_abgegeben = false;
        if (!jetzt) return;
        // A calendar, list or menu that drops down is a window of its own: its control keeps its help.
        if ((jetzt->window()->windowFlags() & Qt::Popup) == Qt::Popup) return;
        std::erase_if(formen, [](const Form& f) { return !f.form; });
        const Form* innerste = nullptr;
        for (const Form& f : formen)
            if ((f.form == jetzt || f.form->isAncestorOf(jetzt)) && (!innerste || innerste->form->isAncestorOf(f.form))) innerste = &f;
        if (innerste) {
            schreiben(innerste->text(jetzt));
            return;
        }
        std::erase_if(besitzer, [](const QPointer<QObject>& b) { return !b; });
        if (besitzer.empty()) return;
        // The control's own handler named it.
        if (jetzt != m_ziel || StatusStand() != m_stand) return;
        // Back from its own pop-up, or on within one control (into a cell's editor and back, into
        // the edit of a combo): the control's text stays.
        if (m_vomPopup || (alt && (alt->window()->windowFlags() & Qt::Popup) == Qt::Popup)) return;
        if (alt && alt->window() == jetzt->window() && (alt->isAncestorOf(jetzt) || jetzt->isAncestorOf(alt))) return;
        std::erase_if(ruhetexte, [](const Ruhetext& r) { return !r.control; });
        for (const Ruhetext& r : ruhetexte)
            if (r.control == jetzt || r.control->isAncestorOf(jetzt)) return schreiben(r.text());
        const QVariantList weg = jetzt->property(kWeg).toList();
        schreiben(m_zurueck && weg.size() == 2 && weg[1].toULongLong() == fremde() ? weg[0].toString() : QString());
    }

    void schreiben(const QString& text)
    {
        StatusText(text);
        ++m_eigene;
    }
    // The texts others than this watcher put into the band.
    quint64 fremde() const { return StatusStand() - m_eigene; }

    static constexpr const char* kWeg = "fokusband.textBeimWeggehen";
    quint64 m_eigene = 0;
    QPointer<QWidget> m_ziel;
    quint64 m_stand = 0;
    bool m_zurueck = false;
    bool m_vomPopup = false;
    bool m_abgegeben = false;
};

Fokusband& fokusband()
{
    static QPointer<Fokusband> f;
    if (!f) f = new Fokusband;
    return *f;
}

} // namespace

void FokusBandEinrichten(QObject* besitzer)
{
    if (besitzer) fokusband().besitzer.push_back(besitzer);
}

void FokusTexteAnmelden(QWidget* Form, std::function<QString(const QWidget* fokus)> text)
{
    if (Form && text) fokusband().formen.push_back({Form, std::move(text)});
}

void FokusRuhetextAnmelden(QWidget* Control, std::function<QString()> text)
{
    if (!Control || !text) return;
    auto& r = fokusband().ruhetexte;
    std::erase_if(r, [Control](const Fokusband::Ruhetext& e) { return !e.control || e.control == Control; });
    r.push_back({Control, std::move(text)});
}

} // namespace ui
