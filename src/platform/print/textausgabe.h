#pragma once
// The plain text of laid-out pages: texts on a grid of 2 mm per character and one line per
// text row, lines as dashes. Tests compare it with stored files, so a change of layout shows.

#include <QString>

#include "platform/print/seite.h"

namespace druck {

// One line of that text with the look of each character: bold 1, italic 2, underlined 4.
struct Textzeile {
    QString text;
    QList<quint8> art;
};
QList<Textzeile> seitenZeilen(const Seite& seite);

QString seitenText(const Seite& seite);
QString dokumentText(const Dokument& dok);   // every page, headed "--- Seite n ---"

}  // namespace druck
