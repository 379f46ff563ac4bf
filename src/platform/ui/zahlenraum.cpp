#include "platform/ui/zahlenraum.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QStringView>
#include <QStyle>
#include <QToolTip>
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

void ZahlZellen::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QStyleOptionViewItem opt = o;
    initStyleOption(&opt, i);
    if (opt.features & QStyleOptionViewItem::HasDisplay) opt.text = zahlImRaum(opt.text, opt.font, opt.rect.width() - 2 * zellRand(opt.widget));
    const QWidget* w = opt.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
}

bool ZahlZellen::helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o, const QModelIndex& i)
{
    if (e && v && e->type() == QEvent::ToolTip && i.isValid()) {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        const QString t = i.data(Qt::DisplayRole).toString();
        if (zahlImRaum(t, opt.font, v->visualRect(i).width() - 2 * zellRand(v)) != t) {
            QToolTip::showText(e->globalPos(), t, v->viewport());
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(e, v, o, i);
}

} // namespace ui
