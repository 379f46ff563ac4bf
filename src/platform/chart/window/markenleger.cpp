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

// How far apart a rectangle and a line drawn from one point to another lie (nothing where the line
// runs into it).
double abstandZumStrich(const QRectF& q, const QLineF& s)
{
    const auto zumStrich = [&](const QPointF& p) {
        const QPointF d = s.p2() - s.p1();
        const double l = QPointF::dotProduct(d, d);
        const double t = l > 0 ? std::clamp(QPointF::dotProduct(p - s.p1(), d) / l, 0.0, 1.0) : 0.0;
        return QLineF(p, s.p1() + t * d).length();
    };
    if (q.contains(s.p1()) || q.contains(s.p2())) return 0;
    double d = std::min(abstandZwischen(q, QRectF(s.p1(), QSizeF(0, 0))), abstandZwischen(q, QRectF(s.p2(), QSizeF(0, 0))));
    // (A line whose extent does not reach the rectangle cannot run across it.)
    const bool ueber = std::min(s.x1(), s.x2()) <= q.right() && std::max(s.x1(), s.x2()) >= q.left() && std::min(s.y1(), s.y2()) <= q.bottom()
                       && std::max(s.y1(), s.y2()) >= q.top();
    for (const QLineF& k : {QLineF(q.topLeft(), q.topRight()), QLineF(q.topRight(), q.bottomRight()), QLineF(q.bottomRight(), q.bottomLeft()), QLineF(q.bottomLeft(), q.topLeft())}) {
        if (ueber && s.intersects(k) == QLineF::BoundedIntersection) return 0.0;
        d = std::min(d, zumStrich(k.p1()));
    }
    return d;
}

QRectF freierPlatz(const QRectF& r, const QPointF& weg, const QList<QRectF>& belegt, const QRectF& innen, const QSizeF& luft, double zurueck,
                   const QList<QRectF>& marken)
{
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    constexpr double eps = 1e-6;
    double smin = -unendlich, smax = unendlich;
    const auto rand = [&](double d, double lo, double hi, double innenLo, double innenHi) {
        if (hi - lo > innenHi - innenLo + 0.01) smin = unendlich;   // larger than the room
        if (std::abs(d) < eps) {
            if (lo < innenLo - 0.01 || hi > innenHi + 0.01) smin = unendlich;
            return;
        }
        const double a = (innenLo - lo) / d, b = (innenHi - hi) / d;
        smin = std::max(smin, std::min(a, b));
        smax = std::min(smax, std::max(a, b));
    };
    rand(weg.x(), r.left(), r.right(), innen.left(), innen.right());
    rand(weg.y(), r.top(), r.bottom(), innen.top(), innen.bottom());
    if (smin > smax) return {};
    // The stretches of the way on which the label would come too near a rectangle (open at both ends).
    QList<std::pair<double, double>> gesperrt;
    const auto ueber = [&](double d, double lo, double hi, double bLo, double bHi) -> std::pair<double, double> {
        if (std::abs(d) < eps) return lo < bHi && hi > bLo ? std::pair(-unendlich, unendlich) : std::pair(1.0, -1.0);
        const double a = (bLo - hi) / d, b = (bHi - lo) / d;
        return {std::min(a, b), std::max(a, b)};
    };
    QList<QRectF> hindernisse;
    for (const QRectF& b : belegt) hindernisse << b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
    for (const QRectF& m : marken) hindernisse << m.adjusted(-kLuft, -kLuft, kLuft, kLuft);
    for (const QRectF& b : hindernisse) {
        const auto [x0, x1] = ueber(weg.x(), r.left(), r.right(), b.left(), b.right());
        const auto [y0, y1] = ueber(weg.y(), r.top(), r.bottom(), b.top(), b.bottom());
        if (const double lo = std::max(x0, y0), hi = std::min(x1, y1); lo < hi) gesperrt.push_back({lo, hi});
    }
    std::sort(gesperrt.begin(), gesperrt.end());
    QList<std::pair<double, double>> zusammen;
    for (const auto& g : gesperrt) {
        if (!zusammen.isEmpty() && g.first < zusammen.last().second - eps) zusammen.last().second = std::max(zusammen.last().second, g.second);
        else zusammen << g;
    }
    // The first free place forward and the first one back; going back costs more.
    const auto frei = [&](double s, bool vor) {
        for (const auto& [lo, hi] : zusammen)
            if (s > lo + eps && s < hi - eps) s = vor ? hi : lo;
        return s;
    };
    double beste = 0, kosten = unendlich;
    if (const double vor = frei(std::max(0.0, smin), true); vor <= smax + eps) beste = vor, kosten = vor;
    if (const double z = frei(std::min(0.0, smax), false); z >= std::max(smin, -zurueck) - eps && -1.5 * z < kosten) beste = z, kosten = -1.5 * z;
    if (!std::isfinite(kosten)) return {};
    return r.translated(weg * std::clamp(beste, smin, smax));
}

