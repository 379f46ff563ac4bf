#include "platform/chart/window/vtchart.h"
#include "platform/chart/window/markenleger.h"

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

const char* const kStufe = "torvalaStufe";
const char* const kWert = "torvalaWert";   // a slice's value as the model gives it, its sign included
constexpr double kLegendenZeile = 2;   // between the rows of the legend
constexpr double kSpeichenLuft = 6;    // between a polar chart's circle and its names

// A line that runs across a rectangle or into it.
bool kreuzt(const QLineF& s, const QRectF& r)
{
    if (r.contains(s.p1()) || r.contains(s.p2())) return true;
    const QLineF kanten[] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()}, {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(kanten), std::end(kanten), [&](const QLineF& k) { return s.intersects(k) == QLineF::BoundedIntersection; });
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

} // namespace

QString titelAusHtml(const QString& html) { return ui::ausHtml(QString(html).replace(QLatin1String("&nbsp;"), QLatin1String(" "))); }

// A doughnut's hole is a share of its own pie, whatever size the pie takes: a share of the room
// would swallow a pie made smaller to give its labels room, and leave nothing of the ring.
constexpr double kLoch = 0.5;
void tortengroesseSetzen(QPieSeries* s, double groesse, bool ring)
{
    if (std::abs(s->pieSize() - groesse) > 1e-3) s->setPieSize(groesse);
    if (const double loch = ring ? kLoch * s->pieSize() : 0.0; std::abs(s->holeSize() - loch) > 1e-6) s->setHoleSize(loch);
}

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
        // next bar either side, and inside the plot; at the plot's edge, where its column leaves it
        // too little room, flush with the edge over or under its bar's end.)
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
            return std::max(links, c->plotArea().left() + breite / 2) < std::min(rechts, c->plotArea().right() - breite / 2)
                   || (breite <= c->plotArea().width() && (mitte >= c->plotArea().right() - breite || mitte <= c->plotArea().left() + breite));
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
                // (A line's points stand one for each category, in their order.)
                gipfel = true;
                for (const int j : {m.punkt - 1, m.punkt + 1})
                    if (j >= 0 && j < l->count() && (m.wert > 0 ? l->at(j).y() > m.wert : l->at(j).y() < m.wert)) gipfel = false;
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
    // The round axes the chart may take: steps of 1, 2, 2.5 or 5 times a power of ten, from the
    // values' own step to ten thousand times it, up to five of them, reaching over every value
    // (each with the step it is found for).
    const auto rund = [&](const std::function<void(const Teilung&, double)>& nehmen) {
        const double grob = (schlicht.bis - schlicht.von) / std::max(1, schlicht.schritte);
        const int zehner = int(std::floor(std::log10(grob)));
        for (int k = zehner - 1; k <= zehner + 4; ++k)
            for (const double f : {1.0, 2.0, 2.5, 5.0}) {
                const double schritt = f * std::pow(10.0, k);
                const double unten = std::floor(lo / schritt + 1e-9) * schritt;
                for (int n = 1; n <= 5; ++n)
                    for (int m = 0; m <= n; ++m)
                        if (const Teilung v{unten - m * schritt, unten + (n - m) * schritt, n}; v.bis >= hi - schritt * 1e-9) nehmen(v, schritt);
            }
    };
    const auto einpassen = [&](bool groessteZuletzt) {
        raeume = alleRaeume;
        Teilung t = schlicht;
        while (!raeume.isEmpty() && !raumFuerAlle(schlicht)) {
            // (The least reach.)
            std::optional<Teilung> beste;
            rund([&](const Teilung& v, double schritt) {
                const double weite = v.bis - v.von;
                if (beste && weite > beste->bis - beste->von + schritt * 1e-9) return;
                if (beste && weite > beste->bis - beste->von - schritt * 1e-9 && lo - v.von >= lo - beste->von) return;
                if (ungekuerzt(v) && raumFuerAlle(v)) beste = v;
            });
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
    // Across, the rooms above are each label's beyond its own bar's end, not a row's labels side by
    // side, nor the places a label finds beside its bar: there the axis is the one of the round
    // axes it may take (the bars keeping their eighth of the plot, the axis its figures whole) under
    // which the chart shows the most figures, never at the cost of the greatest figure's label. The
    // axis found above is laid out and its labels counted; where it leaves out a figure that could
    // show (its row named), the others, the least reach first, shorter ones too (one reaching less
    // far on the side of the few labels and further on the other's), until one shows them all.
    // Whether an axis draws its figures whole is read off the chart as laid out: the axis gives each
    // figure a share of the chart's width, not of the plot's, and cuts or leaves out one wider than
    // its share. (A zero, which takes the place that is left, reaches the axis no further.)
    if (quer && !m_marken.isEmpty()) {
        double groessterWert = 0;
        qsizetype moeglich = 0;
        for (const Wertmarke& m : m_marken) {
            groessterWert = std::max(groessterWert, std::abs(m.wert));
            moeglich += m.wert != 0 && m_zeilenBenannt.value(m.punkt, true);
        }
        const auto anlegen = [&](const Teilung& v) {
            w->setRange(v.von, v.bis);
            w->setTickCount(v.schritte + 1);
            if (c->layout()) c->layout()->activate();
        };
        const auto gezeigt = [&] {
            wertmarkenSetzen();
            std::pair<bool, qsizetype> z{false, 0};
            for (const Wertmarke& m : m_marken)
                if (m.text->isVisible() && m.wert != 0) z.first = z.first || std::abs(m.wert) == groessterWert, ++z.second;
            return z;
        };
        // (As laid out: each of its figures among the texts below the plot, as it reads.)
        const auto ganz = [&](const Teilung& v) {
            QSet<QString> unten;
            const QRectF plot = c->plotArea();
            for (QGraphicsItem* i : c->scene()->items())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(i); text && text->isVisible() && c->isAncestorOf(text)
                                                                      && c->mapRectFromScene(text->sceneBoundingRect()).top() >= plot.bottom() - 0.5)
                    unten.insert(text->toPlainText());
            const double schritt = (v.bis - v.von) / v.schritte;
            for (int i = 0; i <= v.schritte; ++i)
                if (const double x = v.von + i * schritt; !unten.contains(deutsch.toString(std::abs(x) < schritt * 1e-9 ? 0.0 : x, 'f', 2))) return false;
            return true;
        };
        anlegen(t);
        std::pair<bool, qsizetype> bester = gezeigt();
        if (bester.second < moeglich) {
            // (None wider than the chart's width would give it: those the axis cuts however it lies.)
            const auto moeglichGanz = [&](const Teilung& v) {
                const double schritt = (v.bis - v.von) / v.schritte;
                for (int i = 0; i <= v.schritte; ++i)
                    if (figur(v.von + i * schritt) > c->size().width() / (v.schritte + 1)) return false;
                return true;
            };
            const auto gleich = [](const Teilung& a, const Teilung& b) { return a.von == b.von && a.bis == b.bis && a.schritte == b.schritte; };
            QList<Teilung> andere;
            rund([&](const Teilung& v, double) {
                if (!gleich(v, t) && (hi - lo) * 8 >= v.bis - v.von && lesbar(v) && moeglichGanz(v)
                    && std::none_of(andere.cbegin(), andere.cend(), [&](const Teilung& a) { return gleich(a, v); }))
                    andere << v;
            });
            std::stable_sort(andere.begin(), andere.end(), [&](const Teilung& a, const Teilung& b) {
                return a.bis - a.von != b.bis - b.von ? a.bis - a.von < b.bis - b.von : lo - a.von < lo - b.von;
            });
            // (An axis that cuts its figures is passed over before its labels are placed; one reaching
            // as far as an axis tried already, in steps of another size, places them as that one did.)
            QList<std::pair<double, double>> versucht{{t.von, t.bis}};
            for (qsizetype i = 0; i < andere.size() && i < 12 && bester.second < moeglich; ++i) {
                if (versucht.contains(std::pair{andere[i].von, andere[i].bis})) continue;
                anlegen(andere[i]);
                if (!ganz(andere[i])) continue;
                versucht << std::pair{andere[i].von, andere[i].bis};
                if (const std::pair<bool, qsizetype> z = gezeigt(); z > bester) bester = z, t = andere[i];
            }
        }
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
        // plot's width and the band's, up to the chart's margin. That is taken from the chart's size,
        // where the band may still stand as the size before left it, as wide as its entries were
        // there: a chart grown and shrunk back lays its legend as one opened at that size.)
        const QRectF flaeche = c->plotArea();
        qreal innenLinks = 0, innenOben = 0, innenRechts = 0, innenUnten = 0;
        if (c->layout()) c->layout()->getContentsMargins(&innenLinks, &innenOben, &innenRechts, &innenUnten);
        const double rechts = c->size().width() - m_rand.right() - innenRechts;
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
    // A pie of nothing draws nothing: beside pies with labels (`leereSchmal`), it takes none of their
    // room in one row, its name alone standing in their names' line at the right (a year without
    // figures beside the year), where their labels leave it free.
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
// slanting name needs its column wide enough that it does not run along its neighbour; upright
// names in columns narrower than a line stand under every second (third …) column only, counted
// from the first. A name is never shortened below its first three letters (a month's name of three
// letters never at all): the plot gives up room for that, down to a quarter of the room below the
// title and three lines; where even that is too little, the axis names no column, rather than some
// and leave the others' columns reading as nameless. The chart keeps the names' room below the plot.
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
    double hoehe = std::max(0.0, raum - std::max(raum * 0.4, 6 * fm.height()));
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
    // (Upright names on two lines need columns two lines wide.)
    const bool einzeilig = schiefEinzeilig || (winkel == -90 && breiteOhne / n < 2 * fm.height());
    QStringList gezeigt = passt ? quer : einzeilig ? namen : zwei;
    const int schritt = winkel == -90 && breiteOhne / n < fm.height() ? int(std::ceil(fm.height() / std::max(0.1, breiteOhne / n))) : 1;
    // The least of each name that still tells it: its first three letters, a shorter one whole.
    // (Shortened to no more than that, a name may lose its third letter to the rounding of its width.)
    const auto kuerzeste = [&](int i) { return std::min(fm.horizontalAdvance(namen[i]), fm.horizontalAdvance(namen[i].left(3) + QChar(0x2026)) + 1); };
    if (winkel != 0) {
        double bedarf = 0;
        for (int i = 0; i < n; i += schritt) {
            const double wenigstens = std::min(einzeilig ? eins[i] : breiten[i], kuerzeste(i));
            const double dick = einzeilig || wenigstens < breiten[i] ? fm.height() : zeilen[i];
            bedarf = std::max(bedarf, winkel == -45 ? (wenigstens + dick) * schraeg : wenigstens);
        }
        hoehe = std::max(hoehe, std::min(bedarf, raum - std::max(raum / 4, 3 * fm.height())));
    }
    // (A slanting name reaches down to the left of its column: no further than the chart's backdrop,
    // where the chart would cut the first columns' long names.)
    qreal links = 0, o = 0, r = 0, u = 0;
    if (c->layout()) c->layout()->getContentsMargins(&links, &o, &r, &u);
    // Where the first columns' names would be cut there, the plot moves right as far as they need
    // (no further than a fifth of its width) rather than cut them: a narrow amount axis, a year of
    // nothing, leaves them less room than its neighbours' choices do.
    double rueck = 0;
    for (int i = 0; i < n && winkel == -45; ++i) {
        const double dick = einzeilig ? fm.height() : zeilen[i];
        const double lang = std::min(einzeilig ? eins[i] : breiten[i], hoehe / schraeg - dick);
        const double fehlt = (lang + dick / 2) * schraeg - (linksOhne + (i + 0.5) * breiteOhne / n - links);
        if (fehlt > 0) rueck = std::max(rueck, fehlt / (1 - (i + 0.5) / n));
    }
    rueck = std::ceil(std::min(rueck, breiteOhne / 5));
    QList<bool> benannt(n, true);
    bool keiner = false;
    for (int i = 0; i < n && winkel != 0; ++i) {
        benannt[i] = i % schritt == 0;
        const auto laengeBei = [&](double dick) {
            const double laenge = winkel == -45 ? hoehe / schraeg - dick : hoehe;
            if (winkel != -45) return laenge;
            return std::min(laenge, (linksOhne + rueck + (i + 0.5) * (breiteOhne - rueck) / n - links) / schraeg - dick / 2);
        };
        if (!benannt[i] || (einzeilig ? eins[i] : breiten[i]) <= laengeBei(einzeilig ? fm.height() : zeilen[i])) continue;
        // (A name shortened stands on one line.)
        const double laenge = laengeBei(fm.height());
        if (laenge < kuerzeste(i)) keiner = true;
        else gezeigt[i] = fm.elidedText(namen[i], Qt::ElideRight, std::max(laenge, kuerzeste(i)));
    }
    if (keiner) benannt.fill(false);
    // Each name's text, and what it takes of the height below the axis.
    double ausdehnung = 0;
    QList<QSizeF> groessen;
    for (int i = 0; i < n; ++i) {
        QGraphicsTextItem* t = m_namen[i];
        t->setVisible(benannt[i]);
        if (!benannt[i]) {
            groessen << QSizeF();
            continue;
        }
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
        m_marken << Wertmarke{t, s, satz, punkt, w, nullptr, nullptr};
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
                const auto linie = [c] {
                    auto* l = new QGraphicsLineItem(c);
                    l->setPen(QPen(QColor(120, 120, 120), 0.8));
                    l->setZValue(99);
                    l->setVisible(false);
                    return l;
                };
                Wertmarke& marke = anlegen(s, zeile, j, m_modell.Werte[zeile].value(j));
                marke.linie = linie();
                marke.knick = linie();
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
// another's name, nor in the band under it as deep as that spoke's labels stand there; a bar's in
// its own bar's column and among its own category's bars, at the plot's edge flush with it where
// its column leaves it too little room, and clear of the other categories' bars' sides); one
// without such a place is left out. The zeros come last, each at its bar's foot or by its point
// where that place is free, whatever figure found none. Upright labels each in a column that holds
// it keep apart by their columns.
void VtChart::wertmarkenSetzen(bool nurNullen) const
{
    // (What a call before placed counts for the call after it alone.)
    if (!nurNullen) m_markenplaetze.clear();
    if (m_marken.isEmpty()) return;
    QChart* c = diagramm();
    const QRectF flaeche = c->plotArea();
    if (flaeche.width() < 1 || flaeche.height() < 1) return;
    // Each pie's labels in its own place (see tortenSetzen), apart from the pies' names and from
    // the labels of the pies before it.
    // Where that leaves out a figure, the pies of nothing make room, and the labels are placed anew.
    if (qobject_cast<QPieSeries*>(c->series().value(0))) {
        tortenWertmarkenSetzen();
        return;
    }
    Markenleger leger(*this, nurNullen);
    leger.lagenAnlegen();
    leger.aufrechtWaehlen();
    leger.ordnen();
    leger.raumAnlegen();
    leger.figurenSetzen();
    leger.nullenSetzen();
    leger.zeigen();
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
