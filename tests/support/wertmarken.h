#pragma once
// The value labels of a business chart as the user reads them: each value the chart draws, in the
// amount format (###,###,##0.00), whole, in the program font's size, inside the plot area (where
// neither the title nor the legend stands), and clear of every other text of the chart: a label that
// touches another reads as one figure with it.

#include <QLocale>
#include <QStringList>

#include "platform/chart/window/vtchart.h"
#include "support/textbild.h"

#include <QChart>
#include <QGraphicsTextItem>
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

} // namespace wertmarken
