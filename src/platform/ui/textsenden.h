#pragma once
// Types a text as key strokes into whichever control has the focus when they are processed
// (a value list that closes first hands its text to the caller's field this way).

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// modifier: 1 Shift, 2 Ctrl, 4 Alt, added to what each character needs itself. An empty text
// sends nothing.
void TextSenden(const QString& text, int modifier = 0);

// Runs `tippen` with the control that has the focus once the queued events are processed. While
// no window is active yet (a dialog has just closed and its caller is being activated again),
// it waits a little for one, as keys in the input queue wait for their window.
void amFokusAusfuehren(std::function<void(QWidget*)> tippen);

} // namespace ui
