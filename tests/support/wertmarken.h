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
#include <QPolarChart>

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
                && std::any_of(c->modell().Kategorien.begin(), c->modell().Kategorien.end(), [&](const QString& k) { return k.contains(t.text.trimmed()); }))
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

// A bar's value without its label though its bar has room for one at its end: a place of the
// label's size (upright where the chart's labels do not fit between the bars), beyond the bar's end
// or back into the bar, not past its foot, no further than a line from its end, nearer that end than
// any other bar's, its middle in its own bar's column (nearer its own bar than any other), inside
// the plot and clear of every other text by the room labels keep, with a pixel and a half to spare.
// One line for each such value.
inline QStringList ohneMarkeTrotzPlatz(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    QChart* d = c->diagramm();
    const chart::Modell& m = c->modell();
    const QList<QList<QRectF>> saetze = balken(d, m.spalten());
    if (saetze.isEmpty() || saetze.size() > m.zeilen()) return r;
    const QList<QAbstractSeries*> reihen = d->series();
    const bool quer = std::any_of(reihen.begin(), reihen.end(), [](QAbstractSeries* s) { return qobject_cast<QHorizontalBarSeries*>(s); });
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null).adjusted(-0.01, -0.01, 0.01, 0.01);
    QList<QGraphicsSimpleTextItem*> marken;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) marken << t;
    if (marken.isEmpty()) return r;
    const QFontMetricsF fm(marken.first()->font());
    struct Ende {
        QPointF ende;   // away from zero, at the middle of the bar's breadth
        double fuss;    // where the bar starts, along its way
        double wert;
        bool beschriftet = false;
    };
    QList<Ende> enden;
    QList<double> mitten;   // the bars' middles across
    double breiteste = 0;
    for (qsizetype k = 0; k < saetze.size(); ++k)
        for (qsizetype j = 0; j < saetze[k].size(); ++j) {
            const QRectF& b = saetze[k][j];
            const double v = m.Werte[k][j];
            enden << Ende{quer ? QPointF(v >= 0 ? b.right() : b.left(), b.center().y()) : QPointF(b.center().x(), v >= 0 ? b.top() : b.bottom()),
                          quer ? (v >= 0 ? b.left() : b.right()) : (v >= 0 ? b.bottom() : b.top()), v};
            mitten << (quer ? b.center().y() : b.center().x());
            breiteste = std::max(breiteste, fm.horizontalAdvance(QLocale(QLocale::German, QLocale::Germany).toString(v, 'f', 2)));
        }
    std::sort(mitten.begin(), mitten.end());
    double naechste = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < mitten.size(); ++i)
        if (mitten[i] - mitten[i - 1] > 0.5) naechste = std::min(naechste, mitten[i] - mitten[i - 1]);
    const double wort = 2 * fm.averageCharWidth();
    const bool aufrecht = !quer && breiteste + wort > naechste;
    const double reserve = 1.5;
    const QSizeF luft = aufrecht ? QSizeF(4 + reserve, wort + reserve) : QSizeF(wort + reserve, 4 + reserve);
    const auto abstand = [](const QRectF& q, const QPointF& p) {
        return std::hypot(p.x() - std::clamp(p.x(), q.left(), q.right()), p.y() - std::clamp(p.y(), q.top(), q.bottom()));
    };
    // Each label shown belongs to the nearest end of a bar of its value.
    for (QGraphicsSimpleTextItem* t : marken) {
        if (!t->isVisible()) continue;
        const QRectF q = t->sceneBoundingRect().translated(-null);
        qsizetype eigen = -1;
        for (qsizetype k = 0; k < enden.size(); ++k)
            if (!enden[k].beschriftet && QLocale(QLocale::German, QLocale::Germany).toString(enden[k].wert, 'f', 2) == t->text()
                && (eigen < 0 || abstand(q, enden[k].ende) < abstand(q, enden[eigen].ende)))
                eigen = k;
        if (eigen >= 0) enden[eigen].beschriftet = true;
    }
    QList<QRectF> texte;
    for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect()))
        if (!t.text.trimmed().isEmpty()) texte << t.rechteck;
    for (const Ende& e : enden) {
        if (e.beschriftet || e.wert == 0) continue;
        const QString text = QLocale(QLocale::German, QLocale::Germany).toString(e.wert, 'f', 2);
        QSizeF g(fm.horizontalAdvance(text), fm.height());
        if (aufrecht) g.transpose();
        // Its bar's column: to half the way to the next bar either side.
        const double mitte = quer ? e.ende.y() : e.ende.x();
        double links = -std::numeric_limits<double>::infinity(), rechts = std::numeric_limits<double>::infinity();
        for (const double o : mitten)
            if (o < mitte - 0.5) links = std::max(links, (o - mitte) / 2);
            else if (o > mitte + 0.5) rechts = std::min(rechts, (o - mitte) / 2);
        const double zeile = 4 + fm.height() - reserve;
        const double laenge = quer ? g.width() : g.height(), ende = quer ? e.ende.x() : e.ende.y(), vor = (e.wert >= 0) == quer ? 1 : -1;
        const double seitlich = std::min(std::max(-links, rechts), 2 * g.width() + 2 * g.height());
        // (Only the texts and the ends near where it may stand.)
        QRectF raum(e.ende, e.ende);
        raum = raum.adjusted(-laenge - zeile, -laenge - zeile, laenge + zeile, laenge + zeile)
                   .adjusted(quer ? 0 : -seitlich, quer ? -seitlich : 0, quer ? 0 : seitlich, quer ? seitlich : 0);
        QList<QRectF> nahe;
        for (const QRectF& t : texte)
            if (const QRectF h = t.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()); h.intersects(raum)) nahe << h;
        QList<QPointF> andere;
        for (const Ende& o : enden)
            if (QLineF(o.ende, e.ende).length() > 1 && raum.adjusted(-zeile - 2, -zeile - 2, zeile + 2, zeile + 2).contains(o.ende)) andere << o.ende;
        bool platz = false;
        for (double a = -seitlich; !platz && a <= seitlich; a += 0.5)
            for (double w = -(laenge + zeile); !platz && w <= zeile; w += 0.5) {
                // `w`: how far the label's near edge stands beyond the bar's end.
                QRectF q(QPointF(), g);
                if (quer) {
                    q.moveCenter(QPointF(0, mitte + a));
                    if (vor > 0) q.moveLeft(ende + w);
                    else q.moveRight(ende - w);
                    if (vor > 0 ? q.left() < e.fuss - 0.01 : q.right() > e.fuss + 0.01) continue;
                } else {
                    q.moveCenter(QPointF(mitte + a, 0));
                    if (vor < 0) q.moveBottom(ende - w);
                    else q.moveTop(ende + w);
                    if (vor < 0 ? q.bottom() > e.fuss + 0.01 : q.top() < e.fuss - 0.01) continue;
                }
                if (!plot.contains(q) || a <= links + reserve || a >= rechts - reserve) continue;
                const double eigen = abstand(q, e.ende);
                if (eigen > zeile) continue;
                if (std::any_of(andere.begin(), andere.end(), [&](const QPointF& o) { return abstand(q, o) <= eigen + 0.5 + reserve; })) continue;
                if (std::any_of(nahe.begin(), nahe.end(), [&](const QRectF& h) { return h.intersects(q); })) continue;
                platz = true;
            }
        if (platz) r << QStringLiteral("%1: \"%2\" ohne Marke, obwohl an seinem Balken Platz ist").arg(wo, text);
    }
    return r;
}

} // namespace wertmarken
