// The window sweep: every work window and dialog the main window's menus and toolbars open on the
// sample client, opened through the program's own wiring at the size the main window gives it
// (a main window of 80 % of a 1280 × 1024 screen), looked at and closed again. Each is checked
// for labels that show a literal "&", amounts and column headings that do not fit their column,
// numbers and dates not written the German way, and, for work windows, that closing by Esc and by
// their own "Schließen" takes the frame with it. What was opened is listed in
// tests/app/fensterschau.txt.
//
// Pictures of every window on request:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/fenster build/tests/app/test_app --gtest_filter='Fensterschau.*'
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>

#include "app/kernanbindung.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "mainwindow/befehle.h"
#include "mandant_umgebung.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "platform/com/objektlader.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/toolbar/activebar.h"
#include "support/fensterpruefung.h"
#include "support/golden.h"
#include "support/testfolder.h"

using namespace hauptfenster;

namespace {

// Tools left out: they end the program, change or remove client data, leave the program (help,
// web), or run maintenance that has tests of its own.
const QStringList kNichtGeoeffnet = {
    QStringLiteral("Ende"), QStringLiteral("OptionenWebupdate"), QStringLiteral("Hilfethemen"), QStringLiteral("SucheninderHilfe"),
    QStringLiteral("Direkthilfe"), QStringLiteral("StammdatenMandantlöschen"), QStringLiteral("StammdatenBuchungsjahrlöschen"),
    QStringLiteral("ReparaturKomprimieren"), QStringLiteral("ReparaturReorganisation"), QStringLiteral("ReparaturGrundwerte"),
    QStringLiteral("ReparaturReparieren"), QStringLiteral("ReparaturUmkopieren"), QStringLiteral("OptionenDatensicherung"),
    QStringLiteral("OptionenDatenrücksicherung"), QStringLiteral("OptionenExterneDatenbank"), QStringLiteral("Nächstes Fenster"),
    QStringLiteral("OptionenMenupersonalisiert"), QStringLiteral("miÜberlappend"), QStringLiteral("miUntereinander"),
    QStringLiteral("miNebeneinander"), QStringLiteral("miSymboleanordnen"), QStringLiteral("miAlleschließen"),
    QStringLiteral("mpklein"), QStringLiteral("mpgross"), QStringLiteral("mpTextaus"), QStringLiteral("mpTextlinks"),
    QStringLiteral("mpTextrechts"), QStringLiteral("mpTextoben"), QStringLiteral("mpTextunten")};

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

class Fensterschau : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        FesteListenSetzen();
        com::setRegistrierDatei(QStringLiteral(TORVALA_PROGRAM_DIR "/KOMPONENTEN.REG"));
        programm().GrafikVerzeichnis = QStringLiteral(TORVALA_PROGRAM_DIR "/Grafik/");
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(beispielmandantOeffnen(ordner, true));
        buchungsjahrOeffnen(2026);
        ProgrammOptionenLesen();   // the options as a fresh installation has them: work windows maximised
        umgebungZuruecksetzen();
        kernAnbinden();
        umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
        umgebung().grafikVerzeichnis = QStringLiteral(TORVALA_PROGRAM_DIR "/Grafik/");
        umgebung().funktionPasswortPruefen = [](int) { return true; };
    }
    void TearDown() override
    {
        umgebungZuruecksetzen();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        mandantZuruecksetzen();
        setTorvalaIniPfad(QString());
    }

    TestFolder ordner;
    ui::ScriptedScope antworten;
};

// The menu entry of a tool: the action the main window's toolbar control made for it.
QAction* menueeintrag(MDIForm1& f, const QString& tool)
{
    for (QAction* a : f.findChildren<QAction*>(tool))
        if (a->isVisible() || !a->associatedObjects().isEmpty()) return a;
    const auto alle = f.findChildren<QAction*>(tool);
    return alle.isEmpty() ? nullptr : alle.first();
}

