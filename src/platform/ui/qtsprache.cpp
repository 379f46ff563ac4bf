#include "platform/ui/qtsprache.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool QtTexteDeutsch()
{
    // Qt's own widgets (calendars, spin boxes, chart axes) write numbers and dates as the program
    // does, with German month and day names.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    static bool geladen = false;
    if (geladen) return true;
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    auto* t = new QTranslator(app);
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    geladen = true;
    return true;
}

} // namespace ui
