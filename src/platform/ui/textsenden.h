#pragma once
// Types a text as key strokes into whichever control has the focus when they are processed
// (a value list that closes first hands its text to the caller's field this way).

#include <QString>

namespace ui {

// modifier: 1 Shift, 2 Ctrl, 4 Alt, added to what each character needs itself. An empty text
// sends nothing.
void TextSenden(const QString& text, int modifier = 0);

} // namespace ui
