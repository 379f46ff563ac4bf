/*
 * Translates Qt's keys, typed characters, modifiers and mouse buttons into the numeric codes of
 * the old handlers, and key codes back into Qt keys. One table of pairs serves both directions for
 * the named keys, function keys are reached by offset, and letters and digits have the same number
 * on both sides.
 */
#include "platform/ui/tasten.h"

#include <QKeyEvent>

namespace ui {

namespace {
struct Paar { int qt; int vb; };
// The order matters for the way back, where the first match wins: 9 gives Key_Tab, not
// Key_Backtab, and 13 gives Key_Return, not Key_Enter.
const Paar kTasten[] = {
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn}, {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace}, {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd}, {Qt::Key_Home, vbKeyHome}, {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight}, {Qt::Key_Down, vbKeyDown}, {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
};
} // namespace

int vbTastencode(const QKeyEvent* e)
{
    const int k = e->key();
    for (const auto& p : kTasten)
        if (p.qt == k) return p.vb;
    // Both ranges are contiguous, so F5 becomes 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;       // 65..90 as in ASCII
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;       // 48..57
    return 0;
}

int vbZeichen(const QKeyEvent* e)
{
    const QString t = e->text();
    // Text of several UTF-16 units has no single code and counts as no character.
    if (t.size() != 1) return 0;
    const char16_t c = t[0].unicode();
    return c >= 32 && c != 127 ? int(c) : 0;
}

int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

int vbTaste(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

Qt::Key qtTaste(int vb)
{
    for (const auto& p : kTasten)
        if (p.vb == vb) return Qt::Key(p.qt);
    if (vb >= vbKeyF1 && vb <= vbKeyF12) return Qt::Key(Qt::Key_F1 + (vb - vbKeyF1));
    // Letters and digits need no translation; other codes pass through unchanged too.
    return Qt::Key(vb);
}

} // namespace ui
