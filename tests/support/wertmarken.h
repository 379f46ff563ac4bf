#pragma once
// The value labels of a business chart as the user reads them: each value the chart draws, in the
// amount format (###,###,##0.00), whole, in the program font's size, inside the plot area (where
// neither the title nor the legend stands), and clear of every other text of the chart: a label that
// touches another reads as one figure with it.

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QStringList>

#include "platform/chart/window/vtchart.h"
#include "support/textbild.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QRegularExpression>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>
#include <QLineF>
#include <QLineSeries>
#include <QAreaSeries>

#include <cmath>
#include <numbers>
#include <optional>

namespace wertmarken {

// The least room between a label and any other text.
constexpr double kLuft = 2;

// The texts of the value labels the chart shows.
inline QStringList gezeigt(const chart::VtChart* c)
{
    QStringList r;
    for (QGraphicsItem* i : c->diagramm()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) r << t->text();
    return r;
}

// A polar chart's labels take the room around its circle too, as far as the columns' names around
// it go, a name perhaps in two lines, and all round it within its backdrop, a label's room from its
// edge, below the legend's entries or the title (the checks keep them off the names). `plot`: the plot
// area on the chart's picture; `texte`: what the chart paints; `rand`: the room from the backdrop's
// edge (none: out to the edge, where a label under a name at the circle's foot may stand, see
// `unterEinemNamen`).
inline QRectF polarFlaeche(chart::VtChart* c, QRectF plot, const QList<textbild::Text>& texte, double rand = 4)
{
    QChart* d = c->diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QSizeF bild = d->sceneBoundingRect().size();
    for (const textbild::Text& t : texte)
        if (!t.text.trimmed().isEmpty()
            && std::any_of(c->modell().Kategorien.begin(), c->modell().Kategorien.end(), [&](const QString& k) { return k.contains(t.text.trimmed().remove(QChar(0x2026))); }))
            plot |= t.rechteck;
    // (Within its backdrop, a label's room from its edge.)
    qreal l = 0, o = 0, r = 0, u = 0;
    if (d->layout()) d->layout()->getContentsMargins(&l, &o, &r, &u);
    const QRectF hintergrund = QRectF(QPointF(), bild).adjusted(l + rand, o + rand, -r - rand, -u - rand);
    double oben = plot.top();
    if (const QLegend* band = d->legend(); band->isVisible()) {
        const QRectF b = band->sceneBoundingRect().translated(-null);
        oben = b.top();
        // (Below the series' names, which stand in the band's top rows.)
        for (QGraphicsItem* i : d->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible() && c->modell().Reihen.contains(t->toPlainText().simplified())) {
                const QRectF r = t->sceneBoundingRect().translated(-null);
                if (b.contains(r.center())) oben = std::max(oben, r.bottom() + 2);
            }
    }
    plot.setLeft(std::min(plot.left(), hintergrund.left()));
    plot.setRight(std::max(plot.right(), hintergrund.right()));
    plot.setTop(std::min(plot.top(), std::max(oben, hintergrund.top())));
    plot.setBottom(std::max(plot.bottom(), hintergrund.bottom()));
    return plot;
}

inline QStringList anFremdemEnde(chart::VtChart* c, const QString& wo);
inline bool unterEinemNamen(chart::VtChart* c, const QRectF& q);

// What is wrong with the labels of `c`, one line each; `wo` names the chart. With `alle` false a
// value may go without its label (a chart too crowded for all of them), never with one in part;
// with `nullen` a zero may (one that has no place nearer its own bar than another's).
inline QStringList fehler(chart::VtChart* c, const QString& wo, bool alle = true, bool nullen = false)
{
    QStringList r;
    QChart* d = c->diagramm();
    const QRectF flaeche = d->sceneBoundingRect();
    const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), flaeche);
    const QRectF bild(QPointF(), flaeche.size());
    QRectF plot = d->mapRectToScene(d->plotArea()).translated(-flaeche.topLeft());
    const bool polar = qobject_cast<QPolarChart*>(d);
    const QRectF bisZumRand = polar ? polarFlaeche(c, plot, texte, 0).adjusted(-0.5, -0.5, 0.5, 0.5) : QRectF();
    if (polar) plot = polarFlaeche(c, plot, texte);
    // (A horizontal bar's label may stand beyond its end past the plot's edge, in its row: across,
    // the room reaches out to the backdrop, a label's room from its edge.)
    if (qobject_cast<QHorizontalBarSeries*>(d->series().value(0))) {
        qreal l = 0, o = 0, r = 0, u = 0;
        if (d->layout()) d->layout()->getContentsMargins(&l, &o, &r, &u);
        plot.setLeft(std::min(plot.left(), l + kLuft));
        plot.setRight(std::max(plot.right(), bild.width() - r - kLuft));
    }
    // The chart's own legend where it shows entries (the series' legend is the control's, its names
    // are texts as any other).
    const auto markers = d->legend()->markers();
    const bool eintraege = std::any_of(markers.begin(), markers.end(), [](QLegendMarker* m) { return m->isVisible(); });
    const QRectF legende = d->legend()->isVisible() && eintraege ? d->legend()->sceneBoundingRect().translated(-flaeche.topLeft()) : QRectF();
    const double groesse = c->modell().Schriftgroesse;
    // The chart's own texts (axes, title, legend) are no value labels, even where a figure of the
    // radius of a polar chart reads like one.
    QList<QRectF> eigene;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) eigene << t->sceneBoundingRect().translated(-flaeche.topLeft());
    const auto eigen = [&](const QRectF& r) { return std::any_of(eigene.begin(), eigene.end(), [&](const QRectF& e) { return e.contains(r.center()); }); };
    QList<qsizetype> marken;
    QList<bool> vergeben(texte.size(), false);
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    // (Each row of a pie chart is a pie of its own; a slice of nothing draws nothing, and has no label.)
    const bool torte = qobject_cast<QPieSeries*>(d->series().value(0));
    for (const QList<double>& reihe : c->gezeichnet().Werte)
        for (const double w : reihe) {
            if (torte && w == 0) continue;
            const QString erwartet = deutsch.toString(w, 'f', 2);
            const auto suchen = [&](bool nurImPlot) {
                qsizetype i = 0;
                while (i < texte.size()
                       && (vergeben[i] || texte[i].text != erwartet || eigen(texte[i].rechteck)
                           || (nurImPlot && !plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(texte[i].rechteck)
                               && !(bisZumRand.contains(texte[i].rechteck) && unterEinemNamen(c, texte[i].rechteck)))))
                    ++i;
                return i;
            };
            qsizetype i = suchen(true);
            if (i == texte.size()) {
                i = suchen(false);
                if (i < texte.size()) {
                    vergeben[i] = true;
                    r << QStringLiteral("%1: \"%2\" außerhalb der Zeichenfläche").arg(wo, erwartet);
                    continue;
                }
                QStringList gezeichnet;
                for (const textbild::Text& t : texte) gezeichnet << t.text;
                if (alle && !(nullen && w == 0)) r << QStringLiteral("%1: keine Marke \"%2\" (gezeichnet: %3)").arg(wo, erwartet, gezeichnet.join(u'|'));
                continue;
            }
            vergeben[i] = true;
            marken << i;
            if (!textbild::ganz(texte[i], bild)) r << QStringLiteral("%1: \"%2\" nicht ganz").arg(wo, erwartet);
            if (std::abs(texte[i].schrift.pointSizeF() - groesse) > 0.01)
                r << QStringLiteral("%1: \"%2\" in %3 pt statt %4 pt").arg(wo, erwartet).arg(texte[i].schrift.pointSizeF()).arg(groesse);
            if (texte[i].rechteck.intersects(legende)) r << QStringLiteral("%1: \"%2\" über der Legende").arg(wo, erwartet);
        }
    for (const qsizetype a : marken)
        for (qsizetype b = 0; b < texte.size(); ++b) {
            if (b == a || (marken.contains(b) && b < a) || texte[b].text.trimmed().isEmpty()) continue;
            if (texte[a].rechteck.adjusted(-kLuft, -kLuft, kLuft, kLuft).intersects(texte[b].rechteck))
                r << QStringLiteral("%1: \"%2\" an oder über \"%3\"").arg(wo, texte[a].text, texte[b].text);
        }
    return r + anFremdemEnde(c, wo);
}

