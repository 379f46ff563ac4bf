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
#include <QPieSlice>
#include <QtMath>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QMap>
#include <QPen>
#include <QVBoxLayout>
#include <QGraphicsLayout>
#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/vb/format.h"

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

const char* const kStufe = "torvalaStufe";

QString reihenName(const Modell& m, int i) { return i < m.Reihen.size() ? m.Reihen[i] : QString(); }
QString kategorie(const Modell& m, int j) { return j < m.Kategorien.size() ? m.Kategorien[j] : QString(); }

// A step holds its value over the whole width of its category.
QLineSeries* linie(const Modell& m, int i, bool stufe)
{
    auto* s = new QLineSeries;
    s->setName(reihenName(m, i));
    const auto& w = m.Werte[i];
    for (int j = 0; j < w.size(); ++j) {
        if (stufe) s->append(j - 0.5, w[j]), s->append(j + 0.5, w[j]);
        else s->append(j, w[j]);
    }
    if (stufe) s->setProperty(kStufe, true);
    return s;
}

QFont achsenschrift(QChart* c, const Modell& m)
{
    QFont f = c->font();
    f.setPointSizeF(m.Schriftgroesse);
    return f;
}

// The categories' names as an axis takes them: each once, an empty one as an invisible mark.
QStringList kategorienamen(const Modell& m)
{
    QStringList namen;
    for (int j = 0; j < m.spalten(); ++j) namen << (kategorie(m, j).isEmpty() ? QString(j + 1, QChar(0x200B)) : kategorie(m, j));
    return namen;
}

const char* const kWerte = "torvalaWerte";   // the least and the greatest value an amount axis shows

// Figures on the value axis as the program writes amounts: 1.234.631,30. The axis runs from zero
// (or the least value below it) to the greatest value, in round steps.
QValueAxis* wertachse(const QFont& f, const Modell& m)
{
    auto* wert = new QValueAxis;
    wert->setLabelsFont(f);
    wert->setLabelFormat(QStringLiteral("%.2f"));
    double lo = 0, hi = 0;
    for (const QList<double>& zeile : m.Werte)
        for (const double v : zeile) lo = std::min(lo, v), hi = std::max(hi, v);
    if (hi <= lo) hi = lo + 1;
    wert->setRange(lo, hi);
    wert->applyNiceNumbers();
    wert->setProperty(kWerte, QPointF(lo, hi));
    return wert;
}

