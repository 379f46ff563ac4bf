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

// The labels of lines, areas, steps and points: over or under their point, in its column.

// Two lines' points of one column close together: the upper one's label above it, the
// lower one's below, so that each stands nearer its own point than the other's.
void Markenleger::wegeWenden()
{
    QList<QPointF> wege;
    for (const Lage& l : lagen) {
        const double reichweite = (aufrecht ? l.r.width() : l.r.height()) + 2 * l.abseits + kLuft;
        bool darueber = false, darunter = false;
        for (const Lage& o : lagen) {
            const double dy = o.punkt.y() - l.punkt.y();
            if (o.punktNr == l.punktNr && o.satz != l.satz && std::abs(dy) > 1 && std::abs(dy) <= reichweite) (dy < 0 ? darueber : darunter) = true;
        }
        wege << (darueber == darunter ? l.weg : QPointF(0, darueber ? 1 : -1));
    }
    for (qsizetype i = 0; i < lagen.size(); ++i) lagen[i].weg = wege[i];
}

void Markenleger::stricheAnlegen()
{
    if (!polar)
        for (QAbstractSeries* s : c->series()) {
            QXYSeries* x = qobject_cast<QLineSeries*>(s);
            if (auto* a = qobject_cast<QAreaSeries*>(s)) x = a->upperSeries();
            if (!x) continue;
            const QList<QPointF> p = x->points();
            for (qsizetype i = 1; i < p.size(); ++i) striche << QLineF(c->mapToPosition(p[i - 1], s), c->mapToPosition(p[i], s));
        }
}

// A point's label at the plot's edge, wider than the room its column leaves it there, stands flush
// with the edge over or under its point: no other column lies that way.
bool Markenleger::amRand(double links, double rechts, const Lage& l) const
{
    return (links <= innen.left() + 0.5 || rechts >= innen.right() - 0.5) && links <= l.punkt.x() && rechts >= l.punkt.x();
}

bool Markenleger::beimPunkt(const QRectF& q, const Lage& l) const
{
    const double x = (std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y());
    const double eigen = std::abs(x - l.quer);
    const auto n = std::lower_bound(anker.begin(), anker.end(), x);
    for (auto i : {n - 1, n})
        if (i >= anker.begin() && i < anker.end() && std::abs(*i - l.quer) > 0.5 && std::abs(*i - x) <= eigen && !amRand(q.left(), q.right(), l)) return false;
    // (A zero's, which stands aside from its place beside the figures, nearer its own column's
    // point than the next column's: else it reads as that one's.)
    if (l.null && std::abs(l.weg.y()) > 0.5 && !amRand(q.left(), q.right(), l)
        && std::any_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
               return std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= std::abs(l.punkt.x() - x);
           }))
        return false;
    // The points of lines stand apart up and down as well: nearer its own than any other, the
    // other lines' in its column too, unless the two points lie in one place, where either
    // label reads as both (upright labels side by side too, where one above the other point
    // would read as that one's).
    return std::none_of(lagen.begin(), lagen.end(), [&](const Lage& o) {
        return (o.punktNr != l.punktNr || QLineF(o.punkt, l.punkt).length() > 1) && o.text->text() != l.text->text()
               && abstand(q, o.punkt) <= abstand(q, l.punkt) + 0.5;
    });
}

// A point's label (not a bar's) tried all round it: nearer its own point than any other, across
// nearer its own column.
bool Markenleger::amPunkt(const QRectF& q, const Lage& l) const
{
    if (polar) return anSpeiche(q, l);
    if (!seinerSeite(q, l)) return false;
    const double eigen = abstand(q, l.punkt);
    const double x = q.center().x(), eigenX = std::abs(x - l.punkt.x());
    // (A zero's bar, beside a combination's line, draws nothing: it bounds no point's column.)
    if (!amRand(q.left(), q.right(), l))
        for (const Lage& o : lagen)
            if (!(o.fuss && o.null) && std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= eigenX) return false;
    // (Nor on a bar, where it reads as that bar's.)
    if (std::any_of(alleBalken.cbegin(), alleBalken.cend(), [&](const Lage* o) { return o->balken.adjusted(1, 1, -1, -1).intersects(q); })) return false;
    return std::none_of(lagen.begin(), lagen.end(), [&](const Lage& o) {
        return !(o.fuss && o.null) && QLineF(o.punkt, l.punkt).length() > 1 && abstand(q, o.punkt) <= eigen + 0.5;
    });
}

// (A marker is round: a label's corner may come nearer its square than its side.)
bool Markenleger::ohneMarkierung(const QRectF& q) const
{
    return std::none_of(markierungen.begin(), markierungen.end(), [&](const QRectF& m) { return abstand(q, m.center()) < m.width() / 2 + kLuft - 0.01; });
}

bool Markenleger::ohneStrich(const QRectF& q) const
{
    return !strichfrei || std::none_of(striche.cbegin(), striche.cend(), [&](const QLineF& s) {
               return abstandZwischen(q, QRectF(s.p1(), s.p2()).normalized()) < 0.5 && abstandZumStrich(q, s) < 0.5;
           });
}

