// The booking window and the master data windows side by side in the main window's work area: what
// one of them changes shows in the other as soon as the user goes back to it, by the function bar,
// a menu or the "Fenster" menu, whether the other is browsing or has an entry open.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "buchung/window/buchungsmaske.h"
#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/recordset.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "stamm/modus.h"
#include "stamm/window/stammmaske.h"
#include "support/zeichentippen.h"
#include "tastenhilfe.h"

// A namespace of its own: the program is built in bundles of files.
namespace wiederaktivierung {

using hauptfenster::MDIForm1;
using Wiederaktivierung = fensterliste::Beispielmandant;

// A key as the keyboard gives it: to the control with the focus.
void taste(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr && QApplication::focusWidget() != nullptr; }, 2000);
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (w) QTest::keyClick(w, k, m);
}

// Waits until the work window `sw` is the active one and one of its controls has the keys.
bool aktiv(MDIForm1& f, QMdiSubWindow* sw)
{
    const bool ja = QTest::qWaitFor([&] {
        QWidget* fokus = QApplication::focusWidget();
        return sw && f.mdiArea()->activeSubWindow() == sw && fokus && sw->isAncestorOf(fokus) && !QApplication::activePopupWidget();
    }, 3000);
    // What the window queued as it came (a window's first activation) runs, as the program's loop
    // runs it before the user's next key.
    QCoreApplication::processEvents();
    return ja;
}

using tastenhilfe::perFunktionsleiste;

// A title of the main window's menu bar clicked, then the entry `gesucht` finds in its menu.
bool imMenueKlicken(MDIForm1& f, const std::function<bool(QAction*)>& istTitel, const std::function<bool(QAction*)>& gesucht)
{
    (void)QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 2000);
    QMenuBar* leiste = f.menuBar();
    QAction* titel = nullptr;
    for (QAction* t : leiste->actions())
        if (t->menu() && istTitel(t)) titel = t;
    if (!titel) return false;
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(titel).center());
    if (!tastenhilfe::popupAbwarten()) return false;
    auto* menue = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup());
    for (QAction* a : menue ? menue->actions() : QList<QAction*>())
        if (a->isVisible() && a->isEnabled() && gesucht(a)) {
            QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(a).center());
            return true;
        }
    tastenhilfe::menueSchliessen(f);
    return false;
}

// A tool's entry in the main window's menus.
bool perMenue(MDIForm1& f, const char* werkzeug)
{
    const QString name = QString::fromLatin1(werkzeug);
    const auto hat = [&](QAction* t) {
        for (QAction* a : t->menu()->actions())
            if (a->objectName() == name) return true;
        return false;
    };
    return imMenueKlicken(f, hat, [&](QAction* a) { return a->objectName() == name; });
}

// The window's entry in the "Fenster" menu, by its caption.
bool perFenstermenue(MDIForm1& f, QMdiSubWindow* sw)
{
    const QString name = u' ' + sw->windowTitle();
    return imMenueKlicken(f, [](QAction* t) { return t->text() == u"Fenster"; }, [&](QAction* a) { return a->text().endsWith(name); });
}

// The window a tool opened: the active one once a control of it has the keys.
QPointer<QMdiSubWindow> geoeffnet(MDIForm1& f, const std::function<bool()>& oeffnen)
{
    const qsizetype vorher = f.mdiArea()->subWindowList().size();
    if (!oeffnen()) return nullptr;
    (void)QTest::qWaitFor([&] { return f.mdiArea()->subWindowList().size() > vorher; }, 5000);
    QMdiSubWindow* sw = f.mdiArea()->activeSubWindow();
    return sw && aktiv(f, sw) ? sw : nullptr;
}

template <class T>
T* fensterIn(QMdiSubWindow* sw)
{
    return sw ? qobject_cast<T*>(sw->widget()) : nullptr;
}

ui::TDBCombo* kontoFeld(buchung::Buchungsmaske& b, const char* name) { return b.findChild<ui::TDBCombo*>(QString::fromLatin1(name)); }

// The input of a master data field the user types into, all of its text chosen.
void feldTippen(stamm::StammMaske& s, const char* feld, const QString& text)
{
    auto* e = qobject_cast<QLineEdit*>(s.feld(QString::fromLatin1(feld)));
    ASSERT_NE(e, nullptr) << feld;
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    zeichenTippen(e, text);
}

