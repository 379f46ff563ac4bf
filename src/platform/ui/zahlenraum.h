#pragma once
// A figure drawn in a room too narrow for it is never shown in part: its last digits, or its
// start, would read as another number. It shows whole, or as the cut mark "#####" across its
// room. The grids, the plain tables of figures (their cells drawn by ZahlZelle, tdbgrid.h) and
// the number inputs all draw by this rule.

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

// A text that reads as a figure: digits with their separators, a sign, a per cent or euro sign,
// the side of a balance ("S", "H", "±") at its end.
bool alsZahlGelesen(const QString& t);

// How wide a text is drawn: to the fraction of a pixel, as the style lays it out and cuts it.
qreal textBreite(const QFont& f, const QString& t);

// The cut mark for a room of `raum` pixels: as many "#" as fit, at least one.
QString schnittmarke(const QFont& f, qreal raum);

// What a text shows in `raum` pixels: itself where it fits or is no figure, else the cut mark.
QString zahlImRaum(const QString& t, const QFont& f, qreal raum);

// What a text of one line shows in `raum` pixels: itself where it fits, a figure the cut mark,
// any other text cut at its end with "…" as the style cuts it. A figure within the text is not
// cut either: where the cut falls into it or right behind it ("Personen (10…" of "Personen
// (100%)"), the text ends before the figure.
QString textImRaum(const QString& t, const QFont& f, qreal raum);

// The margin a view's cell leaves its text on each side.
int zellRand(const QWidget* w);

} // namespace ui
