// The program font: chosen in the settings, it reaches every control of each work window that
// follows it when the window opens, and leaves them alone while the fonts scale with the
// windows; the windows stay readable in a large font at the smallest size they are used at.
//
// Pictures on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/schrift build/tests/app/test_app --gtest_filter='Programmschrift.*'
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QHeaderView>
#include <QToolBar>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/chart/window/vtchart.h"
#include "platform/ui/tdbgrid.h"
#include "support/fensterpruefung.h"
#include "support/warten.h"
#include "support/zellbild.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

QString fotoOrdner() { return qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); }

void foto(QWidget* w, const QString& name)
{
    if (!fotoOrdner().isEmpty()) w->grab().save(fotoOrdner() + u'/' + name + QStringLiteral(".png"));
}

class Programmschrift : public Beispielmandant {
protected:
    // The settings as the program writes them when it ends, read as it starts.
    void schriftEinstellen(double punkte, bool variabel = false)
    {
        INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("Schriftpoint"), QString::number(punkte));
        INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("VariableFontGröße"),
                     variabel ? QStringLiteral("-1") : QStringLiteral("0"));
        wiederStarten();
    }
};

// The sizes the controls of a window (or of its panel `bereich`) outside the tool band carry.
QList<double> groessen(QWidget* fenster, const char* bereich)
{
    QWidget* w = bereich ? fenster->findChild<QWidget*>(QString::fromLatin1(bereich)) : fenster;
    QList<double> r;
    if (!w) return r;
    for (QWidget* k : w->findChildren<QWidget*>()) {
        bool imBand = false;
        for (QWidget* p = k; p && p != fenster; p = p->parentWidget())
            imBand = imBand || qobject_cast<QToolBar*>(p) || qobject_cast<QMenuBar*>(p);
        if (!imBand && !r.contains(k->font().pointSizeF())) r << k->font().pointSizeF();
    }
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// Each work window that follows the program font, opened after the font was chosen: every control
// of it carries the font's size. With "VariableFontGröße" the window starts so, and its controls'
// fonts grow with the window and shrink with it, back to the program font at the size it opened
// at; without, they keep the program font whatever size the window takes. The chart window puts
// no size on its controls, only the program font's face on its chart's panel, and only that
// panel scales.
TEST_F(Programmschrift, ErreichtJedesSteuerelementUndFolgtMitVariablerGroesseDemFenster)
{
    struct Fall {
        const char* name;
        const char* bereich = nullptr;
        bool programmschrift = true;
    };
    const Fall faelle[] = {{"AuswertenAbrechnung"},  {"StammdatenGebäude"},    {"AuswertenKontoblatt"},
                           {"AuswertenEA"},          {"AuswertenJournal"},     {"StammdatenMandanten-Wechsel"},
                           {"BuchenBearbeiten"},     {"StammdatenKonten"},     {"AuswertenBWA.Grafik", "VSElastic1", false}};
    const QSize anfang(1024, 703);
    for (const bool variabel : {false, true}) {
        schriftEinstellen(14, variabel);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, anfang));
        for (const Fall& fall : faelle) {
            const QString name = QString::fromUtf8(fall.name);
            SCOPED_TRACE(name.toStdString() + (variabel ? " mit" : " ohne") + " VariableFontGröße");
            fensterliste::Fenster eintrag{name, name, {}, {}};
            for (const auto& e : fensterliste::alle())
                if (e.name == name) eintrag = e;
            // The window resized as the user does: a work window with the main window it fills,
            // a dialog by its own frame.
            const auto pruefen = [&](QWidget* w, const std::function<void(double)>& groesser) {
                const QList<double> zuerst = groessen(w, fall.bereich);
                ASSERT_FALSE(zuerst.isEmpty());
                if (fall.programmschrift) EXPECT_EQ(zuerst, QList<double>{14});
                else ASSERT_EQ(zuerst.size(), 1);
                // A panel that keeps a size of its own still takes the program font's face.
                if (fall.bereich) EXPECT_EQ(w->findChild<QWidget*>(QString::fromLatin1(fall.bereich))->font().family(), programm().ProgrammSchrift.Name);
                const double start = zuerst.first();
                const auto folgt = [&](double faktor, const char* wie) {
                    SCOPED_TRACE(wie);
                    groesser(faktor);
                    if (!variabel || faktor == 1) {
                        EXPECT_BALD_EQ(groessen(w, fall.bereich), QList<double>{start});
                        return;
                    }
                    EXPECT_BALD(groessen(w, fall.bereich).size() == 1
                                && (faktor > 1 ? groessen(w, fall.bereich).first() > start : groessen(w, fall.bereich).first() < start))
                        << ::testing::PrintToString(groessen(w, fall.bereich));
                    if (variabel && !fotoOrdner().isEmpty()) {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);   // laid out anew
                        foto(w, QStringLiteral("%1_%2").arg(name, QString::fromUtf8(wie)));
                    }
                };
                folgt(1.5, "größer");
                folgt(0.8, "kleiner");
                folgt(1, "wie zuerst");
            };
            const auto imDialog = [&](QWidget* d) {
                const QSize erst = d->size();
                pruefen(d, [&](double faktor) { d->resize((QSizeF(erst) * faktor).toSize());});
            };
            const auto g = fensterliste::oeffnen(f, eintrag, imDialog);
            if (g.fenster) {
                pruefen(g.fenster->widget(), [&](double faktor) { f.resize((QSizeF(anfang) * faktor).toSize()); });
                g.fenster->close();
                f.resize(anfang);
            } else {
                EXPECT_FALSE(g.dialog.isEmpty());
            }
        }
    }
}