Markenleger::Markenleger(const VtChart& chart, bool nurNullen)
    : m_modell(chart.m_modell), m_marken(chart.m_marken), m_speichen(chart.m_speichen), m_radien(chart.m_radien),
      m_zeilenBenannt(chart.m_zeilenBenannt), m_legendenRaum(chart.m_legendenRaum),
      m_markenplaetze(chart.m_markenplaetze), nurNullen(nurNullen), c(chart.diagramm()), flaeche(c->plotArea()), art(artVon(m_modell.Typ)),
      quer(art == Art::Quer), polar(art == Art::Polar), linien(art == Art::Linie || art == Art::Flaeche || art == Art::Stufe || art == Art::Punkte),
      fm(m_marken.first().text->font()), zeilenhoehe(fm.height()), kategorien(std::max(1, m_modell.spalten()))
{
    for (QAbstractSeries* s : c->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            balkenbreite = b->barWidth();
            saetze = std::max<int>(1, int(b->count()));
        }
}

void Markenleger::lagenAnlegen()
{
    for (const Wertmarke& w : m_marken) {
        const QSizeF text = w.text->boundingRect().size();
        QRectF r(QPointF(), text);
        QPointF weg(0, w.wert >= 0 ? -1 : 1);
        QPointF anker;
        std::optional<QPointF> fuss;
        QRectF balken;
        std::pair<double, double> gruppe;
        double abseits = kLuft;
        if (auto* b = qobject_cast<QAbstractBarSeries*>(w.reihe)) {
            const double lage = w.punkt - balkenbreite / 2 + (w.satz + 0.5) * balkenbreite / saetze, halb = balkenbreite / saetze / 2;
            anker = c->mapToPosition(quer ? QPointF(w.wert, lage) : QPointF(lage, w.wert), b);
            fuss = c->mapToPosition(quer ? QPointF(0, lage) : QPointF(lage, 0), b);
            const QPointF von = c->mapToPosition(quer ? QPointF(0, w.punkt - 0.5) : QPointF(w.punkt - 0.5, 0), b);
            const QPointF bis = c->mapToPosition(quer ? QPointF(0, w.punkt + 0.5) : QPointF(w.punkt + 0.5, 0), b);
            gruppe = quer ? std::minmax(von.y(), bis.y()) : std::minmax(von.x(), bis.x());
            if (w.wert != 0)
                balken = QRectF(c->mapToPosition(quer ? QPointF(0, lage - halb) : QPointF(lage - halb, 0), b),
                                c->mapToPosition(quer ? QPointF(w.wert, lage + halb) : QPointF(lage + halb, w.wert), b))
                             .normalized();
        } else {
            anker = c->mapToPosition(QPointF(w.punkt, w.wert), w.reihe);
            if (auto* p = qobject_cast<QScatterSeries*>(w.reihe)) {
                const double halb = p->markerSize() / 2;
                markierungen << QRectF(anker - QPointF(halb, halb), QSizeF(2 * halb, 2 * halb));
                abseits += halb;
            }
        }
        if (quer) {
            r.moveCenter(anker);
            if (w.wert >= 0) r.moveLeft(anker.x() + kLuft);
            else r.moveRight(anker.x() - kLuft);
            weg = QPointF(w.wert >= 0 ? 1 : -1, 0);
        } else {
            r.moveCenter(anker);
            if (!polar) spalten << anker.x();
        }
        lagen << Lage{w.text, r, weg, quer ? anker.y() : anker.x(), w.satz, anker, w.punkt, w.wert == 0, abseits, w.linie, fuss, balken, {}, gruppe, std::abs(w.wert), w.wert < 0};
    }
}