int zeileVon(stamm::StammMaske& s, const QString& schluessel)
{
    for (int z = 0; z < s.zeilenAnzahl(); ++z)
        if (s.zeilenSchluessel(z) == schluessel) return z;
    return -1;
}

// A new account in the accounts window: "Neu" by F9, number and name, F9 saves.
void kontoAnlegen(stamm::StammMaske& s, const QString& nr, const QString& name)
{
    taste(Qt::Key_F9);
    ASSERT_TRUE(s.neueingabe());
    feldTippen(s, "KontoNr", nr);
    taste(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), s.feld(QStringLiteral("Bezeichnung")));
    zeichenTippen(QApplication::focusWidget(), name);
    taste(Qt::Key_F9);
    ASSERT_FALSE(s.eingabemodus());
}

// An account renamed in the accounts window: its row chosen, Enter opens it, F9 saves.
void kontoUmbenennen(stamm::StammMaske& s, const QString& nr, const QString& name)
{
    s.zeileSetzen(zeileVon(s, nr));
    ASSERT_EQ(s.zeilenSchluessel(s.aktuelleZeile()), nr);
    s.liste()->setFocus();
    taste(Qt::Key_Return);
    ASSERT_TRUE(s.eingabemodus());
    feldTippen(s, "Bezeichnung", name);
    taste(Qt::Key_F9);
    ASSERT_FALSE(s.eingabemodus());
}

QVariant sqlWert(const QString& sql)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

void foto(MDIForm1& f, const QString& name)
{
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        f.grab().save(QDir(ordner).filePath(QStringLiteral("Wiederaktivierung_") + name + QStringLiteral(".png")));
}

// "Buchen", F9, Esc (the account lists exist); "Konten", account 6666 made; "Buchen" again: an
// entry finds the account. With the entry open and its Ausgangskonto chosen, over to the accounts
// by the "Fenster" menu, 6667 made and 6666 renamed, back the same way: 6666 stays chosen and
// changed under its new name, and 6667 is offered.
TEST_F(Wiederaktivierung, EinKontoAusDenKontenStehtBeimZurueckholenInDerBuchungsmaske)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> buchen = geoeffnet(f, [&] { return perFunktionsleiste(f, "BuchenBearbeiten"); });
    auto* b = fensterIn<buchung::Buchungsmaske>(buchen);
    ASSERT_NE(b, nullptr);
    taste(Qt::Key_F9);
    ASSERT_TRUE(b->eingabemodus());
    taste(Qt::Key_Escape);
    ASSERT_FALSE(b->eingabemodus());

    const QPointer<QMdiSubWindow> konten = geoeffnet(f, [&] { return perFunktionsleiste(f, "StammdatenKonten"); });
    auto* s = fensterIn<stamm::StammMaske>(konten);
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(kontoAnlegen(*s, QStringLiteral("6666"), QStringLiteral("Neu6")));

    ASSERT_TRUE(perFunktionsleiste(f, "BuchenBearbeiten"));
    ASSERT_TRUE(aktiv(f, buchen));
    taste(Qt::Key_F9);
    ASSERT_TRUE(b->eingabemodus());
    ui::TDBCombo* ausgang = kontoFeld(*b, "KontoAusgang");
    taste(Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), ausgang->editFeld());
    QTest::keyClicks(ausgang->editFeld(), QStringLiteral("6666"));
    EXPECT_EQ(ausgang->Text(), QStringLiteral("6666 Neu6"));
    taste(Qt::Key_Tab);
    EXPECT_EQ(ausgang->BoundText().toString(), QStringLiteral("6666"));
    ASSERT_TRUE(ausgang->DataChanged());

    ASSERT_TRUE(perFenstermenue(f, konten));
    ASSERT_TRUE(aktiv(f, konten));
    ASSERT_NO_FATAL_FAILURE(kontoAnlegen(*s, QStringLiteral("6667"), QStringLiteral("Neu7")));
    ASSERT_NO_FATAL_FAILURE(kontoUmbenennen(*s, QStringLiteral("6666"), QStringLiteral("Neu6 Bank")));

    ASSERT_TRUE(perFenstermenue(f, buchen));
    ASSERT_TRUE(aktiv(f, buchen));
    EXPECT_TRUE(b->eingabemodus());
    EXPECT_EQ(ausgang->BoundText().toString(), QStringLiteral("6666"));
    EXPECT_EQ(ausgang->Text(), QStringLiteral("6666 Neu6 Bank"));
    EXPECT_TRUE(ausgang->DataChanged());
    ui::TDBCombo* gegen = kontoFeld(*b, "KontoGegen");
    taste(Qt::Key_G, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), gegen->editFeld());
    QTest::keyClicks(gegen->editFeld(), QStringLiteral("6667"));
    EXPECT_EQ(gegen->Text(), QStringLiteral("6667 Neu7"));
    foto(f, QStringLiteral("Buchungsmaske"));
    taste(Qt::Key_Escape);
    EXPECT_FALSE(b->eingabemodus());
}