// The bars of each bar set as laid out, on the chart's picture (its top left at 0, 0), column by
// column: found by their colour, a bar of nothing laid out as well. Empty where they are not one
// for each column.
inline QList<QList<QRectF>> balken(QChart* d, int spalten)
{
    QList<QList<QRectF>> saetze;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QRectF plot = d->mapRectToScene(d->plotArea()).adjusted(-1, -1, 1, 1);
    for (QAbstractSeries* s : d->series()) {
        auto* b = qobject_cast<QAbstractBarSeries*>(s);
        if (!b) continue;
        const bool quer = qobject_cast<QHorizontalBarSeries*>(b);
        for (QBarSet* set : b->barSets()) {
            QList<QRectF> reihe;
            for (QGraphicsItem* i : d->scene()->items())
                if (auto* r = dynamic_cast<QGraphicsRectItem*>(i); r && r->brush().color() == set->color() && !d->legend()->isAncestorOf(r)) {
                    const QRectF q = r->mapRectToScene(r->rect()).normalized();
                    if (plot.contains(q.center())) reihe << q.translated(-null);
                }
            std::sort(reihe.begin(), reihe.end(), [&](const QRectF& a, const QRectF& b) { return quer ? a.center().y() > b.center().y() : a.center().x() < b.center().x(); });
            if (reihe.size() != spalten) return {};
            saetze << reihe;
        }
    }
    return saetze;
}

// How far a rectangle lies from a point, and from a line drawn from one point to another (nothing
// where the line runs into it).
inline double abstand(const QRectF& q, const QPointF& p)
{
    return std::hypot(p.x() - std::clamp(p.x(), q.left(), q.right()), p.y() - std::clamp(p.y(), q.top(), q.bottom()));
}

// The lines that lead a pie's labels back to their slices and run across a pie (more than a pixel
// within its edge): one line each, naming its label.
inline QStringList ueberDerTorte(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    QChart* d = c->diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
    QList<std::pair<QPointF, double>> torten;
    for (QAbstractSeries* s : d->series())
        if (auto* p = qobject_cast<QPieSeries*>(s); p && p->sum() > 0)
            torten << std::pair{QPointF(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition()),
                                std::min(plot.width(), plot.height()) / 2 * p->pieSize()};
    QList<std::pair<QString, QRectF>> marken;
    QList<QLineF> linien;
    for (QGraphicsItem* i : d->scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) marken << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
        if (auto* l = dynamic_cast<QGraphicsLineItem*>(i); l && l->zValue() >= 99)
            linien << QLineF(l->mapToScene(l->line().p1()) - null, l->mapToScene(l->line().p2()) - null);
    }
    for (const QLineF& l : linien)
        for (const auto& [mitte, radius] : torten) {
            const QPointF s = l.p2() - l.p1();
            const double laenge = QPointF::dotProduct(s, s);
            const double t = laenge > 0 ? std::clamp(QPointF::dotProduct(mitte - l.p1(), s) / laenge, 0.0, 1.0) : 0.0;
            if (QLineF(mitte, l.p1() + t * s).length() >= radius - 1) continue;
            QString marke;
            double naechste = std::numeric_limits<double>::infinity();
            for (const auto& [text, q] : marken)
                if (abstand(q, l.p2()) < naechste) marke = text, naechste = abstand(q, l.p2());
            r << QStringLiteral("%1: die Linie zu \"%2\" läuft über die Torte").arg(wo, marke);
        }
    return r;
}

// A horizontal bar's label reads as the figure of the bar whose end lies nearest to it, wherever it
// stands (beyond the end, beside the bar or on it): the ends of a category's bars stand a few pixels
// apart across, and a label nearer another bar's end than its own reads as that one's. Each label
// belongs to the nearest end of its value; one line for each label that lies as near another value's
// end (of a bar that draws something, not in the same place) as its own.
// A horizontal bar chart's rows: the middle of category `j`'s (its bars' middle) and their height.
inline double zeilenmitte(const QList<QList<QRectF>>& saetze, qsizetype j)
{
    double summe = 0;
    for (const QList<QRectF>& satz : saetze) summe += satz.value(j).center().y();
    return saetze.isEmpty() ? 0 : summe / double(saetze.size());
}
inline double zeilenhoehe(const QList<QList<QRectF>>& saetze)
{
    return saetze.isEmpty() || saetze.first().size() < 2 ? std::numeric_limits<double>::infinity()
                                                         : std::abs(zeilenmitte(saetze, 1) - zeilenmitte(saetze, 0));
}

// Whether a horizontal bar's label at `q`, of a value of row `j` on the side of zero `plus` says,
// stands in its row's own place: in its row (a pixel aside), beyond the furthest end of the row's bars
// on that side.
// (`rand`: so much less room for it, where a place is asked for that is free with room to spare.)
inline bool zeilenplatzVon(const QList<QList<QRectF>>& saetze, const QList<QList<double>>& werte, qsizetype j, bool plus, const QRectF& q, double rand = 0)
{
    const double hoehe = zeilenhoehe(saetze), mitte = zeilenmitte(saetze, j);
    if (!std::isfinite(hoehe) || q.top() < mitte - hoehe / 2 - 1 + rand || q.bottom() > mitte + hoehe / 2 + 1 - rand) return false;
    std::optional<double> laengstes;
    for (qsizetype k = 0; k < saetze.size() && k < werte.size(); ++k) {
        const QRectF b = saetze[k].value(j);
        const double w = werte[k].value(j);
        if (w == 0 || (w > 0) != plus) continue;
        laengstes = plus ? std::max(laengstes.value_or(b.right()), b.right()) : std::min(laengstes.value_or(b.left()), b.left());
    }
    return laengstes && (plus ? q.left() >= *laengstes + 1 + rand : q.right() <= *laengstes - 1 - rand);
}

