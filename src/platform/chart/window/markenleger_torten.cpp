#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include "platform/chart/window/markenleger.h"
#include "platform/chart/window/vtchart.h"

namespace chart {

void VtChart::tortenWertmarkenSetzen() const
{
    QChart* c = diagramm();
    const auto legen = [&] {
        QList<QRectF> belegt;
        for (const QGraphicsTextItem* t : m_tortennamen)
            if (t->isVisible()) belegt << t->mapRectToParent(t->boundingRect());
        for (qsizetype i = 0; i < c->series().size() && i < m_tortenplaetze.size(); ++i)
            if (auto* p = qobject_cast<QPieSeries*>(c->series()[i])) tortenmarkenSetzen(p, m_tortenplaetze[i], belegt);
    };
    legen();
    // (So too where a pie of figures had to be drawn smaller than it would be without its labels:
    // beside a year of nothing, that room is better the figures' than an empty place's.)
    const auto kleiner = [&] {
        const QRectF plot = c->plotArea();
        const double ganz = std::min(plot.width(), plot.height()) / 2;
        for (qsizetype i = 0; i < c->series().size() && i < m_tortenplaetze.size() && ganz > 0; ++i)
            if (auto* p = qobject_cast<QPieSeries*>(c->series()[i]); p && p->sum() > 0) {
                const QRectF& t = m_tortenplaetze[i].torte;
                if (p->pieSize() < 0.7 * std::min(t.width(), t.height()) / 2 / ganz - 1e-3) return true;
            }
        return false;
    };
    if ((std::any_of(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return !w.text->isVisible(); }) || kleiner()) && tortenSetzen(true)) legen();
}

// A pie's value labels stand at their slices, just outside the pie where its slice's spoke leaves
// it, as far from the pie as the bars' labels from their bars. One whose place its neighbours
// took moves on outwards, then to either side, and a thin line leads back to its slice. The pie
// leaves a line's room above and below it for them; the slices' names are the legend's. Each
// pie's labels stay in its own place, off its name and the labels of the pies before it
// (`belegt`, which takes its own).
//
// Where the thin slices' labels find no room in the strips beside the pie, the pie gives them room:
// it grows smaller until the strips hold the widest of them, no smaller than three tenths of its
// room.
void VtChart::tortenmarkenSetzen(QPieSeries* p, const Tortenplatz& platz, QList<QRectF>& belegt) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const double halb = std::min(platz.torte.width(), platz.torte.height()) / 2;
    double groesse = std::clamp((halb - fm.height() - 2 * kLuft) / halb, 0.3, 0.7);
    const QList<QRectF> vorher = belegt;
    for (int versuch = 0; versuch < 3; ++versuch) {
        belegt = vorher;
        const double breiteste = tortenmarkenLegen(p, platz, groesse, belegt);
        if (breiteste <= 0 || groesse <= 0.3 + 1e-6 || halb <= 0) return;
        // (Each strip beside the pie as wide as the widest label left out and its room from the pie.)
        const double kleiner = std::max(0.3, (platz.zelle.width() / 2 - breiteste - luftUm(false, fm).width() - kLuft) / halb);
        if (kleiner >= groesse - 1e-3) return;
        groesse = kleiner;
    }
}

