#pragma once
// The business chart control: draws a chart model with Qt Charts. Each row of the model is a
// series, each column a category. The 3-D types draw as their flat counterparts (Qt Charts has
// no 3-D view; elevation and rotation are kept but not drawn), the types Qt Charts lacks (hi-lo,
// Gantt, surface, contour) as bars. Every style but the pie shows the categories along an axis (a
// polar chart at its spokes), a pie names them in its legend; there each row is a pie of its own,
// named above it by the row, each column in the same colour in every pie. The value labels are the control's
// own: each value as the model gives it, its sign included, in the model's value format, whole, in
// the model's font size, inside the plot area, at its own point and apart from every other text.
// The legend is the control's own too: the series' below the title, in rows and columns where one
// row does not hold it, each name whole; a pie's slices' at its right, in columns.
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QWidget>

#include "platform/chart/modell.h"

class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsTextItem;
class QGraphicsSimpleTextItem;
class QPainter;
class QPieSeries;

namespace chart {

class Markenleger;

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
    // Paints the chart laid out for a picture of that size, as `bild` does.
    void malen(QPainter& p, const QSize& groesse) const;

    QChart* diagramm() const;

signals:
    void geklickt();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // (Lays out the value labels of every chart but a pie.)
    friend class Markenleger;

    void stilAnwenden();
    // Lays out what the control draws itself around Qt Charts' plot: the legend, a polar chart's
    // spoke names, the axes' names and figures, the value labels; whenever the plot area moves.
    void auslegen() const;
    // The series' legend and a polar chart's names, made anew for each chart.
    void legendeAnlegen(QChart* c);
    void legendeSetzen() const;
    void tortenlegendeSetzen() const;
    // The chart's own legend holds no entry: it keeps the room of ours (and of a polar chart's
    // names) between the title and the plot.
    void bandSetzen(double hoehe) const;
    // The columns' names below the plot (the axis would cut them, or leave them out where they run
    // into each other), horizontal bars' at its left, and around a polar chart.
    void namenAnlegen(QChart* c);
    void namenSetzen() const;
    void zeilennamenSetzen() const;
    // The amount axis's range and steps: see the definition.
    void wertachseEinpassen() const;
    void speichenAnlegen(QChart* c);
    void speichenSetzen() const;
    int ringeSetzen(bool marken, bool fernVonMarken = true) const;
    // The value labels of the model, made anew for each chart.
    void wertmarkenAnlegen(QChart* c);
    // (`nurNullen`: the other labels stand where the last time placed them.)
    void wertmarkenSetzen(bool nurNullen = false) const;
    // Each row's pie in a place of its own (`zelle`): the pie in `torte`, its row's name above it.
    struct Tortenplatz {
        QRectF zelle, torte;
    };
    // (Whether the pies of nothing made room for the others: see there.)
    bool tortenSetzen(bool leereSchmal = false) const;
    // Every pie's labels (`wertmarkenSetzen` for pies).
    void tortenWertmarkenSetzen() const;
    void tortenmarkenSetzen(QPieSeries* p, const Tortenplatz& platz, QList<QRectF>& belegt) const;
    double tortenmarkenLegen(QPieSeries* p, const Tortenplatz& platz, double groesse, QList<QRectF>& belegt) const;
    QList<QGraphicsTextItem*> m_tortennamen;        // the pies' names, one for each row
    mutable QList<Tortenplatz> m_tortenplaetze;     // and their places as last laid out

    struct Wertmarke {
        QGraphicsSimpleTextItem* text;
        QAbstractSeries* reihe;
        int satz;     // the bar set or series of its value
        int punkt;    // its category
        double wert;
        QGraphicsLineItem* linie;   // back to a pie's slice from a label that moved off it
        QGraphicsLineItem* knick = nullptr;   // and its first piece, where that line bends (see there)
    };
    QList<Wertmarke> m_marken;
    // Where each label but a zero's was last placed (an empty place: none), whether a line leads it
    // back to its point, and whether it was laid across for want of room upright.
    struct Markenplatz {
        QRectF r;
        bool gefuehrt = false, quergelegt = false;
    };
    mutable QHash<const QGraphicsSimpleTextItem*, Markenplatz> m_markenplaetze;

    struct Legendeneintrag {
        QGraphicsRectItem* marke;
        QGraphicsTextItem* text;
    };
    QList<Legendeneintrag> m_legende;
    QList<QGraphicsTextItem*> m_namen;      // the columns' names below the plot
    QList<QGraphicsTextItem*> m_zeilennamen;   // horizontal bars' names at the left of the plot
    mutable QList<bool> m_zeilenBenannt;      // and the rows that show theirs
    QList<QGraphicsTextItem*> m_speichen;   // a polar chart's names, one at each spoke
    QList<QGraphicsTextItem*> m_radien;     // and the amounts of its rings
    QMargins m_rand;                         // the chart's own margins
    mutable double m_legendenRaum = 0;       // the height the legend takes below the title
    mutable int m_polarOben = 0;             // a polar chart's room above its names, below the legend
    mutable QRectF m_polarRaum;              // a polar chart's room for its circle and names
    mutable QSizeF m_polarFuer;              // and the chart's size and legend it was found for
    mutable double m_polarLegendeFuer = -1;
    mutable bool m_imAuslegen = false;
    mutable bool m_nochmals = false;   // laid out once more for the plot's width it took
    mutable QRectF m_ausgelegt, m_ausgelegtePlotflaeche;   // the chart and its plot as last laid out

    QChartView* m_ansicht = nullptr;
    Modell m_modell;
    Stil m_stil;
};

// The colour as stored (red in the low byte) and back.
QColor farbe(quint32 rgb);
quint32 rgbWert(const QColor& c);

} // namespace chart