// Every place in its column for a point's label, the nearest to it first (a zero's too: see
// where the zeros are placed).
Markenleger::Platz Markenleger::platzInDerSpalte(const Lage& l)
{
    const QSizeF g = l.r.size();
    double links = -std::numeric_limits<double>::infinity(), rechts = -links;
    for (const Lage& o : lagen) {
        if (o.fuss && o.null) continue;
        const double dx = o.punkt.x() - l.punkt.x();
        if (dx < -0.5) links = std::max(links, dx / 2);
        else if (dx > 0.5) rechts = std::min(rechts, dx / 2);
    }
    // (A pixel at a time, and the places that touch its point's room or the plot's edges,
    // which a step of a pixel may miss by a part of one.)
    const auto stellen = [](double von, double bis, std::initializer_list<double> raender) {
        QList<double> s;
        for (double v = von; v <= bis; v += 1) s << v;
        for (const double v : raender)
            if (v >= von - 0.01 && v <= bis) s << std::max(v, von);
        return s;
    };
    const double xVon = std::max(innen.left(), l.punkt.x() + links - g.width() / 2);
    double xBis = innen.right() - g.width() + 0.01;
    while (xBis > xVon && xBis + g.width() / 2 >= l.punkt.x() + rechts) xBis -= 0.5;
    QList<double> xs = stellen(xVon, xBis, {innen.right() - g.width(), l.punkt.x() + l.abseits, l.punkt.x() - l.abseits - g.width()});
    for (const double x : {innen.left(), innen.right() - g.width()})
        if (amRand(x, x + g.width(), l) && !xs.contains(x)) xs << x;
    // (Up and down on its own side of zero.)
    // (A zero lies on the zero line: either side is its own.)
    const double yVon = l.negativ && !gewendet(l) && !l.null ? std::max(innen.top(), nullinie) : innen.top();
    const double yBis = l.negativ || gewendet(l) || l.null ? innen.bottom() - g.height() : std::min(innen.bottom(), nullinie) - g.height();
    const QList<double> ys = stellen(yVon, yBis + 0.01, {yBis, l.punkt.y() + l.abseits, l.punkt.y() - l.abseits - g.height()});
    // A column holds a few hundred thousand such places, and a label that finds none tries
    // them all: the places that cannot read as its point's are passed over by the line and
    // by the row before any is measured against the texts and the lines. Across, a place
    // nearer another column (the first test of `amPunkt`) is so in its whole line; up and
    // down, a place no further from another point straight above or below its own than
    // from its own is so in its whole row, wherever it stands along it, and fails there
    // too. What is left is tried the nearest first (of places as near, the one first in
    // the column's order: left before right, top before bottom), as it always was.
    QList<bool> spalteGeht(xs.size(), true);
    for (qsizetype ix = 0; ix < xs.size(); ++ix) {
        const double x = QRectF(QPointF(xs[ix], 0), g).center().x(), eigenX = std::abs(x - l.punkt.x());
        if (amRand(xs[ix], xs[ix] + g.width(), l)) continue;
        for (const Lage& o : lagen)
            if (!(o.fuss && o.null) && std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= eigenX) {
                spalteGeht[ix] = false;
                break;
            }
    }
    QList<double> darueberDarunter;   // the other points straight above or below its own
    for (const Lage& o : lagen)
        if (!(o.fuss && o.null) && o.punkt.x() == l.punkt.x() && QLineF(o.punkt, l.punkt).length() > 1) darueberDarunter << o.punkt.y();
    const auto hoehe = [](double y, double oben, double unten) { return std::abs(y - std::clamp(y, oben, unten)); };
    struct Ort {
        double d;
        qsizetype nr;   // its place in the column's order
        QRectF q;
    };
    std::vector<Ort> orte;
    for (qsizetype iy = 0; iy < ys.size(); ++iy) {
        const QRectF zeile(QPointF(0, ys[iy]), g);
        const double eigen = hoehe(l.punkt.y(), zeile.top(), zeile.bottom());
        if (std::any_of(darueberDarunter.cbegin(), darueberDarunter.cend(), [&](double y) { return hoehe(y, zeile.top(), zeile.bottom()) <= eigen; }))
            continue;
        for (qsizetype ix = 0; ix < xs.size(); ++ix) {
            if (!spalteGeht[ix]) continue;
            const QRectF q(QPointF(xs[ix], ys[iy]), g);
            if (const double d = abstand(q, l.punkt); d >= l.abseits - 0.01) orte.push_back({d, ix * ys.size() + iy, q});
        }
    }
    std::sort(orte.begin(), orte.end(), [](const Ort& a, const Ort& b) { return a.d < b.d || (a.d == b.d && a.nr < b.nr); });
    for (const Ort& o : orte)
        if (amPunkt(o.q, l) && frei(o.q) && ohneMarkierung(o.q) && ohneStrich(o.q)) return {o.q, false};
    return {};
}

// (A point's zero: see `nullenSetzen`.)
Markenleger::Platz Markenleger::nullAmPunkt(const Lage& l)
{
    strichfrei = !striche.isEmpty();
    const Platz p = platz(l, true);
    strichfrei = false;
    return p;
}

} // namespace chart
