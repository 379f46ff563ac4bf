// The chart control, the chart windows and the plan figures dialog, driven by keys and clicks.
#include "fixture.h"

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "kontoblatt/window/grafikfenster.h"
#include "kontoblatt/window/planzahlendialog.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/klartext.h"
#include "platform/ui/twips.h"
#include "reports/druckauswahl.h"
#include "gridkit/dienste.h"
#include "platform/print/window/maler.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "support/druckdialog.h"
#include "support/grafikgroessen.h"
#include "support/hilfeaufzeichnung.h"
#include "support/markierung.h"
#include "support/markupfalle.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/rechtsklick.h"
#include "support/warten.h"
#include "support/wertmarken.h"
#include "platform/chart/window/vtchart.h"
#include "platform/meldung/meldung.h"
#include "posting/kontenwerte.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QHash>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QGraphicsView>
#include <QChart>
#include <QRegularExpression>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QHorizontalBarSeries>
#include <QPieSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QPieSlice>
#include <QtMath>
#include <QFontMetricsF>
#include <QAbstractSpinBox>
#include <QSpinBox>
#include <QKeySequence>
#include <QTableWidget>
#include <QStyle>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <numbers>
#include <numeric>
#include <optional>
#include <tuple>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include "support/pfade.h"

using namespace kontoblatt;

namespace {

void werkzeugKlicken(QToolBar* band, const char* name)
{
    QAction* a = band->findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(a, nullptr);
    QWidget* knopf = band->widgetForAction(a);
    ASSERT_NE(knopf, nullptr);
    QTest::mouseClick(knopf, Qt::LeftButton);
}

// Chooses a chart style with the keys, as a user does in the closed list.
void stilWaehlen(QComboBox* liste, const char* stil)
{
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Home);
    for (int i = 0; i < liste->count() && liste->currentText() != QString::fromUtf8(stil); ++i) QTest::keyClick(liste, Qt::Key_Down);
    ASSERT_EQ(liste->currentText(), QString::fromUtf8(stil));
    QApplication::processEvents();
}

// Different colours in the picture: something was drawn beside the backdrop.
int farben(const QImage& bild)
{
    QSet<QRgb> f;
    for (int y = 0; y < bild.height(); y += 7)
        for (int x = 0; x < bild.width(); x += 7) f.insert(bild.pixel(x, y));
    return int(f.size());
}

} // namespace

namespace {

// A value label as the program writes amounts, its sign included.
const QRegularExpression kBetrag(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));

QString betrag(double w) { return QLocale(QLocale::German, QLocale::Germany).toString(w, 'f', 2); }

double abstand(const QRectF& r, const QPointF& p)
{
    return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
}

// The income and expense window shown with its charts at the sizes they take in the main window a
// user gets on the screen given (its bands are not the program's here: its height is found).
bool inDerGroesseDesBildschirms(GrafikEA& ea, const grafikgroessen::Bildschirm& b)
{
    ea.resize(b.hauptfenster - QSize(0, 116));
    ea.show();
    if (!QTest::qWaitForWindowExposed(&ea)) return false;
    for (int i = 0; i < 8 && ea.VtChart1[1]->height() != b.konten.height(); ++i) {
        ea.resize(ea.width(), ea.height() + (b.konten.height() - ea.VtChart1[1]->height()));
        QApplication::processEvents();
    }
    return ea.VtChart1[1]->size() == b.konten && ea.VtChart1[3]->size() == b.monate;
}

// Where each value of a chart stands, on its picture: a line's or a polar chart's point, the middle
// of its slice's arc, the end of its bar away from zero at the middle of its breadth (read from the
// bars as laid out: each bar set's bars by their colour, in the order of the columns; a bar of
// nothing is laid out, not drawn). Empty where the bars are not one for each value.
QList<std::pair<QPointF, double>> wertpunkte(chart::VtChart& c)
{
    QChart* d = c.diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    const chart::Modell& m = c.modell();
    QList<std::pair<QPointF, double>> p;
    // (Each row its own pie; a slice of nothing draws nothing, and stands nowhere.)
    if (qobject_cast<QPieSeries*>(d->series().value(0))) {
        const QRectF plot = d->plotArea();
        for (int i = 0; i < d->series().size() && i < m.zeilen(); ++i) {
            auto* torte = qobject_cast<QPieSeries*>(d->series()[i]);
            const QPointF mitte(plot.left() + plot.width() * torte->horizontalPosition(), plot.top() + plot.height() * torte->verticalPosition());
            const double radius = std::min(plot.width(), plot.height()) / 2 * torte->pieSize();
            for (int j = 0; j < torte->count(); ++j) {
                const QPieSlice* s = torte->slices()[j];
                const double w = qDegreesToRadians(s->startAngle() + s->angleSpan() / 2);
                if (m.Werte[i][j] != 0) p << std::pair{d->mapToScene(mitte + QPointF(std::sin(w), -std::cos(w)) * radius) - null, m.Werte[i][j]};
            }
        }
        return p;
    }
    const QList<QList<QRectF>> saetze = wertmarken::balken(d, m.spalten());
    int zeile = 0;
    for (QAbstractSeries* s : d->series()) {
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
            const bool quer = qobject_cast<QHorizontalBarSeries*>(b);
            for (qsizetype k = 0; k < b->count(); ++k) {
                if (zeile >= m.zeilen() || k >= saetze.size()) return {};
                for (int j = 0; j < m.spalten(); ++j) {
                    const QRectF& r = saetze[k][j];
                    const double v = m.Werte[zeile][j];
                    p << std::pair{quer ? QPointF(v >= 0 ? r.right() : r.left(), r.center().y()) : QPointF(r.center().x(), v >= 0 ? r.top() : r.bottom()), v};
                }
                ++zeile;
            }
        } else if (zeile < m.zeilen()) {
            for (int j = 0; j < m.spalten(); ++j) p << std::pair{d->mapToScene(d->mapToPosition(QPointF(j, m.Werte[zeile][j]), s)) - null, m.Werte[zeile][j]};
            ++zeile;
        }
    }
    return p;
}

// Each value label shown reads the value of the point it stands at. A line's or an XY chart's: the
// point nearest to it. A bar's: its own bar, which it stands beyond the end of or inside (one as broad
// as it), never across its end or its foot nor past its foot (on the other side of zero, where a gain's
// figure reads as a loss), nearer to it (inside: to the bar; a horizontal bar's label wherever it
// stands: to its bar's end) than to any other bar's end or point, in its own bar's column among its
// category's bars; a horizontal bar's beyond its end no further from it than its own breadth and a
// word, or in its row beyond the row's longest bar, where the ends of its row alone count. A pie's: the slice a line leads back to
// from it, or the nearest. A polar chart's: its own spoke (its line from the middle, its name, its
// points) nearer than any other, under or over no other spoke's name, and with more series its own
// point nearer than the other series' on its spoke (a line leading it back to its point or not); a line
// that leads it back to its point crosses no name (its own spoke's neither), no other label and no
// other such line. No label covers a point's marker.
QStringList zuordnung(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    const QPointF null = d->sceneBoundingRect().topLeft();
    const auto punkte = wertpunkte(c);
    if (punkte.isEmpty()) return {wo + QStringLiteral(": keine Punkte")};
    QAbstractSeries* reihe = d->series().value(0);
    const bool torte = qobject_cast<QPieSeries*>(reihe), polar = qobject_cast<QPolarChart*>(d);
    auto* balken = qobject_cast<QAbstractBarSeries*>(reihe);
    const bool quer = qobject_cast<QHorizontalBarSeries*>(reihe);
    const qsizetype enden = balken ? balken->count() * c.modell().spalten() : 0;   // the first points: bars' ends
    const QList<QList<QRectF>> saetze = balken ? wertmarken::balken(d, c.modell().spalten()) : QList<QList<QRectF>>();
    auto* xy = qobject_cast<QScatterSeries*>(reihe);
    const double marke = xy ? xy->markerSize() / 2 : 0;
    const int spalten = c.modell().spalten();
    const QList<wertmarken::Speiche> sp = wertmarken::speichen(&c);
    QList<QLineF> linien;   // lines from a label back to its slice or its polar chart's point
    QList<std::pair<QString, QRectF>> marken;
    double wort = 0;   // a word's room: two characters of the labels' font
    for (QGraphicsItem* i : d->scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* l = dynamic_cast<QGraphicsLineItem*>(i); l && (torte || polar) && l->zValue() >= 99)
            linien << QLineF(l->mapToScene(l->line().p1()) - null, l->mapToScene(l->line().p2()) - null);
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) {
            marken << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
            wort = 2 * QFontMetricsF(t->font()).averageCharWidth();
        }
    }
    QList<int> vergeben(punkte.size(), 0);
    for (const auto& [text, rt] : marken) {
        if (!kBetrag.match(text).hasMatch()) {
            r << QStringLiteral("%1: \"%2\" ist kein Betrag").arg(wo, text);
            continue;
        }
        // The line that ends at the label (of those that end near it, the nearest).
        std::optional<QLineF> linie;
        std::optional<QPointF> von;
        double naechste = 2;
        // (Each line runs from its point or slice to its label's edge.)
        for (const QLineF& l : linien)
            if (abstand(rt, l.p2()) < naechste) von = l.p1(), linie = l, naechste = abstand(rt, l.p2());
        // (A pie's line bent once starts where its first piece leaves the slice.)
        for (const QLineF& l : linien)
            if (torte && von && l != *linie && QLineF(l.p2(), *von).length() < 0.5) von = l.p1();
        if (polar) {
            if (const QString f = wertmarken::speichenmarke(c.modell(), sp, text, rt); !f.isEmpty()) r << QStringLiteral("%1: %2").arg(wo, f);
            if (linie) {
                for (int j = 0; j < sp.size(); ++j)
                    if (sp[j].name && wertmarken::abstand(*sp[j].name, *linie) < 0.5)
                        r << QStringLiteral("%1: die Linie von \"%2\" kreuzt den Namen \"%3\"").arg(wo, text, c.modell().Kategorien.value(j));
                for (const auto& [t, q] : marken)
                    if (q != rt && wertmarken::abstand(q, *linie) < 0.5) r << QStringLiteral("%1: die Linie von \"%2\" kreuzt \"%3\"").arg(wo, text, t);
                for (const QLineF& l : linien)
                    if (l != *linie && l.intersects(*linie) == QLineF::BoundedIntersection && QLineF(l.p1(), linie->p1()).length() > 1.5)
                        r << QStringLiteral("%1: die Linie von \"%2\" kreuzt eine andere").arg(wo, text);
            }
            continue;
        }
        // (A zero's bar draws nothing, nor one shorter than a pixel: its end is no place another
        // value's label reads as; nor a zero's, which stands at its own bar's foot beside it, but
        // another zero's, which says the same.)
        const auto unsichtbar = [&](qsizetype k) {
            const QRectF b = saetze.value(k / spalten).value(k % spalten);
            const bool nichts = punkte[k].second == 0, haarfein = (quer ? b.width() : b.height()) < 1;
            return k < enden && (text == betrag(0) ? !nichts && haarfein : nichts || haarfein);
        };
        // Where a bar's label stands along its bar: beyond its end, inside it (or beside a horizontal
        // bar in its row), past its foot (on the other side of zero), or across its end or its foot,
        // where it reads as neither inside nor outside.
        enum class Lage { Jenseits, Innen, HinterDemFuss, UeberDemEnde, UeberDemFuss };
        const auto lage = [&](qsizetype k) {
            const QRectF b = saetze.value(k / spalten).value(k % spalten);
            const bool plus = punkte[k].second >= 0;
            // (Along its way, growing beyond the end: the label's near and far edge, the bar's foot and end.)
            const double nah = quer ? (plus ? rt.left() : -rt.right()) : (plus ? -rt.bottom() : rt.top());
            const double fern = quer ? (plus ? rt.right() : -rt.left()) : (plus ? -rt.top() : rt.bottom());
            const double ende = quer ? (plus ? b.right() : -b.left()) : (plus ? -b.top() : b.bottom());
            const double fuss = quer ? (plus ? b.left() : -b.right()) : (plus ? -b.bottom() : b.top());
            if (nah >= ende - 1) return Lage::Jenseits;
            if (fern <= fuss + 1) return Lage::HinterDemFuss;
            // (A horizontal bar's above or below its bar in its row, on no part of it, stands beside it
            // however far along, across its end too.)
            if (quer && nah >= fuss - 1 && (rt.bottom() <= b.top() + 1 || rt.top() >= b.bottom() - 1)) return Lage::Innen;
            if (fern > ende + 1) return Lage::UeberDemEnde;
            return nah >= fuss - 1 ? Lage::Innen : Lage::UeberDemFuss;
        };
        // How near it reads as the value of point k: as its own, inside or beside its bar (not beyond
        // its end) at the bar itself; as another's, at its end or point; led back by a line, along it.
        // A horizontal bar's label is read by the bars' ends wherever it stands: the ends of a
        // category's bars lie a few pixels apart across, and a label reads as the nearest.
        const auto naehe = [&](qsizetype k) {
            const QPointF& p = punkte[k].first;
            return von ? QLineF(*von, p).length() : abstand(rt, p);
        };
        const auto eigeneNaehe = [&](qsizetype k) {
            if (k < enden && !von && punkte[k].second != 0 && lage(k) != Lage::Jenseits && !quer) {
                const QRectF b = saetze.value(k / spalten).value(k % spalten);
                return std::hypot(std::max({0.0, b.left() - rt.right(), rt.left() - b.right()}), std::max({0.0, b.top() - rt.bottom(), rt.top() - b.bottom()}));
            }
            return naehe(k);
        };
        // (Of two as near, one without a label yet first, else the nearer.)
        const auto naeher = [&](qsizetype k, qsizetype e) {
            const double nk = eigeneNaehe(k), ne = eigeneNaehe(e);
            if (std::abs(nk - ne) >= 0.5) return nk < ne;
            if ((vergeben[k] == 0) != (vergeben[e] == 0)) return vergeben[k] == 0;
            return nk < ne;
        };
        qsizetype eigen = -1;
        for (qsizetype k = 0; k < punkte.size(); ++k)
            if (betrag(punkte[k].second) == text && (eigen < 0 || naeher(k, eigen))) eigen = k;
        if (eigen < 0) {
            r << QStringLiteral("%1: \"%2\" ist kein Wert des Diagramms").arg(wo, text);
            continue;
        }
        const QString soll = text;
        ++vergeben[eigen];
        // (A horizontal bar's in its row's own place, beyond the row's longest bar where the row holds
        // a line, is read along the row: by its row's ends alone, however far along.)
        const bool zeilenplatz = quer && eigen < enden && wertmarken::zeilenplatzVon(saetze, c.modell().Werte, eigen % spalten, punkte[eigen].second >= 0, rt);
        if (eigen < enden && punkte[eigen].second != 0 && !von) {
            const Lage l = lage(eigen);
            const QRectF b = saetze.value(eigen / spalten).value(eigen % spalten);
            if (l == Lage::UeberDemEnde) r << QStringLiteral("%1: \"%2\" über dem Ende seines Balkens").arg(wo, text);
            else if (l == Lage::UeberDemFuss) r << QStringLiteral("%1: \"%2\" über dem Fuß seines Balkens").arg(wo, text);
            else if (l == Lage::HinterDemFuss) r << QStringLiteral("%1: \"%2\" jenseits der Null, bei den Beträgen des anderen Vorzeichens").arg(wo, text);
            // (On a bar narrower than it, which runs through it as a stroke.)
            else if (l == Lage::Innen && rt.intersects(b.adjusted(1, 1, -1, -1)) && (quer ? rt.height() > b.height() + 1 : rt.width() > b.width() + 1))
                r << QStringLiteral("%1: \"%2\" von seinem Balken durchgestrichen").arg(wo, text);
            // A horizontal bar's beside its end, no further from it than its own breadth and a word.
            else if (quer && l == Lage::Jenseits && !zeilenplatz && (punkte[eigen].second >= 0 ? rt.left() - b.right() : b.left() - rt.right()) > rt.width() + wort + 5)
                r << QStringLiteral("%1: \"%2\" fern vom Ende seines Balkens").arg(wo, text);
        }
        // A bar's label stands among its own category's bars, a real value's in its own bar's
        // column: across the bars, the bar nearest to its middle is one of the category's, its own;
        // an upright bar's at the plot's edge flush with it over or under its bar's end, where its
        // column is too narrow for it (one laid across at the last month's bar).
        const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
        const bool amRand = !quer && eigen < enden && (rt.left() <= plot.left() + 0.5 || rt.right() >= plot.right() - 0.5)
                            && rt.left() <= punkte[eigen].first.x() && rt.right() >= punkte[eigen].first.x();
        if (eigen < enden && !amRand) {
            const auto seitlich = [&](const QPointF& p) { return std::abs(quer ? p.y() - rt.center().y() : p.x() - rt.center().x()); };
            // (A zero's bar draws nothing: no label reads as standing over it.)
            qsizetype naechster = eigen;
            for (qsizetype k = 0; k < enden; ++k)
                if (!unsichtbar(k) && seitlich(punkte[k].first) < seitlich(punkte[naechster].first)) naechster = k;
            const double da = quer ? punkte[naechster].first.y() - punkte[eigen].first.y() : punkte[naechster].first.x() - punkte[eigen].first.x();
            if (naechster % spalten != eigen % spalten)
                r << QStringLiteral("%1: \"%2\" bei den Balken von \"%3\"").arg(wo, text, c.modell().Kategorien.value(int(naechster % spalten)));
            // (A bar of its row ending on the same figure reads the same.)
            else if (punkte[eigen].second != 0 && std::abs(da) > 0.5 && !(quer && betrag(punkte[naechster].second) == text))
                r << QStringLiteral("%1: \"%2\" über dem Balken von %3").arg(wo, text, betrag(punkte[naechster].second));
        }
        for (qsizetype k = 0; k < punkte.size(); ++k)
            if (k != eigen && !unsichtbar(k) && betrag(punkte[k].second) != soll && QLineF(punkte[k].first, punkte[eigen].first).length() > 1
                && !(zeilenplatz && (k >= enden || k % spalten != eigen % spalten))
                && naehe(k) < eigeneNaehe(eigen) + 0.5)
                r << QStringLiteral("%1: \"%2\" so nahe bei %3 wie bei seinem Punkt").arg(wo, text, betrag(punkte[k].second));
        for (const auto& [p, w] : punkte)
            if (marke > 0 && abstand(rt, p) < marke) r << QStringLiteral("%1: \"%2\" über der Marke von %3").arg(wo, text, betrag(w));
    }
    for (qsizetype k = 0; k < punkte.size(); ++k)
        if (vergeben[k] > 1) r << QStringLiteral("%1: %2 mal \"%3\"").arg(wo).arg(vergeben[k]).arg(betrag(punkte[k].second));
    if (polar) r << wertmarken::unterFremdemNamen(&c, wo);
    return r;
}

// Every name of the chart, its columns' and its series', shows whole: nothing shortened to "…",
// each name's words drawn in order (a name may take more than one line). Only the names of `lang`,
// longer than their room, may be shortened.
QStringList namenGanz(chart::VtChart& c, const QString& wo, const QStringList& lang = {})
{
    QStringList r;
    QChart* d = c.diagramm();
    QString alles;
    for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect())) {
        const QString anfang = t.text.trimmed().chopped(std::min<qsizetype>(1, t.text.trimmed().size()));
        const bool erlaubt = std::any_of(lang.begin(), lang.end(), [&](const QString& n) { return !anfang.isEmpty() && n.contains(anfang); });
        if ((t.text.contains(QChar(0x2026)) || t.text.trimmed().endsWith(QStringLiteral("..."))) && !erlaubt)
            r << QStringLiteral("%1: \"%2\" gekürzt").arg(wo, t.text);
        alles += t.text;
    }
    alles.remove(QRegularExpression(QStringLiteral("\\s")));
    QStringList namen = c.modell().Kategorien;
    if (!qobject_cast<QPieSeries*>(d->series().value(0))) namen << c.modell().Reihen;
    for (const QString& n : namen)
        if (!lang.contains(n) && !alles.contains(QString(n).remove(QRegularExpression(QStringLiteral("\\s"))))) r << QStringLiteral("%1: \"%2\" fehlt").arg(wo, n);
    return r;
}

// A zero's bar draws nothing, a zero's point lies on the axis: its label never stands on a bar,
// where it would read as that bar's.
QStringList nullenNebenBalken(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    auto* reihe = qobject_cast<QAbstractBarSeries*>(d->series().value(0));
    if (!reihe) return r;
    QList<QColor> farben;
    for (QBarSet* s : reihe->barSets()) farben << s->color();
    const QRectF plot = d->mapRectToScene(d->plotArea());
    QList<QRectF> balken;
    QList<QRectF> nullen;
    for (QGraphicsItem* i : d->scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* b = dynamic_cast<QGraphicsRectItem*>(i); b && farben.contains(b->brush().color()) && !d->legend()->isAncestorOf(b)) {
            const QRectF q = b->mapRectToScene(b->rect()).normalized();
            if (plot.contains(q.center()) && q.width() > 0.5 && q.height() > 0.5) balken << q;
        }
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->text() == betrag(0)) nullen << t->sceneBoundingRect();
    }
    for (const QRectF& n : nullen)
        if (std::any_of(balken.begin(), balken.end(), [&](const QRectF& b) { return b.adjusted(0.5, 0.5, -0.5, -0.5).intersects(n); }))
            r << QStringLiteral("%1: \"0,00\" auf einem anderen Balken").arg(wo);
    return r;
}

// The zeros of a category's upright bars are labelled all or none: two "0,00" over three bars of
// which one is a zero tell no one which of them they stand for.
QStringList nullenJeKategorie(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    const chart::Modell m = c.gezeichnet();
    auto* reihe = qobject_cast<QAbstractBarSeries*>(d->series().value(0));
    if (!reihe || reihe->type() != QAbstractSeries::SeriesTypeBar || m.spalten() == 0) return r;
    const QRectF plot = d->mapRectToScene(d->plotArea());
    QList<int> gezeigt(m.spalten(), 0), nullen(m.spalten(), 0);
    for (const QList<double>& reihe : m.Werte)
        for (int j = 0; j < m.spalten() && j < reihe.size(); ++j) nullen[j] += reihe[j] == 0;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible() && t->text() == betrag(0)) {
            const int j = int((t->sceneBoundingRect().center().x() - plot.left()) / (plot.width() / m.spalten()));
            if (j >= 0 && j < m.spalten()) ++gezeigt[j];
        }
    for (int j = 0; j < m.spalten(); ++j)
        if (gezeigt[j] > 0 && gezeigt[j] < nullen[j])
            r << QStringLiteral("%1: %2 mal \"0,00\" bei %3 Nullen unter \"%4\"").arg(wo).arg(gezeigt[j]).arg(nullen[j]).arg(m.Kategorien.value(j));
    return r;
}

// A horizontal bar chart names each row at its left: whole, on one line or on two where the row
// holds them, or its start shortened with "…"; no row that has room for a line goes without its
// name, nor any row whose value has its label. (Where rows lower than a line name only some of them,
// a row chosen to show its name keeps it where its figure found no place: see
// zeileDerGroesstenBenannt.)
QStringList namenInZeilen(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    auto* achse = qobject_cast<QBarCategoryAxis*>(d->axes(Qt::Vertical).value(0));
    if (!qobject_cast<QHorizontalBarSeries*>(d->series().value(0)) || !achse) return r;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
    const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
    const QStringList namen = c.modell().Kategorien;
    const double zeile = plot.height() / namen.size(), linie = QFontMetricsF(achse->labelsFont()).height();
    QList<QRectF> marken;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) marken << t->sceneBoundingRect().translated(-null);
    for (qsizetype j = 0; j < namen.size(); ++j) {
        const double unten = plot.bottom() - j * zeile;
        const bool mitWert = std::any_of(marken.begin(), marken.end(), [&](const QRectF& m) { return m.center().y() > unten - zeile && m.center().y() <= unten; });
        QList<textbild::Text> hier;
        for (const textbild::Text& t : texte)
            if (!t.text.trimmed().isEmpty() && t.rechteck.right() <= plot.left() + 1 && t.rechteck.center().y() > unten - zeile && t.rechteck.center().y() <= unten) hier << t;
        std::sort(hier.begin(), hier.end(), [](const textbild::Text& a, const textbild::Text& b) { return a.rechteck.top() < b.rechteck.top(); });
        QStringList zeilen;
        for (const textbild::Text& t : hier) zeilen << t.text.trimmed();
        const QString gezeigt = zeilen.join(u' ');
        const bool gekuerzt = gezeigt.endsWith(QChar(0x2026)) && gezeigt.size() > 1 && namen[j].startsWith(gezeigt.chopped(1).trimmed());
        if ((zeile >= linie || mitWert) && gezeigt != namen[j] && !gekuerzt)
            r << QStringLiteral("%1: Zeile %2 zeigt \"%3\" statt \"%4\"%5").arg(wo).arg(j).arg(gezeigt, namen[j], mitWert ? " neben ihrem Wert" : "");
    }
    return r;
}

