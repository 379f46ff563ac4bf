/*
 * Resolves picture names against the program's graphics folder and loads the result as an icon.
 */
#include "core/window/grafik.h"

#include "core/programm.h"
#include "platform/toolbar/dateien.h"
#include "platform/ui/bilddatei.h"

#include <QFileInfo>

// No separator is inserted, so GrafikVerzeichnis must end with one.
QString GrafikDatei(const QString& dateiname) { return toolbar::dateiSuchen(programm().GrafikVerzeichnis + dateiname); }

QIcon GrafikSymbol(const QString& dateiname)
{
    const QString datei = GrafikDatei(dateiname);
    return QFileInfo::exists(datei) ? ui::symbolLaden(datei) : QIcon();
}
