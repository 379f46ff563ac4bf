#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHash>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <array>
#include <optional>
#include <vector>

#include "platform/chart/window/markenleger.h"
#include "platform/chart/window/vtchart.h"

namespace chart {

void VtChart::tortenWertmarkenSetzen() const
{
    QChart* c = diagramm();
    // (`leereZuletzt`: the names of the pies of nothing, standing aside, take their places after the
    // figures' labels; false where no place is left for one of them.)
    const auto legen = [&](bool leereZuletzt) {
        QList<QRectF> belegt;
        QList<QGraphicsTextItem*> zuletzt;
        for (qsizetype i = 0; i < m_tortennamen.size(); ++i) {
            QGraphicsTextItem* t = m_tortennamen[i];
            if (!t->isVisible()) continue;
            const auto* p = qobject_cast<QPieSeries*>(c->series().value(i));
            if (leereZuletzt && p && p->sum() <= 0) zuletzt << t;
            else belegt << t->mapRectToParent(t->boundingRect());
        }
        for (qsizetype i = 0; i < c->series().size() && i < m_tortenplaetze.size(); ++i)
            if (auto* p = qobject_cast<QPieSeries*>(c->series()[i])) tortenmarkenSetzen(p, m_tortenplaetze[i], belegt);
        if (zuletzt.isEmpty()) return true;
        // Each at its place at the right of the names' line where the labels leave it free, else at
        // that line's left end, apart from the other names, else as near below at either end; off
        // the pies and the lines that lead the labels back.
        const QRectF plot = c->plotArea();
        const QSizeF luft = luftUm(false, QFontMetricsF(m_marken.first().text->font()));
        QList<QRectF> weit;
        for (const QRectF& b : belegt) weit << b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
        const double ganz = std::min(plot.width(), plot.height()) / 2;
        for (QAbstractSeries* s : c->series())
            if (auto* p = qobject_cast<QPieSeries*>(s); p && p->sum() > 0) {
                const QPointF mitte(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition());
                const double radius = ganz * p->pieSize() + kLuft;
                weit << QRectF(mitte - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
            }
        QList<QLineF> linien;
        for (const Wertmarke& w : m_marken)
            for (const QGraphicsLineItem* l : {w.linie, w.knick})
                if (l && l->isVisible()) linien << l->line();
        const auto frei = [&](const QRectF& q) {
            return plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(q) && std::none_of(weit.begin(), weit.end(), [&](const QRectF& b) { return b.intersects(q); })
                   && std::none_of(linien.begin(), linien.end(), [&](const QLineF& l) { return abstandZumStrich(q, l) < kLuft; });
        };
        for (QGraphicsTextItem* t : zuletzt) {
            const QRectF r = t->mapRectToParent(t->boundingRect());
            std::optional<QRectF> q;
            for (double y = r.top(); !q && y + r.height() <= plot.bottom() + 0.01; y += r.height() + kLuft)
                for (const double x : {r.left(), plot.left()})
                    if (!q && frei(QRectF(QPointF(x, y), r.size()))) q = QRectF(QPointF(x, y), r.size());
            if (!q) return false;
            t->setPos(q->topLeft());
            belegt << *q;
            weit << q->adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
        }
        return true;
    };
    // A pie of nothing beside pies of figures gives them its room, its name standing aside (see
    // tortenSetzen). Where that name, in its place before the labels, leaves a figure without its
    // label, it takes its place after them, if that shows more of them.
    const auto& reihen = c->series();
    const bool leer = std::any_of(reihen.begin(), reihen.end(), [](QAbstractSeries* s) { auto* p = qobject_cast<QPieSeries*>(s); return p && p->sum() <= 0; });
    const bool voll = std::any_of(reihen.begin(), reihen.end(), [](QAbstractSeries* s) { auto* p = qobject_cast<QPieSeries*>(s); return p && p->sum() > 0; });
    const bool schmal = leer && voll && tortenSetzen(true);
    legen(false);
    const auto gezeigt = [&] { return std::count_if(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return w.wert != 0 && w.text->isVisible(); }); };
    const auto figuren = std::count_if(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return w.wert != 0; });
    if (const auto vorher = gezeigt(); schmal && vorher < figuren && !(legen(true) && gezeigt() > vorher)) {
        tortenSetzen(true);
        legen(false);
    }
}

