// The window sweep: every work window and dialog the main window's menus and toolbars open on the
// sample client, and those the windows open of their own, opened through the program's own wiring
// at the size they open with (a main window of 80 % of a 1280 × 1024 screen), looked at and closed
// again. Each is checked for labels that show a literal "&", amounts and column headings that do
// not fit their column, figures of grid columns out of view, inputs too narrow for the longest
// value of their format, drop-down lists narrower than their columns ask, numbers and dates not
// written the German way, the window outside the room it is given, and, for work windows, that
// closing by Esc and by their own "Schließen" takes the frame with it. The sweep runs twice: the
// second time after a session that opened another window over each work window, sorted its
// lists and ended the program, so that the stored layouts are looked at as they are read back.
// What was opened is listed in tests/app/fensterschau.txt; the list of windows and how each is
// opened is in fensterliste.cpp.
//
// Pictures of every window on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/fenster build/tests/app/test_app --gtest_filter='Fensterschau.*'
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <iostream>
#include <memory>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "support/fensterpruefung.h"
#include "support/golden.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "support/pfade.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

// Windows being mended in other work at present: their findings are printed, not failed, until
// that work has landed.
const QStringList kNochOffen = {};

QString fotoOrdner() { return qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); }

QStringList befunde(QWidget* w)
{
    QStringList r;
    r << fensterpruefung::literaleUnds(w) << fensterpruefung::abgeschnitteneBetraege(w) << fensterpruefung::nichtDeutsch(w)
      << fensterpruefung::abgeschnitteneKoepfe(w) << fensterpruefung::ziffernAusserSicht(w) << fensterpruefung::zuSchmaleEingaben(w)
      << fensterpruefung::ausserhalbDesArbeitsbereichs(w) << fensterpruefung::zuSchmaleKlapplisten(w);
    return r;
}

using Fensterschau = Beispielmandant;

// The window's own "Schließen" on its tool band, when it has one.
QToolButton* schliessenKnopf(QWidget* w)
{
    for (QToolButton* k : w->findChildren<QToolButton*>()) {
        const QAction* a = k->defaultAction();
        const QString text = (a ? a->text() : k->text()).remove(u'&');
        if (k->isVisible() && k->isEnabled() && (text == u"Schließen" || (a && a->objectName() == u"Schließen"))) return k;
    }
    return nullptr;
}

// Another window over each work window, back to it and a sort of its lists: what a day's work
// leaves in the stored layouts. The program is then ended as the user ends it.
void sitzung(const std::vector<fensterliste::Fenster>& fenster)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    const fensterliste::Fenster darueber{QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}};
    for (const fensterliste::Fenster& e : fenster) {
        if (!e.werkzeug.isEmpty() || e.weg) continue;
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (!sw) continue;
        const QPointer<QMdiSubWindow> anderes = fensterliste::oeffnen(f, darueber, {}).fenster;
        if (sw) mdi->setActiveSubWindow(sw);
        QTest::qWait(30);
        if (sw && sw->widget())
            for (ui::TDBGrid* g : sw->widget()->findChildren<ui::TDBGrid*>()) {
                if (!g->isVisible() || g->spaltenAnzahl() == 0) continue;
                QHeaderView* k = g->kopf();
                const int erste = k->logicalIndex(0);
                QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(erste) + 5, 5));
                QTest::qWait(20);
            }
        for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
        QTest::qWait(20);
        Q_UNUSED(anderes);
    }
    f.close();
    QTest::qWait(50);
}

