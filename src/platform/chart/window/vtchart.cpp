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
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QVBoxLayout>
#include <QGraphicsLayout>
#include <algorithm>
#include <cmath>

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
        c->addSeries(s);
    } else {
        for (int i = 0; i < m.zeilen(); ++i) {
            QAbstractSeries* s = nullptr;
            if (art == Art::Punkte) {
                auto* p = new QScatterSeries;
                p->setName(reihenName(m, i));
                for (int j = 0; j < m.Werte[i].size(); ++j) p->append(j, m.Werte[i][j]);
                s = p;
            } else if (art == Art::Flaeche) {
                auto* a = new QAreaSeries(linie(m, i, false));
                a->setName(reihenName(m, i));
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
    m_marken.clear();   // they went with the old chart
    delete alt;
    kategorienAusrichten(c);
    wertmarkenAnlegen(c);
    stilAnwenden();
}

// Qt Charts writes its labels in a number format of its own ("1,23463E+06"), cuts them at the
// plot area and lets them run into each other; the chart's labels are therefore items of its
// own, one per value.
void VtChart::wertmarkenAnlegen(QChart* c)
{
    if (!m_modell.Wertanzeige) return;
    QFont f = c->font();
    f.setPointSizeF(m_modell.Schriftgroesse);
    auto anlegen = [&](QAbstractSeries* s, int satz, int punkt, double wert) {
        auto* t = new QGraphicsSimpleTextItem(m_modell.Wertformat.isEmpty() ? vb::Format(wert) : vb::Format(wert, m_modell.Wertformat), c);
        t->setFont(f);
        t->setZValue(100);   // over bars, lines and axes
        m_marken << Wertmarke{t, s, satz, punkt, wert};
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
            for (int j = 0; j < stuecke.size(); ++j) anlegen(s, 0, j, stuecke[j]->value());
            ++zeile;
        } else if (zeile < m_modell.zeilen()) {
            const QList<double>& w = m_modell.Werte[zeile];
            for (int j = 0; j < w.size(); ++j) anlegen(s, zeile, j, w[j]);
            ++zeile;
        }
    }
    connect(c, &QChart::plotAreaChanged, this, &VtChart::wertmarkenSetzen);
    wertmarkenSetzen();
}

// Each label beside its value: over a bar or point (under one below zero), right of a horizontal
// bar (left below zero), inside its slice of a pie. Labels wider than the room between two
// neighbours stand upright; where even upright ones would touch, all are written smaller. A
// label is kept inside the plot area, or the chart where the plot area is too small for it, so
// that it always shows whole.
void VtChart::wertmarkenSetzen() const
{
    if (m_marken.isEmpty()) return;
    QChart* c = diagramm();
    const QRectF flaeche = c->plotArea();
    const QRectF rahmen = c->rect();
    if (flaeche.isEmpty()) return;
    const Art art = artVon(m_modell.Typ);
    const bool quer = art == Art::Quer, torte = art == Art::Torte || art == Art::Ring;
    const int kategorien = std::max(1, m_modell.spalten());
    // The bars of a category share its width as Qt Charts lays them out.
    double balkenbreite = 0.5;
    int saetze = 1;
    for (QAbstractSeries* s : c->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            balkenbreite = b->barWidth();
            saetze = std::max<int>(1, int(b->count()));
        }
    const bool balken = art == Art::Balken || art == Art::Quer || art == Art::Kombination;
    const double achse = quer ? flaeche.height() : flaeche.width();
    const double abstand = torte ? rahmen.width()
                           : balken ? achse / kategorien * (saetze > 1 ? balkenbreite / saetze : 1.0)
                                    : achse / std::max(1, kategorien - 1);
    QFont f = m_marken.first().text->font();
    f.setPointSizeF(m_modell.Schriftgroesse);
    double breiteste = 0;
    for (const Wertmarke& w : m_marken) breiteste = std::max(breiteste, QFontMetricsF(f).horizontalAdvance(w.text->text()));
    const bool aufrecht = !quer && !torte && breiteste + 4 > abstand;
    if ((quer || aufrecht) && QFontMetricsF(f).height() > abstand && abstand > 0)
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * abstand / QFontMetricsF(f).height()));
    QList<QRectF> belegt;
    for (const Wertmarke& w : m_marken) {
        QGraphicsSimpleTextItem* t = w.text;
        if (t->font() != f) t->setFont(f);
        const QSizeF text = t->boundingRect().size();
        const QSizeF groesse = aufrecht ? text.transposed() : text;
        QPointF anker;
        QRectF r(QPointF(), groesse);
        if (torte) {
            auto* p = static_cast<QPieSeries*>(w.reihe);
            QPieSlice* stueck = p->slices().value(w.punkt);
            if (!stueck) continue;
            const QPointF mitte(flaeche.left() + flaeche.width() * p->horizontalPosition(), flaeche.top() + flaeche.height() * p->verticalPosition());
            const double radius = std::min(flaeche.width(), flaeche.height()) / 2 * p->pieSize();
            const double winkel = qDegreesToRadians(stueck->startAngle() + stueck->angleSpan() / 2);
            const double weit = art == Art::Ring ? radius * (1 + p->holeSize() / p->pieSize()) / 2 : radius * 0.65;
            anker = mitte + QPointF(std::sin(winkel), -std::cos(winkel)) * weit;
            r.moveCenter(anker);
        } else if (balken && qobject_cast<QAbstractBarSeries*>(w.reihe)) {
            const double lage = w.punkt - balkenbreite / 2 + (w.satz + 0.5) * balkenbreite / saetze;
            anker = c->mapToPosition(quer ? QPointF(w.wert, lage) : QPointF(lage, w.wert), w.reihe);
        } else {
            anker = c->mapToPosition(QPointF(w.punkt, w.wert), w.reihe);
        }
        if (quer) {
            r.moveCenter(anker);
            if (w.wert >= 0) r.moveLeft(anker.x() + 3);
            else r.moveRight(anker.x() - 3);
        } else if (!torte) {
            r.moveCenter(anker);
            if (w.wert >= 0) r.moveBottom(anker.y() - 3);
            else r.moveTop(anker.y() + 3);
        }
        // Inside the plot area, off the axes' labels, where it has the room; else inside the chart.
        const auto einpassen = [&](QRectF& q, bool nurRahmen) {
            for (const QRectF& innen : {rahmen, flaeche}) {
                if (innen.width() < q.width() || innen.height() < q.height() || (nurRahmen && innen == flaeche)) continue;
                q.moveLeft(std::clamp(q.left(), innen.left(), innen.right() - q.width()));
                q.moveTop(std::clamp(q.top(), innen.top(), innen.bottom() - q.height()));
            }
        };
        einpassen(r, false);
        // A label on one already placed (thin slices of a pie, points close together) moves on
        // away from its value, out of the pie or up from a point, the other way at the chart's edge.
        QPointF weg = torte ? anker - QPointF(flaeche.center()) : QPointF(0, w.wert >= 0 ? -1 : 1);
        if (const double l = std::hypot(weg.x(), weg.y()); l > 0) weg /= l;
        else weg = QPointF(0, -1);
        const auto frei = [&](const QRectF& q) { return std::none_of(belegt.begin(), belegt.end(), [&](const QRectF& b) { return b.intersects(q); }); };
        // (Within the plot area first, then within the whole chart.)
        for (int innen = 0; innen < 2 && !frei(r); ++innen)
            for (int schritt = 0, gewendet = 0; schritt < 500 && !frei(r); ++schritt) {
                QRectF weiter = r.translated(weg * 2);
                einpassen(weiter, innen == 1);
                if (weiter == r) {
                    if (gewendet++) break;
                    weg = -weg;
                    continue;
                }
                r = weiter;
            }
        belegt << r;
        t->setRotation(aufrecht ? -90 : 0);
        t->setPos(aufrecht ? r.bottomLeft() : r.topLeft());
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
