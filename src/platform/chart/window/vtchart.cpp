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
#include <QLegendMarker>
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
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <QMap>
#include <QPen>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <QGraphicsLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "platform/ui/klartext.h"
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
const char* const kWert = "torvalaWert";   // a slice's value as the model gives it, its sign included
constexpr double kLegendenZeile = 2;   // between the rows of the legend
constexpr double kSpeichenLuft = 6;    // between a polar chart's circle and its names
constexpr double kLuft = 4;            // kept between a value's label and any other text

// How far apart two rectangles lie (a point: an empty one), and a rectangle and a line drawn from one
// point to another (nothing where the line runs into it).
double abstandZwischen(const QRectF& q, const QRectF& b)
{
    return std::hypot(std::max({0.0, b.left() - q.right(), q.left() - b.right()}), std::max({0.0, b.top() - q.bottom(), q.top() - b.bottom()}));
}
double abstandZumStrich(const QRectF& q, const QLineF& s)
{
    const auto zumStrich = [&](const QPointF& p) {
        const QPointF d = s.p2() - s.p1();
        const double l = QPointF::dotProduct(d, d);
        const double t = l > 0 ? std::clamp(QPointF::dotProduct(p - s.p1(), d) / l, 0.0, 1.0) : 0.0;
        return QLineF(p, s.p1() + t * d).length();
    };
    if (q.contains(s.p1()) || q.contains(s.p2())) return 0;
    double d = std::min(abstandZwischen(q, QRectF(s.p1(), QSizeF(0, 0))), abstandZwischen(q, QRectF(s.p2(), QSizeF(0, 0))));
    // (A line whose extent does not reach the rectangle cannot run across it.)
    const bool ueber = std::min(s.x1(), s.x2()) <= q.right() && std::max(s.x1(), s.x2()) >= q.left() && std::min(s.y1(), s.y2()) <= q.bottom()
                       && std::max(s.y1(), s.y2()) >= q.top();
    for (const QLineF& k : {QLineF(q.topLeft(), q.topRight()), QLineF(q.topRight(), q.bottomRight()), QLineF(q.bottomRight(), q.bottomLeft()), QLineF(q.bottomLeft(), q.topLeft())}) {
        if (ueber && s.intersects(k) == QLineF::BoundedIntersection) return 0.0;
        d = std::min(d, zumStrich(k.p1()));
    }
    return d;
}

// Whether a rectangle lies further than `grenze` beyond a line's extent, across or up and down: then
// it lies at least as far from the line (a quick test before `abstandZumStrich`).
bool abseitsDesStrichs(const QRectF& q, const QLineF& s, double grenze)
{
    return std::min(s.x1(), s.x2()) - q.right() > grenze || q.left() - std::max(s.x1(), s.x2()) > grenze
           || std::min(s.y1(), s.y2()) - q.bottom() > grenze || q.top() - std::max(s.y1(), s.y2()) > grenze;
}

// A line that runs across a rectangle or into it.
bool kreuzt(const QLineF& s, const QRectF& r)
{
    if (r.contains(s.p1()) || r.contains(s.p2())) return true;
    const QLineF kanten[] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()}, {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(kanten), std::end(kanten), [&](const QLineF& k) { return s.intersects(k) == QLineF::BoundedIntersection; });
}

// Along its line a label keeps a word's room more from any other text, so that two figures in a
// row never read as one.
QSizeF luftUm(bool aufrecht, const QFontMetricsF& fm)
{
    const double wort = 2 * fm.averageCharWidth();
    return aufrecht ? QSizeF(kLuft, wort) : QSizeF(wort, kLuft);
}

QString reihenName(const Modell& m, int i) { return i < m.Reihen.size() ? m.Reihen[i] : QString(); }
QString kategorie(const Modell& m, int j) { return j < m.Kategorien.size() ? m.Kategorien[j] : QString(); }

// A step holds its value over the whole width of its category.
QLineSeries* linie(const Modell& m, int i, bool stufe)
{
    auto* s = new QLineSeries;
    s->setName(ui::alsHtml(reihenName(m, i)));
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

// An axis takes each name once: it drops a name it holds already, and its column with it, so that
// every later column would stand under its neighbour's name. Each column's name goes to it as one of
// its own: an empty one as an invisible mark, a repeated one followed by as many invisible
// characters as set it apart; as markup, which the axis reads them as. (The markup of a name typed
// never holds "&#": its "&" are "&amp;".)
const QString kUnterscheider = QStringLiteral("&#8203;");

QStringList kategorienamen(const Modell& m)
{
    QStringList namen;
    QSet<QString> vergeben;
    for (int j = 0; j < m.spalten(); ++j) {
        QString name = kategorie(m, j).isEmpty() ? QString(j + 1, QChar(0x200B)) : ui::alsHtml(kategorie(m, j));
        while (vergeben.contains(name)) name += kUnterscheider;
        vergeben.insert(name);
        namen << name;
    }
    return namen;
}

// The name a column's name on the axis stands for, as typed (an empty one as the invisible mark).
QString kategorieVonAchse(const QString& achse)
{
    QString t = achse;
    while (t.endsWith(kUnterscheider)) t.chop(kUnterscheider.size());
    return ui::ausHtml(t);
}

const char* const kWerte = "torvalaWerte";   // the least and the greatest value an amount axis shows
const char* const kTeilung = "torvalaTeilung";   // the division of an axis up the chart from its values alone
const char* const kNamen = "torvalaKategorien";   // the names an axis was made with, where it shows others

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
    wert->setProperty(kTeilung, QVariantList{wert->min(), wert->max(), wert->tickCount() - 1});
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

// A polar chart's spokes, one for each column, and the amounts along the radius. The columns' names
// are the control's own texts around the circle (the chart would leave out any that come near
// another; the axis keeps them for reading back), and so are the amounts of the rings, which the
// chart would write up the first column's spoke, where that column's values stand.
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
    winkel->setLabelsVisible(false);
    QValueAxis* wert = wertachse(f, m);
    wert->setLabelsVisible(false);
    c->addAxis(winkel, QPolarChart::PolarOrientationAngular);
    c->addAxis(wert, QPolarChart::PolarOrientationRadial);
    for (QAbstractSeries* s : reihen) {
        s->attachAxis(winkel);
        s->attachAxis(wert);
    }
}

// Where a name is broken into lines: a line separator, which breaks a line wherever it stands, and
// not "<br>", which a name may hold as its text.
constexpr QChar kZeilenwechsel = QChar::LineSeparator;

// A name broken into lines so, as markup for its text item: each line as typed, "<br>" between them.
QString zeilenAlsHtml(const QString& t) { return ui::alsHtml(t).replace(kZeilenwechsel, QStringLiteral("<br>")); }

// A name with blanks may take two lines, split where its longer line is shortest.
QString zweiZeilig(const QString& t, const QFontMetricsF& fm, double& breite)
{
    breite = fm.horizontalAdvance(t);
    QString beste = t;
    for (int i = t.indexOf(u' '); i > 0; i = t.indexOf(u' ', i + 1)) {
        const double b = std::max(fm.horizontalAdvance(t.left(i)), fm.horizontalAdvance(t.mid(i + 1)));
        if (b < breite) {
            breite = b;
            beste = t.left(i) + kZeilenwechsel + t.mid(i + 1);
        }
    }
    return beste;
}

// A name broken at its blanks into lines no wider than `breite`, as few as that allows; a word wider
// than that on a line of its own, shortened to it.
QStringList umbrochen(const QString& t, const QFontMetricsF& fm, double breite)
{
    QStringList zeilen;
    for (const QString& wort : t.split(u' ', Qt::SkipEmptyParts)) {
        if (!zeilen.isEmpty() && fm.horizontalAdvance(zeilen.last() + u' ' + wort) <= breite) zeilen.last() += u' ' + wort;
        else zeilen << wort;
    }
    if (zeilen.isEmpty()) zeilen << t;
    for (QString& z : zeilen)
        if (fm.horizontalAdvance(z) > breite) z = fm.elidedText(z, Qt::ElideRight, breite);
    return zeilen;
}

// A division of an amount axis: from, to, in steps of one size.
struct Teilung {
    double von = 0, bis = 0;
    int schritte = 0;
};

// An amount axis across the chart whose figures would run into each other takes fewer steps, each
// a 1, 2 or 5 times a power of ten, rather than let the chart cut them ("80.00…"): the most steps
// whose figures each take no more than their share of the width among all of them (the axis cuts a
// wider one, whatever room its neighbours leave); else the most whose neighbours keep apart; else one.
// (`getrennt`: whether the figures of a division keep apart.)
Teilung querteilung(const QPointF& werte, double breite, const std::function<bool(const Teilung&)>& getrennt,
                    const std::function<double(double)>& figur)
{
    std::optional<Teilung> geteilt, apart;
    Teilung t;
    for (int n = 5; n >= 1 && !geteilt; --n) {
        const double roh = (werte.y() - werte.x()) / n;
        const double zehn = std::pow(10.0, std::floor(std::log10(roh)));
        double schritt = 10 * zehn;
        for (const double f : {1.0, 2.0, 5.0})
            if (f * zehn >= roh * (1 - 1e-9)) {
                schritt = f * zehn;
                break;
            }
        t.von = std::floor(werte.x() / schritt + 1e-9) * schritt;
        t.bis = std::ceil(werte.y() / schritt - 1e-9) * schritt;
        t.schritte = int(std::lround((t.bis - t.von) / schritt));
        if (t.schritte > 5) continue;
        bool anteil = true;
        for (int i = 0; i <= t.schritte && anteil; ++i) anteil = figur(t.von + i * schritt) <= breite / (t.schritte + 1);
        if (getrennt(t) && !apart) apart = t;
        if (getrennt(t) && anteil) geteilt = t;
    }
    return geteilt ? *geteilt : apart ? *apart : t;
}

// The theme has five colours and gives further series shades of them that the eye does not tell
// apart; each further series gets a colour of its own instead (twenty accounts of a business
// evaluation, each found by its colour in the legend).
void farbenVerteilen(QChart* c)
{
    constexpr int kThema = 5;
    // The theme's own colours in their order, as it gives them to the sets of a chart's first series.
    static const QList<QColor> thema = [] {
        QChart probe;
        auto* b = new QBarSeries;
        for (int k = 0; k < kThema; ++k) b->append(new QBarSet(QString()));
        probe.addSeries(b);
        QList<QColor> r;
        for (QBarSet* set : b->barSets()) r << set->color();
        return r;
    }();
    int i = 0;
    // (The theme counts a chart's series, not its bar sets: a combination's line after two bar sets
    // would take the second set's colour. Each set and series its own, in their order.)
    const auto weitere = [&](const QColor& jetzt) -> std::optional<QColor> {
        const int n = i++ - kThema;
        if (n < 0) {
            if (i - 1 < thema.size() && thema[i - 1] != jetzt) return thema[i - 1];
            return std::nullopt;
        }
        return QColor::fromHsv(int(std::fmod(17 + n * 137.508, 360)), n % 3 == 1 ? 140 : 215, (n / 3) % 2 ? 160 : 230);
    };
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets())
                if (const auto f = weitere(set->color())) set->setColor(*f), set->setBorderColor(f->darker(120));
        } else if (auto* a = qobject_cast<QAreaSeries*>(s)) {
            if (const auto f = weitere(a->color())) a->setColor(*f), a->setBorderColor(f->darker(120));
        } else if (auto* x = qobject_cast<QXYSeries*>(s)) {
            if (const auto f = weitere(x->color())) x->setColor(*f);
        }
    }
}

// A name's text and its measure: each name is measured once for each way it is written, not at
// every pass of the layout.
void htmlSetzen(QGraphicsTextItem* t, const QString& html)
{
    if (t->data(1).toString() == html) return;
    t->setTextWidth(-1);
    t->setHtml(html);
    t->setData(1, html);
    t->setData(2, QSizeF(t->document()->idealWidth(), t->boundingRect().height()));
    t->setTextWidth(t->data(2).toSizeF().width());
}

// The title as the chart's title item takes it, as markup, which runs blanks together: each blank
// after another a no-break one, so that a run of them keeps its width ("Jahr:" between two and two)
// and a line may still break at its first. And the title it stands for.
QString titelAlsHtml(const QString& titel)
{
    const QString html = ui::alsHtml(titel);
    QString r;
    for (qsizetype i = 0; i < html.size(); ++i) r += i > 0 && html[i] == u' ' && html[i - 1] == u' ' ? QStringLiteral("&nbsp;") : QString(html[i]);
    return r;
}
QString titelAusHtml(const QString& html) { return ui::ausHtml(QString(html).replace(QLatin1String("&nbsp;"), QLatin1String(" "))); }

