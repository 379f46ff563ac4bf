#pragma once
// The keys of the active work window before those of the main window's menu bar. Work windows
// live inside the main window, so their field labels' access keys, their tools' keys and the
// menu titles' keys are all keys of one window: left alone, a key both have would go to each in
// turn. A key the work window does not take itself on its way up goes here last: a tool of the
// window with that key runs while it is enabled and shown, else a label's access key moves the
// focus to its field (a frame's key to its first field), else a button's key clicks it; an Alt key
// of the window whose tool or field is disabled is left to the menu title with that letter, which
// then opens on every press (and else does nothing).
#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMainWindow;
class QWidget;

namespace ui {

class Fenstertasten : public QObject {
public:
    // aktivesFenster: the work window that is active now, or none.
    Fenstertasten(QMainWindow* hauptfenster, std::function<QWidget*()> aktivesFenster);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Alt with a character that neither the window nor the main window takes.
    bool unbelegtesAltZeichen(QWidget* fenster, const QKeyEvent* k, QKeyCombination taste) const;
    // The menu bar's title with the access key taste, enabled and shown; none when there is none.
    QAction* menuetitel(QKeyCombination taste) const;
    // Hands a copy of a key to the work window: the window's own handling of it, a dialog it
    // opens included, goes its way through this filter like any other key.
    void weitergeben(QWidget* fenster, const QKeyEvent& k);

    QMainWindow* m_haupt;
    std::function<QWidget*()> m_aktiv;
    // The key claimed before the shortcuts were looked at, and what it does when it comes.
    QKeyCombination m_taste;
    std::function<void()> m_tun;
    // The copy handed on to the window while it is on its way, and that window.
    const QEvent* m_weitergegeben = nullptr;
    QPointer<QWidget> m_empfaenger;
};

// What the key does in the work window fenster; empty when the window has no use for it now.
// gesperrt: set when the window has the key but its tool is disabled or the field of its label or
// frame is (an Alt key only for a tool).
std::function<void()> fensterTaste(QWidget* fenster, QKeyCombination taste, bool* gesperrt = nullptr);

// A button reached by its access key: the focus goes to it and it takes its new state and runs its
// action at once, as a click does, so that a key pressed right after it (the save key, Enter on
// "OK") finds the choice made. Qt's own road checks the button only a moment later.
void zugriffstasteDruecken(QAbstractButton* knopf);

// Once per application, before the first window: the access keys Qt routes itself (those of
// dialogs) press their buttons as zugriffstasteDruecken does.
void zugriffstastenEinrichten();

// A dialog made by Qt takes its texts from Qt's translation, where two controls may share an
// access key. Here each gets one of its own: of two that share a key, the later takes the first
// letter of its text that no control of the dialog has.
void eigeneZugriffstasten(QWidget* dialog);

} // namespace ui