namespace {

// The part of a work window the work area shows, in the window's own coordinates.
QRect sichtbarerTeil(QWidget* fenster)
{
    auto* sw = qobject_cast<QMdiSubWindow*>(fenster->parentWidget());
    if (!sw || !sw->mdiArea()) return fenster->rect();
    const QRect raum = sw->mdiArea()->viewport()->rect();
    const QRect imRaum(fenster->mapTo(sw->mdiArea()->viewport(), QPoint(0, 0)), fenster->size());
    return raum.intersected(imRaum).translated(-imRaum.topLeft());
}

// The room a caption needs: its longest line as the font draws it, without the access key's "&".
int textbreite(const QWidget* w, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    int breite = 0;
    for (const QString& zeile : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        breite = std::max(breite, w->fontMetrics().horizontalAdvance(zeile));
    return breite;
}

// Every caption of the labels, switches, buttons and frames of `fenster` that is shown: inside
// `sichtbar` (in its coordinates), and as wide as its text in the window's font needs.
QStringList abgeschnitteneBeschriftungen(QWidget* fenster, const QRect& sichtbar)
{
    QStringList r;
    const auto melden = [&](QWidget* w, const QString& text, int noetig, int platz) {
        QRect wo(w->mapTo(fenster, QPoint(0, 0)), w->size());
        QRect raum = sichtbar;
        // On a page that scrolls up and down: anywhere on it, as wide as its room.
        for (QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
            if (auto* flaeche = qobject_cast<QScrollArea*>(p); flaeche && flaeche->widget() && flaeche->widget()->isAncestorOf(w)) {
                wo = QRect(w->mapTo(flaeche->widget(), QPoint(0, 0)), w->size());
                raum = QRect(0, 0, flaeche->viewport()->width(), flaeche->widget()->height());
                break;
            }
        if (!raum.contains(wo))
            r << QStringLiteral("%1 \"%2\" liegt nicht im Arbeitsbereich").arg(w->objectName(), text);
        else if (noetig > platz)
            r << QStringLiteral("%1 \"%2\" braucht %3 von %4 Pixeln").arg(w->objectName(), text).arg(noetig).arg(platz);
    };
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        bool imBand = false;
        for (QWidget* p = w; p && p != fenster; p = p->parentWidget()) imBand = imBand || qobject_cast<QToolBar*>(p);
        if (imBand) continue;
        QStyle* st = w->style();
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap() && l->pixmap().isNull()) {
            melden(l, l->text(), textbreite(l, l->text()) + 2 * (l->margin() + l->frameWidth()), l->contentsRect().width() + 2 * l->frameWidth());
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            melden(k, k->text(), st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, k) + st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, k)
                                     + textbreite(k, k->text()), k->width());
        } else if (auto* o = qobject_cast<QRadioButton*>(w)) {
            melden(o, o->text(), st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o)
                                     + st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o) + textbreite(o, o->text()), o->width());
        } else if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
            melden(b, b->text(), textbreite(b, b->text()) + 2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2, b->width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            melden(g, g->title(), textbreite(g, g->title()), g->width());
        }
    }
    return r;
}

