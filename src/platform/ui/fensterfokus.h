#pragma once
// A work window that opens or comes to the front takes the keys at once: the next key reaches one
// of its controls, never the window itself, which takes none. Coming back, the focus stands on the
// control the user left it on, whatever the work area did with the window meanwhile (a maximised
// window that gives way to another is hidden for a moment, and the focus would go on to the next
// control). Every road that shows or activates a window of the main window's area ends here: its
// commands, the "Fenster" menu, the next window by key, a click on a window's frame.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

// From now on the windows of the area keep the control their focus was left on, and a window that
// becomes active takes the keys there.
void fensterFokusEinrichten(QMdiArea* bereich);

// Gives fenster the keys, unless a control of it has them already (the window placed the focus as
// it opened, or a click put it there): the control it was left on, while that can still take the
// focus; else the control the window last gave it to; else its first control in the tab order.
void fensterFokusGeben(QWidget* fenster);

// Makes the window of the main window's area the active one and gives it the keys.
void fensterAktivieren(QMdiSubWindow* rahmen);

} // namespace ui
