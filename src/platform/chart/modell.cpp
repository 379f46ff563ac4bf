/*
 * Lists the chart types and converts style and view settings between semicolon-separated text and
 * values. stilText writes the five parts in the order stilAusText reads them, with a decimal comma
 * and the gradient as a German truth word.
 */
#include "platform/chart/modell.h"

#include "platform/vb/konvertierung.h"

namespace chart {

QStringList Diagrammtypen()
{
    // The position in the list is the code, so "3D Pie" is 13; an entry inserted or moved shifts
    // the codes after it.
    return {QStringLiteral("3D Bar"), QStringLiteral("2D Bar"), QStringLiteral("3D Line"), QStringLiteral("2D Line"),
            QStringLiteral("3D Area"), QStringLiteral("2D Area"), QStringLiteral("3D Step"), QStringLiteral("2D Step"),
            QStringLiteral("3D Combination"), QStringLiteral("2D Combination"), QStringLiteral("3D Horizontal Bar"),
            QStringLiteral("2D Horizontal Bar"), QStringLiteral("3D Clustered Bar"), QStringLiteral("3D Pie"),
            QStringLiteral("2D Pie"), QStringLiteral("2D Doughnut"), QStringLiteral("2D XY"), QStringLiteral("2D Polar"),
            QStringLiteral("2D Radar"), QStringLiteral("2D Bubble"), QStringLiteral("2D Hi-Lo"), QStringLiteral("2D Gantt"),
            QStringLiteral("3D Gantt"), QStringLiteral("3D Surface"), QStringLiteral("2D Contour"), QStringLiteral("3D Scatter"),
            QStringLiteral("3D XYZ")};
}

Stil stilAusText(const QString& text)
{
    if (text.trimmed().isEmpty()) return Stil{};
    // Text that isn't blank gets no defaults: "255;12,5" gives colour 255 and elevation 12.5, but
    // rotation 0, no gradient and gradient colour 0.
    QStringList t = text.split(QLatin1Char(';'));
    while (t.size() < 5) t << QString();
    // Val knows only the point as decimal sign, hence the exchange, made on a copy because replace
    // changes the string itself.
    auto zahl = [](const QString& s) { return s.trimmed().isEmpty() ? 0.0 : vb::Val(QString(s).replace(QLatin1Char(','), QLatin1Char('.'))); };
    Stil s;
    s.Hintergrundfarbe = quint32(zahl(t[0]));
    s.Blickwinkel = zahl(t[1]);
    s.Rotation = zahl(t[2]);
    const QString v = t[3].trimmed();
    // Numbers count as well: "-1" is true, while "Falsch" has no leading number, gives 0 and so is
    // false.
    s.Farbverlauf = v.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0 || v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
        || (zahl(v) != 0);
    s.Verlaufsfarbe = quint32(zahl(t[4]));
    return s;
}

QString stilText(const Stil& s)
{
    // Seven significant digits are kept: 12.5 becomes "12,5", 33.33333333 becomes "33,33333".
    auto winkel = [](double w) { return QString::number(w, 'g', 7).replace(QLatin1Char('.'), QLatin1Char(',')); };
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(s.Hintergrundfarbe)
        .arg(winkel(s.Blickwinkel), winkel(s.Rotation), s.Farbverlauf ? QStringLiteral("Wahr") : QStringLiteral("Falsch"))
        .arg(s.Verlaufsfarbe);
}

QList<int> ansichtAusText(const QString& text, int teile)
{
    const QStringList t = text.split(QLatin1Char(';'));
    QList<int> werte;
    // The result has exactly `teile` entries, surplus parts being ignored: "30;;7" with four gives
    // 30, 0, 7, 0. Decimals are cut off, not rounded.
    for (int i = 0; i < teile; ++i) werte << (i < t.size() && !t[i].trimmed().isEmpty() ? int(vb::Val(t[i].trimmed())) : 0);
    return werte;
}

} // namespace chart