inline QStringList anFremdemEnde(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    QChart* d = c->diagramm();
    const chart::Modell m = c->gezeichnet();   // (under a series choice, the series drawn)
    auto* reihe = qobject_cast<QHorizontalBarSeries*>(d->series().value(0));
    if (!reihe) return r;
    const QList<QList<QRectF>> saetze = balken(d, m.spalten());
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    struct Ende {
        QPointF p;
        QString text;
        bool sichtbar;
    };
    QList<Ende> enden;
    for (qsizetype k = 0; k < saetze.size() && k < m.zeilen(); ++k)
        for (qsizetype j = 0; j < saetze[k].size(); ++j) {
            const QRectF& b = saetze[k][j];
            const double v = m.Werte[k].value(j);
            enden << Ende{QPointF(v >= 0 ? b.right() : b.left(), b.center().y()), deutsch.toString(v, 'f', 2), v != 0 && b.width() >= 1};
        }
    const QPointF null = d->sceneBoundingRect().topLeft();
    for (QGraphicsItem* i : d->scene()->items()) {
        auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i);
        if (!t || !t->isVisible()) continue;
        const QRectF q = t->sceneBoundingRect().translated(-null);
        qsizetype eigen = -1;
        for (qsizetype k = 0; k < enden.size(); ++k)
            if (enden[k].sichtbar && enden[k].text == t->text() && (eigen < 0 || abstand(q, enden[k].p) < abstand(q, enden[eigen].p))) eigen = k;
        if (eigen < 0) continue;
        const qsizetype spalte = eigen % std::max<qsizetype>(1, saetze.value(0).size());
        // (In its row, where that holds a line, beyond the row's longest bar, it is read along the row:
        // by the ends of its row alone.)
        const bool plus = m.Werte.value(eigen / std::max<qsizetype>(1, saetze.value(0).size())).value(spalte) >= 0;
        const bool zeilenplatz = zeilenplatzVon(saetze, m.Werte, spalte, plus, q);
        for (qsizetype k = 0; k < enden.size(); ++k) {
            const Ende& o = enden[k];
            if (zeilenplatz && k % std::max<qsizetype>(1, saetze.value(0).size()) != spalte) continue;
            if (o.sichtbar && o.text != t->text() && QLineF(o.p, enden[eigen].p).length() > 1 && abstand(q, o.p) < abstand(q, enden[eigen].p) + 0.5)
                r << QStringLiteral("%1: \"%2\" so nahe am Ende von %3 wie am Ende seines Balkens").arg(wo, t->text(), o.text);
        }
        // Where a row holds a line, a label keeps to its own: on the line between two rows it reads as
        // the next row's as much as its own. But with its middle in its own row it may reach into the
        // next row's room where every figure of that row lies on the other side of zero: nothing of
        // that row is read there.
        if (const double hoehe = zeilenhoehe(saetze); hoehe >= q.height()) {
            const double mitte = zeilenmitte(saetze, spalte);
            const auto nachbarFrei = [&] {
                if (std::abs(q.center().y() - mitte) > hoehe / 2) return false;
                for (qsizetype j = 0; j < saetze.value(0).size(); ++j) {
                    const double andere = zeilenmitte(saetze, j);
                    if (j == spalte || q.top() >= andere + hoehe / 2 || q.bottom() <= andere - hoehe / 2) continue;
                    for (qsizetype k = 0; k < saetze.size(); ++k)
                        if (const double w = m.Werte.value(k).value(j); w == 0 || (w > 0) == plus) return false;
                }
                return true;
            };
            if ((q.top() < mitte - hoehe / 2 - 1 || q.bottom() > mitte + hoehe / 2 + 1) && !nachbarFrei())
                r << QStringLiteral("%1: \"%2\" ragt aus der Zeile von \"%3\"").arg(wo, t->text(), m.Kategorien.value(int(spalte)));
        }
    }
    return r;
}
inline double abstand(const QRectF& q, const QRectF& b)
{
    return std::hypot(std::max({0.0, b.left() - q.right(), q.left() - b.right()}), std::max({0.0, b.top() - q.bottom(), q.top() - b.bottom()}));
}
inline double abstand(const QRectF& q, const QLineF& s)
{
    if (q.contains(s.p1()) || q.contains(s.p2())) return 0;
    const QLineF kanten[] = {{q.topLeft(), q.topRight()}, {q.topRight(), q.bottomRight()}, {q.bottomRight(), q.bottomLeft()}, {q.bottomLeft(), q.topLeft()}};
    const auto zumStrich = [&](const QPointF& p) {
        const QPointF d = s.p2() - s.p1();
        const double l = QPointF::dotProduct(d, d);
        const double t = l > 0 ? std::clamp(QPointF::dotProduct(p - s.p1(), d) / l, 0.0, 1.0) : 0.0;
        return QLineF(p, s.p1() + t * d).length();
    };
    double d = std::min(abstand(q, s.p1()), abstand(q, s.p2()));
    for (const QLineF& k : kanten) {
        if (s.intersects(k) == QLineF::BoundedIntersection) return 0;
        d = std::min(d, zumStrich(k.p1()));
    }
    return d;
}

// A pie's label led back to its slice by a line, straight or bent once (out of its slice past the
// rim, then on to the label), reads as its slice's where the line runs outside every pie, through no
// other text and across no other such line (but where two leave the pie side by side, a few pixels
// apart, or one bent line's two pieces meet): one line for each fault, naming the label at the end.
inline QStringList leitungenDerTorten(chart::VtChart* c, const QString& wo)
{
    QStringList r = ueberDerTorte(c, wo);
    QChart* d = c->diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    QList<std::pair<QString, QRectF>> texte;
    QList<QLineF> linien;
    for (QGraphicsItem* i : d->scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) texte << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
        else if (auto* n = dynamic_cast<QGraphicsTextItem*>(i); n && !n->toPlainText().trimmed().isEmpty())
            texte << std::pair{n->toPlainText().simplified(), n->sceneBoundingRect().translated(-null)};
        if (auto* l = dynamic_cast<QGraphicsLineItem*>(i); l && l->zValue() >= 99)
            linien << QLineF(l->mapToScene(l->line().p1()) - null, l->mapToScene(l->line().p2()) - null);
    }
    const auto nah = [](const QPointF& a, const QPointF& b, double d) { return QLineF(a, b).length() < d; };
    // (The label a line leads to: the one at its end, through the piece after the bend.)
    const auto ziel = [&](QLineF l) {
        for (int k = 0; k < 4; ++k) {
            const auto weiter = std::find_if(linien.begin(), linien.end(), [&](const QLineF& o) { return o != l && nah(o.p1(), l.p2(), 0.5); });
            if (weiter == linien.end()) break;
            l = *weiter;
        }
        qsizetype beste = -1;
        for (qsizetype k = 0; k < texte.size(); ++k)
            if (abstand(texte[k].second, l.p2()) < 1 && (beste < 0 || abstand(texte[k].second, l.p2()) < abstand(texte[beste].second, l.p2()))) beste = k;
        return beste;
    };
    for (qsizetype a = 0; a < linien.size(); ++a) {
        const QLineF& l = linien[a];
        const qsizetype eigen = ziel(l);
        const QString name = eigen >= 0 ? texte[eigen].first : QStringLiteral("?");
        for (qsizetype k = 0; k < texte.size(); ++k)
            if (k != eigen && abstand(texte[k].second, l) < 0.5)
                r << QStringLiteral("%1: die Linie zu \"%2\" läuft durch \"%3\"").arg(wo, name, texte[k].first);
        for (qsizetype b = a + 1; b < linien.size(); ++b) {
            const QLineF& o = linien[b];
            if (nah(l.p1(), o.p1(), 3) || nah(l.p2(), o.p1(), 0.5) || nah(o.p2(), l.p1(), 0.5)) continue;
            if (l.intersects(o) == QLineF::BoundedIntersection)
                r << QStringLiteral("%1: die Linie zu \"%2\" kreuzt die zu \"%3\"").arg(wo, name, ziel(o) >= 0 ? texte[ziel(o)].first : QStringLiteral("?"));
        }
    }
    return r;
}

