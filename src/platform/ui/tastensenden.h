#pragma once
// Key strings as key strokes to whichever control has the focus when they are processed:
// "+" Shift, "^" Ctrl, "%" Alt for the next element, "~" Enter, "{NAME}" or "{NAME n}" a named
// key (n times), "{c}" a character, "(text)" every character of text with the pending
// modifiers, any other character itself. Windows that only want to open a list or move on call
// the control directly; this is for keys that must really arrive as keys.
#include <QString>
#include <Qt>
#include <vector>

namespace ui {

struct Tastendruck {
    int key = 0;                       // Qt::Key
    Qt::KeyboardModifiers modifier;
    QString text;                      // the character typed, empty for a named key
    bool operator==(const Tastendruck&) const = default;
};

// The key strokes of a key string, in order. An unknown name, a count of 0 or less and an
// opening brace or parenthesis without its closing one give nothing for that element (the rest
// of the string is then typed as it stands).
std::vector<Tastendruck> Tastenfolge(const QString& tasten);

// Posts the key strokes (press and release of each) in order.
void TastenSenden(const QString& tasten);

} // namespace ui