void Markenleger::aufrechtWaehlen()
{
    if (!quer && !polar) {
        std::sort(spalten.begin(), spalten.end());
        double abstand = flaeche.width();
        for (qsizetype i = 1; i < spalten.size(); ++i)
            if (spalten[i] - spalten[i - 1] > 0.5) abstand = std::min(abstand, spalten[i] - spalten[i - 1]);
        double breiteste = 0, dickste = 0;
        for (const Lage& l : lagen) breiteste = std::max(breiteste, l.r.width()), dickste = std::max(dickste, l.r.height());
        aufrecht = breiteste + luftUm(false, fm).width() > abstand;
        const int reihen = linien ? std::max(1, m_modell.zeilen()) : 1;
        // Two lines' points of one column close together: see `wegeWenden`.
        if (linien) wegeWenden();
        // (The lines whose figure in a column is no zero: a zero gives way to them, and takes no
        // place beside them.)
        QHash<int, QList<int>> figuren;
        for (const Lage& l : lagen)
            if (!l.null) figuren[l.punktNr] << l.satz;
        for (QList<int>& f : figuren) std::sort(f.begin(), f.end());
        for (Lage& l : lagen) {
            QPointF anker = l.r.center();
            if (aufrecht) {
                l.r = QRectF(QPointF(), l.r.size().transposed());
                // The upright labels of several lines' figures stand side by side at their point, as
                // bars do (a bar's at its own bar).
                if (linien) {
                    const QList<int> f = figuren.value(l.punktNr);
                    const double nr = l.null ? l.satz - (reihen - 1) / 2.0 : f.indexOf(l.satz) - (f.size() - 1) / 2.0;
                    anker.rx() += nr * (l.r.width() + kLuft);
                }
                l.quer = anker.x();
            }
            l.r.moveCenter(anker);
            if (l.weg.y() < 0) l.r.moveBottom(anker.y() - l.abseits);
            else l.r.moveTop(anker.y() + l.abseits);
        }
        // (The columns the labels stand in, one to each: between every two figures' labels side by
        // side, a zero's left out, which gives way to every figure.)
        if (aufrecht) {
            QList<double> saeulen;
            for (const Lage& l : lagen)
                if (!l.null) saeulen << l.quer;
            std::sort(saeulen.begin(), saeulen.end());
            double eng = flaeche.width();
            for (qsizetype i = 1; i < saeulen.size(); ++i)
                if (saeulen[i] - saeulen[i - 1] > 0.5) eng = std::min(eng, saeulen[i] - saeulen[i - 1]);
            if (constexpr double wenigstens = 2.5; eng - dickste >= wenigstens) spaltenLuft = std::min(kLuft, eng - dickste - 0.01);
        }
    }
}

void Markenleger::ordnen()
{
    // Every other value before the zeros; neighbours one after the other, so that those too close
    // stand staggered; round a polar chart the greatest figures first (a year's loss before a
    // month's few hundreds), where they crowd.
    std::stable_sort(lagen.begin(), lagen.end(), [&](const Lage& a, const Lage& b) {
        if (a.null != b.null) return b.null;
        return polar ? a.betrag > b.betrag : a.quer < b.quer;
    });
}

void Markenleger::raumAnlegen()
{
    innen = flaeche;
    titel = titelAusHtml(c->title()).simplified();
    for (QGraphicsItem* i : c->childItems()) texte(i);
    polarRaumAnlegen();

    luft = luftUm(aufrecht, fm);
    if (spaltenLuft) luft.setWidth(*spaltenLuft);
    // A label moved aside stays nearer its own value than any other, or it would read as another
    // bar's or point's: across their way where the values stand side by side; all round in a polar
    // chart, and there in the direction of its own spoke, which a reader follows from the middle.
    // (A zero's bar draws nothing: it bounds no other bar's column.)
    for (const Lage& l : lagen) {
        anker << l.quer;
        if (l.fuss && !l.null) saeulen << l.quer;
    }
    std::sort(anker.begin(), anker.end());
    std::sort(saeulen.begin(), saeulen.end());
    for (Lage& l : lagen) {
        const auto n = std::lower_bound(saeulen.begin(), saeulen.end(), l.quer);
        l.spalte = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (auto i = n; i != saeulen.end(); ++i)
            if (*i - l.quer > 0.5) {
                l.spalte.second = (l.quer + *i) / 2;
                break;
            }
        for (auto i = n; i != saeulen.begin();)
            if (l.quer - *--i > 0.5) {
                l.spalte.first = (l.quer + *i) / 2;
                break;
            }
    }
    {
        QHash<QString, int> nummern;
        for (const QList<double>& reihe : m_modell.Werte) {
            wertTexte << QList<int>();
            for (const double w : reihe) {
                const QString t = m_modell.Wertformat.isEmpty() ? vb::Format(w) : vb::Format(w, m_modell.Wertformat);
                if (!nummern.contains(t)) nummern.insert(t, int(nummern.size()));
                wertTexte.last() << nummern.value(t);
            }
        }
    }
    speichenAnlegen();
    for (const Lage& l : lagen)
        if (!l.balken.isEmpty()) alleBalken << &l;
    nullinie = !quer && !polar && !c->series().isEmpty() ? c->mapToPosition(QPointF(0, 0), c->series().first()).y() : 0;
    drinnen = innen.adjusted(-0.01, -0.01, 0.01, 0.01);
    faecherX = std::max(1, int(std::ceil(drinnen.width() / kFach)));
    faecherY = std::max(1, int(std::ceil(drinnen.height() / kFach)));
    faecher.assign(size_t(faecherX) * size_t(faecherY), {});
    randRaum = bisZumRand.adjusted(-0.01, -0.01, 0.01, 0.01);
    mitte = flaeche.center();
    plaetze = QList<Platz>(lagen.size());
    hemmnisseVon.assign(size_t(lagen.size()), {});
    benannt = quer ? m_zeilenBenannt : QList<bool>();
    stricheAnlegen();
    strichfrei = !striche.isEmpty();
    spuren.assign(size_t(lagen.size()), {});
    umher.assign(size_t(lagen.size()), {});
}

