#pragma once
// What a business chart shows, apart from how it is drawn: a grid of values whose rows are the
// series and whose columns the categories, their labels, the chart type code, title, legend,
// value labels, font size and the style (backdrop and 3-D view).
#include <QList>
#include <QString>
#include <QStringList>

namespace chart {

// The 27 chart type codes, in the order of the type chooser ("3D Bar" is 0).
QStringList Diagrammtypen();

struct Stil {
    quint32 Hintergrundfarbe = 16777215;   // RGB as the settings store it (red in the low byte)
    double Blickwinkel = 30;
    double Rotation = 60;
    bool Farbverlauf = false;
    quint32 Verlaufsfarbe = 8421504;
    bool operator==(const Stil&) const = default;
};
// "Vorgaben": colour;elevation;rotation;gradient;colour. An empty text gives the defaults; a
// shorter one leaves the missing values 0 (False), as does a part that is no number.
Stil stilAusText(const QString& text);
QString stilText(const Stil& s);

struct Modell {
    int Typ = 0;
    QString Titel;
    QStringList Reihen;        // series labels (rows)
    QStringList Kategorien;    // category labels (columns)
    QList<QList<double>> Werte;   // [row][column]
    bool Legende = true;
    bool Wertanzeige = false;
    QString Wertformat;        // format of the value labels (the runtime's Format language)
    double Schriftgroesse = 9;
    bool operator==(const Modell&) const = default;

    int zeilen() const { return int(Werte.size()); }
    int spalten() const { return Werte.isEmpty() ? int(Kategorien.size()) : int(Werte.first().size()); }
};

// The leading number of each ";" part; a missing or empty part counts as 0.
QList<int> ansichtAusText(const QString& text, int teile);

} // namespace chart
