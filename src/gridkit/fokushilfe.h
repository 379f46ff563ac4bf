#pragma once
// Focus help in the status band for a window whose controls say what they are for by their
// tooltips, some of them by a text of their own.

#include <QString>
#include <functional>

class QWidget;

// From now on each control of Form that gets the focus, by Tab or by the mouse, puts its help into
// the status band: the text `feste` gives for it when that is not empty, else its tooltip; a
// control with neither empties the band, so no help of another control stays. The edit inside a
// number, date or selection input counts as that input; a pop-up of its own is left alone.
void FokusHilfeEinrichten(QWidget* Form, std::function<QString(const QWidget* Control)> feste = {});