void Markenleger::texte(QGraphicsItem* i)
{
    if (!i->isVisible() || i == c->legend()) return;
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && !t->toPlainText().trimmed().isEmpty() && t->toPlainText().simplified() != titel) {
        const QRectF r = c->mapRectFromScene(t->sceneBoundingRect());
        if (m_radien.contains(t)) ringe << r;
        else if (polar || r.intersects(flaeche)) belegt << r;
        if (polar && m_speichen.contains(t)) innen |= r;
    }
    for (QGraphicsItem* k : i->childItems()) texte(k);
}

QRectF Markenleger::hinein(QRectF q) const
{
    if (q.width() <= innen.width()) q.moveLeft(std::clamp(q.left(), innen.left(), innen.right() - q.width()));
    if (q.height() <= innen.height()) q.moveTop(std::clamp(q.top(), innen.top(), innen.bottom() - q.height()));
    return q;
}

// A figure's label stands on its own side of zero: a gain's never below the zero line, among the
// losses, a loss's never above it (a bar's never past its foot: see `amBalken`); but a point's
// whose way another line's point close above it (below it) turned, which stands below (above) it.
bool Markenleger::seinerSeite(const QRectF& q, const Lage& l) const
{
    return quer || polar || l.null || gewendet(l) || (l.negativ ? q.top() >= nullinie - 0.5 : q.bottom() <= nullinie + 0.5);
}

bool Markenleger::beiSeinem(const QRectF& q, const Lage& l) const
{
    if (polar) return anSpeiche(q, l);
    if (!seinerSeite(q, l)) return false;
    if (!linien) return amBalken(q, l, alleBalken);
    return beimPunkt(q, l);
}

// What of the room round text `k` of `belegt` an upright label keeps clear of: all of it, but from
// a label laid across, which never reads on from it, no word along its line, above or below it (a
// zero upright over a December's figure laid across under it).
QRectF Markenleger::raum(qsizetype k) const
{
    const qsizetype von = weitVon[k];
    if (von < 0 || !aufrecht || querGefragt || !quergelegt.value(von)) return weit[k];
    return belegt[k].adjusted(-luft.width(), -kLuft, luft.width(), kLuft);
}

QList<QRectF> Markenleger::raeume() const
{
    QList<QRectF> r;
    r.reserve(belegt.size());
    for (qsizetype k = 0; k < belegt.size(); ++k) r << raum(k);
    return r;
}

inline std::array<int, 4> Markenleger::bereich(const QRectF& b) const
{
    const auto fach = [](double v, int n) { return int(std::clamp(std::floor(v / kFach), 0.0, double(n - 1))); };
    return std::array<int, 4>{fach(b.left() - drinnen.left(), faecherX), fach(b.right() - drinnen.left(), faecherX),
                              fach(b.top() - drinnen.top(), faecherY), fach(b.bottom() - drinnen.top(), faecherY)};
}

