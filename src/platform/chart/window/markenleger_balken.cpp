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

// The labels of upright bars (and what horizontal bars share with them): at their bar's end.

Markenleger::Stand Markenleger::stand(const QRectF& q, const Lage& l)
{
    double nah = std::numeric_limits<double>::infinity(), fern = -nah;
    for (const QPointF& e : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()}) {
        const double t = QPointF::dotProduct(e - l.punkt, l.weg);
        nah = std::min(nah, t);
        fern = std::max(fern, t);
    }
    const double fuss = QPointF::dotProduct(*l.fuss - l.punkt, l.weg);
    if (nah >= -0.5) return Stand::Jenseits;
    if (std::abs(l.weg.x()) > 0.5 && !l.balken.isEmpty() && nah >= fuss - 0.5 && (q.bottom() <= l.balken.top() + 0.5 || q.top() >= l.balken.bottom() - 0.5))
        return Stand::Daneben;
    if (fern <= fuss + 0.5) return Stand::HinterDemFuss;
    if (fern > 0.5) return Stand::UeberDemEnde;
    return nah >= fuss - 0.5 ? Stand::Innen : Stand::UeberDemFuss;
}

bool Markenleger::unsichtbar(const Lage& o) const
{
    return o.fuss && (o.null || (std::abs(o.weg.x()) > 0.5 ? o.balken.width() : o.balken.height()) < 1);
}

// A bar's label reads as the bar whose end is nearest to it: nearer its own bar's end than any
// other bar's end (or a combination's point), even one that says the same, unless the two lie in
// one place. It stands beyond its bar's end, or inside its bar (one as broad as it at least), there
// nearer its bar than any other bar's end; never across the end, where it reads as neither, nor
// past its foot, on the other side of zero, where a gain's figure reads as a loss and a loss's as
// a gain. Rather none than one a
// reader takes for another bar's. (`balken`: the bars it may come across, all or those of a strip
// it is tried in.)
bool Markenleger::amBalken(const QRectF& q, const Lage& l, const QList<const Lage*>& balken) const
{
    double eigen = abstand(q, l.punkt);
    if (l.fuss && !l.null) {
        const Stand s = stand(q, l);
        if (s == Stand::UeberDemEnde || s == Stand::UeberDemFuss || s == Stand::HinterDemFuss) return false;
        // (Inside a bar narrower than it, its bar runs through it as a stroke.)
        if (const bool hoch = std::abs(l.weg.y()) > 0.5; s == Stand::Innen && (hoch ? q.width() : q.height()) > (hoch ? l.balken.width() : l.balken.height()) + 1)
            return false;
        // (A horizontal bar's is read by its end wherever it stands: its bar lies in a row among
        // its category's others, whose ends a label beside it comes as near.)
        if (s != Stand::Jenseits && !quer) eigen = abstandZwischen(q, l.balken);
    }
    // (Nor among the next column's bars, where it reads as one of theirs; a zero's, whose bar draws
    // nothing, nor nearer another bar of its category across than its own, where it reads as that
    // one's.)
    if (l.fuss) {
        const double mitte = std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y();
        if ((mitte <= l.gruppe.first || mitte >= l.gruppe.second) && !amRandDerSpalte(q, l)) return false;
        if (l.null && std::any_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
                return &o != &l && o.fuss && o.punktNr == l.punktNr && std::abs(o.quer - mitte) <= std::abs(l.quer - mitte) + 0.01;
            }))
            return false;
    }
    // Nor a label across another bar, where it reads as that one's (a pixel of its edge aside;
    // a combination's point's too), nor against its side (see `anFremderSeite`). A zero's bar
    // draws nothing, a zero's point lies on the axis: its label on another bar at all would read
    // as that bar's.
    if (std::any_of(balken.cbegin(), balken.cend(), [&](const Lage* o) {
            return o != &l && (l.null ? o->balken : o->balken.adjusted(1, 1, -1, -1)).intersects(q);
        }))
        return false;
    if (anFremderSeite(q, l, eigen)) return false;
    // (A horizontal bar's within its row: see `inSeinerZeile`; a zero's in a row of nothing but
    // zeros, read along it, anywhere in it: see `nullAmFuss`.)
    if (quer && l.fuss && !l.null)
        if (const std::optional<bool> zeile = inSeinerZeile(q, l)) return *zeile;
    if (zeileVonNullen(l)) return q.top() >= l.gruppe.first - 1 && q.bottom() <= l.gruppe.second + 1;
    // (A point further aside or along than that cannot be as near. A zero's bar draws
    // nothing, nor one shorter than a pixel: its end is no place another bar's label reads
    // as (a bar's zero's neither, at its foot beside it, but another zero's); a combination's
    // point's label it is, where that bar's own label reads as it. A
    // horizontal bar's row neighbour that ends on the same figure reads the same either way:
    // the year and the change of an account without a previous year, a row's zeros.)
    const QRectF nah = q.adjusted(-eigen - 0.5, -eigen - 0.5, eigen + 0.5, eigen + 0.5);
    const int text = wertText(l.satz, l.punktNr);
    return std::none_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
        return nah.contains(o.punkt) && QLineF(o.punkt, l.punkt).length() > 1 && !(unsichtbar(o) && (l.null && l.fuss ? !o.null : !l.null && (l.fuss || o.null)))
               && !(quer && l.fuss && o.fuss && o.null == l.null && o.punktNr == l.punktNr && wertText(o.satz, o.punktNr) == text)
               && abstand(q, o.punkt) <= eigen + 0.5;
    });
}

