/*
 * Tries the path as given first and lists its folder only when nothing exists there, comparing
 * names without regard to case.
 */
#include "platform/toolbar/dateien.h"

#include <QDir>
#include <QFileInfo>

namespace toolbar {

QString dateiSuchen(const QString& pfad)
{
    if (pfad.isEmpty()) return pfad;
    const QFileInfo fi(pfad);
    if (fi.exists()) return pfad;
    const QDir dir = fi.absoluteDir();
    if (!dir.exists()) return pfad;
    const QString name = fi.fileName();
    // The first match in the listing wins.
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return pfad;
}

} // namespace toolbar