// Runs schritt with the next modal window once it is shown, then closes it by Esc.
void sobaldModal(std::function<void(QWidget*)> schritt)
{
    auto* t = new QTimer;
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    QObject::connect(t, &QTimer::timeout, [t, schritt, uhr] {
        QWidget* m = QApplication::activeModalWidget();
        if (!(m && m->isVisible()) && uhr->elapsed() < 5000) return;
        t->stop();
        t->deleteLater();
        if (!m) return;
        QTest::qWait(60);
        schritt(m);
        QPointer<QWidget> pm(m);
        QTest::keyClick(m, Qt::Key_Escape);
        QTest::qWait(30);
        if (pm && pm->isVisible()) pm->close();
    });
    t->start(40);
}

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

    for (const Befehl& b : befehlstabelle()) {
        if (kNichtGeoeffnet.contains(b.tool) || !MDIForm1::verfuegbar(b.tool)) continue;
        SCOPED_TRACE(b.tool.toStdString());
        QAction* a = menueeintrag(f, b.tool);
        if (!a) {
            liste << b.tool + QStringLiteral(": kein Menüeintrag");
            continue;
        }
        // A dialog runs its own loop: it is looked at and closed from a timer, by Esc as the user would.
        QString dialog;
        QTimer waechter;
        waechter.setInterval(40);
        QObject::connect(&waechter, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            waechter.stop();
            QTest::qWait(60);
            dialog = QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" \"") + m->windowTitle() + u'"';
            melden(b.tool, dialog, befunde(m));
            foto(m, b.tool);
            QPointer<QWidget> pm(m);
            QTest::keyClick(m, Qt::Key_Escape);
            QTest::qWait(30);
            if (pm && pm->isVisible()) pm->close();
            if (pm && pm->isVisible())
                if (auto* d = qobject_cast<QDialog*>(pm.data())) d->reject();
        });
        waechter.start();
        const int vorher = int(mdi->subWindowList().size());
        a->trigger();
        QTest::qWait(80);
        QTest::qWaitFor([&] { return int(mdi->subWindowList().size()) > vorher || !dialog.isEmpty(); }, 3000);
        waechter.stop();
        if (QPointer<QMdiSubWindow> sw = mdi->activeSubWindow(); sw && int(mdi->subWindowList().size()) > vorher) {
            QWidget* w = sw->widget();
            const QString titel = w ? w->windowTitle() : QString();
            liste << b.tool + QStringLiteral(": Fenster \"") + titel + u'"';
            if (w) {
                melden(b.tool, titel, befunde(w));
                foto(w, b.tool);
                // Closed as the user does: Esc from the window's own focus.
                QWidget* fokus = QApplication::focusWidget();
                QTest::keyClick(fokus && w->isAncestorOf(fokus) ? fokus : w, Qt::Key_Escape);
                QTest::qWait(60);
                if (QMdiSubWindow* rest = sw.data(); rest && mdi->subWindowList().contains(rest)) {
                    if (rest->widget() && rest->widget()->isVisible()) {
                        melden(b.tool, titel, {QStringLiteral("Esc schließt das Fenster nicht")});
                        rest->close();
                    } else {
                        melden(b.tool, titel, {QStringLiteral("leerer Rahmen bleibt stehen")});
                        rest->close();
                    }
                    QTest::qWait(30);
                }
            }
            // Closed once more by a click on its own "Schließen".
            // On a busy machine the window may take longer than the first look allowed.
            const int offen = int(mdi->subWindowList().size());
            a->trigger();
            QTest::qWaitFor([&] { return int(mdi->subWindowList().size()) > offen; }, 3000);
            if (QPointer<QMdiSubWindow> zweites = mdi->activeSubWindow(); zweites && zweites->widget()) {
                if (QToolButton* zu = schliessenKnopf(zweites->widget())) {
                    QTest::mouseClick(zu, Qt::LeftButton);
                    QTest::qWait(60);
                    if (zweites && mdi->subWindowList().contains(zweites.data())) {
                        melden(b.tool, titel, {QStringLiteral("\"Schließen\" lässt den Rahmen stehen")});
                        zweites->close();
                    }
                    liste.last() += QStringLiteral(", mit \"Schließen\" geschlossen");
                } else {
                    zweites->close();
                }
                QTest::qWait(30);
            }
        } else if (!dialog.isEmpty()) {
            liste << b.tool + QStringLiteral(": Dialog ") + dialog;
        } else {
            liste << b.tool + QStringLiteral(": nichts geöffnet");
        }
        for (const QString& m : antworten->texte()) liste << b.tool + QStringLiteral(": Meldung \"") + QString(m).replace(u'\r', u' ') + u'"';
        antworten->clear();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QMdiSubWindow* sw : mdi->subWindowList()) sw->close();
        QTest::qWait(20);
    }
    // What the settlement windows open of their own: the plan figures and the positions editor.
    for (const auto& [fenster, tool] : {std::pair{QStringLiteral("AuswertenWirtschaftsplan"), QStringLiteral("Planzahlen")},
                                        std::pair{QStringLiteral("AuswertenAbrechnung"), QStringLiteral("Ändern")}}) {
        menueeintrag(f, fenster)->trigger();
        QTest::qWait(80);
        QMdiSubWindow* sw = mdi->activeSubWindow();
        ASSERT_NE(sw, nullptr);
        QAction* werkzeug = sw->widget()->findChild<QAction*>(tool);
        ASSERT_NE(werkzeug, nullptr) << tool.toStdString();
        QString dialog;
        sobaldModal([&](QWidget* m) {
            dialog = QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" \"") + m->windowTitle() + u'"';
            melden(fenster + u'.' + tool, dialog, befunde(m));
            foto(m, fenster + u'.' + tool);
        });
        werkzeug->trigger();
        liste << fenster + u'.' + tool + QStringLiteral(": Dialog ") + dialog;
        sw->close();
        QTest::qWait(30);
    }
    // The test's own folder shows in some captions.
    const QString gelistet = liste.join(u'\n').replace(ordner.path(), QStringLiteral("<Programmordner>")) + u'\n';
    EXPECT_TRUE(gleichGoldenerDatei(gelistet, QStringLiteral(TORVALA_SOURCE_DIR "/tests/app/fensterschau.txt")));
    EXPECT_EQ(fehler, QStringList());
    if (!offen.isEmpty()) std::cout << "Noch offen (andere Arbeit):\n" << offen.join(u'\n').toStdString() << std::endl;
}