// The columns' names along the category axis, the amounts along the value axis; lines, areas,
// steps and points stand at the middle of their category, as bars do.
void achsen(QChart* c, const QList<QAbstractSeries*>& reihen, const Modell& m, bool quer)
{
    const QFont f = achsenschrift(c, m);
    auto* kat = new QBarCategoryAxis;
    kat->append(kategorienamen(m));
    kat->setLabelsFont(f);
    QValueAxis* wert = wertachse(f, m);
    c->addAxis(kat, quer ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(wert, quer ? Qt::AlignBottom : Qt::AlignLeft);
    for (QAbstractSeries* s : reihen) {
        s->attachAxis(kat);
        s->attachAxis(wert);
    }
}

// Around a polar chart the columns' names, each at its spoke; the amounts along the radius.
void polarAchsen(QPolarChart* c, const QList<QAbstractSeries*>& reihen, const Modell& m)
{
    const QFont f = achsenschrift(c, m);
    auto* winkel = new QCategoryAxis;
    winkel->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    winkel->setStartValue(-1);
    const QStringList namen = kategorienamen(m);
    for (int j = 0; j < namen.size(); ++j) winkel->append(namen[j], j);
    winkel->setRange(0, std::max<qsizetype>(1, namen.size()));
    winkel->setLabelsFont(f);
    QValueAxis* wert = wertachse(f, m);
    c->addAxis(winkel, QPolarChart::PolarOrientationAngular);
    c->addAxis(wert, QPolarChart::PolarOrientationRadial);
    for (QAbstractSeries* s : reihen) {
        s->attachAxis(winkel);
        s->attachAxis(wert);
    }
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

// An amount axis across the chart whose figures would run into each other takes fewer steps, each
// a 1, 2 or 5 times a power of ten, rather than let the chart cut them ("80.00…").
void wertachseEinpassen(QChart* c)
{
    const double breite = c->plotArea().width();
    for (QAbstractAxis* a : c->axes(Qt::Horizontal)) {
        auto* w = qobject_cast<QValueAxis*>(a);
        if (!w || !w->property(kWerte).isValid() || breite <= 0) continue;
        const QPointF werte = w->property(kWerte).toPointF();
        const QFontMetricsF fm(w->labelsFont());
        const QLocale deutsch(QLocale::German, QLocale::Germany);
        const auto figur = [&](double v) { return fm.horizontalAdvance(deutsch.toString(v, 'f', 2)); };
        double von = 0, bis = 0;
        int schritte = 0;
        for (int n = 5; n >= 1; --n) {
            const double roh = (werte.y() - werte.x()) / n;
            const double zehn = std::pow(10.0, std::floor(std::log10(roh)));
            double schritt = 10 * zehn;
            for (const double f : {1.0, 2.0, 5.0})
                if (f * zehn >= roh * (1 - 1e-9)) {
                    schritt = f * zehn;
                    break;
                }
            von = std::floor(werte.x() / schritt + 1e-9) * schritt;
            bis = std::ceil(werte.y() / schritt - 1e-9) * schritt;
            schritte = int(std::lround((bis - von) / schritt));
            if (schritte > 5) continue;
            bool passt = true;
            for (int i = 0; i < schritte && passt; ++i)
                passt = (figur(von + i * schritt) + figur(von + (i + 1) * schritt)) / 2 + fm.averageCharWidth() <= breite / schritte;
            if (passt) break;
        }
        if (w->min() != von || w->max() != bis) w->setRange(von, bis);
        if (w->tickCount() != schritte + 1) w->setTickCount(schritte + 1);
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
        c->addSeries(s);
        achsen(c, {s}, m, art == Art::Quer);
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
        // Its legend names the slices, one under the other beside it, where a name has the room a
        // row of them across the chart would not leave it.
        c->legend()->setAlignment(Qt::AlignRight);
        c->addSeries(s);
    } else {
        QList<QAbstractSeries*> reihen;
        for (int i = 0; i < m.zeilen(); ++i) {
            QAbstractSeries* s = nullptr;
            if (art == Art::Punkte) {
                auto* p = new QScatterSeries;
                p->setName(reihenName(m, i));
                for (int j = 0; j < m.Werte[i].size(); ++j) p->append(j, m.Werte[i][j]);
                s = p;
            } else if (art == Art::Flaeche) {
                // Filled between the line and zero, so that a value below zero shows as such.
                auto* null = new QLineSeries;
                for (int j = 0; j < m.Werte[i].size(); ++j) null->append(j, 0);
                auto* a = new QAreaSeries(linie(m, i, false), null);
                a->setName(reihenName(m, i));
                s = a;
            } else {
                s = linie(m, i, art == Art::Stufe);
            }
            c->addSeries(s);
            reihen << s;
        }
        if (art == Art::Polar) polarAchsen(static_cast<QPolarChart*>(c), reihen, m);
        else achsen(c, reihen, m, false);
    }
    connect(c, &QChart::plotAreaChanged, c, [c] {
        kategorienAusrichten(c);
        wertachseEinpassen(c);
    });
    QChart* alt = m_ansicht->chart();
    m_ansicht->setChart(c);
    m_marken.clear();   // they went with the old chart
    delete alt;
    kategorienAusrichten(c);
    wertachseEinpassen(c);
    wertmarkenAnlegen(c);
    stilAnwenden();
}

// Qt Charts writes its labels in a number format of its own ("1,23463E+06"), cuts them at the
// plot area and lets them run into each other; the chart's labels are therefore items of its
// own, one per value.
void VtChart::wertmarkenAnlegen(QChart* c)
{
    if (!m_modell.Wertanzeige) return;
    const QFont f = achsenschrift(c, m_modell);
    auto anlegen = [&](QAbstractSeries* s, int satz, int punkt, double w) -> Wertmarke& {
        auto* t = new QGraphicsSimpleTextItem(m_modell.Wertformat.isEmpty() ? vb::Format(w) : vb::Format(w, m_modell.Wertformat), c);
        t->setFont(f);
        t->setZValue(100);   // over bars, lines and axes
        m_marken << Wertmarke{t, s, satz, punkt, w, nullptr};
        return m_marken.last();
    };
    // The rows of the model in the order the series were made.
    int zeile = 0;
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            const QList<QBarSet*> saetze = b->barSets();
            for (int i = 0; i < saetze.size(); ++i, ++zeile)
                for (int j = 0; j < saetze[i]->count(); ++j) anlegen(s, i, j, saetze[i]->at(j));
        } else if (auto* p = qobject_cast<QPieSeries*>(s)) {
            const QList<QPieSlice*> stuecke = p->slices();
            for (int j = 0; j < stuecke.size(); ++j) {
                auto* l = new QGraphicsLineItem(c);
                l->setPen(QPen(QColor(120, 120, 120), 0.8));
                l->setZValue(99);
                l->setVisible(false);
                anlegen(s, 0, j, stuecke[j]->value()).linie = l;
            }
            ++zeile;
        } else if (zeile < m_modell.zeilen()) {
            const QList<double>& w = m_modell.Werte[zeile];
            for (int j = 0; j < w.size(); ++j) anlegen(s, zeile, j, w[j]);
            ++zeile;
        }
    }
    if (m_marken.isEmpty()) return;
    // Placed at once when the plot area moves, and again once the axes beside it have their places.
    connect(c, &QChart::plotAreaChanged, this, &VtChart::wertmarkenSetzen);
    connect(c, &QChart::plotAreaChanged, this, &VtChart::wertmarkenSetzen, Qt::QueuedConnection);
    wertmarkenSetzen();
}

