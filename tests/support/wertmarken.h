#pragma once
// The value labels of a business chart as the user reads them: each value the chart draws, in the
// amount format (###,###,##0.00), whole, in the program font's size, inside the plot area (where
// neither the title nor the legend stands), and clear of every other text of the chart: a label that
// touches another reads as one figure with it.

#include <QLocale>
#include <QStringList>

#include "platform/chart/window/vtchart.h"
#include "support/textbild.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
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

#include <cmath>
#include <numbers>
#include <optional>

namespace wertmarken {

// The least room between a label and any other text.
constexpr double kLuft = 2;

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
    // A polar chart's labels take the room around its circle too, as far as the columns' names
    // around it go, a name perhaps in two lines, and beside them up to the chart's margins (the
    // checks below keep them off the names).
    if (qobject_cast<QPolarChart*>(d)) {
        for (const textbild::Text& t : texte)
            if (!t.text.trimmed().isEmpty()
                && std::any_of(c->modell().Kategorien.begin(), c->modell().Kategorien.end(), [&](const QString& k) { return k.contains(t.text.trimmed().remove(QChar(0x2026))); }))
                plot |= t.rechteck;
        plot.setLeft(std::min(plot.left(), double(d->margins().left())));
        plot.setRight(std::max(plot.right(), flaeche.width() - d->margins().right()));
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
    for (const QList<double>& reihe : c->gezeichnet().Werte)
        for (const double w : reihe) {
            const QString erwartet = deutsch.toString(w, 'f', 2);
            const auto suchen = [&](bool nurImPlot) {
                qsizetype i = 0;
                while (i < texte.size()
                       && (vergeben[i] || texte[i].text != erwartet || eigen(texte[i].rechteck)
                           || (nurImPlot && !plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(texte[i].rechteck))))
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
    return r;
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

// A value without its label though there is room for one at its own bar or point. A bar's: a place
// of the label's size (upright where the chart's labels do not fit between the bars, or else across), beyond the
// bar's end or back into the bar, not past its foot, no further than a line from its end, its middle
// in its own bar's column (nearer its own bar than any other), on no other bar. A point's (a line's,
// an area's, a step's, an XY chart's, a polar chart's): a place all round it, off its marker, no
// further than a line from it, its middle nearer its own column than any other (a polar chart's: in
// the direction of its own spoke rather than another's). Either nearer its own bar's end or point
// than any other (a zero's bar, which draws nothing, aside), inside the plot (a polar chart's round
// its circle as far as its names and the chart's margins) and clear of every other text by the room
// labels keep (a polar chart's rings' amounts aside, a scale that gives way to the values), with a
// pixel and a half to spare. A horizontal bar whose row shows no name (rows too low for all names)
// may go without its label. One line for each such value.
inline QStringList ohneMarkeTrotzPlatz(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    QChart* d = c->diagramm();
    const chart::Modell& m = c->modell();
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
    const QPointF mitte = plot.center();
    if (polar) {
        for (const textbild::Text& t : gemalt)
            if (!t.text.trimmed().isEmpty()
                && std::any_of(m.Kategorien.begin(), m.Kategorien.end(), [&](const QString& k) { return k.contains(t.text.trimmed().remove(QChar(0x2026))); }))
                plot |= t.rechteck;
        plot.setLeft(std::min(plot.left(), double(d->margins().left())));
        plot.setRight(std::max(plot.right(), d->sceneBoundingRect().width() - d->margins().right()));
    }
    plot.adjust(-0.01, -0.01, 0.01, 0.01);
    QList<QGraphicsSimpleTextItem*> marken;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) marken << t;
    if (marken.isEmpty()) return r;
    const QFontMetricsF fm(marken.first()->font());
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    struct Ende {
        QPointF ende;   // a bar's away from zero, at the middle of its breadth; a point
        std::optional<double> fuss;   // where a bar starts, along its way
        double wert;
        int spalte;
        double abseits = 4;   // a point's marker lies round it
        bool beschriftet = false;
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
                          quer ? (v >= 0 ? b.left() : b.right()) : (v >= 0 ? b.bottom() : b.top()), v, int(j)};
            balkenflaechen << b;
        }
    // The series that are no bars: the rows after the bar sets.
    int zeile = int(saetze.size());
    for (QAbstractSeries* s : reihen) {
        if (qobject_cast<QAbstractBarSeries*>(s) || zeile >= m.zeilen()) continue;
        double abseits = 4;
        if (auto* x = qobject_cast<QScatterSeries*>(s)) abseits += x->markerSize() / 2;
        for (int j = 0; j < m.Werte[zeile].size(); ++j)
            enden << Ende{d->mapToScene(d->mapToPosition(QPointF(j, m.Werte[zeile][j]), s)) - null, std::nullopt, m.Werte[zeile][j], j, abseits};
        ++zeile;
    }
    for (const Ende& e : enden) {
        mitten << (quer ? e.ende.y() : e.ende.x());
        breiteste = std::max(breiteste, fm.horizontalAdvance(deutsch.toString(e.wert, 'f', 2)));
    }
    std::sort(mitten.begin(), mitten.end());
    double naechste = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < mitten.size(); ++i)
        if (mitten[i] - mitten[i - 1] > 0.5) naechste = std::min(naechste, mitten[i] - mitten[i - 1]);
    const double wort = 2 * fm.averageCharWidth();
    const bool aufrecht = !quer && !polar && breiteste + wort > naechste;
    const double reserve = 1.5;
    const QSizeF luft = aufrecht ? QSizeF(4 + reserve, wort + reserve) : QSizeF(wort + reserve, 4 + reserve);
    const auto abstand = [](const QRectF& q, const QPointF& p) {
        return std::hypot(p.x() - std::clamp(p.x(), q.left(), q.right()), p.y() - std::clamp(p.y(), q.top(), q.bottom()));
    };
    // Each label shown belongs to the nearest end or point of its value.
    for (QGraphicsSimpleTextItem* t : marken) {
        if (!t->isVisible()) continue;
        const QRectF q = t->sceneBoundingRect().translated(-null);
        qsizetype eigen = -1;
        for (qsizetype k = 0; k < enden.size(); ++k)
            if (!enden[k].beschriftet && deutsch.toString(enden[k].wert, 'f', 2) == t->text()
                && (eigen < 0 || abstand(q, enden[k].ende) < abstand(q, enden[eigen].ende)))
                eigen = k;
        if (eigen >= 0) enden[eigen].beschriftet = true;
    }
    // (A polar chart's amounts of its rings, a scale, give way to the values.)
    QList<QRectF> ringe;
    const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); polar && t && t->isVisible() && betrag.match(t->toPlainText()).hasMatch())
            ringe << t->sceneBoundingRect().translated(-null);
    QList<QRectF> texte;
    for (const textbild::Text& t : gemalt)
        if (!t.text.trimmed().isEmpty() && std::none_of(ringe.begin(), ringe.end(), [&](const QRectF& r) { return r.contains(t.rechteck.center()); }))
            texte << t.rechteck;
    // A horizontal bar chart's rows that show a name at their left.
    QList<bool> benannt(m.spalten(), true);
    if (quer) {
        const double hoehe = (plot.height() - 0.02) / std::max(1, m.spalten());
        for (int j = 0; j < m.spalten(); ++j) {
            const double unten = plot.bottom() - 0.01 - j * hoehe;
            benannt[j] = std::any_of(gemalt.begin(), gemalt.end(), [&](const textbild::Text& t) {
                return !t.text.trimmed().isEmpty() && t.rechteck.right() <= plot.left() + 1 && t.rechteck.center().y() > unten - hoehe && t.rechteck.center().y() <= unten;
            });
        }
    }
    // Each spoke's direction from the middle.
    const auto winkel = [&](const QPointF& p) { return std::atan2(p.x() - mitte.x(), mitte.y() - p.y()); };
    QList<double> speichen;
    for (int j = 0; polar && j < m.spalten(); ++j) speichen << winkel(d->mapToScene(d->mapToPosition(QPointF(j, 1e12), reihen.first())) - null);
    const double zeilenraum = 4 + fm.height() - reserve;
    for (const Ende& e : enden) {
        if (e.beschriftet || e.wert == 0 || !benannt.value(e.spalte, true)) continue;
        const QString text = deutsch.toString(e.wert, 'f', 2);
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
            // (Only the texts and the other ends near where it may stand.)
            const double laenge = quer ? g.width() : g.height();
            const double seitlich = e.fuss ? std::min(std::max(-links, rechts), 2 * g.width() + 2 * g.height()) : g.width() + g.height();
            QRectF raum(e.ende, e.ende);
            raum = raum.adjusted(-laenge - zeilenraum, -laenge - zeilenraum, laenge + zeilenraum, laenge + zeilenraum)
                       .adjusted(quer ? 0 : -seitlich, quer ? -seitlich : 0, quer ? 0 : seitlich, quer ? seitlich : 0);
            QList<QRectF> nahe;
            for (const QRectF& t : texte)
                if (const QRectF h = t.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()); h.intersects(raum)) nahe << h;
            QList<QRectF> andereBalken;
            for (const QRectF& b : balkenflaechen)
                if (b.adjusted(0.5, 0.5, -0.5, -0.5).intersects(raum) && !(e.fuss && b.contains(e.ende) && std::abs((quer ? b.center().y() : b.center().x()) - mitte) < 0.5))
                    andereBalken << b.adjusted(0.5, 0.5, -0.5, -0.5);
            // (A zero's bar draws nothing: its end is no place another value's label reads as.)
            QList<QPointF> andere;
            for (const Ende& o : enden)
                if (QLineF(o.ende, e.ende).length() > 1 && !(o.fuss && o.wert == 0)
                    && raum.adjusted(-zeilenraum - 2, -zeilenraum - 2, zeilenraum + 2, zeilenraum + 2).contains(o.ende))
                    andere << o.ende;
            const auto frei = [&](const QRectF& q, double eigen) {
                return plot.contains(q) && std::none_of(andere.begin(), andere.end(), [&](const QPointF& o) { return abstand(q, o) <= eigen + 0.5 + reserve; })
                       && std::none_of(nahe.begin(), nahe.end(), [&](const QRectF& h) { return h.intersects(q); })
                       && std::none_of(andereBalken.begin(), andereBalken.end(), [&](const QRectF& b) { return b.intersects(q); });
            };
            if (e.fuss) {
                const double ende = quer ? e.ende.x() : e.ende.y(), vor = (e.wert >= 0) == quer ? 1 : -1;
                for (double a = -seitlich; !platz && a <= seitlich; a += 0.5)
                    for (double w = -(laenge + zeilenraum); !platz && w <= zeilenraum; w += 0.5) {
                        // `w`: how far the label's near edge stands beyond the bar's end.
                        QRectF q(QPointF(), g);
                        if (quer) {
                            q.moveCenter(QPointF(0, mitte + a));
                            if (vor > 0) q.moveLeft(ende + w);
                            else q.moveRight(ende - w);
                            if (vor > 0 ? q.left() < *e.fuss - 0.01 : q.right() > *e.fuss + 0.01) continue;
                        } else {
                            q.moveCenter(QPointF(mitte + a, 0));
                            if (vor < 0) q.moveBottom(ende - w);
                            else q.moveTop(ende + w);
                            if (vor < 0 ? q.bottom() > *e.fuss + 0.01 : q.top() < *e.fuss - 0.01) continue;
                        }
                        if (a <= links + reserve || a >= rechts - reserve) continue;
                        const double eigen = abstand(q, e.ende);
                        platz = eigen <= zeilenraum && frei(q, eigen);
                    }
            } else {
                const double eigenerWinkel = polar ? speichen.value(e.spalte) : 0;
                const auto zu = [](double s, double w) { return std::abs(std::remainder(s - w, 2 * std::numbers::pi)); };
                for (double dx = -(g.width() + zeilenraum); !platz && dx <= zeilenraum; dx += 1)
                    for (double dy = -(g.height() + zeilenraum); !platz && dy <= zeilenraum; dy += 1) {
                        // (`dx`, `dy`: the label's top left from the point.)
                        const QRectF q(e.ende + QPointF(dx, dy), g);
                        const double eigen = abstand(q, e.ende);
                        if (eigen < e.abseits || eigen > zeilenraum) continue;
                        if (!polar) {
                            const double a = (quer ? q.center().y() : q.center().x()) - mitte;
                            if (a <= links + reserve || a >= rechts - reserve) continue;
                        } else {
                            const double w = winkel(q.center());
                            const double seine = zu(eigenerWinkel, w);
                            bool naeher = false;
                            for (int j = 0; j < speichen.size() && !naeher; ++j)
                                naeher = j != e.spalte && zu(speichen[j], w) < seine + 0.02;
                            if (naeher) continue;
                        }
                        platz = frei(q, eigen);
                    }
            }
        }
        if (platz) r << QStringLiteral("%1: \"%2\" ohne Marke, obwohl an seinem %3 Platz ist").arg(wo, text, e.fuss ? "Balken" : "Punkt");
    }
    return r;
}

} // namespace wertmarken