void Markenleger::einordnen()
{
    for (; eingeordnet < weit.size(); ++eingeordnet) {
        const QRectF b = weit[eingeordnet].normalized();
        if (!b.intersects(drinnen)) continue;
        const auto [x0, x1, y0, y1] = bereich(b);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) faecher[size_t(y) * size_t(faecherX) + size_t(x)].push_back(eingeordnet);
    }
}

// (`weit` cut back to its first `n`: the others leave their squares.)
void Markenleger::zuruecknehmen(qsizetype n)
{
    for (std::vector<qsizetype>& f : faecher)
        while (!f.empty() && f.back() >= n) f.pop_back();
    eingeordnet = std::min(eingeordnet, n);
}

Markenleger::Hemmnis Markenleger::hemmnis(const QRectF& q, bool bleibendVor)
{
    if (!drinnen.contains(q) && !amNamenBisZumRand(q)) return {Hemmnis::Bleibend};
    einordnen();
    qsizetype marke = -1;
    // (Most of a square's rectangles lie clear of it across or up and down, which `intersects`
    // would find as well: those are passed over without it.)
    const auto spanne = [](double von, double weite) { return std::pair{std::min(von, von + weite), std::max(von, von + weite)}; };
    const auto [links, rechts] = spanne(q.x(), q.width());
    const auto [oben, unten] = spanne(q.y(), q.height());
    const auto [x0, x1, y0, y1] = bereich(q.normalized());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const qsizetype i : faecher[size_t(y) * size_t(faecherX) + size_t(x)]) {
                const QRectF& b = weit[i];
                const auto [bl, br] = spanne(b.x(), b.width());
                const auto [bo, bu] = spanne(b.y(), b.height());
                if (links >= br || bl >= rechts || oben >= bu || bo >= unten) continue;
                if (b.intersects(q)) {
                    if (weitVon[i] < 0) return {Hemmnis::Bleibend};
                    if (!raum(i).intersects(q)) continue;
                    if (!bleibendVor) return {Hemmnis::Marke, i};
                    if (marke < 0) marke = i;
                }
            }
    if (mitRingen && std::any_of(ringe.cbegin(), ringe.cend(), [&](const QRectF& b) { return umgeben(b).intersects(q); })) return {Hemmnis::Bleibend};
    if (marke >= 0) return {Hemmnis::Marke, marke};
    for (qsizetype j = 0; j < leitungen.size(); ++j)
        if (const QLineF& s = leitungen[j];
            !abseitsDesStrichs(q, s, 2) && abstandZwischen(q, QRectF(s.p1(), s.p2()).normalized()) < 1.01 && abstandZumStrich(q, s) < 1.01)
            return {Hemmnis::Linie, j};
    return {Hemmnis::Nichts};
}

// (A label's place, or its line, as a hindrance: its number in `hemmnisse`.)
int Markenleger::merken(qsizetype von, const QRectF& r, bool linie)
{
    std::vector<int>& seine = hemmnisseVon[size_t(von)];
    for (const int k : seine)
        if (hemmnisse[size_t(k)].linie == linie && gleich(hemmnisse[size_t(k)].r, r)) return k;
    seine.push_back(int(hemmnisse.size()));
    hemmnisse.push_back({von, r, linie});
    return seine.back();
}

bool Markenleger::stehtEins(int merk) const
{
    if (merk == kBleibend) return true;
    if (merk < 0) return false;
    const Gemerkt& h = hemmnisse[size_t(merk)];
    const Platz& p = std::as_const(plaetze)[h.von];
    return gleich(p.r, h.r) && (!h.linie || p.gefuehrt);
}

bool Markenleger::freiGemerkt(Merk& merk, const QRectF& q)
{
    if (steht(merk)) return false;
    const Hemmnis h = hemmnis(q, true);
    if (h.art == Hemmnis::Nichts) return true;
    if (h.art == Hemmnis::Bleibend) {
        merk.a = kBleibend;
        return false;
    }
    const bool linie = h.art == Hemmnis::Linie;
    const auto [von, r] = linie ? leitungVon[h.nr] : std::pair{weitVon[h.nr], belegt[h.nr]};
    dazu(merk, merken(von, r, linie));
    return false;
}