// A pie's value labels stand at their slices, just outside the pie where its slice's spoke leaves
// it, as far from the pie as the bars' labels from their bars. One whose place its neighbours
// took moves on outwards, then to either side, and a thin line leads back to its slice: one that
// runs outside the pie, through no other text and across no other line, bent once where a straight
// one would cut across the pie (see tortenmarkenLegen). The pie leaves a line's room above and
// below it for them; the slices' names are the legend's. Each
// pie's labels stay in its own place, off its name and the labels of the pies before it
// (`belegt`, which takes its own).
//
// Where the thin slices' labels find no room round the pie, the pie gives them room: it grows
// smaller by half a line's room all round at a time (by less where that lets the strips beside it
// hold the widest of them), no smaller than three tenths of its room; of the sizes tried it keeps
// the largest that shows the most of them.
void VtChart::tortenmarkenSetzen(QPieSeries* p, const Tortenplatz& platz, QList<QRectF>& belegt) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const double halb = std::min(platz.torte.width(), platz.torte.height()) / 2;
    if (halb <= 0) return;
    const auto gezeigt = [&] {
        return std::count_if(m_marken.begin(), m_marken.end(), [&](const Wertmarke& w) { return w.reihe == p && w.text->isVisible(); });
    };
    double groesse = std::clamp((halb - fm.height() - 2 * kLuft) / halb, 0.3, 0.7), beste = groesse;
    qsizetype besteZahl = -1;
    const QList<QRectF> vorher = belegt;
    for (int versuch = 0;; ++versuch) {
        belegt = vorher;
        const double breiteste = tortenmarkenLegen(p, platz, groesse, belegt);
        if (const qsizetype n = gezeigt(); n > besteZahl) beste = groesse, besteZahl = n;
        if (breiteste <= 0 || groesse <= 0.3 + 1e-6 || versuch == 5) break;
        // (Each strip beside the pie as wide as the widest label left out and its room from the pie.)
        const double streifen = (platz.zelle.width() / 2 - breiteste - luftUm(false, fm).width() - kLuft) / halb;
        groesse = std::max({0.3, streifen < groesse - 1e-3 ? streifen : 0.0, groesse - (fm.height() + kLuft) / 2 / halb});
    }
    if (groesse != beste) {
        belegt = vorher;
        tortenmarkenLegen(p, platz, beste, belegt);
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
        const double dx = q.x() - std::clamp(q.x(), r.left(), r.right()), dy = q.y() - std::clamp(q.y(), r.top(), r.bottom());
        return std::sqrt(dx * dx + dy * dy);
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
    QList<QPointF> raender, strahlen;
    for (QPieSlice* stueck : p->slices()) {
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        strahlen << QPointF(std::sin(winkel), -std::cos(winkel));
        raender << mitte + strahlen.last() * radius;
    }
    // Led back to its slice where it stands off it, or nearer another slice's edge than its own
    // (thin slices side by side); a pie of nothing but zeros draws no slice to lead from.
    const auto gefuehrt = [&](const QRectF& r, const QPointF& rand) {
        if (p->sum() <= 0) return false;
        const double eigen = abstand(r, rand);
        return eigen > 2 * kLuft || std::any_of(raender.begin(), raender.end(), [&](const QPointF& o) {
                   const QPointF d = o - rand;
                   return QPointF::dotProduct(d, d) > 0.25 && abstand(r, o) <= eigen + 0.5;
               });
    };
    const auto leitung = [](const QPointF& von, const QRectF& r) {
        return QLineF(von, QPointF(std::clamp(von.x(), r.left(), r.right()), std::clamp(von.y(), r.top(), r.bottom())));
    };
    // How near the middle of the pie a line back to a slice runs (its radius: it stays clear of it).
    const auto tiefe = [&](const QLineF& l) {
        const QPointF d = l.p2() - l.p1();
        const double laenge = QPointF::dotProduct(d, d);
        if (laenge <= 0) return radius;
        const double t = std::clamp(QPointF::dotProduct(mitte - l.p1(), d) / laenge, 0.0, 1.0);
        const QPointF n = l.p1() + t * d - mitte;
        return std::min(radius, std::sqrt(QPointF::dotProduct(n, n)));
    };
    const auto ueberDieTorte = [&](const QLineF& l) { return tiefe(l) < radius - 0.5; };
    // A label's place, and where its line back to its slice bends, if it does: a label a straight
    // line would lead to across the pie is led out of its slice along its spoke past the rim first,
    // then on to the label (`knie`).
    struct Ort {
        QRectF r;
        std::optional<QPointF> knie;
    };
    // (The pieces of a label's line, where it has one.)
    const auto stuecke = [&](const Wertmarke& w, const Ort& o) -> QList<QLineF> {
        const QPointF rand = raender[w.punkt];
        if (o.r.isEmpty() || !gefuehrt(o.r, rand)) return {};
        if (o.knie) return {QLineF(rand, *o.knie), leitung(*o.knie, o.r)};
        return {leitung(rand, o.r)};
    };
    QList<QLineF> linien;   // the lines drawn so far, piece by piece
    QHash<const Wertmarke*, Ort> gesetzt;   // and this pie's labels placed
    // (`zeigen`: the label at its place as the chart draws it; `setzen` takes that place as well.)
    const auto zeigen = [&](const Wertmarke& w, const Ort& o) {
        const QList<QLineF> l = stuecke(w, o);
        w.text->setVisible(!o.r.isEmpty());
        if (w.linie) w.linie->setVisible(!l.isEmpty());
        if (w.knick) w.knick->setVisible(l.size() > 1);
        if (o.r.isEmpty()) return;
        w.text->setRotation(0);
        w.text->setPos(o.r.topLeft());
        if (!l.isEmpty() && w.linie) w.linie->setLine(l.last());
        if (l.size() > 1 && w.knick) w.knick->setLine(l.first());
    };
    const auto setzen = [&](const Wertmarke& w, const Ort& o) {
        zeigen(w, o);
        if (o.r.isEmpty()) return;
        belegt << o.r;
        gesetzt.insert(&w, o);
        linien << stuecke(w, o);
    };
    // (Two lines that cross or touch read as one, but where they leave the pie side by side.)
    const auto beruehrt = [](const QLineF& l, const QLineF& o) {
        const auto amStrich = [](const QPointF& p, const QLineF& s) { return !abseitsDesStrichs(QRectF(p, QSizeF(0, 0)), s, 1) && abstandZumStrich(QRectF(p, QSizeF(0, 0)), s) < 1; };
        if (const QPointF d = l.p1() - o.p1(); QPointF::dotProduct(d, d) < 9) return false;
        return l.intersects(o) == QLineF::BoundedIntersection || amStrich(o.p1(), l) || amStrich(o.p2(), l) || amStrich(l.p2(), o);
    };
    QList<QRectF> weit;   // (`belegt` with the room a label keeps from each)
    const auto weiten = [&] {
        weit.clear();
        for (const QRectF& b : belegt) weit << b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
    };
    // A line runs through no text, nor across or along another line.
    const auto linieFrei = [&](const QLineF& l) {
        return std::none_of(belegt.begin(), belegt.end(), [&](const QRectF& b) { return !abseitsDesStrichs(b, l, 1) && abstandZumStrich(b, l) < 1; })
               && std::none_of(linien.begin(), linien.end(), [&](const QLineF& o) { return beruehrt(l, o); });
    };
    // (How far out of its slice a bent line runs before it turns to its label: the nearest first.)
    const std::array<double, 3> knielaengen{fm.height() / 2, fm.height(), 2 * fm.height()};
    // Whether a label may take the place `q`, clear of the other texts and of every line, and how its
    // line runs back to its slice: a straight one where that runs over neither the pie nor another
    // text nor line, else one bent once that does neither.
    const auto moeglich = [&](const QRectF& q, int punkt) -> std::optional<Ort> {
        if (std::any_of(weit.begin(), weit.end(), [&](const QRectF& b) { return b.intersects(q); })) return std::nullopt;
        if (std::any_of(linien.begin(), linien.end(), [&](const QLineF& l) { return !abseitsDesStrichs(q, l, 1) && abstandZumStrich(q, l) < 1; }))
            return std::nullopt;
        const QPointF rand = raender[punkt];
        if (p->sum() <= 0 || !gefuehrt(q, rand)) return Ort{q, std::nullopt};
        if (const QLineF l = leitung(rand, q); !ueberDieTorte(l) && linieFrei(l)) return Ort{q, std::nullopt};
        for (const double aus : knielaengen) {
            const QPointF knie = rand + strahlen[punkt] * aus;
            if (q.contains(knie) || !innen.contains(knie)) continue;
            const QLineF rest = leitung(knie, q);
            if (!ueberDieTorte(rest) && linieFrei(QLineF(rand, knie)) && linieFrei(rest)) return Ort{q, knie};
        }
        return std::nullopt;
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
            zeigen(w, Ort{});
        }
    // The largest slices' first: each has its place at its slice, the thin ones beside it may move
    // on or aside, where a thin one placed first could take the place of the largest figure (see
    // `auslegen` below).
    std::stable_sort(reihe.begin(), reihe.end(), [](const Wertmarke* a, const Wertmarke* b) { return std::abs(a->wert) > std::abs(b->wert); });
    QList<const Wertmarke*> ohnePlatz;
    // Beside the pie, on the side of its slice (else the other), as near its slice's height as the
    // labels there leave it, up or down.
    const auto daneben = [&](const QSizeF& g, int punkt) -> std::optional<Ort> {
        const QPointF rand = raender[punkt];
        for (const bool links : {rand.x() < mitte.x(), rand.x() >= mitte.x()}) {
            QRectF q(QPointF(), g);
            q.moveCenter(QPointF(0, std::clamp(rand.y(), flaeche.top() + g.height() / 2, flaeche.bottom() - g.height() / 2)));
            if (links) q.moveRight(mitte.x() - radius - luft.width());
            else q.moveLeft(mitte.x() + radius + luft.width());
            if (!innen.contains(q)) continue;
            // (Each step up or down by a pixel; those a text keeps it from, marked at once.)
            const int oben = int(std::ceil(flaeche.top() - q.top() - 0.01)), unten = int(std::floor(flaeche.bottom() - q.bottom() + 0.01));
            if (oben > unten) continue;
            std::vector<char> gesperrt(size_t(unten - oben + 1), 0);
            for (const QRectF& b : weit) {
                if (!(q.left() < b.right() && q.right() > b.left())) continue;
                const int von = std::max(oben, int(std::floor(b.top() - q.bottom())) + 1), bis = std::min(unten, int(std::ceil(b.bottom() - q.top())) - 1);
                for (int k = von; k <= bis; ++k) gesperrt[size_t(k - oben)] = 1;
            }
            for (int d = 0; d <= std::max(-oben, unten); ++d)
                for (const int schritt : {d, -d})
                    if (schritt >= oben && schritt <= unten && !(d == 0 && schritt < 0) && !gesperrt[size_t(schritt - oben)])
                        if (std::optional<Ort> o = moeglich(q.translated(0, schritt), punkt)) return o;
        }
        return std::nullopt;
    };
    // Anywhere round the pie, no further from the slice's edge than the pie is wide (and a few lines
    // at the most): the free place nearest to it, of the places whose top left lies on a whole pixel
    // of the room. (The places each text keeps a label from are marked at once, the rest measured
    // nearest first.)
    const auto naechster = [&](const QSizeF& g, int punkt) -> std::optional<Ort> {
        const QPointF rand = raender[punkt];
        const double weite = std::min(2 * radius, 5 * fm.height()) + fm.height();
        const QRectF raum = flaeche.intersected(QRectF(rand - QPointF(weite + g.width(), weite + g.height()), rand + QPointF(weite + g.width(), weite + g.height())));
        const int spalten = int(std::floor(raum.width() - g.width())) + 1, zeilen = int(std::floor(raum.height() - g.height())) + 1;
        if (spalten <= 0 || zeilen <= 0) return std::nullopt;
        const auto ort = [&](int i, int j) { return QRectF(QPointF(raum.left() + i, raum.top() + j), g); };
        std::vector<int> gesperrt(size_t(spalten + 1) * size_t(zeilen + 1), 0);
        const auto feld = [&](int i, int j) -> int& { return gesperrt[size_t(j) * size_t(spalten + 1) + size_t(i)]; };
        for (const QRectF& b : weit) {
            const int i0 = std::max(0, int(std::floor(b.left() - g.width() - raum.left())) + 1), i1 = std::min(spalten - 1, int(std::ceil(b.right() - raum.left())) - 1);
            const int j0 = std::max(0, int(std::floor(b.top() - g.height() - raum.top())) + 1), j1 = std::min(zeilen - 1, int(std::ceil(b.bottom() - raum.top())) - 1);
            if (i0 > i1 || j0 > j1) continue;
            ++feld(i0, j0), --feld(i1 + 1, j0), --feld(i0, j1 + 1), ++feld(i1 + 1, j1 + 1);
        }
        for (int j = 0; j < zeilen; ++j)
            for (int i = 0; i < spalten; ++i)
                feld(i, j) += (i > 0 ? feld(i - 1, j) : 0) + (j > 0 ? feld(i, j - 1) : 0) - (i > 0 && j > 0 ? feld(i - 1, j - 1) : 0);
        // (Sorted by their distance in steps of a pixel.)
        const int stufen = int(std::ceil(weite)) + 1;
        const double kern = radius + kLuft - 0.01;
        std::vector<int> anzahl(size_t(stufen) + 1, 0), stufe(size_t(spalten) * size_t(zeilen), -1), orte;
        for (int j = 0; j < zeilen; ++j)
            for (int i = 0; i < spalten; ++i) {
                if (feld(i, j) != 0) continue;
                const QRectF q = ort(i, j);
                const double mx = mitte.x() - std::clamp(mitte.x(), q.left(), q.right()), my = mitte.y() - std::clamp(mitte.y(), q.top(), q.bottom());
                const double rx = rand.x() - std::clamp(rand.x(), q.left(), q.right()), ry = rand.y() - std::clamp(rand.y(), q.top(), q.bottom());
                const double d = std::sqrt(rx * rx + ry * ry);
                if (mx * mx + my * my < kern * kern || d > weite) continue;
                const int k = j * spalten + i;
                stufe[size_t(k)] = int(d);
                ++anzahl[size_t(stufe[size_t(k)]) + 1];
            }
        for (int k = 0; k < stufen; ++k) anzahl[size_t(k) + 1] += anzahl[size_t(k)];
        orte.resize(size_t(anzahl[size_t(stufen)]));
        for (int k = 0; k < spalten * zeilen; ++k)
            if (stufe[size_t(k)] >= 0) orte[size_t(anzahl[size_t(stufe[size_t(k)])]++)] = k;
        // (The nearest few hundred: where none of them will do, one further on would not read as
        // its slice's either.)
        for (size_t n = 0; n < orte.size() && n < 400; ++n)
            if (std::optional<Ort> o = moeglich(ort(orte[n] % spalten, orte[n] / spalten), punkt)) return o;
        return std::nullopt;
    };
    // (`naechsterZuerst`: the nearest place anywhere before the places beside the pie. The nearest
    // place anywhere where they are a few: a crowd of thin slices is served beside the pie.)
    bool naechsterZuerst = false, wenige = false;
    const auto platzFuer = [&](const Wertmarke* w) {
        weiten();
        const QSizeF g = w->text->boundingRect().size();
        std::optional<Ort> r = naechsterZuerst ? naechster(g, w->punkt) : daneben(g, w->punkt);
        if (!r && wenige) r = naechsterZuerst ? daneben(g, w->punkt) : naechster(g, w->punkt);
        return r;
    };
    // One that finds none where its neighbours' labels shut its slice in (a thin slice between two
    // larger ones, whose labels stand side by side at their slices): it takes the place of the
    // nearest of them that can move on to another, which keeps the larger figure shown too.
    const auto winkelVon = [&](const Wertmarke* w) {
        const QPieSlice* stueck = p->slices().value(w->punkt);
        return stueck->startAngle() + stueck->angleSpan() / 2;
    };
    const auto platzMachen = [&](const Wertmarke* w) {
        QList<const Wertmarke*> nachbarn = gesetzt.keys();
        const auto bogen = [&](const Wertmarke* o) {
            const double d = std::fmod(std::abs(winkelVon(o) - winkelVon(w)), 360.0);
            return std::min(d, 360 - d);
        };
        std::stable_sort(nachbarn.begin(), nachbarn.end(), [&](const Wertmarke* a, const Wertmarke* b) { return bogen(a) < bogen(b); });
        for (qsizetype k = 0; k < nachbarn.size() && k < 4; ++k) {
            const Wertmarke* n = nachbarn[k];
            const Ort alt = gesetzt.take(n);
            const QList<QRectF> belegtVorher = belegt;
            const QList<QLineF> linienVorher = linien;
            belegt.removeOne(alt.r);
            for (const QLineF& l : stuecke(*n, alt)) linien.removeOne(l);
            if (const std::optional<Ort> q = platzFuer(w)) {
                setzen(*w, *q);
                if (const std::optional<Ort> m = platzFuer(n)) {
                    setzen(*n, *m);
                    return true;
                }
                gesetzt.remove(w);
                zeigen(*w, Ort{});
            }
            belegt = belegtVorher;
            linien = linienVorher;
            gesetzt.insert(n, alt);
            zeigen(*n, alt);
        }
        return false;
    };
    // Those of thin slices side by side, which found no room at their slice: one under the other
    // beside the pie, each as near its slice's height as the others leave it, else at the free place
    // nearest to its slice anywhere round the pie; or the other way round, where that shows more of
    // them. Each led back to its slice by a line that runs over neither the pie nor another text
    // nor line: one that finds no such place is left out, and the pie grows smaller for it (see
    // tortenmarkenSetzen).
    QList<QRectF> belegtAnDenStuecken;
    QList<QLineF> linienAnDenStuecken;
    QHash<const Wertmarke*, Ort> anDenStuecken;
    const auto legen = [&]() -> qsizetype {
        belegt = belegtAnDenStuecken;
        linien = linienAnDenStuecken;
        gesetzt = anDenStuecken;
        for (auto i = anDenStuecken.begin(); i != anDenStuecken.end(); ++i) zeigen(*i.key(), i.value());
        // (Room is made for the first few left without a place: where more find none, the pie is
        // too crowded for one moved neighbour to make the difference.)
        int gemacht = 0;
        for (const Wertmarke* w : ohnePlatz) {
            const std::optional<Ort> r = platzFuer(w);
            if (!r && gemacht++ < 3 && platzMachen(w)) continue;
            setzen(*w, r.value_or(Ort{}));
        }
        return std::count_if(reihe.begin(), reihe.end(), [](const Wertmarke* w) { return w->text->isVisible(); });
    };
    // (`duenneBeiseite`: the labels of slices whose arc is narrower than they are wide take no place
    // at their slice first, where one of them would wall the crowd of its neighbours in.)
    const QList<QRectF> vorher = belegt;
    const auto auslegen = [&](bool duenneBeiseite) -> qsizetype {
        belegt = vorher;
        linien.clear();
        gesetzt.clear();
        ohnePlatz.clear();
        for (const Wertmarke* w : reihe) zeigen(*w, Ort{});
        for (const Wertmarke* w : reihe) {
            const QPieSlice* stueck = p->slices().value(w->punkt);
            if (duenneBeiseite && qDegreesToRadians(stueck->angleSpan()) * radius < w->text->boundingRect().width()) {
                ohnePlatz << w;
                continue;
            }
            const QPointF strahl = strahlen[w->punkt];
            QRectF start(QPointF(), w->text->boundingRect().size());
            start.moveCenter(raender[w->punkt]);
            start = hinaus(start, strahl);
            // Out from its slice, or half its breadth to either side.
            const QPointF seite(-strahl.y(), strahl.x());
            const double schritt = std::max(2.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 2);
            std::optional<Ort> r;
            weiten();
            for (int k = 0; !r && k <= 1; ++k)
                for (const int vorzeichen : {1, -1}) {
                    QRectF q = hinaus(start.translated(seite * (vorzeichen * k * schritt)), strahl);
                    if (!innen.intersects(q)) continue;
                    if (q.width() <= flaeche.width()) q.moveLeft(std::clamp(q.left(), flaeche.left(), flaeche.right() - q.width()));
                    if (q.height() <= flaeche.height()) q.moveTop(std::clamp(q.top(), flaeche.top(), flaeche.bottom() - q.height()));
                    q = freierPlatz(q, strahl, belegt, flaeche, luft, 0);
                    if (!q.isEmpty() && frei(q) && (r = moeglich(q, w->punkt))) break;
                    if (k == 0) break;
                }
            if (!r) ohnePlatz << w;
            else setzen(*w, *r);
        }
        std::stable_sort(ohnePlatz.begin(), ohnePlatz.end(), [&](const Wertmarke* a, const Wertmarke* b) {
            // (From the outside of a crowd inwards: the outer ones take the places nearest to the
            // pie, the inner ones' lines pass them further out, and no two lines cross.)
            return std::abs(raender[a->punkt].x() - mitte.x()) > std::abs(raender[b->punkt].x() - mitte.x());
        });
        belegtAnDenStuecken = belegt;
        linienAnDenStuecken = linien;
        anDenStuecken = gesetzt;
        naechsterZuerst = false;
        wenige = ohnePlatz.size() <= 12;
        if (!ohnePlatz.isEmpty()) {
            if (const qsizetype nebenDerTorte = legen(); wenige && nebenDerTorte < reihe.size()) {
                naechsterZuerst = true;
                if (!(nebenDerTorte < legen())) {
                    naechsterZuerst = false;
                    legen();
                }
            }
        }
        return std::count_if(reihe.begin(), reihe.end(), [](const Wertmarke* w) { return w->text->isVisible(); });
    };
    // Where the labels at their slices leave a figure without its label, the thin slices' labels are
    // placed beside them all anew, if that shows more of them.
    if (const qsizetype erst = auslegen(false); erst < reihe.size() && auslegen(true) <= erst) auslegen(false);
    double breiteste = 0;
    for (const Wertmarke* w : reihe)
        if (w->wert != 0 && !w->text->isVisible()) breiteste = std::max(breiteste, w->text->boundingRect().width());
    return breiteste;
}

} // namespace chart