// The templates: over to the accounts, 1400 (the first template's Ausgangskonto) renamed and 1420
// made, back by the "Fenster" menu: the template shows 1400's new name and offers 1420. Then with
// the template open and another Gegenkonto chosen, 8010 renamed and 8020 made, back by the menu:
// the choice stays, under its new name, and F9 stores it.
TEST_F(Wiederaktivierung, VorlagenZeigenKontenAusDenKontenBeimZurueckholen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> vorlagen = geoeffnet(f, [&] { return perMenue(f, "StammdatenVorlagen"); });
    auto* v = fensterIn<stamm::StammMaske>(vorlagen);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->zeilenSchluessel(v->aktuelleZeile()), QStringLiteral("1"));
    auto* ausgang = qobject_cast<QComboBox*>(v->feld(QStringLiteral("Ausgangskonto")));
    auto* gegen = qobject_cast<QComboBox*>(v->feld(QStringLiteral("Gegenkonto")));
    ASSERT_TRUE(ausgang && gegen);
    ASSERT_EQ(ausgang->currentText(), QStringLiteral("1400 Forderungen Hausgeld"));

    const QPointer<QMdiSubWindow> konten = geoeffnet(f, [&] { return perFunktionsleiste(f, "StammdatenKonten"); });
    auto* s = fensterIn<stamm::StammMaske>(konten);
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(kontoUmbenennen(*s, QStringLiteral("1400"), QStringLiteral("Forderungen Hausgeld WEG")));
    ASSERT_NO_FATAL_FAILURE(kontoAnlegen(*s, QStringLiteral("1420"), QStringLiteral("Forderungen Garagen")));

    ASSERT_TRUE(perFenstermenue(f, vorlagen));
    ASSERT_TRUE(aktiv(f, vorlagen));
    EXPECT_EQ(ausgang->currentText(), QStringLiteral("1400 Forderungen Hausgeld WEG"));
    EXPECT_GE(ausgang->findData(QStringLiteral("1420")), 0);

    v->liste()->setFocus();
    taste(Qt::Key_Return);
    ASSERT_TRUE(v->eingabemodus());
    QTest::mouseClick(gegen, Qt::LeftButton);
    if (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == gegen; }, 2000));
    QTest::keyClicks(gegen, QStringLiteral("8010"));
    ASSERT_EQ(gegen->currentData().toString(), QStringLiteral("8010"));

    ASSERT_TRUE(perFenstermenue(f, konten));
    ASSERT_TRUE(aktiv(f, konten));
    ASSERT_NO_FATAL_FAILURE(kontoUmbenennen(*s, QStringLiteral("8010"), QStringLiteral("Zuführung Rücklage")));
    ASSERT_NO_FATAL_FAILURE(kontoAnlegen(*s, QStringLiteral("8020"), QStringLiteral("Sonstige Einnahmen")));

    ASSERT_TRUE(perMenue(f, "StammdatenVorlagen"));
    ASSERT_TRUE(aktiv(f, vorlagen));
    EXPECT_TRUE(v->eingabemodus());
    EXPECT_EQ(gegen->currentData().toString(), QStringLiteral("8010"));
    EXPECT_EQ(gegen->currentText(), QStringLiteral("8010 Zuführung Rücklage"));
    EXPECT_GE(gegen->findData(QStringLiteral("8020")), 0);
    foto(f, QStringLiteral("Vorlagen"));
    taste(Qt::Key_F9);
    EXPECT_FALSE(v->eingabemodus());
    EXPECT_EQ(sqlWert(QStringLiteral("SELECT Gegenkonto FROM Buchungsvorlagen WHERE Nr = 1")).toString(), QStringLiteral("8010"));
}

