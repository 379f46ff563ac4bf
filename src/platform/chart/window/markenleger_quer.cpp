#include "platform/chart/window/markenleger.h"

#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QSet>
#include <QValueAxis>
#include <QGraphicsLayout>
#include <numbers>

#include "platform/vb/format.h"

namespace chart {

// The labels of horizontal bars: beyond their bar's end, in their row.

// A horizontal bar's label beyond its bar's end stands beside its end, no further from it
// than its own breadth and a word (where two labels of a row stand one after the other),
// within its own row where the row holds a line: further along, or across two rows, a reader
// follows no row to it. There, as everywhere beside its bar, it reads as the bar whose end
// lies nearest (below): the ends of a category's bars stand a few pixels apart across, and
// a label nearer another's end than its own reads as that one's figure.
// (Beside its bar, across its end, it keeps to its row as well: on the line between two rows
// it reads as the next row's as much as its own.)
// The row beyond its longest bar is the row's own: a label there, within the row (a pixel
// aside), is read along the row however far from the end, and by the ends of its row alone
// (the nearest of them its own).
std::optional<bool> Markenleger::inSeinerZeile(const QRectF& q, const Lage& l) const
{
    const bool zeile = l.gruppe.second - l.gruppe.first >= q.height();
    if (zeile && (q.top() < l.gruppe.first - 1 || q.bottom() > l.gruppe.second + 1)) return false;
    double laengstes = l.punkt.x();   // the row's furthest end on its side of zero
    for (const Lage& o : lagen)
        if (o.fuss && !o.null && o.punktNr == l.punktNr && o.negativ == l.negativ)
            laengstes = l.weg.x() > 0 ? std::max(laengstes, o.punkt.x()) : std::min(laengstes, o.punkt.x());
    const bool zeilenplatz = q.top() >= l.gruppe.first - 1 && q.bottom() <= l.gruppe.second + 1 && (l.weg.x() > 0 ? q.left() >= laengstes + l.abseits - 0.5 : q.right() <= laengstes - l.abseits + 0.5);
    const double weiter = l.weg.x() > 0 ? q.left() - l.punkt.x() : l.punkt.x() - q.right();
    if (!zeilenplatz && stand(q, l) == Stand::Jenseits && weiter > q.width() + luft.width() + l.abseits + 0.5) return false;
    if (zeilenplatz) {
        const int text = wertText(l.satz, l.punktNr);
        const double eigen = abstand(q, l.punkt);
        return std::none_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
            return o.punktNr == l.punktNr && &o != &l && !unsichtbar(o) && QLineF(o.punkt, l.punkt).length() > 1
                   && wertText(o.satz, o.punktNr) != text && abstand(q, o.punkt) <= eigen + 0.5;
        });
    }
    return std::nullopt;
}

} // namespace chart