// A label reads as the bar nearest to it that a reader sees. Among the bars of other categories (a
// month's beside the next month's) not by their ends alone, whose figures the labels stand at,
// but by their whole length: beside another bar's side, at its height, a label reads as that bar's
// figure, however near its own bar's end. Standing over or under its own bar (or in it), a label
// reads by it; elsewhere (its bar shorter than a pixel, which shows nothing a reader could take it
// by, or the label moved off it) it reads by its column: reaching out of it towards another bar
// (a label laid across the columns of an upright chart), it keeps a word from that bar's side, as
// a figure keeps from any other text along its line. (`eigen`: how far it stands from its own
// bar's end, or its bar.)
bool Markenleger::anFremderSeite(const QRectF& q, const Lage& l, double eigen) const
{
    if (quer || polar || !l.fuss || l.null) return false;
    // (A label no broader than its category reads by its column wherever it stands in it.)
    const bool beiSeinem = (!l.balken.isEmpty() && !unsichtbar(l) && q.right() > l.balken.left() && q.left() < l.balken.right())
                           || q.width() <= l.gruppe.second - l.gruppe.first;
    const double wort = 2 * fm.averageCharWidth();
    return std::any_of(alleBalken.cbegin(), alleBalken.cend(), [&](const Lage* o) {
        if (o == &l || o->punktNr == l.punktNr || unsichtbar(*o)) return false;
        const QRectF& b = o->balken;
        if (q.bottom() <= b.top() || q.top() >= b.bottom()) return false;
        if (abstandZwischen(q, b) <= eigen + 0.5) return true;
        if (beiSeinem) return false;
        return (b.right() <= q.left() + 1 && q.left() < l.spalte.first && q.left() - b.right() < wort)
               || (b.left() >= q.right() - 1 && q.right() > l.spalte.second && b.left() - q.right() < wort);
    });
}

// A bar's label (a real value's) in its own bar's column: its middle nearer its own bar than any
// other's, where a label over another bar, or above its end, reads as that one's.
bool Markenleger::inSpalte(const QRectF& q, const Lage& l) const
{
    const double mitte = std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y();
    return (mitte > l.spalte.first + 0.01 && mitte < l.spalte.second - 0.01) || amRandDerSpalte(q, l);
}

// An upright bar's label at the plot's edge wider than the room its column leaves it there (one
// laid across at the last month's bar): flush with the edge over or under its bar's end, as a
// point's label stands there (see `amRand`); no other column lies that way.
bool Markenleger::amRandDerSpalte(const QRectF& q, const Lage& l) const
{
    return l.fuss && !quer && !polar && amRand(q.left(), q.right(), l);
}