// A polar chart names each spoke beyond its circle: whole, on one line or two, or its start shortened
// with "…"; a long name takes no other's with it.
QStringList speichenBenannt(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    if (!qobject_cast<QPolarChart*>(d)) return r;
    QStringList texte;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) texte << t->toPlainText().simplified();
    for (const QString& name : c.modell().Kategorien) {
        const QString k = name.simplified();
        if (k.isEmpty()) continue;
        const auto i = std::find_if(texte.begin(), texte.end(), [&](const QString& t) {
            return t == k || (t.endsWith(QChar(0x2026)) && t.size() > 1 && k.startsWith(t.chopped(1).trimmed()));
        });
        if (i == texte.end()) r << QStringLiteral("%1: Speiche \"%2\" ohne Namen").arg(wo, name);
        else texte.erase(i);
    }
    return r;
}

// Whether a polar chart's figure of series `i` at spoke `j` has its label among `marken` (each
// label's text and place): one that says it and reads as its spoke's, nearest it of the spokes with
// that figure.
bool beschriftet(const chart::Modell& m, const QList<wertmarken::Speiche>& sp, const QList<std::pair<QString, QRectF>>& marken, int i, int j)
{
    const QString text = betrag(m.Werte[i][j]);
    return std::any_of(marken.begin(), marken.end(), [&](const auto& mk) {
        if (mk.first != text) return false;
        int naechste = -1;
        for (int k = 0; k < sp.size(); ++k)
            if (betrag(m.Werte[i].value(k)) == text && (naechste < 0 || wertmarken::abstand(mk.second, sp[k]) < wertmarken::abstand(mk.second, sp[naechste])))
                naechste = k;
        return naechste == j;
    });
}

// A polar chart's amounts of its rings, a scale, never read with a name, where a reader takes the
// amount for that spoke's figure: under or over it within a line, or in its line; nor stand nearest
// the name of a spoke one of whose figures has no label.
QStringList ringeBeiFehlenden(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    if (!qobject_cast<QPolarChart*>(d)) return r;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const chart::Modell& m = c.modell();
    const QList<wertmarken::Speiche> sp = wertmarken::speichen(&c);
    QList<std::pair<QString, QRectF>> marken, ringe;
    for (QGraphicsItem* i : d->scene()->items()) {
        if (!i->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) marken << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
        else if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && kBetrag.match(t->toPlainText()).hasMatch())
            ringe << std::pair{t->toPlainText(), t->sceneBoundingRect().translated(-null)};
    }
    for (const auto& [text, q] : ringe) {
        const double zeile = q.height();   // (its own line)
        int naechste = -1;
        for (int j = 0; j < sp.size(); ++j)
            if (sp[j].name && (naechste < 0 || wertmarken::abstand(q, *sp[j].name) < wertmarken::abstand(q, *sp[naechste].name))) naechste = j;
        for (int j = 0; j < sp.size(); ++j) {
            if (!sp[j].name) continue;
            const QRectF& n = *sp[j].name;
            const bool darunter = q.right() > n.left() + 1 && q.left() < n.right() - 1 && std::max(q.top() - n.bottom(), n.top() - q.bottom()) < zeile - 1;
            const bool daneben = std::min(q.bottom(), n.bottom()) - std::max(q.top(), n.top()) > q.height() / 2 + 1 && std::max(n.left() - q.right(), q.left() - n.right()) < q.width() - 1;
            if (darunter || daneben) {
                r << QStringLiteral("%1: der Ring \"%2\" steht bei \"%3\"").arg(wo, text, m.Kategorien.value(j));
                continue;
            }
            if (j != naechste) continue;
            for (int i = 0; i < m.zeilen(); ++i)
                if (const double w = m.Werte[i].value(j); w != 0 && !beschriftet(m, sp, marken, i, j))
                    r << QStringLiteral("%1: der Ring \"%2\" steht bei \"%3\", dessen %4 keine Marke hat").arg(wo, text, m.Kategorien.value(j), betrag(w));
        }
    }
    return r;
}

// The figures of the spokes named in `namen` (those of a polar chart's names below its circle with room
// below them) each have their label.
QStringList mitMarke(chart::VtChart& c, const QString& wo, const QStringList& namen)
{
    QStringList r;
    QChart* d = c.diagramm();
    if (!qobject_cast<QPolarChart*>(d)) return r;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const chart::Modell& m = c.modell();
    const QList<wertmarken::Speiche> sp = wertmarken::speichen(&c);
    QList<std::pair<QString, QRectF>> marken;
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) marken << std::pair{t->text(), t->sceneBoundingRect().translated(-null)};
    for (int j = 0; j < sp.size(); ++j) {
        if (!namen.contains(m.Kategorien.value(j))) continue;
        for (int i = 0; i < m.zeilen(); ++i) {
            const double w = m.Werte[i].value(j);
            if (w == 0) continue;
            if (!beschriftet(m, sp, marken, i, j)) r << QStringLiteral("%1: \"%2\" bei \"%3\" ohne Marke").arg(wo, betrag(w), m.Kategorien.value(j));
        }
    }
    return r;
}

// A bar's value label never lies across another bar (a pixel of its edge aside), where it would read
// as that bar's.
QStringList markenUeberAnderenBalken(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    const chart::Modell& m = c.modell();
    const QList<QList<QRectF>> saetze = wertmarken::balken(d, m.spalten());
    const QPointF null = d->sceneBoundingRect().topLeft();
    QStringList werte;   // the bars' (a combination's line is no bar)
    for (qsizetype k = 0; k < saetze.size(); ++k)
        for (const double w : m.Werte[k]) werte << betrag(w);
    for (QGraphicsItem* i : d->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible() && werte.contains(t->text())) {
            const QRectF q = t->sceneBoundingRect().translated(-null);
            for (qsizetype k = 0; k < saetze.size(); ++k)
                for (qsizetype j = 0; j < saetze[k].size(); ++j)
                    if (const QRectF b = saetze[k][j].adjusted(1.5, 1.5, -1.5, -1.5);
                        b.width() > 0 && b.height() > 0 && betrag(m.Werte[k][j]) != t->text() && b.intersects(q))
                        r << QStringLiteral("%1: \"%2\" über dem Balken von %3").arg(wo, t->text(), betrag(m.Werte[k][j]));
        }
    return r;
}

// The amounts along the axes whole, never cut to "…".
QStringList gekuerzteBetraege(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    for (const textbild::Text& t : textbild::gezeichnet(c.diagramm()->scene(), c.diagramm()->sceneBoundingRect()))
        if (t.text.contains(QRegularExpression(QStringLiteral("^[-\\d.,]*(\u2026|\\.\\.\\.)$")))) r << QStringLiteral("%1: Betrag \"%2\" gekürzt").arg(wo, t.text);
    return r;
}

// A pie's legend names every slice beside the pie, in as many columns as that takes: each name
// whole, broken at its blanks, or its start shortened with "…".
QStringList tortenlegende(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    if (!qobject_cast<QPieSeries*>(d->series().value(0))) return r;
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-d->sceneBoundingRect().topLeft());
    QStringList texte;
    QString alles;
    for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect()))
        if (t.rechteck.left() >= plot.right()) texte << t.text.trimmed(), alles += t.text.trimmed() + u' ';
    for (const QString& k : c.modell().Kategorien) {
        const bool gekuerzt = std::any_of(texte.begin(), texte.end(), [&](const QString& t) { return t.endsWith(QChar(0x2026)) && t.size() > 1 && k.startsWith(t.chopped(1)); });
        if (!alles.simplified().contains(k) && !gekuerzt) r << QStringLiteral("%1: \"%2\" nicht in der Legende").arg(wo, k);
    }
    return r;
}

// Every text the chart draws lies whole in the picture and inside what it is drawn in: no legend
// entry, name or figure cut through.
QStringList ganzGezeichnet(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    const QRectF bild(QPointF(), d->sceneBoundingRect().size());
    for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect()))
        if (!t.text.trimmed().isEmpty() && !textbild::ganz(t, bild)) r << QStringLiteral("%1: \"%2\" abgeschnitten").arg(wo, t.text);
    return r;
}

} // namespace

TEST(VtChart, ModelRoundTripAndPicture)
{
    chart::Modell m;
    m.Titel = "Konto 8000 Hausgeld";
    m.Reihen = {"Soll", "Haben"};
    m.Kategorien = {"Januar", "Februar", "März"};
    m.Werte = {{100, 250.5, 0}, {40, 0, -12.25}};
    m.Wertanzeige = true;
    for (int typ : {1, 3, 11}) {
        SCOPED_TRACE(typ);
        m.Typ = typ;
        chart::VtChart c;
        c.resize(640, 420);
        c.setModell(m);
        c.setStil(chart::Stil{16777215, 30, 60, true, 8421504});
        const chart::Modell zurueck = c.gezeichnet();
        EXPECT_EQ(zurueck.Titel, m.Titel);
        EXPECT_EQ(zurueck.Reihen, m.Reihen);
        EXPECT_EQ(zurueck.Werte, m.Werte);
        EXPECT_EQ(zurueck.Kategorien, m.Kategorien);
        const QImage bild = c.bild(QSize(640, 420));
        EXPECT_GT(farben(bild), 4);
        // For review: TORVALA_BILDSCHIRMFOTOS=<folder>.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            bild.save(QDir(ordner).filePath(QStringLiteral("vtchart_%1.png").arg(typ)));
    }
    // A pie shows the first series over the categories.
    m.Typ = 14;
    chart::VtChart torte;
    torte.setModell(m);
    EXPECT_EQ(torte.gezeichnet().Kategorien, m.Kategorien);
    EXPECT_EQ(torte.gezeichnet().Werte.first(), m.Werte.first());
}

// Names a clerk typed that look like markup, in the title, the series and the columns of a chart of
// every type: Qt Charts measures and draws them as the texts they are, with the legend and the
// columns' names the control draws, and reads none of them as markup; a picture named in one is
// never opened, not even to measure a hidden axis' name. The chart gives back the names as typed.
TEST(VtChart, NamesThatLookLikeMarkupShowAsTypedAndOpenNothing)
{
    markupfalle::Falle falle;
    ASSERT_TRUE(falle.bereit());
    const auto modell = [](const QString& bild) {
        chart::Modell m;
        m.Titel = bild + QStringLiteral("Konto &lt;x&gt; <b>FETT</b> & \"k\"");
        m.Reihen = {bild + QStringLiteral("Soll"), QStringLiteral("<b>Haben</b> & Co")};
        m.Kategorien = {bild + QStringLiteral("Januar"), QStringLiteral("<i>Feb</i> &amp;<br>Mär"), QStringLiteral("März & April")};
        m.Werte = {{1200, 310.5, 88}, {40, 0, 12.25}};
        m.Wertanzeige = true;
        return m;
    };
    // What the chart paints, without blanks: the legend may break a name into lines.
    const auto gemalt = [](chart::VtChart& c) {
        QString alles;
        for (const textbild::Text& t : textbild::gezeichnet(c.diagramm()->scene(), c.diagramm()->sceneBoundingRect())) alles += t.text;
        return alles.remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const auto ohneLeerraum = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const chart::Modell m = modell(markupfalle::Falle::bild(falle.pfeife(), QString()));
    for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
        SCOPED_TRACE(chart::Diagrammtypen()[typ].toStdString());
        chart::Modell n = m;
        n.Typ = typ;
        chart::VtChart c;
        c.resize(900, 560);
        c.setModell(n);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        QApplication::processEvents();
        ASSERT_EQ(falle.geoeffnet(), 0) << "das Bild im Namen wurde geöffnet";
        const chart::Modell zurueck = c.gezeichnet();
        EXPECT_EQ(zurueck.Titel, n.Titel);
        const QString bild = gemalt(c);
        EXPECT_TRUE(bild.contains(ohneLeerraum(n.Titel))) << bild.toStdString();
        if (typ == 13 || typ == 14 || typ == 15) {
            // A pie names its columns in its legend.
            EXPECT_EQ(zurueck.Kategorien, n.Kategorien);
            EXPECT_TRUE(bild.contains(ohneLeerraum(n.Kategorien[2]))) << bild.toStdString();
        } else {
            EXPECT_EQ(zurueck.Reihen, n.Reihen);
            EXPECT_EQ(zurueck.Kategorien, n.Kategorien);
            EXPECT_TRUE(bild.contains(ohneLeerraum(n.Reihen[1]))) << bild.toStdString();
            // The columns' names as the control draws them, a "<br>" among the characters typed.
            EXPECT_TRUE(bild.contains(ohneLeerraum(n.Kategorien[1]))) << bild.toStdString();
        }
    }
    // Only now the link to the endless device: read, it would fill the memory.
    for (const int typ : {0, 11, 14, 17}) {
        SCOPED_TRACE(typ);
        chart::Modell n = modell(markupfalle::Falle::bild(falle.endlos(), QString()));
        n.Typ = typ;
        chart::VtChart c;
        c.resize(900, 560);
        c.setModell(n);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        QApplication::processEvents();
        EXPECT_EQ(c.gezeichnet().Titel, n.Titel);
    }
}

