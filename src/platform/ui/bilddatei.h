#pragma once
// Pictures and symbols read from files of the program folder (its "Grafik" folder, a report's
// picture, a grid style's picture). That folder is the office's, and a pipe laid under such a name
// would hold the window that paints it: each file is read whole without waiting, then decoded.
#include <QIcon>
#include <QImage>
#include <QString>

namespace ui {

// The picture, or a null one when none can be read.
QImage bildLaden(const QString& datei);
// Every picture the file holds (an icon file holds several sizes) as one symbol; a null one when
// none can be read.
QIcon symbolLaden(const QString& datei);

} // namespace ui