// The cells a visible table shows that are drawn cut, or lie beyond the room its view shows of
// them; only column `nurSpalte` where it is given.
QStringList abgeschnitteneZellen(QTableView* v, int nurSpalte = -1)
{
    QStringList r;
    const int rand = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    const auto gezeigt = zellbild::gezeigt(v);
    for (auto it = gezeigt.begin(); it != gezeigt.end(); ++it) {
        const auto [zeile, spalte] = it.key();
        if (nurSpalte >= 0 && spalte != nurSpalte) continue;
        const QString text = v->model()->index(zeile, spalte).data().toString();
        const int ende = v->columnViewportPosition(spalte) + v->fontMetrics().horizontalAdvance(text) + rand;
        if (it.value() != text || ende > v->viewport()->width())
            r << QStringLiteral("%1: Zeile %2, Spalte %3: \"%4\" gezeigt als \"%5\"")
                     .arg(v->parentWidget()->objectName()).arg(zeile).arg(spalte).arg(text, ende > v->viewport()->width() ? QStringLiteral("(außer Sicht)") : it.value());
    }
    return r;
}

// Lists that show fewer than three whole rows (of those that have as many).
QStringList zuWenigZeilen(QWidget* fenster)
{
    QStringList r;
    for (ui::TDBGrid* g : fenster->findChildren<ui::TDBGrid*>()) {
        QTableView* v = g->ansicht();
        if (!v->isVisible() || v->window() != fenster->window()) continue;
        const int zeile = std::max(1, v->verticalHeader()->defaultSectionSize());
        if (v->viewport()->height() < std::min(3, v->model()->rowCount()) * zeile)
            r << QStringLiteral("%1: %2 Pixel für Zeilen von %3").arg(g->objectName()).arg(v->viewport()->height()).arg(zeile);
    }
    return r;
}

// Every page of the window's tab strips, shown one after the other (the pages of a page's own
// strip with it), each handed to `pruefen` with its name.
void jedeSeite(QWidget* fenster, const std::function<void(const QString&)>& pruefen)
{
    for (QTabWidget* t : fenster->findChildren<QTabWidget*>()) {
        // Its own page in each strip it lies on chosen first.
        for (QWidget* p = t; p && p != fenster; p = p->parentWidget())
            if (auto* aussen = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (aussen->indexOf(p) >= 0) aussen->setCurrentWidget(p);
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            pruefen(t->objectName() + u'/' + t->tabText(i).remove(u'&'));
        }
        t->setCurrentIndex(0);
    }
}

// The captions of the master data window's current record page cut within the part of it in view
// (the page scrolls: what is in view is its viewport's width, and the page's whole height).
QStringList beschriftungenDerStammseite(QWidget* w)
{
    QWidget* seite = w->findChild<QTabWidget*>(QStringLiteral("TabOne1"))->currentWidget();
    const QRect imFenster = sichtbarerTeil(w);
    QRect sichtbar(seite->mapFrom(w, imFenster.topLeft()), imFenster.size());
    if (auto* flaeche = qobject_cast<QScrollArea*>(seite); flaeche && flaeche->widget()) {
        seite = flaeche->widget();
        sichtbar = QRect(0, 0, flaeche->viewport()->width(), seite->height());
    }
    return abgeschnitteneBeschriftungen(seite, sichtbar);
}

} // namespace

