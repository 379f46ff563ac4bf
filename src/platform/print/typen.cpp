/*
 * Translates between project kinds and file extensions and supplies the module's version line; the
 * fallbacks differ, since an unknown kind becomes "LST" while an unknown extension yields 0, which
 * is no kind.
 */
#include "platform/print/typen.h"

#include <QFileInfo>

namespace druck {

QString projektEndung(int projektart)
{
    switch (projektart) {
    case LL_PROJECT_LABEL: return QStringLiteral("LBL");
    case LL_PROJECT_CARD: return QStringLiteral("CRD");
    default: return QStringLiteral("LST");
    }
}

int projektartVonDatei(const QString& datei)
{
    const QString e = QFileInfo(datei).suffix().toUpper();
    if (e == u"LST") return LL_PROJECT_LIST;
    if (e == u"CRD") return LL_PROJECT_CARD;
    if (e == u"LBL") return LL_PROJECT_LABEL;
    return 0;
}

QString versionszeile()
{
    return QStringLiteral("Report-/Druckmodul Torvala-Report Version 1.0");
}

}  // namespace druck