namespace {

// The room kept between a label and any other text; along its line a label keeps a word's room
// more, so that two figures in a row never read as one.
constexpr double kLuft = 4;

QSizeF luftUm(bool aufrecht, const QFontMetricsF& fm)
{
    const double wort = 2 * fm.averageCharWidth();
    return aufrecht ? QSizeF(kLuft, wort) : QSizeF(wort, kLuft);
}

// The place nearest to `r` along `weg`, either way but forward first and back no further than
// `zurueck`, where it keeps `luft` from every rectangle of `belegt` and lies within `innen`. None: an
// empty rectangle.
QRectF freierPlatz(const QRectF& r, const QPointF& weg, const QList<QRectF>& belegt, const QRectF& innen, const QSizeF& luft,
                   double zurueck = std::numeric_limits<double>::infinity())
{
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    constexpr double eps = 1e-6;
    double smin = -unendlich, smax = unendlich;
    const auto rand = [&](double d, double lo, double hi, double innenLo, double innenHi) {
        if (std::abs(d) < eps) {
            if (lo < innenLo - 0.01 || hi > innenHi + 0.01) smin = unendlich;
            return;
        }
        const double a = (innenLo - lo) / d, b = (innenHi - hi) / d;
        smin = std::max(smin, std::min(a, b));
        smax = std::min(smax, std::max(a, b));
    };
    rand(weg.x(), r.left(), r.right(), innen.left(), innen.right());
    rand(weg.y(), r.top(), r.bottom(), innen.top(), innen.bottom());
    if (smin > smax) return {};
    // The stretches of the way on which the label would come too near a rectangle (open at both ends).
    QList<std::pair<double, double>> gesperrt;
    const auto ueber = [&](double d, double lo, double hi, double bLo, double bHi) -> std::pair<double, double> {
        if (std::abs(d) < eps) return lo < bHi && hi > bLo ? std::pair(-unendlich, unendlich) : std::pair(1.0, -1.0);
        const double a = (bLo - hi) / d, b = (bHi - lo) / d;
        return {std::min(a, b), std::max(a, b)};
    };
    for (const QRectF& b0 : belegt) {
        const QRectF b = b0.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
        const auto [x0, x1] = ueber(weg.x(), r.left(), r.right(), b.left(), b.right());
        const auto [y0, y1] = ueber(weg.y(), r.top(), r.bottom(), b.top(), b.bottom());
        if (const double lo = std::max(x0, y0), hi = std::min(x1, y1); lo < hi) gesperrt.push_back({lo, hi});
    }
    std::sort(gesperrt.begin(), gesperrt.end());
    QList<std::pair<double, double>> zusammen;
    for (const auto& g : gesperrt) {
        if (!zusammen.isEmpty() && g.first < zusammen.last().second - eps) zusammen.last().second = std::max(zusammen.last().second, g.second);
        else zusammen << g;
    }
    // The first free place forward and the first one back; going back costs more.
    const auto frei = [&](double s, bool vor) {
        for (const auto& [lo, hi] : zusammen)
            if (s > lo + eps && s < hi - eps) s = vor ? hi : lo;
        return s;
    };
    double beste = 0, kosten = unendlich;
    if (const double vor = frei(std::max(0.0, smin), true); vor <= smax + eps) beste = vor, kosten = vor;
    if (const double z = frei(std::min(0.0, smax), false); z >= std::max(smin, -zurueck) - eps && -1.5 * z < kosten) beste = z, kosten = -1.5 * z;
    if (!std::isfinite(kosten)) return {};
    return r.translated(weg * std::clamp(beste, smin, smax));
}

} // namespace

