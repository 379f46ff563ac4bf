#pragma once
// The one road to the user: message boxes, input boxes, status text and hourglass.
// Qt Core only, so logic code reaches the user through it. The responder behind it is the
// dialog responder of platform/ui in the program (installed by main) and a script in tests,
// so every text the system says can be asserted headless. Until one is installed, messages
// go to the log and are answered with their default button.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// Button sets, icons and default buttons combine by addition, as in the old runtime.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline const QString kStandardTitel = QStringLiteral("Torvala 2.0");

struct Meldung {
    QString titel;
    QString text;
    int buttons = vbOKOnly;   // the full flags as passed
    // The box belongs to the main window rather than to the window that is active: a run's own
    // windows (its status box) come and go around it.
    bool amHauptfenster = false;
    int buttonSet() const { return buttons & 0x0F; }
    int icon() const { return buttons & 0x70; }
    int defaultButton() const { return buttons & 0x300; }
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual int message(const Meldung& m) = 0;
    // nullopt = cancelled. `hoechstens` > 0: the box takes no more characters than that.
    virtual std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens) = 0;
    virtual void status(const QString& text) = 0;
    virtual void hourglass(bool an) = 0;
};

// The answer a dialog gives when the user just presses Enter.
int defaultAnswer(int buttons);

Responder& responder();
// The status sink, if any is set (for responders that pass status texts on).
void statusWeitergeben(const QString& text);
// Installs a responder; returns the previous one.
std::unique_ptr<Responder> setResponder(std::unique_ptr<Responder> r);

// Where status texts go when no test script takes them (the main window's status band).
void setStatusSink(std::function<void(const QString&)> sink);

int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& titel = QString());
// A box about a run whose own windows come and go (a print's status box): it belongs to the main
// window, or to the modal window in front.
int MsgBoxAmHauptfenster(const QString& text, int buttons = vbOKOnly, const QString& titel = QString());
// Returns "" when cancelled, as the old InputBox did; InputBoxOptional tells cancel apart.
// `hoechstens` > 0: the box takes at most that many characters, typed or pasted, as a text input
// does; a box whose answer is stored in a text field gives the field's size.
QString InputBox(const QString& prompt, const QString& titel = QString(), const QString& vorgabe = QString(), int hoechstens = 0);
std::optional<QString> InputBoxOptional(const QString& prompt, const QString& titel = QString(),
                                        const QString& vorgabe = QString(), int hoechstens = 0);
void StatusText(const QString& text);
// Counts the texts put into the status band: a watcher tells by it whether a handler said anything.
quint64 StatusStand();
// The status band's text as it stands: what the band that shows it reports (set by the main
// window), else the last text set. Kept by a caller that puts it back after a text of its own.
QString StatusTextLesen();
void setStatusQuelle(std::function<QString()> quelle);

// Shows the hourglass for its lifetime; nests.
class Sanduhr {
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

// Tests: answers from a queue and records everything it was shown.
class ScriptedResponder : public Responder {
public:
    std::vector<Meldung> meldungen;
    QStringList statusTexte;
    QStringList eingabePrompts;
    std::vector<int> eingabeGrenzen;                  // the most each input box took (0: no limit)
    std::vector<int> antworten;                       // taken in order; default answer when empty
    // Taken in order; the default value when empty. An answer longer than its box takes is what
    // the box would hold of it: its start.
    std::vector<std::optional<QString>> eingaben;
    int hourglassDepth = 0;

    int message(const Meldung& m) override;
    std::optional<QString> input(const QString& prompt, const QString& titel, const QString& vorgabe, int hoechstens) override;
    void status(const QString& text) override;
    void hourglass(bool an) override;

    QStringList texte() const;   // every message text in order
    void clear();
};

// Installs a fresh ScriptedResponder for a scope and restores the previous one.
class ScriptedScope {
public:
    ScriptedScope();
    ~ScriptedScope();
    ScriptedResponder& operator*() { return *m_r; }
    ScriptedResponder* operator->() { return m_r; }
private:
    ScriptedResponder* m_r;
    std::unique_ptr<Responder> m_prev;
};

} // namespace ui