// A doughnut's hole is a share of its own pie, whatever size the pie takes: a share of the room
// would swallow a pie made smaller to give its labels room, and leave nothing of the ring.
constexpr double kLoch = 0.5;
void tortengroesseSetzen(QPieSeries* s, double groesse, bool ring)
{
    if (std::abs(s->pieSize() - groesse) > 1e-3) s->setPieSize(groesse);
    if (const double loch = ring ? kLoch * s->pieSize() : 0.0; std::abs(s->holeSize() - loch) > 1e-6) s->setHoleSize(loch);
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
    m_tortennamen.clear();   // (they go with the old chart)
    m_tortenplaetze.clear();
    const Art art = artVon(m.Typ);
    QChart* c = art == Art::Polar ? new QPolarChart : new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    // The chart takes the size of its place, whatever its texts would ask for: Qt Charts' view makes
    // the chart's least size its own and never gives it back, so a chart laid out once for a larger
    // window (its names across, its legend in one row) would stay larger than its place when the
    // window shrinks again, its bottom cut. The layout fits the texts to the room instead.
    c->setMinimumSize(0, 0);
    // Figures on the axes and at the points as the program writes amounts: 31.835,00.
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->setLocalizeNumbers(true);
    QFont titel = c->titleFont();
    titel.setPointSizeF(m.Schriftgroesse * 1.5);
    c->setTitleFont(titel);
    // Qt Charts reads every name it is given as markup, also those it only measures (the hidden
    // axis, legend and slices' labels): each goes to it as the text it is.
    c->setTitle(titelAlsHtml(m.Titel));
    QFont legende = c->legend()->font();
    legende.setPointSizeF(m.Schriftgroesse * 0.8);
    c->legend()->setFont(legende);
    // The legend is the control's own (below); the chart's keeps its room.
    c->legend()->setVisible(false);

    if (art == Art::Balken || art == Art::Quer || art == Art::Kombination) {
        QAbstractBarSeries* s = art == Art::Quer ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
        const int balken = art == Art::Kombination && m.zeilen() > 1 ? m.zeilen() - 1 : m.zeilen();
        for (int i = 0; i < balken; ++i) {
            auto* set = new QBarSet(ui::alsHtml(reihenName(m, i)));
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
        // Each row its own pie, named by its row: a pie of the first row alone would hide every
        // other row's figures, and show nothing where that row holds none. A slice takes the size
        // of its value, a loss as much as a gain; the value itself, its sign included, is what its
        // label says.
        QList<QPieSeries*> torten;
        for (int i = 0; i < m.zeilen(); ++i) {
            auto* s = new QPieSeries;
            s->setName(ui::alsHtml(reihenName(m, i)));
            for (int j = 0; j < m.spalten(); ++j) s->append(ui::alsHtml(kategorie(m, j)), std::abs(m.Werte[i].value(j)))->setProperty(kWert, m.Werte[i].value(j));
            tortengroesseSetzen(s, s->pieSize(), art == Art::Ring);
            c->addSeries(s);
            torten << s;
        }
        // The theme shades each pie's slices from a colour of its own: each column keeps the first
        // pie's colour in every pie, so that the legend of the columns holds for all of them.
        for (QPieSeries* s : torten)
            for (qsizetype j = 0; j < s->count() && j < torten.first()->count(); ++j) {
                s->slices()[j]->setBrush(torten.first()->slices()[j]->brush());
                s->slices()[j]->setPen(torten.first()->slices()[j]->pen());
            }
    } else {
        QList<QAbstractSeries*> reihen;
        for (int i = 0; i < m.zeilen(); ++i) {
            QAbstractSeries* s = nullptr;
            if (art == Art::Punkte) {
                auto* p = new QScatterSeries;
                p->setName(ui::alsHtml(reihenName(m, i)));
                for (int j = 0; j < m.Werte[i].size(); ++j) p->append(j, m.Werte[i][j]);
                s = p;
            } else if (art == Art::Flaeche) {
                // Filled between the line and zero, so that a value below zero shows as such.
                auto* null = new QLineSeries;
                for (int j = 0; j < m.Werte[i].size(); ++j) null->append(j, 0);
                auto* a = new QAreaSeries(linie(m, i, false), null);
                a->setName(ui::alsHtml(reihenName(m, i)));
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
    farbenVerteilen(c);
    QChart* alt = m_ansicht->chart();
    m_ansicht->setChart(c);
    // They went with the old chart.
    m_marken.clear();
    m_legende.clear();
    m_namen.clear();
    m_zeilennamen.clear();
    m_zeilenBenannt.clear();
    m_speichen.clear();
    m_radien.clear();
    m_polarFuer = QSizeF();
    m_ausgelegt = QRectF();
    m_polarOben = 0;
    m_legendenRaum = 0;
    delete alt;
    m_rand = c->margins();
    legendeAnlegen(c);
    if (art == Art::Polar) speichenAnlegen(c);
    else namenAnlegen(c);
    wertmarkenAnlegen(c);
    // Laid out at once when the chart or its plot area change, and again once the axes beside it
    // have their places (unless that left everything where it was).
    // (A queued call may come after the chart was replaced: it looks at the chart shown.)
    const auto neu = [this] {
        const QChart* jetzt = diagramm();
        if (!m_imAuslegen && (jetzt->size() != m_ausgelegt.size() || jetzt->plotArea() != m_ausgelegtePlotflaeche)) auslegen();
    };
    connect(c, &QChart::plotAreaChanged, this, neu);
    connect(c, &QChart::geometryChanged, this, neu);
    connect(c, &QChart::plotAreaChanged, this, neu, Qt::QueuedConnection);
    auslegen();
    stilAnwenden();
}

void VtChart::auslegen() const
{
    QChart* c = diagramm();
    if (m_imAuslegen || !c) return;
    m_imAuslegen = true;
    const auto fertig = [c] {
        if (c->layout()) c->layout()->activate();
    };
    legendeSetzen();
    fertig();
    speichenSetzen();
    const double breite = c->plotArea().width();
    namenSetzen();
    zeilennamenSetzen();
    fertig();
    wertachseEinpassen();
    fertig();
    legendeSetzen();   // its entries where its band now stands
    fertig();
    // The values' labels first, the rings' amounts in the room the figures leave, the labels again
    // round them; where that leaves less than two amounts, which make no scale, the amounts first.
    // A value's own figure comes before the rings' scale: the labels of all values but zeros (which
    // give way to the amounts) stand where they would without them, and an amount in the way of one,
    // or of its line back to its point, gives way; all of them where less than two are left.
    tortenSetzen();
    if (m_radien.isEmpty()) {
        wertmarkenSetzen();
    } else {
        for (QGraphicsTextItem* t : m_radien) t->setVisible(false);
        wertmarkenSetzen();
        if (ringeSetzen(true) < 2 && m_radien.size() >= 2 && ringeSetzen(true, false) < 2) ringeSetzen(false);
        // (Only the zeros' labels give way to the amounts: they alone need placing again.)
        if (std::any_of(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return w.wert == 0; })) wertmarkenSetzen(true);
        QList<QRectF> werte;
        QList<QLineF> linien;
        for (const Wertmarke& w : m_marken)
            if (w.text->isVisible() && w.wert != 0) {
                werte << c->mapRectFromScene(w.text->sceneBoundingRect());
                if (w.linie && w.linie->isVisible()) linien << QLineF(c->mapFromScene(w.linie->mapToScene(w.linie->line().p1())), c->mapFromScene(w.linie->mapToScene(w.linie->line().p2())));
            }
        const QSizeF luft = luftUm(false, QFontMetricsF(m_radien.first()->font()));
        int bleiben = 0;
        for (QGraphicsTextItem* t : m_radien) {
            if (!t->isVisible()) continue;
            const QRectF r = c->mapRectFromScene(t->sceneBoundingRect());
            const QRectF um = r.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
            if (std::any_of(werte.begin(), werte.end(), [&](const QRectF& w) { return w.intersects(um); })
                || std::any_of(linien.begin(), linien.end(), [&](const QLineF& l) { return kreuzt(l, r.adjusted(-2, -2, 2, 2)); }))
                t->setVisible(false);
            else ++bleiben;
        }
        if (bleiben < 2)
            for (QGraphicsTextItem* t : m_radien) t->setVisible(false);
    }
    m_ausgelegt = QRectF(QPointF(), c->size());
    m_ausgelegtePlotflaeche = c->plotArea();
    m_imAuslegen = false;
    // Called as the chart's size changes, before its layout has followed, the names were laid out
    // for the plot's width before: once more for the width it took (a window grown and shrunk back
    // names its columns as before it grew).
    if (std::abs(c->plotArea().width() - breite) > 0.5 && !m_nochmals) {
        m_nochmals = true;
        auslegen();
        m_nochmals = false;
    }
}

// The amount axis: across the chart (horizontal bars) as many steps as its figures keep apart in
// (see `querteilung`); up the chart as its values alone divide it. With the values shown, it leaves
// each figure's label room on its own side of zero, as the labels stand (upright where the widest is
// wider than the room between two neighbours, else across; a horizontal bar's beside its end):
// beyond its bar's end or point, or between that and zero (inside its bar). Where the values' own
// range leaves one too little, the axis reaches further, in round steps whose figures still read
// apart, as little as gives every label room: a month's small gains beside a year's loss of seven
// digits have theirs above zero, never below it among the loss's. (A label too long for any room
// the plot could leave beside a bar of its own asks for none; of labels whose rooms together the
// plot cannot hold, the longest of the side of zero with fewer of them asks for its room across, where
// it stands upright, else for none; the bars keep an eighth of the plot.)
void VtChart::wertachseEinpassen() const
{
    QChart* c = diagramm();
    const Art art = artVon(m_modell.Typ);
    if (art == Art::Polar || art == Art::Torte || art == Art::Ring) return;
    const bool quer = art == Art::Quer;
    QValueAxis* w = nullptr;
    for (QAbstractAxis* a : c->axes(quer ? Qt::Horizontal : Qt::Vertical))
        if (auto* v = qobject_cast<QValueAxis*>(a); v && v->property(kWerte).isValid()) w = v;
    const double laenge = quer ? c->plotArea().width() : c->plotArea().height();
    if (!w || laenge <= 0) return;
    const QPointF werte = w->property(kWerte).toPointF();
    const QFontMetricsF fm(w->labelsFont());
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const auto figur = [&](double v) { return fm.horizontalAdvance(deutsch.toString(v, 'f', 2)); };
    // (Figures up the chart a line and a little apart, none wider than the values' own division's
    // where the chart is narrow, which would cut them; across, neighbours a character apart.)
    double breiteste = 0;
    if (!quer) {
        const QVariantList t = w->property(kTeilung).toList();
        for (int i = 0; i <= t.value(2).toInt(); ++i)
            breiteste = std::max(breiteste, figur(t.value(0).toDouble() + i * (t.value(1).toDouble() - t.value(0).toDouble()) / std::max(1, t.value(2).toInt())));
    }
    const auto lesbar = [&](const Teilung& t) {
        if (t.schritte < 1 || t.bis <= t.von) return false;
        if (!quer) {
            const double breiter = std::max(figur(t.von), figur(t.bis));
            if (breiter > breiteste + 0.01 && 4 * breiter > c->size().width()) return false;
            return t.schritte == 1 || laenge / t.schritte >= 1.2 * fm.height();
        }
        const double schritt = (t.bis - t.von) / t.schritte;
        for (int i = 0; i < t.schritte; ++i)
            if ((figur(t.von + i * schritt) + figur(t.von + (i + 1) * schritt)) / 2 + fm.averageCharWidth() > laenge / t.schritte) return false;
        return true;
    };
    Teilung schlicht;
    if (quer) {
        schlicht = querteilung(werte, laenge, lesbar, figur);
    } else {
        const QVariantList t = w->property(kTeilung).toList();
        schlicht = {t.value(0).toDouble(), t.value(1).toDouble(), t.value(2).toInt()};
    }
    const auto breitesteVon = [&](const Teilung& t) {
        double b = 0;
        for (int i = 0; i <= t.schritte; ++i) b = std::max(b, figur(t.von + i * (t.bis - t.von) / std::max(1, t.schritte)));
        return b;
    };
    // (Reaching further, each figure within its share of the width, which the axis would cut; or,
    // where the values' own division has figures wider than their share already, none wider than
    // those, which the axis draws whole.)
    const double schlichtBreit = quer ? breitesteVon(schlicht) : 0;
    const auto ungekuerzt = [&](const Teilung& t) {
        if (!lesbar(t)) return false;
        if (!quer) return true;
        const double schritt = (t.bis - t.von) / t.schritte;
        bool imAnteil = true;
        for (int i = 0; i <= t.schritte; ++i)
            if (figur(t.von + i * schritt) > laenge / (t.schritte + 1)) imAnteil = false;
        return imAnteil || (schlichtBreit > laenge / (schlicht.schritte + 1) && t.schritte <= schlicht.schritte && breitesteVon(t) <= schlichtBreit + 0.01);
    };
    // Each figure's label: its value, and the room it takes beyond its end or point and between
    // that and zero.
    struct Raum {
        double wert, jenseits, innen;
        std::optional<std::pair<double, double>> quer;   // an upright one's room laid across
        bool umgelegt = false;                            // and laid so for want of room
    };
    QList<Raum> raeume;
    if (!m_marken.isEmpty()) {
        double balkenbreite = 0.5;
        int saetze = 1;
        for (QAbstractSeries* s : c->series())
            if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) balkenbreite = b->barWidth(), saetze = std::max<int>(1, int(b->count()));
        // (Upright as the labels will stand: see wertmarkenSetzen.)
        bool aufrecht = false;
        if (!quer) {
            QList<double> spalten;
            double breiteste = 0;
            for (const Wertmarke& m : m_marken) {
                const bool balken = qobject_cast<QAbstractBarSeries*>(m.reihe);
                const double x = balken ? m.punkt - balkenbreite / 2 + (m.satz + 0.5) * balkenbreite / saetze : m.punkt;
                spalten << c->mapToPosition(QPointF(x, 0), m.reihe).x();
                breiteste = std::max(breiteste, m.text->boundingRect().width());
            }
            std::sort(spalten.begin(), spalten.end());
            double abstand = c->plotArea().width();
            for (qsizetype i = 1; i < spalten.size(); ++i)
                if (spalten[i] - spalten[i - 1] > 0.5) abstand = std::min(abstand, spalten[i] - spalten[i - 1]);
            aufrecht = breiteste + luftUm(false, QFontMetricsF(m_marken.first().text->font())).width() > abstand;
        }
        const double rest = laenge / 6;   // what the bars keep at least
        // (Across, a bar's label stands with its middle in its own bar's column, half the way to the
        // next bar either side, and inside the plot: at the plot's edge a column narrower than half
        // of it leaves it no room to ask for.)
        QList<double> saeulen;
        if (!quer)
            for (const Wertmarke& m : m_marken)
                if (m.wert != 0 && qobject_cast<QAbstractBarSeries*>(m.reihe))
                    saeulen << c->mapToPosition(QPointF(m.punkt - balkenbreite / 2 + (m.satz + 0.5) * balkenbreite / saetze, 0), m.reihe).x();
        const auto querInDerSpalte = [&](double mitte, double breite) {
            double links = -std::numeric_limits<double>::infinity(), rechts = -links;
            for (const double x : std::as_const(saeulen)) {
                if (x < mitte - 0.5) links = std::max(links, (x + mitte) / 2);
                else if (x > mitte + 0.5) rechts = std::min(rechts, (x + mitte) / 2);
            }
            return std::max(links, c->plotArea().left() + breite / 2) < std::min(rechts, c->plotArea().right() - breite / 2);
        };
        for (const Wertmarke& m : m_marken) {
            if (m.wert == 0) continue;
            const QSizeF g = m.text->boundingRect().size();
            double abseits = kLuft;
            if (auto* p = qobject_cast<QScatterSeries*>(m.reihe)) abseits += p->markerSize() / 2;
            const bool balken = qobject_cast<QAbstractBarSeries*>(m.reihe);
            // (An upright label without room is laid across: see wertmarkenSetzen. Inside its bar only
            // where that is as broad as it.)
            double dicke = std::numeric_limits<double>::infinity();   // its bar's breadth
            if (balken) {
                const double x = m.punkt - balkenbreite / 2 + (m.satz + 0.5) * balkenbreite / saetze, halb = balkenbreite / saetze / 2;
                const QPointF a = c->mapToPosition(quer ? QPointF(0, x - halb) : QPointF(x - halb, 0), m.reihe);
                const QPointF b = c->mapToPosition(quer ? QPointF(0, x + halb) : QPointF(x + halb, 0), m.reihe);
                dicke = quer ? std::abs(b.y() - a.y()) : std::abs(b.x() - a.x());
            }
            // (A line's peak, its neighbours nearer zero, has its line running off below it either
            // way: there a label across its way is struck through; only beyond it it stands clear.)
            bool gipfel = false;
            if (auto* l = qobject_cast<QAreaSeries*>(m.reihe) ? qobject_cast<QAreaSeries*>(m.reihe)->upperSeries() : qobject_cast<QLineSeries*>(m.reihe);
                l && !l->property(kStufe).toBool() && l->count() > 1) {
                gipfel = true;
                for (const QPointF& p : l->points())
                    if (std::abs(p.x() - m.punkt) == 1 && (m.wert > 0 ? p.y() > m.wert : p.y() < m.wert)) gipfel = false;
            }
            const auto raum = [&](double ausdehnung, double quer) {
                const double innen = gipfel && quer > ausdehnung ? std::numeric_limits<double>::infinity()
                                     : !balken                 ? ausdehnung + 2 * abseits
                                     : quer <= dicke + 1       ? ausdehnung + 1
                                                               : std::numeric_limits<double>::infinity();
                return std::pair{ausdehnung + abseits, innen};
            };
            std::optional<std::pair<double, double>> hoch, breit;
            if (quer) {
                if (g.width() + abseits + rest <= laenge) hoch = breit = raum(g.width(), g.height());
            } else {
                if (const double a = aufrecht ? g.width() : g.height(); a + abseits + rest <= laenge) hoch = raum(a, aufrecht ? g.height() : g.width());
                if (g.height() + abseits + rest <= laenge
                    && (!balken || querInDerSpalte(c->mapToPosition(QPointF(m.punkt - balkenbreite / 2 + (m.satz + 0.5) * balkenbreite / saetze, 0), m.reihe).x(), g.width())))
                    breit = raum(g.height(), g.width());
            }
            if (hoch) raeume << Raum{m.wert, hoch->first, hoch->second, hoch != breit ? breit : std::nullopt};
            else if (breit) raeume << Raum{m.wert, breit->first, breit->second, std::nullopt};
        }
    }
    const double lo = std::min(0.0, werte.x()), hi = std::max(0.0, werte.y());
    const bool mitBalken = std::any_of(c->series().cbegin(), c->series().cend(), [](QAbstractSeries* s) { return qobject_cast<QAbstractBarSeries*>(s) != nullptr; });
    const auto raumFuerAlle = [&](const Teilung& t) {
        const double s = laenge / (t.bis - t.von);
        // (The bars keep an eighth of the plot at least, however long the labels; lines and points,
        // which need no length to read, a twelfth.)
        if ((hi - lo) * s < laenge / (mitBalken ? 8 : 12)) return false;
        return std::all_of(raeume.cbegin(), raeume.cend(), [&](const Raum& r) {
            return ((r.wert > 0 ? t.bis - r.wert : r.wert - t.von) * s >= r.jenseits - 0.01) || std::abs(r.wert) * s >= r.innen - 0.01;
        });
    };
    const QList<Raum> alleRaeume = raeume;
    const auto einpassen = [&](bool groessteZuletzt) {
        raeume = alleRaeume;
        Teilung t = schlicht;
        while (!raeume.isEmpty() && !raumFuerAlle(schlicht)) {
            // (The least reach in round steps: 1, 2, 2.5 or 5 times a power of ten, from the values'
            // own step to ten thousand times it.)
            std::optional<Teilung> beste;
            const double grob = (schlicht.bis - schlicht.von) / std::max(1, schlicht.schritte);
            const int zehner = int(std::floor(std::log10(grob)));
            for (int k = zehner - 1; k <= zehner + 4; ++k)
                for (const double f : {1.0, 2.0, 2.5, 5.0}) {
                    const double schritt = f * std::pow(10.0, k);
                    const double unten = std::floor(lo / schritt + 1e-9) * schritt;
                    for (int n = 1; n <= 5; ++n)
                        for (int m = 0; m <= n; ++m) {
                            const Teilung v{unten - m * schritt, unten + (n - m) * schritt, n};
                            if (v.bis < hi - schritt * 1e-9) continue;
                            const double weite = v.bis - v.von;
                            if (beste && weite > beste->bis - beste->von + schritt * 1e-9) continue;
                            if (beste && weite > beste->bis - beste->von - schritt * 1e-9 && lo - v.von >= lo - beste->von) continue;
                            if (ungekuerzt(v) && raumFuerAlle(v)) beste = v;
                        }
                }
            if (beste) {
                t = *beste;
                break;
            }
            // (None holds them all: the longest of the side of zero with fewer labels asks for its room
            // across, or, laid across already, for none.)
            // (With `groessteZuletzt`, the greatest figure's last.)
            if (groessteZuletzt)
                std::iter_swap(std::max_element(raeume.begin(), raeume.end(), [](const Raum& a, const Raum& b) { return std::abs(a.wert) < std::abs(b.wert); }), raeume.end() - 1);
            const auto andere = groessteZuletzt && raeume.size() > 1 ? raeume.end() - 1 : raeume.end();
            const qsizetype plus = std::count_if(raeume.begin(), andere, [](const Raum& r) { return r.wert > 0; });
            const qsizetype anzahl = andere - raeume.begin();
            const bool seite = plus == 0 || plus == anzahl ? raeume.first().wert > 0 : plus < anzahl - plus;
            const auto laengste = std::max_element(raeume.begin(), andere, [&](const Raum& a, const Raum& b) {
                return ((a.wert > 0) == seite) != ((b.wert > 0) == seite) ? (b.wert > 0) == seite : a.jenseits < b.jenseits;
            });
            if (laengste->quer) *laengste = Raum{laengste->wert, laengste->quer->first, laengste->quer->second, std::nullopt, true};
            else raeume.erase(laengste);
        }
        return t;
    };
    Teilung t = einpassen(false);
    if (qEnvironmentVariableIsSet("DBG_ACHSE")) {
        QStringList r; for (const Raum& x : alleRaeume) r << QStringLiteral("%1:%2/%3%4").arg(x.wert).arg(x.jenseits).arg(x.innen).arg(x.quer ? QStringLiteral("q%1/%2").arg(x.quer->first).arg(x.quer->second) : QString());
        qDebug() << m_modell.Titel << laenge << schlicht.von << schlicht.bis << schlicht.schritte << "->" << t.von << t.bis << r.join(' ');
    }
    // The greatest figure is the one a reader looks for: left without its room, it keeps it where
    // the others then keep as many rooms as before, as they stand (one of them giving way to it at
    // most).
    double groesste = 0;
    for (const Raum& r : alleRaeume) groesste = std::max(groesste, std::abs(r.wert));
    const auto wieSie = [&] { return std::count_if(raeume.cbegin(), raeume.cend(), [](const Raum& r) { return !r.umgelegt; }); };
    if (const qsizetype vorher = wieSie();
        groesste > 0 && std::none_of(raeume.cbegin(), raeume.cend(), [&](const Raum& r) { return std::abs(r.wert) == groesste; })) {
        const Teilung zuletzt = einpassen(true);
        if (wieSie() >= vorher) t = zuletzt;
    }
    if (w->min() != t.von || w->max() != t.bis) w->setRange(t.von, t.bis);
    if (w->tickCount() != t.schritte + 1) w->setTickCount(t.schritte + 1);
}

// Each series' colour and name (a pie's: each slice's), the names in the legend's font.
void VtChart::legendeAnlegen(QChart* c)
{
    if (!m_modell.Legende) return;
    const auto eintrag = [&](const QString& name, const QColor& farbe) {
        auto* marke = new QGraphicsRectItem(c);
        marke->setBrush(farbe);
        marke->setPen(QPen(farbe.darker(130), 0.5));
        auto* text = new QGraphicsTextItem(c);
        text->document()->setDocumentMargin(0);
        text->setFont(c->legend()->font());
        text->setDefaultTextColor(c->legend()->labelColor());
        text->setPlainText(name);
        text->setData(0, name);
        m_legende << Legendeneintrag{marke, text};
        return text;
    };
    for (QAbstractSeries* s : c->series()) {
        if (auto* p = qobject_cast<QPieSeries*>(s)) {
            // (The columns once: every pie colours them alike.)
            if (s != c->series().first()) continue;
            // (A name broken within its entry only at its blanks: a word wider than the entry
            // makes the legend shorten the names instead.)
            QTextOption umbruch;
            umbruch.setWrapMode(QTextOption::WordWrap);
            for (QPieSlice* stueck : p->slices()) eintrag(ui::ausHtml(stueck->label()), stueck->brush().color())->document()->setDefaultTextOption(umbruch);
        } else if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets()) eintrag(ui::ausHtml(set->label()), set->color());
        } else if (auto* a = qobject_cast<QAreaSeries*>(s)) {
            eintrag(ui::ausHtml(a->name()), a->color());
        } else if (auto* x = qobject_cast<QXYSeries*>(s)) {
            eintrag(ui::ausHtml(x->name()), x->color());
        }
    }
}

// The legend below the title, centred: its entries in one row where they fit side by side, else
// in as few rows as columns wide enough for the longest name allow, filled column by column; a name
// wider than the chart breaks within its entry. The chart keeps the legend's room above its plot.
void VtChart::legendeSetzen() const
{
    QChart* c = diagramm();
    const Art art = artVon(m_modell.Typ);
    if (art == Art::Torte || art == Art::Ring) return tortenlegendeSetzen();
    double hoehe = 0;
    if (!m_legende.isEmpty() && c->size().width() > 0) {
        const QFontMetricsF fm(m_legende.first().text->font());
        const double marke = std::round(fm.height() * 0.6), abstand = fm.averageCharWidth(), luecke = 2 * fm.averageCharWidth();
        const double breite = std::max(1.0, c->size().width() - m_rand.left() - m_rand.right());
        const int n = int(m_legende.size());
        QList<double> eigen;   // each entry's width with its name in one line
        double summe = (n - 1) * luecke, breiteste = 0;
        for (const Legendeneintrag& e : m_legende) {
            e.text->setTextWidth(-1);
            eigen << marke + abstand + e.text->boundingRect().width();
            summe += eigen.last();
            breiteste = std::max(breiteste, eigen.last());
        }
        int spalten = n;
        if (summe > breite) {
            spalten = std::clamp(int((breite + luecke) / (breiteste + luecke)), 1, n);
            const int z = (n + spalten - 1) / spalten;
            spalten = (n + z - 1) / z;   // no more than its rows need
        }
        const int zeilen = (n + spalten - 1) / spalten;
        const double spalte = spalten == n ? breite : (breite - (spalten - 1) * luecke) / spalten;
        // Column by column (one row: entry by entry) its width, each row its height.
        QList<double> spaltenbreite(spalten, 0.0), zeilenhoehe(zeilen, 0.0);
        for (int i = 0; i < n; ++i) {
            const Legendeneintrag& e = m_legende[i];
            if (eigen[i] > spalte) e.text->setTextWidth(std::max(fm.averageCharWidth(), spalte - marke - abstand));
            const QRectF t = e.text->boundingRect();
            spaltenbreite[i / zeilen] = std::max(spaltenbreite[i / zeilen], std::min(spalte, marke + abstand + t.width()));
            zeilenhoehe[i % zeilen] = std::max(zeilenhoehe[i % zeilen], t.height());
        }
        double gesamt = (spalten - 1) * luecke;
        hoehe = (zeilen + 1) * kLegendenZeile;
        for (const double b : spaltenbreite) gesamt += b;
        for (const double h : zeilenhoehe) hoehe += h;
        double x = m_rand.left() + std::max(0.0, (breite - gesamt) / 2);
        const double oben = (c->legend()->isVisible() ? c->legend()->geometry().top() : m_rand.top()) + kLegendenZeile;
        for (int k = 0; k < spalten; ++k) {
            double y = oben;
            for (int z = 0; z < zeilen && k * zeilen + z < n; ++z) {
                const Legendeneintrag& e = m_legende[k * zeilen + z];
                e.marke->setRect(QRectF(x, y + (fm.height() - marke) / 2, marke, marke));
                e.text->setPos(x + marke + abstand, y);
                y += zeilenhoehe[z] + kLegendenZeile;
            }
            x += spaltenbreite[k] + luecke;
        }
    }
    m_legendenRaum = hoehe;
    bandSetzen(hoehe + m_polarOben);
}

// A pie's legend beside it at the right, one slice under the other, in as many columns as its
// entries need and the room holds (the legend takes no more than two fifths of the chart's width,
// the pie and its values the rest): each name whole, broken at its blanks within its entry where it
// is wider than its column; where that does not hold them all, each on one line, shortened to its
// column; where not even that does, as many entries as the columns hold, and none cut. The chart
// keeps the legend's room at its right.
void VtChart::tortenlegendeSetzen() const
{
    QChart* c = diagramm();
    double breite = 0;
    if (!m_legende.isEmpty() && c->size().width() > 0) {
        const QFontMetricsF fm(m_legende.first().text->font());
        const double marke = std::round(fm.height() * 0.6), abstand = fm.averageCharWidth(), luecke = 2 * fm.averageCharWidth();
        // (The chart gives its legend no more than two fifths of the room beside the title: the
        // plot's width and the band's.)
        const QRectF flaeche = c->plotArea();
        const QLegend* band = c->legend();
        const double rechts = band->isVisible() ? band->geometry().right() : flaeche.right();
        const double raum = std::max(0.0, std::floor(0.4 * (rechts - flaeche.left())) - luecke - 1);
        const double hoch = flaeche.height();
        const int n = int(m_legende.size());
        double breiteste = 0;
        for (const Legendeneintrag& e : m_legende) {
            e.text->setTextWidth(-1);
            e.text->setPlainText(e.text->data(0).toString());
            breiteste = std::max(breiteste, marke + abstand + e.text->boundingRect().width());
        }
        // Entries laid out in `spalten` columns, each name broken within (else shortened to) its
        // column: the entries that fit, column by column, and each column's width; none where a
        // column would be too narrow for a name's start.
        struct Lage {
            int spalten = 0, gezeigt = 0, zeilen = 0;
            double spalte = 0;
        };
        const auto legen = [&](int spalten, bool umbrechen) -> std::optional<Lage> {
            const double spalte = std::min(breiteste, (raum - (spalten - 1) * luecke) / spalten);
            const double text = spalte - marke - abstand;
            if (spalte < breiteste && text < 6 * fm.averageCharWidth()) return std::nullopt;
            bool ganz = true;   // every word within its column
            for (const Legendeneintrag& e : m_legende) {
                const QString name = e.text->data(0).toString();
                e.text->setTextWidth(-1);
                e.text->setPlainText(umbrechen ? name : fm.elidedText(name, Qt::ElideRight, text));
                if (e.text->boundingRect().width() <= text) continue;
                e.text->setTextWidth(text);
                ganz = ganz && e.text->document()->idealWidth() <= text + 0.5;
            }
            // As many rows as the entries need over that many columns, each column no taller than the room.
            const int zeilen = (n + spalten - 1) / spalten;
            Lage l{spalten, 0, zeilen, spalte};
            if (!ganz) return l;
            for (int k = 0; k < spalten; ++k) {
                double y = kLegendenZeile;
                for (int z = 0; z < zeilen && k * zeilen + z < n; ++z) {
                    y += m_legende[k * zeilen + z].text->boundingRect().height() + kLegendenZeile;
                    if (y > hoch) return l;
                    ++l.gezeigt;
                }
            }
            return l;
        };
        std::optional<Lage> gewaehlt;
        for (const bool umbrechen : {true, false})
            for (int spalten = 1; !gewaehlt && spalten <= n; ++spalten) {
                const std::optional<Lage> l = legen(spalten, umbrechen);
                if (!l) break;
                if (l->gezeigt == n) gewaehlt = l;
            }
        // Not all of them: as many as the most columns hold, each on one line.
        if (!gewaehlt) {
            for (int spalten = 1; spalten <= n; ++spalten) {
                std::optional<Lage> l = legen(spalten, false);
                if (!l) break;
                const double zeile = m_legende.first().text->boundingRect().height() + kLegendenZeile;
                const int zeilen = std::max(0, int((hoch - kLegendenZeile) / zeile));
                l->zeilen = std::max(1, zeilen);
                l->gezeigt = std::min(n, spalten * zeilen);
                if (!gewaehlt || l->gezeigt > gewaehlt->gezeigt) gewaehlt = l;
            }
            if (gewaehlt) legen(gewaehlt->spalten, false);
        }
        if (gewaehlt && gewaehlt->gezeigt > 0) {
            const Lage& l = *gewaehlt;
            // Each column as wide as its widest entry, the whole block centred up and down.
            QList<double> spaltenbreite(l.spalten, 0.0), spaltenhoehe(l.spalten, kLegendenZeile);
            for (int i = 0; i < l.gezeigt; ++i) {
                const QRectF t = m_legende[i].text->boundingRect();
                spaltenbreite[i / l.zeilen] = std::max(spaltenbreite[i / l.zeilen], marke + abstand + t.width());
                spaltenhoehe[i / l.zeilen] += t.height() + kLegendenZeile;
            }
            breite = (l.spalten - 1) * luecke;
            for (const double b : spaltenbreite) breite += b;
            const double hoehe = *std::max_element(spaltenhoehe.begin(), spaltenhoehe.end());
            double x = rechts - breite;
            const double oben = flaeche.top() + std::max(0.0, (hoch - hoehe) / 2) + kLegendenZeile;
            for (int k = 0; k < l.spalten; ++k) {
                double y = oben;
                for (int z = 0; z < l.zeilen && k * l.zeilen + z < l.gezeigt; ++z) {
                    const Legendeneintrag& e = m_legende[k * l.zeilen + z];
                    e.marke->setRect(QRectF(x, y + (fm.height() - marke) / 2, marke, marke));
                    e.text->setPos(x + marke + abstand, y);
                    y += e.text->boundingRect().height() + kLegendenZeile;
                }
                x += spaltenbreite[k] + luecke;
            }
            breite += luecke;   // between the pie's room and the legend
        }
        for (int i = 0; i < n; ++i) {
            const bool sichtbar = gewaehlt && i < gewaehlt->gezeigt;
            m_legende[i].marke->setVisible(sichtbar);
            m_legende[i].text->setVisible(sichtbar);
        }
    }
    QLegend* band = c->legend();
    for (QLegendMarker* m : band->markers())
        if (m->isVisible()) m->setVisible(false);
    if (band->alignment() != Qt::AlignRight) band->setAlignment(Qt::AlignRight);
    breite = std::ceil(breite);
    if (band->minimumWidth() == breite && band->maximumWidth() == breite && band->isVisible() == (breite > 0)) return;
    band->setMinimumWidth(breite);
    band->setMaximumWidth(breite);
    band->setVisible(breite > 0);
    if (c->layout()) c->layout()->invalidate();
}

