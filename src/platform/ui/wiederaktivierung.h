#pragma once
// A window that comes to the front again reads again what other windows may have changed
// meanwhile. Inside the main window's work area a window gets no activation of its own when the
// user switches between the area's windows: the area's activation is the one it has. And when the
// program itself comes back (a dialog closed), every window shown in the area is told, also those
// behind: only the area's active one came back.

#include <functional>

class QWidget;

namespace ui {

// From the window's second activation on, wieder runs each time the window becomes the active one
// again: in the work area when the area makes it its active window (a click on it, the "Fenster"
// menu, Ctrl+F6 or F11, a command that brings it back, the window before it closing) and when the
// program comes back to it while it is the area's active window; standing alone, each time it is
// activated. The first activation is the window's own business, as it opens.
void beiWiederaktivierung(QWidget* fenster, std::function<void()> wieder);

} // namespace ui