// The labels round a pie of `groesse` (of its own room); the width of the widest label of a figure
// left without a place (0: none).
double VtChart::tortenmarkenLegen(QPieSeries* p, const Tortenplatz& platz, double groesse, QList<QRectF>& belegt) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const QRectF flaeche = platz.zelle;
    const QRectF plot = diagramm()->plotArea();
    // (Qt Charts sizes a pie by the whole plot area's shorter side.)
    const double halb = std::min(platz.torte.width(), platz.torte.height()) / 2, ganz = std::min(plot.width(), plot.height()) / 2;
    if (ganz <= 0) return 0;
    tortengroesseSetzen(p, groesse * halb / ganz, artVon(m_modell.Typ) == Art::Ring);
    const QPointF mitte(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition());
    const double radius = ganz * p->pieSize();
    const auto abstand = [](const QRectF& r, const QPointF& q) {
        return std::hypot(q.x() - std::clamp(q.x(), r.left(), r.right()), q.y() - std::clamp(q.y(), r.top(), r.bottom()));
    };
    const auto frei = [&](const QRectF& r) { return abstand(r, mitte) >= radius + kLuft - 0.01; };
    // Out along `strahl` until clear of the pie (the way out only ever widens the distance).
    const auto hinaus = [&](QRectF r, const QPointF& strahl) {
        if (frei(r)) return r;
        double lo = 0, hi = radius + r.width() + r.height();
        for (int i = 0; i < 30; ++i) {
            const double m = (lo + hi) / 2;
            (frei(r.translated(strahl * m)) ? hi : lo) = m;
        }
        return r.translated(strahl * hi);
    };
    const QSizeF luft = luftUm(false, fm);
    const QRectF innen = flaeche.adjusted(-0.01, -0.01, 0.01, 0.01);
    // Where each slice's spoke leaves the pie.
    QList<QPointF> raender;
    for (QPieSlice* stueck : p->slices()) {
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        raender << mitte + QPointF(std::sin(winkel), -std::cos(winkel)) * radius;
    }
    const auto setzen = [&](const Wertmarke& w, const QRectF& r) {
        const QPointF rand = raender[w.punkt];
        w.text->setVisible(!r.isEmpty());
        // Led back to its slice when it stands off it, or nearer another slice's edge than its own
        // (thin slices side by side); a pie of nothing but zeros draws no slice to lead from.
        const bool fern = !r.isEmpty() && p->sum() > 0
                          && (abstand(r, rand) > 2 * kLuft || std::any_of(raender.begin(), raender.end(), [&](const QPointF& o) {
                                  return QLineF(o, rand).length() > 0.5 && abstand(r, o) <= abstand(r, rand) + 0.5;
                              }));
        if (w.linie) w.linie->setVisible(fern);
        if (r.isEmpty()) return;
        belegt << r;
        w.text->setRotation(0);
        w.text->setPos(r.topLeft());
        if (fern && w.linie)
            w.linie->setLine(QLineF(rand, QPointF(std::clamp(rand.x(), r.left(), r.right()), std::clamp(rand.y(), r.top(), r.bottom()))));
    };
    // This pie's labels (its zeros have none). A pie of nothing but zeros draws no slice: no label
    // either, which would stand piled over an empty place.
    QList<const Wertmarke*> reihe;
    for (const Wertmarke& w : m_marken)
        if (w.reihe != p) {
            continue;
        } else if (p->slices().value(w.punkt) && p->sum() > 0) {
            reihe << &w;
        } else {
            w.text->setVisible(false);
            if (w.linie) w.linie->setVisible(false);
        }
    // The largest slices' first: each has its place at its slice, the thin ones beside it may move
    // on or aside, where a thin one placed first could take the place of the largest figure.
    std::stable_sort(reihe.begin(), reihe.end(), [](const Wertmarke* a, const Wertmarke* b) { return std::abs(a->wert) > std::abs(b->wert); });
    QList<const Wertmarke*> daneben;
    for (const Wertmarke* w : reihe) {
        QPieSlice* stueck = p->slices().value(w->punkt);
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        const QPointF strahl(std::sin(winkel), -std::cos(winkel));
        QRectF start(QPointF(), w->text->boundingRect().size());
        start.moveCenter(raender[w->punkt]);
        start = hinaus(start, strahl);
        // Out from its slice, or half its breadth to either side.
        const QPointF seite(-strahl.y(), strahl.x());
        const double schritt = std::max(2.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 2);
        QRectF r;
        for (int k = 0; r.isEmpty() && k <= 1; ++k)
            for (const int vorzeichen : {1, -1}) {
                QRectF q = hinaus(start.translated(seite * (vorzeichen * k * schritt)), strahl);
                if (!innen.intersects(q)) continue;
                if (q.width() <= flaeche.width()) q.moveLeft(std::clamp(q.left(), flaeche.left(), flaeche.right() - q.width()));
                if (q.height() <= flaeche.height()) q.moveTop(std::clamp(q.top(), flaeche.top(), flaeche.bottom() - q.height()));
                q = freierPlatz(q, strahl, belegt, flaeche, luft, 0);
                if (!q.isEmpty() && frei(q)) {
                    r = q;
                    break;
                }
                if (k == 0) break;
            }
        if (r.isEmpty()) daneben << w;
        else setzen(*w, r);
    }
    // Those of thin slices side by side, which found no room at their slice: one under the other
    // beside the pie, on the side of their slice (else the other), each as near its slice's height as
    // the others leave it and led back to it.
    std::stable_sort(daneben.begin(), daneben.end(), [&](const Wertmarke* a, const Wertmarke* b) { return raender[a->punkt].y() < raender[b->punkt].y(); });
    for (const Wertmarke* w : daneben) {
        const QPointF rand = raender[w->punkt];
        QRectF r;
        for (const bool links : {rand.x() < mitte.x(), rand.x() >= mitte.x()}) {
            QRectF q(QPointF(), w->text->boundingRect().size());
            q.moveCenter(QPointF(0, std::clamp(rand.y(), flaeche.top() + q.height() / 2, flaeche.bottom() - q.height() / 2)));
            if (links) q.moveRight(mitte.x() - radius - luft.width());
            else q.moveLeft(mitte.x() + radius + luft.width());
            if (!innen.contains(q)) continue;
            r = freierPlatz(q, QPointF(0, 1), belegt, flaeche, luft);
            if (!r.isEmpty()) break;
        }
        setzen(*w, r);
    }
    double breiteste = 0;
    for (const Wertmarke* w : reihe)
        if (w->wert != 0 && !w->text->isVisible()) breiteste = std::max(breiteste, w->text->boundingRect().width());
    return breiteste;
}

} // namespace chart
