#include "platform/ui/zahlenraum.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStringView>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace ui {

bool alsZahlGelesen(const QString& t)
{
    bool ziffer = false;
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t[k];
        if (c.isDigit()) ziffer = true;
        else if (!QStringView(u" .,-+:/%\u20ac'()").contains(c) && !((c == u'S' || c == u'H' || c == u'\u00b1') && k == t.size() - 1)) return false;
    }
    return ziffer;
}

qreal textBreite(const QFont& f, const QString& t) { return QFontMetricsF(f).horizontalAdvance(t); }

QString schnittmarke(const QFont& f, qreal raum)
{
    return QString(std::max(1, int(raum / std::max<qreal>(1, textBreite(f, QStringLiteral("#"))))), u'#');
}

QString zahlImRaum(const QString& t, const QFont& f, qreal raum)
{
    if (textBreite(f, t) <= raum || !alsZahlGelesen(t)) return t;
    return schnittmarke(f, raum);
}

int zellRand(const QWidget* w)
{
    return (w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}

} // namespace ui