// A polar chart's spoke as its reader follows it, on the chart's picture (its top left at 0, 0):
// the line from the middle to the circle, the name beyond it, and the points of its values.
struct Speiche {
    QLineF linie;
    std::optional<QRectF> name;
    QList<QPointF> punkte;   // one for each series
};
inline QList<Speiche> speichen(chart::VtChart* c)
{
    QChart* d = c->diagramm();
    const chart::Modell& m = c->modell();
    QList<Speiche> r;
    QAbstractSeries* erste = d->series().value(0);
    auto* polar = qobject_cast<QPolarChart*>(d);
    if (!polar || !erste) return r;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QValueAxis* radial = nullptr;
    for (QAbstractAxis* a : polar->axes(QPolarChart::PolarOrientationRadial))
        if (auto* w = qobject_cast<QValueAxis*>(a)) radial = w;
    if (!radial) return r;
    const auto ort = [&](int j, double w, QAbstractSeries* s) { return d->mapToScene(d->mapToPosition(QPointF(j, w), s)) - null; };
    const QPointF mitte = ort(0, radial->min(), erste);
    // (The names as drawn: each the text nearest its spoke's end that says its name, whole or its start
    // shortened with "…".)
    QList<std::pair<QString, QRectF>> texte;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) texte << std::pair{t->toPlainText().simplified(), t->sceneBoundingRect().translated(-null)};
    for (int j = 0; j < m.spalten(); ++j) {
        Speiche s;
        s.linie = QLineF(mitte, ort(j, radial->max(), erste));
        for (int i = 0; i < m.zeilen() && i < d->series().size(); ++i) s.punkte << ort(j, m.Werte[i][j], d->series()[i]);
        const QString k = m.Kategorien.value(j).simplified();
        for (const auto& [t, q] : texte)
            if (!k.isEmpty() && (t == k || (t.endsWith(QChar(0x2026)) && t.size() > 1 && k.startsWith(t.chopped(1).trimmed())))
                && (!s.name || abstand(q, s.linie.p2()) < abstand(*s.name, s.linie.p2())))
                s.name = q;
        r << s;
    }
    return r;
}
// Whether `q` stands under a name below a polar chart's circle (over one above it), within the name's
// breadth and a line of it: there it may reach out to the backdrop's own edge, a band that holds
// nothing but the name it is read from.
inline bool unterEinemNamen(const QList<Speiche>& sp, const QRectF& q)
{
    return std::any_of(sp.begin(), sp.end(), [&](const Speiche& s) {
        if (!s.name) return false;
        const QRectF& n = *s.name;
        const double luecke = n.center().y() > s.linie.p1().y() ? q.top() - n.bottom() : n.top() - q.bottom();
        return q.center().x() >= n.left() && q.center().x() <= n.right() && luecke >= -0.5 && luecke <= q.height() + 2;
    });
}
inline bool unterEinemNamen(chart::VtChart* c, const QRectF& q) { return unterEinemNamen(speichen(c), q); }
// How near a rectangle lies to a spoke: to its line, its name or one of its points. (A name is read
// along its line: above or below it a label stands three times as far from it as the same room beside
// it.)
inline double abstand(const QRectF& q, const Speiche& s)
{
    double d = abstand(q, s.linie);
    if (const std::optional<QRectF>& n = s.name)
        d = std::min(d, std::hypot(std::max({0.0, n->left() - q.right(), q.left() - n->right()}), 3 * std::max({0.0, n->top() - q.bottom(), q.top() - n->bottom()})));
    for (const QPointF& p : s.punkte) d = std::min(d, abstand(q, p));
    return d;
}
// What keeps a polar chart's label of series `reihe` at spoke `j`, at `q`, from reading as its own:
// another spoke as near as its own, or another spoke's name in its line (at least half of the label)
// nearer than its own breadth, or one it stands under or over (any part of it within the name's
// width) no further than a line (unless that spoke's value of the series says the same; under or over
// its own name, within a line of it, no other spoke's line or point counts), or, with
// more than one series, another series' point of its spoke as near as its own, whether a line leads
// it back to its point or not (unless the two lie in one place or say the same, or it stands at its
// name and the other is nothing). Empty: it reads as its own.
inline QString speichenfehler(const chart::Modell& m, const QList<Speiche>& sp, const QRectF& q, int reihe, int j, double reserve = 0)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const auto text = [&](int i, int k) { return deutsch.toString(m.Werte.value(i).value(k), 'f', 2); };
    const double eigen = abstand(q, sp[j]);
    // (A label in the line of a name, at least half of it, nearer it than its own breadth, reads with
    // it as one; and so does one under or over it within a line, as far as the two overlap across.)
    const auto nebenan = [&](const QRectF& n) {
        return std::min(q.bottom(), n.bottom()) - std::max(q.top(), n.top()) > q.height() / 2 - 0.5 - reserve
               && std::max(n.left() - q.right(), q.left() - n.right()) < q.width() + reserve;
    };
    const auto darunter = [&](const QRectF& n) {
        return q.right() > n.left() - reserve && q.left() < n.right() + reserve && std::max(n.top() - q.bottom(), q.top() - n.bottom()) < q.height() + reserve;
    };
    // (Under its own name below the circle, over it above, within the name's breadth and a line of
    // it, a label is read from the name, whatever other spoke's line passes as near.)
    bool unterDemNamen = false;
    if (const std::optional<QRectF>& n = sp[j].name) {
        const bool unten = n->center().y() > sp[j].linie.p1().y();
        const double luecke = unten ? q.top() - n->bottom() : n->top() - q.bottom();
        unterDemNamen = q.center().x() >= n->left() + reserve && q.center().x() <= n->right() - reserve && luecke >= -0.5 + reserve && luecke <= q.height() + 2 - reserve;
    }
    for (int k = 0; k < sp.size(); ++k) {
        if (k == j || text(reihe, k) == text(reihe, j)) continue;
        if (!unterDemNamen && abstand(q, sp[k]) <= eigen + 0.5 + reserve) return QStringLiteral("an der Speiche von \"%1\"").arg(m.Kategorien.value(k));
        if (sp[k].name && nebenan(*sp[k].name)) return QStringLiteral("neben dem Namen \"%1\"").arg(m.Kategorien.value(k));
        if (sp[k].name && darunter(*sp[k].name)) return QStringLiteral("unter oder über dem Namen \"%1\"").arg(m.Kategorien.value(k));
    }
    const QPointF p = sp[j].punkte.value(reihe);
    // (At its name, within a line of it or beside it in its line, no further than its own breadth, it
    // reads as the spoke's one figure where the other series' there are nothing.)
    const std::optional<QRectF>& name = sp[j].name;
    const bool amNamen = name
                         && (abstand(q, *name) <= q.height() + 4 + reserve
                             || (q.center().y() >= name->top() - reserve && q.center().y() <= name->bottom() + reserve && abstand(q, *name) <= q.width() + reserve));
    for (int i = 0; i < sp[j].punkte.size(); ++i)
        if (i != reihe && !(amNamen && m.Werte.value(i).value(j) == 0) && QLineF(sp[j].punkte[i], p).length() > 1 && text(i, j) != text(reihe, j)
            && abstand(q, sp[j].punkte[i]) <= abstand(q, p) + 0.5 + reserve)
            return QStringLiteral("so nahe bei %1 wie bei seinem Punkt").arg(text(i, j));
    return {};
}

// What keeps a polar chart's label saying `text`, at `q`, from reading as its figure: it reads as the
// figure of the nearest spoke whose figure says it (and on it, of more series, the nearest point that
// does), which must then read as its own (`speichenfehler`). Empty: it does.
inline QString speichenmarke(const chart::Modell& m, const QList<Speiche>& sp, const QString& text, const QRectF& q)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    int ri = -1, rj = -1;
    for (int i = 0; i < m.zeilen(); ++i)
        for (int j = 0; j < m.spalten() && j < sp.size(); ++j) {
            if (deutsch.toString(m.Werte[i][j], 'f', 2) != text) continue;
            const auto naeher = [&] {
                const double a = abstand(q, sp[j]), b = abstand(q, sp[rj]);
                return a < b - 0.01 || (a < b + 0.01 && abstand(q, sp[j].punkte.value(i)) < abstand(q, sp[rj].punkte.value(ri)));
            };
            if (ri < 0 || naeher()) ri = i, rj = j;
        }
    if (ri < 0) return QStringLiteral("\"%1\" ist kein Wert des Diagramms").arg(text);
    if (const QString f = speichenfehler(m, sp, q, ri, rj); !f.isEmpty()) return QStringLiteral("\"%1\" (%2) %3").arg(text, m.Kategorien.value(rj), f);
    return {};
}