// A large program font on the smallest screen the program is used on: each work window that
// follows the program font lies inside the work area at 10, 14 and 16 points whichever of its
// pages is shown, its captions, inputs and figures whole, its lists showing three whole rows.
TEST_F(Programmschrift, GrosseSchriftBleibtBei1024x703Lesbar)
{
    const char* werkzeuge[] = {"BuchenBearbeiten", "StammdatenKonten",    "StammdatenVorlagen", "OPPersonenkonten",
                               "OPVorgang",        "AuswertenAbrechnung", "StammdatenGebäude",  "AuswertenKontoblatt",
                               "AuswertenEA",      "AuswertenJournal",    "OPMahnwesen"};
    for (const int punkte : {10, 14, 16}) {
        SCOPED_TRACE(punkte);
        schriftEinstellen(punkte);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        for (const char* werkzeug : werkzeuge) {
            const QString name = QString::fromUtf8(werkzeug);
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
            ASSERT_TRUE(sw && sw->widget()) << werkzeug;
            QWidget* w = sw->widget();
            const auto befunde = [&] {
                QStringList befund = fensterpruefung::ausserhalbDesArbeitsbereichs(w);
                befund << zuWenigZeilen(w);
                if (!w->inherits("stamm::StammMaske")) {
                    befund << abgeschnitteneBeschriftungen(w, sichtbarerTeil(w)) << fensterpruefung::zuSchmaleEingaben(w)
                           << fensterpruefung::abgeschnitteneBetraege(w);
                    for (const char* saldo : {"TKonto0", "TKonto1"})
                        if (auto* t = w->findChild<QTableView*>(QString::fromLatin1(saldo))) befund << abgeschnitteneZellen(t);
                } else {
                    auto* liste = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
                    befund << abgeschnitteneZellen(liste->ansicht(), liste->ansicht()->horizontalHeader()->logicalIndex(0));
                    befund << beschriftungenDerStammseite(w);
                }
                return befund;
            };
            // Once the window has arranged itself for its room, or failed to.
            (void)QTest::qWaitFor([&] { return befunde().isEmpty(); }, 1000);
            foto(w, name + QString::number(punkte));
            EXPECT_EQ(befunde(), QStringList()) << werkzeug;
            // Whichever page is shown, the window keeps its room and its number inputs hold their
            // widest figures.
            jedeSeite(w, [&](const QString& seite) {
                if (!fotoOrdner().isEmpty()) foto(w, QStringLiteral("%1%2_%3").arg(name).arg(punkte).arg(seite).replace(u'/', u'_'));
                EXPECT_EQ(fensterpruefung::ausserhalbDesArbeitsbereichs(w) << zuWenigZeilen(w) << fensterpruefung::zuSchmaleEingaben(w)
                              << fensterpruefung::abgeschnitteneBetraege(w),
                          QStringList())
                    << werkzeug << " " << seite.toStdString();
            });
            sw->close();
        }
    }
}


namespace {

// The headings of a list drawn cut (narrower than their text, the sort mark and the margins) or
// beyond the room its view shows.
QStringList abgeschnitteneKoepfe(ui::TDBGrid* g)
{
    QStringList r;
    QTableView* v = g->ansicht();
    for (int s = 0; s < v->model()->columnCount(); ++s) {
        if (v->isColumnHidden(s)) continue;
        const QString kopf = v->model()->headerData(s, Qt::Horizontal).toString();
        const int links = v->columnViewportPosition(s), breite = v->columnWidth(s);
        if (breite < g->kopfBreite(s, true) || links < 0 || links + breite > v->viewport()->width())
            r << QStringLiteral("%1: \"%2\" %3 Pixel breit ab %4, braucht %5 von %6")
                     .arg(g->objectName(), kopf).arg(breite).arg(links).arg(g->kopfBreite(s, true)).arg(v->viewport()->width());
    }
    return r;
}

} // namespace