// Where a label stands; `gruendlich`: a bar's label tries every place in its column, a point's
// every place in its column, a polar chart's the places along its spoke.
// (So is whether a place round a label's point or its spoke's name reads as its spoke's, and
// which of those places the way it is looked round at takes at all: each label's places for
// each of the three ways are listed once, in their order, and each answer kept once asked. A
// label is placed again many times round others, each time against other labels.)
Markenleger::Platz Markenleger::platz(const Lage& l, bool gruendlich)
{
    if (!benannt.isEmpty() && !benannt.value(l.punktNr, true)) return {};
    if (polar) return platzPolar(l, gruendlich);
    // (A point's label, thoroughly: every place in its column, see `platzInDerSpalte`.)
    if (gruendlich && !l.fuss) return platzInDerSpalte(l);
    return platzAufDemWeg(l, gruendlich);
}

Markenleger::Platz Markenleger::platzAufDemWeg(const Lage& l, bool gruendlich)
{
    QRectF r;
    const QRectF start = hinein(l.r);
    // Back along its way (where its bar's end leaves no room beyond it) a bar's label goes
    // into its bar, never past the bar's foot, where it would stand by a bar on the other
    // side of zero.
    double zurueck = std::numeric_limits<double>::infinity();
    if (l.fuss) {
        const QPointF rand(l.weg.x() > 0 ? start.left() : start.right(), l.weg.y() > 0 ? start.top() : start.bottom());
        zurueck = std::max(0.0, QPointF::dotProduct(rand - *l.fuss, l.weg));
    }
    const auto passt = [&](const QRectF& q) { return beiSeinem(q, l) && (!l.fuss || l.null || inSpalte(q, l)); };
    // (Each text's room as an upright label keeps it, where one stands laid across.)
    const bool einerlei = !aufrecht || querGefragt || std::none_of(quergelegt.cbegin(), quergelegt.cend(), [](bool q) { return q; });
    const auto versuchen = [&](const QRectF& q) {
        const QRectF frei = einerlei ? freierPlatz(q, l.weg, belegt, innen, luft, zurueck, markierungen)
                                     : freierPlatz(q, l.weg, raeume(), innen, QSizeF(), zurueck, markierungen);
        return !frei.isEmpty() && passt(frei) && ohneStrich(frei) ? frei : QRectF();
    };
    r = versuchen(start);
    // The way is all taken, or leads far from its value, or nowhere nearer its own value than any
    // other: a little aside, a sixth of the label's breadth at a time, up to twice its breadth,
    // wherever it still reads as its value's (beside two bars side by side, off the other one's
    // end), where that leaves it nearer its value: a step aside costs twice a step along its way
    // (back into its bar, as in `freierPlatz`, half as much again).
    const auto entlang = [&](const QRectF& q) {
        const double w = QPointF::dotProduct(q.center() - start.center(), l.weg);
        return w >= 0 ? w : -1.5 * w;
    };
    double kosten = r.isEmpty() ? std::numeric_limits<double>::infinity() : entlang(r);
    const QPointF seite(-l.weg.y(), l.weg.x());
    const double schritt = std::max(1.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 6);
    for (int k = 1; k <= 12 && 2 * k * schritt < kosten && (l.fuss || r.isEmpty()); ++k) {
        bool imPlot = false;
        for (const int vorzeichen : {1, -1}) {
            const QRectF daneben = start.translated(seite * (vorzeichen * k * schritt));
            if (!drinnen.contains(daneben)) continue;
            imPlot = true;
            if (!passt(daneben)) continue;
            if (const QRectF d = versuchen(daneben); !d.isEmpty() && entlang(d) + 2 * k * schritt < kosten) r = d, kosten = entlang(d) + 2 * k * schritt;
        }
        if (!imPlot) break;
    }
    // Still none for a bar's label: see `platzAmBalken`.
    if (r.isEmpty() && gruendlich && l.fuss && !l.null)
        if (const QRectF q = platzAmBalken(l, seite, schritt); !q.isEmpty()) return {q, false};
    return {r, false};
}

void Markenleger::belegen()
{
    belegt.resize(fest);
    weit.resize(fest);
    weitVon.resize(fest);
    zuruecknehmen(fest);
    leitungen.clear();
    leitungVon.clear();
    for (qsizetype i = 0; i < plaetze.size(); ++i)
        if (!plaetze[i].r.isEmpty()) {
            belegt << plaetze[i].r;
            weit << umgeben(plaetze[i].r);
            weitVon << i;
            if (plaetze[i].gefuehrt) leitungen << leitung(lagen[i].punkt, plaetze[i].r), leitungVon << std::pair{i, plaetze[i].r};
        }
}

