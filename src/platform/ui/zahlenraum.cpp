/*
 * Decides what a text shows in a given width. The text is measured with the font's metrics, and
 * one that does not fit is sorted by its characters into figure or other text. A figure becomes a
 * row of "#"; other text stays whole in zahlImRaum and is shortened in textImRaum.
 */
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
    // A digit is required, so "-" or "S" alone is no figure. "12,50 S" is one, "S 12" is not.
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
    // Rounds down: 40 pixels with a "#" 9 wide give four. The inner limit keeps the divisor from
    // being zero.
    return QString(std::max(1, int(raum / std::max<qreal>(1, textBreite(f, QStringLiteral("#"))))), u'#');
}

QString zahlImRaum(const QString& t, const QFont& f, qreal raum)
{
    if (textBreite(f, t) <= raum || !alsZahlGelesen(t)) return t;
    return schnittmarke(f, raum);
}

QString textImRaum(const QString& t, const QFont& f, qreal raum)
{
    if (textBreite(f, t) <= raum) return t;
    if (alsZahlGelesen(t)) return schnittmarke(f, raum);
    const QString gekuerzt = QFontMetricsF(f).elidedText(t, Qt::ElideRight, raum);
    // The mark the style cuts with, and what it keeps of the text.
    QString marke;
    for (const QString& m : {QStringLiteral("\u2026"), QStringLiteral("...")})
        if (gekuerzt.endsWith(m) && t.startsWith(gekuerzt.chopped(m.size()))) {
            marke = m;
            break;
        }
    if (marke.isEmpty()) return gekuerzt;
    qsizetype n = gekuerzt.size() - marke.size();
    // The test for k >= 0 lets the lines below ask for n - 1 and n - 2 at the very start of the
    // text.
    const auto ziffer = [&](qsizetype k) { return k >= 0 && t[k].isDigit(); };
    // A digit, or a separator right behind one, at the cut: back to the figure's start.
    if (!ziffer(n - 1) && !(n >= 2 && QStringView(u".,'").contains(t[n - 1]) && ziffer(n - 2))) return gekuerzt;
    while (n > 0 && (ziffer(n - 1) || (QStringView(u".,'").contains(t[n - 1]) && ziffer(n - 2)))) --n;
    return t.left(n) + marke;
}

int zellRand(const QWidget* w)
{
    return (w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}

} // namespace ui