// The pies of the rows side by side, or in rows of them where that gives each more room, the last
// row's centred; each in a place of its own, named above it by its row (a name wider than its place
// shortened with "…"), at seven tenths of its room until its labels ask for another size.
bool VtChart::tortenSetzen(bool leereSchmal) const
{
    QChart* c = diagramm();
    QList<QPieSeries*> torten;
    for (QAbstractSeries* s : c->series())
        if (auto* p = qobject_cast<QPieSeries*>(s)) torten << p;
    m_tortenplaetze.clear();
    const QRectF flaeche = c->plotArea();
    if (torten.isEmpty() || flaeche.width() < 1 || flaeche.height() < 1) return false;
    const int n = int(torten.size());
    const bool benannt = std::any_of(m_tortennamen.begin(), m_tortennamen.end(), [](const QGraphicsTextItem* t) { return !t->data(0).toString().trimmed().isEmpty(); });
    const double namenzeile = benannt ? QFontMetricsF(m_tortennamen.first()->font()).height() + kLuft : 0;
    int spalten = 1;
    double raum = -1;
    for (int k = 1; k <= n; ++k) {
        const int zeilen = (n + k - 1) / k;
        const double r = std::min(flaeche.width() / k, flaeche.height() / zeilen - namenzeile);
        if (r > raum + 0.5) raum = r, spalten = k;
    }
    // A pie of nothing draws nothing: where the others' labels ask for room (`leereSchmal`), it takes
    // none of theirs beside them in one row, its name alone standing in their names' line at the
    // right (a year without figures beside the year).
    QList<double> schmal(n, 0.0);
    int volle = 0;
    for (int i = 0; i < n; ++i) {
        if (torten[i]->sum() > 0) {
            ++volle;
            continue;
        }
        const QGraphicsTextItem* t = m_tortennamen.value(i);
        schmal[i] = t ? QFontMetricsF(t->font()).horizontalAdvance(t->data(0).toString()) + 1 : 0;
    }
    const bool schmaleLeere = leereSchmal && volle > 0 && volle < n && std::min(flaeche.width() / volle, flaeche.height() - namenzeile) >= raum - 0.5;
    if (schmaleLeere) spalten = volle;
    const int zeilen = schmaleLeere ? 1 : (n + spalten - 1) / spalten;
    // (A row no taller than its pies and their names need, the rows together in the middle: a name
    // stands right above its pie.)
    const double breite = flaeche.width() / spalten;
    const double hoehe = std::min(flaeche.height() / zeilen, breite + namenzeile);
    const double oben = flaeche.top() + (flaeche.height() - zeilen * hoehe) / 2;
    const double ganz = std::min(flaeche.width(), flaeche.height()) / 2;
    const bool ring = artVon(m_modell.Typ) == Art::Ring;
    // (The names of the pies of nothing side by side, a word apart, ending at the plot's right.)
    const double wort = luftUm(false, QFontMetricsF(c->font())).width();
    double rechts = flaeche.right() + wort;
    for (int i = 0; i < n && schmaleLeere; ++i)
        if (torten[i]->sum() <= 0) rechts -= std::max(1.0, schmal[i]) + wort;
    int voll = 0;
    for (int i = 0; i < n; ++i) {
        const int zeile = i / spalten, inZeile = std::min(spalten, n - zeile * spalten);
        QRectF zelle(flaeche.left() + (flaeche.width() - inZeile * breite) / 2 + (i % spalten) * breite, oben + zeile * hoehe, breite, hoehe);
        if (schmaleLeere && torten[i]->sum() > 0) {
            zelle = QRectF(flaeche.left() + voll++ * breite, oben, breite, hoehe);
        } else if (schmaleLeere) {
            zelle = QRectF(rechts, oben, std::max(1.0, schmal[i]), std::max(1.0, std::min(namenzeile, hoehe / 2)));
            rechts = zelle.right() + wort;
        }
        const QRectF torte = zelle.height() > namenzeile ? zelle.adjusted(0, std::min(namenzeile, zelle.height() / 2), 0, 0) : zelle;
        m_tortenplaetze << Tortenplatz{zelle, torte};
        QPieSeries* p = torten[i];
        const double x = (torte.center().x() - flaeche.left()) / flaeche.width(), y = (torte.center().y() - flaeche.top()) / flaeche.height();
        if (std::abs(p->horizontalPosition() - x) > 1e-4) p->setHorizontalPosition(x);
        if (std::abs(p->verticalPosition() - y) > 1e-4) p->setVerticalPosition(y);
        // (With labels their placing sizes it.)
        if (m_marken.isEmpty()) tortengroesseSetzen(p, 0.7 * std::min(torte.width(), torte.height()) / 2 / ganz, ring);
        if (i >= m_tortennamen.size()) continue;
        QGraphicsTextItem* t = m_tortennamen[i];
        const QString name = t->data(0).toString();
        t->setVisible(benannt && !name.trimmed().isEmpty());
        if (!t->isVisible()) continue;
        const QString gezeigt = QFontMetricsF(t->font()).elidedText(name, Qt::ElideRight, zelle.width());
        if (t->toPlainText() != gezeigt) t->setPlainText(gezeigt);
        const QRectF r = t->boundingRect();
        t->setPos(torte.center().x() - r.width() / 2, zelle.top());
    }
    return schmaleLeere;
}

void VtChart::bandSetzen(double hoehe) const
{
    QChart* c = diagramm();
    QLegend* band = c->legend();
    for (QLegendMarker* m : band->markers())
        if (m->isVisible()) m->setVisible(false);
    if (band->alignment() != Qt::AlignTop) band->setAlignment(Qt::AlignTop);
    hoehe = std::ceil(hoehe);
    if (band->minimumHeight() == hoehe && band->maximumHeight() == hoehe && band->isVisible() == (hoehe > 0)) return;
    band->setMinimumHeight(hoehe);
    band->setMaximumHeight(hoehe);
    band->setVisible(hoehe > 0);
    // The legend is no item of the chart's layout: its new height alone would not lay the chart out anew.
    if (c->layout()) c->layout()->invalidate();
}

// The columns' names along the bottom of the plot, in the axis' font and colour, in place of the
// axis' own.
void VtChart::namenAnlegen(QChart* c)
{
    // (A pie's row names it, above it, in the axes' font; as typed.)
    for (QAbstractSeries* s : c->series())
        if (auto* p = qobject_cast<QPieSeries*>(s)) {
            auto* t = new QGraphicsTextItem(c);
            t->document()->setDocumentMargin(0);
            t->setFont(achsenschrift(c, m_modell));
            t->setDefaultTextColor(c->legend()->labelColor());
            t->setData(0, ui::ausHtml(p->name()));
            t->setVisible(false);
            m_tortennamen << t;
        }
    for (QAbstractAxis* a : c->axes()) {
        auto* k = qobject_cast<QBarCategoryAxis*>(a);
        if (!k) continue;
        // (Horizontal bars' axis keeps its labels, blank, for their room: see there.)
        if (k->orientation() == Qt::Horizontal) k->setLabelsVisible(false);
        for (const QString& name : k->categories()) {
            auto* t = new QGraphicsTextItem(c);
            t->document()->setDocumentMargin(0);
            t->setFont(k->labelsFont());
            t->setDefaultTextColor(k->labelsColor());
            t->setData(0, kategorieVonAchse(name));
            (k->orientation() == Qt::Horizontal ? m_namen : m_zeilennamen) << t;
        }
    }
}

// Horizontal bars name their rows at the left of the plot, each at the middle of its row: a name
// takes up to a third of the chart's width; a longer one is broken at its blanks into two lines
// where its row holds two, else it keeps one line ending in "…". (The axis would leave out a name
// taller than its row, or one reaching past the plot's top or bottom.) Rows lower than a line cannot
// all show their names: every second (third …) row shows its own, those among them of the greatest
// figure; the others show none, nor their values a label (see the value labels), so that no figure
// stands without its name. A row chosen so keeps its name where its figure finds no place: its bar
// is read by it all the same (the year's greatest figure's row above all).
void VtChart::zeilennamenSetzen() const
{
    QChart* c = diagramm();
    m_zeilenBenannt.clear();
    if (m_zeilennamen.isEmpty()) return;
    QRectF flaeche = c->plotArea();
    const int n = int(m_zeilennamen.size());
    if (flaeche.height() <= 0 || c->size().width() <= 0) return;
    const QFontMetricsF fm(m_zeilennamen.first()->font());
    const double breite = c->size().width() / 3;
    const double hoehe = flaeche.height() / n;
    const int zeilen = hoehe >= 2 * fm.height() ? 2 : 1;
    const auto ohneText = [](const QString& name) { return name.trimmed().isEmpty() || name.at(0) == QChar(0x200B); };
    // (Without names, labels off, no row shows one: every value keeps its label where it has room.)
    const bool ohneNamen = std::all_of(m_zeilennamen.begin(), m_zeilennamen.end(), [&](const QGraphicsTextItem* t) { return ohneText(t->data(0).toString()); });
    const int schritt = hoehe >= fm.height() || ohneNamen ? 1 : std::min(n, int(std::ceil(fm.height() / std::max(hoehe, 0.1))));
    int phase = 0;
    if (schritt > 1) {
        QList<double> groesste(n, 0.0);
        for (const QList<double>& reihe : m_modell.Werte)
            for (int j = 0; j < n && j < reihe.size(); ++j) groesste[j] = std::max(groesste[j], std::abs(reihe[j]));
        phase = int(std::max_element(groesste.begin(), groesste.end()) - groesste.begin()) % schritt;
    }
    double weiteste = 0;
    QList<QSizeF> groessen;
    for (int j = 0; j < n; ++j) {
        QGraphicsTextItem* t = m_zeilennamen[j];
        const QString name = t->data(0).toString();
        m_zeilenBenannt << (j % schritt == phase);
        t->setVisible(m_zeilenBenannt.last() && !ohneText(name));
        if (!t->isVisible()) {
            groessen << QSizeF();
            continue;
        }
        QStringList z{name};
        if (fm.horizontalAdvance(name) > breite) {
            z = umbrochen(name, fm, breite);
            if (z.size() > zeilen) z = z.mid(0, zeilen - 1) << fm.elidedText(z.mid(zeilen - 1).join(u' '), Qt::ElideRight, breite);
        }
        for (QString& zeile : z) zeile = zeile.toHtmlEscaped();
        const QString html = QStringLiteral("<div align=\"right\">%1</div>").arg(z.join(QStringLiteral("<br>")));
        htmlSetzen(t, html);
        groessen << t->data(2).toSizeF();
        weiteste = std::max(weiteste, groessen.last().width());
    }
    // The axis keeps the names' room beside the plot as it would for its own names: each blank, as
    // wide as the widest name. (Without names of its own it would leave the amounts along the bottom
    // less room and cut them.) It takes each name once: each blank has one figure space among its
    // blanks, in a place of its own.
    QStringList leer;
    const int zeichen = std::max(n, int(std::ceil(weiteste / std::max(1.0, fm.horizontalAdvance(QChar(0xA0))))));
    for (int j = 0; j < n; ++j) leer << QString(zeichen, QChar(0xA0)).replace(j, 1, QChar(0x2007));
    for (QAbstractAxis* a : c->axes(Qt::Vertical))
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a); k && k->categories() != leer) {
            if (!k->property(kNamen).isValid()) k->setProperty(kNamen, k->categories());
            if (k->truncateLabels()) k->setTruncateLabels(false);
            k->setCategories(leer);
            if (c->layout()) c->layout()->activate();
            flaeche = c->plotArea();
        }
    // Row 0 at the bottom, as the bars stand.
    for (int j = 0; j < n; ++j) {
        if (groessen[j].isEmpty()) continue;
        const double mitte = flaeche.bottom() - (j + 0.5) * flaeche.height() / n;
        m_zeilennamen[j]->setPos(flaeche.left() - kSpeichenLuft - groessen[j].width(), mitte - groessen[j].height() / 2);
    }
}

// Each column's name under its column: across while every name fits its column on one line or two;
// else slanting or upright, whichever takes less of the chart's height, a long name on two lines
// where a blank lets it, reaching down from the axis; shortened only where it would leave the plot
// less than two fifths of the room below the title, or less than its axis' amounts need. A
// slanting name needs its column wide enough that it does not run along its neighbour. The chart
// keeps the names' room below the plot.
void VtChart::namenSetzen() const
{
    QChart* c = diagramm();
    if (m_namen.isEmpty()) return;
    QRectF flaeche = c->plotArea();
    const int n = int(m_namen.size());
    if (flaeche.width() <= 0 || flaeche.height() <= 0) return;
    const QFontMetricsF fm(m_namen.first()->font());
    // (The plot as it stands without the room the first slanting names took the last time: see below.)
    const double schon = std::max(0, c->margins().left() - m_rand.left());
    const double linksOhne = flaeche.left() - schon, breiteOhne = flaeche.width() + schon;
    const double platz = breiteOhne / n - fm.averageCharWidth();
    // (The plot keeps two fifths of the room, and at least what the amounts of its axis need.)
    const double raum = c->size().height() - flaeche.top() - m_rand.bottom();
    const double hoehe = std::max(0.0, raum - std::max(raum * 0.4, 6 * fm.height()));
    const double schraeg = std::numbers::sqrt2 / 2;
    QStringList namen, quer, zwei;
    QList<double> eins, breiten, zeilen;
    bool passt = true;
    // What the names take of the height: upright, slanting on two lines, slanting on one.
    double hoch = 0, schief = 0, schiefEine = 0;
    for (const QGraphicsTextItem* t : m_namen) {
        const QString name = t->data(0).toString();
        double zweite = 0;
        const QString z = zweiZeilig(name, fm, zweite);
        const double eine = fm.horizontalAdvance(name);
        namen << name;
        quer << (eine <= platz ? name : z);
        passt = passt && std::min(eine, zweite) <= platz;
        zwei << z;
        eins << eine;
        breiten << zweite;
        zeilen << (z.contains(kZeilenwechsel) ? 2 : 1) * fm.height();
        hoch = std::max(hoch, zweite);
        schief = std::max(schief, (zweite + zeilen.last()) * schraeg);
        schiefEine = std::max(schiefEine, (eine + fm.height()) * schraeg);
    }
    // Slanting names need columns wide enough that one does not run along the next.
    const double abstand = breiteOhne / n * schraeg - fm.averageCharWidth();
    const bool schiefGeht = abstand >= 2 * fm.height() && schief < hoch;
    const bool schiefEinzeilig = abstand >= fm.height() && schiefEine < std::min(hoch, schiefGeht ? schief : hoch);
    const int winkel = passt ? 0 : schiefGeht || schiefEinzeilig ? -45 : -90;
    QStringList gezeigt = passt ? quer : schiefEinzeilig ? namen : zwei;
    // (A slanting name reaches down to the left of its column: no further than the chart's backdrop,
    // where the chart would cut the first columns' long names.)
    qreal links = 0, o = 0, r = 0, u = 0;
    if (c->layout()) c->layout()->getContentsMargins(&links, &o, &r, &u);
    // Where the first columns' names would be cut there, the plot moves right as far as they need
    // (no further than a fifth of its width) rather than cut them: a narrow amount axis, a year of
    // nothing, leaves them less room than its neighbours' choices do.
    double rueck = 0;
    for (int i = 0; i < n && winkel == -45; ++i) {
        const double dick = schiefEinzeilig ? fm.height() : zeilen[i];
        const double lang = std::min(schiefEinzeilig ? eins[i] : breiten[i], hoehe / schraeg - dick);
        const double fehlt = (lang + dick / 2) * schraeg - (linksOhne + (i + 0.5) * breiteOhne / n - links);
        if (fehlt > 0) rueck = std::max(rueck, fehlt / (1 - (i + 0.5) / n));
    }
    rueck = std::ceil(std::min(rueck, breiteOhne / 5));
    for (int i = 0; i < n && winkel != 0; ++i) {
        const double lang = schiefEinzeilig ? eins[i] : breiten[i];
        const double dick = schiefEinzeilig ? fm.height() : zeilen[i];
        double laenge = winkel == -45 ? hoehe / schraeg - dick : hoehe;
        if (winkel == -45) laenge = std::min(laenge, (linksOhne + rueck + (i + 0.5) * (breiteOhne - rueck) / n - links) / schraeg - dick / 2);
        if (lang > laenge) gezeigt[i] = fm.elidedText(namen[i], Qt::ElideRight, std::max(fm.averageCharWidth(), laenge));
    }
    // Each name's text, and what it takes of the height below the axis.
    double ausdehnung = 0;
    QList<QSizeF> groessen;
    for (int i = 0; i < n; ++i) {
        QGraphicsTextItem* t = m_namen[i];
        const QString html = QStringLiteral("<div align=\"%1\">%2</div>").arg(winkel == 0 ? QStringLiteral("center") : QStringLiteral("right"), zeilenAlsHtml(gezeigt[i]));
        htmlSetzen(t, html);
        const QSizeF g = t->data(2).toSizeF();
        groessen << g;
        ausdehnung = std::max(ausdehnung, winkel == 0 ? g.height() : winkel == -90 ? g.width() : (g.width() + g.height()) * schraeg);
    }
    QMargins rand = m_rand;
    rand.setBottom(m_rand.bottom() + int(std::ceil(ausdehnung)));
    rand.setLeft(m_rand.left() + int(rueck));
    if (c->margins() != rand) {
        c->setMargins(rand);
        if (c->layout()) c->layout()->activate();
        flaeche = c->plotArea();
    }
    // Below the axis' marks, each at the middle of its column.
    const double oben = flaeche.bottom() + kSpeichenLuft;
    for (int i = 0; i < n; ++i) {
        QGraphicsTextItem* t = m_namen[i];
        const QSizeF& g = groessen[i];
        const double x = flaeche.left() + (i + 0.5) * flaeche.width() / n;
        t->setRotation(winkel);
        if (winkel == 0) t->setPos(x - g.width() / 2, oben);
        else if (winkel == -90) t->setPos(x - g.height() / 2, oben + g.width());
        else t->setPos(x - schraeg * (g.width() + g.height() / 2), oben + schraeg * g.width());
    }
}

// The columns' names around a polar chart, in the axes' font and colour.
void VtChart::speichenAnlegen(QChart* c)
{
    const QFont f = achsenschrift(c, m_modell);
    QColor farbe = Qt::black;
    for (QAbstractAxis* a : c->axes())
        if (qobject_cast<QCategoryAxis*>(a)) farbe = a->labelsColor();
    const auto text = [&] {
        auto* t = new QGraphicsTextItem(c);
        t->document()->setDocumentMargin(0);
        t->setFont(f);
        t->setDefaultTextColor(farbe);
        return t;
    };
    for (int j = 0; j < m_modell.spalten(); ++j) m_speichen << text();
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (QAbstractAxis* a : c->axes())
        if (auto* w = qobject_cast<QValueAxis*>(a); w && !qobject_cast<QCategoryAxis*>(a) && w->tickCount() > 1)
            for (int i = 0; i < w->tickCount(); ++i) {
                const double v = w->min() + i * (w->max() - w->min()) / (w->tickCount() - 1);
                QGraphicsTextItem* t = text();
                t->setPlainText(deutsch.toString(v, 'f', 2));
                t->setData(0, v);
                m_radien << t;
            }
}

