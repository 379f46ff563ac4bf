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

// The labels of polar and radar charts: at their point, at their spoke's name or along their spoke.

void Markenleger::speichenAnlegen()
{
    if (polar) {
        const QValueAxis* radial = nullptr;
        for (QAbstractAxis* a : static_cast<QPolarChart*>(c)->axes(QPolarChart::PolarOrientationRadial))
            if (auto* w = qobject_cast<QValueAxis*>(a)) radial = w;
        if (QAbstractSeries* erste = c->series().value(0); radial && erste) {
            const QPointF m = c->mapToPosition(QPointF(0, radial->min()), erste);
            for (int j = 0; j < kategorien; ++j) {
                Speiche s{QLineF(m, c->mapToPosition(QPointF(j, radial->max()), erste)), std::nullopt, {}};
                if (const QGraphicsTextItem* t = m_speichen.value(j); t && t->isVisible()) s.name = c->mapRectFromScene(t->sceneBoundingRect());
                speichen << s;
            }
            lagenDerSpeiche.resize(speichen.size());
            for (qsizetype i = 0; i < lagen.size(); ++i)
                if (const Lage& l = lagen[i]; l.punktNr < speichen.size()) {
                    speichen[l.punktNr].punkte << std::pair{l.satz, l.punkt};
                    lagenDerSpeiche[l.punktNr] << i;
                }
        }
    }
    for (const QList<int>& reihe : std::as_const(wertTexte))
        for (const int t : reihe) ++wieOft[t];
}

// (Round a circle the chart has room to either side, and above and below it: within its backdrop,
// a label's room from its edge, below the legend's entries (or the title).)
// (`bisZumRand`: the same room out to the backdrop's own edge, which a label under a name at the
// circle's foot, or over one at its head, may take: that band holds nothing but the name it is
// read from.)
void Markenleger::polarRaumAnlegen()
{
    if (polar) {
        qreal l = 0, o = 0, r = 0, u = 0;
        if (c->layout()) c->layout()->getContentsMargins(&l, &o, &r, &u);
        const QRectF hintergrund = QRectF(QPointF(), c->size()).adjusted(l + kLuft, o + kLuft, -r - kLuft, -u - kLuft);
        const QLegend* band = c->legend();
        const double oben = band->isVisible() ? band->geometry().top() + m_legendenRaum : flaeche.top();
        bisZumRand = innen;
        bisZumRand.setTop(std::min(innen.top(), std::max(oben, hintergrund.top() - kLuft)));
        bisZumRand.setBottom(std::max(innen.bottom(), hintergrund.bottom() + kLuft));
        innen.setLeft(std::min(innen.left(), hintergrund.left()));
        innen.setRight(std::max(innen.right(), hintergrund.right()));
        innen.setTop(std::min(innen.top(), std::max(oben, hintergrund.top())));
        innen.setBottom(std::max(innen.bottom(), hintergrund.bottom()));
        bisZumRand.setLeft(innen.left());
        bisZumRand.setRight(innen.right());
    }
}

// A label in the line of a name (at least half of it), nearer it than its own breadth, reads with
// it as one: beside it; and so does one under or over a name, any part of it within the name's
// width, no further from it than a line.
inline bool Markenleger::aufEinerZeile(const QRectF& q, const QRectF& n)
{
    return (std::min(q.bottom(), n.bottom()) - std::max(q.top(), n.top()) > q.height() / 2 - 1 && std::max(n.left() - q.right(), q.left() - n.right()) < q.width() + 1)
           || (q.right() > n.left() - 1 && q.left() < n.right() + 1 && std::max(n.top() - q.bottom(), q.top() - n.bottom()) < q.height() + 1);
}

// (A name is read along its line: a label above or below it stands three times as far from it as
// the same room beside it.)
inline double Markenleger::zumNamen(const QRectF& q, const QRectF& n)
{
    return std::hypot(std::max({0.0, n.left() - q.right(), q.left() - n.right()}), 3 * std::max({0.0, n.top() - q.bottom(), q.top() - n.bottom()}));
}