// One pass over every window; lauf names the pass in the findings.
void rundgang(ui::ScriptedScope& antworten, const QString& lauf, QStringList& liste, QStringList& fehler, QStringList& offen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    ASSERT_NE(mdi, nullptr);

    auto melden = [&](const QString& tool, const QString& fenster, const QStringList& b) {
        for (const QString& z : b)
            (kNochOffen.contains(tool) ? offen : fehler) << lauf + tool + QStringLiteral(" / ") + fenster + QStringLiteral(": ") + z;
    };
    auto foto = [&](QWidget* w, const QString& tool) {
        if (!fotoOrdner().isEmpty()) w->grab().save(fotoOrdner() + u'/' + (lauf.isEmpty() ? QString() : QStringLiteral("2_")) + tool + QStringLiteral(".png"));
    };

    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        // The second pass looks at the windows whose lists keep stored layouts.
        if (!lauf.isEmpty() && (!e.werkzeug.isEmpty() || e.weg)) continue;
        SCOPED_TRACE(e.name.toStdString());
        // A dialog runs its own loop: it is looked at there and closed by Esc, as the user would.
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, [&](QWidget* m) {
            melden(e.name, fensterliste::dialogName(m), befunde(m));
            foto(m, e.name);
        });
        if (g.keinMenueeintrag) {
            liste << e.name + QStringLiteral(": kein Menüeintrag");
            continue;
        }
        if (QPointer<QMdiSubWindow> sw = g.fenster) {
            QWidget* w = sw->widget();
            const QString titel = w ? w->windowTitle() : QString();
            liste << e.name + QStringLiteral(": Fenster \"") + titel + u'"';
            if (w) {
                melden(e.name, titel, befunde(w));
                foto(w, e.name);
                // Closed as the user does: Esc from the window's own focus.
                QWidget* fokus = QApplication::focusWidget();
                QTest::keyClick(fokus && w->isAncestorOf(fokus) ? fokus : w, Qt::Key_Escape);
                QTest::qWait(60);
                if (QMdiSubWindow* rest = sw.data(); rest && mdi->subWindowList().contains(rest)) {
                    if (rest->widget() && rest->widget()->isVisible()) {
                        melden(e.name, titel, {QStringLiteral("Esc schließt das Fenster nicht")});
                        rest->close();
                    } else {
                        melden(e.name, titel, {QStringLiteral("leerer Rahmen bleibt stehen")});
                        rest->close();
                    }
                    QTest::qWait(30);
                }
            }
            // Closed once more by a click on its own "Schließen", opened anew as the first time.
            // Its tool band shows its buttons once the frame has its size, some turns of the
            // event loop after the window opened: under the sanitizers later than the opening
            // waits.
            for (QMdiSubWindow* rest : mdi->subWindowList()) rest->close();
            QTest::qWait(20);
            if (QPointer<QMdiSubWindow> zweites = fensterliste::oeffnen(f, e, {}).fenster; zweites && zweites->widget()) {
                QToolButton* zu = nullptr;
                (void)QTest::qWaitFor([&] { return !zweites || !zweites->widget() || (zu = schliessenKnopf(zweites->widget())); }, 3000);
                if (!zweites || !zweites->widget()) {
                    melden(e.name, titel, {QStringLiteral("schließt sich beim zweiten Öffnen von selbst")});
                } else if (zu) {
                    QTest::mouseClick(zu, Qt::LeftButton);
                    QTest::qWait(60);
                    if (zweites && mdi->subWindowList().contains(zweites.data())) {
                        melden(e.name, titel, {QStringLiteral("\"Schließen\" lässt den Rahmen stehen")});
                        zweites->close();
                    }
                    liste.last() += QStringLiteral(", mit \"Schließen\" geschlossen");
                } else {
                    zweites->close();
                }
                QTest::qWait(30);
            }
        } else if (!g.dialog.isEmpty()) {
            liste << e.name + QStringLiteral(": Dialog ") + g.dialog;
        } else {
            liste << e.name + QStringLiteral(": nichts geöffnet");
        }
        for (const QString& m : antworten->texte()) liste << e.name + QStringLiteral(": Meldung \"") + QString(m).replace(u'\r', u' ') + u'"';
        antworten->clear();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QMdiSubWindow* sw : mdi->subWindowList()) sw->close();
        QTest::qWait(20);
    }
}

} // namespace

