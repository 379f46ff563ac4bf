#pragma once
// Enter on a push button that has the focus presses it, as Space does: the desktop's rule in the
// windows that turn Enter into Tab only in their inputs. Qt's own road to that (auto-default
// buttons) is closed in our dialogs, since it also makes one button the default that Enter in
// any field would press.

class QAbstractButton;
class QWidget;

namespace ui {

// The button answers Enter (also the keypad's) for itself, before its window sees the key and
// before the filters put on it so far.
void enterDrueckt(QAbstractButton* knopf);

// Every push button the window holds now; called once the window has put its own filters on.
void enterDruecktKnoepfe(QWidget* fenster);

} // namespace ui
