#pragma once
// F1 in a window opens the program's help at that window's help context. A window names its
// context once; from then on F1 is the window's wherever the focus is in it, before its controls
// see the key and before the main window's own F1 (the help's contents), and the key is consumed.
// A window it opens (a dialog, a drop-down) has its own F1 or none.
#include <functional>

class QWidget;

namespace ui {

// How the help opens at a context: the program wires it at start-up (to the HTML help of its
// help file), tests put a recorder here. Unwired, F1 is still consumed and nothing opens.
void setHilfeAufruf(std::function<void(int kontext)> aufruf);
bool hilfeAufrufVerbunden();

// The help at kontext, as F1 opens it.
void hilfeZeigen(int kontext);

// F1 in fenster from now on: the help at the context kontext gives at the moment of the key (a
// window whose mode decides it answers its mode then).
void hilfeKontext(QWidget* fenster, std::function<int()> kontext);
void hilfeKontext(QWidget* fenster, int kontext);

} // namespace ui