inline double Markenleger::zurSpeiche(const QRectF& q, const Speiche& s) const
{
    double d = abstandZumStrich(q, s.linie);
    if (s.name) d = std::min(d, zumNamen(q, *s.name));
    for (const auto& [i, p] : s.punkte) d = std::min(d, abstand(q, p));
    return d;
}

// Whether a rectangle lies no further than `grenze` from a spoke (its line measured only where its
// extent comes that near).
// (It is asked for every spoke of many places: what lies further than `grenze` across or up and
// down lies further all the same, and is passed over before any root is drawn.)
inline bool Markenleger::naeherAls(const QRectF& q, const Speiche& s, double grenze) const
{
    const double sicher = grenze * (1 + 1e-9) + 1e-9;
    const auto moeglich = [&](double a, double b) { return std::abs(a) <= sicher && std::abs(b) <= sicher; };
    if (s.name) {
        const QRectF& n = *s.name;
        const double a = std::max({0.0, n.left() - q.right(), q.left() - n.right()}), b = 3 * std::max({0.0, n.top() - q.bottom(), q.top() - n.bottom()});
        if (moeglich(a, b) && zumNamen(q, n) <= grenze) return true;
    }
    for (const auto& [i, p] : s.punkte)
        if (moeglich(p.x() - std::clamp(p.x(), q.left(), q.right()), p.y() - std::clamp(p.y(), q.top(), q.bottom())) && abstand(q, p) <= grenze) return true;
    const QRectF umriss = QRectF(s.linie.p1(), s.linie.p2()).normalized();
    return moeglich(std::max({0.0, umriss.left() - q.right(), q.left() - umriss.right()}), std::max({0.0, umriss.top() - q.bottom(), q.top() - umriss.bottom()}))
           && abstandZwischen(q, umriss) <= grenze && abstandZumStrich(q, s.linie) <= grenze;
}

// Under a name below the circle (over one above it), within its breadth and a line of it, a
// label is read from the name: it is that spoke's, whatever other spoke's line passes as near.
inline bool Markenleger::unterDemNamen(const QRectF& q, const Speiche& s) const
{
    if (!s.name) return false;
    const QRectF& n = *s.name;
    const bool unten = n.center().y() > s.linie.p1().y();
    const double luecke = unten ? q.top() - n.bottom() : n.top() - q.bottom();
    // (A pixel or two within that: the names may settle a little after the labels are laid.)
    return q.center().x() >= n.left() + 1 && q.center().x() <= n.right() - 1 && luecke >= 0 && luecke <= q.height() - 1;
}

// The band under a name below the circle (over one above it), as broad as the name, belongs to its
// spoke, as deep as its spoke's labels stand there one under the other, each within a line of the
// one before: a reader reads down from the name through them, and takes a label straight under them
// (its middle under the name) within a line of the last for one more of that spoke's figures. (How
// far it reaches, under or over the name's line: its far edge; with `dazu`, a place of that
// spoke's taken as well, and the label `ohne` left out, which is being placed.)
double Markenleger::bandRand(qsizetype k, const QRectF* dazu, qsizetype ohne) const
{
    const Speiche& s = speichen[k];
    const QRectF& n = *s.name;
    const bool unten = n.center().y() > s.linie.p1().y();
    double rand = unten ? n.bottom() : n.top();
    const auto reicht = [&](const QRectF& r) {
        if (r.isEmpty() || r.center().x() < n.left() || r.center().x() > n.right()) return false;
        const double luecke = unten ? r.top() - rand : rand - r.bottom();
        if (luecke >= r.height() + 1 || !(unten ? r.bottom() > rand + 0.01 && r.top() >= n.top() : r.top() < rand - 0.01 && r.bottom() <= n.bottom()))
            return false;
        rand = unten ? r.bottom() : r.top();
        return true;
    };
    for (bool weiter = true; weiter;) {
        weiter = dazu && reicht(*dazu);
        for (const qsizetype i : lagenDerSpeiche[k])
            if (i != ohne && reicht(std::as_const(plaetze)[i].r)) weiter = true;
    }
    return rand;
}