// A polar chart's circle as large as the room below the title leaves it with each column's name
// outside it at its spoke, whole: in one line, or broken at a blank where that leaves the circle
// more room. The chart draws its circle as large as its room allows: it is narrowed by its margin
// below, and above by the legend's band. A name that would touch another is left out rather than
// drawn over it.
void VtChart::speichenSetzen() const
{
    auto* c = qobject_cast<QPolarChart*>(diagramm());
    if (!c) return;
    const auto fertig = [c] {
        if (c->layout()) c->layout()->activate();
    };
    // The room without names: the circle's square lies in its middle, reaching across its narrower
    // side. Found anew when the chart's size or its legend change.
    if (c->size() != m_polarFuer || m_legendenRaum != m_polarLegendeFuer) {
        m_polarOben = 0;
        bandSetzen(m_legendenRaum);
        if (c->margins() != m_rand) c->setMargins(m_rand);
        fertig();
        const QRectF quadrat = c->plotArea();
        const double rechts = c->size().width() - m_rand.right(), unten = c->size().height() - m_rand.bottom();
        m_polarRaum = QRectF(QPointF(2 * quadrat.center().x() - rechts, 2 * quadrat.center().y() - unten), QPointF(rechts, unten));
        m_polarFuer = c->size();
        m_polarLegendeFuer = m_legendenRaum;
    }
    const QRectF raum = m_polarRaum;
    if (raum.width() < 1 || raum.height() < 1) return;
    const QPointF mitte = raum.center();
    // (The names stand below the legend's entries, which may reach a little lower than the circle's
    // room: laid round it as they will be drawn.)
    QRectF namenraum = raum;
    if (c->legend()->isVisible()) namenraum.setTop(std::max(raum.top(), c->legend()->geometry().top() + m_legendenRaum));
    const int n = int(m_speichen.size());
    const QFontMetricsF fm(achsenschrift(c, m_modell));
    const auto html = [](const QString& zeilen) { return QStringLiteral("<div align=\"center\">%1</div>").arg(zeilenAlsHtml(zeilen)); };
    // Each name's rectangle outside a circle of radius `r` round `m`, beyond the end of its spoke:
    // centred over a spoke that points up or down (across one that points sideways), else reaching
    // away from the spoke's end, as a name at the right of the circle starts at its spoke.
    const auto platz = [&](const QSizeF& g, const QPointF& m, double r, int j) {
        const double w = 2 * std::numbers::pi * j / n;
        const QPointF u(std::sin(w), -std::cos(w));
        const QPointF ende = m + u * (r + kSpeichenLuft);
        const double x = std::abs(u.x()) < 0.25 ? ende.x() - g.width() / 2 : u.x() > 0 ? ende.x() : ende.x() - g.width();
        const double y = std::abs(u.y()) < 0.25 ? ende.y() - g.height() / 2 : u.y() > 0 ? ende.y() : ende.y() - g.height();
        return QRectF(QPointF(x, y), g);
    };
    // All names round a circle of radius `r`: those over a spoke pointing up or down first, each
    // other one moved further out sideways as far as a name before it is in its way. None: the
    // names do not all fit into the room so.
    const auto anordnen = [&](const QList<QSizeF>& groessen, const QPointF& m, double r, const QRectF& in) -> std::optional<QList<QRectF>> {
        QList<int> folge;
        for (int j = 0; j < n; ++j) folge << j;
        const auto quer = [&](int j) { return std::abs(std::sin(2 * std::numbers::pi * j / n)); };
        std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return quer(a) < quer(b); });
        QList<QRectF> rechtecke(n);
        QList<QRectF> gesetzt;
        for (const int j : folge) {
            if (groessen[j].isEmpty()) continue;
            QRectF q = platz(groessen[j], m, r, j);
            const double seite = std::sin(2 * std::numbers::pi * j / n);
            for (bool weiter = true; weiter;) {
                weiter = false;
                for (const QRectF& g : gesetzt) {
                    const QRectF um = g.adjusted(-2, -2, 2, 2);
                    if (!um.intersects(q)) continue;
                    if (std::abs(seite) < 0.25) return std::nullopt;
                    q.translate(seite > 0 ? um.right() - q.left() : um.left() - q.right(), 0);
                    weiter = true;
                }
            }
            if (!in.adjusted(-0.01, -0.01, 0.01, 0.01).contains(q)) return std::nullopt;
            rechtecke[j] = q;
            gesetzt << q;
        }
        return rechtecke;
    };
    struct Fassung {
        QStringList texte;
        QList<QSizeF> groessen;
        double radius = -1;
    };
    const auto messen = [&](Fassung& f) {
        for (int j = 0; j < n; ++j) {
            QGraphicsTextItem* t = m_speichen[j];
            t->setTextWidth(-1);
            t->setHtml(html(f.texte[j]));
            const bool leer = f.texte[j].trimmed().isEmpty() || f.texte[j].at(0) == QChar(0x200B);
            f.groessen << (leer ? QSizeF() : QSizeF(t->document()->idealWidth(), t->boundingRect().height()));
        }
        for (double r = std::min(raum.width(), raum.height()) / 2; r >= 0 && f.radius < 0; r -= 1)
            if (anordnen(f.groessen, mitte, r, namenraum)) f.radius = r;
    };
    Fassung eine, zwei;
    for (int j = 0; j < n; ++j) {
        double breite = 0;
        eine.texte << kategorie(m_modell, j);
        zwei.texte << zweiZeilig(kategorie(m_modell, j), fm, breite);
    }
    messen(eine);
    messen(zwei);
    Fassung f = eine.radius >= zwei.radius ? eine : zwei;
    // Names that would leave the circle less than a third of its room: those too long for that
    // shortened with "…", on one line or, where a blank lets them, on two, no more than it takes,
    // the others whole; one long name takes no other's with it. Only where not even the names'
    // first letters leave the circle its third, the circle alone.
    if (const double ganz = std::min(raum.width(), raum.height()) / 2; f.radius < ganz / 3) {
        const auto gekuerzt = [&](double breite) {
            Fassung eineZeile, zweiZeilen;
            for (int j = 0; j < n; ++j) {
                const QString t = kategorie(m_modell, j);
                if (fm.horizontalAdvance(t) <= breite) {
                    eineZeile.texte << t;
                    zweiZeilen.texte << t;
                    continue;
                }
                eineZeile.texte << fm.elidedText(t, Qt::ElideRight, breite);
                QStringList z = umbrochen(t, fm, breite);
                if (z.size() > 2) z = QStringList{z.first(), fm.elidedText(z.mid(1).join(u' '), Qt::ElideRight, breite)};
                zweiZeilen.texte << z.join(kZeilenwechsel);
            }
            messen(eineZeile);
            messen(zweiZeilen);
            return eineZeile.radius >= zweiZeilen.radius ? eineZeile : zweiZeilen;
        };
        double laengste = 0;
        for (int j = 0; j < n; ++j) laengste = std::max(laengste, fm.horizontalAdvance(kategorie(m_modell, j)));
        // The widest the names may be: found between a few letters and the longest name.
        double kurz = fm.horizontalAdvance(QStringLiteral("Abc\u2026")), lang = laengste;
        Fassung g = gekuerzt(kurz);
        if (g.radius >= ganz / 3) {
            while (lang - kurz > 2) {
                const double mitte = (kurz + lang) / 2;
                Fassung h = gekuerzt(mitte);
                if (h.radius >= ganz / 3) kurz = mitte, g = std::move(h);
                else lang = mitte;
            }
            f = std::move(g);
        } else {
            f.radius = ganz;
            for (QSizeF& s : f.groessen) s = QSizeF();
        }
    }
    // (The circle reaches across the narrower side of its room: narrowed from above and below, it
    // leaves the title its width.)
    const auto verengen = [&](int hoehe) {
        const QMargins rand = m_rand + QMargins(0, 0, 0, hoehe);
        m_polarOben = hoehe;
        bandSetzen(m_legendenRaum + hoehe);
        if (c->margins() != rand) c->setMargins(rand);
        fertig();
        return c->plotArea();
    };
    const int hoehe = std::max(0, int(std::floor((raum.height() - 2 * f.radius) / 2)));
    QRectF kreis = verengen(hoehe);
    // The names round the circle as drawn (the chart's room may take it a little larger), below the
    // legend.
    QRectF alles = QRectF(QPointF(0, 0), c->size());
    if (c->legend()->isVisible()) alles.setTop(c->legend()->geometry().top() + m_legendenRaum);
    const auto legen = [&] { return anordnen(f.groessen, kreis.center(), std::min(kreis.width(), kreis.height()) / 2, alles); };
    std::optional<QList<QRectF>> lagen = legen();
    // (The chart keeps a little room round its circle, which may leave it too small for the names
    // laid round it: narrowed by that much less, it is as large as they were laid round.)
    if (const double weniger = f.radius - std::min(kreis.width(), kreis.height()) / 2; !lagen && weniger > 0.5 && hoehe > 0) {
        kreis = verengen(std::max(0, hoehe - int(std::ceil(weniger))));
        lagen = legen();
    }
    for (int j = 0; j < n; ++j) {
        QGraphicsTextItem* t = m_speichen[j];
        t->setTextWidth(-1);
        t->setHtml(html(f.texte[j]));
        t->setTextWidth(f.groessen[j].width());
        const bool sichtbar = lagen && !f.groessen[j].isEmpty();
        t->setVisible(sichtbar);
        if (sichtbar) t->setPos((*lagen)[j].topLeft());
    }
}

// The amounts of a polar chart's rings, up the middle between two spokes as a scale reads: between
// those two where most of them find room clear of the names (and of the values' labels but zeros,
// with `marken`), and as far from the points as may be. An amount under or over a name within a line,
// or in its line, reads as that spoke's figure, and one a line from a value's label (beyond the room
// any text keeps from it) as a second label of that value: it stands nowhere so (the latter unless
// that leaves less than two amounts: `fernVonMarken` false); nor nearer the name of a spoke
// whose figure has no label than any other (or about as near), which it would read as. The number of
// amounts shown.
int VtChart::ringeSetzen(bool marken, bool fernVonMarken) const
{
    QChart* c = diagramm();
    QAbstractSeries* erste = c->series().value(0);
    if (m_radien.isEmpty() || !erste) return 0;
    QList<QRectF> namen;
    // Each name shown, and whether a figure of its spoke went without its label.
    QList<std::pair<QRectF, bool>> speichennamen;
    for (int j = 0; j < m_speichen.size(); ++j) {
        const QGraphicsTextItem* t = m_speichen[j];
        if (!t->isVisible()) continue;
        const QRectF r = c->mapRectFromScene(t->sceneBoundingRect());
        namen << r.adjusted(-2, -2, 2, 2);
        const bool ohne = std::any_of(m_marken.begin(), m_marken.end(), [&](const Wertmarke& w) { return w.punkt == j && w.wert != 0 && !w.text->isVisible(); });
        speichennamen << std::pair{r, ohne};
    }
    const QFontMetricsF fm(m_radien.first()->font());
    const double zeile = fm.height();
    QList<QRectF> werte;   // the values' labels shown (but zeros'), where an amount reads as one of them
    for (const Wertmarke& w : m_marken)
        if (marken && fernVonMarken && w.text->isVisible() && w.wert != 0) werte << c->mapRectFromScene(w.text->sceneBoundingRect());
    const auto liestSichAlsFehlende = [&](const QRectF& q) {
        if (std::any_of(werte.cbegin(), werte.cend(), [&](const QRectF& r) { return abstandZwischen(q, r) <= zeile + kLuft; })) return true;
        double naechste = std::numeric_limits<double>::infinity();
        for (const auto& [r, ohne] : speichennamen) naechste = std::min(naechste, abstandZwischen(q, r));
        return std::any_of(speichennamen.cbegin(), speichennamen.cend(), [&](const auto& n) {
            const QRectF& r = n.first;
            const bool darunter = q.right() > r.left() && q.left() < r.right() && std::max(q.top() - r.bottom(), r.top() - q.bottom()) <= zeile;
            const bool daneben = std::min(q.bottom(), r.bottom()) - std::max(q.top(), r.top()) > q.height() / 2 && std::max(r.left() - q.right(), q.left() - r.right()) < q.width();
            return darunter || daneben || (n.second && abstandZwischen(q, r) <= naechste + kLuft);
        });
    };
    const QSizeF luft = luftUm(false, fm);
    QList<QLineF> linien;   // and the lines that lead labels back to their points
    for (const Wertmarke& w : m_marken)
        if (marken && w.text->isVisible() && w.wert != 0) {
            namen << c->mapRectFromScene(w.text->sceneBoundingRect()).adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
            if (w.linie && w.linie->isVisible()) linien << QLineF(c->mapFromScene(w.linie->mapToScene(w.linie->line().p1())), c->mapFromScene(w.linie->mapToScene(w.linie->line().p2())));
        }
    QList<QPointF> punkte;
    for (int i = 0; i < m_modell.zeilen() && i < c->series().size(); ++i)
        for (int j = 0; j < m_modell.Werte[i].size(); ++j) punkte << c->mapToPosition(QPointF(j, m_modell.Werte[i][j]), c->series()[i]);
    const auto abstand = [](const QRectF& r, const QPointF& p) {
        return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
    };
    const int n = std::max(1, m_modell.spalten());
    QList<std::optional<QRectF>> beste;
    qsizetype besteZahl = -1;
    double besteFerne = -1;
    for (int j = 0; j < n; ++j) {
        QList<QRectF> hier = namen;
        QList<std::optional<QRectF>> plaetze;
        double ferne = std::numeric_limits<double>::infinity();
        for (QGraphicsTextItem* t : m_radien) {
            QRectF q(QPointF(), t->boundingRect().size());
            q.moveCenter(c->mapToPosition(QPointF(j + 0.5, t->data(0).toDouble()), erste));
            const bool frei = std::none_of(hier.begin(), hier.end(), [&](const QRectF& b) { return b.intersects(q); })
                              && std::none_of(linien.begin(), linien.end(), [&](const QLineF& l) { return kreuzt(l, q.adjusted(-2, -2, 2, 2)); })
                              && !liestSichAlsFehlende(q);
            plaetze << (frei ? std::optional<QRectF>(q) : std::nullopt);
            if (!frei) continue;
            hier << q.adjusted(-2, -2, 2, 2);
            for (const QPointF& p : punkte) ferne = std::min(ferne, abstand(q, p));
        }
        const qsizetype zahl = std::count_if(plaetze.begin(), plaetze.end(), [](const auto& p) { return p.has_value(); });
        if (zahl > besteZahl || (zahl == besteZahl && ferne > besteFerne)) beste = plaetze, besteZahl = zahl, besteFerne = ferne;
    }
    for (qsizetype i = 0; i < m_radien.size(); ++i) {
        m_radien[i]->setVisible(beste.value(i).has_value());
        if (beste.value(i)) m_radien[i]->setPos(beste[i]->topLeft());
    }
    return int(std::max<qsizetype>(0, besteZahl));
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
    // The rows of the model in the order the series were made; each label says its value as the
    // model gives it, whatever size the chart draws it in.
    int zeile = 0;
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            const QList<QBarSet*> saetze = b->barSets();
            for (int i = 0; i < saetze.size() && zeile < m_modell.zeilen(); ++i, ++zeile)
                for (int j = 0; j < saetze[i]->count(); ++j) anlegen(s, i, j, m_modell.Werte[zeile].value(j));
        } else if (auto* p = qobject_cast<QPieSeries*>(s)) {
            // (A slice of nothing draws nothing: no label either, which would stand at an empty place.)
            const QList<QPieSlice*> stuecke = p->slices();
            for (int j = 0; j < stuecke.size() && zeile < m_modell.zeilen(); ++j) {
                if (m_modell.Werte[zeile].value(j) == 0) continue;
                auto* l = new QGraphicsLineItem(c);
                l->setPen(QPen(QColor(120, 120, 120), 0.8));
                l->setZValue(99);
                l->setVisible(false);
                anlegen(s, zeile, j, m_modell.Werte[zeile].value(j)).linie = l;
            }
            ++zeile;
        } else if (zeile < m_modell.zeilen()) {
            const QList<double>& w = m_modell.Werte[zeile];
            for (int j = 0; j < w.size(); ++j) {
                Wertmarke& marke = anlegen(s, zeile, j, w[j]);
                // Round a polar chart's middle the points crowd: a label may stand further out in
                // the direction of its spoke, led back to its point.
                if (qobject_cast<QPolarChart*>(c)) {
                    marke.linie = new QGraphicsLineItem(c);
                    marke.linie->setPen(QPen(QColor(120, 120, 120), 0.8));
                    marke.linie->setZValue(99);
                    marke.linie->setVisible(false);
                }
            }
            ++zeile;
        }
    }
}

