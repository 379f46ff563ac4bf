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
// (Out of its row into the next one's room only where that is free: see `nachbarzeileFrei`.)
std::optional<bool> Markenleger::inSeinerZeile(const QRectF& q, const Lage& l) const
{
    const bool zeile = l.gruppe.second - l.gruppe.first >= q.height();
    if (zeile && (q.top() < l.gruppe.first - 1 || q.bottom() > l.gruppe.second + 1) && !(ueberDieZeile && nachbarzeileFrei(q, l))) return false;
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

// A horizontal bar's label that finds no place in its row, where the row holds a line but its bar
// leaves none beside it (one bar in the middle of its row, a line's height more than the room above
// and below it) and its end none beyond it: it may reach out of its row into the next one's room,
// its middle in its own row, where every figure of the next row lies on the other side of zero (no
// zero among them, whose label stands at its row's foot). That side of the next row is empty, and
// nothing of that row is read there: a loss's figure hanging under its bar on the left of zero
// reads as its own, never as the gain's of the row below. On the side of the next row's own bars it
// would stand in that row's place beyond them, read along that row. Only labels without a place
// take such a place, after the others took theirs in their rows.
bool Markenleger::nachbarzeileFrei(const QRectF& q, const Lage& l) const
{
    if (q.center().y() < l.gruppe.first || q.center().y() > l.gruppe.second) return false;
    const double wort = 2 * fm.averageCharWidth();
    return std::none_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
        if (o.punktNr == l.punktNr || !o.fuss || q.top() >= o.gruppe.second || q.bottom() <= o.gruppe.first) return false;
        return o.null || o.negativ == l.negativ || (o.balken.left() < q.right() + wort && o.balken.right() > q.left() - wort);
    });
}

// A horizontal bar's label that finds no place in the plot: beyond its end past the plot's edge, in
// the chart's margin out to its backdrop (as a polar chart's labels take it round its circle), clear
// of every text of the chart, where it reads as it would in its row's own place within the plot
// (see `inSeinerZeile`): a reader follows the row out to it, and nothing else stands there, the
// axis' amounts lying below the plot and the legend above it. (On the left the rows' names take
// that margin, and a loss's label rarely finds room.) The plot is as wide as the amounts under its
// edges let it be: a figure of seven digits beside a bar of a quarter of it would otherwise have no
// place under any axis whose amounts draw whole.
Markenleger::Platz Markenleger::platzAmRand(const Lage& l) const
{
    if (!quer || !l.fuss || l.null || (!benannt.isEmpty() && !benannt.value(l.punktNr, true))) return {};
    qreal links = 0, oben = 0, rechts = 0, unten = 0;
    if (c->layout()) c->layout()->getContentsMargins(&links, &oben, &rechts, &unten);
    const QRectF hintergrund = QRectF(QPointF(), c->size()).adjusted(links + kLuft, oben + kLuft, -rechts - kLuft, -unten - kLuft);
    QRectF raum = flaeche;
    if (l.weg.x() > 0) raum.setRight(std::max(raum.right(), hintergrund.right()));
    else raum.setLeft(std::min(raum.left(), hintergrund.left()));
    // (The chart's texts beside the plot: those in it stand in `belegt` already.)
    QList<QRectF> texte = belegt;
    const std::function<void(QGraphicsItem*)> sammeln = [&](QGraphicsItem* i) {
        if (!i->isVisible()) return;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && !t->toPlainText().trimmed().isEmpty())
            if (const QRectF r = c->mapRectFromScene(t->sceneBoundingRect()); r.intersects(raum) && !r.intersects(flaeche)) texte << r;
        for (QGraphicsItem* k : i->childItems()) sammeln(k);
    };
    for (QGraphicsItem* i : c->childItems()) sammeln(i);
    const QRectF q = freierPlatz(l.r, l.weg, texte, raum, luft, 0);
    if (q.isEmpty() || (l.weg.x() > 0 ? q.right() <= flaeche.right() : q.left() >= flaeche.left())) return {};
    return beiSeinem(q, l) ? Platz{q, false} : Platz{};
}

void Markenleger::ueberDieZeileSetzen()
{
    if (!quer || wieZuvor) return;
    for (qsizetype i = 0; i < echte; ++i)
        if (plaetze[i].r.isEmpty() && lagen[i].fuss) setzen(i, letzterPlatz(lagen[i]));
}

// (Beyond its end out of the plot first, in its own row; then into the next row's free room.)
Markenleger::Platz Markenleger::letzterPlatz(const Lage& l)
{
    if (const Platz p = platzAmRand(l); !p.r.isEmpty()) return p;
    ueberDieZeile = true;
    const Platz p = platz(l, true);
    ueberDieZeile = false;
    return p;
}

} // namespace chart