// Whether a label of spoke `von`, series `satz`, at `q` stands in the band of spoke `k`'s name,
// below its spoke's labels there within a line of the last (within a line of the name itself
// `anSpeiche` keeps it off): unless that spoke's figure of its series says the same.
bool Markenleger::imBand(const QRectF& q, int satz, int von, qsizetype k, double rand) const
{
    const Speiche& s = speichen[k];
    if (k == von || !s.name || wertText(satz, int(k)) == wertText(satz, von)) return false;
    const QRectF& n = *s.name;
    if (q.center().x() < n.left() || q.center().x() > n.right()) return false;
    const bool unten = n.center().y() > s.linie.p1().y();
    if (unten ? q.bottom() <= n.bottom() : q.top() >= n.top()) return false;
    return unten ? q.top() < rand + q.height() + 1 : q.bottom() > rand - q.height() - 1;
}

// Whether label `l` at `q` would stand in the band of another spoke's name as its labels stand
// there (see `bandRand`). (Under its own spoke's name, within a line of it, it is read from that
// name, whatever other name's band it reaches into.)
bool Markenleger::inFremdemBand(const QRectF& q, const Lage& l) const
{
    if (l.punktNr < speichen.size() && unterDemNamen(q, speichen[l.punktNr])) return false;
    const qsizetype ohne = &l - lagen.constData();
    for (qsizetype k = 0; k < speichen.size(); ++k)
        if (const Speiche& s = speichen[k]; k != l.punktNr && s.name && q.center().x() >= s.name->left() && q.center().x() <= s.name->right()
                                           && imBand(q, l.satz, l.punktNr, k, bandRand(k, nullptr, ohne)))
            return true;
    return false;
}

// Whether label `l` at `q`, under its own spoke's name (over it), would reach its spoke's band
// down to another spoke's label standing there.
bool Markenleger::nimmtFremde(const QRectF& q, const Lage& l) const
{
    const qsizetype k = l.punktNr, ohne = &l - lagen.constData();
    if (k >= speichen.size() || !speichen[k].name) return false;
    const QRectF& n = *speichen[k].name;
    if (q.center().x() < n.left() || q.center().x() > n.right()) return false;
    const double rand = bandRand(k, &q, ohne);
    if (rand == bandRand(k, nullptr, ohne)) return false;
    for (qsizetype i = 0; i < plaetze.size(); ++i)
        if (const QRectF& r = std::as_const(plaetze)[i].r; i != ohne && !r.isEmpty() && imBand(r, lagen[i].satz, lagen[i].punktNr, k, rand)) return true;
    return false;
}

// A place a label may take as the bands under the names stand: off the other spokes' bands; and a
// zero, which gives way to every figure (or a label placed again to give way: `bandSchonen`),
// reaches its own spoke's band down to no other spoke's label either.
bool Markenleger::bandFrei(const QRectF& q, const Lage& l) const
{
    return !polar || (!inFremdemBand(q, l) && !((l.null || bandSchonen) && nimmtFremde(q, l)));
}