// Still none for a bar's label: every place in its own bar's column, beyond its end up to the
// plot's edge and back into its bar down to its foot (never past it, on the other side of
// zero); straight at its end first, then aside, the nearest to its end first (going back
// costing more than going on, aside more than either).
QRectF Markenleger::platzAmBalken(const Lage& l, const QPointF& seite, double schritt)
{
    const QSizeF g = l.r.size();
    const double laenge = std::abs(l.weg.x()) * g.width() + std::abs(l.weg.y()) * g.height();
    const double fuss = QPointF::dotProduct(*l.fuss - l.punkt, l.weg);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;   // the plot along its way
    for (const QPointF& e : {innen.topLeft(), innen.topRight(), innen.bottomLeft(), innen.bottomRight()}) {
        lo = std::min(lo, QPointF::dotProduct(e - l.punkt, l.weg));
        hi = std::max(hi, QPointF::dotProduct(e - l.punkt, l.weg));
    }
    QList<std::pair<double, double>> wege;   // (cost, where its near edge stands beyond the end)
    // (Two pixels at a time: a place a pixel wide between two others would be too near both.)
    for (double w = 0; w + laenge <= hi + 0.01; w += 2) wege.push_back({std::abs(w - l.abseits), w});
    for (double w = -laenge; w >= std::max(fuss, lo) - 0.01; w -= 2) wege.push_back({1.5 * (-laenge - w), w});
    // (A horizontal bar's beside its bar, across its end, where it finds no room on either
    // side of the end.)
    if (quer)
        for (double w = -1; w > -laenge && w >= std::max(fuss, lo) - 0.01; w -= 2) wege.push_back({2 * laenge + std::abs(w), w});
    std::stable_sort(wege.begin(), wege.end());
    // (Aside a pixel at a time, finer where its column is narrow: bars of a few pixels side by
    // side; straight at its end before aside.)
    const double fein = std::min({schritt, 1.0, std::max(0.5, (l.spalte.second - l.spalte.first) / 8)});
    QList<QPointF> mitten;   // the places across its way it is tried at, each along the whole way
    for (int k = 0; k * fein <= 12 * schritt; ++k)
        for (const int vorzeichen : {1, -1}) {
            if (k == 0 && vorzeichen < 0) break;
            mitten << l.punkt + seite * (vorzeichen * k * fein);
        }
    // (Last, flush with the plot's edge, where its column leaves it too little room: see
    // `amRandDerSpalte`.)
    if (!quer)
        for (const double x : {innen.left() + g.width() / 2, innen.right() - g.width() / 2}) mitten << QPointF(x, l.punkt.y());
    for (const QPointF& mitte : std::as_const(mitten)) {
        QRectF daneben(QPointF(), g);
        daneben.moveCenter(mitte);
        if (!inSpalte(daneben, l)) continue;
        // (Only the texts and bars of the strip it is tried in along its way.)
        const QRectF streifen = daneben.translated(l.weg * (lo - QPointF::dotProduct(daneben.center() - l.punkt, l.weg) + laenge / 2))
                                    .united(daneben.translated(l.weg * (hi - QPointF::dotProduct(daneben.center() - l.punkt, l.weg) - laenge / 2)));
        QList<QRectF> texte;
        for (qsizetype k = 0; k < weit.size(); ++k)
            if (weit[k].intersects(streifen)) texte << raum(k);
        QList<const Lage*> balken;
        for (const Lage* o : std::as_const(alleBalken))
            if (o->balken.intersects(streifen)) balken << o;
        for (const auto& [kosten, w] : wege) {
            const QRectF q = daneben.translated(l.weg * (w + laenge / 2));
            if (drinnen.contains(q) && std::none_of(texte.cbegin(), texte.cend(), [&](const QRectF& b) { return b.intersects(q); })
                && amBalken(q, l, balken) && ohneStrich(q))
                return q;
        }
    }
    return {};
}

