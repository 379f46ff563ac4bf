#pragma once
// Fonts that grow and shrink with their window, as a resizing panel that scales its children's
// fonts does: the window starts in the font it is given, and from the size it has once shown its
// controls' fonts follow its size.

#include <functional>

class QFont;
class QSize;
class QWidget;

namespace ui {

// A control inside a tool band or menu bar of `fenster`: it keeps the toolbar font.
bool imWerkzeugband(const QWidget* w, const QWidget* fenster);

// The size a font of `punkte` takes in a window grown (or shrunk) from `anfang` to `jetzt`: by the
// smaller of the two sides' ratios, so that what fitted the first size fits the new one, bounded to
// three quarters and twice the size, and down to the half point.
double skalierteSchriftgroesse(double punkte, const QSize& anfang, const QSize& jetzt);

// Every control of `fenster` outside its tool bands takes the name and size of `schrift` now; once
// the window is shown, its room (its size, for a work window no more than its work area shows) is
// the measure, and each later room gives the controls the size skalierteSchriftgroesse makes of
// it. `danach` runs after each later change of the size.
void schriftFolgtFenster(QWidget* fenster, const QFont& schrift, std::function<void()> danach = {});

} // namespace ui