bool Markenleger::setzen(qsizetype i, const Platz& p)
{
    plaetze[i] = p;
    if (p.r.isEmpty()) return false;
    belegt << p.r;
    weit << umgeben(p.r);
    weitVon << i;
    if (p.gefuehrt) leitungen << leitung(lagen[i].punkt, p.r), leitungVon << std::pair{i, p.r};
    return true;
}

void Markenleger::figurenSetzen()
{
    // Every other value first, one after the other, each where it reads as its own.
    fest = belegt.size();   // the chart's own texts
    for (const QRectF& b : std::as_const(belegt)) weit << umgeben(b), weitVon << -1;
    echte = std::find_if(lagen.begin(), lagen.end(), [](const Lage& l) { return l.null; }) - lagen.begin();
    // Placed again for the zeros alone (the rings' amounts set since, which only the zeros give way
    // to): the others stand where they stood, and the zeros find what they found round them.
    quergelegt = QList<bool>(lagen.size(), false);
    wieZuvor = nurNullen && std::all_of(lagen.cbegin(), lagen.cbegin() + echte, [&](const Lage& l) { return m_markenplaetze.contains(l.text); });
    if (wieZuvor) {
        for (qsizetype i = 0; i < echte; ++i) {
            const Markenplatz& m = m_markenplaetze[lagen[i].text];
            plaetze[i] = {m.r, m.gefuehrt};
            quergelegt[i] = m.quergelegt;
        }
        belegen();
    }
    for (qsizetype i = 0; !wieZuvor && i < echte; ++i) setzen(i, platz(lagen[i], false));
    // A point's value left without a place: every place in its column (a polar chart's: along its
    // spoke, led back by a line).
    for (qsizetype i = 0; !wieZuvor && i < echte; ++i)
        if (plaetze[i].r.isEmpty() && !lagen[i].fuss) setzen(i, platz(lagen[i], true));
    speichenRunde();
    balkenRunden();
    wieGelegt = orteJetzt();
    if (!wieZuvor) querLegen();
    // Those that found no place clear of the lines: the nearest place a line crosses, upright, then
    // across.
    if (strichfrei) {
        strichfrei = false;
        for (qsizetype i = 0; !wieZuvor && i < echte; ++i)
            if (plaetze[i].r.isEmpty() && !setzen(i, platz(lagen[i], false))) setzen(i, platz(lagen[i], true));
        if (!wieZuvor) querLegen();
    }
    ueberDieZeileSetzen();
    groessteZuerst();
    baenderRaeumen();
    m_markenplaetze.clear();
    for (qsizetype i = 0; i < echte; ++i) m_markenplaetze.insert(lagen[i].text, {plaetze[i].r, plaetze[i].gefuehrt, quergelegt[i]});
}

// An upright label with no place (a long figure in a plot lower than it): across, where it
// fits at its own bar or point, rather than none.
void Markenleger::querLegen(qsizetype nur)
{
    for (qsizetype i = 0; aufrecht && i < echte; ++i) {
        if (!plaetze[i].r.isEmpty() || (nur >= 0 && i != nur)) continue;
        // (In its place among the others, which tell their own bar from another by it.)
        Lage& l = lagen[i];
        const Lage aufrechte = l;
        QRectF r(QPointF(), l.r.size().transposed());
        r.moveCenter(l.punkt);
        if (l.weg.y() < 0) r.moveBottom(l.punkt.y() - l.abseits);
        else r.moveTop(l.punkt.y() + l.abseits);
        l.r = r;
        l.quer = l.punkt.x();
        querGefragt = true;
        const Platz p = platz(l, true);
        querGefragt = false;
        if (setzen(i, p)) quergelegt[i] = true;
        else l = aufrechte;
    }
}

// (Where each stood before any was laid across. Only these are kept: `alleBalken` points into
// `lagen`, which a copy would move.)
QList<std::pair<QRectF, double>> Markenleger::orteJetzt() const
{
    QList<std::pair<QRectF, double>> r;
    for (const Lage& l : std::as_const(lagen)) r << std::pair{l.r, l.quer};
    return r;
}

void Markenleger::zurueckNach(const QList<std::pair<QRectF, double>>& r)
{
    for (qsizetype i = 0; i < lagen.size(); ++i) std::tie(lagen[i].r, lagen[i].quer) = r[i];
}

