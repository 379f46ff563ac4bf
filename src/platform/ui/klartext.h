#pragma once
// What a label or a tip shows is text, never markup: a name stored as "<b>FETT</b>" shows those
// characters, and one stored as "<img src=…>" makes no workstation open the file it names (a pipe
// there would wait for ever, a link to an endless device would fill the memory). Qt reads a
// label's text as markup whenever it looks like some (Qt::AutoText), and a tip's label alike.
//
// The rule covers every label of the program, the tips' label among them, once it is set up
// (`klartextEinrichten`, at the start of the program and of the window tests): a label left at
// Qt::AutoText takes Qt::PlainText as it is made ready to be shown, before it is sized or drawn.
// A label whose markup the program builds itself asks for Qt::RichText and escapes every stored
// text it puts in (QString::toHtmlEscaped), as the charts' texts do.
//
// Qt's what's-this box (Shift+F1 on a menu entry or a control) is no label: it reads its text as
// markup whenever the text looks like some, so a text given to setWhatsThis goes through
// `alsText`. A label sized by heightForWidth before it was ever polished would read its text
// before the rule reaches it; Qt's layouts ask for the size hint first, which polishes.
//
// Qt Charts reads every text it is given as markup, whatever it looks like: a chart's title, its
// axes' names, its series', bar sets' and slices' names (its legend), also where they are hidden
// and only measured. A stored name goes there through `alsHtml`, and a name read back from the
// chart through `ausHtml`.
//
// A caption of a button, a menu entry, a tab, a frame or a 3D label reads "&" as the mark of its
// access key. A caption the program writes itself keeps its "&" so ("Änd&ern"); a stored name that
// becomes a caption, or part of one, goes through `alsBeschriftung`, so that "Haus & Grund" shows
// its "&" and adds no key.

#include <QString>

namespace ui {

// Once per application, before the first window.
void klartextEinrichten();

// `text` for a place that guesses whether it is markup (Qt::mightBeRichText): text that looks like
// markup comes back as markup showing it as typed, any other text as it is.
QString alsText(const QString& text);

// `text` for a place that always reads markup: each character shown as typed.
QString alsHtml(const QString& text);
// The text that `alsHtml` made `html` of.
QString ausHtml(const QString& html);

// `text` as the caption of a control that reads "&" as its access key: each "&" shown as typed.
QString alsBeschriftung(const QString& text);

} // namespace ui