// Value labels in every kind of chart the type list offers, drawn flat: each value in the amount
// format of the model, whole, none over another.
TEST(VtChart, ValueLabelsOfEveryKindOfChart)
{
    chart::Modell m;
    m.Titel = "Konto 4200";
    m.Reihen = {"2026"};
    m.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun"};
    m.Werte = {{1234630.25, -792746, 29376, 16, 0.5, 88000}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    QStringList fehler;
    // Bars, lines, areas, steps, combination, horizontal bars, pie, doughnut, XY, polar.
    for (int typ : {1, 3, 5, 7, 9, 11, 14, 15, 16, 17}) {
        chart::Modell n = m;
        n.Typ = typ;
        // Pies take amounts above zero.
        if (typ == 14 || typ == 15) n.Werte = {{1234630.25, 792746, 29376, 16, 0.5, 88000}};
        chart::VtChart c;
        c.resize(640, 420);
        c.setModell(n);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        fehler << wertmarken::fehler(&c, chart::Diagrammtypen().value(typ));
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_werte_%1.png").arg(typ)));
    }
    // A year without bookings: nothing but zeros, also in a pie, which draws no slice for them to
    // stand at, and so no label.
    for (int typ : {1, 3, 14}) {
        chart::Modell n = m;
        n.Typ = typ;
        n.Werte = {QList<double>(6, 0.0)};
        chart::VtChart c;
        c.resize(640, 420);
        c.setModell(n);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        fehler << wertmarken::fehler(&c, chart::Diagrammtypen().value(typ) + QStringLiteral(" (null)"), typ != 14);
        if (typ == 14)
            for (QGraphicsItem* i : c.diagramm()->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) fehler << QStringLiteral("2D Pie (null): \"%1\" ohne Stück").arg(t->text());
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_null_%1.png").arg(typ)));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Every style of the type list with labels and values on: the columns' names along the chart (its
// category axis, a pie's legend), the value axis in the amount format, and each value's
// label in the program font's size, inside the plot, apart from every other text of the chart.
TEST(VtChart, EveryStyleShowsItsColumnsAndItsValuesApart)
{
    chart::Modell m;
    m.Titel = "Konto 4200 Instandhaltung";
    m.Reihen = {"2026", "2025"};
    for (int i = 1; i <= 12; ++i) m.Kategorien << QLocale(QLocale::German).monthName(i);
    m.Werte = {{1234630.25, 16, 29376, 0, 310.5, 4200, 12.75, 88000, 1, 999999.99, 5, 16},
               {100, 0, 0, -792746, 0, 0, 0, 0, 0, 0, 0, 3}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QRegularExpression andereZahl(QStringLiteral("^-?[\\d.]*\\d(,\\d)?$"));
    QStringList fehler;
    for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
        const QString art = chart::Diagrammtypen()[typ];
        chart::Modell n = m;
        n.Typ = typ;
        chart::VtChart c;
        c.resize(800, 500);
        c.setModell(n);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        QChart* d = c.diagramm();
        const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
        QStringList gezeichnet;
        int betraege = 0;
        for (const textbild::Text& t : texte) {
            gezeichnet << t.text;
            if (t.text.contains(QChar(0x2026))) fehler << QStringLiteral("%1: \"%2\" gekürzt").arg(art, t.text);
            if (andereZahl.match(t.text).hasMatch() && !m.Reihen.contains(t.text)) fehler << QStringLiteral("%1: \"%2\" nicht im Betragsformat").arg(art, t.text);
            betraege += betrag.match(t.text).hasMatch();
        }
        // Along the axis, outside the plot; a pie's in its legend.
        const bool torte = typ == 13 || typ == 14 || typ == 15;
        const QRectF legende = d->legend()->sceneBoundingRect().translated(-d->sceneBoundingRect().topLeft());
        for (const QString& k : m.Kategorien)
            if (std::none_of(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == k && (!torte || legende.contains(t.rechteck)); }))
                fehler << QStringLiteral("%1: Spalte \"%2\" fehlt (%3)").arg(art, k, gezeichnet.join(u'|'));
        // The value axis' figures beside the labels of the values drawn.
        int marken = 0;
        for (QGraphicsItem* i : d->scene()->items())
            marken += dynamic_cast<QGraphicsSimpleTextItem*>(i) && i->isVisible() && betrag.match(static_cast<QGraphicsSimpleTextItem*>(i)->text()).hasMatch();
        if (!torte && betraege < marken + 2) fehler << QStringLiteral("%1: keine Wertachse in Beträgen (%2)").arg(art, gezeichnet.join(u'|'));
        // (Around the crowded middle of a polar chart a value without room near its point goes without
        // its label rather than stand by another point; so does a zero whose bar ends where the other
        // year's bar beside it ends, or whose only room lies on another bar, and a horizontal bar's
        // value whose label would lie across the other year's bar in its row: none where its own bar
        // has room.)
        const bool polar = typ == 17 || typ == 18, quer = typ == 10 || typ == 11;
        fehler << wertmarken::fehler(&c, art, !polar && !quer, typ == 8 || typ == 9 || quer) << wertmarken::ohneMarkeTrotzPlatz(&c, art);
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_stil_%1.png").arg(typ, 2, 10, QLatin1Char('0'))));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A pie's value labels stand at their slices: at the slice's edge, or led back to it by a thin line
// where their neighbours took that place. The slices' names are the legend's, each whole; the plot
// holds nothing but the pie and its values.
TEST(VtChart, PieValuesStandAtTheirSlices)
{
    chart::Modell m;
    m.Titel = "Jahresaufteilung 2026";
    m.Reihen = {"2026"};
    for (int i = 1; i <= 12; ++i) m.Kategorien << QLocale(QLocale::German).monthName(i);
    // Thin slices side by side (Jul beside Jun and Aug, Feb beside Jan and Mär, Nov and Dez).
    m.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 150, 5909.52}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    const QRegularExpression betrag(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    QStringList fehler;
    for (const int typ : {13, 14, 15})
        for (const QSize groesse : {QSize(480, 300), QSize(800, 500)}) {
            chart::Modell n = m;
            n.Typ = typ;
            chart::VtChart c;
            c.resize(groesse);
            c.setModell(n);
            c.show();
            if (!QTest::qWaitForWindowExposed(&c)) continue;
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2×%3").arg(chart::Diagrammtypen()[typ]).arg(groesse.width()).arg(groesse.height());
            QChart* d = c.diagramm();
            const QPointF null = d->sceneBoundingRect().topLeft();
            const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
            const QRectF legende = d->legend()->sceneBoundingRect().translated(-null);
            auto* torte = qobject_cast<QPieSeries*>(d->series().value(0));
            ASSERT_NE(torte, nullptr);
            const QPointF mitte(plot.left() + plot.width() * torte->horizontalPosition(), plot.top() + plot.height() * torte->verticalPosition());
            const double radius = std::min(plot.width(), plot.height()) / 2 * torte->pieSize();
            QList<QLineF> linien;
            for (QGraphicsItem* i : d->scene()->items())
                if (auto* l = dynamic_cast<QGraphicsLineItem*>(i); l && l->isVisible())
                    linien << QLineF(l->mapToScene(l->line().p1()) - null, l->mapToScene(l->line().p2()) - null);
            const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
            for (const textbild::Text& t : texte)
                if (plot.intersects(t.rechteck) && !betrag.match(t.text).hasMatch() && !n.Reihen.contains(t.text))
                    fehler << QStringLiteral("%1: \"%2\" neben der Torte").arg(wo, t.text);
            // (Twelve names take more than a small chart's height: the legend shows what it has room for.)
            for (const QString& k : m.Kategorien)
                if (groesse.height() >= 500
                    && std::none_of(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == k && legende.contains(t.rechteck); }))
                    fehler << QStringLiteral("%1: \"%2\" nicht ganz in der Legende").arg(wo, k);
            const QLocale deutsch(QLocale::German, QLocale::Germany);
            const double zeile = QFontMetricsF(QFont(d->font().family(), int(n.Schriftgroesse))).height();
            for (QPieSlice* s : torte->slices()) {
                const QString wert = deutsch.toString(s->value(), 'f', 2);
                const auto t = std::find_if(texte.begin(), texte.end(), [&](const textbild::Text& x) { return x.text == wert; });
                if (t == texte.end()) continue;   // the shared checks name it
                const double w = qDegreesToRadians(s->startAngle() + s->angleSpan() / 2);
                const QPointF rand = mitte + QPointF(std::sin(w), -std::cos(w)) * radius;
                const auto abstand = [](const QRectF& r, const QPointF& p) {
                    return std::hypot(p.x() - std::clamp(p.x(), r.left(), r.right()), p.y() - std::clamp(p.y(), r.top(), r.bottom()));
                };
                // On its slice's arc at one end, at the label at the other.
                const auto aufDemBogen = [&](const QPointF& p) {
                    const double a = std::fmod(qRadiansToDegrees(std::atan2(p.x() - mitte.x(), mitte.y() - p.y())) + 360, 360.0);
                    return std::abs(QLineF(mitte, p).length() - radius) < 2 && std::fmod(a - s->startAngle() + 360.5, 360.0) <= s->angleSpan() + 1;
                };
                // (Or bent once: its first piece from the arc, the second on to the label.)
                const auto amEnde = [&](const QLineF& l) {
                    return abstand(t->rechteck, l.p2()) < 2 || std::any_of(linien.begin(), linien.end(), [&](const QLineF& o) {
                               return QLineF(o.p1(), l.p2()).length() < 0.5 && abstand(t->rechteck, o.p2()) < 2;
                           });
                };
                const bool gefuehrt = std::any_of(linien.begin(), linien.end(), [&](const QLineF& l) {
                    return (aufDemBogen(l.p1()) && amEnde(l)) || (aufDemBogen(l.p2()) && abstand(t->rechteck, l.p1()) < 2);
                });
                if (abstand(t->rechteck, rand) > zeile && !gefuehrt) fehler << QStringLiteral("%1: \"%2\" fern von seinem Stück").arg(wo, wert);
            }
            fehler << wertmarken::fehler(&c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_torte_%1_%2.png").arg(typ).arg(groesse.width())));
        }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A pie labels the slices it draws, and only those: a slice of nothing draws nothing, so its "0,00"
// would stand at an empty place (stacked with the other zeros' beside the pie). A pie of nine flats
// of which five pay nothing shows four labels; of an income account's year, the debit's pie of
// nothing but zeros none, the credit's one for each month with a figure.
TEST(VtChart, APieLabelsOnlyTheSlicesItDraws)
{
    chart::Modell flats;
    flats.Titel = "Lindenstraße 12";
    flats.Reihen = {"Garagenmiete"};
    for (int j = 1; j <= 9; ++j) flats.Kategorien << QStringLiteral("WE 0%1").arg(j);
    flats.Werte = {{0, 55, 0, 0, 60, 65, 0, 0, 70}};
    chart::Modell konto;
    konto.Titel = "8000 Hausgeldeinnahmen  Jahr:  2026";
    konto.Reihen = {"Soll", "Haben"};
    for (int i = 1; i <= 12; ++i) konto.Kategorien << QLocale(QLocale::German).monthName(i);
    konto.Werte = {QList<double>(12, 0.0), {2448, 2448, 0, 2448, 2448, 2448, 0, 2448, 2448, 2448, 2448, 4896}};
    QStringList fehler;
    for (chart::Modell m : {flats, konto})
        for (const int typ : {13, 14, 15}) {
            m.Typ = typ;
            m.Wertanzeige = true;
            m.Wertformat = "###,###,##0.00";
            m.Schriftgroesse = 10;
            chart::VtChart c;
            c.resize(1020, 513);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            c.setModell(m);
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2").arg(chart::Diagrammtypen()[typ], m.Titel);
            QStringList gezeigt = wertmarken::gezeigt(&c);
            QStringList erwartet;
            for (const QList<double>& reihe : m.Werte)
                for (const double w : reihe)
                    if (w != 0) erwartet << betrag(w);
            gezeigt.sort();
            erwartet.sort();
            if (gezeigt != erwartet) fehler << QStringLiteral("%1: %2 statt %3").arg(wo, gezeigt.join(u'|'), erwartet.join(u'|'));
            fehler << zuordnung(c, wo) << wertmarken::fehler(&c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_torte_nullen_%1_%2.png").arg(m.zeilen()).arg(typ)));
        }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Every row a pie of its own, side by side (or in rows of them where that gives each more room),
// each named above it by its row, each column in the same colour in every pie, so that the legend
// of the columns holds for all; no pie over another, each label at its own pie. A row's name as
// typed; with the labels off (no names) the pies stand unnamed.
TEST(VtChart, EveryRowIsAPieOfItsOwn)
{
    chart::Modell m;
    m.Titel = "Erlös Jahr 2026";
    m.Reihen = {"Jahr 2026", "<b>Jahr</b> 2025"};
    m.Kategorien = {"Hausgeld", "Mieten", "Garagen", "Zinsen"};
    m.Werte = {{29376, 31835, 660, 63.4}, {28000, 30110, 0, 58.2}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    chart::Modell drei = m;
    drei.Reihen << "Änderung";
    drei.Werte << QList<double>{1376, 1725, 660, 5.2};
    chart::Modell ohneNamen = m;
    ohneNamen.Reihen = {QString(), QString()};
    QStringList fehler;
    for (const auto& [modell, groesse] : {std::pair{m, QSize(1020, 513)}, std::pair{m, QSize(612, 232)}, std::pair{drei, QSize(601, 700)}, std::pair{ohneNamen, QSize(1020, 513)}})
        for (const int typ : {14, 15}) {
            chart::Modell n = modell;
            n.Typ = typ;
            chart::VtChart c;
            c.resize(groesse);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            c.setModell(n);
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2 Reihen %3×%4").arg(chart::Diagrammtypen()[typ]).arg(n.zeilen()).arg(groesse.width()).arg(groesse.height());
            QChart* d = c.diagramm();
            QList<QPieSeries*> torten;
            for (QAbstractSeries* s : d->series())
                if (auto* p = qobject_cast<QPieSeries*>(s)) torten << p;
            if (torten.size() != n.zeilen()) {
                fehler << QStringLiteral("%1: %2 Torten").arg(wo).arg(torten.size());
                continue;
            }
            EXPECT_EQ(c.gezeichnet().Reihen, n.Reihen) << wo.toStdString();
            EXPECT_EQ(c.gezeichnet().Kategorien, n.Kategorien) << wo.toStdString();
            EXPECT_EQ(c.gezeichnet().Werte, n.Werte) << wo.toStdString();
            const QRectF plot = d->plotArea();
            const QPointF null = d->sceneBoundingRect().topLeft();
            const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
            QList<std::pair<QPointF, double>> kreise;
            for (int i = 0; i < torten.size(); ++i) {
                QPieSeries* p = torten[i];
                const QPointF mitte = d->mapToScene(QPointF(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition())) - null;
                const double radius = std::min(plot.width(), plot.height()) / 2 * p->pieSize();
                for (const auto& [andere, r] : kreise)
                    if (QLineF(mitte, andere).length() < radius + r) fehler << QStringLiteral("%1: Torte %2 über einer anderen").arg(wo).arg(i + 1);
                kreise << std::pair{mitte, radius};
                for (int j = 0; j < p->count(); ++j)
                    if (p->slices()[j]->brush().color() != torten.first()->slices()[j]->brush().color())
                        fehler << QStringLiteral("%1: \"%2\" in Torte %3 in anderer Farbe").arg(wo, n.Kategorien[j]).arg(i + 1);
                // Its name above it, in its column.
                const QString name = n.Reihen[i];
                const auto t = std::find_if(texte.begin(), texte.end(), [&](const textbild::Text& x) { return x.text == name; });
                if (name.isEmpty()) continue;
                if (t == texte.end()) fehler << QStringLiteral("%1: kein Name \"%2\"").arg(wo, name);
                else if (t->rechteck.bottom() > mitte.y() - radius || std::abs(t->rechteck.center().x() - mitte.x()) > 1)
                    fehler << QStringLiteral("%1: \"%2\" nicht über seiner Torte").arg(wo, name);
            }
            // (The small chart of the four-chart view need not hold every label.)
            fehler << zuordnung(c, wo) << wertmarken::fehler(&c, wo, groesse.height() > 300) << tortenlegende(c, wo) << ganzGezeichnet(c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_torten_%1_%2_%3x%4%5.png")
                                                        .arg(n.zeilen()).arg(typ).arg(groesse.width()).arg(groesse.height()).arg(n.Reihen.first().isEmpty() ? "_ohne" : "")));
        }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A year of nothing beside a year of figures (the previous year not yet booked), in the small
// screen's chart: its pie draws nothing, and takes no room the figures' pie needs for its labels,
// which is drawn as large as it would be alone; the empty year's name stays.
TEST(VtChart, APieOfNothingLeavesItsRoomToTheFigures)
{
    chart::Modell m;
    m.Titel = "Erlös Jahr 2026";
    m.Reihen = {"Jahr 2026"};
    m.Kategorien = {"Hausgeldeinnahmen", "Zuführung Erhaltungsrücklage", "Mieteinnahmen Wohnungen", "Mieteinnahmen Garagen", "Nebenkostenvorauszahlungen",
                    "Heizkostenvorauszahlungen", "Zinserträge Rücklage"};
    m.Werte = {{29376, 5400, 31835, 660, 7885, 4425, 63.4}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    chart::Modell beide = m;
    beide.Reihen << "Jahr 2025";
    beide.Werte << QList<double>(7, 0.0);
    QStringList fehler;
    for (const int typ : {13, 14, 15}) {
        QList<double> radien;
        for (chart::Modell n : {m, beide}) {
            n.Typ = typ;
            chart::VtChart c;
            c.resize(grafikgroessen::bildschirme().first().konten);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            c.setModell(n);
            QApplication::processEvents();
            QChart* d = c.diagramm();
            auto* p = qobject_cast<QPieSeries*>(d->series().value(0));
            ASSERT_TRUE(p);
            radien << std::min(d->plotArea().width(), d->plotArea().height()) / 2 * p->pieSize();
            const QString wo = QStringLiteral("%1 %2 Reihen").arg(chart::Diagrammtypen()[typ]).arg(n.zeilen());
            const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
            for (const QString& name : n.Reihen)
                if (std::none_of(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == name; })) fehler << QStringLiteral("%1: kein Name \"%2\"").arg(wo, name);
            fehler << zuordnung(c, wo) << wertmarken::fehler(&c, wo, false);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_torte_neben_leerer_%1_%2.png").arg(typ).arg(n.zeilen())));
        }
        if (radien.last() < radien.first() - 1)
            fehler << QStringLiteral("%1: die Torte neben einem leeren Jahr %2 statt %3 Pixel weit").arg(chart::Diagrammtypen()[typ]).arg(radien.last(), 0, 'f', 1).arg(radien.first(), 0, 'f', 1);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A doughnut's hole is a share of its own pie: a pie made as small as it gets for the labels of its
// thin slices (a month of millions beside eleven of thousands, in the small screen's month chart)
// still draws its ring round its hole, in its slices' colours.
TEST(VtChart, ADoughnutMadeSmallForItsLabelsKeepsItsRing)
{
    chart::Modell m;
    m.Titel = "Jahresaufteilung 2026";
    m.Reihen = {"2026"};
    m.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    m.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 1239972.51, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, -2339769.39}};
    m.Typ = 15;
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    QStringList fehler;
    for (const QSize groesse : {QSize(384, 232), QSize(612, 232), QSize(1020, 513)}) {
        chart::VtChart c;
        c.resize(groesse);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        c.setModell(m);
        QApplication::processEvents();
        const QString wo = QStringLiteral("%1×%2").arg(groesse.width()).arg(groesse.height());
        QChart* d = c.diagramm();
        auto* p = qobject_cast<QPieSeries*>(d->series().value(0));
        ASSERT_NE(p, nullptr);
        if (!(p->holeSize() > 0 && p->holeSize() < p->pieSize())) fehler << QStringLiteral("%1: Loch %2 bei Torte %3").arg(wo).arg(p->holeSize()).arg(p->pieSize());
        // (Halfway between the hole and the rim, across December's slice: most of it in the slice's
        // colour, the thin lines that lead labels back to their slices aside.)
        auto* ansicht = c.findChild<QGraphicsView*>();
        const QImage bild = ansicht->viewport()->grab().toImage();
        const QRectF plot = d->plotArea();
        const QPointF mitte(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition());
        const double radius = std::min(plot.width(), plot.height()) / 2 * (p->pieSize() + p->holeSize()) / 2;
        const QPieSlice* dezember = p->slices().last();
        const QColor soll = dezember->brush().color();
        int getroffen = 0;
        for (int k = 1; k <= 9; ++k) {
            const double w = qDegreesToRadians(dezember->startAngle() + dezember->angleSpan() * k / 10);
            const QColor gemalt = bild.pixelColor(ansicht->mapFromScene(d->mapToScene(mitte + QPointF(std::sin(w), -std::cos(w)) * radius)));
            getroffen += std::abs(gemalt.red() - soll.red()) + std::abs(gemalt.green() - soll.green()) + std::abs(gemalt.blue() - soll.blue()) <= 30;
        }
        if (getroffen < 6) fehler << QStringLiteral("%1: kein Ring (%2 von 9 Punkten in %3)").arg(wo).arg(getroffen).arg(soll.name());
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_ring_%1.png").arg(groesse.width())));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The month chart of the four-chart view at 1024 × 703 with a January of seven digits, a loss of
// seven digits in February and a few months of five and six digits beside months of nothing, as
// upright bars: a label laid across, wider than its month's column, reaches over the next columns;
// standing there against the side of another month's bar it reads as that month's figure (April's
// "-12.345,67" stood against February's bar, whose own figure had no label). No label touches another
// month's bar, and each reads as its own.
TEST(VtChart, ALabelTouchesNoOtherMonthsBar)
{
    chart::Modell m;
    m.Titel = "Jahresaufteilung 2026";
    m.Reihen = {"2026"};
    m.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    const QList<QList<double>> jahre = {{7304322.48, -1234567.89, 0, -12345.67, 0, 0, 0, 0, 0, 0, 0, 0},
                                        {7304322.48, -1234567.89, 23456.78, -12345.67, 345678.90, 0, -98765.43, 0, 234567.80, 0, 67890.12, 0}};
    QStringList fehler;
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (const QList<double>& werte : jahre)
        for (const QSize groesse : {grafikgroessen::bildschirme().first().monate, QSize(384, 241)})
            for (const int typ : {1, 0}) {
                m.Typ = typ;
                m.Werte = {werte};
                chart::VtChart c;
                c.resize(groesse);
                c.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
                c.setModell(m);
                QApplication::processEvents();
                const QString wo = QStringLiteral("%1 %2×%3 (%4 Monate)").arg(chart::Diagrammtypen()[typ]).arg(groesse.width()).arg(groesse.height()).arg(werte.count(0.0));
                QChart* d = c.diagramm();
                const QList<QList<QRectF>> saetze = wertmarken::balken(d, 12);
                ASSERT_EQ(saetze.size(), 1) << wo.toStdString();
                for (QGraphicsItem* i : d->scene()->items())
                    if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) {
                        const QRectF q = t->sceneBoundingRect().translated(-d->sceneBoundingRect().topLeft());
                        for (int j = 0; j < 12; ++j)
                            if (const QRectF& b = saetze[0][j]; b.height() >= 1 && deutsch.toString(werte[j], 'f', 2) != t->text() && wertmarken::abstand(q, b) < 1)
                                fehler << QStringLiteral("%1: \"%2\" am Balken von %3").arg(wo, t->text(), m.Kategorien[j]);
                    }
                fehler << zuordnung(c, wo) << wertmarken::fehler(&c, wo, false);
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_fremder_balken_%1_%2_%3.png").arg(typ).arg(groesse.height()).arg(werte.count(0.0))));
            }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A chart too small for all its labels, even upright and staggered: those without room are left
// out, the others stand whole and apart at the program font's size.
TEST(VtChart, LabelsWithoutRoomAreLeftOutNotPiledUp)
{
    chart::Modell m;
    m.Reihen = {"2026", "2025", "2024"};
    for (int j = 0; j < 40; ++j) m.Kategorien << QStringLiteral("Konto %1").arg(4000 + j);
    for (int i = 0; i < 3; ++i) {
        QList<double> z;
        for (int j = 0; j < 40; ++j) z << double((j * 7919 + i * 104729) % 100000) / 4;
        m.Werte << z;
    }
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    QStringList fehler;
    for (int typ : {1, 3, 11, 14}) {
        m.Typ = typ;
        chart::VtChart c;
        c.resize(600, 350);
        c.setModell(m);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        const QString art = chart::Diagrammtypen().value(typ);
        fehler << wertmarken::fehler(&c, art, false) << wertmarken::ohneMarkeTrotzPlatz(&c, art);
        int gezeigt = 0;
        for (QGraphicsItem* i : c.diagramm()->scene()->items())
            gezeigt += dynamic_cast<QGraphicsSimpleTextItem*>(i) && i->isVisible();
        // (Horizontal bars of a hair's breadth, forty columns in rows lower than a label: a label
        // stands among its own column's bars, so only those with room there. Bars of a few pixels
        // side by side: a label across a taller neighbour gives way.)
        if (gezeigt < 15 && typ != 11) fehler << QStringLiteral("%1: nur %2 Marken").arg(art).arg(gezeigt);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Upright labels that their columns hold with little room to spare, side by side: each one moved
// aside by the one before it, they would crowd out a label where the crowding began, and the room
// labels keep from one another would leave a free column without its label. The months' small
// figures beside December's loss or gain, in the months' chart on the small screen, as bars and as a
// line, alone and beside a previous year of nothing (whose bars draw nothing and whose zeros give
// way): every one stands, each in its own column (June's too, whose column nothing else takes).
// Beside the loss, whose figure leaves the gains too little room above zero for their labels, the
// amount axis reaches above it as far as they need: each gain's label above zero, none past its foot
// among the loss's figures.
TEST(VtChart, CrowdedUprightLabelsShowAsManyAsTheRowHolds)
{
    chart::Modell m;
    m.Titel = "Jahresaufteilung 2026";
    m.Reihen = {"2026"};
    m.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    QStringList fehler;
    for (const double dezember : {-1105201.50, 1105201.50})
        for (const bool vorjahr : {false, true})
            for (const int typ : {0, 1, 3, 9, 12}) {
                chart::Modell n = m;
                n.Typ = typ;
                n.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, dezember}};
                if (vorjahr) {
                    n.Reihen << "2025";
                    n.Werte << QList<double>(12, 0.0);
                }
                chart::VtChart c;
                c.resize(grafikgroessen::bildschirme().first().monate);
                c.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
                c.setModell(n);
                QApplication::processEvents();
                const QString art = QStringLiteral("%1 %2%3").arg(chart::Diagrammtypen().value(typ), betrag(dezember), vorjahr ? " mit Vorjahr" : "");
                QStringList ohne;
                for (QGraphicsItem* i : c.diagramm()->scene()->items())
                    if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && !t->isVisible() && t->text() != betrag(dezember) && t->text() != betrag(0))
                        ohne << t->text();
                if (!ohne.isEmpty()) fehler << QStringLiteral("%1: ohne %2").arg(art, ohne.join(QStringLiteral(", ")));
                fehler << zuordnung(c, art) << wertmarken::ohneMarkeTrotzPlatz(&c, art) << wertmarken::fehler(&c, art, false);
            }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A combination's bars and its line, and their entries in the legend: each series in a colour of its
// own, or the legend cannot tell the previous year's bars from the change's line.
TEST(VtChart, EverySeriesOfACombinationHasItsOwnColour)
{
    QStringList fehler;
    for (const int typ : {8, 9})
        for (const int zeilen : {2, 3, 6}) {
            chart::Modell m;
            m.Typ = typ;
            m.Legende = true;
            m.Kategorien = {"8000", "8100", "4000"};
            for (int k = 0; k < zeilen; ++k) {
                m.Reihen << QStringLiteral("Reihe %1").arg(k + 1);
                m.Werte << QList<double>{1000.0 * (k + 1), 500.0, -250.0 * k};
            }
            chart::VtChart c;
            c.resize(600, 300);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            c.setModell(m);
            QApplication::processEvents();
            // (The legend's marks in the chart's colours, one for each series.)
            QList<QColor> farben;
            for (QGraphicsItem* i : c.diagramm()->scene()->items())
                if (auto* r = dynamic_cast<QGraphicsRectItem*>(i); r && r->isVisible() && r->parentItem() == c.diagramm() && r->rect().width() < 20 && r->rect().width() > 0)
                    farben << r->brush().color();
            const QString art = QStringLiteral("%1 mit %2 Reihen").arg(chart::Diagrammtypen().value(typ)).arg(zeilen);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("kombination_%1_%2.png").arg(typ).arg(zeilen)));
            if (farben.size() != zeilen) fehler << QStringLiteral("%1: %2 Marken in der Legende").arg(art).arg(farben.size());
            for (qsizetype a = 0; a < farben.size(); ++a)
                for (qsizetype b = a + 1; b < farben.size(); ++b)
                    if (farben[a] == farben[b]) fehler << QStringLiteral("%1: zwei Reihen in %2").arg(art, farben[a].name());
        }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Horizontal bars in rows lower than a line, their names switched off with the labels: no row shows
// a name, so none of them takes its value's label with it; each value, gains and losses by turns,
// has its label at its bar's end, or in a narrower chart wherever its row has room.
TEST(VtChart, HorizontalBarsWithoutNamesKeepEveryValuesLabel)
{
    chart::Modell m;
    m.Typ = 11;
    m.Reihen = {"2026"};
    m.Kategorien = QStringList(12, QString());
    QList<double> z;
    for (int j = 0; j < 12; ++j) z << (j % 2 ? -1 : 1) * (1000.0 + 100 * j);
    m.Werte = {z};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    for (const QSize groesse : {QSize(600, 243), QSize(384, 243)}) {
        chart::VtChart c;
        c.resize(groesse);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        c.setModell(m);
        QApplication::processEvents();
        const QStringList gezeigt = wertmarken::gezeigt(&c);
        const bool breit = groesse.width() >= 600;
        if (breit) {
            EXPECT_EQ(gezeigt.size(), 12) << gezeigt.join(u'|').toStdString();
        }
        const QString wo = QStringLiteral("ohne Namen %1").arg(groesse.width());
        const QStringList fehler = wertmarken::fehler(&c, wo, breit) + wertmarken::ohneMarkeTrotzPlatz(&c, wo) + zuordnung(c, wo);
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    }
}

// Bars too close for their labels side by side: a label moved aside still stands nearer its own
// bar than any other, never over a neighbour, where it would give that bar its value. (The expense accounts of a year
// and its previous year in the income and expense window at 1024 × 703.)
TEST(VtChart, AValueLabelStandsByItsOwnBar)
{
    chart::Modell m;
    m.Reihen = {"Jahr 2026", "Jahr 2025"};
    m.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                    "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung", "Verwaltervergütung", "Kontoführungsgebühren"};
    m.Werte = {{3424, 1945.2, 3570, 1666, 4284, 856.8, 2846.2, 7247.1, 499.8, 5712, 3598.56, 150},
               {3301.5, 1890.1, 3410.25, 1702, 4100, 901.3, 2790.7, 6999.9, 512.4, 123.45, 3480.2, 144.1}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QStringList fehler;
    for (const QSize groesse : {QSize(500, 230), QSize(800, 400)}) {
        m.Typ = 1;
        chart::VtChart c;
        c.resize(groesse);
        c.setModell(m);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        QChart* d = c.diagramm();
        const QRectF plot = d->mapRectToScene(d->plotArea());
        // The bars as drawn, left to right: category by category, this year's before the last.
        QList<QRectF> balken;
        QHash<QString, QRectF> marken;
        for (QGraphicsItem* i : d->scene()->items()) {
            if (auto* b = dynamic_cast<QGraphicsRectItem*>(i);
                b && b->isVisible() && plot.contains(b->sceneBoundingRect().center()) && b->sceneBoundingRect().width() < plot.width() / 4)
                balken << b->sceneBoundingRect();
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) marken.insert(t->text(), t->sceneBoundingRect());
        }
        std::sort(balken.begin(), balken.end(), [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
        ASSERT_EQ(balken.size(), 24);
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 2; ++i) {
                const QString wert = deutsch.toString(m.Werte[i][j], 'f', 2);
                if (!marken.contains(wert)) continue;
                const double x = marken[wert].center().x();
                const auto naeher = [&](const QRectF& a, const QRectF& b) { return std::abs(a.center().x() - x) < std::abs(b.center().x() - x); };
                if (std::min_element(balken.begin(), balken.end(), naeher) - balken.begin() != j * 2 + i)
                    fehler << QStringLiteral("%1×%2: \"%3\" bei einem anderen Balken").arg(groesse.width()).arg(groesse.height()).arg(wert);
            }
        fehler << wertmarken::fehler(&c, QStringLiteral("%1×%2").arg(groesse.width()).arg(groesse.height()), false);
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_balken_%1.png").arg(groesse.width())));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A polar chart's value labels stand each at its own point, or where its neighbours' points crowd
// round it, further out or in the direction of its spoke, led back to it by a line; clear of the
// names around the circle. In the expense accounts' chart and in the month chart of the four-chart
// view at 1600 × 1000 every figure of the year has its label, also beside the previous year's: the
// months' short names leave the labels the room beside the circle, and the rings' amounts give way
// to them.
TEST(VtChart, PolarValuesStandAtTheirPoints)
{
    chart::Modell aufwand;
    aufwand.Titel = "Aufwand Jahr 2026";
    aufwand.Reihen = {"Jahr 2026"};
    aufwand.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                          "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung", "Verwaltervergütung", "Kontoführungsgebühren"};
    aufwand.Werte = {{3424, 1945.2, 3570, 1666, 4284, 856.8, 2846.2, 7247.1, 499.8, 5712, 3598.56, 150}};
    chart::Modell monate;
    monate.Titel = "Jahresaufteilung 2026";
    monate.Reihen = {"2026"};
    monate.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    monate.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, 5909.52}};
    QStringList fehler;
    // Each chart small, and at its size in the four-chart view at 1600 × 1000 (the month chart a few
    // pixels lower, as a window frame leaves it).
    chart::Modell verlust = monate;
    verlust.Werte[0][11] = -1105201.50;
    for (auto [m, gross, name] : {std::tuple{aufwand, QSize(958, 385), "aufwand"}, std::tuple{monate, QSize(601, 380), "monate"},
                                  std::tuple{verlust, QSize(601, 375), "verlust"}}) {
        m.Wertanzeige = true;
        m.Wertformat = "###,###,##0.00";
        m.Schriftgroesse = 10;
        for (const int typ : {17, 18})
            for (const QSize groesse : {QSize(600, 300), gross})
                for (const bool vorjahr : {false, true}) {
                    chart::Modell n = m;
                    n.Typ = typ;
                    if (vorjahr) {
                        n.Reihen << "Jahr 2025";
                        n.Werte << QList<double>(12, 0.0);
                    }
                    chart::VtChart c;
                    c.resize(groesse);
                    c.setModell(n);
                    c.show();
                    if (!QTest::qWaitForWindowExposed(&c)) continue;
                    QApplication::processEvents();
                    const bool voll = groesse == gross;
                    const QString wo = QStringLiteral("%1 %2 %3×%4%5").arg(m.Titel, chart::Diagrammtypen()[typ]).arg(groesse.width()).arg(groesse.height()).arg(vorjahr ? " mit Vorjahr" : "");
                    fehler << wertmarken::fehler(&c, wo, voll && !vorjahr) << zuordnung(c, wo) << ringeBeiFehlenden(c, wo);
                    if (voll) {
                        const QStringList gezeigt = wertmarken::gezeigt(&c);
                        for (const double w : m.Werte[0])
                            if (!gezeigt.contains(betrag(w))) fehler << QStringLiteral("%1: \"%2\" fehlt").arg(wo, betrag(w));
                        fehler << namenGanz(c, wo);
                    }
                    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                        c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_polar_%1_%2_%3%4.png").arg(name).arg(typ).arg(groesse.width()).arg(vorjahr ? "_vorjahr" : "")));
                }
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A polar chart's figure never stands under or over another spoke's name, nor nearer another series'
// point than its own: a reader takes it for that name's or that point's. The sample's expense accounts
// at the size of their chart at 1024 × 703 (Heizöl and Gebäudeversicherung side by side below the
// circle), alone and beside a previous year; and a business evaluation's year, previous year and
// change over its accounts, three series whose small figures crowd the middle round two of seven
// digits.
TEST(VtChart, APolarFigureStandsUnderNoOtherNameNorAtAnotherSeriesPoint)
{
    chart::Modell aufwand;
    aufwand.Titel = "Aufwand Jahr 2026";
    aufwand.Reihen = {"Jahr 2026"};
    aufwand.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                          "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung", "Verwaltervergütung", "Kontoführungsgebühren"};
    aufwand.Werte = {{3424, 1945.2, 3570, 1666, 4284, 856.8, 2846.2, 7247.1, 499.8, 5712, 3598.56, 150}};
    chart::Modell vorjahr = aufwand;
    vorjahr.Reihen << "Jahr 2025";
    vorjahr.Werte << QList<double>{3301.5, 1890.1, 3410.25, 1702, 4100, 901.3, 2790.7, 6999.9, 512.4, 123.45, 3480.2, 144.1};
    chart::Modell bwa;
    bwa.Titel = "BWA Januar - Dezember 2026";
    bwa.Reihen = {"Jahr 2026", "Vorjahr 2025", "Änderung"};
    bwa.Werte = {{}, {}, {}};
    const QList<std::pair<QString, double>> konten = {{"8000 Hausgeldeinnahmen", 29376},  {"8100 Mieteinnahmen", 31835},   {"8900 Zinserträge", 1234631.29},
                                                      {"4000 Wasser", 3424},            {"4100 Müllabfuhr", 1945.2},     {"4200 Instandhaltung", 2351390.91},
                                                      {"4300 Hausmeister", 4284},       {"4400 Heizöl", 7247.1},         {"4500 Verwaltung", 3598.56}};
    for (const auto& [name, wert] : konten) {
        bwa.Kategorien << name;
        bwa.Werte[0] << wert;
        bwa.Werte[1] << 0;
        bwa.Werte[2] << wert;
    }
    QStringList fehler;
    for (auto [m, groesse] : {std::pair{aufwand, QSize(612, 232)}, std::pair{vorjahr, QSize(612, 232)}, std::pair{bwa, QSize(1020, 513)}}) {
        m.Wertanzeige = true;
        m.Wertformat = "###,###,##0.00";
        m.Schriftgroesse = 10;
        for (const int typ : {17, 18}) {
            m.Typ = typ;
            chart::VtChart c;
            c.resize(groesse);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            c.setModell(m);
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2 %3 Reihen").arg(m.Titel, chart::Diagrammtypen()[typ]).arg(m.zeilen());
            fehler << zuordnung(c, wo) << wertmarken::fehler(&c, wo, false);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_polar_namen_%1_%2_%3.png").arg(m.Titel.section(u' ', 0, 0)).arg(typ).arg(m.zeilen())));
        }
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A polar chart's figure whose neighbours crowd its point takes the room in its name's line, as far
// from the name as its own breadth, where it reads with that name as one: the months' small figures
// beside December's loss in a low chart, the expense accounts' in a chart of the height of their
// print.
TEST(VtChart, APolarFigureTakesTheRoomInItsNamesLine)
{
    chart::Modell monate;
    monate.Titel = "Jahresaufteilung 2026";
    monate.Reihen = {"2026"};
    monate.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    monate.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, -1105201.50}};
    chart::Modell aufwand = monate;
    aufwand.Titel = "Aufwand Jahr 2026";
    aufwand.Reihen = {"Jahr 2026"};
    aufwand.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                          "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung", "Verwaltervergütung", "Kontoführungsgebühren"};
    aufwand.Werte = {{3424, 1945.2, 3570, 1666, 4284, 856.8, 2846.2, 7247.1, 499.8, 5712, 3598.56, 150}};
    QStringList fehler;
    for (auto [m, groesse] : {std::pair{monate, QSize(400, 260)}, std::pair{monate, QSize(640, 280)}, std::pair{aufwand, QSize(500, 320)}}) {
        m.Typ = 17;
        m.Wertanzeige = true;
        m.Wertformat = "###,###,##0.00";
        m.Schriftgroesse = 10;
        chart::VtChart c;
        c.resize(groesse);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        c.setModell(m);
        QApplication::processEvents();
        const QString wo = QStringLiteral("%1 %2×%3").arg(m.Titel).arg(groesse.width()).arg(groesse.height());
        fehler << wertmarken::ohneMarkeTrotzPlatz(&c, wo) << zuordnung(c, wo);
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_polar_zeile_%1_%2.png").arg(m.Titel.section(u' ', 0, 0)).arg(groesse.width())));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// Names may repeat: two flats of a building named "Garage", two accounts named "Instandhaltung".
// Every column is drawn, in every style, under its own name as typed (a name that looks like markup
// too), each column's name at its own column or spoke, and each label reads its own column's figure.
TEST(VtChart, ColumnsOfOneNameKeepTheirOwnFigures)
{
    chart::Modell m;
    m.Titel = "Lindenstraße 12";
    m.Reihen = {"Miete", "Nebenkosten"};
    m.Kategorien = {"Garage", "Garage", "WE 03", "<b>WE</b> & 04", "<b>WE</b> & 04", "Garage", "WE 07", "", ""};
    m.Werte = {{45, 690, 655, 665, 1250, 50, 720, 730, 780}, {325, 180, 210, 190, 320, 350, 230, 240, 260}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    // Where a column's name stands: the column (a horizontal bar's row, a polar chart's spoke) it
    // is nearest to; -1 where it is no column's name.
    const auto spalteDesNamens = [](chart::VtChart& c, const QRectF& r) {
        QChart* d = c.diagramm();
        const int n = c.modell().spalten();
        if (qobject_cast<QPolarChart*>(d)) {
            const QList<wertmarken::Speiche> sp = wertmarken::speichen(&c);
            for (int j = 0; j < sp.size(); ++j)
                if (sp[j].name && *sp[j].name == r) return j;
            return -1;
        }
        const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-d->sceneBoundingRect().topLeft());
        if (qobject_cast<QHorizontalBarSeries*>(d->series().value(0)))
            return int(std::floor((plot.bottom() - r.center().y()) / plot.height() * n));
        return int(std::floor((r.center().x() - plot.left()) / plot.width() * n));
    };
    QStringList fehler;
    for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
        const QString art = chart::Diagrammtypen()[typ];
        chart::Modell n = m;
        n.Typ = typ;
        chart::VtChart c;
        c.resize(900, 560);
        c.setModell(n);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c)) continue;
        QApplication::processEvents();
        const chart::Modell zurueck = c.gezeichnet();
        const bool torte = typ == 13 || typ == 14 || typ == 15;
        if (zurueck.Kategorien != m.Kategorien) fehler << QStringLiteral("%1: Spalten %2").arg(art, zurueck.Kategorien.join(u'|'));
        if (zurueck.Werte != m.Werte) fehler << QStringLiteral("%1: andere Werte").arg(art);
        if (torte) continue;
        // Each name under (beside, at) its own column.
        QChart* d = c.diagramm();
        QStringList gezeigt(m.spalten());
        for (QGraphicsItem* i : d->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i);
                t && t->isVisible() && !t->toPlainText().trimmed().isEmpty() && m.Kategorien.contains(t->toPlainText().simplified())) {
                const int j = spalteDesNamens(c, t->sceneBoundingRect().translated(-d->sceneBoundingRect().topLeft()));
                if (j < 0 || j >= m.spalten() || !gezeigt[j].isEmpty()) fehler << QStringLiteral("%1: \"%2\" bei keiner Spalte").arg(art, t->toPlainText());
                else gezeigt[j] = t->toPlainText().simplified();
            }
        if (gezeigt != m.Kategorien) fehler << QStringLiteral("%1: Namen %2").arg(art, gezeigt.join(u'|'));
        // The labels of bars, lines and a polar chart: every figure, each at its own column (round the
        // polar chart's middle, where two series' points of one spoke crowd, each that has room).
        if (typ == 1 || typ == 3 || typ == 11) fehler << wertmarken::fehler(&c, art) << zuordnung(c, art);
        if (typ == 17) fehler << wertmarken::fehler(&c, art, false) << wertmarken::ohneMarkeTrotzPlatz(&c, art) << zuordnung(c, art);
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_gleiche_namen_%1.png").arg(typ, 2, 10, QLatin1Char('0'))));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The business evaluation's accounts under their columns, in the chart window at its sizes in the
// main window: the first columns' long names slant down to the left no further than the chart's
// backdrop (shortened with "…" where they would reach past it), every name whole or so shortened.
TEST(VtChart, SlantingNamesOfTheFirstColumnsStayOnTheBackdrop)
{
    chart::Modell m;
    m.Titel = "BWA als Wertvergleich zum Vorjahr (2026-2025 / Januar-Dezember)";
    m.Reihen = {"Jahr 2026", "Vorjahr 2025", "Änderung"};
    m.Kategorien = {"8000 Hausgeldeinnahmen", "8010 Zuführung Erhaltungsrücklage", "8100 Mieteinnahmen Wohnungen", "8110 Mieteinnahmen Garagen",
                    "8200 Nebenkostenvorauszahlungen", "8210 Heizkostenvorauszahlungen", "8900 Zinserträge Rücklage", "4000 Wasser und Abwasser",
                    "4010 Müllabfuhr", "4030 Treppenhausreinigung", "4040 Gartenpflege", "4050 Hausmeister", "4060 Allgemeinstrom",
                    "4070 Gebäudeversicherung", "4100 Heizöl", "4110 Wartung Heizungsanlage", "4200 Instandhaltung", "4300 Verwaltervergütung",
                    "4400 Kontoführungsgebühren", "4910 Zinsabschlagsteuer Rücklage", "4920 Solidaritätszuschlag Rücklage"};
    QList<double> jahr;
    for (int j = 0; j < m.Kategorien.size(); ++j) jahr << 100.0 * (j + 1);
    m.Werte = {jahr, QList<double>(jahr.size(), 0.0), jahr};
    QStringList fehler;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme())
        for (const int typ : {1, 3}) {
            chart::Modell n = m;
            n.Typ = typ;
            chart::VtChart c;
            c.resize(b.einzeln);
            c.setModell(n);
            c.show();
            if (!QTest::qWaitForWindowExposed(&c)) continue;
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2").arg(chart::Diagrammtypen()[typ]).arg(b.einzeln.width());
            QChart* d = c.diagramm();
            qreal l = 0, o = 0, r = 0, u = 0;
            if (d->layout()) d->layout()->getContentsMargins(&l, &o, &r, &u);
            const QRectF hintergrund = d->sceneBoundingRect().adjusted(l - 0.5, o - 0.5, -r + 0.5, -u + 0.5);
            for (QGraphicsItem* i : d->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible() && !t->toPlainText().trimmed().isEmpty()
                                                                   && !hintergrund.contains(t->sceneBoundingRect()))
                    fehler << QStringLiteral("%1: \"%2\" reicht über den Hintergrund").arg(wo, t->toPlainText());
            fehler << namenGanz(c, wo, m.Kategorien) << ganzGezeichnet(c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_schraege_namen_%1_%2.png").arg(typ).arg(b.einzeln.width())));
        }
    // The previous year alone, all nothing, its axis' amounts narrow: the first names keep the room
    // the other choices leave them, whole at the small screen's size as there.
    chart::Modell vorjahr = m;
    vorjahr.Typ = 1;
    vorjahr.Reihen = {"Vorjahr 2025"};
    vorjahr.Werte = {QList<double>(jahr.size(), 0.0)};
    for (const QList<QList<double>>& werte : {m.Werte, vorjahr.Werte}) {
        vorjahr.Werte = werte;
        vorjahr.Reihen = werte.size() == 1 ? QStringList{"Vorjahr 2025"} : m.Reihen;
        chart::VtChart c;
        c.resize(grafikgroessen::bildschirme().first().einzeln);
        c.setModell(vorjahr);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        QApplication::processEvents();
        fehler << namenGanz(c, QStringLiteral("2D Bar %1").arg(vorjahr.Reihen.join(u'|'))) << ganzGezeichnet(c, QStringLiteral("2D Bar Vorjahr"));
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_schraege_namen_%1.png").arg(werte.size())));
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The value axis writes its figures as the program writes amounts, whatever the platform's locale.
TEST(VtChart, TheValueAxisWritesGermanFigures)
{
    chart::Modell m;
    m.Typ = 1;
    m.Reihen = {"Soll"};
    m.Kategorien = {"Januar", "Februar"};
    m.Werte = {{31835, 12000}};
    chart::VtChart c;
    c.resize(640, 420);
    c.setModell(m);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QStringList texte;
    for (QGraphicsItem* i : c.diagramm()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i)) texte << t->toPlainText();
    const QString alle = texte.join(u'|');
    EXPECT_TRUE(alle.contains(QRegularExpression(QStringLiteral("\\d{1,3}(\\.\\d{3})*,\\d{2}")))) << alle.toStdString();
    EXPECT_FALSE(alle.contains(QRegularExpression(QStringLiteral("\\d\\.\\d(\\||$)")))) << alle.toStdString();
}

// An amount axis across a narrow chart (horizontal bars, the result chart of the income and expense
// window at 1024 × 703) takes fewer, rounder steps rather than cut its figures to "80.00…".
TEST(VtChart, AValueAxisAcrossANarrowChartShowsItsFiguresWhole)
{
    chart::Modell m;
    m.Reihen = {"Jahr 2026"};
    m.Kategorien = {"Erlös", "Aufwand", "Ergebnis"};
    m.Werte = {{79644.40, 35799.66, 43844.74}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    const QRegularExpression betrag(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    QStringList fehler;
    for (const int typ : {11, 1})
        for (const QSize groesse : {QSize(340, 240), QSize(220, 200), QSize(640, 420)}) {
            m.Typ = typ;
            chart::VtChart c;
            c.resize(groesse);
            c.setModell(m);
            c.show();
            if (!QTest::qWaitForWindowExposed(&c)) continue;
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2×%3").arg(chart::Diagrammtypen()[typ]).arg(groesse.width()).arg(groesse.height());
            QChart* d = c.diagramm();
            const QRectF bild(QPointF(), d->sceneBoundingRect().size());
            int zahlen = 0;
            for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect())) {
                const bool zahl = !t.text.isEmpty() && (t.text[0].isDigit() || t.text[0] == u'-');
                if (zahl && (t.text.contains(QChar(0x2026)) || t.text.endsWith(QStringLiteral("...")))) fehler << QStringLiteral("%1: \"%2\" gekürzt").arg(wo, t.text);
                else if (betrag.match(t.text).hasMatch()) zahlen += textbild::ganz(t, bild);
            }
            if (zahlen < 2) fehler << QStringLiteral("%1: %2 Beträge an der Achse").arg(wo).arg(zahlen);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_achse_%1_%2.png").arg(typ).arg(groesse.width())));
        }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

class GrafikFenster : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        setTorvalaIniPfad(ordner.file("TORVALA.INI"));
        mandant().AktuellesBuchungsjahr = 2026;
        // The band's layout is written on closing: into the test's folder, never the one it runs in.
        programmordner();
    }
    void TearDown() override
    {
        gridkit::diensteZuruecksetzen();
        hauptfenster::umgebungZuruecksetzen();
        setTorvalaIniPfad(QString());
        BerichtTest::TearDown();
    }
    // The program folder for the band's layout files, the icons, and the options the windows read.
    void programmordner(QHash<QString, QVariant> optionen = {})
    {
        auto& u = hauptfenster::umgebung();
        u.programmVerzeichnis = ordner.path() + QStringLiteral("/");
        u.grafikVerzeichnis = testpfade::programm(u"/Grafik/");
        u.wert = [optionen](const QString& name) { return optionen.value(name); };
    }
};

// The income and expense window's charts drawn in every style with long names and large figures:
// a suite of its own, as long as all the others together.
class GrafikMarken : public GrafikFenster {};

TEST_F(GrafikFenster, IncomeAndExpenseWindow)
{
    auto* g = new GrafikEA;
    g->resize(1000, 700);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    EXPECT_EQ(g->windowTitle(), "Grafische Gesamtübersicht 2026");
    EXPECT_EQ(ui::StatusTextLesen(), "Aktuelle Grafik 1");
    EXPECT_TRUE(g->SchalterLabel->isChecked());   // first start: labels only
    EXPECT_EQ(g->VtChart1[0]->modell().Titel, "Erlös Jahr 2026");
    EXPECT_EQ(g->VtChart1[3]->modell().Kategorien.size(), 12);
    EXPECT_GT(g->werte().SummeErloes, vb::Currency());
    EXPECT_EQ(g->VtChart1[2]->modell().Werte[0][2], (g->werte().SummeErloes - g->werte().SummeAufwand).toDouble());

    QTest::mouseClick(g->VtChart1[3]->findChild<QGraphicsView*>()->viewport(), Qt::LeftButton);
    EXPECT_EQ(g->aktuelleGrafik(), 3);
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    EXPECT_TRUE(g->zoomAktiv());
    EXPECT_TRUE(g->VtChart1[0]->isHidden());
    EXPECT_EQ(g->tool("Zoom")->Caption, "&Zoom(4) aus");
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    EXPECT_FALSE(g->VtChart1[0]->isHidden());

    // The wait is shown while the charts are built anew, then the band says again what it said:
    // the clicked switch's help, which it put there as it took the focus. The focus goes back to
    // the current chart, which says nothing of its own.
    EXPECT_EQ(ui::StatusTextLesen(), "Aktuelle Grafik 4");
    ui::ScriptedScope antworten;
    QTest::mouseClick(g->SchalterVorjahr, Qt::LeftButton);
    EXPECT_EQ(g->VtChart1[3]->modell().Reihen, (QStringList{"2026", "2025"}));
    EXPECT_TRUE(antworten->statusTexte.contains("Werte werden ermittelt. Bitte warten ..."));
    EXPECT_EQ(ui::StatusTextLesen(), "Vorjahreswerte mit auswerten ein/aus");
    EXPECT_TRUE(g->VtChart1[3]->hasFocus());
    werkzeugKlicken(g->bandLeiste(), "Jahr + 1");
    EXPECT_EQ(g->auswertungsjahr(), 2027);
    EXPECT_EQ(g->Combo1[0]->itemText(0), "Jahr 2027");
    EXPECT_EQ(g->windowTitle(), "Grafische Gesamtübersicht 2027");
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        g->grab().save(QDir(ordner).filePath("grafikea.png"));

    QPointer<GrafikEA> offen(g);
    QTest::keyClick(g, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offen.isNull());
    EXPECT_EQ(INILesen("", "Grafik1", "GesamtÜbersicht", ""), "0;0;1;1;0");
    EXPECT_EQ(INILesen("", "Grafik1", "Vorgaben", ""), chart::stilText(chart::Stil{}));
}

// The keys step through the income and expense window's lists as through any list: each Down or Up
// draws the next style, and the list keeps the focus for the next key, also after a style chosen in
// its drop-down. A switch clicked puts the focus on the current chart as before.
TEST_F(GrafikFenster, TheArrowKeysStepThroughTheStylesOneAfterTheOther)
{
    auto* g = new GrafikEA;
    g->resize(1000, 700);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    QApplication::setActiveWindow(g);
    QComboBox* stile = g->Combo1[1];
    stile->setFocus();
    ASSERT_BALD(stile->hasFocus());
    const auto taste = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    };
    for (const auto& [k, index] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}}) {
        taste(k);
        EXPECT_EQ(stile->currentIndex(), index);
        EXPECT_EQ(QApplication::focusWidget(), stile);
        EXPECT_EQ(g->VtChart1[0]->modell().Typ, stile->currentIndex());
    }
    // (A style chosen in the drop-down, then the keys again.)
    taste(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stile->view()->window()));
    QTest::keyClick(stile->view(), Qt::Key_Down);
    QTest::keyClick(stile->view(), Qt::Key_Return);
    ASSERT_BALD(!stile->view()->isVisible());
    EXPECT_EQ(stile->currentIndex(), 3);
    taste(Qt::Key_Down);
    EXPECT_EQ(stile->currentIndex(), 4);
    EXPECT_EQ(g->VtChart1[3]->modell().Typ, 4);
    // (The period list likewise.)
    g->Combo1[0]->setFocus();
    ASSERT_BALD(g->Combo1[0]->hasFocus());
    taste(Qt::Key_Down);
    taste(Qt::Key_Down);
    EXPECT_EQ(g->Combo1[0]->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), g->Combo1[0]);
    QTest::mouseClick(g->SchalterWertanzeige, Qt::LeftButton, {}, QPoint(6, g->SchalterWertanzeige->height() / 2));
    EXPECT_TRUE(g->SchalterWertanzeige->isChecked());
    EXPECT_TRUE(g->VtChart1[g->aktuelleGrafik()]->hasFocus());
    g->close();
    delete g;
}

// The income and expense window as the main window goes from 1024 × 703 to 1600 × 1000 and back, in
// every style, its values shown: each chart is drawn in its place and no larger, its bottom edge in
// view, with the labels it showed at that size before.
TEST_F(GrafikFenster, TheChartsFitTheirPlacesAfterTheWindowGrewAndShrank)
{
    ZahlenformateSetzen();
    INISchreiben("", "Grafik1", "GesamtÜbersicht", "0;1;1;0;0");
    auto* ea = new GrafikEA;
    const grafikgroessen::Bildschirm klein = grafikgroessen::bildschirme().first(), gross = grafikgroessen::bildschirme().last();
    ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, klein));
    // (The labels shown, each with its place, and the names as they read, shortened or whole.)
    const auto marken = [](chart::VtChart* c) {
        QStringList r;
        for (QGraphicsItem* i : c->diagramm()->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) {
                const QRect q = t->sceneBoundingRect().toRect();
                r << QStringLiteral("%1 (%2, %3)").arg(t->text()).arg(q.x()).arg(q.y());
            } else if (auto* n = dynamic_cast<QGraphicsTextItem*>(i); n && n->isVisible() && !n->toPlainText().trimmed().isEmpty()) {
                r << n->toPlainText().simplified();
            }
        r.sort();
        return r;
    };
    QStringList fehler;
    for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
        ea->Combo1[1]->setFocus();
        QTest::keyClick(ea->Combo1[1], typ == 0 ? Qt::Key_Home : Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(ea->Combo1[1]->currentIndex(), typ);
        QList<QStringList> vorher;
        for (chart::VtChart* c : ea->VtChart1) vorher << marken(c);
        for (const grafikgroessen::Bildschirm& b : {gross, klein}) {
            ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, b)) << typ << " " << b.bildschirm.width();
            for (int k = 0; k < 4; ++k) {
                chart::VtChart* c = ea->VtChart1[k];
                const QString wo = QStringLiteral("%1 %2 %3").arg(b.bildschirm.width()).arg(chart::Diagrammtypen()[typ], c->modell().Titel);
                const auto* ansicht = c->findChild<QGraphicsView*>();
                if (ansicht->geometry() != c->rect())
                    fehler << QStringLiteral("%1: gezeichnet in %2×%3 statt %4×%5")
                                  .arg(wo).arg(ansicht->width()).arg(ansicht->height()).arg(c->width()).arg(c->height());
                else if (c->diagramm()->size().toSize() != ansicht->size())
                    fehler << QStringLiteral("%1: Grafik %2×%3 in %4×%5")
                                  .arg(wo)
                                  .arg(c->diagramm()->size().width())
                                  .arg(c->diagramm()->size().height())
                                  .arg(ansicht->width())
                                  .arg(ansicht->height());
                if (b.bildschirm == klein.bildschirm && marken(c) != vorher[k])
                    fehler << QStringLiteral("%1: %2 statt %3").arg(wo, marken(c).join(u'|'), vorher[k].join(u'|'));
            }
        }
    }
    ea->close();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

