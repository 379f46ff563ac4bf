// The main window as the user handles it: right-click menus of the function bar, the customise
// dialog, the toolbar text editor, the about box and Qt's own windows, all with mouse and keys.
#include "fixture.h"

#include "gridkit/tabellendruck.h"
#include "mainwindow/about.h"
#include "mainwindow/textesymbolleiste.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace hauptfenster;
using namespace toolbar;

namespace {

QAction* eintrag(const QMenu* m, const QString& text)
{
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
}

QStringList texte(const QMenu* m)
{
    QStringList t;
    for (const QAction* a : m->actions())
        if (!a->isSeparator()) t << a->text();
    return t;
}

void klicke(QMenu* m, QAction* a)
{
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

// The same from within a step of sobald(): the click may open a modal loop of its own, and the
// step's timer does not fire again until it has returned.
void gleichKlicken(QMenu* m, QAction* a)
{
    QPointer<QMenu> pm(m);
    QPointer<QAction> pa(a);
    QTimer::singleShot(0, [pm, pa] {
        if (pm && pa) klicke(pm, pa);
    });
}

// A right click on the main window's function bar, as the window system delivers it: the press
// opens the bar's pop-up, which runs until it is closed.
void rechtsklickAufLeiste(MDIForm1& f)
{
    QToolBar* tb = f.ActiveBar21->toolBarOf(QStringLiteral("mtbHauptleiste"));
    ASSERT_NE(tb, nullptr);
    const QPoint p = tb->mapTo(&f, QPoint(tb->width() - 4, tb->height() / 2));
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, p);
}

// Opens a menu of the menu bar and chooses an entry of it with the mouse.
void menuebefehl(MDIForm1& f, const QString& menue, const QString& befehl)
{
    QMenuBar* mb = f.menuBar();
    QAction* oben = nullptr;
    for (QAction* a : mb->actions())
        if (a->text() == menue) oben = a;
    ASSERT_NE(oben, nullptr) << menue.toStdString();
    QTest::mouseClick(mb, Qt::LeftButton, {}, mb->actionGeometry(oben).center());
    QMenu* m = oben->menu();
    ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }));
    QAction* a = eintrag(m, befehl);
    ASSERT_NE(a, nullptr) << befehl.toStdString();
    klicke(m, a);
}

class Bedienung : public Hauptfenster {
protected:
    MDIForm1& gezeigt()
    {
        MDIForm1& f = neu();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }
};

} // namespace

TEST_F(Bedienung, DieRestlichenEintraegeEinesPersonalisiertenUntermenuesOeffnenSich)
{
    MDIForm1& f = gezeigt();
    f.ActiveBar21->PersonalizedMenus = 1;
    // One position used so far: the text-position menu shows it and "»" for the rest.
    f.ActiveBar21->ClickToolByName(QStringLiteral("mpTextlinks"));
    ASSERT_EQ(wert(QStringLiteral("IconHauptToolbarTextanzeige")).toInt(), 1);

    QStringList reduziert;
    int schritt = 0;
    sobald([&] {
        QMenu* m = f.ActiveBar21->lastPopup();
        if (!m || !m->isVisible()) return false;
        QAction* text = eintrag(m, QStringLiteral("Textanzeige"));
        if (!text) return false;
        if (schritt == 0) {
            gleichKlicken(m, text);
            schritt = 1;
            return false;
        }
        QMenu* unter = text->menu();
        if (!unter || !unter->isVisible()) return false;
        reduziert = texte(unter);
        gleichKlicken(unter, unter->actions().last());
        return true;
    });
    rechtsklickAufLeiste(f);
    EXPECT_EQ(reduziert, (QStringList{QStringLiteral("Links"), QStringLiteral("\u00BB")}));

    // The whole menu opens where the short one was, and its entries work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ActiveBar21->lastPopup() && f.ActiveBar21->lastPopup()->isVisible(); }));
    QMenu* voll = f.ActiveBar21->lastPopup();
    EXPECT_EQ(texte(voll), (QStringList{QStringLiteral("Aus"), QStringLiteral("Links"), QStringLiteral("Rechts"),
                                        QStringLiteral("Oben"), QStringLiteral("Unten")}));
    klicke(voll, eintrag(voll, QStringLiteral("Unten")));
    EXPECT_EQ(wert(QStringLiteral("IconHauptToolbarTextanzeige")).toInt(), 4);
    EXPECT_TRUE(f.ActiveBar21->Bands(QStringLiteral("mpAnpassenText"))->Tools(QStringLiteral("mpTextunten"))->Checked);
}

