#pragma once
// The business chart control: draws a chart model with Qt Charts. Each row of the model is a
// series, each column a category. The 3-D types draw as their flat counterparts (Qt Charts has
// no 3-D view; elevation and rotation are kept but not drawn), the types Qt Charts lacks (hi-lo,
// Gantt, surface, contour) as bars. Every style but the pie shows the categories along an axis, a
// pie names them in its legend. The value labels are the control's own: each value in the model's
// value format, whole, in the model's font size, inside the plot area and apart from every other
// text.
#include <QImage>
#include <QWidget>

#include "platform/chart/modell.h"

class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QPieSeries;

namespace chart {

class VtChart : public QWidget {
    Q_OBJECT
public:
    explicit VtChart(QWidget* parent = nullptr);
    ~VtChart() override;

    // Builds the chart anew from the model (repaint once, at the end).
    void setModell(const Modell& m);
    const Modell& modell() const { return m_modell; }
    // The model as the drawn chart holds it: series, categories and values read back.
    Modell gezeichnet() const;

    void setStil(const Stil& s);
    const Stil& stil() const { return m_stil; }

    // The chart as a picture of the given size in pixels, for printing.
    QImage bild(const QSize& groesse) const;

    QChart* diagramm() const;

signals:
    void geklickt();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void stilAnwenden();
    // The value labels of the model, made anew for each chart, placed whenever its plot area moves.
    void wertmarkenAnlegen(QChart* c);
    void wertmarkenSetzen() const;
    void tortenmarkenSetzen(QPieSeries* p, const QRectF& flaeche) const;

    struct Wertmarke {
        QGraphicsSimpleTextItem* text;
        QAbstractSeries* reihe;
        int satz;     // the bar set or series of its value
        int punkt;    // its category
        double wert;
        QGraphicsLineItem* linie;   // back to a pie's slice from a label that moved off it
    };
    QList<Wertmarke> m_marken;

    QChartView* m_ansicht = nullptr;
    Modell m_modell;
    Stil m_stil;
};

// The colour as stored (red in the low byte) and back.
QColor farbe(quint32 rgb);
quint32 rgbWert(const QColor& c);

} // namespace chart