TEST_F(GrafikFenster, ChartWindowWithASeriesChoiceAndTheOptionsDialog)
{
    INISchreiben("", "Grafik1", "Konto8000", "2;1;0;1");
    const Wertetabelle werte = {{QVariant(), "Januar", "Februar"}, {"Soll", 10, 20}, {"Haben", 5, 7}};
    auto* g = new Grafik1;
    g->setDaten(werte, "Konto8000", true, "Alle;Soll;Haben", "Konto 8000");
    g->resize(800, 600);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    EXPECT_EQ(g->windowTitle(), "Grafik: Konto 8000");
    EXPECT_EQ(g->Combo1[1]->currentText(), "3D Line");
    EXPECT_TRUE(g->SchalterWertanzeige->isChecked());
    EXPECT_FALSE(g->SchalterLabel->isChecked());
    EXPECT_EQ(g->VtChart1->modell().Reihen, (QStringList{"", ""}));

    QTest::mouseClick(g->SchalterLabel, Qt::LeftButton, {}, QPoint(6, g->SchalterLabel->height() / 2));
    g->Combo1[0]->setFocus();
    QTest::keyClick(g->Combo1[0], Qt::Key_Down);
    QTest::keyClick(g->Combo1[0], Qt::Key_Down);   // "Haben" alone
    EXPECT_EQ(g->VtChart1->modell().Reihen, QStringList{"Haben"});
    EXPECT_EQ(g->VtChart1->modell().Werte, (QList<QList<double>>{{5, 7}}));

    // The options dialog: reset to the defaults, then a gradient, confirmed with OK.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<OptionenGrafik*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->findChild<QPushButton*>("Command1_2"), Qt::LeftButton);
        QTest::mouseClick(d->Check1, Qt::LeftButton, {}, QPoint(6, d->Check1->height() / 2));
        d->TDBNumber1[0]->setFocus();
        d->TDBNumber1[0]->selectAll();
        QTest::keyClicks(d->TDBNumber1[0], "45");
        QTest::keyClick(d->TDBNumber1[0], Qt::Key_Return);   // Enter moves on, presses nothing
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton*>("Command1_1"), Qt::LeftButton);
    });
    werkzeugKlicken(g->bandLeiste(), "Optionen");
    EXPECT_EQ(g->VtChart1->stil(), (chart::Stil{16777215, 45, 60, true, 8421504}));
    g->close();
    EXPECT_EQ(chart::stilAusText(INILesen("", "Grafik1", "Vorgaben", "")).Blickwinkel, 45);
    EXPECT_EQ(INILesen("", "Grafik1", "Konto8000", ""), "2;1;1;1");
}

