#pragma once
// The value labels of a business chart as the user reads them: each value of the chart's model in
// the amount format (###,###,##0.00), drawn whole within the chart, no two over each other. A
// label stands in the plot area, where the axes' figures never stand.

#include <QLocale>
#include <QStringList>

#include "platform/chart/window/vtchart.h"
#include "support/textbild.h"

#include <QChart>

namespace wertmarken {

// What is wrong with the labels of `c`, one line each; `wo` names the chart.
inline QStringList fehler(chart::VtChart* c, const QString& wo)
{
    QStringList r;
    const QRectF flaeche = c->diagramm()->sceneBoundingRect();
    const QList<textbild::Text> texte = textbild::gezeichnet(c->diagramm()->scene(), flaeche);
    const QRectF bild(QPointF(), flaeche.size());
    const QRectF plot = c->diagramm()->mapRectToScene(c->diagramm()->plotArea()).translated(-flaeche.topLeft());
    QList<QRectF> marken;
    QList<bool> vergeben(texte.size(), false);
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (const QList<double>& reihe : c->modell().Werte)
        for (const double w : reihe) {
            const QString erwartet = deutsch.toString(w, 'f', 2);
            qsizetype i = 0;
            while (i < texte.size() && (vergeben[i] || texte[i].text != erwartet || !texte[i].rechteck.intersects(plot))) ++i;
            if (i == texte.size()) {
                QStringList alle;
                for (const textbild::Text& t : texte) alle << t.text;
                r << QStringLiteral("%1: keine Marke \"%2\" (gezeichnet: %3)").arg(wo, erwartet, alle.join(u'|'));
                continue;
            }
            vergeben[i] = true;
            if (!textbild::ganz(texte[i], bild)) r << QStringLiteral("%1: \"%2\" nicht ganz").arg(wo, erwartet);
            marken << texte[i].rechteck.adjusted(1, 1, -1, -1);
        }
    for (qsizetype a = 0; a < marken.size(); ++a)
        for (qsizetype b = a + 1; b < marken.size(); ++b)
            if (marken[a].intersects(marken[b])) r << QStringLiteral("%1: Marken %2 und %3 übereinander").arg(wo).arg(a).arg(b);
    return r;
}

} // namespace wertmarken
