#pragma once
// The status band names the control that has the focus. A control says what it is for as it gets
// the focus, through its own handler or through the texts its window registers here; a control
// that says nothing leaves the band idle, never with the text of the control before it, in every
// window and dialog, and again when the focus comes back to a window after a dialog.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace ui {

// From now on until besitzer goes (the window that shows the band): a control that takes the focus
// and puts no text of its own into the band empties it. The focus moving within one control (into a
// cell's editor and back, into a combo's edit) or into a pop-up of its own leaves the band alone;
// a control the focus comes back to from another window (a message, a dialog, another program)
// gets back the text the band had when it went.
void FokusBandEinrichten(QObject* besitzer);

// The texts of Form's controls: each control of Form that gets the focus puts text(focused widget)
// into the band, an empty text included; the innermost registered form holds. Ends with Form.
void FokusTexteAnmelden(QWidget* Form, std::function<QString(const QWidget* fokus)> text);

// The text a control rests with when it gets the focus and its handlers put none into the band (a
// list grid whose help follows its cursor): in place of the idle band. A second call for the same
// control replaces the first. Ends with the control.
void FokusRuhetextAnmelden(QWidget* Control, std::function<QString()> text);

} // namespace ui