TEST_F(Fensterschau, JedesFensterIstLesbarDeutschUndGehtGanzZu)
{
    QStringList liste, fehler, offen, zweiteListe;
    rundgang(antworten, QString(), liste, fehler, offen);
    // The test's own folder shows in some captions.
    const QString gelistet = liste.join(u'\n').replace(ordner.path(), QStringLiteral("<Programmordner>")) + u'\n';
    EXPECT_TRUE(gleichGoldenerDatei(gelistet, testpfade::quelle(u"/tests/app/fensterschau.txt")));

    // Once more with the layouts a session stored. What the first pass found already is not
    // counted twice.
    sitzung(fensterliste::alle());
    wiederStarten();
    antworten->clear();
    const QString zweiter = QStringLiteral("2. Lauf: ");
    QStringList zweiteFehler;
    rundgang(antworten, zweiter, zweiteListe, zweiteFehler, offen);
    for (const QString& z : zweiteFehler)
        if (!fehler.contains(z.mid(zweiter.size()))) fehler << z;
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    if (!offen.isEmpty()) std::cout << "Noch offen (andere Arbeit):\n" << offen.join(u'\n').toStdString() << std::endl;
}

// What a list looks like when the user sorted it by its first heading and ended the program: read
// back in the next session, its columns have the widths he left, the sorted heading beside its marks.
TEST_F(Fensterschau, EinSortiertesLayoutKommtMitSeinenBreitenZurueck)
{
    const QStringList fenster = {QStringLiteral("AuswertenKontenplan"), QStringLiteral("AuswertenWohnungsliste"),
                                 QStringLiteral("AuswertenJournal"), QStringLiteral("OPMahnwesen"),
                                 QStringLiteral("AuswertenKontoblatt")};
    // The widths of every shown grid's shown columns, by grid and heading.
    auto breiten = [](QWidget* w) {
        QMap<QString, int> r;
        for (ui::TDBGrid* g : w->findChildren<ui::TDBGrid*>()) {
            if (!g->isVisible()) continue;
            QTableView* v = g->ansicht();
            for (int s = 0; s < g->spaltenAnzahl(); ++s)
                if (!v->isColumnHidden(s)) r[g->objectName() + u'/' + g->spalte(s)->Caption()] = v->columnWidth(s);
        }
        return r;
    };
    QMap<QString, QMap<QString, int>> vorher;
    {
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
        for (const QString& name : fenster) {
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
            ASSERT_TRUE(sw && sw->widget()) << name.toStdString();
            const QPointer<QMdiSubWindow> anderes = fensterliste::oeffnen(f, {QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}}, {}).fenster;
            f.mdiArea()->setActiveSubWindow(sw);
            QTest::qWait(30);
            for (ui::TDBGrid* g : sw->widget()->findChildren<ui::TDBGrid*>()) {
                if (!g->isVisible() || g->spaltenAnzahl() == 0) continue;
                QHeaderView* k = g->kopf();
                QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(k->logicalIndex(0)) + 5, 5));
                QTest::qWait(20);
            }
            vorher[name] = breiten(sw->widget());
            for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) w->close();
            QTest::qWait(20);
        }
        f.close();
        QTest::qWait(50);
    }
    wiederStarten();
    antworten->clear();
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    for (const QString& name : fenster) {
        SCOPED_TRACE(name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QTest::qWait(30);
        const QMap<QString, int> nachher = breiten(sw->widget());
        for (auto it = vorher[name].cbegin(); it != vorher[name].cend(); ++it)
            EXPECT_NEAR(nachher.value(it.key()), it.value(), 2) << it.key().toStdString();
        EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(sw->widget()), QStringList());
        EXPECT_EQ(antworten->texte(), QStringList());
        sw->close();
        QTest::qWait(20);
    }
}