// In a work area, where a window switched to gets no activation of its own: the chart coming back
// from another window empties the band of that window's help and keeps its caption.
TEST_F(GrafikFenster, ChartWindowComingBackInAWorkAreaEmptiesTheBand)
{
    QMainWindow haupt;
    auto* flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1300, 700);
    haupt.show();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    auto* g = new Grafik1;
    g->setDaten({{QVariant(), "Januar"}, {"Soll", 10}}, "Konto8000", false, QString(), "Konto 8000");
    QMdiSubWindow* grafik = flaeche->addSubWindow(g);
    grafik->setGeometry(0, 0, 800, 600);
    grafik->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    auto* feld = new QLineEdit;
    QMdiSubWindow* anderes = flaeche->addSubWindow(feld);
    anderes->setGeometry(820, 0, 400, 200);
    anderes->show();
    const auto titelKlicken = [](QMdiSubWindow* rahmen) {
        const int hoehe = rahmen->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, rahmen);
        QTest::mouseClick(rahmen, Qt::LeftButton, {}, QPoint(rahmen->width() / 3, hoehe / 2));
        return QTest::qWaitFor([&] { return rahmen->mdiArea()->activeSubWindow() == rahmen; });
    };
    ASSERT_TRUE(titelKlicken(anderes));
    ui::StatusText(QStringLiteral("Eingabe Brutto"));   // the other window's field help
    ASSERT_TRUE(titelKlicken(grafik));
    EXPECT_EQ(ui::StatusTextLesen(), QString());
    EXPECT_EQ(g->windowTitle(), "Grafik: Konto 8000");
}

// The angles are number inputs of whole degrees, 0 to 90 and 0 to 360. An entry outside gets the
// range message as its input is left, naming the field, the entry and the bounds; it stays in its
// input as typed, which has the focus again. "OK" then gives the message once more (one box for the
// click) and leaves the dialog open; corrected, even to its bound, the entry is taken, and "OK"
// confirms: the chart takes the angles.
TEST_F(GrafikFenster, AnglesOutsideTheirBoundsGetTheRangeMessageUntilCorrected)
{
    ui::ScriptedScope antworten;
    const auto boxen = echteModalschleife(*antworten);
    const Wertetabelle werte = {{QVariant(), "Januar"}, {"Soll", 10}};
    auto* g = new Grafik1;
    g->setDaten(werte, "Konto8000", false, QString(), "Konto 8000");
    g->resize(800, 600);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    const chart::Stil vorher = g->VtChart1->stil();
    struct Fall {
        int feld;
        const char* eingabe;
    };
    const Fall faelle[] = {{0, "95"}, {0, "-9.876.543,21"}, {1, "361"}, {1, "-1"}, {1, "9.876.543"}};
    const QString namen[2] = {QStringLiteral("Blickwinkel 0-90 Grad"), QStringLiteral("Rotation 0-360 Grad")};
    auto ziffern = [](const QString& t) { return QString(t).remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
    QStringList fehler;
    bool fertig = false;
    imFenster<OptionenGrafik>([&](OptionenGrafik* d) {
        QPushButton* ok = d->findChild<QPushButton*>("Command1_1");
        for (const Fall& f : faelle) {
            const QString wo = QStringLiteral("%1 \"%2\"").arg(f.feld).arg(QString::fromUtf8(f.eingabe));
            auto* feld = d->findChild<QAbstractSpinBox*>(QStringLiteral("TDBNumber1_%1").arg(f.feld));
            auto* n = qobject_cast<ui::TDBNumber*>(feld);
            if (!n) {
                fehler << wo + QStringLiteral(": keine Zahleneingabe");
                return;
            }
            QLineEdit* zeile = feld->findChild<QLineEdit*>();
            const int vorhin = boxen->gezeigt;
            QTest::mouseClick(zeile, Qt::LeftButton);
            zeile->selectAll();
            QTest::keyClicks(zeile, QString::fromUtf8(f.eingabe));
            QTest::keyClick(zeile, Qt::Key_Tab);
            EXPECT_BALD(boxen->gezeigt == vorhin + 1 && boxen->offen == 0 && feld->hasFocus()) << wo.toStdString();
            const QString meldung = QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: %1\rIhre Eingabe: %2\r\r"
                                                   "Minimalwert: 0\rMaximalwert: %3\r\rBitte korrigieren Sie die Eingabe.")
                                        .arg(namen[f.feld], zeile->text(), f.feld == 0 ? QStringLiteral("90") : QStringLiteral("360"));
            if (antworten->texte().value(vorhin) != meldung) fehler << wo + QStringLiteral(": meldet ") + antworten->texte().value(vorhin);
            if (!n->Abgelehnt()) fehler << wo + QStringLiteral(": angenommen");
            if (ziffern(zeile->text()) != ziffern(QString::fromUtf8(f.eingabe))) fehler << wo + QStringLiteral(": zeigt ") + zeile->text();
            // "OK" with the entry still refused: its message again, once, and the dialog stays.
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_BALD(boxen->gezeigt == vorhin + 2 && boxen->offen == 0 && feld->hasFocus()) << wo.toStdString();
            QTest::qWait(50);
            if (boxen->gezeigt != vorhin + 2) fehler << wo + QStringLiteral(": %1 Meldungen auf OK").arg(boxen->gezeigt - vorhin - 1);
            if (antworten->texte().value(vorhin + 1) != meldung) fehler << wo + QStringLiteral(": OK meldet ") + antworten->texte().value(vorhin + 1);
            if (!d->isVisible()) {
                fehler << wo + QStringLiteral(": OK schließt");
                return;
            }
            // Corrected: the bound itself is taken, without a word.
            zeile->selectAll();
            QTest::keyClicks(zeile, f.feld == 0 ? "90" : "360");
            QTest::keyClick(zeile, Qt::Key_Return);
            if (n->Abgelehnt()) fehler << wo + QStringLiteral(": die Grenze wird abgelehnt");
            if (boxen->gezeigt != vorhin + 2) fehler << wo + QStringLiteral(": die Grenze wird gemeldet");
        }
        fertig = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    werkzeugKlicken(g->bandLeiste(), "Optionen");
    EXPECT_TRUE(fertig);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    chart::Stil neu = vorher;
    neu.Blickwinkel = 90;
    neu.Rotation = 360;
    EXPECT_EQ(g->VtChart1->stil(), neu);
    g->close();
}

TEST_F(GrafikFenster, PlanFiguresTypedIntoTheGrid)
{
    ui::ScriptedScope antworten;
    datenbank().Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr) VALUES ('8000', 2026)");
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "1");
    Planzahlen d;
    const QList<PlanGebaeude> gebaeude{{"Lindenstraße 12", 1}, {"Parkweg 3", 2}};
    d.setDaten(QApplication::font(), 1, gebaeude, 2026);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.TDBGrid1->columnCount(), 7);
    EXPECT_EQ(d.TDBCombo1->count(), 3);
    EXPECT_EQ(d.TDBCombo1->currentText(), "Lindenstraße 12");
    int zeile = -1;
    for (int r = 0; r < d.TDBGrid1->rowCount(); ++r)
        if (d.TDBGrid1->item(r, 0)->text() == "8000") zeile = r;
    ASSERT_GE(zeile, 0);

    auto tippen = [&](int spalte, const QString& text) {
        d.TDBGrid1->setFocus();
        d.TDBGrid1->setCurrentCell(zeile, spalte);
        // The first key opens the cell's editor, which takes the rest.
        QTest::keyClicks(d.TDBGrid1, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();   // the editor hands its text over from the event loop
    };
    tippen(3, "1500");
    tippen(3, "abc");   // refused, nothing written
    EXPECT_EQ(d.TDBGrid1->item(zeile, 3)->text(), "1.500,00");
    // The comparison year's own row, rounded to cents as the format rounds: a half away from zero.
    tippen(5, "1234,565");
    EXPECT_EQ(PlanzahlErmitteln(2026, "8000", 1, false), vb::Currency::fromDouble(1500));
    EXPECT_EQ(PlanzahlErmitteln(2025, "8000", 1, false), vb::Currency::fromDouble(1234.57));

    // All buildings together: a pair of its own, not the sum.
    d.TDBCombo1->setFocus();
    QTest::keyClick(d.TDBCombo1, Qt::Key_End);
    EXPECT_EQ(d.gebaeude(), -1);
    EXPECT_EQ(d.TDBGrid1->item(zeile, 3)->text(), "");
    tippen(3, "99");
    const QVariant text = datenbank().OpenRecordset("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '8000' AND Buchungsjahr = 2026",
                                                    db::dbOpenSnapshot).Fields(0).Value();
    EXPECT_EQ(text.toString(), "1; 1500;-1; 99");
    EXPECT_TRUE(antworten->texte().isEmpty());
    // Fewer comparison years: five columns.
    d.TDBNumber1->setFocus();
    QTest::keyClick(d.TDBNumber1, Qt::Key_Down);
    EXPECT_EQ(d.TDBGrid1->columnCount(), 5);
    QTest::mouseClick(d.Schliessen, Qt::LeftButton);
    EXPECT_EQ(EinstellungLesen("PlanzahlenVergleichsjahre"), "0");
}

// The plan figures print from their button and from the grid's pop-up under the dialog's caption;
// the account columns stay in place while the years scroll sideways.
// The columns take their shares of the grid's width, the accounts' part two fifths and the
// years' part three, whatever the figures are; every figure is whole in its cell, also after the
// dialog was made narrower.
TEST_F(GrafikFenster, PlanFiguresShareTheGridsWidth)
{
    ui::ScriptedScope antworten;
    datenbank().Execute("UPDATE Kontenwerte SET Planzahl = '1;123456.78' WHERE KontoNr = '8000' AND Buchungsjahr = 2026");
    datenbank().Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, Planzahl) SELECT '8000', 2026, '1;123456.78' FROM Mandant "
                        "WHERE NOT EXISTS (SELECT * FROM Kontenwerte WHERE KontoNr = '8000' AND Buchungsjahr = 2026)");
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "1");
    Planzahlen d;
    d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
    d.resize(1000, 600);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_EQ(d.TDBGrid1->columnCount(), 7);
    for (const QSize groesse : {QSize(1000, 600), QSize(760, 500)}) {
        SCOPED_TRACE(groesse.width());
        d.resize(groesse);
        QApplication::processEvents();
        const double w = d.TDBGrid1->viewport()->width();
        for (const auto& [c, anteil] : {std::pair{0, 0.08}, {3, 0.12}, {4, 0.12}, {5, 0.12}, {6, 0.12}})
            EXPECT_NEAR(d.TDBGrid1->columnWidth(c), anteil * w, 1.5) << c;
        // The link mark takes its share or its heading's room; the name the rest of two fifths.
        EXPECT_GE(d.TDBGrid1->columnWidth(2), 0.04 * w - 1.5);
        EXPECT_NEAR(d.TDBGrid1->columnWidth(0) + d.TDBGrid1->columnWidth(1) + d.TDBGrid1->columnWidth(2), 0.4 * w, 2);
        EXPECT_NEAR(d.SplitTitel[0]->width(), 0.4 * w, 0.01 * w);
        const QFontMetrics kopf(d.TDBGrid1->horizontalHeader()->font());
        for (int c = 0; c < 7; ++c)
            for (const QString& zeile : d.TDBGrid1->horizontalHeaderItem(c)->text().split(u'\n'))
                EXPECT_LE(kopf.horizontalAdvance(zeile.trimmed()) + 6, d.TDBGrid1->columnWidth(c)) << zeile.toStdString();
        const QFontMetrics fm(d.TDBGrid1->font());
        int zahlen = 0;
        for (int r = 0; r < d.TDBGrid1->rowCount(); ++r)
            for (int c = 3; c < 7; ++c) {
                const QString t = d.TDBGrid1->item(r, c)->text();
                if (t.isEmpty()) continue;
                ++zahlen;
                EXPECT_LE(fm.horizontalAdvance(t) + 6, d.TDBGrid1->columnWidth(c)) << t.toStdString();
            }
        EXPECT_GT(zahlen, 0);
    }
}

TEST_F(GrafikFenster, PlanFiguresPrintAndKeepTheirAccountColumns)
{
    ui::ScriptedScope antworten;
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "4");
    Planzahlen d;
    d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
    d.resize(700, 500);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_EQ(d.TDBGrid1->columnCount(), 13);
    ASSERT_NE(d.Drucken, nullptr);
    EXPECT_EQ(d.Drucken->toolTip(), "Planzahlen als Tabellendruck ausgeben");

    int gedruckt = 0;
    QString titel;
    auto vorschau = [&] {
        imFenster<QDialog>([&](QDialog* v) {
            if (auto* g = qobject_cast<ui::TDBGrid*>(v->parentWidget())) titel = g->PrintInfo().PreviewCaption;
            ++gedruckt;
            v->reject();
        });
    };
    vorschau();
    QTest::mouseClick(d.Drucken, Qt::LeftButton);
    EXPECT_EQ(gedruckt, 1);
    EXPECT_EQ(titel, "Planzahlen bearbeiten");

    QStringList menues;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        menues << t;
        EXPECT_EQ(e, (QStringList{"Tabelle ausdrucken;Drucken", "Abbruch;Ende"}));
        return menues.size() == 1 ? 1 : 2;
    };
    vorschau();
    QTest::mouseClick(d.TDBGrid1->viewport(), Qt::RightButton, {}, QPoint(200, 10));
    EXPECT_EQ(menues, QStringList{"Tabellen-Funktionen"});
    EXPECT_EQ(gedruckt, 2);
    QTest::mouseClick(d.TDBGrid1->viewport(), Qt::RightButton, {}, QPoint(200, 10));   // "Abbruch"
    EXPECT_EQ(gedruckt, 2);
    EXPECT_EQ(d.focusWidget(), d.TDBGrid1);

    // Scrolled to the last year: account number, name and link mark stay where they were.
    auto* fest = d.TDBGrid1->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(fest, nullptr);
    ASSERT_TRUE(fest->isVisible());
    for (int k = 0; k < 13; ++k) EXPECT_EQ(fest->isColumnHidden(k), k >= 3) << k;
    const int konten = d.TDBGrid1->columnWidth(0) + d.TDBGrid1->columnWidth(1) + d.TDBGrid1->columnWidth(2);
    EXPECT_EQ(fest->width(), konten);
    d.TDBGrid1->setFocus();
    d.TDBGrid1->setCurrentCell(0, 3);
    for (int i = 0; i < 12; ++i) QTest::keyClick(d.TDBGrid1, Qt::Key_Right);
    EXPECT_GT(d.TDBGrid1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fest->geometry().left(), d.TDBGrid1->viewport()->geometry().left());
    EXPECT_EQ(fest->columnViewportPosition(0), 0);
    // The last year is in sight right of the accounts.
    EXPECT_GE(d.TDBGrid1->columnViewportPosition(12), konten);
    gridkit::diensteZuruecksetzen();
}

namespace {

// The texts a chart's scene shows: titles, axis labels, legend.
QStringList szenentexte(chart::VtChart* c)
{
    QStringList texte;
    for (QGraphicsItem* i : c->diagramm()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) texte << t->toPlainText();
    return texte;
}

} // namespace

// Both chart windows carry the program's tool band with its pictures; the general chart window's
// settings ride in it as the tool "Einstellungen". The keys run the tools, the right button over
// the chart opens the pop-up, and the layout the user leaves is there at the next opening.
TEST_F(GrafikFenster, ChartWindowsHaveTheToolBandTheirKeysAndThePopup)
{
    programmordner();
    HilfeAufzeichnung hilfe;
    QList<QStringList> menues;
    int antwort = 0;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& titel, int, int, int) {
        EXPECT_TRUE(titel.isEmpty());
        menues << e;
        return antwort;
    };
    const Wertetabelle werte = {{QVariant(), "Januar", "Februar"}, {"Soll", 10, 20}, {"Haben", 5, 7}};
    auto* g = new Grafik1;
    g->setDaten(werte, "Konto8000", true, "Alle;Soll;Haben", "Konto 8000");
    g->resize(900, 600);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    for (const char* name : {"Drucken", "Optionen", "Schließen"}) {
        ASSERT_NE(g->tool(name), nullptr) << name;
        EXPECT_FALSE(g->tool(name)->Picture.isNull()) << name;
    }
    EXPECT_EQ(g->tool("Optionen")->ShortCuts, QStringList{"Alt+O"});
    // The settings are in the band, behind the tools.
    ASSERT_NE(g->tool("Einstellungen"), nullptr);
    EXPECT_EQ(g->band()->Tools.Item(g->band()->Tools.Count() - 1)->Name, "Einstellungen");
    EXPECT_TRUE(g->bandLeiste()->isAncestorOf(g->Combo1[1]));
    EXPECT_TRUE(g->Combo1[1]->isVisible());
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
        QTest::qWait(100);
        g->grab().save(QDir(ordner).filePath("grafik1_band.png"));
    }

    // Alt+O opens the options, Alt+D the print dialog; both are cancelled.
    int dialoge = 0;
    imFenster<OptionenGrafik>([&](OptionenGrafik* d) {
        ++dialoge;
        QTest::mouseClick(d->findChild<QPushButton*>("Command1_0"), Qt::LeftButton);
    });
    g->Combo1[1]->setFocus();
    QTest::keyClick(g->Combo1[1], Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(dialoge, 1);
    QStringList druckauswahl;
    berichte::setAuswahldialog([&](const QString& name) {
        druckauswahl << name;
        return true;   // cancelled
    });
    QTest::keyClick(g->Combo1[1], Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(druckauswahl, QStringList{"Grafik"});
    QTest::keyClick(g->Combo1[1], Qt::Key_F1);
    EXPECT_EQ(hilfe.kontexte, QList<int>{904});

    // The pop-up over the chart: "Symbolleiste ausblenden" hides the band and is then checked.
    QWidget* flaeche = g->VtChart1->findChild<QGraphicsView*>()->viewport();
    antwort = 2;
    QTest::mouseClick(flaeche, Qt::RightButton, {}, QPoint(50, 50));
    ASSERT_EQ(menues.size(), 1);
    EXPECT_EQ(menues[0], (QStringList{"Drucken;Drucken", "Symbolleiste ausblenden;;;0", "", "Abbruch;Ende"}));
    EXPECT_FALSE(g->band()->Visible);
    EXPECT_FALSE(g->bandLeiste()->isVisible());
    antwort = 4;
    QTest::mouseClick(flaeche, Qt::RightButton, {}, QPoint(50, 50));
    ASSERT_EQ(menues.size(), 2);
    EXPECT_EQ(menues[1][1], "Symbolleiste ausblenden;;;1");
    EXPECT_FALSE(g->band()->Visible);

    // Esc closes and keeps the layout: the next window starts without its band.
    QPointer<Grafik1> offen(g);
    QTest::keyClick(g->Combo1[1], Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offen.isNull());
    ASSERT_TRUE(QFile::exists(ordner.file("MenuGrafik.cb2")));
    {
        Grafik1 zweite;
        zweite.setDaten(werte, "Konto8000", false, QString(), "Konto 8000");
        zweite.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&zweite));
        EXPECT_FALSE(zweite.band()->Visible);
        ASSERT_NE(zweite.tool("Einstellungen"), nullptr);
        int einstellungen = 0;
        for (const auto& t : zweite.band()->Tools) einstellungen += t->Name == u"Einstellungen";
        EXPECT_EQ(einstellungen, 1);   // the stored tool, not a second one
    }

    // The income and expense window: its own file, Alt+Z, and its help.
    auto* ea = new GrafikEA;
    ea->resize(1000, 700);
    ea->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ea));
    QTest::qWait(50);
    for (const char* name : {"Drucken", "Optionen", "Jahr - 1", "Jahr + 1", "Zoom", "Schließen"}) {
        ASSERT_NE(ea->tool(name), nullptr) << name;
        EXPECT_FALSE(ea->tool(name)->Picture.isNull()) << name;
        QAction* a = ea->bandLeiste()->findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(ea->bandLeiste()->widgetForAction(a)->isVisible()) << name;
    }
    EXPECT_TRUE(ea->band()->Visible);
    QTest::keyClick(ea->Combo1[1], Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(ea->zoomAktiv());
    QTest::keyClick(ea->Combo1[1], Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(druckauswahl, (QStringList{"Grafik", "EAGraf"}));
    QTest::keyClick(ea->Combo1[1], Qt::Key_F1);
    EXPECT_EQ(hilfe.kontexte, (QList<int>{904, 380}));
    QPointer<GrafikEA> eaOffen(ea);
    QTest::keyClick(ea->Combo1[1], Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(eaOffen.isNull());
    EXPECT_TRUE(QFile::exists(ordner.file("MenuGrafikEA.cb2")));
}

// With "IconFensterFixierenAktuell" the layout the user leaves is not kept.
TEST_F(GrafikFenster, FixedBandsKeepNoLayout)
{
    programmordner({{QStringLiteral("IconFensterFixierenAktuell"), true}});
    auto* g = new GrafikEA;
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    g->close();
    auto* h = new Grafik1;
    h->setDaten({{QVariant(), "Januar"}, {"Soll", 1}}, "Konto", false, QString(), "Konto");
    h->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h));
    h->close();
    EXPECT_FALSE(QFile::exists(ordner.file("MenuGrafikEA.cb2")));
    EXPECT_FALSE(QFile::exists(ordner.file("MenuGrafik.cb2")));
}

