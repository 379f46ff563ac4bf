#pragma once
// What a table view shows in its cells, read as the user reads it: the text its delegate hands
// the style, cut as the style cuts a text wider than its room ("725…"). A cut figure reads as
// another number; the grids draw the cut mark "#####" instead.

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

namespace zellbild {

class Mitschnitt : public QProxyStyle {
public:
    mutable QMap<QPair<int, int>, QString> gezeigt;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o);
            e == CE_ItemViewItem && v && (v->features & QStyleOptionViewItem::HasDisplay) && v->index.isValid()) {
            const int raum = v->rect.width() - 2 * (pixelMetric(PM_FocusFrameHMargin, o, w) + 1);
            const QFontMetrics fm(v->font);
            gezeigt[{v->index.row(), v->index.column()}] =
                fm.horizontalAdvance(v->text) > raum ? fm.elidedText(v->text, Qt::ElideRight, raum) : v->text;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
};

// The texts of the cells the view draws now, by row and column.
inline QMap<QPair<int, int>, QString> gezeigt(QAbstractItemView* v)
{
    Mitschnitt m;
    v->setStyle(&m);
    (void)v->viewport()->grab();
    v->setStyle(nullptr);
    return m.gezeigt;
}

// The cut mark: marks only, nothing of the figure's digits.
inline bool schnittmarke(const QString& t) { return !t.isEmpty() && t.count(u'#') == t.size(); }

} // namespace zellbild
