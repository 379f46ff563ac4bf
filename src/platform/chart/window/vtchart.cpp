#include "platform/chart/window/vtchart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>
#include <QFontMetricsF>
#include <QLocale>
#include <QVBoxLayout>

namespace chart {

namespace {

enum class Art { Balken, Quer, Linie, Flaeche, Stufe, Kombination, Torte, Ring, Punkte, Polar };

Art artVon(int typ)
{
    switch (typ) {
    case 2: case 3: return Art::Linie;
    case 4: case 5: return Art::Flaeche;
    case 6: case 7: return Art::Stufe;
    case 8: case 9: return Art::Kombination;
    case 10: case 11: return Art::Quer;
    case 13: case 14: return Art::Torte;
    case 15: return Art::Ring;
    case 16: case 19: case 25: case 26: return Art::Punkte;
    case 17: case 18: return Art::Polar;
    default: return Art::Balken;
    }
}

QString reihenName(const Modell& m, int i) { return i < m.Reihen.size() ? m.Reihen[i] : QString(); }
QString kategorie(const Modell& m, int j) { return j < m.Kategorien.size() ? m.Kategorien[j] : QString(); }

QLineSeries* linie(const Modell& m, int i, bool stufe)
{
    auto* s = new QLineSeries;
    s->setName(reihenName(m, i));
    const auto& w = m.Werte[i];
    for (int j = 0; j < w.size(); ++j) {
        if (stufe && j > 0) s->append(j, w[j - 1]);
        s->append(j, w[j]);
    }
    s->setPointLabelsVisible(m.Wertanzeige);
    s->setPointLabelsFormat(QStringLiteral("@yPoint"));
    return s;
}

void achsen(QChart* c, QAbstractSeries* s, const Modell& m, bool quer)
{
    QFont f = c->font();
    f.setPointSizeF(m.Schriftgroesse);
    auto* kat = new QBarCategoryAxis;
    for (int j = 0; j < m.spalten(); ++j) kat->append(kategorie(m, j).isEmpty() ? QString(j + 1, QChar(0x200B)) : kategorie(m, j));
    kat->setLabelsFont(f);
    auto* wert = new QValueAxis;
    wert->setLabelsFont(f);
    wert->setLabelFormat(QStringLiteral("%.2f"));
    c->addAxis(kat, quer ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(wert, quer ? Qt::AlignBottom : Qt::AlignLeft);
    s->attachAxis(kat);
    s->attachAxis(wert);
}

// Category names that do not fit side by side stand upright, so that they show whole ("Jan" …
// "Dez", an account's name) instead of being cut to "…".
// A name with blanks may take two lines, split where its longer line is shortest.
QString zweiZeilig(const QString& t, const QFontMetricsF& fm, double& breite)
{
    breite = fm.horizontalAdvance(t);
    QString beste = t;
    for (int i = t.indexOf(u' '); i > 0; i = t.indexOf(u' ', i + 1)) {
        const double b = std::max(fm.horizontalAdvance(t.left(i)), fm.horizontalAdvance(t.mid(i + 1)));
        if (b < breite) {
            breite = b;
            beste = t.left(i) + QStringLiteral("<br>") + t.mid(i + 1);
        }
    }
    return beste;
}

const char* const kNamen = "torvalaKategorien";

void kategorienAusrichten(QChart* c)
{
    const QRectF flaeche = c->plotArea();
    for (QAbstractAxis* a : c->axes(Qt::Horizontal)) {
        auto* k = qobject_cast<QBarCategoryAxis*>(a);
        if (!k || k->count() == 0 || flaeche.width() <= 0) continue;
        if (!k->property(kNamen).isValid()) k->setProperty(kNamen, k->categories());
        const QStringList namen = k->property(kNamen).toStringList();
        const QFontMetricsF fm(k->labelsFont());
        const double platz = flaeche.width() / namen.size() - fm.averageCharWidth();
        // Across while every name fits its category on one line or two; else upright, where a name
        // may take a good part of the chart's height and only a longer one is shortened.
        // (The chart gives its axis at most about half the room below title and legend.)
        const double hoehe = (c->size().height() - flaeche.top()) * 0.4;
        QStringList quer, hoch;
        bool passt = true;
        for (const QString& t : namen) {
            double zweite = 0;
            const QString z = zweiZeilig(t, fm, zweite);
            const double eine = fm.horizontalAdvance(t);
            quer << (eine <= platz ? t : z);
            passt = passt && std::min(eine, zweite) <= platz;
            hoch << (zweite <= hoehe ? z : fm.elidedText(t, Qt::ElideRight, hoehe));
        }
        const int winkel = passt ? 0 : -90;
        QStringList gezeigt = passt ? quer : hoch;
        // The axis takes each text once: two names shortened alike differ by an invisible mark.
        for (int i = 1; i < gezeigt.size(); ++i)
            while (gezeigt.indexOf(gezeigt[i]) < i) gezeigt[i] += QChar(0x200B);
        // The axis' own shortening knows no line breaks.
        if (k->truncateLabels()) k->setTruncateLabels(false);
        if (k->labelsAngle() != winkel) k->setLabelsAngle(winkel);
        if (k->categories() != gezeigt) k->setCategories(gezeigt);
    }
}

} // namespace

QColor farbe(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }
quint32 rgbWert(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

VtChart::VtChart(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_ansicht = new QChartView(new QChart, this);
    m_ansicht->setRenderHint(QPainter::Antialiasing);
    m_ansicht->viewport()->installEventFilter(this);
    l->addWidget(m_ansicht);
    setFocusPolicy(Qt::StrongFocus);
}

VtChart::~VtChart() = default;

QChart* VtChart::diagramm() const { return m_ansicht->chart(); }

void VtChart::setModell(const Modell& m)
{
    m_modell = m;
    const Art art = artVon(m.Typ);
    QChart* c = art == Art::Polar ? new QPolarChart : new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    // Figures on the axes and at the points as the program writes amounts: 31.835,00.
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->setLocalizeNumbers(true);
    QFont titel = c->titleFont();
    titel.setPointSizeF(m.Schriftgroesse * 1.5);
    c->setTitleFont(titel);
    c->setTitle(m.Titel);
    QFont legende = c->legend()->font();
    legende.setPointSizeF(m.Schriftgroesse * 0.8);
    c->legend()->setFont(legende);
    c->legend()->setVisible(m.Legende);

    if (art == Art::Balken || art == Art::Quer || art == Art::Kombination) {
        QAbstractBarSeries* s = art == Art::Quer ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        const int balken = art == Art::Kombination && m.zeilen() > 1 ? m.zeilen() - 1 : m.zeilen();
        for (int i = 0; i < balken; ++i) {
            auto* set = new QBarSet(reihenName(m, i));
            for (double v : m.Werte[i]) set->append(v);
            s->append(set);
        }
        s->setLabelsVisible(m.Wertanzeige);
        c->addSeries(s);
        achsen(c, s, m, art == Art::Quer);
        if (balken < m.zeilen()) {
            QLineSeries* l = linie(m, balken, false);
            c->addSeries(l);
            for (QAbstractAxis* a : c->axes()) l->attachAxis(a);
        }
    } else if (art == Art::Torte || art == Art::Ring) {
        // A pie shows one series: the first row.
        auto* s = new QPieSeries;
        if (m.zeilen() > 0)
            for (int j = 0; j < m.spalten(); ++j) s->append(kategorie(m, j), m.Werte[0][j]);
        if (art == Art::Ring) s->setHoleSize(0.35);
        s->setLabelsVisible(m.Wertanzeige);
        c->addSeries(s);
    } else {
        for (int i = 0; i < m.zeilen(); ++i) {
            QAbstractSeries* s = nullptr;
            if (art == Art::Punkte) {
                auto* p = new QScatterSeries;
                p->setName(reihenName(m, i));
                for (int j = 0; j < m.Werte[i].size(); ++j) p->append(j, m.Werte[i][j]);
                p->setPointLabelsVisible(m.Wertanzeige);
                s = p;
            } else if (art == Art::Flaeche) {
                auto* a = new QAreaSeries(linie(m, i, false));
                a->setName(reihenName(m, i));
                a->setPointLabelsVisible(m.Wertanzeige);
                s = a;
            } else {
                s = linie(m, i, art == Art::Stufe);
            }
            c->addSeries(s);
        }
        c->createDefaultAxes();
        QFont f = c->font();
        f.setPointSizeF(m.Schriftgroesse);
        for (QAbstractAxis* a : c->axes()) a->setLabelsFont(f);
    }
    connect(c, &QChart::plotAreaChanged, c, [c] { kategorienAusrichten(c); });
    QChart* alt = m_ansicht->chart();
    m_ansicht->setChart(c);
    delete alt;
    kategorienAusrichten(c);
    stilAnwenden();
}

Modell VtChart::gezeichnet() const
{
    Modell m = m_modell;
    m.Reihen.clear();
    m.Werte.clear();
    m.Kategorien.clear();
    QChart* c = diagramm();
    m.Titel = c->title();
    m.Legende = c->legend()->isVisible();
    for (QAbstractAxis* a : c->axes())
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a))
            for (const QString& t : k->property(kNamen).isValid() ? k->property(kNamen).toStringList() : k->categories())
                m.Kategorien << (t.trimmed().isEmpty() || t.at(0) == QChar(0x200B) ? QString() : t);
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets()) {
                m.Reihen << set->label();
                QList<double> z;
                for (int j = 0; j < set->count(); ++j) z << set->at(j);
                m.Werte << z;
            }
        } else if (auto* l = qobject_cast<QXYSeries*>(s)) {
            m.Reihen << l->name();
            QList<double> z;
            for (const QPointF& p : l->points()) z << p.y();
            m.Werte << z;
        } else if (auto* p = qobject_cast<QPieSeries*>(s)) {
            QList<double> z;
            for (QPieSlice* sl : p->slices()) m.Kategorien << sl->label(), z << sl->value();
            m.Werte << z;
        }
    }
    return m;
}