// The settlement window in each of its modes, as the menu opens it: the focus on one of its
// controls, whose help the status band shows instead of the main window's "Bitte warten!"; the
// plan and the reserves, whose period is not to be changed, too.
TEST_F(Fensterschau, DieAbrechnungZeigtGeoeffnetDieHilfeIhresFeldes)
{
    struct SkriptZurueck {
        std::unique_ptr<ui::Responder> skript;
        ~SkriptZurueck() { ui::setResponder(std::move(skript)); }
    } zurueck{ui::setResponder(std::make_unique<fensterliste::StatusImBand>(*antworten))};
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    auto* hilfe = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(hilfe, nullptr);
    for (const QString& name : {QStringLiteral("AuswertenAbrechnung"), QStringLiteral("AuswertenWirtschaftsplan"), QStringLiteral("AuswertenRücklagen")}) {
        SCOPED_TRACE(name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QTest::qWait(60);
        QWidget* fokus = QApplication::focusWidget();
        EXPECT_TRUE(fokus && sw->widget()->isAncestorOf(fokus)) << (fokus ? fokus->metaObject()->className() : "kein Fokus");
        EXPECT_NE(hilfe->text(), QStringLiteral("Bitte warten! Programmteil wird geladen..."));
        EXPECT_FALSE(hilfe->text().isEmpty());
        if (!fotoOrdner().isEmpty()) f.grab().save(fotoOrdner() + u'/' + name + QStringLiteral("_geoeffnet.png"));
        sw->close();
        QTest::qWait(30);
    }
}

// The settlement window at 1024 x 703: the choice stepped with the arrow keys to its longest entry
// shows that entry from its start, as a drop-down list does, and the statements side by side show
// every heading whole, the fixed part's too.
TEST_F(Fensterschau, DieAbrechnungZeigtAuswahlUndKoepfeGanzBei1024x703)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> sw =
        fensterliste::oeffnen(f, {QStringLiteral("AuswertenAbrechnung"), QStringLiteral("AuswertenAbrechnung"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    auto* reiter = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    ASSERT_NE(reiter, nullptr);
    for (int t : {0, 1}) {
        SCOPED_TRACE(t);
        QTabBar* leiste = reiter->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(t).center());
        QTest::qWait(20);
        auto* auswahl = w->findChild<ui::TDBCombo*>(QStringLiteral("TDBCombo1_%1").arg(t));
        ASSERT_NE(auswahl, nullptr);
        QLineEdit* feld = auswahl->editFeld();
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(5, feld->height() / 2));
        ASSERT_TRUE(feld->hasFocus());
        // Down the whole list by keys, then back up to its longest entry.
        int laengste = auswahl->ListIndex(), breite = 0;
        for (int z = auswahl->ListIndex(); z < auswahl->ListCount(); ++z) {
            if (z > auswahl->ListIndex()) QTest::keyClick(feld, Qt::Key_Down);
            ASSERT_EQ(auswahl->ListIndex(), z);
            if (const int b = feld->fontMetrics().horizontalAdvance(feld->text()); b > breite) breite = b, laengste = z;
        }
        while (auswahl->ListIndex() > laengste) QTest::keyClick(feld, Qt::Key_Up);
        ASSERT_TRUE(feld->hasFocus());
        ASSERT_GT(breite, feld->width()) << feld->text().toStdString();
        EXPECT_EQ(feld->cursorPosition(), 0) << feld->text().toStdString();
        EXPECT_EQ(feld->selectedText(), feld->text());
        if (!fotoOrdner().isEmpty()) f.grab().save(fotoOrdner() + QStringLiteral("/abrechnung_auswahl_%1_1024x703.png").arg(t));

        auto* alle = w->findChild<QCheckBox*>(QStringLiteral("Vx3dCheck2_%1").arg(t));
        ASSERT_NE(alle, nullptr);
        QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
        ASSERT_TRUE(alle->isChecked());
        QTest::qWait(30);
        EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(w), QStringList());
        if (!fotoOrdner().isEmpty()) f.grab().save(fotoOrdner() + QStringLiteral("/abrechnung_nebeneinander_%1_1024x703.png").arg(t));
        QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
        QTest::qWait(20);
        EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(w), QStringList());
    }
    sw->close();
}
