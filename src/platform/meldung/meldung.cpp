/*
 * Routes messages, input questions, status texts and the hourglass to one exchangeable Responder.
 * The free functions fill in defaults and call the current one, which is a logging responder until
 * setResponder replaces it. Status texts are also counted and remembered here, whichever responder
 * is active. ScriptedScope swaps in a recording responder and puts the previous one back at its
 * end.
 */
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"

#include <QDebug>

namespace ui {

namespace {

// The static lives inside the function so that it exists at first use, even when another file's
// static initialisation calls in.
std::function<void(const QString&)>& statusSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

std::function<QString()>& statusQuelle()
{
    static std::function<QString()> quelle;
    return quelle;
}

QString& letzterStatusText()
{
    static QString text;
    return text;
}

// Before the program installs its dialogs: messages go to the log, the default button answers
// and an input box counts as cancelled.
class LogResponder : public Responder {
public:
    int message(const Meldung& m) override
    {
        qWarning().noquote() << m.titel << ':' << m.text;
        return defaultAnswer(m.buttons);
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&, int) override
    {
        qWarning().noquote() << prompt;
        return std::nullopt;
    }
    void status(const QString& text) override { statusWeitergeben(text); }
    void hourglass(bool) override {}
};

// Owns the active responder. responder() dereferences it unchecked, so setResponder must not be
// given null before such a call.
std::unique_ptr<Responder>& current()
{
    static std::unique_ptr<Responder> r = std::make_unique<LogResponder>();
    return r;
}

} // namespace

std::function<void(const Meldung&)>& modalSchleife()
{
    static std::function<void(const Meldung&)> f;
    return f;
}

int defaultAnswer(int buttons)
{
    // The default button sits in bits 8 and 9: vbYesNo + vbDefaultButton2 is 260, which gives
    // index 1 and set 4, hence vbNo. Icon bits are masked out of both.
    const int index = (buttons & 0x300) / 256;
    switch (buttons & 0x0F) {
    case vbOKCancel: return index == 0 ? vbOK : vbCancel;
    case vbAbortRetryIgnore: return index == 0 ? vbAbort : index == 1 ? vbRetry : vbIgnore;
    case vbYesNoCancel: return index == 0 ? vbYes : index == 1 ? vbNo : vbCancel;
    case vbYesNo: return index == 0 ? vbYes : vbNo;
    case vbRetryCancel: return index == 0 ? vbRetry : vbCancel;
    default: return vbOK;
    }
}

Responder& responder() { return *current(); }

void setStatusSink(std::function<void(const QString&)> sink) { statusSink() = std::move(sink); }
void setStatusQuelle(std::function<QString()> quelle) { statusQuelle() = std::move(quelle); }

// The band itself is asked when a source is set, since it may show something other than the last
// text set here.
QString StatusTextLesen() { return statusQuelle() ? statusQuelle()() : letzterStatusText(); }

void statusWeitergeben(const QString& text)
{
    if (statusSink()) statusSink()(text);
}

std::unique_ptr<Responder> setResponder(std::unique_ptr<Responder> r)
{
    auto prev = std::move(current());
    current() = std::move(r);
    return prev;
}

int MsgBox(const QString& text, int buttons, const QString& titel)
{
    return responder().message({titel.isEmpty() ? kStandardTitel : titel, text, buttons});
}

int MsgBoxAmHauptfenster(const QString& text, int buttons, const QString& titel)
{
    return responder().message({titel.isEmpty() ? kStandardTitel : titel, text, buttons, true});
}

std::optional<QString> InputBoxOptional(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens)
{
    return responder().input(prompt, titel.isEmpty() ? kStandardTitel : titel, vorgabe, hoechstens);
}

QString InputBox(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens)
{
    return InputBoxOptional(prompt, titel, vorgabe, hoechstens).value_or(QString());
}

namespace {
quint64 g_statusStand = 0;
} // namespace

quint64 StatusStand() { return g_statusStand; }

void StatusText(const QString& text)
{
    // Counter and text are updated before the responder runs, so a responder that reads them sees
    // the new state.
    ++g_statusStand;
    letzterStatusText() = text;
    responder().status(text);
}

// Both ends ask for the responder afresh, so one swapped in between gets the switching off without
// the switching on.
Sanduhr::Sanduhr() { responder().hourglass(true); }
Sanduhr::~Sanduhr() { responder().hourglass(false); }

int ScriptedResponder::message(const Meldung& m)
{
    // Recorded before the hook runs, so the hook finds this box in the list. The answer is picked
    // afterwards, so the hook can still queue one.
    meldungen.push_back(m);
    if (modalSchleife()) modalSchleife()(m);
    if (antworten.empty()) return defaultAnswer(m.buttons);
    const int a = antworten.front();
    antworten.erase(antworten.begin());
    return a;
}

std::optional<QString> ScriptedResponder::input(const QString& prompt, const QString&, const QString& vorgabe, int hoechstens)
{
    eingabePrompts << prompt;
    eingabeGrenzen.push_back(hoechstens);
    // With nothing queued the default value is returned, as if confirmed; a queued nullopt plays a
    // cancel.
    std::optional<QString> e = vorgabe;
    if (!eingaben.empty()) {
        e = eingaben.front();
        eingaben.erase(eingaben.begin());
    }
    // With a limit of 3, "Torvala" is returned as "Tor"; a limit of 0 cuts nothing.
    if (e && hoechstens > 0) e->truncate(hoechstens);
    return e;
}

void ScriptedResponder::status(const QString& text) { statusTexte << text; }
void ScriptedResponder::hourglass(bool an) { hourglassDepth += an ? 1 : -1; }

QStringList ScriptedResponder::texte() const
{
    QStringList l;
    for (const auto& m : meldungen) l << m.text;
    return l;
}

// Empties records and queues but leaves hourglassDepth, which follows the Sanduhr objects still
// alive.
void ScriptedResponder::clear()
{
    meldungen.clear();
    statusTexte.clear();
    eingabePrompts.clear();
    eingabeGrenzen.clear();
    antworten.clear();
    eingaben.clear();
}

ScriptedScope::ScriptedScope()
{
    auto r = std::make_unique<ScriptedResponder>();
    // The plain pointer is taken before ownership moves away; it is valid while this responder
    // stays installed.
    m_r = r.get();
    m_prev = setResponder(std::move(r));
}

// Destroys the scripted responder, which setResponder returns here. Nested scopes must end in
// reverse order.
ScriptedScope::~ScriptedScope() { setResponder(std::move(m_prev)); }

} // namespace ui
