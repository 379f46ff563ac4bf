#pragma once
// Pictures of the program's graphics folder by their old names, whatever the letter case of the
// shipped file ("Pfeilrechts32.ico" finds "PfeilRechts32.ICO").

#include <QIcon>
#include <QString>

// The file's path; the path as asked when there is none.
QString GrafikDatei(const QString& dateiname);
// Its icon; an empty icon when the file is missing.
QIcon GrafikSymbol(const QString& dateiname);