// "Zoom" gives the chosen chart the panel less 60 twips on every side and puts it back into its
// quarter; the months of the year's chart and the accounts' names show whole.
TEST_F(GrafikFenster, ZoomFillsThePanelAndLabelsShowWhole)
{
    programmordner();
    auto* g = new GrafikEA;
    g->resize(1000, 700);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    const QRect vorher = g->VtChart1[3]->geometry();
    EXPECT_GT(vorher.left(), g->VSElastic2->width() / 2);
    EXPECT_GT(vorher.top(), g->VSElastic2->height() / 3);

    QTest::mouseClick(g->VtChart1[3]->findChild<QGraphicsView*>()->viewport(), Qt::LeftButton);
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    const int rx = ui::twipsZuPixelX(60), ry = ui::twipsZuPixelY(60);
    const QSize p = g->VSElastic2->size();
    EXPECT_EQ(g->VtChart1[3]->geometry(), QRect(rx, ry, p.width() - 2 * rx, p.height() - 2 * ry));
    EXPECT_EQ(g->tool("Zoom")->Caption, "&Zoom(4) aus");
    QApplication::processEvents();
    EXPECT_EQ(g->bandLeiste()->findChild<QAction*>("Zoom")->text(), "&Zoom(4) aus");
    // It follows the window while enlarged.
    g->resize(1100, 760);
    QApplication::processEvents();
    const QSize q = g->VSElastic2->size();
    EXPECT_NEAR(g->VtChart1[3]->geometry().width(), q.width() - 2 * rx, 2);
    g->resize(1000, 700);
    QApplication::processEvents();
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    EXPECT_EQ(g->tool("Zoom")->Caption, "&Zoom(4) ein");
    EXPECT_EQ(g->VtChart1[3]->geometry(), vorher);
    for (chart::VtChart* c : g->VtChart1) EXPECT_TRUE(c->isVisible());

    // The small month chart: "Jan" … "Dez" whole, as the totals' names.
    QApplication::processEvents();
    const QStringList monate = szenentexte(g->VtChart1[3]);
    for (const char* m : {"Jan", "Feb", "Dez"}) EXPECT_TRUE(monate.contains(QString::fromUtf8(m))) << m << monate.join('|').toStdString();
    for (const QString& t : monate) EXPECT_FALSE(t.contains(QChar(0x2026)) || t.contains("...")) << t.toStdString();
    // The accounts' names stand upright or slanting, on one line or broken at a blank where that
    // keeps them whole; only a name longer than the room is shortened, and zoomed every name shows
    // whole.
    const QStringList konten = szenentexte(g->VtChart1[1]);
    EXPECT_TRUE(konten.contains("Wasser und\nAbwasser") || konten.contains("Wasser und Abwasser")) << konten.join('|').toStdString();
    QTest::mouseClick(g->VtChart1[1]->findChild<QGraphicsView*>()->viewport(), Qt::LeftButton);
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    QApplication::processEvents();
    for (const QString& t : szenentexte(g->VtChart1[1])) EXPECT_FALSE(t.contains(QChar(0x2026))) << t.toStdString();
    werkzeugKlicken(g->bandLeiste(), "Zoom");
    const QStringList summen = szenentexte(g->VtChart1[2]);
    for (const char* s : {"Erlös", "Aufwand", "Ergebnis"}) EXPECT_TRUE(summen.contains(QString::fromUtf8(s))) << s;
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
        QTest::qWait(100);   // the band's buttons are laid out from the event loop
        g->grab().save(QDir(ordner).filePath("grafikea_band.png"));
    }
    g->close();
}

// "Werte" in both chart windows: each value's label in the amount format, whole, also for
// seven-digit and negative values and in a zoomed chart.
TEST_F(GrafikFenster, ValueLabelsAreAmountsDrawnWhole)
{
    programmordner();
    ZahlenformateSetzen();
    // Konten > 2-Jahreswerte > "Grafik": debit and credit of an account by month, values switched on
    // by the user.
    INISchreiben("", "Grafik1", "Konto4200", "1;0;1;1");
    Wertetabelle werte = {{QVariant()}, {"Soll"}, {"Haben"}};
    const double soll[12] = {1234630.25, 16, 29376, 0, 310.5, 4200, 12.75, 88000, 1, 999999.99, 5, 16};
    for (int m = 0; m < 12; ++m) {
        werte[0] << QLocale(QLocale::German).monthName(m + 1);
        werte[1] << soll[m];
        werte[2] << (m == 3 ? -792746.0 : 100.0 * m);
    }
    QStringList fehler;
    {
        auto* g = new Grafik1;
        g->setDaten(werte, "Konto4200", true, "Alle;Soll;Haben", "Konto 4200");
        g->resize(900, 600);
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
        ASSERT_FALSE(g->SchalterWertanzeige->isChecked());
        QTest::mouseClick(g->SchalterWertanzeige, Qt::LeftButton, {}, QPoint(6, g->SchalterWertanzeige->height() / 2));
        ASSERT_TRUE(g->VtChart1->modell().Wertanzeige);
        QApplication::processEvents();
        fehler << wertmarken::fehler(g->VtChart1, QStringLiteral("Grafik1"));
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            g->grab().save(QDir(ordner).filePath("grafik1_werte.png"));
        // A pie of the twelve months: the thin slices' labels apart and off the legend's months.
        // Horizontal bars of both series: each label by its own bar's end, each with room shown.
        for (const char* stil : {"2D Pie", "2D Line", "2D Horizontal Bar"}) {
            stilWaehlen(g->Combo1[1], stil);
            const QString wo = QStringLiteral("Grafik1 ") + stil;
            if (QByteArray(stil) == "2D Horizontal Bar")
                fehler << wertmarken::fehler(g->VtChart1, wo, false) << wertmarken::ohneMarkeTrotzPlatz(g->VtChart1, wo) << zuordnung(*g->VtChart1, wo);
            else
                fehler << wertmarken::fehler(g->VtChart1, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                g->grab().save(QDir(ordner).filePath(QStringLiteral("grafik1_werte_%1.png").arg(QString::fromUtf8(stil).replace(' ', '_'))));
        }
        g->close();
    }
    // The toolbar's "Grafik": the four charts of the sample's year, then the first one zoomed.
    auto* ea = new GrafikEA;
    ea->resize(1000, 700);
    ea->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ea));
    QTest::mouseClick(ea->SchalterWertanzeige, Qt::LeftButton, {}, QPoint(6, ea->SchalterWertanzeige->height() / 2));
    QApplication::processEvents();
    // (At this size the sample's garden upkeep finds no place between its neighbours' labels: none
    // stands across its bar's end.)
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ea->VtChart1[i]->modell().Wertanzeige);
        fehler << wertmarken::fehler(ea->VtChart1[i], QStringLiteral("GrafikEA %1").arg(i), false)
               << wertmarken::ohneMarkeTrotzPlatz(ea->VtChart1[i], QStringLiteral("GrafikEA %1").arg(i));
    }
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        ea->grab().save(QDir(ordner).filePath("grafikea_werte.png"));
    QTest::mouseClick(ea->VtChart1[0]->findChild<QGraphicsView*>()->viewport(), Qt::LeftButton);
    werkzeugKlicken(ea->bandLeiste(), "Zoom");
    QApplication::processEvents();
    fehler << wertmarken::fehler(ea->VtChart1[0], QStringLiteral("GrafikEA Zoom(1)"));
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        ea->grab().save(QDir(ordner).filePath("grafikea_werte_zoom.png"));
    werkzeugKlicken(ea->bandLeiste(), "Zoom");
    // Large, with the previous year: the month chart's 24 labels stay at the program font's size.
    // Each label of a line stands nearer its own point than the other line's in its column; a zero
    // whose point lies just below the other line's at the foot of the plot has no such place and
    // gives way, every other label shows.
    ea->resize(1600, 1000);
    QTest::mouseClick(ea->SchalterVorjahr, Qt::LeftButton, {}, QPoint(6, ea->SchalterVorjahr->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(ea->VtChart1[3]->modell().zeilen(), 2);
    for (const char* stil : {"2D Bar", "2D Pie", "2D Line", "2D Area", "2D Step", "2D XY"}) {
        stilWaehlen(ea->Combo1[1], stil);
        const bool linie = QByteArray(stil) != "2D Bar" && QByteArray(stil) != "2D Pie";
        for (int i = 0; i < 4; ++i) {
            chart::VtChart& c = *ea->VtChart1[i];
            const QString wo = QStringLiteral("GrafikEA 1600 %1 %2").arg(stil).arg(i);
            fehler << wertmarken::fehler(&c, wo, !linie);
            if (!linie) continue;
            fehler << zuordnung(c, wo);
            const auto punkte = wertpunkte(c);
            const int spalten = c.modell().spalten();
            QStringList gezeigt;
            for (QGraphicsItem* t : c.diagramm()->scene()->items())
                if (auto* m = dynamic_cast<QGraphicsSimpleTextItem*>(t); m && m->isVisible()) gezeigt << m->text();
            qsizetype nullen = 0;
            for (qsizetype k = 0; k < punkte.size(); ++k) {
                const auto& [p, w] = punkte[k];
                const double abstand = std::abs(p.y() - punkte[(k + spalten) % punkte.size()].first.y());
                if (w == 0) nullen += abstand < 1 || abstand > 30;
                else if (!gezeigt.removeOne(betrag(w))) fehler << QStringLiteral("%1: \"%2\" fehlt").arg(wo, betrag(w));
            }
            if (gezeigt.count(betrag(0)) < nullen) fehler << QStringLiteral("%1: %2 von %3 Nullen").arg(wo).arg(gezeigt.count(betrag(0))).arg(nullen);
        }
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            ea->grab().save(QDir(ordner).filePath(QStringLiteral("grafikea_werte_vorjahr_%1.png").arg(QString::fromUtf8(stil).replace(' ', '_'))));
    }
    ea->close();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The dialog takes 90 % of the main window, centred; a stored place only with
// "ModaleFensterPositionen". The number of comparison years is an input of 0 to 99 shown as
// "n Jahre"; Left and Right open a figure at its start or end; the pop-up is the same over the
// account columns; the two parts of the grid carry their captions.
// "Schließen" clicked while a count of comparison years out of range is being left: the dialog
// says nothing once it has gone and keeps the count whose years it shows.
TEST_F(GrafikFenster, PlanFiguresClosedOverARefusedCountKeepTheCountShown)
{
    ui::ScriptedScope antworten;
    QWidget haupt;
    haupt.setGeometry(100, 80, 1000, 700);
    gridkit::dienste().hauptfenster = [&] { return &haupt; };
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "2");
    {
        Planzahlen d;
        d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.TDBNumber1->editFeld(), Qt::LeftButton);
        d.TDBNumber1->editFeld()->selectAll();
        QTest::keyClicks(d.TDBNumber1->editFeld(), "150");
        EXPECT_EQ(d.TDBGrid1->columnCount(), 5 + 2 * 15);
        QTest::mouseClick(d.Schliessen, Qt::LeftButton);
        EXPECT_BALD(!d.isVisible());
    }
    EXPECT_EQ(antworten->texte(), QStringList());
    EXPECT_EQ(EinstellungLesen("PlanzahlenVergleichsjahre"), "15");
}

TEST_F(GrafikFenster, PlanFiguresDialogSizeInputsKeysAndCaptions)
{
    ui::ScriptedScope antworten;
    QWidget haupt;
    haupt.setGeometry(100, 80, 1000, 700);
    gridkit::dienste().hauptfenster = [&] { return &haupt; };
    INISchreiben("", "Planzahlen", "Position", "0;0;1500;1500");
    INISchreiben("", "Planzahlen", "State", "0");
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "2");
    datenbank().Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, Planzahl) VALUES ('8000', 2026, '1; 1500')");
    {
        Planzahlen d;
        d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
        const QRect h = haupt.frameGeometry();
        EXPECT_EQ(d.size(), QSize(h.width() * 90 / 100, h.height() * 90 / 100));
        EXPECT_EQ(d.geometry().center().x(), h.center().x());
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(d.SplitTitel[0]->text(), "Allgemeine Angaben");
        EXPECT_EQ(d.SplitTitel[1]->text(), "Kontenjahreswerte");
        auto* fest = d.TDBGrid1->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(fest, nullptr);
        EXPECT_NEAR(d.SplitTitel[0]->width(), fest->width(), 4);
        EXPECT_LT(d.SplitTitel[0]->geometry().right(), d.SplitTitel[1]->geometry().left());

        // The comparison years: range, formats, and what the input shows.
        EXPECT_EQ(d.TDBNumber1->MinValue().toInt(), 0);
        EXPECT_EQ(d.TDBNumber1->MaxValue().toInt(), 99);
        EXPECT_EQ(d.TDBNumber1->DisplayFormat(), "## Jahre;; ; ");
        EXPECT_EQ(d.TDBNumber1->EditFormat(), "#0");
        EXPECT_EQ(d.TDBNumber1->Text(), "2 Jahre");
        EXPECT_EQ(d.TDBGrid1->columnCount(), 9);
        QTest::mouseClick(d.TDBNumber1->editFeld(), Qt::LeftButton);
        EXPECT_EQ(d.TDBNumber1->Text(), "2");
        d.TDBNumber1->editFeld()->selectAll();
        QTest::keyClicks(d.TDBNumber1->editFeld(), "150");
        QTest::keyClick(d.TDBNumber1->editFeld(), Qt::Key_Tab);
        ASSERT_BALD_EQ(antworten->texte().size(), 1);
        EXPECT_TRUE(antworten->texte()[0].startsWith("Die Eingabe liegt nicht im festgelegten Bereich!"));
        EXPECT_EQ(d.TDBGrid1->columnCount(), 5 + 2 * 15);   // "15" was a count of its own; "150" read nothing
        d.TDBNumber1->editFeld()->selectAll();
        QTest::keyClicks(d.TDBNumber1->editFeld(), "0");
        EXPECT_EQ(d.TDBGrid1->columnCount(), 5);
        QTest::keyClick(d.TDBNumber1->editFeld(), Qt::Key_Tab);
        EXPECT_EQ(d.TDBNumber1->Text().trimmed(), "");

        // Left and Right open the figure with the caret at its start or after its end.
        int zeile = -1;
        for (int r = 0; r < d.TDBGrid1->rowCount(); ++r)
            if (d.TDBGrid1->item(r, 0)->text() == "8000") zeile = r;
        ASSERT_GE(zeile, 0);
        ASSERT_EQ(d.TDBGrid1->item(zeile, 3)->text(), "1.500,00");
        // The keypad's arrows are the same keys.
        const struct {
            Qt::Key taste;
            Qt::KeyboardModifiers mod;
            int stelle;
        } pfeile[] = {{Qt::Key_Left, {}, 0}, {Qt::Key_Right, {}, 8}, {Qt::Key_Left, Qt::KeypadModifier, 0}, {Qt::Key_Right, Qt::KeypadModifier, 8}};
        for (auto [taste, mod, stelle] : pfeile) {
            SCOPED_TRACE(::testing::Message() << taste << (mod != Qt::NoModifier ? " (Ziffernblock)" : ""));
            d.TDBGrid1->setFocus();
            d.TDBGrid1->setCurrentCell(zeile, 3);
            QTest::keyClick(d.TDBGrid1, taste, mod);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->cursorPosition(), stelle);
            EXPECT_FALSE(editor->hasSelectedText());
            EXPECT_EQ(d.TDBGrid1->currentColumn(), 3);
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
        // An empty figure: the key moves on, but not onto the actual value, the row's last column,
        // which cannot take the cell cursor.
        d.TDBGrid1->setFocus();
        d.TDBGrid1->setCurrentCell(zeile == 0 ? 1 : 0, 3);
        if (d.TDBGrid1->currentItem()->text().isEmpty()) {
            QTest::keyClick(d.TDBGrid1, Qt::Key_Right);
            EXPECT_EQ(d.TDBGrid1->currentColumn(), 3);
        }

        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            d.grab().save(QDir(ordner).filePath("planzahlen.png"));
        // The pop-up over the account columns.
        QStringList titel;
        gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
            titel << t;
            EXPECT_EQ(e, (QStringList{"Tabelle ausdrucken;Drucken", "Abbruch;Ende"}));
            return 2;
        };
        QTest::mouseClick(fest->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(titel, QStringList{"Tabellen-Funktionen"});
        EXPECT_EQ(d.focusWidget(), d.TDBGrid1);
        // Over the headings too, of the accounts and of the years, as the platform sends a right click.
        rechtsklick(fest->horizontalHeader()->viewport(), QPoint(10, 5));
        rechtsklick(d.TDBGrid1->horizontalHeader()->viewport(), QPoint(fest->width() + 10, 5));
        EXPECT_EQ(titel, QStringList(3, "Tabellen-Funktionen"));
        EXPECT_EQ(d.focusWidget(), d.TDBGrid1);
        d.move(d.pos() + QPoint(5, 5));
        QTest::mouseClick(d.Schliessen, Qt::LeftButton);
    }
    // The stored place counts only with the option.
    programm().ProgrammOptionen.ModaleFensterPositionen = true;
    INISchreiben("", "Planzahlen", "Position", "1500;1200;9000;6000");
    Planzahlen d;
    d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
    EXPECT_EQ(d.geometry(), QRect(ui::twipsZuPixelX(1500), ui::twipsZuPixelY(1200), ui::twipsZuPixelX(9000), ui::twipsZuPixelY(6000)));
    programm().ProgrammOptionen.ModaleFensterPositionen = false;
}

// The cell cursor goes from plan figure to plan figure: Tab, Shift+Tab, the arrow keys, Ctrl+Home
// and Ctrl+End pass over the yellow actual values, and Tab from a figure being typed takes it and
// opens the next one. A click on an account or on an actual value chooses its row, the cursor
// staying in its plan column, and the years scrolled sideways stay where they are. The highlight
// goes with the cursor.
TEST_F(GrafikFenster, PlanFiguresTakeTheCursorAloneAndAClickOnTheAccountsKeepsTheYears)
{
    ui::ScriptedScope antworten;
    EinstellungSchreiben("PlanzahlenVergleichsjahre", "2");
    Planzahlen d;
    d.setDaten(QApplication::font(), 1, {{"Lindenstraße 12", 1}}, 2026);
    d.resize(700, 500);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTableWidget* g = d.TDBGrid1;
    ASSERT_EQ(g->columnCount(), 9);
    ASSERT_GE(g->rowCount(), 8);
    // Two rows without plan figures: Left and Right would open a figure.
    int r = 0;
    const auto leer = [g](int z) { return g->item(z, 3)->text().isEmpty() && g->item(z, 5)->text().isEmpty() && g->item(z, 7)->text().isEmpty(); };
    while (r + 1 < g->rowCount() && !(leer(r) && leer(r + 1))) ++r;
    ASSERT_LT(r + 1, g->rowCount());
    const auto stelle = [g, r] { return QPoint(g->currentRow() - r, g->currentColumn()); };
    g->setFocus();
    g->setCurrentCell(r, 3);
    const struct Taste {
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        QPoint danach;   // row (from the first of the two), column
    } tasten[] = {
        {Qt::Key_Tab, {}, {0, 5}},      {Qt::Key_Tab, {}, {0, 7}},         {Qt::Key_Tab, {}, {1, 3}},  {Qt::Key_Backtab, {}, {0, 7}},
        {Qt::Key_Left, {}, {0, 5}},     {Qt::Key_Right, {}, {0, 7}},       {Qt::Key_Right, {}, {0, 7}}, {Qt::Key_Home, {}, {0, 3}},
        {Qt::Key_End, {}, {0, 7}},      {Qt::Key_Tab, Qt::ShiftModifier, {0, 5}},
        {Qt::Key_End, Qt::ControlModifier, {g->rowCount() - 1 - r, 7}}, {Qt::Key_Home, Qt::ControlModifier, {-r, 3}},
    };
    for (const Taste& t : tasten) {
        QTest::keyClick(g, t.taste, t.mit);
        EXPECT_EQ(stelle(), t.danach) << QKeySequence(t.taste | t.mit).toString().toStdString();
        EXPECT_EQ(markierung::nebenDemZeiger(g), QString()) << QKeySequence(t.taste | t.mit).toString().toStdString();
    }
    // A figure typed and left by Tab: stored, and the next plan figure open for typing.
    g->setCurrentCell(r + 1, 3);
    QTest::keyClicks(g, "1");
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g->item(r + 1, 3)->text(), "12,00");
    EXPECT_EQ(stelle(), QPoint(1, 5));
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();

    // The years scrolled to the oldest; clicks on the accounts and on an actual value.
    g->setCurrentCell(0, 7);
    const auto zelle = [g] { return QPoint(g->currentRow(), g->currentColumn()); };
    QScrollBar* leiste = g->horizontalScrollBar();
    ASSERT_GT(leiste->maximum(), 0);
    leiste->setValue(leiste->maximum());
    const int wert = leiste->value();
    auto* fest = g->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(fest && fest->isVisible());
    const struct Klick {
        const char* was;
        QWidget* wo;
        QPoint punkt;
        Qt::MouseButton knopf;
        QPoint danach;
    } klicks[] = {
        {"account", fest->viewport(), fest->visualRect(g->model()->index(3, 1)).center(), Qt::LeftButton, {3, 7}},
        {"account, right button", fest->viewport(), fest->visualRect(g->model()->index(6, 0)).center(), Qt::RightButton, {6, 7}},
        {"actual value", g->viewport(), g->visualRect(g->model()->index(5, 8)).center(), Qt::LeftButton, {5, 7}},
    };
    gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return 2; };
    for (const Klick& k : klicks) {
        SCOPED_TRACE(k.was);
        QTest::mouseClick(k.wo, k.knopf, {}, k.punkt);
        QTest::qWait(10);
        EXPECT_EQ(zelle(), k.danach);
        EXPECT_EQ(markierung::nebenDemZeiger(g), QString());
        EXPECT_EQ(leiste->value(), wert);
    }
    // The cursor's plan column scrolled out of view: a click on an account takes the row's first
    // plan figure in view, the years staying where they are.
    g->setCurrentCell(0, 3);
    QApplication::processEvents();
    leiste->setValue(leiste->maximum());
    QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, fest->visualRect(g->model()->index(4, 1)).center());
    QTest::qWait(10);
    EXPECT_EQ(leiste->value(), wert);
    EXPECT_EQ(g->currentRow(), 4);
    EXPECT_TRUE(g->currentItem()->flags() & Qt::ItemIsEditable);
    const QRect cursor = g->visualRect(g->currentIndex());
    EXPECT_GE(cursor.left(), fest->width());
    EXPECT_LE(cursor.right(), g->viewport()->width());
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        d.grab().save(QDir(ordner).filePath("planzahlen_klick.png"));
    gridkit::diensteZuruecksetzen();
}