// A pie's value labels stand at their slices, just outside the pie where its slice's spoke leaves
// it, as far from the pie as the bars' labels from their bars. One whose place its neighbours
// took moves on outwards, then to either side, and a thin line leads back to its slice. The pie
// leaves a line's room above and below it for them; the slices' names are the legend's.
void VtChart::tortenmarkenSetzen(QPieSeries* p, const QRectF& flaeche) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const double halb = std::min(flaeche.width(), flaeche.height()) / 2;
    const double groesse = std::clamp((halb - fm.height() - 2 * kLuft) / halb, 0.3, 0.7);
    if (std::abs(p->pieSize() - groesse) > 1e-3) p->setPieSize(groesse);
    const QPointF mitte(flaeche.left() + flaeche.width() * p->horizontalPosition(), flaeche.top() + flaeche.height() * p->verticalPosition());
    const double radius = halb * p->pieSize();
    const auto abstand = [](const QRectF& r, const QPointF& q) {
        return std::hypot(q.x() - std::clamp(q.x(), r.left(), r.right()), q.y() - std::clamp(q.y(), r.top(), r.bottom()));
    };
    const auto frei = [&](const QRectF& r) { return abstand(r, mitte) >= radius + kLuft - 0.01; };
    // Out along `strahl` until clear of the pie (the way out only ever widens the distance).
    const auto hinaus = [&](QRectF r, const QPointF& strahl) {
        if (frei(r)) return r;
        double lo = 0, hi = radius + r.width() + r.height();
        for (int i = 0; i < 30; ++i) {
            const double m = (lo + hi) / 2;
            (frei(r.translated(strahl * m)) ? hi : lo) = m;
        }
        return r.translated(strahl * hi);
    };
    const QSizeF luft = luftUm(false, fm);
    const QRectF innen = flaeche.adjusted(-0.01, -0.01, 0.01, 0.01);
    QList<QRectF> belegt;
    for (const Wertmarke& w : m_marken) {
        QPieSlice* stueck = p->slices().value(w.punkt);
        if (!stueck) continue;
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        const QPointF strahl(std::sin(winkel), -std::cos(winkel));
        const QPointF rand = mitte + strahl * radius;
        QRectF start(QPointF(), w.text->boundingRect().size());
        start.moveCenter(rand);
        start = hinaus(start, strahl);
        // Sideways a step of half the label's breadth at a time, as long as the plot goes.
        const QPointF seite(-strahl.y(), strahl.x());
        const double schritt = std::max(2.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 2);
        QRectF r;
        for (int k = 0, drinnen = 1; r.isEmpty() && drinnen; ++k) {
            drinnen = 0;
            for (const int vorzeichen : {1, -1}) {
                QRectF q = hinaus(start.translated(seite * (vorzeichen * k * schritt)), strahl);
                if (!innen.intersects(q)) continue;
                drinnen = 1;
                if (q.width() <= flaeche.width()) q.moveLeft(std::clamp(q.left(), flaeche.left(), flaeche.right() - q.width()));
                if (q.height() <= flaeche.height()) q.moveTop(std::clamp(q.top(), flaeche.top(), flaeche.bottom() - q.height()));
                q = freierPlatz(q, strahl, belegt, flaeche, luft, 0);
                if (!q.isEmpty() && frei(q)) {
                    r = q;
                    break;
                }
                if (k == 0) break;
            }
        }
        w.text->setVisible(!r.isEmpty());
        // A pie of nothing but zeros draws no slice to lead from.
        const bool fern = !r.isEmpty() && p->sum() > 0 && abstand(r, rand) > 2 * kLuft;
        if (w.linie) w.linie->setVisible(fern);
        if (r.isEmpty()) continue;
        belegt << r;
        w.text->setRotation(0);
        w.text->setPos(r.topLeft());
        if (fern && w.linie)
            w.linie->setLine(QLineF(rand, QPointF(std::clamp(rand.x(), r.left(), r.right()), std::clamp(rand.y(), r.top(), r.bottom()))));
    }
}