// The lists of buildings and flats beside the building's pages show their headings whole at the
// program font's sizes, on the smallest screen the program is used on; the detail lists beside
// them, narrower for it, keep their figures whole.
TEST_F(Programmschrift, GebaeudelistenZeigenIhreUeberschriftenGanz)
{
    for (const int punkte : {10, 14, 16}) {
        SCOPED_TRACE(punkte);
        schriftEinstellen(punkte);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
        const QString name = QStringLiteral("StammdatenGebäude");
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QWidget* w = sw->widget();
        QStringList befund;
        const auto pruefen = [&] {
            // Beside them, the detail lists keep their figures whole.
            befund = fensterpruefung::abgeschnitteneBetraege(w);
            for (const char* liste : {"TDBGrid1", "TDBGrid2"}) {
                auto* g = w->findChild<ui::TDBGrid*>(QString::fromLatin1(liste));
                if (!g) befund << QString::fromLatin1(liste) + QStringLiteral(" fehlt");
                else befund << abgeschnitteneKoepfe(g);
            }
            return befund.isEmpty();
        };
        (void)QTest::qWaitFor(pruefen, 1000);
        foto(w, name + QString::number(punkte));
        EXPECT_EQ(befund, QStringList());
        sw->close();
    }
}

// With "VariableFontGröße" a work window opened on the smallest screen and then given a large one
// grows its fonts with it, one opened large and then made small shrinks them, and one grown and
// made small again fits its work area as it did at first: each way its captions and figures stay
// whole and inside the work area.
TEST_F(Programmschrift, VariableSchriftBleibtInBeidenRichtungenLesbar)
{
    const char* werkzeuge[] = {"AuswertenAbrechnung", "StammdatenGebäude", "AuswertenKontoblatt", "AuswertenEA",
                               "AuswertenJournal",    "BuchenBearbeiten",  "StammdatenKonten"};
    const QSize klein(1024, 703), gross(1600, 1000);
    for (const int punkte : {10, 14})
    for (const QList<QSize>& weg : {QList<QSize>{klein, gross}, QList<QSize>{gross, klein}, QList<QSize>{klein, gross, klein}}) {
        SCOPED_TRACE(punkte);
        schriftEinstellen(punkte, true);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, weg.first()));
        const QSize erstGroesse = f.mdiArea()->size();
        for (const char* werkzeug : werkzeuge) {
            const QString name = QString::fromUtf8(werkzeug);
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
            ASSERT_TRUE(sw && sw->widget());
            QWidget* w = sw->widget();
            const QList<double> zuerst = groessen(w, nullptr);
            for (qsizetype schritt = 1; schritt < weg.size(); ++schritt) {
                const QSize nach = weg[schritt];
                SCOPED_TRACE(name.toStdString() + " bei " + std::to_string(nach.width()) + ", Schritt " + std::to_string(schritt));
                f.resize(nach);
                if (nach == weg.first()) EXPECT_BALD(groessen(w, nullptr) == zuerst);
                else EXPECT_BALD(groessen(w, nullptr) != zuerst);
                // The fonts change first and the layout follows them: wait until it has.
                QStringList befund;
                const auto pruefen = [&] {
                    befund = fensterpruefung::ausserhalbDesArbeitsbereichs(w);
                    if (!w->inherits("stamm::StammMaske")) {
                        befund << abgeschnitteneBeschriftungen(w, sichtbarerTeil(w)) << fensterpruefung::zuSchmaleEingaben(w)
                               << fensterpruefung::abgeschnitteneBetraege(w);
                    } else {
                        befund << beschriftungenDerStammseite(w);
                    }
                    return befund.isEmpty();
                };
                (void)QTest::qWaitFor(pruefen, 3000);
                foto(w, QStringLiteral("%1_%2_%3").arg(name).arg(nach.width()).arg(schritt));
                EXPECT_EQ(befund, QStringList());
            }
            sw->close();
            f.resize(weg.first());
            EXPECT_BALD(f.mdiArea()->size() == erstGroesse);
        }
    }
}