// Every chart style at the sizes of the income and expense window's four charts, in a window of
// 1024 × 703 and of 1600 × 1000, at 601 × 394 and at the sizes of the window of one chart, over
// accounts the first of which is a loss: each label shown reads its own point's value with its sign
// and stands nearer that point than any other (a bar's at its bar's end, nearer it than any other
// bar's end, among its category's bars and, a real value's, in its own bar's column; a pie's led
// back to its slice), clear of every other text and of the points' markers; every bar's value that
// has room at its bar's end has its label; no text is cut, no horizontal bar's row that has room for
// a line goes without its name, no zero's label stands on another bar, a pie's legend names every
// slice. On the large screen every value has its label and every name shows whole. The bar styles
// and the pies again with a seven-digit amount and a name of 50 characters, with and without the
// previous year (a few figures), over the sample's months with and without the previous year's
// zeros, over three accounts whose rows hold the long name in two lines, and the bars over the
// sample building's flats, eight amounts each, and over the sample's business evaluation, twenty-one
// accounts, in the window of one chart: the long name may be shortened, and where bars stand side by
// side a label without a place at its own bar gives way.
TEST_F(GrafikFenster, EveryLabelReadsItsOwnPointsSignedValue)
{
    chart::Modell m;
    m.Titel = "Aufwand Jahr 2026";
    m.Reihen = {"Jahr 2026"};
    m.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                    "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung", "Verwaltervergütung", "Kontoführungsgebühren"};
    m.Werte = {{-1067266.28, 1945.2, 3570, 0, 4284, 856.8, 2846.2, 7247.1, 499.8, 5712, 3598.56, 150}};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;   // the program font's size
    chart::Modell lang = m;
    const QString langerName = QStringLiteral("Instandhaltung Dach Fassade Keller Außenanlagen ÄÖ");
    lang.Kategorien[9] = langerName;
    lang.Werte[0][9] = 2351390.91;
    chart::Modell vorjahr = lang;
    vorjahr.Reihen << "Jahr 2025";
    vorjahr.Werte << QList<double>{0, 1890.1, 0, 1702, 0, 0, 2790.7, 0, 512.4, 0, 3480.2, 0};
    // The sample's months, alone and beside the previous year's zeros.
    chart::Modell monate = m;
    monate.Titel = "Jahresaufteilung 2026";
    monate.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    monate.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, 5909.52}};
    chart::Modell monateVorjahr = monate;
    monateVorjahr.Reihen << "Jahr 2025";
    monateVorjahr.Werte << QList<double>(12, 0.0);
    // Three accounts, whose rows hold the long name in two lines.
    chart::Modell erloese = lang;
    erloese.Titel = "Erlös Jahr 2026";
    erloese.Kategorien = {"Hausgeld Wohnungseigentümer", "Mieteinnahmen Wohnungen", langerName};
    erloese.Werte = {{31835, 12000, 2351390.91}};
    // The sample building's flats, eight amounts each.
    chart::Modell gebaeude = m;
    gebaeude.Titel = "Lindenstraße 12";
    gebaeude.Reihen = {"Miete", "Garagenmiete", "Heizkosten", "Nebenkosten", "Hausgeld", "Rücklage", "Mieter Gesamt", "Eigentümer Gesamt"};
    gebaeude.Kategorien = {"WE 01 Erdgeschoss links", "WE 02 Erdgeschoss rechts", "WE 03 1. OG links", "WE 04 1. OG rechts", "WE 05 2. OG links",
                           "WE 06 2. OG rechts", "WE 07 3. OG links", "WE 08 3. OG rechts", "WE 09 Dachgeschoss"};
    gebaeude.Werte = {{0, 690, 0, 0, 655, 665, 0, 0, 780},
                      {0, 55, 0, 0, 0, 0, 0, 0, 0},
                      {0, 95, 0, 0, 90, 95, 0, 0, 105},
                      {0, 170, 0, 0, 160, 170, 0, 0, 185},
                      {257, 279, 257, 279, 257, 279, 257, 279, 304},
                      {47.25, 51.3, 47.25, 51.3, 47.25, 51.3, 47.25, 51.3, 55.8},
                      {0, 1010, 0, 0, 905, 930, 0, 0, 1070},
                      {304.25, 330.3, 304.25, 330.3, 304.25, 330.3, 304.25, 330.3, 359.8}};
    // The sample's business evaluation: the year, its previous year and the change over twenty-one
    // accounts, bars of a few pixels side by side.
    chart::Modell bwa = m;
    bwa.Titel = "BWA 2026";
    bwa.Reihen = {"Jahr 2026", "Vorjahr 2025", "Änderung"};
    bwa.Kategorien.clear();
    bwa.Werte = {{}, {}, {}};
    for (const auto& [konto, wert] : std::initializer_list<std::pair<const char*, double>>{
             {"8000 Hausgeldeinnahmen", 29376}, {"8010 Zuführung Erhaltungsrücklage", 5400}, {"8100 Mieteinnahmen Wohnungen", 31835},
             {"8110 Mieteinnahmen Garagen", 660}, {"8200 Nebenkostenvorauszahlungen", 7885}, {"8210 Heizkostenvorauszahlungen", 4425},
             {"8900 Zinserträge Rücklage", 63.4}, {"4000 Wasser und Abwasser", 3424}, {"4010 Müllabfuhr", 1945.2},
             {"4030 Treppenhausreinigung", 3570}, {"4040 Gartenpflege", 1666}, {"4050 Hausmeister", 4284}, {"4060 Allgemeinstrom", 856.8},
             {"4070 Gebäudeversicherung", 2846.2}, {"4100 Heizöl", 7247.1}, {"4110 Wartung Heizungsanlage", 499.8},
             {"4200 Instandhaltung", 5712}, {"4300 Verwaltervergütung", 3598.56}, {"4400 Kontoführungsgebühren", 150},
             {"4910 Zinsabschlagsteuer Rücklage", 15.85}, {"4920 Solidaritätszuschlag Rücklage", 0.87}}) {
        bwa.Kategorien << QString::fromUtf8(konto);
        bwa.Werte[0] << wert;
        bwa.Werte[1] << 0;
        bwa.Werte[2] << wert;
    }
    // The same with an income of seven digits on 8900 and an expense of seven digits on 4200, as the
    // list hands them to the chart (single precision).
    chart::Modell bwaLang = bwa;
    bwaLang.Kategorien[6] = QStringLiteral("8900 Zinsertragsrücklagenverwaltungsgebührenabrechnung1");
    bwaLang.Werte[0][6] = bwaLang.Werte[2][6] = 1234631.25;
    bwaLang.Kategorien[16] = QStringLiteral("4200 ") + langerName;
    bwaLang.Werte[0][16] = bwaLang.Werte[2][16] = 2351391;
    // And the sample's evaluation as it is drawn live, the last two accounts without a booking.
    chart::Modell bwaNull = bwa;
    for (QList<double>& reihe : bwaNull.Werte) reihe[19] = reihe[20] = 0;
    // Bars (3D and 2D), combination, horizontal bars (3D and 2D), pie, doughnut; lines, areas, steps,
    // XY, polar and radar over the first accounts.
    const QList<int> balken = {0, 1, 9, 10, 11, 14, 15};
    const QList<std::tuple<chart::Modell, QList<int>, bool>> faelle = {{m, {1, 11, 3, 5, 7, 14, 15, 16, 17, 18}, false},
                                                                       {lang, balken, true},
                                                                       {vorjahr, balken, true},
                                                                       {monate, balken, false},
                                                                       {monateVorjahr, balken, false},
                                                                       {erloese, balken, true},
                                                                       {gebaeude, {1, 11}, false},
                                                                       {bwa, {1, 11, 8, 9}, false},
                                                                       {bwaLang, {1, 11}, true},
                                                                       {bwaNull, {1}, false}};
    QList<std::tuple<QSize, bool, bool>> groessen;   // (size, on the large screen, one of the four charts)
    // (The four charts' and the window of one chart, each maximised, on either screen; and a window of
    // one chart at a few sizes between.)
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        const bool gross = b.bildschirm.width() >= 1600;
        groessen << std::tuple{b.konten, gross, true} << std::tuple{b.monate, gross, true} << std::tuple{b.einzeln, gross, false};
    }
    groessen << std::tuple{QSize(601, 394), true, false} << std::tuple{QSize(1576, 790), true, false} << std::tuple{QSize(1020, 648), true, false};
    QStringList fehler;
    for (const auto& [modell, typen, mitLangem] : faelle)
        for (const auto& [groesse, gross, vierer] : groessen)
            for (const int typ : typen) {
                // (The building's and the business evaluation's charts have a window of their own, the
                // business evaluation's as large as the main window leaves it.)
                if (vierer && modell.zeilen() > 2) continue;
                if (modell.Titel == bwa.Titel && groesse.width() < 1000) continue;
                chart::Modell n = modell;
                n.Typ = typ;
                chart::VtChart c;
                c.resize(groesse);
                // (Drawn once shown, as the windows draw their charts.)
                c.show();
                if (!QTest::qWaitForWindowExposed(&c)) continue;
                c.setModell(n);
                QApplication::processEvents();
                const bool mitVorjahr = n.zeilen() > 1;
                const QString wo = QStringLiteral("%1 %2 %3×%4%5%6")
                                       .arg(n.Titel, chart::Diagrammtypen()[typ])
                                       .arg(groesse.width())
                                       .arg(groesse.height())
                                       .arg(mitLangem ? " lang" : "", mitVorjahr ? " mit Vorjahr" : "");
                // (Ten thin slices between two large ones crowd a pie beside its legend: there, as
                // beside the previous year, a label may give way. So may the loss of the accounts'
                // chart in the four-chart view, its column at the plot's edge narrower than its label
                // across and its bar shorter than it upright: never across its bar's end; and in a
                // window of one chart a horizontal bar's shorter than its label whose end leaves it no
                // room: never past its foot, among the figures of the other sign.)
                const bool torte = typ == 14 || typ == 15, saeulen = typ == 0 || typ == 1 || typ == 9, zeilen = typ == 10 || typ == 11;
                fehler << wertmarken::fehler(&c, wo, gross && !mitVorjahr && !(torte && mitLangem) && !((saeulen || zeilen) && groesse.width() < 1000))
                       << zuordnung(c, wo) << namenInZeilen(c, wo)
                       << nullenNebenBalken(c, wo) << nullenJeKategorie(c, wo) << markenUeberAnderenBalken(c, wo) << tortenlegende(c, wo)
                       << ganzGezeichnet(c, wo) << wertmarken::ohneMarkeTrotzPlatz(&c, wo);
                // (Twenty-one accounts' names slant below their columns, shortened where they would
                // reach past the backdrop, but on the large screen.)
                if (gross && !(modell.Titel == bwa.Titel && groesse.width() < 1500)) fehler << namenGanz(c, wo, mitLangem ? QStringList{langerName} : QStringList());
                // The amounts along the axes whole also in the small chart, however its names take room.
                for (const textbild::Text& t : textbild::gezeichnet(c.diagramm()->scene(), c.diagramm()->sceneBoundingRect()))
                    if (t.text.contains(QRegularExpression(QStringLiteral("^[-\\d.,]*(\u2026|\\.\\.\\.)$")))) fehler << QStringLiteral("%1: Betrag \"%2\" gekürzt").arg(wo, t.text);
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_%1_%2_%3x%4%5%6.png")
                                                            .arg(n.Titel.section(u' ', 0, 0).toLower().replace(u'ß', QStringLiteral("ss")))
                                                            .arg(typ, 2, 10, QLatin1Char('0'))
                                                            .arg(groesse.width())
                                                            .arg(groesse.height())
                                                            .arg(mitLangem ? "_lang" : "", mitVorjahr ? "_vorjahr" : "")));
            }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The four charts of the income and expense window over a year with a one-word account name of 50
// characters, seven-digit amounts and a loss, with and without the previous year, in every style
// at their sizes in a main window of 1024 × 703 and of 1600 × 1000: each spoke of a polar chart is
// named, whole or shortened with "…"; each horizontal bar whose value has its label is named; no
// value goes without its label where a place at its own bar or point is free; each label shown reads
// its own point's value.
TEST_F(GrafikMarken, EveryFigureIsNamedAndHasItsLabelWhereThereIsRoom)
{
    const QString wort = QStringLiteral("Zinsertragsrücklagenverwaltungsgebührenabrechnung1");
    chart::Modell erloese;
    erloese.Titel = "Erlös Jahr 2026";
    erloese.Reihen = {"Jahr 2026"};
    erloese.Kategorien = {"Hausgeldeinnahmen", "Zuführung Erhaltungsrücklage", "Mieteinnahmen Wohnungen", "Mieteinnahmen Garagen",
                          "Nebenkostenvorauszahlungen", "Heizkostenvorauszahlungen", wort};
    erloese.Werte = {{29376, 5400, 31835, 660, 7885, 4425, 1234631.29}};
    chart::Modell aufwand = erloese;
    aufwand.Titel = "Aufwand Jahr 2026";
    aufwand.Kategorien = {"Wasser und Abwasser", "Müllabfuhr", "Treppenhausreinigung", "Gartenpflege", "Hausmeister", "Allgemeinstrom",
                          "Gebäudeversicherung", "Heizöl", "Wartung Heizungsanlage", "Instandhaltung Dach Fassade Keller Außenanlagen ÄÖ",
                          "Verwaltervergütung", "Kontoführungsgebühren"};
    aufwand.Werte = {{3424, 1945.2, 3570, 1666, 4284, 856.8, 2846.2, 7247.1, 499.8, 2351390.91, 3598.56, 150}};
    chart::Modell ergebnis = erloese;
    ergebnis.Titel = "Ergebnis Jahr 2026";
    ergebnis.Kategorien = {"Erlös", "Aufwand", "Ergebnis"};
    ergebnis.Werte = {{1234631.29, 2351390.91, 1234631.29 - 2351390.91}};
    chart::Modell monate = erloese;
    monate.Titel = "Jahresaufteilung 2026";
    monate.Reihen = {"2026"};
    monate.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Both large bookings in December; the income in June, the expense in December.
    monate.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, -1105201.50}};
    chart::Modell juni = monate;
    juni.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 1239972.51, 109.12, 3848.12, 5346.32, 1931.02, 4289.62, -2339769.39}};
    // The previous year: the sample's figures without the large bookings, or none at all.
    const auto mitVorjahr = [](chart::Modell m, const QList<double>& werte) {
        m.Reihen << (m.Reihen.first() == "2026" ? "2025" : "Jahr 2025");
        m.Werte << werte;
        return m;
    };
    for (chart::Modell* m : {&erloese, &aufwand, &ergebnis, &monate, &juni}) {
        m->Wertanzeige = true;
        m->Wertformat = "###,###,##0.00";
        m->Schriftgroesse = 10;
    }
    const QList<chart::Modell> links = {erloese, aufwand, mitVorjahr(erloese, QList<double>(7, 0.0)),
                                        mitVorjahr(aufwand, {3301.5, 1890.1, 3410.25, 1702, 4100, 901.3, 2790.7, 6999.9, 512.4, 5600, 3480.2, 144.1})};
    const QList<double> vorjahrMonate = {2801.5, 455.1, 5690, 4412.3, 3290.1, 5388, 98.5, 3790, 5290.4, 1890.2, 4210.9, 5850.3};
    const QList<chart::Modell> rechts = {ergebnis, monate, mitVorjahr(monate, QList<double>(12, 0.0)), mitVorjahr(monate, vorjahrMonate),
                                         juni, mitVorjahr(juni, vorjahrMonate)};
    QList<std::pair<QSize, QList<chart::Modell>>> faelle;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) faelle << std::pair{b.konten, links} << std::pair{b.monate, rechts};
    // (And every one at the sizes the large screen's charts and a window of one chart take on a
    // display, a few pixels taller than here, and the small screen's accounts' chart.)
    for (const QSize groesse : {QSize(958, 394), QSize(612, 243), QSize(601, 394)}) faelle << std::pair{groesse, links + rechts};
    QStringList fehler;
    for (const auto& [groesse, modelle] : faelle)
        for (const chart::Modell& modell : modelle)
            for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
                chart::Modell n = modell;
                n.Typ = typ;
                chart::VtChart c;
                c.resize(groesse);
                c.show();
                if (!QTest::qWaitForWindowExposed(&c)) continue;
                c.setModell(n);
                QApplication::processEvents();
                // (The month with the large income, and a previous year of nothing, named apart.)
                const bool imJuni = n.spalten() == 12 && n.Werte[0][5] > 1e6;
                const bool leer = n.zeilen() > 1 && std::all_of(n.Werte[1].begin(), n.Werte[1].end(), [](double w) { return w == 0; });
                const QString wo = QStringLiteral("%1 %2 %3×%4%5%6")
                                       .arg(n.Titel, chart::Diagrammtypen()[typ])
                                       .arg(groesse.width())
                                       .arg(groesse.height())
                                       .arg(imJuni ? " (Erlös im Juni)" : "", n.zeilen() > 1 ? (leer ? " mit leerem Vorjahr" : " mit Vorjahr") : "");
                fehler << speichenBenannt(c, wo) << ringeBeiFehlenden(c, wo) << namenInZeilen(c, wo) << wertmarken::ohneMarkeTrotzPlatz(&c, wo) << zuordnung(c, wo)
                       << markenUeberAnderenBalken(c, wo) << wertmarken::fehler(&c, wo, false) << ganzGezeichnet(c, wo) << gekuerzteBetraege(c, wo);
                // A pie's thin slices crowd at its top: their labels take the strips beside it, at
                // either side, up to its legend. (Beside the June income's half of the small screen's
                // pie, at its smallest, the strips hold no more than nine: September's, October's
                // and November's thin slices, whose labels would stand under another's, give way.)
                // (Two pies of figures share the width of the four-chart view's charts: there their thin
                // slices' labels may give way too.)
                // (Where one slice takes nearly all (19 of 20 parts) of a pie the small screen's charts draw, its thin
                // slices' labels fan out above it as far as a line from their slices' edge reaches
                // them without running across the pie: the strips beside it lie beyond such a line,
                // and the others give way.)
                const bool juniKlein = imJuni && groesse == grafikgroessen::bildschirme().first().monate;
                const bool zweiTorten = n.zeilen() > 1 && !leer && groesse.width() < 900;
                const double summe = std::accumulate(n.Werte[0].begin(), n.Werte[0].end(), 0.0, [](double a, double w) { return a + std::abs(w); });
                const bool faecherKlein = groesse.height() < 300 && std::any_of(n.Werte[0].begin(), n.Werte[0].end(), [&](double w) { return std::abs(w) > 0.95 * summe; });
                if ((typ == 13 || typ == 14 || typ == 15) && !juniKlein && !zweiTorten && !faecherKlein) fehler << wertmarken::fehler(&c, wo);
                if (typ == 13 || typ == 14 || typ == 15) fehler << wertmarken::leitungenDerTorten(&c, wo);
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_klein_%1_%2_%3x%4%5%6.png")
                                                            .arg(n.Titel.section(u' ', 0, 0).toLower().replace(u'ö', QStringLiteral("oe")))
                                                            .arg(typ, 2, 10, QLatin1Char('0'))
                                                            .arg(groesse.width())
                                                            .arg(groesse.height())
                                                            .arg(imJuni ? "_juni" : "", n.zeilen() > 1 ? (leer ? "_vorjahr0" : "_vorjahr") : "")));
            }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

namespace {

// The program font as a user has it, its size the one the program starts with (the charts' labels
// take it), given back afterwards.
struct ProgrammschriftZehn {
    Schrift vorher = programm().ProgrammSchrift;
    ProgrammschriftZehn() { programm().ProgrammSchrift.Groesse = 10; }
    ~ProgrammschriftZehn() { programm().ProgrammSchrift = vorher; }
};

// The previous year switched by its key, as a user does, where it is not as wanted yet.
bool vorjahrPerTaste(GrafikEA& ea, bool an)
{
    if (ea.SchalterVorjahr->isChecked() != an) {
        ea.SchalterVorjahr->setFocus();
        QTest::keyClick(ea.SchalterVorjahr, Qt::Key_Space);
        QApplication::processEvents();
    }
    return ea.SchalterVorjahr->isChecked() == an;
}

} // namespace

// The income and expense window over the sample's year as it is, and with an income account renamed
// to a one-word name of 50 characters, an expense account to a long name of many words, and bookings
// of seven digits that make the year a loss (both in December, or the income in June), in a main
// window of 1024 × 703 and of 1600 × 1000, with and without the previous year, in every style chosen
// with the keys: each of its four charts names every spoke and every row whose value has its label,
// leaves out no label where its own bar or point has room, lays no label across another bar, leads
// no label back across a name, sets no ring's amount beside, under or over a name nor nearest a spoke
// whose figure has no label, and cuts no amount of its axes. The polar charts label the spokes below their circles too, where the
// room below their names holds a label (at 1024 × 703 those of Gebäudeversicherung, Allgemeinstrom
// and Wartung Heizungsanlage; July's room below its name lies below August's and June's as well).
// (With TORVALA_MARKENBERICHT naming a file, each chart's labels shown of all, and why each one left
// out has no room, are written to it.)
TEST_F(GrafikMarken, TheFourChartsNameEveryFigureWithALongAccountName)
{
    ZahlenformateSetzen();
    const ProgrammschriftZehn schrift;
    QStringList fehler, bericht;
    for (const char* monat : {"", "12", "06"}) {
        if (QLatin1String(monat) == QLatin1String("12")) {
            datenbank().Execute("UPDATE Konten SET Bezeichnung = 'Zinsertragsrücklagenverwaltungsgebührenabrechnung1' WHERE KontoNr = '8900'");
            datenbank().Execute("UPDATE Konten SET Bezeichnung = 'Instandhaltung Dach Fassade Keller Außenanlagen ÄÖ' WHERE KontoNr = '4200'");
            datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                                "Netto, UStBetrag, EA) VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)");
            datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                                "Netto, UStBetrag, EA) VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)");
        } else if (*monat) {
            datenbank().Execute(QStringLiteral("UPDATE Journal SET Belegdatum = #%1-15-2026# WHERE LfdNr = 9102").arg(QLatin1String(monat)));
        }
        const QString daten = *monat ? QStringLiteral("%1.").arg(QLatin1String(monat)) : QStringLiteral("Beispiel");
        for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
            const QSize fenster = b.bildschirm;
            // (Values and labels on, without the previous year: as the last window left it is kept.)
            INISchreiben("", "Grafik1", "GesamtÜbersicht", "0;1;1;0;0");
            auto* ea = new GrafikEA;
            ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, b)) << ea->VtChart1[1]->height();
            if (*monat) {
                ASSERT_LT(ea->werte().SummeErloes, ea->werte().SummeAufwand);
            }
            for (const bool vorjahr : {false, true}) {
                ASSERT_TRUE(vorjahrPerTaste(*ea, vorjahr));
                if (vorjahr) {
                    ASSERT_EQ(ea->VtChart1[3]->modell().zeilen(), 2);
                }
                // (One style after the other, as the key runs down the list.)
                ea->Combo1[1]->setFocus();
                for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
                    QTest::keyClick(ea->Combo1[1], typ == 0 ? Qt::Key_Home : Qt::Key_Down);
                    QApplication::processEvents();
                    ASSERT_EQ(ea->Combo1[1]->currentIndex(), typ);
                    for (chart::VtChart* c : ea->VtChart1) {
                        const QString wo = QStringLiteral("%1 %2 %3%4 (%5)").arg(fenster.width()).arg(chart::Diagrammtypen()[typ], c->modell().Titel, vorjahr ? " mit Vorjahr" : "", daten);
                        fehler << speichenBenannt(*c, wo) << ringeBeiFehlenden(*c, wo) << namenInZeilen(*c, wo) << wertmarken::ohneMarkeTrotzPlatz(c, wo)
                               << zuordnung(*c, wo) << markenUeberAnderenBalken(*c, wo) << wertmarken::fehler(c, wo, false) << ganzGezeichnet(*c, wo)
                               << gekuerzteBetraege(*c, wo);
                        // (Below the circle of the expense accounts' chart at 1024 × 703.)
                        if (fenster.width() < 1600)
                            fehler << mitMarke(*c, wo, c == ea->VtChart1[1] ? QStringList{"Gebäudeversicherung", "Allgemeinstrom", "Wartung Heizungsanlage"}
                                                                               : QStringList());
                        if (!qEnvironmentVariable("TORVALA_MARKENBERICHT").isEmpty()) bericht << wertmarken::bericht(c, wo);
                    }
                    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                        ea->grab().save(QDir(ordner).filePath(
                            QStringLiteral("grafikea_%4_%1_%2%3.png").arg(fenster.width()).arg(typ, 2, 10, QLatin1Char('0')).arg(vorjahr ? "_vorjahr" : "").arg(*monat ? QLatin1String(monat) : QLatin1String("beispiel"))));
                }
            }
            ea->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    if (const QString datei = qEnvironmentVariable("TORVALA_MARKENBERICHT"); !datei.isEmpty()) {
        QFile f(datei);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bericht.join(u'\n').toUtf8() + '\n');
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// How well a text's colour reads on a colour behind it: the ratio of their lightness (1 to 21).
double kontrast(const QColor& a, const QColor& b)
{
    const auto hell = [](const QColor& f) {
        const auto kanal = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(f.redF()) + 0.7152 * kanal(f.greenF()) + 0.0722 * kanal(f.blueF());
    };
    const double x = hell(a), y = hell(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The greatest figure of a chart (of its drawn series) has its label; a label that stands on its own
// bar reads on it, its colour standing out from the bar's.
QStringList groessteMitMarke(chart::VtChart& c, const QString& wo)
{
    QStringList r;
    QChart* d = c.diagramm();
    const chart::Modell m = c.gezeichnet();
    double groesste = 0;
    for (const QList<double>& reihe : m.Werte)
        for (const double w : reihe)
            if (std::abs(w) > std::abs(groesste)) groesste = w;
    if (groesste == 0) return r;
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QList<QList<QRectF>> saetze = wertmarken::balken(d, m.spalten());
    QList<QColor> farben;
    for (QAbstractSeries* s : d->series())
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : b->barSets()) farben << set->color();
    bool da = false;
    for (QGraphicsItem* i : d->scene()->items()) {
        auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i);
        if (!t || !t->isVisible()) continue;
        da = da || t->text() == betrag(groesste);
        const QRectF q = t->sceneBoundingRect().translated(-null);
        for (qsizetype k = 0; k < saetze.size() && k < farben.size(); ++k)
            for (qsizetype j = 0; j < saetze[k].size(); ++j)
                if (betrag(m.Werte[k].value(j)) == t->text() && saetze[k][j].adjusted(1, 1, -1, -1).intersects(q)
                    && kontrast(t->brush().color(), farben[k]) < 3)
                    r << QStringLiteral("%1: \"%2\" auf seinem Balken kaum lesbar").arg(wo, t->text());
    }
    if (!da) r << QStringLiteral("%1: die größte Zahl \"%2\" ohne Marke").arg(wo, betrag(groesste));
    return r;
}

// As horizontal bars, the row of the greatest figure shows its name, its label placed or not (the
// rows that show theirs, where not all can, are chosen by it).
QStringList zeileDerGroesstenBenannt(chart::VtChart& c, const QString& wo)
{
    QChart* d = c.diagramm();
    if (!qobject_cast<QHorizontalBarSeries*>(d->series().value(0))) return {};
    const chart::Modell m = c.gezeichnet();
    double groesste = 0;
    int zeile = -1;
    for (const QList<double>& reihe : m.Werte)
        for (qsizetype j = 0; j < reihe.size(); ++j)
            if (std::abs(reihe[j]) > std::abs(groesste)) groesste = reihe[j], zeile = int(j);
    if (zeile < 0) return {};
    const QPointF null = d->sceneBoundingRect().topLeft();
    const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-null);
    const double hoehe = plot.height() / m.spalten(), unten = plot.bottom() - zeile * hoehe;
    for (const textbild::Text& t : textbild::gezeichnet(d->scene(), d->sceneBoundingRect()))
        if (t.text.trimmed() == m.Kategorien.value(zeile) && t.rechteck.right() <= plot.left() + 1 && t.rechteck.center().y() > unten - hoehe
            && t.rechteck.center().y() <= unten)
            return {};
    return {QStringLiteral("%1: die Zeile der größten Zahl ohne ihren Namen \"%2\"").arg(wo, m.Kategorien.value(zeile))};
}