// A bar's value left without a place: a place in its column that the first way along and aside
// did not reach (further into its bar, say, off a neighbour's end), or, where its neighbours'
// labels took the room at its end, it takes its place first and they theirs again round it,
// where every one of them still finds one. Each such step shows one more value and none fewer.
// Where the labels of the bars beside it crowd its column from one side (each moved a little
// aside by the one before it, as labels wider than their columns' room are), it takes its place
// and they stand aside again, each just clear of the one next to it, where every one of them
// still reads as its own bar's: as many shown as the row holds, not fewer for where the
// crowding began.
bool Markenleger::beiseite(qsizetype i)
{
    const Lage& l = lagen[i];
    const bool hoch = std::abs(l.weg.y()) > 0.5;   // the labels stand side by side across x
    for (const int seite : {-1, 1}) {
        QList<qsizetype> reihe;   // the bars' labels at that side, the nearest first
        for (qsizetype j = 0; j < echte; ++j)
            if (j != i && !plaetze[j].r.isEmpty() && lagen[j].fuss && !lagen[j].null && (lagen[j].quer - l.quer) * seite > 0.5) reihe << j;
        if (reihe.isEmpty()) continue;
        std::stable_sort(reihe.begin(), reihe.end(), [&](qsizetype a, qsizetype b) { return std::abs(lagen[a].quer - l.quer) < std::abs(lagen[b].quer - l.quer); });
        const QList<Platz> vorher = plaetze;
        for (const qsizetype j : reihe) plaetze[j] = {};
        belegen();
        bool gesetzt = setzen(i, platz(l, true));
        QRectF zuletzt = plaetze[i].r;
        for (qsizetype k = 0; gesetzt && k < reihe.size(); ++k) {
            const qsizetype j = reihe[k];
            QRectF r = vorher[j].r;
            if (!frei(r)) {
                // (Just clear of the one before it, by the room labels keep.)
                const double weg = hoch ? (seite < 0 ? zuletzt.left() - luft.width() - r.right() : zuletzt.right() + luft.width() - r.left())
                                        : (seite < 0 ? zuletzt.top() - luft.height() - r.bottom() : zuletzt.bottom() + luft.height() - r.top());
                const double mehr = weg + seite * 0.01;
                r.translate(hoch ? QPointF(mehr, 0) : QPointF(0, mehr));
            }
            gesetzt = frei(r) && beiSeinem(r, lagen[j]) && inSpalte(r, lagen[j]) && ohneStrich(r) && setzen(j, {r, false});
            zuletzt = r;
        }
        if (gesetzt) return true;
        plaetze = vorher;
        belegen();
    }
    return false;
}

void Markenleger::balkenRunden()
{
    for (int runde = 0, weiter = 1; weiter && runde < 2 && !polar && !wieZuvor; ++runde) {
        weiter = 0;
        for (qsizetype i = 0; i < echte; ++i) {
            const Lage& l = lagen[i];
            if (!plaetze[i].r.isEmpty() || !l.fuss) continue;
            if (setzen(i, platz(l, true))) {
                weiter = 1;
                continue;
            }
            // (Its neighbours: the labels that stand where it may, in its column within a line and
            // its length of its bar's end.)
            const bool hoch = std::abs(l.weg.y()) > 0.5;
            const double laenge = (hoch ? l.r.height() : l.r.width()) + l.abseits + zeilenhoehe + 1, breite = hoch ? l.r.width() : l.r.height();
            const double von = std::max(l.spalte.first, hoch ? innen.left() : innen.top()) - breite / 2;
            const double bis = std::min(l.spalte.second, hoch ? innen.right() : innen.bottom()) + breite / 2;
            const QRectF bereich = (hoch ? QRectF(QPointF(von, l.punkt.y() - laenge), QPointF(bis, l.punkt.y() + laenge))
                                         : QRectF(QPointF(l.punkt.x() - laenge, von), QPointF(l.punkt.x() + laenge, bis)))
                                       .adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
            QList<qsizetype> nachbarn;
            for (qsizetype j = 0; j < echte; ++j)
                if (j != i && plaetze[j].r.intersects(bereich)) nachbarn << j;
            if (nachbarn.isEmpty()) continue;
            const QList<Platz> vorher = plaetze;
            for (const qsizetype j : nachbarn) plaetze[j] = {};
            belegen();
            bool gesetzt = setzen(i, platz(l, true));
            for (qsizetype k = 0; gesetzt && k < nachbarn.size(); ++k) gesetzt = setzen(nachbarn[k], platz(lagen[nachbarn[k]], true));
            if (gesetzt) {
                weiter = 1;
                continue;
            }
            plaetze = vorher;
            belegen();
            if (beiseite(i)) weiter = 1;
        }
    }
}