// The labels a figure under its own spoke's name took into its band (placed there before it, the
// greater first) take a place of their own again; where one finds none, the band's own labels that
// reach down to it take one elsewhere, where they all find it, and it stays; else it is left out,
// rather than read as the other spoke's figure.
void Markenleger::baenderRaeumen()
{
    for (int runde = 0; polar && !wieZuvor && runde < 3; ++runde) {
        bool weiter = false;
        for (qsizetype i = 0; i < echte; ++i) {
            if (plaetze[i].r.isEmpty() || !inFremdemBand(plaetze[i].r, lagen[i])) continue;
            weiter = true;
            const QList<Platz> vorher = plaetze;
            plaetze[i] = {};
            belegen();
            if (setzen(i, platz(lagen[i], false)) || setzen(i, platz(lagen[i], true))) continue;
            // (The spoke whose band it stands in, and its labels there.)
            plaetze = vorher;
            belegen();
            qsizetype k = -1;
            for (qsizetype j = 0; j < speichen.size() && k < 0; ++j)
                if (speichen[j].name && imBand(plaetze[i].r, lagen[i].satz, lagen[i].punktNr, j, bandRand(j, nullptr, i))) k = j;
            QList<qsizetype> eigene;
            for (qsizetype j = 0; k >= 0 && j < echte; ++j)
                if (j != i && lagen[j].punktNr == k && !plaetze[j].r.isEmpty() && nimmtFremde(plaetze[j].r, lagen[j])) eigene << j;
            for (const qsizetype j : eigene) plaetze[j] = {};
            belegen();
            bandSchonen = true;
            bool gesetzt = true;
            for (const qsizetype j : eigene) gesetzt = gesetzt && (setzen(j, platz(lagen[j], false)) || setzen(j, platz(lagen[j], true)));
            bandSchonen = false;
            if (!gesetzt) {
                plaetze = vorher;
                plaetze[i] = {};
                belegen();
            }
        }
        if (!weiter) break;
    }
}

// A polar chart's label reads as the value of the spoke it lies nearest (of those whose value of
// a series says what it says, and on it the nearest point of them): it must lie nearer that spoke
// than any other, and not beside, under or over another's name (unless the other's value of that
// series says the same), and, with more series, nearer its point than the other series' on its
// spoke (unless the two lie in one place or say the same), a line leading it back or not: a reader
// takes a figure for the point it stands at. (`amNamen`: at its spoke's name, as the spoke's one
// figure, where the other series' points there are nothing.)
bool Markenleger::anSpeiche(const QRectF& q, const Lage& l, bool amNamen) const
{
    const qsizetype n = speichen.size();
    if (l.punktNr >= n) return false;
    const int text = wertText(l.satz, l.punktNr);
    // (A value no other says: its own spoke alone is the one it may be read by.)
    if (wieOft.value(text) == 1) {
        const Speiche& s = std::as_const(speichen)[l.punktNr];
        const double eigen = zurSpeiche(q, s);
        const bool unter = unterDemNamen(q, s);
        // (Its neighbours first, which a place off its own spoke comes nearest.)
        for (qsizetype d = 1; d <= n / 2; ++d)
            for (const qsizetype k : {(l.punktNr + d) % n, (l.punktNr - d + n) % n}) {
                const Speiche& o = std::as_const(speichen)[k];
                if (k != l.punktNr && ((o.name && aufEinerZeile(q, *o.name)) || (!unter && naeherAls(q, o, eigen + 0.51)))) return false;
            }
        const double punktNah = abstand(q, l.punkt);
        for (const auto& [i, p] : s.punkte)
            if (i != l.satz && !(amNamen && m_modell.Werte[i].value(l.punktNr) == 0) && QLineF(p, l.punkt).length() > 1 && abstand(q, p) <= punktNah + 0.51)
                return false;
        return true;
    }
    std::vector<double> zu(n);
    for (qsizetype k = 0; k < n; ++k) zu[k] = zurSpeiche(q, std::as_const(speichen)[k]);
    // (Of spokes about as near, any may be the one it is read by: each must hold.)
    double nah = std::numeric_limits<double>::infinity();
    for (qsizetype j = 0; j < n; ++j)
        for (const auto& [i, p] : std::as_const(speichen)[j].punkte)
            if (wertText(i, int(j)) == text) nah = std::min(nah, zu[j]);
    for (qsizetype rj = 0; rj < n; ++rj) {
        if (zu[rj] > nah + 0.02) continue;
        const Speiche& s = std::as_const(speichen)[rj];
        const bool unter = unterDemNamen(q, s);
        for (const auto& [ri, rp] : s.punkte) {
            if (wertText(ri, int(rj)) != text) continue;
            for (qsizetype k = 0; k < n; ++k)
                if (k != rj && wertText(ri, int(k)) != text
                    && ((!unter && zu[k] <= zu[rj] + 0.51) || (std::as_const(speichen)[k].name && aufEinerZeile(q, *std::as_const(speichen)[k].name))))
                    return false;
            const double punktNah = abstand(q, rp);
            for (const auto& [i, p] : s.punkte)
                if (i != ri && !(amNamen && m_modell.Werte[i].value(int(rj)) == 0) && QLineF(p, rp).length() > 1 && wertText(i, int(rj)) != text
                    && abstand(q, p) <= punktNah + 0.51)
                    return false;
        }
    }
    return true;
}