// The income and expense window in a main window of 1024 × 703 and of 1600 × 1000 over the sample's
// year with two bookings of seven digits in December, an income of 1.234.567,89 on 8900 and an
// expense of 2.345.678,91 on 4200, with and without the previous year, in every style chosen with
// the keys: each of its charts labels its greatest figure (before the others, which take their
// places round it, where no more than one of them gives way to it; inside its own bar where no
// place beyond its end is left, as the result's expenses as horizontal bars), the other labels as
// right as ever, and as horizontal bars the row of the greatest figure shows its name. Where a
// seven-digit label has no place at all in a chart that small, it is left out as any label of a
// crowded chart: at 1024 the months' December, whose plot, 86 pixels high, holds its label of 88
// pixels neither upright beside or in a bar of 16 pixels' breadth nor across below its end while
// the other months keep theirs above zero (see CrowdedUprightLabelsShowAsManyAsTheRowHolds), and
// the expenses' round their crowded circle. At 1600 every greatest figure has its label.
TEST_F(GrafikMarken, TheGreatestFigureKeepsItsLabel)
{
    ZahlenformateSetzen();
    const ProgrammschriftZehn schrift;
    datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                        "Netto, UStBetrag, EA) VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)");
    datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                        "Netto, UStBetrag, EA) VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)");
    INISchreiben("", "Grafik1", "GesamtÜbersicht", "0;1;1;0;0");
    const QStringList ausgabenOhnePlatz{"2D Polar", "2D Radar"};
    QStringList fehler;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        auto* ea = new GrafikEA;
        ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, b));
        for (const bool vorjahr : {false, true}) {
            ASSERT_TRUE(vorjahrPerTaste(*ea, vorjahr));
            ea->Combo1[1]->setFocus();
            for (int typ = 0; typ < chart::Diagrammtypen().size(); ++typ) {
                QTest::keyClick(ea->Combo1[1], typ == 0 ? Qt::Key_Home : Qt::Key_Down);
                QApplication::processEvents();
                ASSERT_EQ(ea->Combo1[1]->currentIndex(), typ);
                const QString stil = chart::Diagrammtypen()[typ];
                for (chart::VtChart* c : ea->VtChart1) {
                    const QString wo = QStringLiteral("%1 %2%3 (%4)").arg(stil, c->modell().Titel, vorjahr ? " mit Vorjahr" : "").arg(b.hauptfenster.width());
                    const bool ohnePlatz = b.hauptfenster.width() < 1600
                                           && (c->modell().Titel.startsWith(QStringLiteral("Jahresaufteilung"))
                                               || (c->modell().Titel.startsWith(QStringLiteral("Aufwand")) && ausgabenOhnePlatz.contains(stil)));
                    if (!ohnePlatz) fehler << groessteMitMarke(*c, wo);
                    fehler << zeileDerGroesstenBenannt(*c, wo);
                    fehler << zuordnung(*c, wo) << namenInZeilen(*c, wo) << markenUeberAnderenBalken(*c, wo) << wertmarken::fehler(c, wo, false);
                }
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    ea->grab().save(QDir(ordner).filePath(QStringLiteral("groesste_%1_%2%3.png").arg(b.hauptfenster.width()).arg(typ, 2, 10, QLatin1Char('0')).arg(vorjahr ? "_vorjahr" : "")));
            }
        }
        ea->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The income and expense window over the sample's year in a main window of 1024 × 703, with and
// without the previous year: as horizontal bars the income's Heizkostenvorauszahlungen keep their
// 4.425,00 (their row is free beyond its longest bar); as polar charts the expense's
// Gebäudeversicherung its 2.846,20 and the months' June and August their 5.404,62 and 3.848,12 (the
// band under their names is free); no chart leaves out a label that has room, and each label reads
// as its own. The main window as the screen leaves it under its title bar, and with the whole
// 1024 × 703 as its own (charts nine pixels higher, the band under a name at the foot a label's
// height and the room from a name just so).
TEST_F(GrafikMarken, AFreePlaceInItsRowOrUnderItsNameIsTaken)
{
    ZahlenformateSetzen();
    const ProgrammschriftZehn schrift;
    INISchreiben("", "Grafik1", "GesamtÜbersicht", "0;1;1;0;0");
    QStringList fehler;
    const grafikgroessen::Bildschirm klein = grafikgroessen::bildschirme().first();
    for (const grafikgroessen::Bildschirm& b : {klein, grafikgroessen::Bildschirm{QSize(1024, 722), QSize(1024, 703), klein.konten + QSize(0, 9), klein.monate + QSize(0, 9), {}}}) {
        auto* ea = new GrafikEA;
        ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, b)) << b.hauptfenster.height();
        // (The window opens with the previous year as it was left.)
        for (const bool vorjahr : {false, true}) {
            ASSERT_TRUE(vorjahrPerTaste(*ea, vorjahr));
            for (const auto& [typ, grafik, betraege] : {std::tuple{10, 0, QStringList{"4.425,00"}}, std::tuple{11, 0, QStringList{"4.425,00"}},
                                                       std::tuple{17, 1, QStringList{"2.846,20"}}, std::tuple{17, 3, QStringList{"5.404,62", "3.848,12"}}}) {
                ea->Combo1[1]->setFocus();
                QTest::keyClick(ea->Combo1[1], Qt::Key_Home);
                for (int i = 0; i < typ; ++i) QTest::keyClick(ea->Combo1[1], Qt::Key_Down);
                QApplication::processEvents();
                ASSERT_EQ(ea->Combo1[1]->currentIndex(), typ);
                for (chart::VtChart* c : ea->VtChart1) {
                    const QString wo = QStringLiteral("%1 %2%3 (%4)").arg(chart::Diagrammtypen()[typ], c->modell().Titel, vorjahr ? " mit Vorjahr" : "").arg(b.hauptfenster.height());
                    fehler << wertmarken::ohneMarkeTrotzPlatz(c, wo) << zuordnung(*c, wo) << namenInZeilen(*c, wo) << wertmarken::fehler(c, wo, false);
                }
                const QStringList gezeigt = wertmarken::gezeigt(ea->VtChart1[grafik]);
                for (const QString& betrag : betraege)
                    if (!gezeigt.contains(betrag))
                        fehler << QStringLiteral("%1 %2%3 (%4): \"%5\" ohne Marke")
                                      .arg(chart::Diagrammtypen()[typ], ea->VtChart1[grafik]->modell().Titel, vorjahr ? " mit Vorjahr" : "")
                                      .arg(b.hauptfenster.height())
                                      .arg(betrag);
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    ea->grab().save(QDir(ordner).filePath(QStringLiteral("freierplatz_%1_%2%3.png").arg(b.hauptfenster.height()).arg(typ).arg(vorjahr ? "_vorjahr" : "")));
            }
        }
        ea->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The income and expense window in a main window of 1024 × 703, values shown, as doughnuts and as
// pies, without and with the previous year, over the sample's year and with two large bookings in
// December: each chart draws a pie for each row, two with the previous year, each named by its row
// (the previous year's of nothing as well); and every doughnut of figures draws its ring, however
// small its labels make it: its hole inside its pie, on the picture the ring in its largest slice's
// colour, the hole none of its slices'. Over the sample's year every figure has its label: the
// months' July (109,12) between June and August, and the expenses' Gebäudeversicherung (2.846,20)
// beside the previous year's name too. With December's bookings too, each line that leads a label
// back to its slice runs across no pie, through no other text and across no other line (the thin
// slices' labels fan out above the pie, where a line from their slices' edge reaches them).
TEST_F(GrafikFenster, TheIncomeAndExpensePiesShowEveryRowAndEveryRing)
{
    ZahlenformateSetzen();
    const ProgrammschriftZehn schrift;
    QStringList fehler;
    const auto aehnlich = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
    };
    // The sample's year, then with a large income and a larger expense in December, whose month's
    // slice leaves the others thin and the pie small for their labels.
    for (const bool dezember : {false, true}) {
        if (dezember) {
            datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                                "Netto, UStBetrag, EA) VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2345678.91, 2345678.91, 0, False)");
            datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                                "Netto, UStBetrag, EA) VALUES (9102, 'R2', #12-15-2026#, 'Zinsen', '1200', '8900', Null, 1234567.89, 1234567.89, 0, False)");
        }
        INISchreiben("", "Grafik1", "GesamtÜbersicht", "15;1;1;0;0");   // "2D Doughnut", values and labels on
        auto* ea = new GrafikEA;
        ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, grafikgroessen::bildschirme().first()));
        for (const bool vorjahr : {false, true}) {
            ASSERT_TRUE(vorjahrPerTaste(*ea, vorjahr));
            for (const char* stil : {"2D Doughnut", "2D Pie", "3D Pie"}) {
                stilWaehlen(ea->Combo1[1], stil);
                const bool ring = QByteArray(stil) == "2D Doughnut";
                for (chart::VtChart* c : ea->VtChart1) {
                    const QString wo = QStringLiteral("%1 %2%3%4").arg(QString::fromUtf8(stil), c->modell().Titel, vorjahr ? " mit Vorjahr" : "", dezember ? " (Dezember)" : "");
                    QChart* d = c->diagramm();
                    auto* ansicht = c->findChild<QGraphicsView*>();
                    const QImage bild = ansicht->viewport()->grab().toImage();
                    const QRectF plot = d->plotArea();
                    int torten = 0;
                    for (QAbstractSeries* s : d->series()) {
                        auto* p = qobject_cast<QPieSeries*>(s);
                        if (!p) continue;
                        ++torten;
                        if (p->sum() <= 0) continue;
                        if (ring && !(p->holeSize() > 0 && p->holeSize() < p->pieSize()))
                            fehler << QStringLiteral("%1 %2: Loch %3 bei Torte %4").arg(wo, ui::ausHtml(p->name())).arg(p->holeSize()).arg(p->pieSize());
                        const QPointF mitte(plot.left() + plot.width() * p->horizontalPosition(), plot.top() + plot.height() * p->verticalPosition());
                        const double radius = std::min(plot.width(), plot.height()) / 2 * p->pieSize();
                        const QList<QPieSlice*> stuecke = p->slices();
                        const QPieSlice* groesstes = *std::max_element(stuecke.begin(), stuecke.end(), [](QPieSlice* a, QPieSlice* b) { return a->angleSpan() < b->angleSpan(); });
                        const double w = qDegreesToRadians(groesstes->startAngle() + groesstes->angleSpan() / 2);
                        const double mittig = ring ? radius * (1 + p->holeSize() / p->pieSize()) / 2 : radius / 2;
                        const QPoint aufDemRing = ansicht->mapFromScene(d->mapToScene(mitte + QPointF(std::sin(w), -std::cos(w)) * mittig));
                        if (!aehnlich(bild.pixelColor(aufDemRing), groesstes->brush().color()))
                            fehler << QStringLiteral("%1 %2: kein Ring (%3 statt %4)").arg(wo, ui::ausHtml(p->name()), bild.pixelColor(aufDemRing).name(), groesstes->brush().color().name());
                        const QColor loch = bild.pixelColor(ansicht->mapFromScene(d->mapToScene(mitte)));
                        if (ring && std::any_of(stuecke.begin(), stuecke.end(), [&](QPieSlice* x) { return aehnlich(loch, x->brush().color()); }))
                            fehler << QStringLiteral("%1 %2: kein Loch").arg(wo, ui::ausHtml(p->name()));
                    }
                    if (torten != c->modell().zeilen()) fehler << QStringLiteral("%1: %2 Torten für %3 Reihen").arg(wo).arg(torten).arg(c->modell().zeilen());
                    const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
                    for (const QString& name : c->modell().Reihen)
                        if (std::none_of(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == name; }))
                            fehler << QStringLiteral("%1: kein Name \"%2\"").arg(wo, name);
                    fehler << wertmarken::fehler(c, wo, !dezember) << zuordnung(*c, wo) << ganzGezeichnet(*c, wo);
                    fehler << wertmarken::leitungenDerTorten(c, wo);
                }
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                    ea->grab().save(QDir(ordner).filePath(QStringLiteral("grafikea_torten_%1%2%3.png").arg(QString::fromUtf8(stil).replace(u' ', u'_'), vorjahr ? "_vorjahr" : "", dezember ? "_dezember" : "")));
            }
        }
        ea->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The four charts with the previous year, which has no figures, as lines at both sizes: each
// "0,00" stands by its own point, beside it on the zero line (no further from it than its own
// height twice, where a figure's label or the line of the year takes the place next to it), and no
// line runs through one. (June's of the months stood high above its point, below May's and
// July's, where it read as neither.)
TEST_F(GrafikFenster, AZeroOfALineStandsByItsOwnPoint)
{
    ZahlenformateSetzen();
    INISchreiben("", "Grafik1", "GesamtÜbersicht", "3;1;1;1;0");
    auto* ea = new GrafikEA;
    QStringList fehler;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        ASSERT_TRUE(inDerGroesseDesBildschirms(*ea, b));
        for (chart::VtChart* c : ea->VtChart1) {
            const QString wo = QStringLiteral("%1 %2").arg(b.bildschirm.width()).arg(c->modell().Titel);
            ASSERT_EQ(c->gezeichnet().zeilen(), 2) << wo.toStdString();
            QChart* d = c->diagramm();
            QList<QLineF> striche;
            QList<QPointF> nullen;   // the previous year's points
            for (int r = 0; r < d->series().size(); ++r)
                if (auto* x = qobject_cast<QLineSeries*>(d->series()[r]))
                    for (qsizetype i = 0; i < x->count(); ++i) {
                        const QPointF p = d->mapToPosition(x->at(i), x);
                        if (i > 0) striche << QLineF(d->mapToPosition(x->at(i - 1), x), p);
                        if (r == 1) nullen << p;
                    }
            for (QGraphicsItem* i : d->scene()->items()) {
                auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i);
                if (!t || !t->isVisible() || t->text() != betrag(0)) continue;
                const QRectF q = d->mapRectFromScene(t->sceneBoundingRect());
                const QRectF innen = q.adjusted(1, 1, -1, -1);
                for (const QLineF& s : striche)
                    if (s.intersects(QLineF(innen.topLeft(), innen.bottomRight())) == QLineF::BoundedIntersection
                        || s.intersects(QLineF(innen.topRight(), innen.bottomLeft())) == QLineF::BoundedIntersection) {
                        fehler << QStringLiteral("%1: eine Linie durch \"%2\"").arg(wo, t->text());
                        break;
                    }
                double naechste = std::numeric_limits<double>::infinity();
                for (const QPointF& p : nullen) naechste = std::min(naechste, abstand(q, p));
                if (naechste > 2 * q.height()) fehler << QStringLiteral("%1: \"0,00\" %2 px von seinem Punkt").arg(wo).arg(naechste);
            }
            fehler << zuordnung(*c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c->grab().save(QDir(ordner).filePath(QStringLiteral("ea_linie_vorjahr_%1_%2.png").arg(b.bildschirm.width()).arg(c->modell().Titel.section(u' ', 0, 0))));
        }
    }
    ea->close();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The month chart of the four-chart view with the previous year, which has no figures, as bars,
// lines and horizontal bars. A zero is a figure as any other: it takes its own place at its bar's
// foot or its point, on either side of zero, after the figures, whatever figure found none. At
// 1024 × 703 December's loss finds no room, and no figure gives way to a zero (as horizontal bars the
// rows are too low for every name, and an unnamed row's figure goes without its label); at
// 1600 × 1000 every figure of the year has its label, the loss of December among them, and every
// month its "0,00".
TEST_F(GrafikFenster, AZeroTakesItsOwnPlaceAfterTheFigures)
{
    chart::Modell m;
    m.Titel = "Jahresaufteilung 2026";
    m.Reihen = {"2026", "2025"};
    m.Kategorien = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    m.Werte = {{2919.92, 461.12, 5766.12, 4499.62, 3359.62, 5404.62, 109.12, 3848.12, 5346.32, 1931.02, 150, -1105201.50}, QList<double>(12, 0.0)};
    m.Wertanzeige = true;
    m.Wertformat = "###,###,##0.00";
    m.Schriftgroesse = 10;
    QStringList fehler;
    for (const grafikgroessen::Bildschirm& b : grafikgroessen::bildschirme()) {
        const QSize fenster = b.bildschirm;
        const bool gross = fenster.width() >= 1600;
        for (const int typ : {1, 3, 11}) {
            m.Typ = typ;
            chart::VtChart c;
            c.resize(b.monate);
            c.setModell(m);
            c.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
            QApplication::processEvents();
            const QString wo = QStringLiteral("%1 %2×%3").arg(chart::Diagrammtypen()[typ]).arg(fenster.width()).arg(fenster.height());
            const QStringList gezeigt = wertmarken::gezeigt(&c);
            QStringList fehlen;
            for (const double w : m.Werte[0])
                if (!gezeigt.contains(betrag(w)) && (gross || (w != m.Werte[0][11] && typ != 11))) fehlen << betrag(w);
            if (!fehlen.isEmpty()) fehler << QStringLiteral("%1: %2 fehlen (gezeigt: %3)").arg(wo, fehlen.join(u' '), gezeigt.join(u'|'));
            if (gross && gezeigt.count(betrag(0)) != 12) fehler << QStringLiteral("%1: %2 mal \"0,00\"").arg(wo).arg(gezeigt.count(betrag(0)));
            fehler << wertmarken::fehler(&c, wo, false) << zuordnung(c, wo) << nullenNebenBalken(c, wo);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
                c.grab().save(QDir(ordner).filePath(QStringLiteral("vtchart_nullen_%1_%2.png").arg(typ).arg(fenster.width())));
        }
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// A chart of twenty accounts as its series: a legend whose entries one row does not hold lays them
// out in rows and columns below the plot, each name whole and apart from every other text, and each
// account has a colour of its own.
TEST_F(GrafikFenster, ALegendOfManySeriesShowsEveryNameWhole)
{
    INISchreiben("", "Grafik1", "Betriebswirtschaftliche Auswertung", "1;0;1;1");
    Wertetabelle werte = {{QVariant(), "Jahr 2026", "Vorjahr 2025", "Januar-Dezember"}};
    const char* konten[] = {"8000 Hausgeld Wohnungseigentümer", "8100 Mieteinnahmen Wohnungen", "8110 Mieteinnahmen Garagen",
                            "8200 Nebenkostenvorauszahlungen", "8400 Zinserträge", "4000 Wasser und Abwasser", "4010 Müllabfuhr",
                            "4020 Treppenhausreinigung", "4030 Gartenpflege", "4040 Hausmeister", "4050 Allgemeinstrom",
                            "4060 Gebäudeversicherung", "4070 Heizöl", "4080 Wartung Heizungsanlage", "4100 Instandhaltung",
                            "4200 Verwaltervergütung", "4300 Kontoführungsgebühren", "4400 Rechts- und Beratungskosten",
                            "4500 Zuführung Erhaltungsrücklage", "4900 Sonstige Aufwendungen"};
    for (int i = 0; i < 20; ++i) werte << QList<QVariant>{QString::fromUtf8(konten[i]), 1000.0 * (i + 1), 900.0 * (i + 1), 80.0 * i};
    auto* g = new Grafik1;
    g->setDaten(werte, "Betriebswirtschaftliche Auswertung", true, "Alle;Jahr 2026;Vorjahr 2025;Januar-Dezember", "BWA 2026");
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    ASSERT_EQ(g->VtChart1->modell().zeilen(), 20);
    QStringList fehler;
    for (const QSize groesse : {QSize(1024, 703), QSize(1600, 1000)}) {
        g->resize(groesse);
        QApplication::processEvents();
        const QString wo = QStringLiteral("%1×%2").arg(groesse.width()).arg(groesse.height());
        QChart* d = g->VtChart1->diagramm();
        fehler << namenGanz(*g->VtChart1, wo);
        const QRectF plot = d->mapRectToScene(d->plotArea()).translated(-d->sceneBoundingRect().topLeft());
        const QList<textbild::Text> texte = textbild::gezeichnet(d->scene(), d->sceneBoundingRect());
        // Right above the plot, its lowest name no further from it than the axis' top figure needs.
        double unten = 0;
        for (const textbild::Text& t : texte)
            if (t.text.contains(QRegularExpression(QStringLiteral("^\\d{4} ")))) unten = std::max(unten, t.rechteck.bottom());
        if (plot.top() - unten > 2 * QFontMetricsF(d->font()).height()) fehler << QStringLiteral("%1: %2 Punkte zwischen Legende und Zeichenfläche").arg(wo).arg(plot.top() - unten);
        for (qsizetype a = 0; a < texte.size(); ++a) {
            if (texte[a].text.trimmed().isEmpty()) continue;
            if (!textbild::ganz(texte[a], QRectF(QPointF(), d->sceneBoundingRect().size()))) fehler << QStringLiteral("%1: \"%2\" nicht ganz").arg(wo, texte[a].text);
            if (texte[a].text.contains(QRegularExpression(QStringLiteral("^\\d{4} "))) && texte[a].rechteck.intersects(plot))
                fehler << QStringLiteral("%1: \"%2\" in der Zeichenfläche").arg(wo, texte[a].text);
            for (qsizetype b = a + 1; b < texte.size(); ++b)
                if (!texte[b].text.trimmed().isEmpty() && texte[a].rechteck.intersects(texte[b].rechteck))
                    fehler << QStringLiteral("%1: \"%2\" über \"%3\"").arg(wo, texte[a].text, texte[b].text);
        }
        QSet<QRgb> farben;
        for (QBarSet* s : qobject_cast<QAbstractBarSeries*>(d->series().value(0))->barSets()) farben.insert(s->color().rgb());
        if (farben.size() != 20) fehler << QStringLiteral("%1: %2 Farben für 20 Konten").arg(wo).arg(farben.size());
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            g->grab().save(QDir(ordner).filePath(QStringLiteral("grafik1_bwa_%1.png").arg(groesse.width())));
    }
    g->close();
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// "Drucken" in the income and expense window over a year with a loss, the charts as pies with their
// values: the printed result chart says the loss with its sign.
TEST_F(GrafikFenster, ThePrintOfALossKeepsItsSign)
{
    ZahlenformateSetzen();
    datenbank().Execute("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, "
                        "Netto, UStBetrag, EA) VALUES (9101, 'R1', #12-15-2026#, 'Dachsanierung', '4200', '1200', Null, 2000000, 2000000, 0, False)");
    INISchreiben("", "Grafik1", "GesamtÜbersicht", "14;1;1;0;0");   // "2D Pie" with values and labels
    drucktest::Druckdialog dialog;
    dialog.report = QStringLiteral("EAGraf1.CRD");
    drucktest::Druckausgabe ausgabe;
    auto* ea = new GrafikEA;
    ea->resize(1600, 1000);
    ea->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ea));
    const double ergebnis = (ea->werte().SummeErloes - ea->werte().SummeAufwand).toDouble();
    ASSERT_LT(ergebnis, 0);
    werkzeugKlicken(ea->bandLeiste(), "Drucken");
    EXPECT_EQ(dialog.basisnamen, QStringList{"EAGraf"});
    // The pictures as printed, in the order of their variables: the result chart is the third.
    QList<int> bilder;
    for (const druck::Seite& s : ausgabe.job.letztesDokument().seiten)
        for (const druck::Element& e : s.elemente)
            if (e.art == druck::Element::Bild && e.bild && !bilder.contains(e.bild)) bilder << e.bild;
    std::sort(bilder.begin(), bilder.end());
    ASSERT_EQ(bilder.size(), 4);
    const QImage gedruckt = druck::bild(bilder[2]);
    // Where the chart draws the loss on a picture of that size, the printed one has its sign.
    const QList<textbild::Text> texte = textbild::gemalt(gedruckt.size(), [&](QPainter& p) { ea->VtChart1[2]->malen(p, gedruckt.size()); });
    const auto verlust = std::find_if(texte.begin(), texte.end(), [&](const textbild::Text& t) { return t.text == betrag(ergebnis); });
    ASSERT_NE(verlust, texte.end()) << betrag(ergebnis).toStdString();
    const QRect zeichen = verlust->rechteck.adjusted(0, 0, -verlust->rechteck.width() * (1 - 1.0 / verlust->text.size()), 0).toAlignedRect();
    int tinte = 0;
    for (int y = zeichen.top(); y <= zeichen.bottom(); ++y)
        for (int x = zeichen.left(); x <= zeichen.right(); ++x) tinte += gedruckt.rect().contains(x, y) && qGray(gedruckt.pixel(x, y)) < 128;
    EXPECT_GT(tinte, 0);
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
        gedruckt.save(QDir(ordner).filePath("eagraf_verlust.png"));
        ea->grab().save(QDir(ordner).filePath("grafikea_verlust.png"));
    }
    ea->close();
}
