#pragma once
// Key codes and shift states as the old event handlers see them (KeyDown, KeyPress).

#include <Qt>
class QKeyEvent;

namespace ui {

enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33,
    vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46, vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5,
    vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11, vbKeyF12,
};
// Shift states, combined by addition.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Mouse buttons.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

int vbTastencode(const QKeyEvent* e);   // 0 when the key has no code
// The character a key writes, as KeyPress gets it (KeyAscii); 0 when it writes none. Delete is
// none: X11 gives it the control character DEL as its text, which no Windows key handler ever saw.
int vbZeichen(const QKeyEvent* e);
int vbShift(Qt::KeyboardModifiers m);
int vbTaste(Qt::MouseButton b);
Qt::Key qtTaste(int vbCode);

} // namespace ui
