#pragma once
// A one-line input that the program gives the focus selects its whole text, so that what the user
// types replaces the value shown instead of landing behind it: a refused entry handed back for
// correcting, a window or dialog opening on the input, a proposal the program points at. Tab,
// Shift+Tab and an access key select by themselves; a click keeps the caret where it points; the
// focus coming back from a message box, a pop-up (the input's own list), another program or another
// window of the main window's area finds the caret where it was left. A cell's editor is its
// grid's (Left and Right place the caret there), and so is the edit line of a drop-down (the pocket
// calculator of a number input).
//
// The rule covers every line edit, editable combo and spin box of the program once it is set up
// (`fokusauswahlEinrichten`, at the start of the program and of the window tests). A window that
// puts the focus on an input calls `fokusGeben`, which also selects when the input has the focus
// already or gets it only when its window is active again.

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

} // namespace ui