namespace {



// The place nearest to `r` along `weg`, either way but forward first and back no further than
// `zurueck`, where it keeps `luft` from every rectangle of `belegt` (a plain gap from each of
// `marken`, which are no texts) and lies within `innen`. None: an empty rectangle.
QRectF freierPlatz(const QRectF& r, const QPointF& weg, const QList<QRectF>& belegt, const QRectF& innen, const QSizeF& luft,
                   double zurueck = std::numeric_limits<double>::infinity(), const QList<QRectF>& marken = {})
{
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    constexpr double eps = 1e-6;
    double smin = -unendlich, smax = unendlich;
    const auto rand = [&](double d, double lo, double hi, double innenLo, double innenHi) {
        if (hi - lo > innenHi - innenLo + 0.01) smin = unendlich;   // larger than the room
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
    QList<QRectF> hindernisse;
    for (const QRectF& b : belegt) hindernisse << b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
    for (const QRectF& m : marken) hindernisse << m.adjusted(-kLuft, -kLuft, kLuft, kLuft);
    for (const QRectF& b : hindernisse) {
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
// leaves a line's room above and below it for them; the slices' names are the legend's. Each
// pie's labels stay in its own place, off its name and the labels of the pies before it
// (`belegt`, which takes its own).
//
// Where the thin slices' labels find no room in the strips beside the pie, the pie gives them room:
// it grows smaller until the strips hold the widest of them, no smaller than three tenths of its
// room.
void VtChart::tortenmarkenSetzen(QPieSeries* p, const Tortenplatz& platz, QList<QRectF>& belegt) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const double halb = std::min(platz.torte.width(), platz.torte.height()) / 2;
    double groesse = std::clamp((halb - fm.height() - 2 * kLuft) / halb, 0.3, 0.7);
    const QList<QRectF> vorher = belegt;
    for (int versuch = 0; versuch < 3; ++versuch) {
        belegt = vorher;
        const double breiteste = tortenmarkenLegen(p, platz, groesse, belegt);
        if (breiteste <= 0 || groesse <= 0.3 + 1e-6 || halb <= 0) return;
        // (Each strip beside the pie as wide as the widest label left out and its room from the pie.)
        const double kleiner = std::max(0.3, (platz.zelle.width() / 2 - breiteste - luftUm(false, fm).width() - kLuft) / halb);
        if (kleiner >= groesse - 1e-3) return;
        groesse = kleiner;
    }
}

// The labels round a pie of `groesse` (of its own room); the width of the widest label of a figure
// left without a place (0: none).
double VtChart::tortenmarkenLegen(QPieSeries* p, const Tortenplatz& platz, double groesse, QList<QRectF>& belegt) const
{
    const QFontMetricsF fm(m_marken.first().text->font());
    const QRectF flaeche = platz.zelle;
    const QRectF plot = diagramm()->plotArea();
    // (Qt Charts sizes a pie by the whole plot area's shorter side.)
    const double halb = std::min(platz.torte.width(), platz.torte.height()) / 2, ganz = std::min(plot.width(), plot.height()) / 2;
    if (ganz <= 0) return 0;
    tortengroesseSetzen(p, groesse * halb / ganz, artVon(m_modell.Typ) == Art::Ring);
    const QPointF mitte(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition());
    const double radius = ganz * p->pieSize();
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
    // Where each slice's spoke leaves the pie.
    QList<QPointF> raender;
    for (QPieSlice* stueck : p->slices()) {
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        raender << mitte + QPointF(std::sin(winkel), -std::cos(winkel)) * radius;
    }
    const auto setzen = [&](const Wertmarke& w, const QRectF& r) {
        const QPointF rand = raender[w.punkt];
        w.text->setVisible(!r.isEmpty());
        // Led back to its slice when it stands off it, or nearer another slice's edge than its own
        // (thin slices side by side); a pie of nothing but zeros draws no slice to lead from.
        const bool fern = !r.isEmpty() && p->sum() > 0
                          && (abstand(r, rand) > 2 * kLuft || std::any_of(raender.begin(), raender.end(), [&](const QPointF& o) {
                                  return QLineF(o, rand).length() > 0.5 && abstand(r, o) <= abstand(r, rand) + 0.5;
                              }));
        if (w.linie) w.linie->setVisible(fern);
        if (r.isEmpty()) return;
        belegt << r;
        w.text->setRotation(0);
        w.text->setPos(r.topLeft());
        if (fern && w.linie)
            w.linie->setLine(QLineF(rand, QPointF(std::clamp(rand.x(), r.left(), r.right()), std::clamp(rand.y(), r.top(), r.bottom()))));
    };
    // This pie's labels (its zeros have none). A pie of nothing but zeros draws no slice: no label
    // either, which would stand piled over an empty place.
    QList<const Wertmarke*> reihe;
    for (const Wertmarke& w : m_marken)
        if (w.reihe != p) {
            continue;
        } else if (p->slices().value(w.punkt) && p->sum() > 0) {
            reihe << &w;
        } else {
            w.text->setVisible(false);
            if (w.linie) w.linie->setVisible(false);
        }
    // The largest slices' first: each has its place at its slice, the thin ones beside it may move
    // on or aside, where a thin one placed first could take the place of the largest figure.
    std::stable_sort(reihe.begin(), reihe.end(), [](const Wertmarke* a, const Wertmarke* b) { return std::abs(a->wert) > std::abs(b->wert); });
    QList<const Wertmarke*> daneben;
    for (const Wertmarke* w : reihe) {
        QPieSlice* stueck = p->slices().value(w->punkt);
        const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
        const QPointF strahl(std::sin(winkel), -std::cos(winkel));
        QRectF start(QPointF(), w->text->boundingRect().size());
        start.moveCenter(raender[w->punkt]);
        start = hinaus(start, strahl);
        // Out from its slice, or half its breadth to either side.
        const QPointF seite(-strahl.y(), strahl.x());
        const double schritt = std::max(2.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 2);
        QRectF r;
        for (int k = 0; r.isEmpty() && k <= 1; ++k)
            for (const int vorzeichen : {1, -1}) {
                QRectF q = hinaus(start.translated(seite * (vorzeichen * k * schritt)), strahl);
                if (!innen.intersects(q)) continue;
                if (q.width() <= flaeche.width()) q.moveLeft(std::clamp(q.left(), flaeche.left(), flaeche.right() - q.width()));
                if (q.height() <= flaeche.height()) q.moveTop(std::clamp(q.top(), flaeche.top(), flaeche.bottom() - q.height()));
                q = freierPlatz(q, strahl, belegt, flaeche, luft, 0);
                if (!q.isEmpty() && frei(q)) {
                    r = q;
                    break;
                }
                if (k == 0) break;
            }
        if (r.isEmpty()) daneben << w;
        else setzen(*w, r);
    }
    // Those of thin slices side by side, which found no room at their slice: one under the other
    // beside the pie, on the side of their slice (else the other), each as near its slice's height as
    // the others leave it and led back to it.
    std::stable_sort(daneben.begin(), daneben.end(), [&](const Wertmarke* a, const Wertmarke* b) { return raender[a->punkt].y() < raender[b->punkt].y(); });
    for (const Wertmarke* w : daneben) {
        const QPointF rand = raender[w->punkt];
        QRectF r;
        for (const bool links : {rand.x() < mitte.x(), rand.x() >= mitte.x()}) {
            QRectF q(QPointF(), w->text->boundingRect().size());
            q.moveCenter(QPointF(0, std::clamp(rand.y(), flaeche.top() + q.height() / 2, flaeche.bottom() - q.height() / 2)));
            if (links) q.moveRight(mitte.x() - radius - luft.width());
            else q.moveLeft(mitte.x() + radius + luft.width());
            if (!innen.contains(q)) continue;
            r = freierPlatz(q, QPointF(0, 1), belegt, flaeche, luft);
            if (!r.isEmpty()) break;
        }
        setzen(*w, r);
    }
    double breiteste = 0;
    for (const Wertmarke* w : reihe)
        if (w->wert != 0 && !w->text->isVisible()) breiteste = std::max(breiteste, w->text->boundingRect().width());
    return breiteste;
}

// Each label beside its value, in the program font's size: over a bar or point (under one below
// zero), right of a horizontal bar (left below zero), next to a point of a polar chart, clear of an
// XY chart's markers. Labels wider than the room between two neighbours stand upright, those of
// lines side by side. A label keeps a little room from every other, and from the figures of the
// axes; where its place is taken it moves on away from its value (or back, where the plot ends),
// and only when that way is all taken, sideways: labels too close for their size stand staggered.
// Where none of that leaves room, a label takes any free place in its own column or row: a bar's
// further beyond its end or inside its bar (never across its end, nor past its foot on the other side
// of zero), a point's anywhere in its column; a polar chart's, where it is its spoke's one figure,
// beside its spoke's name in the name's line, no further from it than its own breadth, or under a
// name below the circle (over one above it), or along its spoke led back to its point by a line that
// crosses no name. They stay inside the plot area (a polar chart's anywhere round its circle within
// the backdrop, below the legend), clear of the title, the legend and the axes' labels, and nearer
// their own value than any other (a polar chart's nearer its own spoke, its line, name and points,
// than any other, nearer its own point than another series' and neither beside, under nor over
// another's name; a bar's in its own bar's column and among its own category's bars); one without
// such a place is left out, a zero before any other value. Upright labels each in a column that holds
// it keep apart by their columns.
void VtChart::wertmarkenSetzen(bool nurNullen) const
{
    // (What a call before placed counts for the call after it alone.)
    if (!nurNullen) m_markenplaetze.clear();
    if (m_marken.isEmpty()) return;
    QChart* c = diagramm();
    const QRectF flaeche = c->plotArea();
    if (flaeche.width() < 1 || flaeche.height() < 1) return;
    // A zero is shown only where every other value is: where one had to be left out, the zeros
    // give way too, so that no "0,00" stands where a figure is missing.
    const auto nullenWeichen = [this] {
        if (std::any_of(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return w.wert != 0 && !w.text->isVisible(); }))
            for (const Wertmarke& w : m_marken)
                if (w.wert == 0) {
                    w.text->setVisible(false);
                    if (w.linie) w.linie->setVisible(false);
                }
    };
    // Each pie's labels in its own place (see tortenSetzen), apart from the pies' names and from
    // the labels of the pies before it.
    // Where that leaves out a figure, the pies of nothing make room, and the labels are placed anew.
    if (qobject_cast<QPieSeries*>(c->series().value(0))) {
        const auto legen = [&] {
            QList<QRectF> belegt;
            for (const QGraphicsTextItem* t : m_tortennamen)
                if (t->isVisible()) belegt << t->mapRectToParent(t->boundingRect());
            for (qsizetype i = 0; i < c->series().size() && i < m_tortenplaetze.size(); ++i)
                if (auto* p = qobject_cast<QPieSeries*>(c->series()[i])) tortenmarkenSetzen(p, m_tortenplaetze[i], belegt);
        };
        legen();
        // (So too where a pie of figures had to be drawn smaller than it would be without its labels:
        // beside a year of nothing, that room is better the figures' than an empty place's.)
        const auto kleiner = [&] {
            const QRectF plot = c->plotArea();
            const double ganz = std::min(plot.width(), plot.height()) / 2;
            for (qsizetype i = 0; i < c->series().size() && i < m_tortenplaetze.size() && ganz > 0; ++i)
                if (auto* p = qobject_cast<QPieSeries*>(c->series()[i]); p && p->sum() > 0) {
                    const QRectF& t = m_tortenplaetze[i].torte;
                    if (p->pieSize() < 0.7 * std::min(t.width(), t.height()) / 2 / ganz - 1e-3) return true;
                }
            return false;
        };
        if ((std::any_of(m_marken.begin(), m_marken.end(), [](const Wertmarke& w) { return !w.text->isVisible(); }) || kleiner()) && tortenSetzen(true)) legen();
        return;
    }
    struct Danach {
        std::function<void()> f;
        ~Danach() { f(); }
    } danach{nullenWeichen};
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
    const double zeilenhoehe = fm.height();

    struct Lage {
        QGraphicsSimpleTextItem* text;
        QRectF r;        // where it would stand
        QPointF weg;     // the way it moves on when that place is taken
        double quer;     // its place across that way, for the order of placing
        int satz;
        QPointF punkt;   // its value's point
        int punktNr;     // and category
        bool null;       // a zero, which gives way to every other value
        double abseits;  // its room from the point: an XY chart's marker lies around it
        QGraphicsLineItem* linie;
        std::optional<QPointF> fuss;   // where its bar starts
        QRectF balken;   // and the bar itself
        std::pair<double, double> spalte;   // across, its bar's column: to half the way to the next bar either side
        std::pair<double, double> gruppe;   // and its category's, among the others'
        double betrag;   // its value's size
        bool negativ;    // and its sign
    };
    QList<Lage> lagen;
    QList<double> spalten;    // where the labels of an upright chart stand side by side
    QList<QRectF> markierungen;   // an XY chart's markers
    const int kategorien = std::max(1, m_modell.spalten());
    for (const Wertmarke& w : m_marken) {
        const QSizeF text = w.text->boundingRect().size();
        QRectF r(QPointF(), text);
        QPointF weg(0, w.wert >= 0 ? -1 : 1);
        QPointF anker;
        std::optional<QPointF> fuss;
        QRectF balken;
        std::pair<double, double> gruppe;
        double abseits = kLuft;
        if (auto* b = qobject_cast<QAbstractBarSeries*>(w.reihe)) {
            const double lage = w.punkt - balkenbreite / 2 + (w.satz + 0.5) * balkenbreite / saetze, halb = balkenbreite / saetze / 2;
            anker = c->mapToPosition(quer ? QPointF(w.wert, lage) : QPointF(lage, w.wert), b);
            fuss = c->mapToPosition(quer ? QPointF(0, lage) : QPointF(lage, 0), b);
            const QPointF von = c->mapToPosition(quer ? QPointF(0, w.punkt - 0.5) : QPointF(w.punkt - 0.5, 0), b);
            const QPointF bis = c->mapToPosition(quer ? QPointF(0, w.punkt + 0.5) : QPointF(w.punkt + 0.5, 0), b);
            gruppe = quer ? std::minmax(von.y(), bis.y()) : std::minmax(von.x(), bis.x());
            if (w.wert != 0)
                balken = QRectF(c->mapToPosition(quer ? QPointF(0, lage - halb) : QPointF(lage - halb, 0), b),
                                c->mapToPosition(quer ? QPointF(w.wert, lage + halb) : QPointF(lage + halb, w.wert), b))
                             .normalized();
        } else {
            anker = c->mapToPosition(QPointF(w.punkt, w.wert), w.reihe);
            if (auto* p = qobject_cast<QScatterSeries*>(w.reihe)) {
                const double halb = p->markerSize() / 2;
                markierungen << QRectF(anker - QPointF(halb, halb), QSizeF(2 * halb, 2 * halb));
                abseits += halb;
            }
        }
        if (quer) {
            r.moveCenter(anker);
            if (w.wert >= 0) r.moveLeft(anker.x() + kLuft);
            else r.moveRight(anker.x() - kLuft);
            weg = QPointF(w.wert >= 0 ? 1 : -1, 0);
        } else {
            r.moveCenter(anker);
            if (!polar) spalten << anker.x();
        }
        lagen << Lage{w.text, r, weg, quer ? anker.y() : anker.x(), w.satz, anker, w.punkt, w.wert == 0, abseits, w.linie, fuss, balken, {}, gruppe, std::abs(w.wert), w.wert < 0};
    }

    // Upright where the widest label does not fit between two neighbours.
    bool aufrecht = false;
    // Upright labels side by side, each in its own column, are kept apart by their columns: where
    // the columns hold them with a little room to spare, that room is all they keep across, so that
    // a label whose column is free shows however its neighbours' crowd theirs.
    std::optional<double> spaltenLuft;
    if (!quer && !polar) {
        std::sort(spalten.begin(), spalten.end());
        double abstand = flaeche.width();
        for (qsizetype i = 1; i < spalten.size(); ++i)
            if (spalten[i] - spalten[i - 1] > 0.5) abstand = std::min(abstand, spalten[i] - spalten[i - 1]);
        double breiteste = 0, dickste = 0;
        for (const Lage& l : lagen) breiteste = std::max(breiteste, l.r.width()), dickste = std::max(dickste, l.r.height());
        aufrecht = breiteste + luftUm(false, fm).width() > abstand;
        const int reihen = linien ? std::max(1, m_modell.zeilen()) : 1;
        // Two lines' points of one column close together: the upper one's label above it, the
        // lower one's below, so that each stands nearer its own point than the other's.
        if (linien) {
            QList<QPointF> wege;
            for (const Lage& l : lagen) {
                const double reichweite = (aufrecht ? l.r.width() : l.r.height()) + 2 * l.abseits + kLuft;
                bool darueber = false, darunter = false;
                for (const Lage& o : lagen) {
                    const double dy = o.punkt.y() - l.punkt.y();
                    if (o.punktNr == l.punktNr && o.satz != l.satz && std::abs(dy) > 1 && std::abs(dy) <= reichweite) (dy < 0 ? darueber : darunter) = true;
                }
                wege << (darueber == darunter ? l.weg : QPointF(0, darueber ? 1 : -1));
            }
            for (qsizetype i = 0; i < lagen.size(); ++i) lagen[i].weg = wege[i];
        }
        // (The lines whose figure in a column is no zero: a zero gives way to them, and takes no
        // place beside them.)
        QHash<int, QList<int>> figuren;
        for (const Lage& l : lagen)
            if (!l.null) figuren[l.punktNr] << l.satz;
        for (QList<int>& f : figuren) std::sort(f.begin(), f.end());
        for (Lage& l : lagen) {
            QPointF anker = l.r.center();
            if (aufrecht) {
                l.r = QRectF(QPointF(), l.r.size().transposed());
                // The upright labels of several lines' figures stand side by side at their point, as
                // bars do (a bar's at its own bar).
                if (linien) {
                    const QList<int> f = figuren.value(l.punktNr);
                    const double nr = l.null ? l.satz - (reihen - 1) / 2.0 : f.indexOf(l.satz) - (f.size() - 1) / 2.0;
                    anker.rx() += nr * (l.r.width() + kLuft);
                }
                l.quer = anker.x();
            }
            l.r.moveCenter(anker);
            if (l.weg.y() < 0) l.r.moveBottom(anker.y() - l.abseits);
            else l.r.moveTop(anker.y() + l.abseits);
        }
        // (The columns the labels stand in, one to each: between every two figures' labels side by
        // side, a zero's left out, which gives way to every figure.)
        if (aufrecht) {
            QList<double> saeulen;
            for (const Lage& l : lagen)
                if (!l.null) saeulen << l.quer;
            std::sort(saeulen.begin(), saeulen.end());
            double eng = flaeche.width();
            for (qsizetype i = 1; i < saeulen.size(); ++i)
                if (saeulen[i] - saeulen[i - 1] > 0.5) eng = std::min(eng, saeulen[i] - saeulen[i - 1]);
            if (constexpr double wenigstens = 2.5; eng - dickste >= wenigstens) spaltenLuft = std::min(kLuft, eng - dickste - 0.01);
        }
    }
    // Every other value before the zeros; neighbours one after the other, so that those too close
    // stand staggered; round a polar chart the greatest figures first (a year's loss before a
    // month's few hundreds), where they crowd.
    std::stable_sort(lagen.begin(), lagen.end(), [&](const Lage& a, const Lage& b) {
        if (a.null != b.null) return b.null;
        return polar ? a.betrag > b.betrag : a.quer < b.quer;
    });

    // The texts the chart draws itself (the axes' names and figures, a polar chart's names) and the
    // markers of an XY chart: no label stands on them. A polar chart's labels take the room around
    // its circle as well, as far as the names around it go, and beside them.
    QRectF innen = flaeche;
    QList<QRectF> belegt;
    // (A polar chart's amounts of its rings give way to every value but a zero: see auslegen.)
    QList<QRectF> ringe;
    bool mitRingen = false;
    // The title as it is drawn: the name it was given as markup, its blanks run together.
    const QString titel = titelAusHtml(c->title()).simplified();
    const std::function<void(QGraphicsItem*)> texte = [&](QGraphicsItem* i) {
        if (!i->isVisible() || i == c->legend()) return;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && !t->toPlainText().trimmed().isEmpty() && t->toPlainText().simplified() != titel) {
            const QRectF r = c->mapRectFromScene(t->sceneBoundingRect());
            if (m_radien.contains(t)) ringe << r;
            else if (polar || r.intersects(flaeche)) belegt << r;
            if (polar && m_speichen.contains(t)) innen |= r;
        }
        for (QGraphicsItem* k : i->childItems()) texte(k);
    };
    for (QGraphicsItem* i : c->childItems()) texte(i);
    // (Round a circle the chart has room to either side, and above and below it: within its backdrop,
    // a label's room from its edge, below the legend's entries (or the title).)
    // (`bisZumRand`: the same room out to the backdrop's own edge, which a label under a name at the
    // circle's foot, or over one at its head, may take: that band holds nothing but the name it is
    // read from.)
    QRectF bisZumRand;
    if (polar) {
        qreal l = 0, o = 0, r = 0, u = 0;
        if (c->layout()) c->layout()->getContentsMargins(&l, &o, &r, &u);
        const QRectF hintergrund = QRectF(QPointF(), c->size()).adjusted(l + kLuft, o + kLuft, -r - kLuft, -u - kLuft);
        const QLegend* band = c->legend();
        const double oben = band->isVisible() ? band->geometry().top() + m_legendenRaum : flaeche.top();
        bisZumRand = innen;
        bisZumRand.setTop(std::min(innen.top(), std::max(oben, hintergrund.top() - kLuft)));
        bisZumRand.setBottom(std::max(innen.bottom(), hintergrund.bottom() + kLuft));
        innen.setLeft(std::min(innen.left(), hintergrund.left()));
        innen.setRight(std::max(innen.right(), hintergrund.right()));
        innen.setTop(std::min(innen.top(), std::max(oben, hintergrund.top())));
        innen.setBottom(std::max(innen.bottom(), hintergrund.bottom()));
        bisZumRand.setLeft(innen.left());
        bisZumRand.setRight(innen.right());
    }

    QSizeF luft = luftUm(aufrecht, fm);
    if (spaltenLuft) luft.setWidth(*spaltenLuft);
    const auto hinein = [&](QRectF q) {
        if (q.width() <= innen.width()) q.moveLeft(std::clamp(q.left(), innen.left(), innen.right() - q.width()));
        if (q.height() <= innen.height()) q.moveTop(std::clamp(q.top(), innen.top(), innen.bottom() - q.height()));
        return q;
    };
    // A label moved aside stays nearer its own value than any other, or it would read as another
    // bar's or point's: across their way where the values stand side by side; all round in a polar
    // chart, and there in the direction of its own spoke, which a reader follows from the middle.
    // (A zero's bar draws nothing: it bounds no other bar's column.)
    QList<double> anker, saeulen;   // the values' places across their way, the bars' among them
    for (const Lage& l : lagen) {
        anker << l.quer;
        if (l.fuss && !l.null) saeulen << l.quer;
    }
    std::sort(anker.begin(), anker.end());
    std::sort(saeulen.begin(), saeulen.end());
    for (Lage& l : lagen) {
        const auto n = std::lower_bound(saeulen.begin(), saeulen.end(), l.quer);
        l.spalte = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        for (auto i = n; i != saeulen.end(); ++i)
            if (*i - l.quer > 0.5) {
                l.spalte.second = (l.quer + *i) / 2;
                break;
            }
        for (auto i = n; i != saeulen.begin();)
            if (l.quer - *--i > 0.5) {
                l.spalte.first = (l.quer + *i) / 2;
                break;
            }
    }
    const auto abstand = [](const QRectF& r, const QPointF& p) {
        return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
    };
    // Each value as its label writes it (to tell two values that read alike).
    // (Numbered: one number for each text.)
    QList<QList<int>> wertTexte;
    {
        QHash<QString, int> nummern;
        for (const QList<double>& reihe : m_modell.Werte) {
            wertTexte << QList<int>();
            for (const double w : reihe) {
                const QString t = m_modell.Wertformat.isEmpty() ? vb::Format(w) : vb::Format(w, m_modell.Wertformat);
                if (!nummern.contains(t)) nummern.insert(t, int(nummern.size()));
                wertTexte.last() << nummern.value(t);
            }
        }
    }
    const auto wertText = [&](int i, int j) {
        return i >= 0 && i < wertTexte.size() && j >= 0 && j < wertTexte.at(i).size() ? wertTexte.at(i).at(j) : -1;
    };
    // Where a bar's label stands along its bar: beyond its end, inside it, past its foot, or across
    // its end or its foot, where it reads as neither inside nor outside (a bar's end is where its
    // figure is read).
    // A horizontal bar's label above or below its bar in its row, on no part of it, stands beside
    // it wherever it stands along it, across its end too.
    enum class Stand { Jenseits, Innen, HinterDemFuss, UeberDemEnde, UeberDemFuss, Daneben };
    const auto stand = [](const QRectF& q, const Lage& l) {
        double nah = std::numeric_limits<double>::infinity(), fern = -nah;
        for (const QPointF& e : {q.topLeft(), q.topRight(), q.bottomLeft(), q.bottomRight()}) {
            const double t = QPointF::dotProduct(e - l.punkt, l.weg);
            nah = std::min(nah, t);
            fern = std::max(fern, t);
        }
        const double fuss = QPointF::dotProduct(*l.fuss - l.punkt, l.weg);
        if (nah >= -0.5) return Stand::Jenseits;
        if (std::abs(l.weg.x()) > 0.5 && !l.balken.isEmpty() && nah >= fuss - 0.5 && (q.bottom() <= l.balken.top() + 0.5 || q.top() >= l.balken.bottom() - 0.5))
            return Stand::Daneben;
        if (fern <= fuss + 0.5) return Stand::HinterDemFuss;
        if (fern > 0.5) return Stand::UeberDemEnde;
        return nah >= fuss - 0.5 ? Stand::Innen : Stand::UeberDemFuss;
    };
    // A polar chart's spokes as a reader follows them: the line from the middle to the circle, the
    // name beyond it and the points of its values (with their series).
    struct Speiche {
        QLineF linie;
        std::optional<QRectF> name;
        QList<std::pair<int, QPointF>> punkte;
    };
    QList<Speiche> speichen;
    if (polar) {
        const QValueAxis* radial = nullptr;
        for (QAbstractAxis* a : static_cast<QPolarChart*>(c)->axes(QPolarChart::PolarOrientationRadial))
            if (auto* w = qobject_cast<QValueAxis*>(a)) radial = w;
        if (QAbstractSeries* erste = c->series().value(0); radial && erste) {
            const QPointF m = c->mapToPosition(QPointF(0, radial->min()), erste);
            for (int j = 0; j < kategorien; ++j) {
                Speiche s{QLineF(m, c->mapToPosition(QPointF(j, radial->max()), erste)), std::nullopt, {}};
                if (const QGraphicsTextItem* t = m_speichen.value(j); t && t->isVisible()) s.name = c->mapRectFromScene(t->sceneBoundingRect());
                speichen << s;
            }
            for (const Lage& l : lagen)
                if (l.punktNr < speichen.size()) speichen[l.punktNr].punkte << std::pair{l.satz, l.punkt};
        }
    }
    // A label in the line of a name (at least half of it), nearer it than its own breadth, reads with
    // it as one: beside it; and so does one under or over a name, any part of it within the name's
    // width, no further from it than a line.
    const auto aufEinerZeile = [](const QRectF& q, const QRectF& n) {
        return (std::min(q.bottom(), n.bottom()) - std::max(q.top(), n.top()) > q.height() / 2 - 1 && std::max(n.left() - q.right(), q.left() - n.right()) < q.width() + 1)
               || (q.right() > n.left() - 1 && q.left() < n.right() + 1 && std::max(n.top() - q.bottom(), q.top() - n.bottom()) < q.height() + 1);
    };
    // (A name is read along its line: a label above or below it stands three times as far from it as
    // the same room beside it.)
    const auto zumNamen = [](const QRectF& q, const QRectF& n) {
        return std::hypot(std::max({0.0, n.left() - q.right(), q.left() - n.right()}), 3 * std::max({0.0, n.top() - q.bottom(), q.top() - n.bottom()}));
    };
    const auto zurSpeiche = [&](const QRectF& q, const Speiche& s) {
        double d = abstandZumStrich(q, s.linie);
        if (s.name) d = std::min(d, zumNamen(q, *s.name));
        for (const auto& [i, p] : s.punkte) d = std::min(d, abstand(q, p));
        return d;
    };
    // Whether a rectangle lies no further than `grenze` from a spoke (its line measured only where its
    // extent comes that near).
    // (It is asked for every spoke of many places: what lies further than `grenze` across or up and
    // down lies further all the same, and is passed over before any root is drawn.)
    const auto naeherAls = [&](const QRectF& q, const Speiche& s, double grenze) {
        const double sicher = grenze * (1 + 1e-9) + 1e-9;
        const auto moeglich = [&](double a, double b) { return std::abs(a) <= sicher && std::abs(b) <= sicher; };
        if (s.name) {
            const QRectF& n = *s.name;
            const double a = std::max({0.0, n.left() - q.right(), q.left() - n.right()}), b = 3 * std::max({0.0, n.top() - q.bottom(), q.top() - n.bottom()});
            if (moeglich(a, b) && zumNamen(q, n) <= grenze) return true;
        }
        for (const auto& [i, p] : s.punkte)
            if (moeglich(p.x() - std::clamp(p.x(), q.left(), q.right()), p.y() - std::clamp(p.y(), q.top(), q.bottom())) && abstand(q, p) <= grenze) return true;
        const QRectF umriss = QRectF(s.linie.p1(), s.linie.p2()).normalized();
        return moeglich(std::max({0.0, umriss.left() - q.right(), q.left() - umriss.right()}), std::max({0.0, umriss.top() - q.bottom(), q.top() - umriss.bottom()}))
               && abstandZwischen(q, umriss) <= grenze && abstandZumStrich(q, s.linie) <= grenze;
    };
    // A polar chart's label reads as the value of the spoke it lies nearest (of those whose value of
    // a series says what it says, and on it the nearest point of them): it must lie nearer that spoke
    // than any other, and not beside, under or over another's name (unless the other's value of that
    // series says the same), and, with more series, nearer its point than the other series' on its
    // spoke (unless the two lie in one place or say the same), a line leading it back or not: a reader
    // takes a figure for the point it stands at. (`amNamen`: at its spoke's name, as the spoke's one
    // figure, where the other series' points there are nothing.)
    QHash<int, int> wieOft;   // how many values say each text
    for (const QList<int>& reihe : std::as_const(wertTexte))
        for (const int t : reihe) ++wieOft[t];
    // Under a name below the circle (over one above it), within its breadth and a line of it, a
    // label is read from the name: it is that spoke's, whatever other spoke's line passes as near.
    const auto unterDemNamen = [&](const QRectF& q, const Speiche& s) {
        if (!s.name) return false;
        const QRectF& n = *s.name;
        const bool unten = n.center().y() > s.linie.p1().y();
        const double luecke = unten ? q.top() - n.bottom() : n.top() - q.bottom();
        // (A pixel or two within that: the names may settle a little after the labels are laid.)
        return q.center().x() >= n.left() + 1 && q.center().x() <= n.right() - 1 && luecke >= 0 && luecke <= q.height() - 1;
    };
    const auto anSpeiche = [&](const QRectF& q, const Lage& l, bool amNamen = false) {
        const qsizetype n = speichen.size();
        if (l.punktNr >= n) return false;
        const int text = wertText(l.satz, l.punktNr);
        // (A value no other says: its own spoke alone is the one it may be read by.)
        if (wieOft.value(text) == 1) {
            const Speiche& s = std::as_const(speichen)[l.punktNr];
            const double eigen = zurSpeiche(q, s);
            const bool unter = unterDemNamen(q, s);
            // (Its neighbours first, which a place off its own spoke comes nearest.)
            for (qsizetype d = 1; d <= n / 2; ++d)
                for (const qsizetype k : {(l.punktNr + d) % n, (l.punktNr - d + n) % n}) {
                    const Speiche& o = std::as_const(speichen)[k];
                    if (k != l.punktNr && ((o.name && aufEinerZeile(q, *o.name)) || (!unter && naeherAls(q, o, eigen + 0.51)))) return false;
                }
            const double punktNah = abstand(q, l.punkt);
            for (const auto& [i, p] : s.punkte)
                if (i != l.satz && !(amNamen && m_modell.Werte[i].value(l.punktNr) == 0) && QLineF(p, l.punkt).length() > 1 && abstand(q, p) <= punktNah + 0.51)
                    return false;
            return true;
        }
        std::vector<double> zu(n);
        for (qsizetype k = 0; k < n; ++k) zu[k] = zurSpeiche(q, std::as_const(speichen)[k]);
        // (Of spokes about as near, any may be the one it is read by: each must hold.)
        double nah = std::numeric_limits<double>::infinity();
        for (qsizetype j = 0; j < n; ++j)
            for (const auto& [i, p] : std::as_const(speichen)[j].punkte)
                if (wertText(i, int(j)) == text) nah = std::min(nah, zu[j]);
        for (qsizetype rj = 0; rj < n; ++rj) {
            if (zu[rj] > nah + 0.02) continue;
            const Speiche& s = std::as_const(speichen)[rj];
            const bool unter = unterDemNamen(q, s);
            for (const auto& [ri, rp] : s.punkte) {
                if (wertText(ri, int(rj)) != text) continue;
                for (qsizetype k = 0; k < n; ++k)
                    if (k != rj && wertText(ri, int(k)) != text
                        && ((!unter && zu[k] <= zu[rj] + 0.51) || (std::as_const(speichen)[k].name && aufEinerZeile(q, *std::as_const(speichen)[k].name))))
                        return false;
                const double punktNah = abstand(q, rp);
                for (const auto& [i, p] : s.punkte)
                    if (i != ri && !(amNamen && m_modell.Werte[i].value(int(rj)) == 0) && QLineF(p, rp).length() > 1 && wertText(i, int(rj)) != text
                        && abstand(q, p) <= punktNah + 0.51)
                        return false;
            }
        }
        return true;
    };
    const auto unsichtbar = [&](const Lage& o) {
        return o.fuss && (o.null || (std::abs(o.weg.x()) > 0.5 ? o.balken.width() : o.balken.height()) < 1);
    };
    QList<const Lage*> alleBalken;   // the values' bars (where a label may lie across one)
    for (const Lage& l : lagen)
        if (!l.balken.isEmpty()) alleBalken << &l;
    // A bar's label reads as the bar whose end is nearest to it: nearer its own bar's end than any
    // other bar's end (or a combination's point), even one that says the same, unless the two lie in
    // one place. It stands beyond its bar's end, or inside its bar (one as broad as it at least), there
    // nearer its bar than any other bar's end; never across the end, where it reads as neither, nor
    // past its foot, on the other side of zero, where a gain's figure reads as a loss and a loss's as
    // a gain. Rather none than one a
    // reader takes for another bar's. (`balken`: the bars it may come across, all or those of a strip
    // it is tried in.)
    const auto amBalken = [&](const QRectF& q, const Lage& l, const QList<const Lage*>& balken) {
        double eigen = abstand(q, l.punkt);
        if (l.fuss && !l.null) {
            const Stand s = stand(q, l);
            if (s == Stand::UeberDemEnde || s == Stand::UeberDemFuss || s == Stand::HinterDemFuss) return false;
            // (Inside a bar narrower than it, its bar runs through it as a stroke.)
            if (const bool hoch = std::abs(l.weg.y()) > 0.5; s == Stand::Innen && (hoch ? q.width() : q.height()) > (hoch ? l.balken.width() : l.balken.height()) + 1)
                return false;
            // (A horizontal bar's is read by its end wherever it stands: its bar lies in a row among
            // its category's others, whose ends a label beside it comes as near.)
            if (s != Stand::Jenseits && !quer) eigen = abstandZwischen(q, l.balken);
        }
        // (Nor among the next column's bars, where it reads as one of theirs; a zero's, whose bar draws
        // nothing, nor nearer another bar of its category across than its own, where it reads as that
        // one's.)
        if (l.fuss) {
            const double mitte = std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y();
            if (mitte <= l.gruppe.first || mitte >= l.gruppe.second) return false;
            if (l.null && std::any_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
                    return &o != &l && o.fuss && o.punktNr == l.punktNr && std::abs(o.quer - mitte) <= std::abs(l.quer - mitte) + 0.01;
                }))
                return false;
        }
        // Nor a label across another bar, where it reads as that one's (a pixel of its edge aside;
        // a combination's point's too). A zero's bar draws nothing, a zero's point lies on the
        // axis: its label on another bar at all would read as that bar's.
        if (std::any_of(balken.cbegin(), balken.cend(), [&](const Lage* o) {
                return o != &l && (l.null ? o->balken : o->balken.adjusted(1, 1, -1, -1)).intersects(q);
            }))
            return false;
        // A horizontal bar's label beyond its bar's end stands beside its end, no further from it
        // than its own breadth and a word (where two labels of a row stand one after the other),
        // within its own row where the row holds a line: further along, or across two rows, a reader
        // follows no row to it. There, as everywhere beside its bar, it reads as the bar whose end
        // lies nearest (below): the ends of a category's bars stand a few pixels apart across, and
        // a label nearer another's end than its own reads as that one's figure.
        // (Beside its bar, across its end, it keeps to its row as well: on the line between two rows
        // it reads as the next row's as much as its own.)
        // The row beyond its longest bar is the row's own: a label there, within the row (a pixel
        // aside), is read along the row however far from the end, and by the ends of its row alone
        // (the nearest of them its own).
        if (quer && l.fuss && !l.null) {
            const bool zeile = l.gruppe.second - l.gruppe.first >= q.height();
            if (zeile && (q.top() < l.gruppe.first - 1 || q.bottom() > l.gruppe.second + 1)) return false;
            double laengstes = l.punkt.x();   // the row's furthest end on its side of zero
            for (const Lage& o : lagen)
                if (o.fuss && !o.null && o.punktNr == l.punktNr && o.negativ == l.negativ)
                    laengstes = l.weg.x() > 0 ? std::max(laengstes, o.punkt.x()) : std::min(laengstes, o.punkt.x());
            const bool zeilenplatz = q.top() >= l.gruppe.first - 1 && q.bottom() <= l.gruppe.second + 1 && (l.weg.x() > 0 ? q.left() >= laengstes + l.abseits - 0.5 : q.right() <= laengstes - l.abseits + 0.5);
            const double weiter = l.weg.x() > 0 ? q.left() - l.punkt.x() : l.punkt.x() - q.right();
            if (!zeilenplatz && stand(q, l) == Stand::Jenseits && weiter > q.width() + luft.width() + l.abseits + 0.5) return false;
            if (zeilenplatz) {
                const int text = wertText(l.satz, l.punktNr);
                const double eigen = abstand(q, l.punkt);
                return std::none_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
                    return o.punktNr == l.punktNr && &o != &l && !unsichtbar(o) && QLineF(o.punkt, l.punkt).length() > 1
                           && wertText(o.satz, o.punktNr) != text && abstand(q, o.punkt) <= eigen + 0.5;
                });
            }
        }
        // (A point further aside or along than that cannot be as near. A zero's bar draws
        // nothing, nor one shorter than a pixel: its end is no place another bar's label reads
        // as; a combination's point's label it is, where that bar's own label reads as it. A
        // horizontal bar's row neighbour that ends on the same figure reads the same either way:
        // the year and the change of an account without a previous year.)
        const QRectF nah = q.adjusted(-eigen - 0.5, -eigen - 0.5, eigen + 0.5, eigen + 0.5);
        const int text = wertText(l.satz, l.punktNr);
        return std::none_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
            return nah.contains(o.punkt) && QLineF(o.punkt, l.punkt).length() > 1 && !(unsichtbar(o) && !l.null && (l.fuss || o.null))
                   && !(quer && l.fuss && o.fuss && !l.null && o.punktNr == l.punktNr && wertText(o.satz, o.punktNr) == text)
                   && abstand(q, o.punkt) <= eigen + 0.5;
        });
    };
    // A figure's label stands on its own side of zero: a gain's never below the zero line, among the
    // losses, a loss's never above it (a bar's never past its foot: see `amBalken`); but a point's
    // whose way another line's point close above it (below it) turned, which stands below (above) it.
    const double nullinie = !quer && !polar && !c->series().isEmpty() ? c->mapToPosition(QPointF(0, 0), c->series().first()).y() : 0;
    const auto gewendet = [](const Lage& l) { return !l.fuss && (l.weg.y() > 0) != l.negativ; };
    const auto seinerSeite = [&](const QRectF& q, const Lage& l) {
        return quer || polar || l.null || gewendet(l) || (l.negativ ? q.top() >= nullinie - 0.5 : q.bottom() <= nullinie + 0.5);
    };
    // A point's label at the plot's edge, wider than the room its column leaves it there, stands flush
    // with the edge over or under its point: no other column lies that way.
    const auto amRand = [&](double links, double rechts, const Lage& l) {
        return (links <= innen.left() + 0.5 || rechts >= innen.right() - 0.5) && links <= l.punkt.x() && rechts >= l.punkt.x();
    };
    const auto beiSeinem = [&](const QRectF& q, const Lage& l) {
        if (polar) return anSpeiche(q, l);
        if (!seinerSeite(q, l)) return false;
        if (!linien) return amBalken(q, l, alleBalken);
        const double x = (std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y());
        const double eigen = std::abs(x - l.quer);
        const auto n = std::lower_bound(anker.begin(), anker.end(), x);
        for (auto i : {n - 1, n})
            if (i >= anker.begin() && i < anker.end() && std::abs(*i - l.quer) > 0.5 && std::abs(*i - x) <= eigen && !amRand(q.left(), q.right(), l)) return false;
        // (A zero's, which stands aside from its place beside the figures, nearer its own column's
        // point than the next column's: else it reads as that one's.)
        if (l.null && std::abs(l.weg.y()) > 0.5 && !amRand(q.left(), q.right(), l)
            && std::any_of(lagen.cbegin(), lagen.cend(), [&](const Lage& o) {
                   return std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= std::abs(l.punkt.x() - x);
               }))
            return false;
        // The points of lines stand apart up and down as well: nearer its own than any other, the
        // other lines' in its column too, unless the two points lie in one place, where either
        // label reads as both (upright labels side by side too, where one above the other point
        // would read as that one's).
        return std::none_of(lagen.begin(), lagen.end(), [&](const Lage& o) {
            return (o.punktNr != l.punktNr || QLineF(o.punkt, l.punkt).length() > 1) && o.text->text() != l.text->text()
                   && abstand(q, o.punkt) <= abstand(q, l.punkt) + 0.5;
        });
    };
    // A bar's label (a real value's) in its own bar's column: its middle nearer its own bar than any
    // other's, where a label over another bar, or above its end, reads as that one's.
    const auto inSpalte = [&](const QRectF& q, const Lage& l) {
        const double mitte = std::abs(l.weg.y()) > 0.5 ? q.center().x() : q.center().y();
        return mitte > l.spalte.first + 0.01 && mitte < l.spalte.second - 0.01;
    };
    // The lines that lead a polar chart's labels back to their points (set below): no label lies on one.
    QList<QLineF> leitungen;
    // The texts and labels so far with the room a label keeps from them (kept with `belegt` below).
    const auto umgeben = [&](const QRectF& b) { return b.adjusted(-luft.width(), -luft.height(), luft.width(), luft.height()); };
    QList<QRectF> weit;
    QList<qsizetype> weitVon;   // whose each is: a label's number, the chart's own texts none (-1)
    QList<std::pair<qsizetype, QRectF>> leitungVon;   // and each line's label and the place it leads from
    const QRectF drinnen = innen.adjusted(-0.01, -0.01, 0.01, 0.01);
    // (A label is tried in many places, each against every text and label so far: they are sorted
    // into squares of the room labels may take, and a place is measured against those of the squares
    // it lies in only. A rectangle lying in the room lies in every square of it that it comes into;
    // one outside it takes no place a label may.)
    constexpr double kFach = 64;
    const int faecherX = std::max(1, int(std::ceil(drinnen.width() / kFach))), faecherY = std::max(1, int(std::ceil(drinnen.height() / kFach)));
    std::vector<std::vector<qsizetype>> faecher(size_t(faecherX) * size_t(faecherY));
    qsizetype eingeordnet = 0;   // those of `weit` sorted in
    const auto bereich = [&](const QRectF& b) {
        const auto fach = [](double v, int n) { return int(std::clamp(std::floor(v / kFach), 0.0, double(n - 1))); };
        return std::array<int, 4>{fach(b.left() - drinnen.left(), faecherX), fach(b.right() - drinnen.left(), faecherX),
                                  fach(b.top() - drinnen.top(), faecherY), fach(b.bottom() - drinnen.top(), faecherY)};
    };
    const auto einordnen = [&] {
        for (; eingeordnet < weit.size(); ++eingeordnet) {
            const QRectF b = weit[eingeordnet].normalized();
            if (!b.intersects(drinnen)) continue;
            const auto [x0, x1, y0, y1] = bereich(b);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) faecher[size_t(y) * size_t(faecherX) + size_t(x)].push_back(eingeordnet);
        }
    };
    // (`weit` cut back to its first `n`: the others leave their squares.)
    const auto zuruecknehmen = [&](qsizetype n) {
        for (std::vector<qsizetype>& f : faecher)
            while (!f.empty() && f.back() >= n) f.pop_back();
        eingeordnet = std::min(eingeordnet, n);
    };
    // What keeps a place from being free: nothing, what stays so while the labels are placed (the
    // plot's edge, the chart's own texts, the rings' amounts once they count), a label's place (`nr`
    // in `weit`) or its line back to its point (in `leitungen`). (`bleibendVor`: what stays before
    // a label, where both are in the way; else the first found.)
    struct Hemmnis {
        enum Art { Nichts, Bleibend, Marke, Linie } art;
        qsizetype nr = -1;
    };
    // (Under or over a name, out to the backdrop's edge: the texts near that band reach into the
    // room as well, and are measured there as anywhere.)
    const QRectF randRaum = bisZumRand.adjusted(-0.01, -0.01, 0.01, 0.01);
    const auto amNamenBisZumRand = [&](const QRectF& q) {
        return polar && randRaum.contains(q) && std::any_of(speichen.cbegin(), speichen.cend(), [&](const Speiche& s) { return unterDemNamen(q, s); });
    };
    const auto hemmnis = [&](const QRectF& q, bool bleibendVor) -> Hemmnis {
        if (!drinnen.contains(q) && !amNamenBisZumRand(q)) return {Hemmnis::Bleibend};
        einordnen();
        qsizetype marke = -1;
        // (Most of a square's rectangles lie clear of it across or up and down, which `intersects`
        // would find as well: those are passed over without it.)
        const auto spanne = [](double von, double weite) { return std::pair{std::min(von, von + weite), std::max(von, von + weite)}; };
        const auto [links, rechts] = spanne(q.x(), q.width());
        const auto [oben, unten] = spanne(q.y(), q.height());
        const auto [x0, x1, y0, y1] = bereich(q.normalized());
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const qsizetype i : faecher[size_t(y) * size_t(faecherX) + size_t(x)]) {
                    const QRectF& b = weit[i];
                    const auto [bl, br] = spanne(b.x(), b.width());
                    const auto [bo, bu] = spanne(b.y(), b.height());
                    if (links >= br || bl >= rechts || oben >= bu || bo >= unten) continue;
                    if (b.intersects(q)) {
                        if (weitVon[i] < 0) return {Hemmnis::Bleibend};
                        if (!bleibendVor) return {Hemmnis::Marke, i};
                        if (marke < 0) marke = i;
                    }
                }
        if (mitRingen && std::any_of(ringe.cbegin(), ringe.cend(), [&](const QRectF& b) { return umgeben(b).intersects(q); })) return {Hemmnis::Bleibend};
        if (marke >= 0) return {Hemmnis::Marke, marke};
        for (qsizetype j = 0; j < leitungen.size(); ++j)
            if (const QLineF& s = leitungen[j];
                !abseitsDesStrichs(q, s, 2) && abstandZwischen(q, QRectF(s.p1(), s.p2()).normalized()) < 1.01 && abstandZumStrich(q, s) < 1.01)
                return {Hemmnis::Linie, j};
        return {Hemmnis::Nichts};
    };
    const auto frei = [&](const QRectF& q) { return hemmnis(q, false).art == Hemmnis::Nichts; };
    const QPointF mitte = flaeche.center();
    struct Platz {
        QRectF r;
        bool gefuehrt = false;   // led back to its point by a line
    };
    QList<Platz> plaetze(lagen.size());   // each label's place (set below)
    // A polar chart's labels are placed again and again round others, each time trying the same
    // places against labels most of which stand where they stood: what kept a place from being free
    // the last time it was tried (`merk`) keeps it so while that stands, and only a place whose
    // hindrance has gone is measured again. A label's place stands while the label stands there:
    // the places taken are always among the texts in the way, and their lines among the lines.
    // (`merk`: nothing known, what stays, or the label's place or line by its number in `hemmnisse`;
    // the last two found, for a label moved aside for a while and back again, whose places a while
    // away keep another.)
    constexpr int kUnbekannt = -1, kBleibend = -2;
    struct Merk {
        int a = kUnbekannt, b = kUnbekannt;
    };
    const auto dazu = [](Merk& m, int n) {
        if (m.a != n) m.b = m.a, m.a = n;
    };
    struct Gemerkt {
        qsizetype von;
        QRectF r;
        bool linie;
    };
    std::vector<Gemerkt> hemmnisse;
    std::vector<std::vector<int>> hemmnisseVon(size_t(lagen.size()));
    const auto gleich = [](const QRectF& a, const QRectF& b) { return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height(); };
    // (A label's place, or its line, as a hindrance: its number in `hemmnisse`.)
    const auto merken = [&](qsizetype von, const QRectF& r, bool linie) {
        std::vector<int>& seine = hemmnisseVon[size_t(von)];
        for (const int k : seine)
            if (hemmnisse[size_t(k)].linie == linie && gleich(hemmnisse[size_t(k)].r, r)) return k;
        seine.push_back(int(hemmnisse.size()));
        hemmnisse.push_back({von, r, linie});
        return seine.back();
    };
    const auto stehtEins = [&](int merk) {
        if (merk == kBleibend) return true;
        if (merk < 0) return false;
        const Gemerkt& h = hemmnisse[size_t(merk)];
        const Platz& p = std::as_const(plaetze)[h.von];
        return gleich(p.r, h.r) && (!h.linie || p.gefuehrt);
    };
    const auto steht = [&](const Merk& m) { return stehtEins(m.a) || stehtEins(m.b); };
    const auto freiGemerkt = [&](Merk& merk, const QRectF& q) {
        if (steht(merk)) return false;
        const Hemmnis h = hemmnis(q, true);
        if (h.art == Hemmnis::Nichts) return true;
        if (h.art == Hemmnis::Bleibend) {
            merk.a = kBleibend;
            return false;
        }
        const bool linie = h.art == Hemmnis::Linie;
        const auto [von, r] = linie ? leitungVon[h.nr] : std::pair{weitVon[h.nr], belegt[h.nr]};
        dazu(merk, merken(von, r, linie));
        return false;
    };
    // Horizontal bars whose rows are too low for every name: a value whose row shows none has no
    // label, which would stand there unnamed.
    const QList<bool> benannt = quer ? m_zeilenBenannt : QList<bool>();
    // A point's label (not a bar's) tried all round it: nearer its own point than any other, across
    // nearer its own column.
    const auto amPunkt = [&](const QRectF& q, const Lage& l) {
        if (polar) return anSpeiche(q, l);
        if (!seinerSeite(q, l)) return false;
        const double eigen = abstand(q, l.punkt);
        const double x = q.center().x(), eigenX = std::abs(x - l.punkt.x());
        // (A zero's bar, beside a combination's line, draws nothing: it bounds no point's column.)
        if (!amRand(q.left(), q.right(), l))
            for (const Lage& o : lagen)
                if (!(o.fuss && o.null) && std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= eigenX) return false;
        // (Nor on a bar, where it reads as that bar's.)
        if (std::any_of(alleBalken.cbegin(), alleBalken.cend(), [&](const Lage* o) { return o->balken.adjusted(1, 1, -1, -1).intersects(q); })) return false;
        return std::none_of(lagen.begin(), lagen.end(), [&](const Lage& o) {
            return !(o.fuss && o.null) && QLineF(o.punkt, l.punkt).length() > 1 && abstand(q, o.punkt) <= eigen + 0.5;
        });
    };
    // (A marker is round: a label's corner may come nearer its square than its side.)
    const auto ohneMarkierung = [&](const QRectF& q) {
        return std::none_of(markierungen.begin(), markierungen.end(), [&](const QRectF& m) { return abstand(q, m.center()) < m.width() / 2 + kLuft - 0.01; });
    };
    // The lines the chart draws (a line's, an area's edge, a step's, a combination's line): a label a
    // line runs through is hard to read. Each label takes a place no line runs through first; only
    // where none is left, the nearest one at its value a line crosses (`strichfrei` false).
    QList<QLineF> striche;
    if (!polar)
        for (QAbstractSeries* s : c->series()) {
            QXYSeries* x = qobject_cast<QLineSeries*>(s);
            if (auto* a = qobject_cast<QAreaSeries*>(s)) x = a->upperSeries();
            if (!x) continue;
            const QList<QPointF> p = x->points();
            for (qsizetype i = 1; i < p.size(); ++i) striche << QLineF(c->mapToPosition(p[i - 1], s), c->mapToPosition(p[i], s));
        }
    bool strichfrei = !striche.isEmpty();
    const auto ohneStrich = [&](const QRectF& q) {
        return !strichfrei || std::none_of(striche.cbegin(), striche.cend(), [&](const QLineF& s) {
                   return abstandZwischen(q, QRectF(s.p1(), s.p2()).normalized()) < 0.5 && abstandZumStrich(q, s) < 0.5;
               });
    };
    // The places of a label's size round a rectangle (a point: an empty one), from `von` to `bis` from
    // it, the nearest first.
    // (Found once for each size of the label and of what it stands round, as steps from its top left;
    // kept for the next layout, as long as the sizes of a few charts' labels.)
    static QHash<QString, QList<QPointF>> schritte;
    const auto rundum = [&](const QRectF& kern, const QSizeF& g, double von, double bis) -> const QList<QPointF>& {
        const QString schluessel = QStringLiteral("%1 %2 %3 %4 %5 %6").arg(kern.width()).arg(kern.height()).arg(g.width()).arg(g.height()).arg(von).arg(bis);
        if (const auto i = schritte.constFind(schluessel); i != schritte.cend()) return *i;
        if (schritte.size() > 500) schritte.clear();
        QList<std::pair<double, QPointF>> orte;
        const QRectF k(QPointF(0, 0), kern.size());
        for (double dx = -(g.width() + bis); dx <= kern.width() + bis; dx += 1)
            for (double dy = -(g.height() + bis); dy <= kern.height() + bis; dy += 1) {
                const double d = abstandZwischen(QRectF(QPointF(dx, dy), g), k);
                if (d >= von - 0.01 && d <= bis) orte.push_back({d, QPointF(dx, dy)});
            }
        std::stable_sort(orte.begin(), orte.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<QPointF>& liste = schritte[schluessel];
        for (const auto& [d, p] : orte) liste << p;
        return liste;
    };
    // The line back to a point from a label.
    const auto leitung = [](const QPointF& p, const QRectF& r) { return QLineF(p, QPointF(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()))); };
    // A line from a polar chart's point to its label crosses no name (its own spoke's neither, which
    // it would strike through), no other label and no other such line (but those from the same place).
    // (What it crosses: nothing (-1), a name (which stays where it is: `kBleibend`), or a label placed
    // (`false` with its number) or its line (`true`).)
    const auto leitungQuer = [&](const QLineF& s, const Lage& l) -> std::pair<qsizetype, bool> {
        // (Only what comes near the line's extent is measured.)
        const QRectF umriss = QRectF(s.p1(), s.p2()).normalized();
        for (int j = 0; j < speichen.size(); ++j)
            if (speichen[j].name && !abseitsDesStrichs(*speichen[j].name, s, 2) && abstandZumStrich(*speichen[j].name, s) < 1.01) return {kBleibend, false};
        for (qsizetype i = 0; i < plaetze.size(); ++i) {
            const Platz& p = std::as_const(plaetze)[i];
            if (p.r.isEmpty() || &lagen[i] == &l) continue;
            if (!abseitsDesStrichs(p.r, s, 2) && abstandZumStrich(p.r, s) < 1.01) return {i, false};
            if (p.gefuehrt) {
                const QLineF a = leitung(lagen[i].punkt, p.r);
                if (!abseitsDesStrichs(umriss, a, 2) && QLineF(a.p1(), s.p1()).length() > 1.5 && a.intersects(s) == QLineF::BoundedIntersection)
                    return {i, true};
            }
        }
        return {-1, false};
    };
    const auto leitungFrei = [&](const QLineF& s, const Lage& l) { return leitungQuer(s, l).first == -1; };
    // (And with what kept it from being free, as `freiGemerkt` keeps it, for the place it leads to.)
    const auto leitungFreiGemerkt = [&](Merk& merk, const QLineF& s, const Lage& l) {
        const auto [von, linie] = leitungQuer(s, l);
        if (von == -1) return true;
        if (von == kBleibend) merk.a = kBleibend;
        else dazu(merk, merken(von, std::as_const(plaetze)[von].r, linie));
        return false;
    };
    // The places along a polar chart's spoke, out from its point first, then in towards the middle,
    // ever a little further from it and turned a little to either side, where it reads as its spoke's
    // (led back to its point by a line where it stands further than a line from it); `nehmen` takes
    // each until it says it has one.
    // (Whether a place reads as its spoke's depends on the spokes and the points alone, not on the
    // labels placed: each label's places that do are found once, as far as they were asked for, and
    // kept for the next time the label is placed again round another.)
    struct SpurOrt {
        QRectF q;
        bool gefuehrt;
        Merk merk;                    // what kept it from being free (see `freiGemerkt`)
        signed char ohneFeste = -1;   // whether it is clear of the chart's own texts; -1: not asked yet
    };
    struct Spur {
        std::vector<SpurOrt> orte;
        double d = 0;       // how far out the next place to try lies
        int seite = 0, dreh = 0;
        bool fertig = false;
    };
    std::vector<Spur> spuren(size_t(lagen.size()));
    const auto weiterAufDerSpur = [&](Spur& spur, const Lage& l) {
        constexpr double drehungen[] = {0.0, 0.25, -0.25, 0.5, -0.5, 0.75, -0.75};
        const QSizeF g = l.r.size();
        const double speiche = 2 * std::numbers::pi * l.punktNr / kategorien;
        const double radius = QLineF(mitte, l.punkt).length();
        const double halb = std::numbers::pi / kategorien;
        const double weiteste = QLineF(mitte, innen.topLeft()).length() + QLineF(innen.topLeft(), innen.bottomRight()).length();
        while (!spur.fertig) {
            if (spur.d > weiteste) {
                spur.fertig = true;
                break;
            }
            const double d = spur.d, dreh = drehungen[spur.dreh];
            const int seite = spur.seite == 0 ? 1 : -1;
            if (++spur.dreh == int(std::size(drehungen))) {
                spur.dreh = 0;
                if (++spur.seite == 2) {
                    spur.seite = 0;
                    spur.d += g.height() / 2;
                }
            }
            const double r0 = radius + seite * (kLuft + g.width() / 2 + d);
            if (r0 < 0) continue;
            const double w = speiche + dreh * halb;
            QRectF q(QPointF(), g);
            q.moveCenter(mitte + QPointF(std::sin(w), -std::cos(w)) * r0);
            const bool gefuehrt = abstand(q, l.punkt) > l.abseits + zeilenhoehe;
            if (!drinnen.contains(q) || abstand(q, l.punkt) < kLuft - 0.01 || !anSpeiche(q, l)) continue;
            spur.orte.push_back({q, gefuehrt});
            return true;
        }
        return false;
    };
    const auto langsDerSpeiche = [&](const Lage& l, const std::function<bool(SpurOrt&)>& vorab, const std::function<bool(const QRectF&, bool)>& nehmen) {
        const qsizetype nr = &l - lagen.constData();
        Q_ASSERT(nr >= 0 && nr < lagen.size());
        Spur& spur = spuren[size_t(nr)];
        for (size_t i = 0;; ++i) {
            if (i == spur.orte.size() && !weiterAufDerSpur(spur, l)) return;
            if (!vorab(spur.orte[i])) continue;
            // (`nehmen` may place other labels and look along their spokes: a copy, not a reference
            // into a list that may grow meanwhile.)
            const SpurOrt o = spur.orte[i];
            if (nehmen(o.q, o.gefuehrt)) return;
        }
    };
    // Where a label stands; `gruendlich`: a bar's label tries every place in its column, a point's
    // every place in its column, a polar chart's the places along its spoke.
    // (So is whether a place round a label's point or its spoke's name reads as its spoke's, and
    // which of those places the way it is looked round at takes at all: each label's places for
    // each of the three ways are listed once, in their order, and each answer kept once asked. A
    // label is placed again many times round others, each time against other labels.)
    struct Umher {
        QRectF q;
        bool gefuehrt;              // led back to its point by a line (as the way asks it)
        signed char liest = -1;    // whether it reads as its spoke's; -1: not asked yet
        Merk merk;                 // what kept it from being free (see `freiGemerkt`)
    };
    struct Umherliste {
        std::optional<std::vector<Umher>> orte;
        size_t nie = 0;   // how many of them never will be (as the last look through it found)
    };
    std::vector<std::array<Umherliste, 3>> umher(size_t(lagen.size()));
    // The first place of the list `art` of a label's that is free and reads as its spoke's (and
    // passes `auch`), or none.
    const auto umherFrei = [&](const Lage& l, int art, const auto& auflisten, const auto& auch) -> const Umher* {
        Umherliste& liste = umher[size_t(&l - lagen.constData())][size_t(art)];
        if (!liste.orte) liste.orte = auflisten();
        // (Those that never will be, not reading as its spoke's or kept by what stays, leave the
        // list once they are many, the others keeping their order.)
        const auto nie = [](const Umher& u) { return u.liest == 0 || u.merk.a == kBleibend; };
        if (liste.nie * 4 > liste.orte->size()) {
            std::erase_if(*liste.orte, nie);
            liste.nie = 0;
        }
        size_t tot = 0;
        for (Umher& u : *liste.orte) {
            // (One known not to read as its spoke's needs no measuring against the others.)
            if (u.liest == 0 || !freiGemerkt(u.merk, u.q)) {
                tot += nie(u);
                continue;
            }
            if (u.liest < 0) u.liest = anSpeiche(u.q, l, art == 1) ? 1 : 0;
            if (u.liest == 1 && auch(u)) return &u;
            tot += nie(u);
        }
        liste.nie = tot;
        return nullptr;
    };
    const auto platz = [&](const Lage& l, bool gruendlich) -> Platz {
        if (!benannt.isEmpty() && !benannt.value(l.punktNr, true)) return {};
        const QSizeF g = l.r.size();
        if (polar) {
            const auto immer = [](Umher&) { return true; };
            // Round its point, no further than a line from it, the nearest place first; where its
            // neighbours crowd round it, with one series, beside its spoke's name; else out (or in)
            // along its spoke wherever it reads as its spoke's, led back to its point by a line.
            const auto umDenPunkt = [&] {
                std::vector<Umher> v;
                for (const QPointF& s : rundum(QRectF(l.punkt, QSizeF(0, 0)), g, l.abseits, l.abseits + zeilenhoehe)) v.push_back({QRectF(l.punkt + s, g), false});
                return v;
            };
            if (const Umher* u = umherFrei(l, 0, umDenPunkt, immer)) return {u->q, false};
            // (Its spoke's one figure: the others' there are nothing, or say the same.)
            bool allein = true;
            for (int i = 0; i < m_modell.zeilen() && allein; ++i)
                allein = i == l.satz || m_modell.Werte[i].value(l.punktNr) == 0 || wertText(i, l.punktNr) == wertText(l.satz, l.punktNr);
            if (allein && l.punktNr < speichen.size() && speichen[l.punktNr].name) {
                // (In a line of the name, before or after it, no further from it than its own breadth,
                // or under a name below the circle (over one above it) within a line, where the two
                // read as one; the nearest first.)
                const auto amNamen = [&] {
                    const QRectF name = *speichen[l.punktNr].name;
                    const bool unten = name.center().y() > mitte.y();
                    const double nah = kLuft + zeilenhoehe;
                    std::vector<Umher> v;
                    for (const QPointF& s : rundum(name, g, 0, nah))
                        if (const QRectF q(name.topLeft() + s, g);
                            (q.center().y() >= name.top() && q.center().y() <= name.bottom())
                            || (q.center().x() >= name.left() && q.center().x() <= name.right() && (unten ? q.top() >= name.bottom() : q.bottom() <= name.top())))
                            v.push_back({q, false});
                    // (Under it (over it) just clear of it, the middle first: the steps above pass a
                    // pixel by, and the band under a name at the chart's foot may hold a label with
                    // none to spare.)
                    const double y = unten ? name.bottom() + luft.height() : name.top() - luft.height() - g.height();
                    for (double dx = 0; dx <= name.width() / 2 - 1; dx += 1) {
                        v.push_back({QRectF(QPointF(name.center().x() - dx - g.width() / 2, y), g), false});
                        if (dx > 0) v.push_back({QRectF(QPointF(name.center().x() + dx - g.width() / 2, y), g), false});
                    }
                    // (Further along the line two pixels at a time: a place free there with a little
                    // room to spare is found so.)
                    for (double luecke = std::floor(nah) + 1; luecke <= g.width(); luecke += 2)
                        for (const double dx : {-g.width() - luecke, name.width() + luecke})
                            for (double dy = std::ceil(-g.height() / 2); dy <= name.height() - g.height() / 2; dy += 2) v.push_back({QRectF(name.topLeft() + QPointF(dx, dy), g), false});
                    return v;
                };
                if (const Umher* u = umherFrei(l, 1, amNamen, immer)) return {u->q, false};
            }
            // (Those that find a place at their point or their name first, the others round them.)
            if (!l.linie || !gruendlich) return {};
            Platz p;
            const auto offen = [&](SpurOrt& o) { return freiGemerkt(o.merk, o.q) && (!o.gefuehrt || leitungFreiGemerkt(o.merk, leitung(l.punkt, o.q), l)); };
            langsDerSpeiche(l, offen, [&](const QRectF& q, bool gefuehrt) {
                p = {q, gefuehrt};
                return true;
            });
            // (Of more series, beside its spoke's name, the line telling which one it is.)
            if (p.r.isEmpty() && l.punktNr < speichen.size() && speichen[l.punktNr].name) {
                const auto nebenDemNamen = [&] {
                    const QRectF name = *speichen[l.punktNr].name;
                    std::vector<Umher> v;
                    for (const QPointF& s : rundum(name, g, 0, kLuft + zeilenhoehe))
                        if (const QRectF q(name.topLeft() + s, g); q.center().y() >= name.top() && q.center().y() <= name.bottom())
                            v.push_back({q, abstand(q, l.punkt) > l.abseits + zeilenhoehe});
                    return v;
                };
                if (const Umher* u = umherFrei(l, 2, nebenDemNamen, [&](Umher& n) { return !n.gefuehrt || leitungFreiGemerkt(n.merk, leitung(l.punkt, n.q), l); }))
                    return {u->q, u->gefuehrt};
            }
            return p;
        }
        // Every place in its column for a point's label, the nearest to it first (a zero's too: see
        // where the zeros are placed).
        if (gruendlich && !l.fuss) {
            double links = -std::numeric_limits<double>::infinity(), rechts = -links;
            for (const Lage& o : lagen) {
                if (o.fuss && o.null) continue;
                const double dx = o.punkt.x() - l.punkt.x();
                if (dx < -0.5) links = std::max(links, dx / 2);
                else if (dx > 0.5) rechts = std::min(rechts, dx / 2);
            }
            // (A pixel at a time, and the places that touch its point's room or the plot's edges,
            // which a step of a pixel may miss by a part of one.)
            const auto stellen = [](double von, double bis, std::initializer_list<double> raender) {
                QList<double> s;
                for (double v = von; v <= bis; v += 1) s << v;
                for (const double v : raender)
                    if (v >= von - 0.01 && v <= bis) s << std::max(v, von);
                return s;
            };
            const double xVon = std::max(innen.left(), l.punkt.x() + links - g.width() / 2);
            double xBis = innen.right() - g.width() + 0.01;
            while (xBis > xVon && xBis + g.width() / 2 >= l.punkt.x() + rechts) xBis -= 0.5;
            QList<double> xs = stellen(xVon, xBis, {innen.right() - g.width(), l.punkt.x() + l.abseits, l.punkt.x() - l.abseits - g.width()});
            for (const double x : {innen.left(), innen.right() - g.width()})
                if (amRand(x, x + g.width(), l) && !xs.contains(x)) xs << x;
            // (Up and down on its own side of zero.)
            // (A zero lies on the zero line: either side is its own.)
            const double yVon = l.negativ && !gewendet(l) && !l.null ? std::max(innen.top(), nullinie) : innen.top();
            const double yBis = l.negativ || gewendet(l) || l.null ? innen.bottom() - g.height() : std::min(innen.bottom(), nullinie) - g.height();
            const QList<double> ys = stellen(yVon, yBis + 0.01, {yBis, l.punkt.y() + l.abseits, l.punkt.y() - l.abseits - g.height()});
            // A column holds a few hundred thousand such places, and a label that finds none tries
            // them all: the places that cannot read as its point's are passed over by the line and
            // by the row before any is measured against the texts and the lines. Across, a place
            // nearer another column (the first test of `amPunkt`) is so in its whole line; up and
            // down, a place no further from another point straight above or below its own than
            // from its own is so in its whole row, wherever it stands along it, and fails there
            // too. What is left is tried the nearest first (of places as near, the one first in
            // the column's order: left before right, top before bottom), as it always was.
            QList<bool> spalteGeht(xs.size(), true);
            for (qsizetype ix = 0; ix < xs.size(); ++ix) {
                const double x = QRectF(QPointF(xs[ix], 0), g).center().x(), eigenX = std::abs(x - l.punkt.x());
                if (amRand(xs[ix], xs[ix] + g.width(), l)) continue;
                for (const Lage& o : lagen)
                    if (!(o.fuss && o.null) && std::abs(o.punkt.x() - l.punkt.x()) > 0.5 && std::abs(o.punkt.x() - x) <= eigenX) {
                        spalteGeht[ix] = false;
                        break;
                    }
            }
            QList<double> darueberDarunter;   // the other points straight above or below its own
            for (const Lage& o : lagen)
                if (!(o.fuss && o.null) && o.punkt.x() == l.punkt.x() && QLineF(o.punkt, l.punkt).length() > 1) darueberDarunter << o.punkt.y();
            const auto hoehe = [](double y, double oben, double unten) { return std::abs(y - std::clamp(y, oben, unten)); };
            struct Ort {
                double d;
                qsizetype nr;   // its place in the column's order
                QRectF q;
            };
            std::vector<Ort> orte;
            for (qsizetype iy = 0; iy < ys.size(); ++iy) {
                const QRectF zeile(QPointF(0, ys[iy]), g);
                const double eigen = hoehe(l.punkt.y(), zeile.top(), zeile.bottom());
                if (std::any_of(darueberDarunter.cbegin(), darueberDarunter.cend(), [&](double y) { return hoehe(y, zeile.top(), zeile.bottom()) <= eigen; }))
                    continue;
                for (qsizetype ix = 0; ix < xs.size(); ++ix) {
                    if (!spalteGeht[ix]) continue;
                    const QRectF q(QPointF(xs[ix], ys[iy]), g);
                    if (const double d = abstand(q, l.punkt); d >= l.abseits - 0.01) orte.push_back({d, ix * ys.size() + iy, q});
                }
            }
            std::sort(orte.begin(), orte.end(), [](const Ort& a, const Ort& b) { return a.d < b.d || (a.d == b.d && a.nr < b.nr); });
            for (const Ort& o : orte)
                if (amPunkt(o.q, l) && frei(o.q) && ohneMarkierung(o.q) && ohneStrich(o.q)) return {o.q, false};
            return {};
        }
        QRectF r;
        const QRectF start = hinein(l.r);
        // Back along its way (where its bar's end leaves no room beyond it) a bar's label goes
        // into its bar, never past the bar's foot, where it would stand by a bar on the other
        // side of zero.
        double zurueck = std::numeric_limits<double>::infinity();
        if (l.fuss) {
            const QPointF rand(l.weg.x() > 0 ? start.left() : start.right(), l.weg.y() > 0 ? start.top() : start.bottom());
            zurueck = std::max(0.0, QPointF::dotProduct(rand - *l.fuss, l.weg));
        }
        const auto passt = [&](const QRectF& q) { return beiSeinem(q, l) && (!l.fuss || l.null || inSpalte(q, l)); };
        const auto versuchen = [&](const QRectF& q) {
            const QRectF frei = freierPlatz(q, l.weg, belegt, innen, luft, zurueck, markierungen);
            return !frei.isEmpty() && passt(frei) && ohneStrich(frei) ? frei : QRectF();
        };
        r = versuchen(start);
        // The way is all taken, or leads far from its value, or nowhere nearer its own value than any
        // other: a little aside, a sixth of the label's breadth at a time, up to twice its breadth,
        // wherever it still reads as its value's (beside two bars side by side, off the other one's
        // end), where that leaves it nearer its value: a step aside costs twice a step along its way
        // (back into its bar, as in `freierPlatz`, half as much again).
        const auto entlang = [&](const QRectF& q) {
            const double w = QPointF::dotProduct(q.center() - start.center(), l.weg);
            return w >= 0 ? w : -1.5 * w;
        };
        double kosten = r.isEmpty() ? std::numeric_limits<double>::infinity() : entlang(r);
        const QPointF seite(-l.weg.y(), l.weg.x());
        const double schritt = std::max(1.0, (std::abs(seite.x()) * start.width() + std::abs(seite.y()) * start.height()) / 6);
        for (int k = 1; k <= 12 && 2 * k * schritt < kosten && (l.fuss || r.isEmpty()); ++k) {
            bool imPlot = false;
            for (const int vorzeichen : {1, -1}) {
                const QRectF daneben = start.translated(seite * (vorzeichen * k * schritt));
                if (!drinnen.contains(daneben)) continue;
                imPlot = true;
                if (!passt(daneben)) continue;
                if (const QRectF d = versuchen(daneben); !d.isEmpty() && entlang(d) + 2 * k * schritt < kosten) r = d, kosten = entlang(d) + 2 * k * schritt;
            }
            if (!imPlot) break;
        }
        // Still none for a bar's label: every place in its own bar's column, beyond its end up to the
        // plot's edge and back into its bar down to its foot (never past it, on the other side of
        // zero); straight at its end first, then aside, the nearest to its end first (going back
        // costing more than going on, aside more than either).
        if (r.isEmpty() && gruendlich && l.fuss && !l.null) {
            const double laenge = std::abs(l.weg.x()) * g.width() + std::abs(l.weg.y()) * g.height();
            const double fuss = QPointF::dotProduct(*l.fuss - l.punkt, l.weg);
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;   // the plot along its way
            for (const QPointF& e : {innen.topLeft(), innen.topRight(), innen.bottomLeft(), innen.bottomRight()}) {
                lo = std::min(lo, QPointF::dotProduct(e - l.punkt, l.weg));
                hi = std::max(hi, QPointF::dotProduct(e - l.punkt, l.weg));
            }
            QList<std::pair<double, double>> wege;   // (cost, where its near edge stands beyond the end)
            // (Two pixels at a time: a place a pixel wide between two others would be too near both.)
            for (double w = 0; w + laenge <= hi + 0.01; w += 2) wege.push_back({std::abs(w - l.abseits), w});
            for (double w = -laenge; w >= std::max(fuss, lo) - 0.01; w -= 2) wege.push_back({1.5 * (-laenge - w), w});
            // (A horizontal bar's beside its bar, across its end, where it finds no room on either
            // side of the end.)
            if (quer)
                for (double w = -1; w > -laenge && w >= std::max(fuss, lo) - 0.01; w -= 2) wege.push_back({2 * laenge + std::abs(w), w});
            std::stable_sort(wege.begin(), wege.end());
            // (Aside a pixel at a time, finer where its column is narrow: bars of a few pixels side by
            // side; straight at its end before aside.)
            const double fein = std::min({schritt, 1.0, std::max(0.5, (l.spalte.second - l.spalte.first) / 8)});
            for (int k = 0; k * fein <= 12 * schritt; ++k)
                for (const int vorzeichen : {1, -1}) {
                    if (k == 0 && vorzeichen < 0) break;
                    QRectF daneben(QPointF(), g);
                    daneben.moveCenter(l.punkt + seite * (vorzeichen * k * fein));
                    if (!inSpalte(daneben, l)) continue;
                    // (Only the texts and bars of the strip it is tried in along its way.)
                    const QRectF streifen = daneben.translated(l.weg * (lo - QPointF::dotProduct(daneben.center() - l.punkt, l.weg) + laenge / 2))
                                                .united(daneben.translated(l.weg * (hi - QPointF::dotProduct(daneben.center() - l.punkt, l.weg) - laenge / 2)));
                    QList<QRectF> texte;
                    for (const QRectF& b : std::as_const(weit))
                        if (b.intersects(streifen)) texte << b;
                    QList<const Lage*> balken;
                    for (const Lage* o : std::as_const(alleBalken))
                        if (o->balken.intersects(streifen)) balken << o;
                    for (const auto& [kosten, w] : wege) {
                        const QRectF q = daneben.translated(l.weg * (w + laenge / 2));
                        if (drinnen.contains(q) && std::none_of(texte.cbegin(), texte.cend(), [&](const QRectF& b) { return b.intersects(q); })
                            && amBalken(q, l, balken) && ohneStrich(q))
                            return {q, false};
                    }
                }
        }
        return {r, false};
    };

    // Every other value first, one after the other, each where it reads as its own.
    const qsizetype fest = belegt.size();   // the chart's own texts
    for (const QRectF& b : std::as_const(belegt)) weit << umgeben(b), weitVon << -1;
    const auto belegen = [&] {
        belegt.resize(fest);
        weit.resize(fest);
        weitVon.resize(fest);
        zuruecknehmen(fest);
        leitungen.clear();
        leitungVon.clear();
        for (qsizetype i = 0; i < plaetze.size(); ++i)
            if (!plaetze[i].r.isEmpty()) {
                belegt << plaetze[i].r;
                weit << umgeben(plaetze[i].r);
                weitVon << i;
                if (plaetze[i].gefuehrt) leitungen << leitung(lagen[i].punkt, plaetze[i].r), leitungVon << std::pair{i, plaetze[i].r};
            }
    };
    const auto setzen = [&](qsizetype i, const Platz& p) {
        plaetze[i] = p;
        if (p.r.isEmpty()) return false;
        belegt << p.r;
        weit << umgeben(p.r);
        weitVon << i;
        if (p.gefuehrt) leitungen << leitung(lagen[i].punkt, p.r), leitungVon << std::pair{i, p.r};
        return true;
    };
    const qsizetype echte = std::find_if(lagen.begin(), lagen.end(), [](const Lage& l) { return l.null; }) - lagen.begin();
    // Placed again for the zeros alone (the rings' amounts set since, which only the zeros give way
    // to): the others stand where they stood, and the zeros find what they found round them.
    QList<bool> quergelegt(lagen.size(), false);
    const bool wieZuvor = nurNullen && std::all_of(lagen.cbegin(), lagen.cbegin() + echte, [&](const Lage& l) { return m_markenplaetze.contains(l.text); });
    if (wieZuvor) {
        for (qsizetype i = 0; i < echte; ++i) {
            const Markenplatz& m = m_markenplaetze[lagen[i].text];
            plaetze[i] = {m.r, m.gefuehrt};
            quergelegt[i] = m.quergelegt;
        }
        belegen();
    }
    for (qsizetype i = 0; !wieZuvor && i < echte; ++i) setzen(i, platz(lagen[i], false));
    // A point's value left without a place: every place in its column (a polar chart's: along its
    // spoke, led back by a line).
    for (qsizetype i = 0; !wieZuvor && i < echte; ++i)
        if (plaetze[i].r.isEmpty() && !lagen[i].fuss) setzen(i, platz(lagen[i], true));
    // A polar chart's figure left without a place (the greatest first): where a place along its spoke
    // is taken by one or two labels only, it takes that place and they theirs again round it, where
    // every one of them still finds one.
    for (qsizetype i = 0; polar && !wieZuvor && i < echte; ++i) {
        const Lage& l = lagen[i];
        if (!plaetze[i].r.isEmpty() || !l.linie) continue;
        int versuche = 0;
        const auto ohneFeste = [&](SpurOrt& o) {
            if (o.ohneFeste < 0) o.ohneFeste = std::none_of(weit.cbegin(), weit.cbegin() + fest, [&](const QRectF& b) { return b.intersects(o.q); });
            return o.ohneFeste == 1;
        };
        langsDerSpeiche(l, ohneFeste, [&](const QRectF& q, bool gefuehrt) {
            QList<qsizetype> imWeg;
            for (qsizetype j = 0; j < echte; ++j)
                if (const Platz& p = plaetze[j]; !p.r.isEmpty()
                    && (umgeben(p.r).intersects(q) || (p.gefuehrt && !abseitsDesStrichs(q, leitung(lagen[j].punkt, p.r), 2)
                                                       && abstandZumStrich(q, leitung(lagen[j].punkt, p.r)) < 1.01)))
                    imWeg << j;
            if (imWeg.isEmpty() || imWeg.size() > 2) return false;
            if (++versuche > 12) return true;
            const QList<Platz> vorher = plaetze;
            for (const qsizetype j : imWeg) plaetze[j] = {};
            belegen();
            bool gesetzt = frei(q) && (!gefuehrt || leitungFrei(leitung(l.punkt, q), l)) && setzen(i, {q, gefuehrt});
            for (qsizetype k = 0; gesetzt && k < imWeg.size(); ++k) gesetzt = setzen(imWeg[k], platz(lagen[imWeg[k]], true));
            if (gesetzt) return true;
            plaetze = vorher;
            belegen();
            return false;
        });
    }
    // A bar's value left without a place: a place in its column that the first way along and aside
    // did not reach (further into its bar, say, off a neighbour's end), or, where its neighbours'
    // labels took the room at its end, it takes its place first and they theirs again round it,
    // where every one of them still finds one. Each such step shows one more value and none fewer.
    // Where the labels of the bars beside it crowd its column from one side (each moved a little
    // aside by the one before it, as labels wider than their columns' room are), it takes its place
    // and they stand aside again, each just clear of the one next to it, where every one of them
    // still reads as its own bar's: as many shown as the row holds, not fewer for where the
    // crowding began.
    const auto beiseite = [&](qsizetype i) {
        const Lage& l = lagen[i];
        const bool hoch = std::abs(l.weg.y()) > 0.5;   // the labels stand side by side across x
        for (const int seite : {-1, 1}) {
            QList<qsizetype> reihe;   // the bars' labels at that side, the nearest first
            for (qsizetype j = 0; j < echte; ++j)
                if (j != i && !plaetze[j].r.isEmpty() && lagen[j].fuss && !lagen[j].null && (lagen[j].quer - l.quer) * seite > 0.5) reihe << j;
            if (reihe.isEmpty()) continue;
            std::stable_sort(reihe.begin(), reihe.end(), [&](qsizetype a, qsizetype b) { return std::abs(lagen[a].quer - l.quer) < std::abs(lagen[b].quer - l.quer); });
            const QList<Platz> vorher = plaetze;
            for (const qsizetype j : reihe) plaetze[j] = {};
            belegen();
            bool gesetzt = setzen(i, platz(l, true));
            QRectF zuletzt = plaetze[i].r;
            for (qsizetype k = 0; gesetzt && k < reihe.size(); ++k) {
                const qsizetype j = reihe[k];
                QRectF r = vorher[j].r;
                if (!frei(r)) {
                    // (Just clear of the one before it, by the room labels keep.)
                    const double weg = hoch ? (seite < 0 ? zuletzt.left() - luft.width() - r.right() : zuletzt.right() + luft.width() - r.left())
                                            : (seite < 0 ? zuletzt.top() - luft.height() - r.bottom() : zuletzt.bottom() + luft.height() - r.top());
                    const double mehr = weg + seite * 0.01;
                    r.translate(hoch ? QPointF(mehr, 0) : QPointF(0, mehr));
                }
                gesetzt = frei(r) && beiSeinem(r, lagen[j]) && inSpalte(r, lagen[j]) && ohneStrich(r) && setzen(j, {r, false});
                zuletzt = r;
            }
            if (gesetzt) return true;
            plaetze = vorher;
            belegen();
        }
        return false;
    };
    for (int runde = 0, weiter = 1; weiter && runde < 2 && !polar && !wieZuvor; ++runde) {
        weiter = 0;
        for (qsizetype i = 0; i < echte; ++i) {
            const Lage& l = lagen[i];
            if (!plaetze[i].r.isEmpty() || !l.fuss) continue;
            if (setzen(i, platz(l, true))) {
                weiter = 1;
                continue;
            }
            // (Its neighbours: the labels that stand where it may, in its column within a line and
            // its length of its bar's end.)
            const bool hoch = std::abs(l.weg.y()) > 0.5;
            const double laenge = (hoch ? l.r.height() : l.r.width()) + l.abseits + zeilenhoehe + 1, breite = hoch ? l.r.width() : l.r.height();
            const double von = std::max(l.spalte.first, hoch ? innen.left() : innen.top()) - breite / 2;
            const double bis = std::min(l.spalte.second, hoch ? innen.right() : innen.bottom()) + breite / 2;
            const QRectF bereich = (hoch ? QRectF(QPointF(von, l.punkt.y() - laenge), QPointF(bis, l.punkt.y() + laenge))
                                         : QRectF(QPointF(l.punkt.x() - laenge, von), QPointF(l.punkt.x() + laenge, bis)))
                                       .adjusted(-luft.width(), -luft.height(), luft.width(), luft.height());
            QList<qsizetype> nachbarn;
            for (qsizetype j = 0; j < echte; ++j)
                if (j != i && plaetze[j].r.intersects(bereich)) nachbarn << j;
            if (nachbarn.isEmpty()) continue;
            const QList<Platz> vorher = plaetze;
            for (const qsizetype j : nachbarn) plaetze[j] = {};
            belegen();
            bool gesetzt = setzen(i, platz(l, true));
            for (qsizetype k = 0; gesetzt && k < nachbarn.size(); ++k) gesetzt = setzen(nachbarn[k], platz(lagen[nachbarn[k]], true));
            if (gesetzt) {
                weiter = 1;
                continue;
            }
            plaetze = vorher;
            belegen();
            if (beiseite(i)) weiter = 1;
        }
    }
    // An upright label with no place (a long figure in a plot lower than it): across, where it
    // fits at its own bar or point, rather than none.
    const auto querLegen = [&](qsizetype nur = -1) {
        for (qsizetype i = 0; aufrecht && i < echte; ++i) {
            if (!plaetze[i].r.isEmpty() || (nur >= 0 && i != nur)) continue;
            // (In its place among the others, which tell their own bar from another by it.)
            Lage& l = lagen[i];
            const Lage aufrechte = l;
            QRectF r(QPointF(), l.r.size().transposed());
            r.moveCenter(l.punkt);
            if (l.weg.y() < 0) r.moveBottom(l.punkt.y() - l.abseits);
            else r.moveTop(l.punkt.y() + l.abseits);
            l.r = r;
            l.quer = l.punkt.x();
            if (setzen(i, platz(l, true))) quergelegt[i] = true;
            else l = aufrechte;
        }
    };
    // (Where each stood before any was laid across. Only these are kept: `alleBalken` points into
    // `lagen`, which a copy would move.)
    const auto orteJetzt = [&] {
        QList<std::pair<QRectF, double>> r;
        for (const Lage& l : std::as_const(lagen)) r << std::pair{l.r, l.quer};
        return r;
    };
    const auto zurueckNach = [&](const QList<std::pair<QRectF, double>>& r) {
        for (qsizetype i = 0; i < lagen.size(); ++i) std::tie(lagen[i].r, lagen[i].quer) = r[i];
    };
    const QList<std::pair<QRectF, double>> wieGelegt = orteJetzt();
    if (!wieZuvor) querLegen();
    // Those that found no place clear of the lines: the nearest place a line crosses, upright, then
    // across.
    if (strichfrei) {
        strichfrei = false;
        for (qsizetype i = 0; !wieZuvor && i < echte; ++i)
            if (plaetze[i].r.isEmpty() && !setzen(i, platz(lagen[i], false))) setzen(i, platz(lagen[i], true));
        if (!wieZuvor) querLegen();
    }
    // The greatest figure is the one a reader looks for first: where the others took every place it
    // could stand, it takes its place before them, and they theirs round it as far as they still
    // find one, where that shows as many figures as before.
    if (const qsizetype g = std::max_element(lagen.cbegin(), lagen.cbegin() + echte, [](const Lage& a, const Lage& b) { return a.betrag < b.betrag; }) - lagen.cbegin();
        !wieZuvor && g < echte && plaetze[g].r.isEmpty()) {
        const QList<Platz> vorher = plaetze;
        const QList<bool> vorherQuer = quergelegt;
        const QList<std::pair<QRectF, double>> vorherLagen = orteJetzt();
        const bool vorherStrichfrei = strichfrei;
        plaetze = QList<Platz>(lagen.size());
        quergelegt = QList<bool>(lagen.size(), false);
        zurueckNach(wieGelegt);
        belegen();
        const auto allein = [&](bool gruendlich) {
            if (!setzen(g, platz(lagen[g], false)) && gruendlich) setzen(g, platz(lagen[g], true));
            if (plaetze[g].r.isEmpty() && gruendlich) querLegen(g);
            return !plaetze[g].r.isEmpty();
        };
        strichfrei = !striche.isEmpty();
        if (!allein(true) && strichfrei) {
            strichfrei = false;
            allein(true);
        }
        const auto gezeigt = [&](const QList<Platz>& p) { return std::count_if(p.cbegin(), p.cbegin() + echte, [](const Platz& x) { return !x.r.isEmpty(); }); };
        if (!plaetze[g].r.isEmpty()) {
            strichfrei = !striche.isEmpty();
            for (int runde = 0; runde < (strichfrei ? 2 : 1); ++runde) {
                if (runde == 1) strichfrei = false;
                for (qsizetype i = 0; i < echte; ++i)
                    if (plaetze[i].r.isEmpty()) setzen(i, platz(lagen[i], false));
                for (qsizetype i = 0; i < echte; ++i)
                    if (plaetze[i].r.isEmpty()) setzen(i, platz(lagen[i], true));
                querLegen();
            }
        }
        // (Not at the cost of more figures than its own: a chart that shows no fewer.)
        if (plaetze[g].r.isEmpty() || gezeigt(plaetze) < gezeigt(vorher)) {
            plaetze = vorher;
            quergelegt = vorherQuer;
            zurueckNach(vorherLagen);
            strichfrei = vorherStrichfrei;
            belegen();
        }
    }
    m_markenplaetze.clear();
    for (qsizetype i = 0; i < echte; ++i) m_markenplaetze.insert(lagen[i].text, {plaetze[i].r, plaetze[i].gefuehrt, quergelegt[i]});
    mitRingen = true;
    // (Where another value found no place, the zeros give way all the same, and need none.)
    const bool nullenOhne = std::any_of(plaetze.cbegin(), plaetze.cbegin() + echte, [](const Platz& p) { return p.r.isEmpty(); });
    // A point's zero the nearest place by its point that no line runs through, as the figures had
    // theirs; only where there is none, the first free one up its way (which may lie far from it).
    for (qsizetype i = echte; !nullenOhne && i < lagen.size(); ++i) {
        Platz p;
        if (linien && !polar && !lagen[i].fuss) {
            strichfrei = !striche.isEmpty();
            p = platz(lagen[i], true);
            strichfrei = false;
        }
        setzen(i, p.r.isEmpty() ? platz(lagen[i], false) : p);
    }
    // The zeros of a category's bars all or none: two "0,00" over three bars of nothing tell no one
    // which of them they are.
    {
        QSet<int> ohne;
        for (qsizetype i = echte; i < lagen.size(); ++i)
            if (lagen[i].fuss && plaetze[i].r.isEmpty()) ohne.insert(lagen[i].punktNr);
        for (qsizetype i = echte; i < lagen.size(); ++i)
            if (lagen[i].fuss && ohne.contains(lagen[i].punktNr)) plaetze[i] = {};
    }

    for (qsizetype i = 0; i < lagen.size(); ++i) {
        const Lage& l = lagen[i];
        const auto& [r, gefuehrt] = plaetze[i];
        // No room left in the plot: rather no label than one over another, which none could read
        // (a larger window or the zoom shows them all).
        l.text->setVisible(!r.isEmpty());
        if (l.linie) {
            l.linie->setVisible(gefuehrt);
            if (gefuehrt) l.linie->setLine(leitung(l.punkt, r));
        }
        if (r.isEmpty()) continue;
        const bool hoch = aufrecht && !quergelegt[i];
        l.text->setRotation(hoch ? -90 : 0);
        l.text->setPos(hoch ? r.bottomLeft() : r.topLeft());
        // A label inside its bar takes a colour that reads on the bar: light on a dark bar, dark on a
        // light one.
        QColor farbe = Qt::black;
        if (!l.balken.isEmpty() && l.balken.adjusted(1, 1, -1, -1).intersects(r))
            for (const Wertmarke& w : m_marken)
                if (auto* b = qobject_cast<QAbstractBarSeries*>(w.reihe); b && w.text == l.text && w.satz < b->count()) {
                    const QColor balken = b->barSets().at(w.satz)->color();
                    // (Of black and white the one further from the bar's lightness, as the eye takes it.)
                    const auto kanal = [](double k) { return k <= 0.03928 ? k / 12.92 : std::pow((k + 0.055) / 1.055, 2.4); };
                    const double hell = 0.2126 * kanal(balken.redF()) + 0.7152 * kanal(balken.greenF()) + 0.0722 * kanal(balken.blueF());
                    farbe = (1.05 / (hell + 0.05) > (hell + 0.05) / 0.05) ? QColor(Qt::white) : QColor(Qt::black);
                }
        if (l.text->brush().color() != farbe) l.text->setBrush(farbe);
    }
}