// Auswerten › Grafische Gesamtübersicht as 2D Bar at 10 and 14 points, in a main window of
// 1024 × 703 and of 1280 × 800: each chart names its columns as far as its room lets it, never with a
// bare "…" nor with fewer than three letters of a name, and a month's name whole or not at all (the
// month chart once showed "Jan", "F…", "…", "Jun" side by side); the names drawn whole inside the
// chart. Where there is room for names, the month chart reads all twelve, or every second one.
TEST_F(Programmschrift, DieGesamtuebersichtBenenntIhreSpaltenLesbar)
{
    struct Fall {
        int punkte;
        QSize groesse;
        int monate;   // the least of the months' names it shows
    };
    const Fall faelle[] = {{10, QSize(1024, 703), 12}, {10, QSize(1280, 800), 12}, {14, QSize(1024, 703), 0}, {14, QSize(1280, 800), 12}};
    for (const Fall& fall : faelle) {
        const QString wo = QStringLiteral("%1 pt, %2×%3").arg(fall.punkte).arg(fall.groesse.width()).arg(fall.groesse.height());
        SCOPED_TRACE(wo.toStdString());
        schriftEinstellen(fall.punkte);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, fall.groesse));
        const QString name = QStringLiteral("AuswertenEA");
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        // "2D Bar" chosen in the list's pop-up with the keys.
        auto* stil = sw->widget()->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        ASSERT_TRUE(stil);
        stil->setFocus();
        QTest::keyClick(stil, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stil->view()->window()));
        QTest::keyClick(stil->view(), Qt::Key_Home);
        QTest::keyClick(stil->view(), Qt::Key_Down);
        QTest::keyClick(stil->view(), Qt::Key_Return);
        ASSERT_EQ(stil->currentText(), QStringLiteral("2D Bar"));
        QApplication::processEvents();
        foto(sw->widget(), QStringLiteral("gesamtuebersicht_%1_%2").arg(fall.punkte).arg(fall.groesse.width()));
        QStringList befund;
        QList<int> monate;   // the months named
        const QList<chart::VtChart*> charts = sw->widget()->findChildren<chart::VtChart*>();
        ASSERT_EQ(charts.size(), 4);
        for (chart::VtChart* c : charts) {
            QChart* d = c->diagramm();
            const bool monatlich = c->modell().Titel.startsWith(QStringLiteral("Jahresaufteilung"));
            const QRectF bild = d->sceneBoundingRect();
            for (QGraphicsItem* i : d->scene()->items()) {
                auto* t = dynamic_cast<QGraphicsTextItem*>(i);
                if (!t || !t->isVisible() || !c->modell().Kategorien.contains(t->data(0).toString())) continue;
                // (A name on two lines reads as one.)
                const QString spalte = t->data(0).toString(), text = t->toPlainText().replace(QChar::LineSeparator, u' ').replace(u'\n', u' ');
                const QString was = QStringLiteral("%1: \"%2\" als \"%3\"").arg(c->modell().Titel, spalte, text);
                if (text.isEmpty()) continue;
                if (monatlich) monate << int(c->modell().Kategorien.indexOf(spalte));
                if (text != spalte && (monatlich || !text.endsWith(QChar(0x2026)) || text.size() < 4)) befund << was;
                if (!bild.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t->sceneBoundingRect())) befund << was + QStringLiteral(" außerhalb");
            }
        }
        // (Every month, or every second (third …) from January.)
        std::sort(monate.begin(), monate.end());
        EXPECT_GE(monate.size(), fall.monate);
        const int schritt = monate.size() > 1 ? monate[1] - monate[0] : 12;
        for (qsizetype k = 0; k < monate.size(); ++k) EXPECT_EQ(monate[k], k * schritt);
        if (!monate.isEmpty()) {
            EXPECT_EQ(monate.size(), (12 + schritt - 1) / schritt);
        }
        EXPECT_EQ(befund, QStringList());
        sw->close();
    }
}