// Each label beside its value, in the program font's size: over a bar or point (under one below
// zero), right of a horizontal bar (left below zero), next to a point of a polar chart. Labels
// wider than the room between two neighbours stand upright, those of lines side by side. A label
// keeps a little room from every other, and from the figures of the axes; where its place is taken
// it moves on away from its value (or back, where the plot ends), and only when that way is all
// taken, sideways: labels too close for their size stand staggered. They stay inside the plot
// area, clear of the title, the legend and the axes' labels, and nearer their own value than any
// other; one without such a place is left out.
void VtChart::wertmarkenSetzen() const
{
    if (m_marken.isEmpty()) return;
    QChart* c = diagramm();
    const QRectF flaeche = c->plotArea();
    if (flaeche.width() < 1 || flaeche.height() < 1) return;
    for (QAbstractSeries* s : c->series())
        if (auto* p = qobject_cast<QPieSeries*>(s)) return tortenmarkenSetzen(p, flaeche);
    const Art art = artVon(m_modell.Typ);
    const bool quer = art == Art::Quer, polar = art == Art::Polar;
    const bool linien = art == Art::Linie || art == Art::Flaeche || art == Art::Stufe || art == Art::Punkte;
    // The bars of a category share its width as Qt Charts lays them out.
    double balkenbreite = 0.5;
    int saetze = 1;
    for (QAbstractSeries* s : c->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            balkenbreite = b->barWidth();
            saetze = std::max<int>(1, int(b->count()));
        }
    const QFontMetricsF fm(m_marken.first().text->font());

    struct Lage {
        QGraphicsSimpleTextItem* text;
        QRectF r;      // where it would stand
        QPointF weg;   // the way it moves on when that place is taken
        double quer;   // its place across that way, for the order of placing
        int satz;
        QPointF punkt;   // its value's point
        int punktNr;     // and category
    };
    QList<Lage> lagen;
    QList<double> spalten;   // where the labels of an upright chart stand side by side
    const int kategorien = std::max(1, m_modell.spalten());
    for (const Wertmarke& w : m_marken) {
        const QSizeF text = w.text->boundingRect().size();
        QRectF r(QPointF(), text);
        QPointF weg(0, w.wert >= 0 ? -1 : 1);
        QPointF anker;
        if (auto* b = qobject_cast<QAbstractBarSeries*>(w.reihe)) {
            const double lage = w.punkt - balkenbreite / 2 + (w.satz + 0.5) * balkenbreite / saetze;
            anker = c->mapToPosition(quer ? QPointF(w.wert, lage) : QPointF(lage, w.wert), b);
        } else {
            anker = c->mapToPosition(QPointF(w.punkt, w.wert), w.reihe);
        }
        if (polar) {
            // Out along its spoke, also from a point at the middle.
            const double winkel = 2 * std::numbers::pi * w.punkt / kategorien;
            const QPointF strahl(std::sin(winkel), -std::cos(winkel));
            r.moveCenter(anker + QPointF(strahl.x() * (text.width() / 2 + kLuft), strahl.y() * (text.height() / 2 + kLuft)));
            weg = strahl;
        } else if (quer) {
            r.moveCenter(anker);
            if (w.wert >= 0) r.moveLeft(anker.x() + kLuft);
            else r.moveRight(anker.x() - kLuft);
            weg = QPointF(w.wert >= 0 ? 1 : -1, 0);
        } else {
            r.moveCenter(anker);
            spalten << anker.x();
        }
        lagen << Lage{w.text, r, weg, quer ? anker.y() : anker.x(), w.satz, anker, w.punkt};
    }

    // Upright where the widest label does not fit between two neighbours.
    bool aufrecht = false;
    if (!quer && !polar) {
        std::sort(spalten.begin(), spalten.end());
        double abstand = flaeche.width();
        for (qsizetype i = 1; i < spalten.size(); ++i)
            if (spalten[i] - spalten[i - 1] > 0.5) abstand = std::min(abstand, spalten[i] - spalten[i - 1]);
        double breiteste = 0;
        for (const Lage& l : lagen) breiteste = std::max(breiteste, l.r.width());
        aufrecht = breiteste + luftUm(false, fm).width() > abstand;
        const int reihen = linien ? std::max(1, m_modell.zeilen()) : 1;
        for (Lage& l : lagen) {
            QPointF anker = l.r.center();
            if (aufrecht) {
                l.r = QRectF(QPointF(), l.r.size().transposed());
                // The upright labels of several lines stand side by side at their point, as bars do
                // (a bar's at its own bar).
                if (linien) anker.rx() += (l.satz - (reihen - 1) / 2.0) * (l.r.width() + kLuft);
                l.quer = anker.x();
            }
            l.r.moveCenter(anker);
            if (l.weg.y() < 0) l.r.moveBottom(anker.y() - kLuft);
            else l.r.moveTop(anker.y() + kLuft);
        }
    }
    // Neighbours one after the other, so that those too close stand staggered.
    if (!polar) std::stable_sort(lagen.begin(), lagen.end(), [](const Lage& a, const Lage& b) { return a.quer < b.quer; });

    // The texts the chart draws itself: the radius' figures of a polar chart, and around its circle
    // the columns' names. A polar chart draws its circle small, inside those names: its labels take
    // the room around the circle as well, as far as the ring of names goes (never up to the title).
    QRectF innen = flaeche;
    QList<QRectF> belegt;
    const std::function<void(QGraphicsItem*)> texte = [&](QGraphicsItem* i) {
        if (!i->isVisible() || i == c->legend()) return;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && !t->toPlainText().trimmed().isEmpty() && t->toPlainText() != c->title()) {
            const QRectF r = c->mapRectFromScene(t->sceneBoundingRect());
            if (polar || r.intersects(flaeche)) belegt << r;
            if (polar) innen |= r;
        }
        for (QGraphicsItem* k : i->childItems()) texte(k);
    };
    for (QGraphicsItem* i : c->childItems()) texte(i);

    const QSizeF luft = luftUm(aufrecht, fm);
    const auto hinein = [&](QRectF q) {
        if (q.width() <= innen.width()) q.moveLeft(std::clamp(q.left(), innen.left(), innen.right() - q.width()));
        if (q.height() <= innen.height()) q.moveTop(std::clamp(q.top(), innen.top(), innen.bottom() - q.height()));
        return q;
    };
    // A label moved aside stays nearer its own value than any other, or it would read as another
    // bar's or point's: across their way where the values stand side by side, all round in a polar
    // chart, where one outside the circle reads as the value of the spoke it is nearest.
    QList<double> anker;
    for (const Lage& l : lagen) anker << l.quer;
    std::sort(anker.begin(), anker.end());
    const auto abstand = [](const QRectF& r, const QPointF& p) {
        return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
    };
    const auto beiSeinem = [&](const QRectF& q, const Lage& l) {
        if (polar) {
            const double eigen = abstand(q, l.punkt);
            if (std::none_of(lagen.begin(), lagen.end(), [&](const Lage& o) { return QLineF(o.punkt, l.punkt).length() > 0.5 && abstand(q, o.punkt) < eigen; }))
                return true;
            const QPointF mitte = flaeche.center();
            const double winkel = std::atan2(q.center().x() - mitte.x(), mitte.y() - q.center().y());
            const double speiche = 2 * std::numbers::pi * l.punktNr / kategorien;
            return abstand(q, mitte) >= std::min(flaeche.width(), flaeche.height()) / 2
                   && std::abs(std::remainder(winkel - speiche, 2 * std::numbers::pi)) < std::numbers::pi / kategorien;
        }
        const double x = (std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y());
        const double eigen = std::abs(x - l.quer);
        const auto n = std::lower_bound(anker.begin(), anker.end(), x);
        for (auto i : {n - 1, n})
            if (i >= anker.begin() && i < anker.end() && std::abs(*i - l.quer) > 0.5 && std::abs(*i - x) <= eigen) return false;
        return true;
    };
    const auto frei = [&](const QRectF& q) {
        return innen.adjusted(-0.01, -0.01, 0.01, 0.01).contains(q) && std::none_of(belegt.begin(), belegt.end(), [&](const QRectF& b) {
                   return b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()).intersects(q);
               });
    };
    for (const Lage& l : lagen) {
        const QRectF start = hinein(l.r);
        QRectF r;
        if (polar) {
            // Around its point, out along its spoke first, then turning either way a little more at
            // each step, ever a little further from the point; else out along the spoke beyond the
            // circle, where it reads as its spoke's.
            const double speiche = std::atan2(l.weg.x(), -l.weg.y());
            const double halbW = start.width() / 2, halbH = start.height() / 2;
            for (double d = kLuft; r.isEmpty() && d <= start.width() + 2 * start.height(); d += halbH)
                for (int k = 0; k < 16 && r.isEmpty(); ++k) {
                    const double a = speiche + (k % 2 ? 1 : -1) * ((k + 1) / 2) * std::numbers::pi / 8;
                    const QPointF u(std::sin(a), -std::cos(a));
                    QRectF q(QPointF(), start.size());
                    q.moveCenter(l.punkt + u * (d + std::abs(u.x()) * halbW + std::abs(u.y()) * halbH));
                    if (frei(q) && beiSeinem(q, l)) r = q;
                }
            if (r.isEmpty()) {
                r = freierPlatz(start, l.weg, belegt, innen, luft, 0);
                if (!r.isEmpty() && !beiSeinem(r, l)) r = QRectF();
            }
        } else {
            r = freierPlatz(start, l.weg, belegt, innen, luft);
            // The way is all taken: sideways, a step of half the label's breadth at a time, no
            // further than where it still reads as its value's.
            const QPointF seite(-l.weg.y(), l.weg.x());
            const double schritt = std::max(2.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 2);
            for (int k = 1, drinnen = 1; r.isEmpty() && drinnen && k <= 4; ++k) {
                drinnen = 0;
                for (const int vorzeichen : {1, -1}) {
                    const QRectF daneben = start.translated(seite * (vorzeichen * k * schritt));
                    if (!innen.adjusted(-0.01, -0.01, 0.01, 0.01).contains(daneben) || !beiSeinem(daneben, l)) continue;
                    drinnen = 1;
                    r = freierPlatz(daneben, l.weg, belegt, innen, luft);
                    if (!r.isEmpty()) break;
                }
            }
        }
        // No room left in the plot: rather no label than one over another, which none could read
        // (a larger window or the zoom shows them all).
        l.text->setVisible(!r.isEmpty());
        if (r.isEmpty()) continue;
        belegt << r;
        l.text->setRotation(aufrecht ? -90 : 0);
        l.text->setPos(aufrecht ? r.bottomLeft() : r.topLeft());
    }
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
    const auto name = [](const QString& t) { return t.trimmed().isEmpty() || t.at(0) == QChar(0x200B) ? QString() : t; };
    for (QAbstractAxis* a : c->axes()) {
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a))
            for (const QString& t : k->property(kNamen).isValid() ? k->property(kNamen).toStringList() : k->categories()) m.Kategorien << name(t);
        else if (auto* w = qobject_cast<QCategoryAxis*>(a))
            for (const QString& t : w->categoriesLabels()) m.Kategorien << name(t);
    }
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets()) {
                m.Reihen << set->label();
                QList<double> z;
                for (int j = 0; j < set->count(); ++j) z << set->at(j);
                m.Werte << z;
            }
        } else if (auto* l = qobject_cast<QAreaSeries*>(s) ? qobject_cast<QAreaSeries*>(s)->upperSeries() : qobject_cast<QXYSeries*>(s)) {
            m.Reihen << s->name();
            QList<double> z;
            const QList<QPointF> punkte = l->points();
            const int schritt = l->property(kStufe).toBool() ? 2 : 1;
            for (qsizetype i = 0; i < punkte.size(); i += schritt) z << punkte[i].y();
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
    // Lay out for the picture's size before painting: the plot area, and the labels beside it.
    auto auslegen = [&] {
        if (c->layout()) c->layout()->activate();
        wertmarkenSetzen();
    };
    c->resize(groesse);
    auslegen();
    QGraphicsScene* szene = c->scene();
    if (szene) szene->render(&p, QRectF(QPointF(0, 0), groesse), c->sceneBoundingRect());
    c->setGeometry(alt);
    auslegen();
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