// A bar's zero, whose bar draws nothing, lies on the zero line: its place is at its bar's foot,
// just beyond the line on either side, as its label would stand over or under a bar of a pixel,
// or as little further from it as keeps it clear of the labels there (the nearest first, its own
// way before the other). A horizontal bar's row of nothing but zeros is theirs alone: they stand
// in it side by side from its foot, read along the row.
Markenleger::Platz Markenleger::nullAmFuss(const Lage& l)
{
    // (A horizontal bar's row that shows no name shows no figure: see `benannt`.)
    if (!benannt.isEmpty() && !benannt.value(l.punktNr, true)) return {};
    QRectF eigen = l.r;
    // (In a row of zeros lower than two lines, an outer bar's label centred on its bar reaches out of
    // the row: it keeps to the row, as near its bar as that lets it.)
    const bool zeileNullen = zeileVonNullen(l);
    if (zeileNullen) eigen.moveTop(std::clamp(eigen.top(), l.gruppe.first - 1, l.gruppe.second + 1 - eigen.height()));
    QRectF gegenueber = eigen;
    if (std::abs(l.weg.y()) > 0.5) gegenueber.moveTop(2 * l.punkt.y() - eigen.bottom());
    else gegenueber.moveLeft(2 * l.punkt.x() - eigen.right());
    const double bis = zeileNullen ? innen.width() : zeilenhoehe;
    for (double d = 0; d <= bis; d += 1)
        for (const auto& [r, weg] : {std::pair{eigen, l.weg}, std::pair{gegenueber, -l.weg}})
            if (const QRectF q = r.translated(weg * d); drinnen.contains(q) && frei(q) && beiSeinem(q, l) && ohneStrich(q)) return {q, false};
    return {};
}

// (A horizontal bar's row that holds a line and nothing but zeros.)
bool Markenleger::zeileVonNullen(const Lage& l) const
{
    return quer && l.null && l.gruppe.second - l.gruppe.first >= l.r.height()
           && std::all_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) { return o.punktNr != l.punktNr || o.null; });
}

// The zeros of a category's bars all or none: two "0,00" over three bars of nothing tell no one
// which of them they are.
void Markenleger::nullenDerBalken()
{
    QSet<int> ohne;
    for (qsizetype i = echte; i < lagen.size(); ++i)
        if (lagen[i].fuss && plaetze[i].r.isEmpty()) ohne.insert(lagen[i].punktNr);
    for (qsizetype i = echte; i < lagen.size(); ++i)
        if (lagen[i].fuss && ohne.contains(lagen[i].punktNr)) plaetze[i] = {};
}

// A label inside its bar takes a colour that reads on the bar: light on a dark bar, dark on a
// light one.
QColor Markenleger::schriftfarbe(const Lage& l, const QRectF& r) const
{
    QColor farbe = Qt::black;
    if (!l.balken.isEmpty() && l.balken.adjusted(1, 1, -1, -1).intersects(r))
        for (const Wertmarke& w : m_marken)
            if (auto* b = qobject_cast<QAbstractBarSeries*>(w.reihe); b && w.text == l.text && w.satz < b->count()) {
                const QColor balken = b->barSets().at(w.satz)->color();
                // (Of black and white the one further from the bar's lightness, as the eye takes it.)
                const auto kanal = [](double k) { return k <= 0.03928 ? k / 12.92 : std::pow((k + 0.055) / 1.055, 2.4); };
                const double hell = 0.2126 * kanal(balken.redF()) + 0.7152 * kanal(balken.greenF()) + 0.0722 * kanal(balken.blueF());
                farbe = (1.05 / (hell + 0.05) > (hell + 0.05) / 0.05) ? QColor(Qt::white) : QColor(Qt::black);
            }
    return farbe;
}

} // namespace chart