// The band under a name below a polar chart's circle (over one above it), as broad as the name,
// belongs to its spoke, as deep as its spoke's labels stand there one under the other (their middles
// under the name), each within a line of the one before: a reader reads down from the name through
// them. One line for each label of another figure that stands straight under the name in that band
// or within a line of its last label (where no label of the spoke stands under the name, the band is
// the name's line alone, which `speichenfehler` keeps labels off), but one that stands under its own
// spoke's name within a line of it, which it is read from.
inline QStringList unterFremdemNamen(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    const QList<Speiche> sp = speichen(c);
    if (sp.isEmpty()) return r;
    const chart::Modell m = c->gezeichnet();
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QChart* d = c->diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    QList<std::pair<QString, QRectF>> marken;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) marken << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
    for (qsizetype k = 0; k < sp.size(); ++k) {
        if (!sp[k].name) continue;
        const QRectF n = *sp[k].name;
        QStringList eigene;   // the spoke's figures
        for (const QList<double>& reihe : m.Werte) eigene << deutsch.toString(reihe.value(int(k)), 'f', 2);
        const bool unten = n.center().y() > sp[k].linie.p1().y();
        const auto darunter = [&](const QRectF& q) {
            return q.center().x() >= n.left() - 0.5 && q.center().x() <= n.right() + 0.5 && (unten ? q.bottom() > n.bottom() : q.top() < n.top());
        };
        // (Down from the name through its spoke's labels, each within a line of the one before.)
        double rand = unten ? n.bottom() : n.top();
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const auto& [t, q] : marken)
                if (eigene.contains(t) && darunter(q) && (unten ? q.top() - rand : rand - q.bottom()) < q.height() + 1
                    && (unten ? q.bottom() > rand + 0.01 : q.top() < rand - 0.01))
                    rand = unten ? q.bottom() : q.top(), weiter = true;
        }
        if (rand == (unten ? n.bottom() : n.top())) continue;
        // (Under its own spoke's name within a line: a spoke whose figure says it.)
        const auto unterEigenem = [&](const QString& t, const QRectF& q) {
            for (qsizetype j = 0; j < sp.size(); ++j) {
                if (!sp[j].name || j == k) continue;
                const QRectF& e = *sp[j].name;
                const bool u = e.center().y() > sp[j].linie.p1().y();
                const double luecke = u ? q.top() - e.bottom() : e.top() - q.bottom();
                bool seine = false;
                for (const QList<double>& reihe : m.Werte) seine = seine || deutsch.toString(reihe.value(int(j)), 'f', 2) == t;
                if (seine && q.center().x() >= e.left() && q.center().x() <= e.right() && luecke >= -0.5 && luecke <= q.height() + 2) return true;
            }
            return false;
        };
        for (const auto& [t, q] : marken)
            if (!eigene.contains(t) && darunter(q) && (unten ? q.top() < rand + q.height() + 1 : q.bottom() > rand - q.height() - 1) && !unterEigenem(t, q))
                r << QStringLiteral("%1: \"%2\" im Band unter dem Namen \"%3\"").arg(wo, t, m.Kategorien.value(int(k)));
    }
    return r;
}

