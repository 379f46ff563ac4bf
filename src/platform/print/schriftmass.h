#pragma once
// The width of printed text, measured with the advance widths of the fonts the pages are painted
// in (DejaVu Sans and its bold cut). The layout breaks and fits texts by it, so it needs no font of
// the machine and agrees with the picture.

#include <QString>

#include "platform/print/reportdatei.h"

namespace druck {

// Height of one text line in mm for a font size in points.
double zeilenhoehe(const Schrift& s);
// Width of the text in one line, in mm.
double textBreite(const QString& text, const Schrift& s);
// Widths add up: a text is as wide as its characters' units together (the font's design units;
// the second half of a surrogate pair has none), so a long text is measured in one pass by adding
// as it grows. breiteAusEinheiten gives the very value textBreite gives for the same characters.
double einheiten(QChar c, const Schrift& s);
double breiteAusEinheiten(double einheiten, const Schrift& s);
// The longest start of the text that fits the width with "…" behind it.
QString gekuerzt(const QString& text, double breite, const Schrift& s);
// The font, no larger than the one given, in which the text fits the width in one line: a figure
// is set smaller rather than cut.
Schrift passendeSchrift(const QString& text, double breite, const Schrift& s);
// How far below a line's top the painter sets its baseline, in mm.
double oberlaenge(const Schrift& s);

}  // namespace druck