// The greatest figure is the one a reader looks for first: where the others took every place it
// could stand, it takes its place before them, and they theirs round it as far as they still
// find one, where that shows as many figures as before.
void Markenleger::groessteZuerst()
{
    if (const qsizetype g = std::max_element(lagen.cbegin(), lagen.cbegin() + echte, [](const Lage& a, const Lage& b) { return a.betrag < b.betrag; }) - lagen.cbegin();
        !wieZuvor && g < echte && plaetze[g].r.isEmpty()) {
        const QList<Platz> vorher = plaetze;
        const QList<bool> vorherQuer = quergelegt;
        const QList<std::pair<QRectF, double>> vorherLagen = orteJetzt();
        const bool vorherStrichfrei = strichfrei;
        plaetze = QList<Platz>(lagen.size());
        quergelegt = QList<bool>(lagen.size(), false);
        zurueckNach(wieGelegt);
        belegen();
        const auto allein = [&](bool gruendlich) {
            if (!setzen(g, platz(lagen[g], false)) && gruendlich) setzen(g, platz(lagen[g], true));
            if (plaetze[g].r.isEmpty() && gruendlich) querLegen(g);
            if (plaetze[g].r.isEmpty() && gruendlich && quer) setzen(g, letzterPlatz(lagen[g]));
            return !plaetze[g].r.isEmpty();
        };
        strichfrei = !striche.isEmpty();
        if (!allein(true) && strichfrei) {
            strichfrei = false;
            allein(true);
        }
        const auto gezeigt = [&](const QList<Platz>& p) { return std::count_if(p.cbegin(), p.cbegin() + echte, [](const Platz& x) { return !x.r.isEmpty(); }); };
        if (!plaetze[g].r.isEmpty()) {
            strichfrei = !striche.isEmpty();
            for (int runde = 0; runde < (strichfrei ? 2 : 1); ++runde) {
                if (runde == 1) strichfrei = false;
                for (qsizetype i = 0; i < echte; ++i)
                    if (plaetze[i].r.isEmpty()) setzen(i, platz(lagen[i], false));
                for (qsizetype i = 0; i < echte; ++i)
                    if (plaetze[i].r.isEmpty()) setzen(i, platz(lagen[i], true));
                querLegen();
            }
            ueberDieZeileSetzen();
        }
        // (Not at the cost of more figures than its own: a chart that shows no fewer.)
        if (plaetze[g].r.isEmpty() || gezeigt(plaetze) < gezeigt(vorher)) {
            plaetze = vorher;
            quergelegt = vorherQuer;
            zurueckNach(vorherLagen);
            strichfrei = vorherStrichfrei;
            belegen();
        }
    }
}

void Markenleger::nullenSetzen()
{
    mitRingen = true;
    // A zero is a figure as any other: it takes the place that is free for it, whatever other
    // figure found none (after all of them, which it gives way to). A point's zero the nearest
    // place by its point that no line runs through, as the figures had theirs; a bar's at its
    // bar's foot, on either side of zero; only where there is none, the first free one up its way
    // (which may lie far from it; a point's there too clear of the lines, rather none than one a
    // line runs through, which reads as a figure of that line).
    for (qsizetype i = echte; i < lagen.size(); ++i) {
        Platz p;
        const bool punkt = linien && !polar && !lagen[i].fuss;
        if (punkt) p = nullAmPunkt(lagen[i]);
        else if (lagen[i].fuss) p = nullAmFuss(lagen[i]);
        if (p.r.isEmpty()) {
            strichfrei = punkt && !striche.isEmpty();
            p = platz(lagen[i], false);
            strichfrei = false;
        }
        setzen(i, p);
    }
    nullenDerBalken();
}

void Markenleger::zeigen()
{
    for (qsizetype i = 0; i < lagen.size(); ++i) {
        const Lage& l = lagen[i];
        const auto& [r, gefuehrt] = plaetze[i];
        // No room left in the plot: rather no label than one over another, which none could read
        // (a larger window or the zoom shows them all).
        l.text->setVisible(!r.isEmpty());
        if (l.linie) {
            l.linie->setVisible(gefuehrt);
            if (gefuehrt) l.linie->setLine(leitung(l.punkt, r));
        }
        if (r.isEmpty()) continue;
        const bool hoch = aufrecht && !quergelegt[i];
        l.text->setRotation(hoch ? -90 : 0);
        l.text->setPos(hoch ? r.bottomLeft() : r.topLeft());
        const QColor farbe = schriftfarbe(l, r);
        if (l.text->brush().color() != farbe) l.text->setBrush(farbe);
    }
}

} // namespace chart