// A value without its label though there is room for one in its own column or row. A bar's: a place
// of the label's size (upright where the chart's labels do not fit between the bars, or else across)
// anywhere in its own bar's column (its middle nearer its own bar than any other) beyond the bar's end
// or inside the bar where that is as broad as it (a horizontal bar's beside it too, above or below it
// in its row, across its end), never across its end nor past its foot, nearer its own bar than any
// other bar's end (a horizontal bar's nearer its own bar's end wherever it stands, and beyond its end
// within its row where that holds a line, no further from the end than its own breadth and a word;
// or anywhere in its row beyond the row's longest bar, nearer its own end than the row's others'),
// on no other bar. A
// point's (a line's, an area's, a step's, an XY chart's): a place anywhere in its own column on its
// own side of zero (at the plot's edge flush with it over or under its point), off its marker, nearer
// its own point than any other. A polar chart's: a place all
// round its point no further than a line from it, or (where the other series' figures at its spoke
// are nothing or say the same) beside its spoke's name, in a line of it, no further from it than its
// own breadth, or under a name below the circle (over one above it), no further than a line from it; nearer its own spoke (its line, its
// name, its points) than any other, neither beside, under nor over another spoke's name, and with more
// series nearer its own point than the other series' on its spoke. Each inside the plot (a polar
// chart's all round its circle, see `polarFlaeche`, under a name out to the edge) and clear of every other text by the room labels
// keep (upright labels one to a column that holds them with a little to spare: that room across; a
// polar chart's rings' amounts aside, a scale that gives way to the values) and of every line that
// leads a label back to its point, with a pixel and a half to spare. A horizontal bar whose row shows no name (rows too low for all names) may go without its
// label. And a point's label that a line of the chart runs through, though its column has such a
// place that no line runs through. One line for each such value.
// With `gruende`, each value left without its label where no such place is free gets a line there:
// its figure and why (the texts, bars and lines that take the places of its size, or that none lies
// in the plot, or that each free one reads as another value's).
inline QStringList ohneMarkeTrotzPlatz(chart::VtChart* c, const QString& wo, QStringList* gruende = nullptr)
{
    QStringList r;
    QChart* d = c->diagramm();
    const chart::Modell m = c->gezeichnet();   // (under a series choice, the series drawn)
    const QList<QAbstractSeries*> reihen = d->series();
    if (reihen.isEmpty() || qobject_cast<QPieSeries*>(reihen.first())) return r;
    const bool mitBalken = std::any_of(reihen.begin(), reihen.end(), [](QAbstractSeries* s) { return qobject_cast<QAbstractBarSeries*>(s); });
    const QList<QList<QRectF>> saetze = mitBalken ? balken(d, m.spalten()) : QList<QList<QRectF>>();
    if ((mitBalken && saetze.isEmpty()) || saetze.size() > m.zeilen()) return r;
    const bool quer = std::any_of(reihen.begin(), reihen.end(), [](QAbstractSeries* s) { return qobject_cast<QHorizontalBarSeries*>(s); });
    const bool polar = qobject_cast<QPolarChart*>(d);
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QList<textbild::Text> gemalt = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
    QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
    const QRectF bisZumRand = polar ? polarFlaeche(c, plot, gemalt, 0).adjusted(-0.01, -0.01, 0.01, 0.01) : QRectF();
    if (polar) plot = polarFlaeche(c, plot, gemalt);
    plot.adjust(-0.01, -0.01, 0.01, 0.01);
    QList<QGraphicsSimpleTextItem*> marken;
    QList<QLineF> linien;   // the lines that lead labels back to their points
    for (QGraphicsItem* i : d->scene()->items()) {
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) marken << t;
        if (auto* l = dynamic_cast<QGraphicsLineItem*>(i); l && l->isVisible() && l->zValue() >= 99)
            linien << QLineF(l->mapToScene(l->line().p1()) - null, l->mapToScene(l->line().p2()) - null);
    }
    if (marken.isEmpty()) return r;
    const QFontMetricsF fm(marken.first()->font());
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    struct Ende {
        QPointF ende;   // a bar's away from zero, at the middle of its breadth; a point
        std::optional<double> fuss;   // where a bar starts, along its way
        double wert;
        int reihe, spalte;
        double abseits = 4;   // a point's marker lies round it
        QRectF balken;   // a bar's
        bool beschriftet = false;
        std::optional<QRectF> marke;   // its label, where it has one
    };
    QList<Ende> enden;
    QList<QRectF> balkenflaechen;
    QList<double> mitten;   // the bars' and points' middles across
    double breiteste = 0;
    for (qsizetype k = 0; k < saetze.size(); ++k)
        for (qsizetype j = 0; j < saetze[k].size(); ++j) {
            const QRectF& b = saetze[k][j];
            const double v = m.Werte[k][j];
            enden << Ende{quer ? QPointF(v >= 0 ? b.right() : b.left(), b.center().y()) : QPointF(b.center().x(), v >= 0 ? b.top() : b.bottom()),
                          quer ? (v >= 0 ? b.left() : b.right()) : (v >= 0 ? b.bottom() : b.top()), v, int(k), int(j), 4, b};
            balkenflaechen << b;
        }
    // The series that are no bars: the rows after the bar sets.
    int zeile = int(saetze.size());
    for (QAbstractSeries* s : reihen) {
        if (qobject_cast<QAbstractBarSeries*>(s) || zeile >= m.zeilen()) continue;
        double abseits = 4;
        if (auto* x = qobject_cast<QScatterSeries*>(s)) abseits += x->markerSize() / 2;
        for (int j = 0; j < m.Werte[zeile].size(); ++j)
            enden << Ende{d->mapToScene(d->mapToPosition(QPointF(j, m.Werte[zeile][j]), s)) - null, std::nullopt, m.Werte[zeile][j], zeile, j, abseits};
        ++zeile;
    }
    for (const Ende& e : enden) {
        // (A zero's bar draws nothing: it bounds no other bar's column.)
        if (!e.fuss || e.wert != 0) mitten << (quer ? e.ende.y() : e.ende.x());
        breiteste = std::max(breiteste, fm.horizontalAdvance(deutsch.toString(e.wert, 'f', 2)));
    }
    std::sort(mitten.begin(), mitten.end());
    double naechste = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < mitten.size(); ++i)
        if (mitten[i] - mitten[i - 1] > 0.5) naechste = std::min(naechste, mitten[i] - mitten[i - 1]);
    const double wort = 2 * fm.averageCharWidth();
    const bool aufrecht = !quer && !polar && breiteste + wort > naechste;
    const double reserve = 1.5;
    QSizeF luft = aufrecht ? QSizeF(4 + reserve, wort + reserve) : QSizeF(wort + reserve, 4 + reserve);
    // (Upright labels one to a column, the columns holding them with a little room to spare: that room
    // is all they keep across.)
    const double dicke = marken.first()->boundingRect().height();
    // (A bar's label in its own bar's column; a point's in its point's column, where no column holds two
    // figures, the zeros giving way to them.)
    bool eineJeSpalte = !saetze.isEmpty();
    if (!eineJeSpalte) {
        QHash<int, int> figuren;
        eineJeSpalte = std::none_of(enden.begin(), enden.end(), [&](const Ende& e) { return !e.fuss && e.wert != 0 && ++figuren[e.spalte] > 1; });
    }
    if (aufrecht && eineJeSpalte && naechste - dicke >= 2.5) luft.setWidth(std::min(4.0 + reserve, naechste - dicke - 0.3));
    const QList<Speiche> sp = polar ? speichen(c) : QList<Speiche>();
    // Each label shown belongs to the nearest end or point of its value.
    for (QGraphicsSimpleTextItem* t : marken) {
        if (!t->isVisible()) continue;
        const QRectF q = t->sceneBoundingRect().translated(-null);
        qsizetype eigen = -1;
        for (qsizetype k = 0; k < enden.size(); ++k)
            if (!enden[k].beschriftet && deutsch.toString(enden[k].wert, 'f', 2) == t->text()
                && (eigen < 0 || abstand(q, enden[k].ende) < abstand(q, enden[eigen].ende)))
                eigen = k;
        if (eigen >= 0) enden[eigen].beschriftet = true, enden[eigen].marke = q;
    }
    // (A polar chart's amounts of its rings, a scale, give way to the values.)
    QList<QRectF> ringe;
    const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); polar && t && t->isVisible() && betrag.match(t->toPlainText()).hasMatch())
            ringe << t->sceneBoundingRect().translated(-null);
    QList<QRectF> texte;
    QStringList textnamen;
    for (const textbild::Text& t : gemalt)
        if (!t.text.trimmed().isEmpty() && std::none_of(ringe.begin(), ringe.end(), [&](const QRectF& r) { return r.contains(t.rechteck.center()); }))
            texte << t.rechteck, textnamen << t.text.trimmed();
    // A horizontal bar chart's rows, from the bottom up, and those that show a name at their left.
    const double zeilenhoehe = (plot.height() - 0.02) / std::max(1, m.spalten());
    const auto zeilenboden = [&](int j) { return plot.bottom() - 0.01 - j * zeilenhoehe; };
    QList<bool> benannt(m.spalten(), true);
    if (quer) {
        const double hoehe = zeilenhoehe;
        for (int j = 0; j < m.spalten(); ++j) {
            const double unten = zeilenboden(j);
            benannt[j] = std::any_of(gemalt.begin(), gemalt.end(), [&](const textbild::Text& t) {
                return !t.text.trimmed().isEmpty() && t.rechteck.right() <= plot.left() + 1 && t.rechteck.center().y() > unten - hoehe && t.rechteck.center().y() <= unten;
            });
        }
    }
    const double zeilenraum = 4 + fm.height() - reserve;
    // The lines the chart draws (a line's, an area's edge, a step's): a label a line runs through is
    // hard to read, and one at a point takes a place no line crosses where its column has one.
    QList<QLineF> striche;
    for (QAbstractSeries* s : reihen) {
        QXYSeries* x = qobject_cast<QLineSeries*>(s);
        if (auto* a = qobject_cast<QAreaSeries*>(s)) x = a->upperSeries();
        if (!x || polar) continue;
        const QList<QPointF> p = x->points();
        for (qsizetype i = 1; i < p.size(); ++i)
            striche << QLineF(d->mapToScene(d->mapToPosition(p[i - 1], s)) - null, d->mapToScene(d->mapToPosition(p[i], s)) - null);
    }
    // The zero line, which a figure's label stands on its own side of.
    const double nullinie = quer || polar ? 0 : d->mapToScene(d->mapToPosition(QPointF(0, 0), reihen.first())).y() - null.y();
    const auto gekreuzt = [&](const QRectF& q, double rand = 0) {
        return std::any_of(striche.begin(), striche.end(), [&](const QLineF& s) { return abstand(q, s) < 0.5 + rand; });
    };
    for (const Ende& e : enden) {
        const bool durchgestrichen = e.marke && !e.fuss && gekreuzt(*e.marke);
        const QString text = deutsch.toString(e.wert, 'f', 2);
        if (gruende && !e.beschriftet && e.wert == 0) *gruende << text + QStringLiteral(": eine Null, die einem fehlenden Wert weicht");
        if (gruende && !e.beschriftet && e.wert != 0 && !benannt.value(e.spalte, true)) *gruende << text + QStringLiteral(": seine Zeile zeigt keinen Namen (die Zeilen sind niedriger als eine Textzeile)");
        if ((e.beschriftet && !durchgestrichen) || e.wert == 0 || !benannt.value(e.spalte, true)) continue;
        // (What takes the places of its size: counted by kind, the texts by name.)
        int plaetze = 0, draussen = 0, gestrichen = 0, balkenWeg = 0, leitungWeg = 0, fremd = 0;
        QMap<QString, int> belegtVon;
        QStringList warum;   // for each way it may stand
        const auto begruenden = [&](const QString& wie) {
            QStringList w;
            const QString vor = wie.isEmpty() ? QString() : wie + QStringLiteral(": ");
            if (plaetze == 0) {
                warum << vor + QStringLiteral("kein Platz seiner Größe in seiner Spalte");
            } else if (plaetze == draussen) {
                warum << vor + QStringLiteral("alle %1 Plätze seiner Größe außerhalb der Zeichenfläche").arg(plaetze);
            } else {
                // (The texts that take most of them, the most first.)
                QList<std::pair<int, QString>> texteWeg;
                for (auto i = belegtVon.cbegin(); i != belegtVon.cend(); ++i) texteWeg << std::pair{i.value(), i.key()};
                std::stable_sort(texteWeg.begin(), texteWeg.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
                QStringList namen;
                for (qsizetype k = 0; k < texteWeg.size() && k < 3; ++k) namen << QStringLiteral("\"%1\"").arg(texteWeg[k].second);
                const int anTexten = plaetze - draussen - gestrichen - balkenWeg - leitungWeg - fremd;
                if (draussen) w << QStringLiteral("%1 außerhalb der Zeichenfläche").arg(draussen);
                if (anTexten > 0) w << QStringLiteral("%1 an anderen Texten (%2)").arg(anTexten).arg(namen.join(QStringLiteral(", ")));
                if (balkenWeg) w << QStringLiteral("%1 auf anderen Balken").arg(balkenWeg);
                if (gestrichen) w << QStringLiteral("%1 von Linien gekreuzt").arg(gestrichen);
                if (leitungWeg) w << QStringLiteral("%1 an Leitungen").arg(leitungWeg);
                if (fremd) w << QStringLiteral("%1 näher an einem anderen Wert").arg(fremd);
                warum << vor + QStringLiteral("von %1 Plätzen seiner Größe %2").arg(plaetze).arg(w.join(QStringLiteral(", ")));
            }
            plaetze = draussen = gestrichen = balkenWeg = leitungWeg = fremd = 0;
            belegtVon.clear();
        };
        // (As large as the chart draws it.)
        QGraphicsSimpleTextItem muster(text);
        muster.setFont(marken.first()->font());
        // (An upright chart's label across as well, where upright it finds no place.)
        bool platz = false;
        for (int lage = 0; !platz && lage < (aufrecht ? 2 : 1); ++lage) {
            QSizeF g = muster.boundingRect().size();
            if (aufrecht && lage == 0) g.transpose();
            // Its column: to half the way to the next bar or point either side.
            const double mitte = quer ? e.ende.y() : e.ende.x();
            double links = -std::numeric_limits<double>::infinity(), rechts = std::numeric_limits<double>::infinity();
            for (const double o : mitten)
                if (o < mitte - 0.5) links = std::max(links, (o - mitte) / 2);
                else if (o > mitte + 0.5) rechts = std::min(rechts, (o - mitte) / 2);
            QList<QRectF> nahe;
            QStringList naheNamen;
            for (qsizetype k = 0; k < texte.size(); ++k)
                if (!e.marke || !texte[k].intersects(*e.marke))
                    nahe << texte[k].adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()), naheNamen << textnamen[k];
            QList<QRectF> andereBalken;
            for (const QRectF& b : balkenflaechen)
                if (b != e.balken) andereBalken << b.adjusted(0.5, 0.5, -0.5, -0.5);
            // (A zero's bar draws nothing, nor one shorter than a pixel: its end is no place another
            // value's label reads as; a horizontal bar of its row ending on the same figure reads the
            // same.)
            QList<QPointF> andere, andereDerZeile;
            for (const Ende& o : enden)
                if (QLineF(o.ende, e.ende).length() > 1 && !(o.fuss && (o.wert == 0 || (quer ? o.balken.width() : o.balken.height()) < 1))
                    && !(quer && o.fuss && e.fuss && e.wert != 0 && o.spalte == e.spalte && deutsch.toString(o.wert, 'f', 2) == deutsch.toString(e.wert, 'f', 2))) {
                    andere << o.ende;
                    if (o.spalte == e.spalte) andereDerZeile << o.ende;
                }
            const auto frei = [&](const QRectF& q) {
                ++plaetze;
                if (!plot.contains(q) && !(bisZumRand.contains(q) && unterEinemNamen(sp, q))) return ++draussen, false;
                if (durchgestrichen && gekreuzt(q, reserve)) return ++gestrichen, false;
                bool weg = false;
                for (qsizetype k = 0; k < nahe.size(); ++k)
                    if (nahe[k].intersects(q)) ++belegtVon[naheNamen[k]], weg = true;
                if (weg) return false;
                if (std::any_of(andereBalken.begin(), andereBalken.end(), [&](const QRectF& b) { return b.intersects(q); })) return ++balkenWeg, false;
                if (std::any_of(linien.begin(), linien.end(), [&](const QLineF& l) { return abstand(q, l) < 1 + reserve; })) return ++leitungWeg, false;
                return true;
            };
            // (In its row's own place beyond the row's longest bar, where the row holds a line, the
            // ends of its row alone.)
            const auto imZeilenplatz = [&](const QRectF& q) {
                return quer && e.fuss && zeilenplatzVon(saetze, m.Werte, e.spalte, e.wert >= 0, q, reserve);
            };
            const auto naeher = [&](const QRectF& q, double eigen) {
                const QList<QPointF>& fremde = imZeilenplatz(q) ? andereDerZeile : andere;
                const bool ja = std::none_of(fremde.begin(), fremde.end(), [&](const QPointF& o) { return abstand(q, o) <= eigen + 0.5 + reserve; });
                fremd += !ja;
                return ja;
            };
            if (e.fuss) {
                // `w`: how far the label's near edge stands beyond the bar's end; back into the bar
                // (its far edge no further than the end) no further than its foot.
                const double ende = quer ? e.ende.x() : e.ende.y(), vor = (e.wert >= 0) == quer ? 1 : -1;
                const double laenge = quer ? g.width() : g.height(), lang = std::abs(ende - *e.fuss);
                const double weit = vor > 0 ? (quer ? plot.right() : plot.bottom()) - ende : ende - (quer ? plot.left() : plot.top());
                const double seitlich = std::min(std::max(-links, rechts), 2 * g.width() + 2 * g.height());
                // (Inside only a bar as broad as it: a narrower one runs through it as a stroke. A
                // horizontal bar's beyond its end no further than its own breadth and a word.)
                const bool breit = (quer ? e.balken.height() : e.balken.width()) + 1 - reserve >= (quer ? g.height() : g.width());
                QList<double> wege;
                for (double w = 0; w + laenge <= weit; w += 1) wege << w;
                for (double w = -lang; breit && w <= -laenge; w += 1) wege << w;
                // (A horizontal bar's beside its bar, above or below it in its row, across its end.)
                for (double w = -laenge + 1; quer && w < 0 && w >= -lang; w += 1) wege << w;
                for (double a = -seitlich; !platz && a <= seitlich; a += 0.5) {
                    if (a <= links + reserve || a >= rechts - reserve) continue;
                    for (const double w : wege) {
                        QRectF q(QPointF(), g);
                        if (quer) {
                            q.moveCenter(QPointF(0, mitte + a));
                            if (vor > 0) q.moveLeft(ende + w);
                            else q.moveRight(ende - w);
                        } else {
                            q.moveCenter(QPointF(mitte + a, 0));
                            if (vor < 0) q.moveBottom(ende - w);
                            else q.moveTop(ende + w);
                        }
                        // (Back into its bar it is at its bar, however far from the end; a horizontal
                        // bar's beyond its end in its row, however far along; across its end only beside
                        // its bar, on no part of it.)
                        if (quer && w < 0 && w > -laenge && q.bottom() > e.balken.top() && q.top() < e.balken.bottom()) continue;
                        // (Beyond its end no further than its own breadth and a word, but in its row's own place.)
                        if (quer && w > g.width() + wort + 4.5 - reserve && !imZeilenplatz(q)) continue;
                        // (Within its row, where that holds a line, beside its bar as well.)
                        if (quer && zeilenhoehe >= g.height()
                            && (q.top() < zeilenboden(e.spalte) - zeilenhoehe - 1 + reserve || q.bottom() > zeilenboden(e.spalte) + 1 - reserve))
                            continue;
                        // (A horizontal bar's wherever it stands nearer its own end than any other:
                        // in line with its bar beyond the row's longest bar too, where the shorter
                        // ones' ends lie further back.)
                        const double eigen = w < 0 && !quer ? abstand(q, e.balken) : abstand(q, e.ende);
                        if ((platz = frei(q) && naeher(q, eigen))) break;
                    }
                }
            } else if (!polar) {
                // Anywhere in its column, off its marker, on its own side of zero (a gain's above the
                // zero line, a loss's below it); at the plot's edge flush with it over or under its
                // point, where its column is narrower than it.
                // (Its column only: its middle across between the halves of the ways to its neighbours.)
                QList<double> xs;
                for (double x = std::max(plot.left(), mitte + links + reserve - g.width() / 2); x + g.width() <= plot.right() && x + g.width() / 2 - mitte < rechts; x += 1)
                    if (const double a = x + g.width() / 2 - mitte; a > links + reserve && a < rechts - reserve) xs << x;
                for (const double x : {plot.left() + 0.02, plot.right() - 0.02 - g.width()})
                    if (x + reserve <= e.ende.x() && x + g.width() - reserve >= e.ende.x()) xs << x;
                for (double y = plot.top(); !platz && y + g.height() <= plot.bottom(); y += 1) {
                    if ((e.wert > 0 && y + g.height() > nullinie + 0.5 - reserve) || (e.wert < 0 && y < nullinie - 0.5 + reserve)) continue;
                    for (qsizetype ix = 0; !platz && ix < xs.size(); ++ix) {
                        const QRectF q(QPointF(xs[ix], y), g);
                        const double eigen = abstand(q, e.ende);
                        platz = eigen >= e.abseits && frei(q) && naeher(q, eigen);
                    }
                }
            } else {
                // Round its point, or with one series beside its spoke's name, in a line of it.
                QList<std::pair<QRectF, double>> um{{QRectF(e.ende, e.ende), e.abseits}};
                // (Beside its spoke's name where it is its spoke's one figure: the other series' there
                // are nothing or say the same.)
                bool allein = true;
                for (int i = 0; i < m.zeilen(); ++i)
                    allein = allein && (i == e.reihe || m.Werte[i].value(e.spalte) == 0 || deutsch.toString(m.Werte[i].value(e.spalte), 'f', 2) == text);
                if (allein && sp.value(e.spalte).name) um << std::pair{*sp[e.spalte].name, 0.0};
                for (const auto& [kern, abseits] : um) {
                    // (Beside a name, in a line of it, as far from it as its own breadth.)
                    const double seitlich = kern.isEmpty() ? zeilenraum : std::max(zeilenraum, g.width() - reserve);
                    for (double dx = -(g.width() + seitlich); !platz && dx <= kern.width() + seitlich; dx += 1)
                        for (double dy = -(g.height() + zeilenraum); !platz && dy <= kern.height() + zeilenraum; dy += 1) {
                            // (`dx`, `dy`: the label's top left from the point's or the name's.)
                            const QRectF q(kern.topLeft() + QPointF(dx, dy), g);
                            const double da = abstand(q, kern);
                            // (Beside the name in a line of it, or under a name below the circle, over one above it.)
                            const bool unten = !sp.isEmpty() && kern.center().y() > sp.first().linie.p1().y();
                            const bool daneben = q.center().y() >= kern.top() + reserve && q.center().y() <= kern.bottom() - reserve;
                            const bool darunter = q.center().x() >= kern.left() + reserve && q.center().x() <= kern.right() - reserve
                                                  && (unten ? q.top() >= kern.bottom() : q.bottom() <= kern.top());
                            if (da < abseits || da > (daneben ? seitlich : zeilenraum)) continue;
                            if (!kern.isEmpty() && !daneben && !darunter) continue;
                            const bool leer = frei(q);
                            platz = leer && speichenfehler(m, sp, q, e.reihe, e.spalte, reserve).isEmpty();
                            fremd += leer && !platz;
                        }
                }
            }
            if (!platz) begruenden(!aufrecht ? QString() : lage == 0 ? QStringLiteral("aufrecht") : QStringLiteral("quer"));
        }
        if (platz && durchgestrichen) r << QStringLiteral("%1: \"%2\" von einer Linie gekreuzt, obwohl an seinem Punkt Platz ist").arg(wo, text);
        else if (platz) r << QStringLiteral("%1: \"%2\" ohne Marke, obwohl an seinem %3 Platz ist").arg(wo, text, e.fuss ? "Balken" : "Punkt");
        else if (gruende && !e.beschriftet) *gruende << text + QStringLiteral(": ") + warum.join(QStringLiteral("; ")).trimmed();
    }
    return r;
}