TEST_F(Bedienung, AnpassenZeigtDieLeistenMitIhrenBeschriftungen)
{
    MDIForm1& f = gezeigt();
    QStringList leisten;
    sobald([&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* ziel = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("Zielleiste")) : nullptr;
        if (!ziel) return false;
        QTabBar* reiter = dlg->findChild<QTabWidget*>()->tabBar();
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(1).center());
        for (int i = 0; i < ziel->count(); ++i) leisten << ziel->itemText(i);
        // The function bar by keyboard, then a command of the first category by double click.
        ziel->setFocus();
        QTest::keyClick(ziel, Qt::Key_Down);
        auto* befehle = dlg->findChild<QListWidget*>(QStringLiteral("Befehle"));
        QListWidgetItem* import = befehle->findItems(QStringLiteral("Datenimport"), Qt::MatchExactly).value(0);
        if (import) {
            const QPoint p = befehle->visualItemRect(import).center();
            QTest::mouseClick(befehle->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(befehle->viewport(), Qt::LeftButton, {}, p);
        }
        QTest::keyClick(dlg, Qt::Key_Escape);
        return true;
    });
    menuebefehl(f, QStringLiteral("&Optionen"), QStringLiteral("Menüsystem anpassen"));
    EXPECT_EQ(leisten, (QStringList{QStringLiteral("Hauptmenü"), QStringLiteral("Funktionsleiste"),
                                    QStringLiteral("Fensterliste")}));
    Band* leiste = f.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    EXPECT_EQ(leiste->Tools.Item(leiste->Tools.Count() - 1)->Name, QStringLiteral("BuchenImport"));
}

TEST_F(Bedienung, TexteditorBehaeltSeinenPlatz)
{
    MDIForm1& f = gezeigt();
    // Right click on the bar, "Texte ändern...", the function bar from the choice of bars; then
    // the editor runs in its own modal loop.
    auto oeffnen = [&](std::function<void(TexteSymbolleiste*)> imEditor) {
        int schritt = 0;
        sobald([&f, &schritt, imEditor] {
            if (schritt == 0) {
                QMenu* m = f.ActiveBar21->lastPopup();
                QAction* a = m && m->isVisible() ? eintrag(m, QStringLiteral("Texte ändern...")) : nullptr;
                if (!a) return false;
                schritt = 1;
                gleichKlicken(m, a);
                return false;
            }
            if (schritt == 1) {
                QMenu* wahl = f.ActiveBar22->lastPopup();
                QAction* a = wahl && wahl->isVisible()
                                 ? eintrag(wahl, QStringLiteral("Name der Funktionsleiste: Funktionsleiste"))
                                 : nullptr;
                if (!a) return false;
                schritt = 2;
                gleichKlicken(wahl, a);
                return false;
            }
            auto* dlg = qobject_cast<TexteSymbolleiste*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible()) return false;
            imEditor(dlg);
            QTest::keyClick(dlg->MskInp[0], Qt::Key_Escape);
            return true;
        });
        rechtsklickAufLeiste(f);
    };

    QPoint erstePosition, zweitePosition;
    QString liste;
    oeffnen([&](TexteSymbolleiste* dlg) {
        erstePosition = dlg->pos();
        liste = dlg->List1->item(0)->text();
        // The user drags the window elsewhere.
        dlg->move(dlg->pos() + QPoint(37, 23));
        QTest::keyClicks(dlg->MskInp[0], QStringLiteral("!"));
    });
    EXPECT_EQ(liste, QStringLiteral("StammdatenGebäude"));
    EXPECT_EQ(f.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"))->Tools.Item(0)->Caption, QStringLiteral("Gebäude!"));
    EXPECT_FALSE(umgebung().iniLesen(QStringLiteral("TexteSymbolleiste"), QStringLiteral("Position"), QString()).isEmpty());
    oeffnen([&](TexteSymbolleiste* dlg) { zweitePosition = dlg->pos(); });
    EXPECT_EQ(zweitePosition, erstePosition + QPoint(37, 23));
}