Modell VtChart::gezeichnet() const
{
    Modell m = m_modell;
    m.Reihen.clear();
    m.Werte.clear();
    m.Kategorien.clear();
    QChart* c = diagramm();
    m.Titel = titelAusHtml(c->title());
    m.Legende = !m_legende.isEmpty();
    const auto name = [](const QString& t) {
        const QString n = kategorieVonAchse(t);
        return n.trimmed().isEmpty() || n.at(0) == QChar(0x200B) ? QString() : n;
    };
    for (QAbstractAxis* a : c->axes()) {
        if (auto* k = qobject_cast<QBarCategoryAxis*>(a))
            for (const QString& t : k->property(kNamen).isValid() ? k->property(kNamen).toStringList() : k->categories()) m.Kategorien << name(t);
        else if (auto* w = qobject_cast<QCategoryAxis*>(a))
            for (const QString& t : w->categoriesLabels()) m.Kategorien << name(t);
    }
    for (QAbstractSeries* s : c->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            for (QBarSet* set : b->barSets()) {
                m.Reihen << ui::ausHtml(set->label());
                QList<double> z;
                for (int j = 0; j < set->count(); ++j) z << set->at(j);
                m.Werte << z;
            }
        } else if (auto* l = qobject_cast<QAreaSeries*>(s) ? qobject_cast<QAreaSeries*>(s)->upperSeries() : qobject_cast<QXYSeries*>(s)) {
            m.Reihen << ui::ausHtml(s->name());
            QList<double> z;
            const QList<QPointF> punkte = l->points();
            const int schritt = l->property(kStufe).toBool() ? 2 : 1;
            for (qsizetype i = 0; i < punkte.size(); i += schritt) z << punkte[i].y();
            m.Werte << z;
        } else if (auto* p = qobject_cast<QPieSeries*>(s)) {
            // (Each row a pie over the same columns.)
            const bool erste = s == c->series().first();
            m.Reihen << ui::ausHtml(p->name());
            QList<double> z;
            for (QPieSlice* sl : p->slices()) {
                if (erste) m.Kategorien << ui::ausHtml(sl->label());
                z << sl->property(kWert).toDouble();
            }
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
    malen(p, groesse);
    return img;
}

void VtChart::malen(QPainter& p, const QSize& groesse) const
{
    QChart* c = diagramm();
    const QRectF alt = c->geometry();
    // Lay out for the picture's size before painting: the plot area, and the labels beside it.
    const auto neu = [&] {
        if (c->layout()) c->layout()->activate();
        auslegen();
    };
    c->resize(groesse);
    neu();
    QGraphicsScene* szene = c->scene();
    if (szene) szene->render(&p, QRectF(QPointF(0, 0), groesse), c->sceneBoundingRect());
    c->setGeometry(alt);
    neu();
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