void VtChart::setStil(const Stil& s)
{
    m_stil = s;
    stilAnwenden();
}

void VtChart::stilAnwenden()
{
    QChart* c = diagramm();
    if (m_stil.Farbverlauf) {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, farbe(m_stil.Hintergrundfarbe));
        g.setColorAt(1, farbe(m_stil.Verlaufsfarbe));
        c->setBackgroundBrush(g);
    } else {
        c->setBackgroundBrush(farbe(m_stil.Hintergrundfarbe));
    }
}

QImage VtChart::bild(const QSize& groesse) const
{
    QImage img(groesse, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QChart* c = diagramm();
    const QRectF alt = c->geometry();
    c->resize(groesse);
    // Lay out for the picture's size before painting.
    QGraphicsScene* szene = c->scene();
    if (szene) szene->render(&p, QRectF(QPointF(0, 0), groesse), c->sceneBoundingRect());
    c->setGeometry(alt);
    return img;
}

void VtChart::mousePressEvent(QMouseEvent* e)
{
    emit geklickt();
    QWidget::mousePressEvent(e);
}

bool VtChart::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_ansicht->viewport() && e->type() == QEvent::MouseButtonPress) {
        setFocus(Qt::MouseFocusReason);
        emit geklickt();
    }
    return QWidget::eventFilter(o, e);
}

} // namespace chart