TEST_F(Bedienung, InfoNenntDasEigeneDruckmodul)
{
    MDIForm1& f = gezeigt();
    QString text;
    bool weiter = false;
    sobald([&] {
        auto* dlg = qobject_cast<about*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return false;
        text = dlg->Label1->text();
        weiter = dlg->Command1->isVisible();
        QTest::keyClick(dlg, Qt::Key_Return);
        return true;
    });
    menuebefehl(f, QStringLiteral("?"), QStringLiteral("Info über..."));
    EXPECT_TRUE(weiter);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Torvala 2.0  Release: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Report-/Druckmodul Torvala-Report Version 1.0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("List & Label"))) << text.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Bedienung, QtsEigeneFensterSprechenDeutsch)
{
    MDIForm1& f = gezeigt();
    // The font dialog of the function bar's "Schrift".
    QString titel;
    sobald([&] {
        auto* dlg = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible()) return false;
        titel = dlg->windowTitle();
        QTest::keyClick(dlg, Qt::Key_Escape);
        return true;
    });
    QToolBar* tb = f.ActiveBar21->toolBarOf(QStringLiteral("mtbHauptleiste"));
    QAction* schrift = nullptr;
    for (QAction* a : tb->actions())
        if (a->text() == u"Schrift") schrift = a;
    ASSERT_NE(schrift, nullptr);
    QTest::mouseClick(tb->widgetForAction(schrift), Qt::LeftButton);
    EXPECT_EQ(titel, QStringLiteral("Schriftart auswählen"));

    // The system menu of a work window: its entries and the key names of the shortcuts; Qt's own
    // "stay on top" is not among them, in either language.
    QMdiSubWindow* sw = f.FensterZeigen(fenster(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("A"));
    sw->showSystemMenu();
    QMenu* m = sw->systemMenu();
    ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }));
    const QStringList eintraege = texte(m);
    EXPECT_EQ(eintraege, (QStringList{"Wiederherstellen", "Verschieben", "Größe ändern", "Minimieren", "Maximieren", "Schließen"}));
    QAction* schliessen = eintrag(m, QStringLiteral("Schließen"));
    ASSERT_NE(schliessen, nullptr);
    EXPECT_EQ(schliessen->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+F4"));
    QTest::keyClick(m, Qt::Key_Escape);
}

TEST_F(Bedienung, TabellenFunktionenHabenIhreBilder)
{
    MDIForm1& f = gezeigt();
    QStringList ohneBild;
    sobald([&] {
        QMenu* m = f.ActiveBar22->lastPopup();
        if (!m || !m->isVisible()) return false;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->text() != u"Tabellen-Funktionen" && a->icon().isNull()) ohneBild << a->text();
        QTest::keyClick(m, Qt::Key_Escape);
        return true;
    });
    f.PopupAuswahl(TabellenPopupEintraege(true, true, 1, false), true, nullptr, QStringLiteral("Tabellen-Funktionen"),
                   0, 0, -1);
    EXPECT_TRUE(ohneBild.isEmpty()) << ohneBild.join(u", ").toStdString();
}

// The table pop-up by keys: nothing preselected, Down passes the title and the locked designer
// entries and reaches "Tabelle ausdrucken", Return takes it; in the short pop-up of a result grid
// the first Down reaches it too.
TEST_F(Bedienung, TabellenFunktionenPerTastenWaehlbar)
{
    MDIForm1& f = gezeigt();
    const auto perTasten = [&](const QStringList& eintraege, int runter) {
        sobald([&] {
            QMenu* m = f.ActiveBar22->lastPopup();
            if (!m || !m->isVisible()) return false;
            EXPECT_EQ(m->activeAction(), nullptr);
            for (int i = 0; i < runter; ++i) QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Return);
            if (f.ActiveBar22->lastPopup() && m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
            return true;
        });
        return f.PopupAuswahl(eintraege, true, nullptr, QStringLiteral("Tabellen-Funktionen"), 0, 0, -1);
    };
    EXPECT_EQ(perTasten(TabellenPopupEintraege(true, true, 0, true), 1), 3);
    EXPECT_EQ(perTasten({QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}, 1), 1);
    EXPECT_EQ(perTasten({QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}, 2), 2);
}
