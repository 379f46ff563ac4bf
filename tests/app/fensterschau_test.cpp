// The window sweep: every work window and dialog the main window's menus and toolbars open on the
// sample client, opened through the program's own wiring at the size the main window gives it
// (a main window of 80 % of a 1280 × 1024 screen), looked at and closed again. Each is checked
// for labels that show a literal "&", amounts and column headings that do not fit their column,
// numbers and dates not written the German way, and, for work windows, that closing by Esc and by
// their own "Schließen" takes the frame with it. What was opened is listed in
// tests/app/fensterschau.txt; the list of windows and how each is opened is in fensterliste.cpp.
//
// Pictures of every window on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/fenster build/tests/app/test_app --gtest_filter='Fensterschau.*'
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QPointer>
#include <QToolButton>
#include <iostream>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "support/fensterpruefung.h"
#include "support/golden.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

// Windows whose labels are still being given their buddies in other work: their findings are
// printed, not failed, until that work has landed. None at present.
const QStringList kNochOffen;

QString fotoOrdner() { return qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); }

QStringList befunde(QWidget* w)
{
    QStringList r;
    r << fensterpruefung::literaleUnds(w) << fensterpruefung::abgeschnitteneBetraege(w) << fensterpruefung::nichtDeutsch(w)
      << fensterpruefung::abgeschnitteneKoepfe(w);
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

} // namespace

TEST_F(Fensterschau, JedesFensterIstLesbarDeutschUndGehtGanzZu)
{
    MDIForm1 f;
    f.resize(1024, 819);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QMdiArea* mdi = f.mdiArea();
    ASSERT_NE(mdi, nullptr);

    QStringList liste, fehler, offen;
    auto melden = [&](const QString& tool, const QString& fenster, const QStringList& b) {
        for (const QString& z : b) (kNochOffen.contains(tool) ? offen : fehler) << tool + QStringLiteral(" / ") + fenster + QStringLiteral(": ") + z;
    };
    auto foto = [&](QWidget* w, const QString& tool) {
        if (!fotoOrdner().isEmpty()) w->grab().save(fotoOrdner() + u'/' + tool + QStringLiteral(".png"));
    };

    for (const fensterliste::Fenster& e : fensterliste::alle()) {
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
            // Closed once more by a click on its own "Schließen".
            if (QPointer<QMdiSubWindow> zweites = fensterliste::oeffnen(f, e, {}).fenster; zweites && zweites->widget()) {
                if (QToolButton* zu = schliessenKnopf(zweites->widget())) {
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
    // The test's own folder shows in some captions.
    const QString gelistet = liste.join(u'\n').replace(ordner.path(), QStringLiteral("<Programmordner>")) + u'\n';
    EXPECT_TRUE(gleichGoldenerDatei(gelistet, QStringLiteral(TORVALA_SOURCE_DIR "/tests/app/fensterschau.txt")));
    EXPECT_EQ(fehler, QStringList());
    if (!offen.isEmpty()) std::cout << "Noch offen (andere Arbeit):\n" << offen.join(u'\n').toStdString() << std::endl;
}
