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

namespace ui {

// Once per application, before the first window.
void klartextEinrichten();

} // namespace ui
