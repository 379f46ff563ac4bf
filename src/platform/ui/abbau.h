#pragma once
// Taking a window down. Its children outlive its own members: while the window's base class
// destroys them, the focus leaves a field (editingFinished, LostFocus) and the field's signals
// would run the window's handlers on what is left of it. A window that connects such signals
// to itself calls this first thing in its destructor.
class QObject;

namespace ui {

void kinderSignaleTrennen(QObject* fenster);

} // namespace ui