// One line of a report on the chart's labels: how many of its figures show their labels (and of its
// zeros, which show only where every figure does), and why each figure left out has no room.
inline QString bericht(chart::VtChart* c, const QString& wo)
{
    const chart::Modell m = c->gezeichnet();
    // (The figures and the zeros apart: a zero shows only where every figure does.)
    int alle = 0, gezeigt = 0, nullen = 0, nullenGezeigt = 0;
    for (const QList<double>& reihe : m.Werte)
        for (const double w : reihe) (w == 0 ? nullen : alle) += 1;
    const QString null = QLocale(QLocale::German, QLocale::Germany).toString(0.0, 'f', 2);
    for (QGraphicsItem* i : c->diagramm()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) (t->text() == null ? nullenGezeigt : gezeigt) += 1;
    QStringList gruende;
    ohneMarkeTrotzPlatz(c, wo, &gruende);
    // (The zeros together.)
    gruende.removeAll(QStringLiteral("0,00: eine Null, die einem fehlenden Wert weicht"));
    if (gezeigt < alle && gruende.isEmpty() && qobject_cast<QPieSeries*>(c->diagramm()->series().value(0)))
        gruende << QStringLiteral("an der Torte und in den Streifen daneben kein Platz mehr frei");
    return QStringLiteral("%1: %2 von %3, Nullen %4 von %5%6")
        .arg(wo)
        .arg(gezeigt)
        .arg(alle)
        .arg(nullenGezeigt)
        .arg(nullen)
        .arg(gruende.isEmpty() ? QString() : QStringLiteral(" | ") + gruende.join(QStringLiteral(" | ")));
}

} // namespace wertmarken