bool Markenleger::amNamenBisZumRand(const QRectF& q) const
{
    return polar && randRaum.contains(q) && std::any_of(speichen.cbegin(), speichen.cend(), [&](const Speiche& s) { return unterDemNamen(q, s); });
}

// The places of a label's size round a rectangle (a point: an empty one), from `von` to `bis` from
// it, the nearest first.
// (Found once for each size of the label and of what it stands round, as steps from its top left;
// kept for the next layout, as long as the sizes of a few charts' labels.)
const QList<QPointF>& Markenleger::rundum(const QRectF& kern, const QSizeF& g, double von, double bis) const
{
    static QHash<QString, QList<QPointF>> schritte;
    const QString schluessel = QStringLiteral("%1 %2 %3 %4 %5 %6").arg(kern.width()).arg(kern.height()).arg(g.width()).arg(g.height()).arg(von).arg(bis);
    if (const auto i = schritte.constFind(schluessel); i != schritte.cend()) return *i;
    if (schritte.size() > 500) schritte.clear();
    QList<std::pair<double, QPointF>> orte;
    const QRectF k(QPointF(0, 0), kern.size());
    for (double dx = -(g.width() + bis); dx <= kern.width() + bis; dx += 1)
        for (double dy = -(g.height() + bis); dy <= kern.height() + bis; dy += 1) {
            const double d = abstandZwischen(QRectF(QPointF(dx, dy), g), k);
            if (d >= von - 0.01 && d <= bis) orte.push_back({d, QPointF(dx, dy)});
        }
    std::stable_sort(orte.begin(), orte.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QPointF>& liste = schritte[schluessel];
    for (const auto& [d, p] : orte) liste << p;
    return liste;
}

// A line from a polar chart's point to its label crosses no name (its own spoke's neither, which
// it would strike through), no other label and no other such line (but those from the same place).
// (What it crosses: nothing (-1), a name (which stays where it is: `kBleibend`), or a label placed
// (`false` with its number) or its line (`true`).)
std::pair<qsizetype, bool> Markenleger::leitungQuer(const QLineF& s, const Lage& l) const
{
    // (Only what comes near the line's extent is measured.)
    const QRectF umriss = QRectF(s.p1(), s.p2()).normalized();
    for (int j = 0; j < speichen.size(); ++j)
        if (speichen[j].name && !abseitsDesStrichs(*speichen[j].name, s, 2) && abstandZumStrich(*speichen[j].name, s) < 1.01) return {kBleibend, false};
    for (qsizetype i = 0; i < plaetze.size(); ++i) {
        const Platz& p = std::as_const(plaetze)[i];
        if (p.r.isEmpty() || &lagen[i] == &l) continue;
        if (!abseitsDesStrichs(p.r, s, 2) && abstandZumStrich(p.r, s) < 1.01) return {i, false};
        if (p.gefuehrt) {
            const QLineF a = leitung(lagen[i].punkt, p.r);
            if (!abseitsDesStrichs(umriss, a, 2) && QLineF(a.p1(), s.p1()).length() > 1.5 && a.intersects(s) == QLineF::BoundedIntersection)
                return {i, true};
        }
    }
    return {-1, false};
}

// (And with what kept it from being free, as `freiGemerkt` keeps it, for the place it leads to.)
bool Markenleger::leitungFreiGemerkt(Merk& merk, const QLineF& s, const Lage& l)
{
    const auto [von, linie] = leitungQuer(s, l);
    if (von == -1) return true;
    if (von == kBleibend) merk.a = kBleibend;
    else dazu(merk, merken(von, std::as_const(plaetze)[von].r, linie));
    return false;
}

// The places along a polar chart's spoke, out from its point first, then in towards the middle,
// ever a little further from it and turned a little to either side, where it reads as its spoke's
// (led back to its point by a line where it stands further than a line from it); `nehmen` takes
// each until it says it has one.
// (Whether a place reads as its spoke's depends on the spokes and the points alone, not on the
// labels placed: each label's places that do are found once, as far as they were asked for, and
// kept for the next time the label is placed again round another.)
bool Markenleger::weiterAufDerSpur(Spur& spur, const Lage& l) const
{
    constexpr double drehungen[] = {0.0, 0.25, -0.25, 0.5, -0.5, 0.75, -0.75};
    const QSizeF g = l.r.size();
    const double speiche = 2 * std::numbers::pi * l.punktNr / kategorien;
    const double radius = QLineF(mitte, l.punkt).length();
    const double halb = std::numbers::pi / kategorien;
    const double weiteste = QLineF(mitte, innen.topLeft()).length() + QLineF(innen.topLeft(), innen.bottomRight()).length();
    while (!spur.fertig) {
        if (spur.d > weiteste) {
            spur.fertig = true;
            break;
        }
        const double d = spur.d, dreh = drehungen[spur.dreh];
        const int seite = spur.seite == 0 ? 1 : -1;
        if (++spur.dreh == int(std::size(drehungen))) {
            spur.dreh = 0;
            if (++spur.seite == 2) {
                spur.seite = 0;
                spur.d += g.height() / 2;
            }
        }
        const double r0 = radius + seite * (kLuft + g.width() / 2 + d);
        if (r0 < 0) continue;
        const double w = speiche + dreh * halb;
        QRectF q(QPointF(), g);
        q.moveCenter(mitte + QPointF(std::sin(w), -std::cos(w)) * r0);
        const bool gefuehrt = abstand(q, l.punkt) > l.abseits + zeilenhoehe;
        if (!drinnen.contains(q) || abstand(q, l.punkt) < kLuft - 0.01 || !anSpeiche(q, l)) continue;
        spur.orte.push_back({q, gefuehrt});
        return true;
    }
    return false;
}

void Markenleger::langsDerSpeiche(const Lage& l, const std::function<bool(SpurOrt&)>& vorab, const std::function<bool(const QRectF&, bool)>& nehmen)
{
    const qsizetype nr = &l - lagen.constData();
    Q_ASSERT(nr >= 0 && nr < lagen.size());
    Spur& spur = spuren[size_t(nr)];
    for (size_t i = 0;; ++i) {
        if (i == spur.orte.size() && !weiterAufDerSpur(spur, l)) return;
        if (!vorab(spur.orte[i])) continue;
        // (`nehmen` may place other labels and look along their spokes: a copy, not a reference
        // into a list that may grow meanwhile.)
        const SpurOrt o = spur.orte[i];
        if (nehmen(o.q, o.gefuehrt)) return;
    }
}

// The first place of the list `art` of a label's that is free and reads as its spoke's (and
// passes `auch`), or none.
template <typename Auflisten, typename Auch>
const Markenleger::Umher* Markenleger::umherFrei(const Lage& l, int art, const Auflisten& auflisten, const Auch& auch)
{
    Umherliste& liste = umher[size_t(&l - lagen.constData())][size_t(art)];
    if (!liste.orte) liste.orte = auflisten();
    // (Those that never will be, not reading as its spoke's or kept by what stays, leave the
    // list once they are many, the others keeping their order.)
    const auto nie = [](const Umher& u) { return u.liest == 0 || u.merk.a == kBleibend; };
    if (liste.nie * 4 > liste.orte->size()) {
        std::erase_if(*liste.orte, nie);
        liste.nie = 0;
    }
    size_t tot = 0;
    for (Umher& u : *liste.orte) {
        // (One known not to read as its spoke's needs no measuring against the others.)
        if (u.liest == 0 || !freiGemerkt(u.merk, u.q)) {
            tot += nie(u);
            continue;
        }
        if (u.liest < 0) u.liest = anSpeiche(u.q, l, art == 1) ? 1 : 0;
        if (u.liest == 1 && auch(u)) return &u;
        tot += nie(u);
    }
    liste.nie = tot;
    return nullptr;
}

Markenleger::Platz Markenleger::platzPolar(const Lage& l, bool gruendlich)
{
    const QSizeF g = l.r.size();
    // (Each place off the bands under the other spokes' names as their labels stand: see `bandFrei`.)
    const auto bandOffen = [&](Umher& u) { return bandFrei(u.q, l); };
    // Round its point, no further than a line from it, the nearest place first; where its
    // neighbours crowd round it, with one series, beside its spoke's name; else out (or in)
    // along its spoke wherever it reads as its spoke's, led back to its point by a line.
    const auto umDenPunkt = [&] {
        std::vector<Umher> v;
        for (const QPointF& s : rundum(QRectF(l.punkt, QSizeF(0, 0)), g, l.abseits, l.abseits + zeilenhoehe)) v.push_back({QRectF(l.punkt + s, g), false});
        return v;
    };
    if (const Umher* u = umherFrei(l, 0, umDenPunkt, bandOffen)) return {u->q, false};
    // (Its spoke's one figure: the others' there are nothing, or say the same.)
    bool allein = true;
    for (int i = 0; i < m_modell.zeilen() && allein; ++i)
        allein = i == l.satz || m_modell.Werte[i].value(l.punktNr) == 0 || wertText(i, l.punktNr) == wertText(l.satz, l.punktNr);
    if (allein && l.punktNr < speichen.size() && speichen[l.punktNr].name) {
        // (In a line of the name, before or after it, no further from it than its own breadth,
        // or under a name below the circle (over one above it) within a line, where the two
        // read as one; the nearest first.)
        const auto amNamen = [&] {
            const QRectF name = *speichen[l.punktNr].name;
            const bool unten = name.center().y() > mitte.y();
            const double nah = kLuft + zeilenhoehe;
            std::vector<Umher> v;
            for (const QPointF& s : rundum(name, g, 0, nah))
                if (const QRectF q(name.topLeft() + s, g);
                    (q.center().y() >= name.top() && q.center().y() <= name.bottom())
                    || (q.center().x() >= name.left() && q.center().x() <= name.right() && (unten ? q.top() >= name.bottom() : q.bottom() <= name.top())))
                    v.push_back({q, false});
            // (Under it (over it) just clear of it, the middle first: the steps above pass a
            // pixel by, and the band under a name at the chart's foot may hold a label with
            // none to spare.)
            const double y = unten ? name.bottom() + luft.height() : name.top() - luft.height() - g.height();
            for (double dx = 0; dx <= name.width() / 2 - 1; dx += 1) {
                v.push_back({QRectF(QPointF(name.center().x() - dx - g.width() / 2, y), g), false});
                if (dx > 0) v.push_back({QRectF(QPointF(name.center().x() + dx - g.width() / 2, y), g), false});
            }
            // (Further along the line two pixels at a time: a place free there with a little
            // room to spare is found so.)
            for (double luecke = std::floor(nah) + 1; luecke <= g.width(); luecke += 2)
                for (const double dx : {-g.width() - luecke, name.width() + luecke})
                    for (double dy = std::ceil(-g.height() / 2); dy <= name.height() - g.height() / 2; dy += 2) v.push_back({QRectF(name.topLeft() + QPointF(dx, dy), g), false});
            return v;
        };
        if (const Umher* u = umherFrei(l, 1, amNamen, bandOffen)) return {u->q, false};
    }
    // (Those that find a place at their point or their name first, the others round them.)
    if (!l.linie || !gruendlich) return {};
    Platz p;
    const auto offen = [&](SpurOrt& o) {
        return freiGemerkt(o.merk, o.q) && (!o.gefuehrt || leitungFreiGemerkt(o.merk, leitung(l.punkt, o.q), l)) && bandFrei(o.q, l);
    };
    langsDerSpeiche(l, offen, [&](const QRectF& q, bool gefuehrt) {
        p = {q, gefuehrt};
        return true;
    });
    // (Of more series, beside its spoke's name, the line telling which one it is.)
    if (p.r.isEmpty() && l.punktNr < speichen.size() && speichen[l.punktNr].name) {
        const auto nebenDemNamen = [&] {
            const QRectF name = *speichen[l.punktNr].name;
            std::vector<Umher> v;
            for (const QPointF& s : rundum(name, g, 0, kLuft + zeilenhoehe))
                if (const QRectF q(name.topLeft() + s, g); q.center().y() >= name.top() && q.center().y() <= name.bottom())
                    v.push_back({q, abstand(q, l.punkt) > l.abseits + zeilenhoehe});
            return v;
        };
        if (const Umher* u = umherFrei(l, 2, nebenDemNamen, [&](Umher& n) { return (!n.gefuehrt || leitungFreiGemerkt(n.merk, leitung(l.punkt, n.q), l)) && bandFrei(n.q, l); }))
            return {u->q, u->gefuehrt};
    }
    return p;
}

// A polar chart's figure left without a place (the greatest first): where a place along its spoke
// is taken by one or two labels only, it takes that place and they theirs again round it, where
// every one of them still finds one.
void Markenleger::speichenRunde()
{
    for (qsizetype i = 0; polar && !wieZuvor && i < echte; ++i) {
        const Lage& l = lagen[i];
        if (!plaetze[i].r.isEmpty() || !l.linie) continue;
        int versuche = 0;
        const auto ohneFeste = [&](SpurOrt& o) {
            if (o.ohneFeste < 0) o.ohneFeste = std::none_of(weit.cbegin(), weit.cbegin() + fest, [&](const QRectF& b) { return b.intersects(o.q); });
            return o.ohneFeste == 1;
        };
        langsDerSpeiche(l, ohneFeste, [&](const QRectF& q, bool gefuehrt) {
            QList<qsizetype> imWeg;
            for (qsizetype j = 0; j < echte; ++j)
                if (const Platz& p = plaetze[j]; !p.r.isEmpty()
                    && (umgeben(p.r).intersects(q) || (p.gefuehrt && !abseitsDesStrichs(q, leitung(lagen[j].punkt, p.r), 2)
                                                       && abstandZumStrich(q, leitung(lagen[j].punkt, p.r)) < 1.01)))
                    imWeg << j;
            if (imWeg.isEmpty() || imWeg.size() > 2) return false;
            if (++versuche > 12) return true;
            const QList<Platz> vorher = plaetze;
            for (const qsizetype j : imWeg) plaetze[j] = {};
            belegen();
            bool gesetzt = frei(q) && (!gefuehrt || leitungFrei(leitung(l.punkt, q), l)) && bandFrei(q, l) && setzen(i, {q, gefuehrt});
            for (qsizetype k = 0; gesetzt && k < imWeg.size(); ++k) gesetzt = setzen(imWeg[k], platz(lagen[imWeg[k]], true));
            if (gesetzt) return true;
            plaetze = vorher;
            belegen();
            return false;
        });
    }
}

} // namespace chart
