/*
 * Sends messages, input prompts, status text and hourglass switches to one exchangeable Responder.
 * The free functions forward to the responder held in current(), which starts as the one that
 * opens Qt dialogs and blocks until the user answers. ScriptedResponder instead records what it is
 * asked and answers from queues filled beforehand; a ScriptedScope puts it in place and restores
 * the previous one at its end. The dialog responder hands status text to a separately registered
 * sink, which stays registered when the responder changes.
 */
#include "platform/ui/meldung.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The local static is built on the first call, so a sink can be registered before any responder
// exists. Until one is, status() drops its text.
std::function<void(const QString&)>& statusSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

// The real dialogs. Status text goes to whoever registered a status sink (the main window).
class DialogResponder : public Responder {
public:
    int message(const Meldung& m) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(m.titel);
        // Pairs go first: "a\r\nb" becomes "a\nb", while replacing the lone "\r" first would give
        // "a\n\nb" with an empty line.
        box.setText(QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        switch (m.icon()) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Knopf { QString text; int antwort; };
        std::vector<Knopf> knoepfe;
        switch (m.buttonSet()) {
        case vbOKCancel: knoepfe = {{"OK", vbOK}, {"Abbrechen", vbCancel}}; break;
        case vbAbortRetryIgnore: knoepfe = {{"Abbrechen", vbAbort}, {"Wiederholen", vbRetry}, {"Ignorieren", vbIgnore}}; break;
        case vbYesNoCancel: knoepfe = {{"Ja", vbYes}, {"Nein", vbNo}, {"Abbrechen", vbCancel}}; break;
        case vbYesNo: knoepfe = {{"Ja", vbYes}, {"Nein", vbNo}}; break;
        case vbRetryCancel: knoepfe = {{"Wiederholen", vbRetry}, {"Abbrechen", vbCancel}}; break;
        default: knoepfe = {{"OK", vbOK}}; break;
        }
        // Held to the last button: 512 with Yes and No gives index 2, cut to 1, so No is the
        // default.
        const size_t vorgabe = std::min<size_t>(m.defaultButton() / 256, knoepfe.size() - 1);
        std::vector<QPushButton*> buttons;
        for (const auto& k : knoepfe) {
            // Qt lets Escape press the button with the reject role if there is exactly one. No
            // therefore has it beside Yes alone, but not in the set that also offers Cancel.
            const bool abbruch = k.antwort == vbCancel || (k.antwort == vbNo && m.buttonSet() == vbYesNo);
            buttons.push_back(box.addButton(k.text, abbruch ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        }
        box.setDefaultButton(buttons[vorgabe]);
        // Override cursors stack: the arrow covers an hourglass that is still on, and the restore
        // below takes off the arrow alone.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        QApplication::restoreOverrideCursor();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return knoepfe[i].antwort;
        // Escape: Cancel or No where offered, else OK
        for (const auto& k : knoepfe)
            if (k.antwort == vbCancel) return vbCancel;
        for (const auto& k : knoepfe)
            if (k.antwort == vbNo) return vbNo;
        return knoepfe.front().antwort;
    }

    std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe) override
    {
        bool ok = false;
        const QString s = QInputDialog::getText(QApplication::activeWindow(), titel,
                                                QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                                                QLineEdit::Normal, vorgabe, &ok);
        // Cancel gives nullopt, while OK on an emptied field gives an empty string; InputBox
        // merges the two.
        if (!ok) return std::nullopt;
        return s;
    }

    void status(const QString& text) override
    {
        if (statusSink()) statusSink()(text);
    }

    void hourglass(bool an) override
    {
        // Override cursors need a QApplication, so without one the call does nothing.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (an) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
};

std::unique_ptr<Responder>& current()
{
    static std::unique_ptr<Responder> r = std::make_unique<DialogResponder>();
    return r;
}

} // namespace

// Answers as the default button would. Bits 0x300 give its index and the low four bits the button
// set: vbYesNo + 256 gives index 1, so vbNo. An index past the set takes the last button, matching
// the clamp in the dialog.
int defaultAnswer(int buttons)
{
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

// The caller takes ownership of the previous responder. `r` must not be null, since responder()
// dereferences it unchecked.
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

std::optional<QString> InputBoxOptional(const QString& prompt, const QString& titel, const QString& vorgabe)
{
    return responder().input(prompt, titel.isEmpty() ? kStandardTitel : titel, vorgabe);
}

QString InputBox(const QString& prompt, const QString& titel, const QString& vorgabe)
{
    return InputBoxOptional(prompt, titel, vorgabe).value_or(QString());
}

void StatusText(const QString& text) { responder().status(text); }

// Switching on and off is tied to the object's lifetime, so an early return or exception also
// switches off. Both calls go to the responder current at that moment; one exchanged in between
// gets an off without its on.
Sanduhr::Sanduhr() { responder().hourglass(true); }
Sanduhr::~Sanduhr() { responder().hourglass(false); }

int ScriptedResponder::message(const Meldung& m)
{
    meldungen.push_back(m);
    // With the queue used up, the message is still recorded and gets its default button's answer.
    if (antworten.empty()) return defaultAnswer(m.buttons);
    const int a = antworten.front();
    antworten.erase(antworten.begin());
    return a;
}

std::optional<QString> ScriptedResponder::input(const QString& prompt, const QString&, const QString& vorgabe)
{
    eingabePrompts << prompt;
    if (eingaben.empty()) return vorgabe;
    auto e = eingaben.front();
    eingaben.erase(eingaben.begin());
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

// Drops the unused answers along with the records. hourglassDepth keeps its count, so a Sanduhr
// still alive can bring it down again.
void ScriptedResponder::clear()
{
    meldungen.clear();
    statusTexte.clear();
    eingabePrompts.clear();
    antworten.clear();
    eingaben.clear();
}

ScriptedScope::ScriptedScope()
{
    auto r = std::make_unique<ScriptedResponder>();
    // Taken before the move, which leaves `r` empty; the pointer is good while the scripted
    // responder is installed.
    m_r = r.get();
    m_prev = setResponder(std::move(r));
}

// The scripted responder comes back as the ignored result and is destroyed here. Nested scopes
// must end in reverse order, or an outer one's responder is put back too late.
ScriptedScope::~ScriptedScope() { setResponder(std::move(m_prev)); }

} // namespace ui
