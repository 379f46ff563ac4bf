#pragma once
// A one-line input that the program gives the focus selects its whole text, so that what the user
// types replaces the value shown instead of landing behind it: a refused entry handed back for
// correcting, a window or dialog opening on the input, a proposal the program points at. Tab,
// Shift+Tab and an access key select by themselves; a click keeps the caret where it points; the
// focus coming back from a message box, a pop-up (the input's own list), another program or another
// window of the main window's area finds the text, the caret and the selection as they were left,
// however the window comes back (its frame clicked, the "Fenster" menu, Ctrl+F6, F11, its command,
// the window in front closed, a dialog closed). A cell's editor is its grid's (Left and Right place
// the caret there), and so is the edit line of a drop-down (the pocket calculator of a number
// input).
//
// The rule covers every line edit, editable combo and spin box of the program once it is set up
// (`fokusauswahlEinrichten`, at the start of the program and of the window tests). A window that
// puts the focus on an input calls `fokusGeben`, which also selects when the input has the focus
// already or gets it only when its window is active again.

#include <QString>
#include <optional>

class QFocusEvent;
class QLineEdit;
class QWidget;

namespace ui {

// Once per application, before the first window.
void fokusauswahlEinrichten();

// The focus to the input, its whole text selected, as the program hands it over.
void fokusGeben(QWidget* feld);

// The line an input takes its typing in: the line edit itself, a spin box's, an editable combo's;
// nothing for any other control.
QLineEdit* eingabeZeile(QWidget* feld);

// For an input that shows its text anew as it gets the focus (a number in its edit format): it
// takes the rule at the end of its own focus-in, when its text stands, instead of before it.
void fokusauswahlSelbst(QWidget* feld);
void fokusauswahlAnwenden(QWidget* feld, const QFocusEvent* e);

// Whether the input's last focus-in brought the focus back to it from a detour, with the text as
// the user left it: for a window's own handling of that focus-in, which then goes on where the
// user stopped instead of beginning anew.
bool fokusZurueckgekehrt(const QWidget* feld);

// For an input that shows its value anew, at the start of its focus-in: the text the user left it
// with, when the focus comes back to it from a detour (another window, a box, another program) and
// not by the program's hand. The input puts it back in place of its value's text while it still
// reads as that value: the user goes on with what was typed, the caret where it stood.
std::optional<QString> verlassenerText(QWidget* feld, const QFocusEvent* e);

} // namespace ui