// The accounts on 1200's year values; a booking on 1200 in December posted in the booking window;
// back by the function bar: the year values read as stored now, as a window opened afresh shows them.
TEST_F(Wiederaktivierung, KontenZeigenDieJahreswerteWieGespeichertBeimZurueckholen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> konten = geoeffnet(f, [&] { return perFunktionsleiste(f, "StammdatenKonten"); });
    auto* s = fensterIn<stamm::StammMaske>(konten);
    ASSERT_NE(s, nullptr);
    s->zeileSetzen(zeileVon(*s, QStringLiteral("1200")));
    auto* tabs = s->findChild<QTabWidget*>(QStringLiteral("TabOne1"));
    auto* grid = s->findChild<QTableWidget*>(QStringLiteral("TDBGrid2_0"));
    ASSERT_TRUE(tabs && grid);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_TRUE(grid->isVisible());
    const auto werte = [](QTableWidget* g) {
        QStringList w;
        for (int z = 0; z < g->rowCount(); ++z)
            for (int sp = 0; sp < g->columnCount(); ++sp) w << (g->item(z, sp) ? g->item(z, sp)->text() : QString());
        return w;
    };
    const QStringList vorher = werte(grid);

    const QPointer<QMdiSubWindow> buchen = geoeffnet(f, [&] { return perFunktionsleiste(f, "BuchenBearbeiten"); });
    auto* b = fensterIn<buchung::Buchungsmaske>(buchen);
    ASSERT_NE(b, nullptr);
    taste(Qt::Key_F9);
    ASSERT_TRUE(b->eingabemodus());
    // Each field clicked and typed into, as the user fills a booking by the mouse.
    const auto feld = [&](const char* name, const QString& text) {
        QWidget* w = b->findChild<QWidget*>(QString::fromLatin1(name));
        QLineEdit* e = nullptr;
        if (auto* c = qobject_cast<ui::TDBCombo*>(w)) e = c->editFeld();
        else if (auto* n = qobject_cast<ui::TDBNumber*>(w)) e = n->editFeld();
        else if (auto* d = qobject_cast<ui::TDBDate*>(w)) e = d->editFeld();
        ASSERT_NE(e, nullptr) << name;
        QTest::mouseClick(e, Qt::LeftButton);
        // A number or date input takes the focus itself, its edit line with it.
        const auto fokus = [&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == e || f->isAncestorOf(e));
        };
        ASSERT_TRUE(QTest::qWaitFor(fokus, 2000)) << name;
        e->selectAll();
        zeichenTippen(QApplication::focusWidget(), text);
    };
    feld("TDBDate1", QStringLiteral("15.12.2026"));
    feld("VorlageText", QStringLiteral("Zinsgutschrift"));
    feld("KontoAusgang", QStringLiteral("1200"));
    feld("KontoGegen", QStringLiteral("8900"));
    feld("TDBNumber1_0", QStringLiteral("250,00"));
    taste(Qt::Key_F9);
    ASSERT_EQ(sqlWert(QStringLiteral("SELECT Count(*) FROM Journal WHERE Buchungstext = 'Zinsgutschrift' AND Ausgangskonto = '1200'")).toInt(), 1)
        << antworten->texte().join(u'|').toStdString();
    // Saved, the window goes on to the next booking as the sample's options have it: left unsaved.
    taste(Qt::Key_Escape);
    ASSERT_FALSE(b->eingabemodus());

    ASSERT_TRUE(perFunktionsleiste(f, "StammdatenKonten"));
    ASSERT_TRUE(aktiv(f, konten));
    foto(f, QStringLiteral("Jahreswerte"));
    stamm::StammMaske frisch(stamm::ArtKonten);
    frisch.zeileSetzen(zeileVon(frisch, QStringLiteral("1200")));
    const QStringList gespeichert = werte(frisch.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_0")));
    ASSERT_NE(gespeichert, vorher);
    EXPECT_EQ(werte(grid), gespeichert);
}

} // namespace wiederaktivierung
