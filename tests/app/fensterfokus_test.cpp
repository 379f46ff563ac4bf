// A work window takes the keys as soon as it is there: opened by the function bar, by the menu by
// keys or from another window, and brought back by the "Fenster" menu, by Ctrl+F6, by a click or
// by its command again. The focus stands on the control the window gives it (its list, its first
// input) or on the one that had it when the window was left, the band names that control, and the
// next key reaches it: a list's row moves, Enter goes on as the window's rules say.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "tastenhilfe.h"
#include "listen/window/stammtabellen.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "stamm/window/stammmaske.h"
#include "abrechnung/window/abrechnungsfenster.h"
#include "core/mandant.h"
#include "platform/db/database.h"
#include "platform/vb/fehler.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/tdbgrid.h"
#include "support/modalschleife.h"

// A namespace of its own: the program is built in bundles of files.
namespace fensterfokus {

using hauptfenster::MDIForm1;

class Fensterfokus : public fensterliste::Beispielmandant {
protected:
    void SetUp() override
    {
        Beispielmandant::SetUp();
        zurueck = ui::setResponder(std::make_unique<fensterliste::StatusImBand>(*antworten));
        // No key of the sweep opens a dialog; one that opens all the same is named and closed.
        waechter.setInterval(100);
        QObject::connect(&waechter, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            dialoge << fensterliste::dialogName(m);
            m->close();
        });
        waechter.start();
    }
    void TearDown() override
    {
        waechter.stop();
        EXPECT_EQ(dialoge, QStringList());
        ui::setResponder(std::move(zurueck));
        Beispielmandant::TearDown();
    }
    std::unique_ptr<ui::Responder> zurueck;
    QTimer waechter;
    QStringList dialoge;
};
using Fensterrueckkehr = Fensterfokus;

// Where a window puts the focus when it opens, and what the band then says: the control by its
// name (it or the control around it), the band's text. The lists of figures worked out (BWA, SuSa,
// standing bookings, balances) show them in their second grid.
struct Erwartung {
    const char* werkzeug;
    const char* control;
    const char* band;
    // The band when the window comes back to the control it opened on, where that differs: a
    // chart says nothing of its own on focus ("Aktuelle Grafik 1" is the chart's choice as it opens).
    const char* zurueck = nullptr;
};
const Erwartung kErwartet[] = {
    {"BuchenBearbeiten", "TDBGrid1", "Blättern in den Buchungen, Ändern per<ENTER>/Doppelklick"},
    {"StammdatenKonten", "TDBGrid1", "Blättern in den Daten, Ändern per<ENTER>/Doppelklick"},
    {"StammdatenVorlagen", "TDBGrid1", "Blättern in den Daten, Ändern per<ENTER>/Doppelklick"},
    {"OPPersonenkonten", "TDBGrid1", "Blättern in den Daten, Ändern per<ENTER>/Doppelklick"},
    {"OPVorgang", "TDBGrid1", "Blättern in den Daten, Ändern per<ENTER>/Doppelklick"},
    // The client record's window shows no list: its tab strip takes the keys.
    {"StammdatenMandantenAllgemein", "TabOne1", "Allgemeine Verwalter-/Mandantenangaben"},
    {"StammdatenGebäude", "TDBGrid1", "Vorhandene Gebäude"},
    {"AuswertenAbrechnung", "TDBDate1_0", "Abrechnungsdatum Von-Angabe"},
    {"AuswertenWirtschaftsplan", "C1Tab1", "Wechsel der Abrechnungsform"},
    {"AuswertenRücklagen", "TDBDate1_0", "Abrechnungsdatum Von-Angabe"},
    {"AuswertenWohnungsliste", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"AuswertenKontenplan", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"AuswertenVorlagenliste", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"AuswertenJournal", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"AuswertenBWA", "TDBGrid2", "Diese Daten sind ermittelt worden"},
    {"AuswertenSuSa", "TDBGrid2", "Diese Daten sind ermittelt worden"},
    {"BuchenHochzählautomatik", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"BuchenDauerbuchungen", "TDBGrid2", "Diese Daten sind ermittelt worden"},
    {"OPAdressenliste", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"OPSaldenlisten", "TDBGrid2", "Diese Daten sind ermittelt worden"},
    {"OPListe", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"OPRechnungsbuch", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"OPMahnwesen", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"OPZahlungsverkehr", "TDBGrid1", "Blättern in den vorhandenen Daten"},
    {"AuswertenKontoblatt", "TDBGrid1", "Vorhandene Konten"},
    {"OPKontoblatt", "TDBGrid1", "Vorhandene Konten"},
    {"AuswertenEA", "VtChart1_0", "Aktuelle Grafik 1", "Bereit"},
    {"StammdatenGebäude.Grafik", "VtChart1", "Bereit"},
};

const Erwartung* erwartung(const QString& werkzeug)
{
    for (const Erwartung& e : kErwartet)
        if (werkzeug == QString::fromUtf8(e.werkzeug)) return &e;
    return nullptr;
}

QString band(MDIForm1& f)
{
    auto* l = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    return l ? l->text() : QString();
}

// The control that has the focus, as the user sees it: named by itself or by the control it is part of.
QString beschreiben(QWidget* w)
{
    if (!w) return QStringLiteral("kein Fokus");
    QStringList teile;
    QWidget* k = w;
    for (; k && !qobject_cast<QMdiSubWindow*>(k); k = k->parentWidget())
        teile << QString::fromLatin1(k->metaObject()->className()) + (k->objectName().isEmpty() ? QString() : u' ' + k->objectName());
    if (k) teile << u'"' + k->windowTitle() + u'"';
    return teile.join(QStringLiteral(" in "));
}

// One control: the widget itself or a part of it (a chart's view, a combo's edit).
bool gleicherControl(const QWidget* a, const QWidget* b)
{
    return a && b && (a == b || a->isAncestorOf(b) || b->isAncestorOf(a));
}

// The focus on a control of the window, not on the window itself or elsewhere.
bool fokusAufControl(QMdiSubWindow* sw)
{
    QWidget* f = QApplication::focusWidget();
    return f && sw && sw->widget() && f != sw->widget() && sw->widget()->isAncestorOf(f) && f->isVisible() && f->isEnabled();
}

// A control of the window by its name; a list window's two grids by its own.
QWidget* control(QMdiSubWindow* sw, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* liste = qobject_cast<listen::StammTabellen*>(sw->widget())) {
        if (n == u"TDBGrid1") return liste->TDBGrid1;
        if (n == u"TDBGrid2") return liste->TDBGrid2;
    }
    return sw->widget()->findChild<QWidget*>(n);
}

bool fokusIn(QMdiSubWindow* sw, const char* name)
{
    QWidget* c = control(sw, name);
    QWidget* f = QApplication::focusWidget();
    return c && f && (c == f || c->isAncestorOf(f));
}

ui::TDBGrid* gridMitFokus()
{
    for (QWidget* k = QApplication::focusWidget(); k; k = k->parentWidget())
        if (auto* g = qobject_cast<ui::TDBGrid*>(k)) return g;
    return nullptr;
}

// A key as the keyboard gives it: to the control with the focus, whatever that is.
void taste(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    // A menu that closed hands the keyboard back to the main window a moment later.
    (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 2000);
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (w) QTest::keyClick(w, k, m);
}

// Down in a list with rows below moves its row; a list that has none shows the key changed nothing.
// Empty when the key was taken as it should be.
QString abwaertsBewegt(QMdiSubWindow* sw)
{
    ui::TDBGrid* g = gridMitFokus();
    if (!g) return {};
    QTableView* v = g->ansicht();
    const int zeilen = v->model() ? v->model()->rowCount() : 0;
    const int vorher = v->currentIndex().row();
    if (zeilen < 2 || vorher + 1 >= zeilen) return {};
    taste(Qt::Key_Down);
    (void)QTest::qWaitFor([&] { return v->currentIndex().row() != vorher; }, 1000);
    // A row of merged cells (the open items' list) is passed as one.
    if (v->currentIndex().row() <= vorher)
        return QStringLiteral("Pfeil ab bewegt die Zeile nicht (%1 → %2)").arg(vorher).arg(v->currentIndex().row());
    if (!fokusAufControl(sw) || gridMitFokus() != g) return QStringLiteral("Pfeil ab nimmt den Fokus aus der Liste: ") + beschreiben(QApplication::focusWidget());
    return {};
}

// The window's first key after the rows: in a list Enter goes to the first selection (Part of the
// list windows), in the master data Enter opens the row for changing; Esc then leaves the change.
QString enterNachDenZeilen(QMdiSubWindow* sw, const QString& werkzeug)
{
    QWidget* fenster = sw->widget();
    const QString klasse = QString::fromLatin1(fenster->metaObject()->className());
    if (!gridMitFokus()) return {};
    if (klasse == u"listen::StammTabellen") {
        auto* auswahl = fenster->findChild<QWidget*>(QStringLiteral("Combo1_0"));
        if (!auswahl || !auswahl->isVisible() || !auswahl->isEnabled()) return {};
        taste(Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return fokusIn(sw, "Combo1_0"); }, 1000);
        if (!fokusIn(sw, "Combo1_0")) return QStringLiteral("Enter erreicht die erste Auswahl nicht: ") + beschreiben(QApplication::focusWidget());
        const QString text = band(*hauptfenster::hauptfenster());
        if (text == u"Bereit" || text.startsWith(u"Blättern") || text.startsWith(u"Diese Daten"))
            return QStringLiteral("das Band nennt die Auswahl nicht: ") + text;
        return {};
    }
    if (klasse == u"stamm::StammMaske" && werkzeug != u"OPVorgang") {
        ui::TDBGrid* g = gridMitFokus();
        taste(Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return !gridMitFokus(); }, 1000);
        if (gridMitFokus() == g) return QStringLiteral("Enter öffnet die Zeile nicht zum Ändern");
        taste(Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return gridMitFokus() == g; }, 1000);
        if (gridMitFokus() != g) return QStringLiteral("Esc führt nicht in die Liste zurück: ") + beschreiben(QApplication::focusWidget());
    }
    return {};
}

// The next key reaches the control with the focus: in a list with rows below Down moves the row,
// elsewhere Tab moves on and Shift+Tab comes back.
QString tasteErreicht(QMdiSubWindow* sw)
{
    if (ui::TDBGrid* g = gridMitFokus()) {
        QTableView* v = g->ansicht();
        if (v->model() && v->currentIndex().row() + 1 < v->model()->rowCount()) return abwaertsBewegt(sw);
        // One row: the arrows move along it.
        const QModelIndex i = v->currentIndex();
        int rechts = i.column() + 1;
        while (v->model() && rechts < v->model()->columnCount() && v->isColumnHidden(rechts)) ++rechts;
        if (!i.isValid() || rechts >= v->model()->columnCount()) return {};
        taste(Qt::Key_Right);
        if (v->currentIndex().column() == i.column()) return QStringLiteral("Pfeil rechts bewegt die Spalte nicht");
        taste(Qt::Key_Left);
        return {};
    }
    // A tab strip turns its pages by the arrows; one page alone has nothing to turn to.
    if (auto* reiter = qobject_cast<QTabBar*>(QApplication::focusWidget())) {
        if (reiter->count() < 2) return {};
        const int vorher = reiter->currentIndex();
        taste(vorher + 1 < reiter->count() ? Qt::Key_Right : Qt::Key_Left);
        if (reiter->currentIndex() == vorher) return QStringLiteral("Pfeil wechselt die Seite nicht");
        taste(vorher + 1 < reiter->count() ? Qt::Key_Left : Qt::Key_Right);
        return {};
    }
    const QPointer<QWidget> vorher = QApplication::focusWidget();
    taste(Qt::Key_Tab);
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != vorher.data(); }, 1000);
    if (QApplication::focusWidget() == vorher.data() || !fokusAufControl(sw))
        return QStringLiteral("Tab geht nicht weiter: ") + beschreiben(QApplication::focusWidget());
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == vorher.data(); }, 1000);
    return {};
}

void allesSchliessen(MDIForm1& f)
{
    // Nothing of the main window's menus left open or holding the keys.
    tastenhilfe::menueSchliessen(f);
    if (QApplication::focusWidget() == f.menuBar()) QTest::keyClick(f.menuBar(), Qt::Key_Escape);
    for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) w->close();
    (void)QTest::qWaitFor([&] { return f.mdiArea()->subWindowList().isEmpty(); }, 3000);
    QTest::qWait(20);
}

// The new window that opened on `ausloesen`, found as the active one once its frame is there; none
// when ausloesen found no way to open it.
QPointer<QMdiSubWindow> neuesFenster(MDIForm1& f, const std::function<bool()>& ausloesen)
{
    QMdiArea* mdi = f.mdiArea();
    const qsizetype vorher = mdi->subWindowList().size();
    if (!ausloesen()) return nullptr;
    (void)QTest::qWaitFor([&] { return mdi->subWindowList().size() > vorher && mdi->activeSubWindow(); }, 5000);
    QMdiSubWindow* neu = mdi->subWindowList().size() > vorher ? mdi->activeSubWindow() : nullptr;
    // The menu that ran the command gives the keyboard back to the main window a moment later.
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &f && QApplication::activePopupWidget() == nullptr; }, 2000);
    return neu;
}

// The mouse out of the way of a menu that opens, which would otherwise choose the entry under it.
void mausBeiseite(MDIForm1& f)
{
    QCursor::setPos(f.mapToGlobal(QPoint(f.width() - 4, f.height() - 4)));
}

// A menu title of the main window opened by the keys: on a fresh start by its Alt key; with a
// work window open, whose tools may have the same key, by Alt alone and the arrows, as the user
// does there.
bool menuetitelOeffnen(MDIForm1& f, QAction* titel)
{
    // The keyboard back with the main window from the last menu, as it is when the user goes on.
    (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == f.windowHandle() && !QApplication::activePopupWidget(); }, 2000);
    mausBeiseite(f);
    const QKeySequence alt = QKeySequence::mnemonic(titel->text());
    if (f.mdiArea()->subWindowList().isEmpty() && !alt.isEmpty()) {
        taste(Qt::Key(alt[0].key()), Qt::AltModifier);
    } else {
        taste(Qt::Key_Alt);
        QMenuBar* leiste = f.menuBar();
        for (int i = 0; i < 10 && leiste->activeAction() != titel; ++i) QTest::keyClick(leiste, Qt::Key_Right);
        if (leiste->activeAction() != titel) {
            tastenhilfe::menueSchliessen(f);
            return false;
        }
        QTest::keyClick(leiste, Qt::Key_Down);
    }
    if (!tastenhilfe::popupAbwarten()) return false;
    auto* menue = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup());
    if (menue && titel->menu() == menue) return true;
    tastenhilfe::menueSchliessen(f);
    return false;
}

// In the open menu, Down until the entry is chosen, then Enter.
bool eintragWaehlen(MDIForm1& f, const std::function<bool(QAction*)>& gesucht)
{
    auto* menue = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup());
    const auto gewaehlt = [&] { return menue && menue->activeAction() && gesucht(menue->activeAction()); };
    for (int i = 0; menue && i < 40 && !gewaehlt(); ++i) QTest::keyClick(menue, Qt::Key_Down);
    if (!gewaehlt()) {
        tastenhilfe::menueSchliessen(f);
        return false;
    }
    QTest::keyClick(menue, Qt::Key_Return);
    return true;
}

// The entry of a tool chosen in the main window's menu by the keys alone; false when the menu has
// no such entry.
bool perMenuetasten(MDIForm1& f, const QString& werkzeug)
{
    // The menus fill their entries anew as they open: an entry is known by its tool's name.
    const auto hat = [&](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->objectName() == werkzeug) return true;
        return false;
    };
    QAction* titel = nullptr;
    for (QAction* t : f.menuBar()->actions())
        if (t->menu() && hat(t->menu())) titel = t;
    return titel && menuetitelOeffnen(f, titel) && eintragWaehlen(f, [&](QAction* a) { return a->objectName() == werkzeug; });
}

// The "Fenster" menu, which has no key of its own, the window chosen there by its caption.
bool perFenstermenue(MDIForm1& f, QMdiSubWindow* sw)
{
    QAction* titel = nullptr;
    for (QAction* t : f.menuBar()->actions())
        if (t->menu() && t->text() == u"Fenster") titel = t;
    const QString name = u' ' + sw->windowTitle();
    return titel && menuetitelOeffnen(f, titel) && eintragWaehlen(f, [&](QAction* a) { return a->text().endsWith(name); });
}

// An entry of the "Fenster" menu itself, by its tool's name.
bool perFenstermenueEintrag(MDIForm1& f, const char* werkzeug)
{
    QAction* titel = nullptr;
    for (QAction* t : f.menuBar()->actions())
        if (t->menu() && t->text() == u"Fenster") titel = t;
    const QString name = QString::fromLatin1(werkzeug);
    return titel && menuetitelOeffnen(f, titel) && eintragWaehlen(f, [&](QAction* a) { return a->objectName() == name; });
}

using tastenhilfe::perFunktionsleiste;

// What a window shows once it opened: the focus on its control, the band naming it, the keys reaching it.
QStringList geoeffnetPruefen(MDIForm1& f, QMdiSubWindow* sw, const QString& werkzeug)
{
    QStringList fehler;
    const Erwartung* e = erwartung(werkzeug);
    (void)QTest::qWaitFor([&] { return fokusAufControl(sw) && (!e || fokusIn(sw, e->control)); }, 2000);
    if (!fokusAufControl(sw)) return {QStringLiteral("Fokus nicht auf einem Feld des Fensters: ") + beschreiben(QApplication::focusWidget())};
    if (!e) return {QStringLiteral("keine Erwartung")};
    if (!fokusIn(sw, e->control)) fehler << QStringLiteral("Fokus auf ") + beschreiben(QApplication::focusWidget());
    if (band(f) != QString::fromUtf8(e->band)) fehler << QStringLiteral("Band \"") + band(f) + u'"';
    if (const QString r = abwaertsBewegt(sw); !r.isEmpty()) fehler << r;
    if (const QString r = enterNachDenZeilen(sw, werkzeug); !r.isEmpty()) fehler << r;
    return fehler;
}

// Every work window opened by the menu by keys, those on the function bar by their button too, on
// a fresh start with nothing open and with the journal open behind.
TEST_F(Fensterfokus, EinFensterNimmtNachDemOeffnenDieTasten)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList geprueft, fehler;
    // A window not on the function bar is not opened by it; every one is opened by the menu.
    const auto pruefen = [&](const QString& wie, const QString& werkzeug, const std::function<bool()>& weg) {
        bool angestossen = false;
        const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return angestossen = weg(); });
        const QString name = werkzeug + QStringLiteral(" (") + wie + u')';
        if (!angestossen) {
            if (wie != u"Funktionsleiste") fehler << name + QStringLiteral(": nicht zu erreichen");
            return;
        }
        if (!sw) {
            fehler << name + QStringLiteral(": kein Fenster");
            return;
        }
        geprueft << name;
        // For review: the main window as the window opened, with the band: TORVALA_BILDSCHIRMFOTOS=<folder>.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
            (void)QTest::qWaitFor([&] { return fokusAufControl(sw); }, 2000);
            f.grab().save(QDir(ordner).filePath(QStringLiteral("Fensterfokus_") + werkzeug + u'_' + wie + QStringLiteral(".png")));
        }
        for (const QString& r : geoeffnetPruefen(f, sw, werkzeug)) fehler << name + QStringLiteral(": ") + r;
    };
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        if (!e.werkzeug.isEmpty() || e.weg || !erwartung(e.name)) continue;
        SCOPED_TRACE(e.name.toStdString());
        pruefen(QStringLiteral("Menü per Tasten"), e.name, [&] { return perMenuetasten(f, e.name); });
        allesSchliessen(f);
        pruefen(QStringLiteral("Funktionsleiste"), e.name, [&] { return perFunktionsleiste(f, e.name); });
        allesSchliessen(f);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // With the journal open behind, whose rows a key must not reach.
    const QString journal = QStringLiteral("AuswertenJournal");
    for (const char* werkzeug : {"AuswertenSuSa", "StammdatenKonten", "AuswertenKontenplan"}) {
        const QString name = QString::fromUtf8(werkzeug);
        ASSERT_TRUE(neuesFenster(f, [&] { return perMenuetasten(f, journal); }));
        pruefen(QStringLiteral("Journal dahinter"), name, [&] { return perMenuetasten(f, name); });
        allesSchliessen(f);
    }
    // The chart of the building window, opened from it, and a booking opened from the journal by
    // a double click.
    {
        const QPointer<QMdiSubWindow> haus = neuesFenster(f, [&] { return perMenuetasten(f, QStringLiteral("StammdatenGebäude")); });
        ASSERT_TRUE(haus);
        const fensterliste::Fenster grafik = [] {
            for (const fensterliste::Fenster& e : fensterliste::alle())
                if (e.name == u"StammdatenGebäude.Grafik") return e;
            return fensterliste::Fenster{};
        }();
        ASSERT_TRUE(grafik.weg);
        pruefen(QStringLiteral("aus dem Gebäudefenster"), grafik.name, [&] {
            grafik.weg(haus->widget());
            return true;
        });
        allesSchliessen(f);
    }
    {
        const QPointer<QMdiSubWindow> liste = neuesFenster(f, [&] { return perMenuetasten(f, journal); });
        ASSERT_TRUE(liste);
        auto* g = qobject_cast<ui::TDBGrid*>(control(liste, "TDBGrid1"));
        ASSERT_NE(g, nullptr);
        QTableView* v = g->ansicht();
        ASSERT_TRUE(v->currentIndex().isValid());
        pruefen(QStringLiteral("Doppelklick im Journal"), QStringLiteral("BuchenBearbeiten"), [&] {
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->currentIndex()).center());
            return true;
        });
        allesSchliessen(f);
    }
    // The booking, master data, building, settlement, list, account sheet and chart windows.
    EXPECT_GE(geprueft.size(), 40) << geprueft.join(u'\n').toStdString();
    EXPECT_EQ(fehler, QStringList());
}

// Every work window left for another and brought back: by the "Fenster" menu, by Ctrl+F6, by a
// click on its frame and by its own command again. The focus comes back to the control the user
// left it on (here after a key moved it), the band names it (after the command again it is idle,
// as the main window's reuse of a window leaves it), and the next key reaches it.
TEST_F(Fensterrueckkehr, EinFensterNimmtZurueckgeholtDieTasten)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    QStringList geprueft, fehler;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        if (!e.werkzeug.isEmpty() || e.weg || !erwartung(e.name)) continue;
        SCOPED_TRACE(e.name.toStdString());
        const QString anderes = e.name == u"AuswertenJournal" ? QStringLiteral("BuchenBearbeiten") : QStringLiteral("AuswertenJournal");
        const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return perMenuetasten(f, e.name); });
        if (!sw) {
            fehler << e.name + QStringLiteral(": kein Fenster");
            continue;
        }
        const Erwartung* erwartet = erwartung(e.name);
        (void)QTest::qWaitFor([&] { return fokusAufControl(sw) && fokusIn(sw, erwartet->control); }, 2000);
        // In a list the user goes on to its first selection; elsewhere the window is left where it opened.
        (void)enterNachDenZeilen(sw, e.name);
        const QPointer<QWidget> verlassen = QApplication::focusWidget();
        const QString bandVorher = erwartet->zurueck && fokusIn(sw, erwartet->control) ? QString::fromUtf8(erwartet->zurueck) : band(f);
        const QPointer<QMdiSubWindow> zweites = neuesFenster(f, [&] { return perMenuetasten(f, anderes); });
        if (!zweites || !verlassen || !sw->isAncestorOf(verlassen)) {
            fehler << e.name + QStringLiteral(": ") + (zweites ? QStringLiteral("kein Feld verlassen: ") + beschreiben(verlassen) : QStringLiteral("kein zweites Fenster"));
            allesSchliessen(f);
            continue;
        }
        struct Weg {
            const char* name;
            std::function<bool()> zurueck;
            bool bandLeer;
        };
        const Weg wege[] = {
            {"Fenster-Menü", [&] { return perFenstermenue(f, sw); }, false},
            {"Strg+F6", [&] {
                 taste(Qt::Key_F6, Qt::ControlModifier);
                 return true;
             }, false},
            {"Klick", [&] {
                 // Side by side by the "Fenster" menu, so the frame is there to click; the window
                 // in front keeps the keys where they were as the windows are arranged.
                 const QPointer<QWidget> vorn = QApplication::focusWidget();
                 if (!perFenstermenueEintrag(f, "miNebeneinander")) return false;
                 (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == vorn.data() && !sw->isMaximized(); }, 2000);
                 if (QApplication::focusWidget() != vorn.data())
                     fehler << e.name + QStringLiteral(": nebeneinander angeordnet, Fokus im vorderen Fenster auf ")
                                   + beschreiben(QApplication::focusWidget()) + QStringLiteral(" statt ") + beschreiben(vorn);
                 QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(sw->width() / 2, 6));
                 return true;
             }, false},
            {"Befehl nochmal", [&] { return perMenuetasten(f, e.name); }, true},
        };
        for (const Weg& weg : wege) {
            // Away to the other window, then back.
            mdi->setActiveSubWindow(zweites);
            (void)QTest::qWaitFor([&] { return fokusAufControl(zweites); }, 2000);
            const qsizetype offen = mdi->subWindowList().size();
            if (!weg.zurueck()) {
                fehler << e.name + QStringLiteral(": ") + QString::fromUtf8(weg.name) + QStringLiteral(" nicht möglich");
                continue;
            }
            const QString name = e.name + QStringLiteral(" (") + QString::fromUtf8(weg.name) + u')';
            // A command that opens a window of its kind anew each time has nothing to bring back (the
            // menu runs its entry before its key returns).
            if (weg.bandLeer && mdi->subWindowList().size() > offen) {
                if (QMdiSubWindow* neu = mdi->activeSubWindow(); neu && neu != sw && neu != zweites) neu->close();
                (void)QTest::qWaitFor([&] { return mdi->subWindowList().size() == offen; }, 3000);
                continue;
            }
            (void)QTest::qWaitFor([&] { return mdi->activeSubWindow() == sw.data() && gleicherControl(QApplication::focusWidget(), verlassen); }, 2000);
            geprueft << name;
            if (mdi->activeSubWindow() != sw.data()) {
                fehler << name + QStringLiteral(": nicht zurück");
                continue;
            }
            if (!gleicherControl(QApplication::focusWidget(), verlassen)) {
                fehler << name + QStringLiteral(": Fokus auf ") + beschreiben(QApplication::focusWidget()) + QStringLiteral(" statt ")
                              + beschreiben(verlassen);
                continue;
            }
            const QString soll = weg.bandLeer ? QStringLiteral("Bereit") : bandVorher;
            if (band(f) != soll) fehler << name + QStringLiteral(": Band \"") + band(f) + QStringLiteral("\" statt \"") + soll + u'"';
            if (const QString r = tasteErreicht(sw); !r.isEmpty()) fehler << name + QStringLiteral(": ") + r;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        allesSchliessen(f);
    }
    EXPECT_GE(geprueft.size(), 100) << geprueft.join(u'\n').toStdString();
    EXPECT_EQ(fehler, QStringList());
}

// An entry left out of range as the keys go to another window (Ctrl+F6): the message comes once,
// over the window whose entry it refuses, and that window stays in front with the focus on the
// entry to correct it, not taken away again by the change of window that the message interrupted.
// Corrected, the change goes through. The booking window shows its box after the focus change, the
// master data window while it runs.
TEST_F(Fensterrueckkehr, EineMeldungBeimWechselKommtEinmal)
{
    struct Fall {
        const char* werkzeug;
        Qt::Key bearbeiten;   // the key that opens an entry
        const char* feld;
        const char* falsch;
        const char* richtig;
    };
    const Fall faelle[] = {
        {"BuchenBearbeiten", Qt::Key_F9, "TDBDate1", "3102", "15.03.2026"},
        {"StammdatenKonten", Qt::Key_Return, "UStProzent", "999", "19"},
    };
    // The boxes here are the test's own, closed by their loop.
    waechter.stop();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.werkzeug);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
        QMdiArea* mdi = f.mdiArea();
        ASSERT_TRUE(neuesFenster(f, [&] { return perMenuetasten(f, QStringLiteral("AuswertenJournal")); }));
        const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return perMenuetasten(f, QString::fromUtf8(fall.werkzeug)); });
        ASSERT_TRUE(sw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fokusAufControl(sw); }, 2000));
        taste(fall.bearbeiten);
        (void)QTest::qWaitFor([&] { return !gridMitFokus(); }, 2000);
        for (int i = 0; i < 40 && !fokusIn(sw, fall.feld); ++i) taste(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(fokusIn(sw, fall.feld)) << beschreiben(QApplication::focusWidget()).toStdString();
        QWidget* feld = QApplication::focusWidget();
        QTest::keyClicks(feld, QString::fromUtf8(fall.falsch));
        Modalschleife schleife;
        // The window in front while the box stands.
        QList<QMdiSubWindow*> vorne;
        ui::modalSchleife() = [&, zeigen = ui::modalSchleife()](const ui::Meldung& m) {
            vorne << mdi->activeSubWindow();
            zeigen(m);
        };
        antworten->meldungen.clear();
        taste(Qt::Key_F6, Qt::ControlModifier);
        (void)QTest::qWaitFor([&] { return schleife.offen == 0 && mdi->activeSubWindow() == sw.data() && fokusIn(sw, fall.feld); }, 3000);
        QStringList texte;
        for (const ui::Meldung& m : antworten->meldungen) texte << m.text.section(u'\r', 0, 0);
        EXPECT_EQ(texte, QStringList{QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")});
        EXPECT_EQ(vorne, QList<QMdiSubWindow*>{sw.data()});
        EXPECT_EQ(mdi->activeSubWindow(), sw.data());
        EXPECT_TRUE(fokusIn(sw, fall.feld)) << beschreiben(QApplication::focusWidget()).toStdString();
        // The refused entry stands selected: the correction replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(fall.richtig));
        taste(Qt::Key_F6, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mdi->activeSubWindow() != sw.data() && fokusAufControl(mdi->activeSubWindow()); }, 2000));
        EXPECT_EQ(antworten->meldungen.size(), size_t(1));
        allesSchliessen(f);
    }
}

// The field of a work window by its name or by the column it shows.
ui::TDBNumber* zahlenfeld(QMdiSubWindow* sw, const char* name)
{
    for (auto* n : sw->findChildren<ui::TDBNumber*>())
        if (n->objectName() == QLatin1String(name) || n->DataField() == QString::fromUtf8(name)) return n;
    return nullptr;
}

// Closing a window drops what was typed in it without a word: an entry out of range, left by the
// click on the window's own "Schließen" or by Ctrl+F4, brings no box over the window beneath once
// the window is gone.
TEST_F(Fensterrueckkehr, SchliessenVerwirftEineAbgelehnteEingabeOhneMeldung)
{
    struct Fall {
        const char* werkzeug;
        Qt::Key bearbeiten;   // the key that opens an entry or the field's page
        Qt::KeyboardModifiers mit;
        const char* feld;
        const char* falsch;
        bool klickSchliesst;   // false: the tool ends the entry ("Abbruch") and the window stays
    };
    const Fall faelle[] = {
        {"BuchenBearbeiten", Qt::Key_F9, {}, "TDBDate1", "3102", false},
        {"StammdatenKonten", Qt::Key_Return, {}, "UStProzent", "999", false},
        {"StammdatenGebäude", Qt::Key_2, Qt::AltModifier, "Baujahr", "9999", true},
        {"AuswertenKontoblatt", Qt::Key_unknown, {}, "VonBisDatum0", "3102", true},
    };
    enum class Weg { Klick, StrgF4 };
    waechter.stop();
    for (const Fall& fall : faelle)
        for (const Weg weg : {Weg::Klick, Weg::StrgF4}) {
            if (weg == Weg::Klick && !fall.klickSchliesst) continue;
            SCOPED_TRACE(std::string(fall.werkzeug) + (weg == Weg::Klick ? " Schließen" : " Strg+F4"));
            MDIForm1 f;
            ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
            QMdiArea* mdi = f.mdiArea();
            ASSERT_TRUE(neuesFenster(f, [&] { return perMenuetasten(f, QStringLiteral("AuswertenJournal")); }));
            const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return perMenuetasten(f, QString::fromUtf8(fall.werkzeug)); });
            ASSERT_TRUE(sw);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fokusAufControl(sw); }, 2000));
            if (fall.bearbeiten != Qt::Key_unknown) taste(fall.bearbeiten, fall.mit);
            QWidget* feld = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                if (auto* n = zahlenfeld(sw, fall.feld)) feld = n->editFeld();
                else feld = control(sw, fall.feld);
                return feld && feld->isVisible() && feld->isEnabled();
            }, 3000)) << beschreiben(QApplication::focusWidget()).toStdString();
            QTest::mouseClick(feld, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return feld->hasFocus() || feld->isAncestorOf(QApplication::focusWidget()); }, 2000));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(fall.falsch));
            Modalschleife schleife;
            antworten->meldungen.clear();
            for (int i = 0; i < 2 && sw; ++i) {
                if (weg == Weg::Klick) {
                    QWidget* zu = nullptr;
                    for (QToolBar* leiste : f.findChildren<QToolBar*>())
                        for (QAction* a : leiste->actions())
                            if (a->objectName() == u"Schließen" || a->objectName() == u"tool:Schließen")
                                if (QWidget* k = leiste->widgetForAction(a); k && k->isVisible() && k->isEnabled()) zu = k;
                    if (!zu) for (QToolBar* leiste : f.findChildren<QToolBar*>()) for (QAction* a : leiste->actions()) { QWidget* k = leiste->widgetForAction(a); qDebug() << leiste->objectName() << a->objectName() << a->text() << (k ? k->isVisible() : -1) << (k ? k->isEnabled() : -1); }
                    ASSERT_TRUE(zu);
                    QTest::mouseClick(zu, Qt::LeftButton);
                } else {
                    taste(Qt::Key_F4, Qt::ControlModifier);
                }
                (void)QTest::qWaitFor([&] { return !sw || !mdi->subWindowList().contains(sw.data()); }, 1000);
                if (!antworten->meldungen.empty()) break;
            }
            EXPECT_TRUE(!sw || !mdi->subWindowList().contains(sw.data()));
            // Whatever the closing left queued has run.
            for (int i = 0; i < 5; ++i) QApplication::processEvents();
            QStringList texte;
            for (const ui::Meldung& m : antworten->meldungen) texte << m.text.section(u'\r', 0, 0);
            EXPECT_EQ(texte, QStringList());
            EXPECT_EQ(schleife.gezeigt, 0);
            allesSchliessen(f);
        }
}

// What the user sees of an input: its text, the caret and what is selected.
struct Stand {
    QString text;
    int caret = -1;
    int auswahlAb = -1;
    QString auswahl;
    bool operator==(const Stand&) const = default;
};

Stand standVon(const QLineEdit* e)
{
    return e ? Stand{e->text(), e->cursorPosition(), e->selectionStart(), e->selectedText()} : Stand{};
}

QString alsText(const Stand& s)
{
    return u'"' + s.text + QStringLiteral("\", Caret %1, markiert \"").arg(s.caret) + s.auswahl + u'"';
}

// The line the keys type into: the focused control's own.
QLineEdit* zeileImFokus() { return ui::eingabeZeile(QApplication::focusWidget()); }

QVariant ausDerMandantendatei(const QString& sql)
{
    QVariant v;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        if (!rs.Eof()) v = rs.Fields(0).Value();
    });
    return v;
}

// A click on the line's right end puts the caret behind its text, as the user puts it there.
void klickAmEnde(QWidget* feld)
{
    QLineEdit* zeile = ui::eingabeZeile(feld);
    if (!zeile) zeile = feld->findChild<QLineEdit*>();
    ASSERT_TRUE(zeile);
    QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(zeile->width() - 3, zeile->height() / 2));
    QTest::keyClick(zeile, Qt::Key_End);
}

// The ways a window of the work area is left for another and brought back.
enum class Weg { Fenstermenue, StrgF6, F11, Befehl, VornGeschlossen, AnderesProgramm, Rechner, Klick };

const char* wegName(Weg w)
{
    switch (w) {
    case Weg::Fenstermenue: return "Fenster-Menü";
    case Weg::StrgF6: return "Strg+F6";
    case Weg::F11: return "F11";
    case Weg::Befehl: return "Funktionsleiste";
    case Weg::VornGeschlossen: return "Fenster davor geschlossen";
    case Weg::AnderesProgramm: return "anderes Programm";
    case Weg::Rechner: return "F2-Rechner mit Esc";
    case Weg::Klick: return "Klick auf den Rahmen";
    }
    return "";
}

// Away from sw to the window `anderes` and back by the way given; false when a step found nothing
// to do it with.
bool wegUndZurueck(MDIForm1& f, QMdiSubWindow* sw, const QString& werkzeug, const QString& anderes, Weg weg)
{
    QMdiArea* mdi = f.mdiArea();
    const auto weg_ = [&] {
        if (!tastenhilfe::perFunktionsleiste(f, anderes)) return false;
        return QTest::qWaitFor([&] { return mdi->activeSubWindow() && mdi->activeSubWindow() != sw && fokusAufControl(mdi->activeSubWindow()); }, 3000);
    };
    const auto zurueck = [&] { return QTest::qWaitFor([&] { return mdi->activeSubWindow() == sw && fokusAufControl(sw); }, 3000); };
    switch (weg) {
    case Weg::Fenstermenue: return weg_() && perFenstermenue(f, sw) && zurueck();
    case Weg::StrgF6:
    case Weg::F11: {
        if (!weg_()) return false;
        const auto taste_ = [&] {
            if (weg == Weg::F11) taste(Qt::Key_F11);
            else taste(Qt::Key_F6, Qt::ControlModifier);
        };
        // Back to this window first, then on by key to the other and back again.
        if (!perFenstermenue(f, sw) || !zurueck()) return false;
        taste_();
        if (!QTest::qWaitFor([&] { return mdi->activeSubWindow() != sw && fokusAufControl(mdi->activeSubWindow()); }, 3000)) return false;
        taste_();
        return zurueck();
    }
    case Weg::Befehl: return weg_() && tastenhilfe::perFunktionsleiste(f, werkzeug) && zurueck();
    case Weg::VornGeschlossen:
        if (!weg_()) return false;
        taste(Qt::Key_F4, Qt::ControlModifier);
        return zurueck();
    case Weg::AnderesProgramm: {
        QWidget fremd;
        fremd.setWindowTitle(QStringLiteral("Anderes Programm"));
        fremd.resize(200, 100);
        fremd.show();
        fremd.activateWindow();
        if (!QTest::qWaitForWindowActive(&fremd)) return false;
        f.activateWindow();
        return QTest::qWaitForWindowActive(&f) && zurueck();
    }
    case Weg::Rechner: {
        // The calculator is modal: Esc closes it as soon as it stands.
        QTimer zu;
        zu.setInterval(20);
        QObject::connect(&zu, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
        });
        zu.start();
        taste(Qt::Key_F2);
        zu.stop();
        return zurueck();
    }
    case Weg::Klick: {
        // Side by side, so that both frames are there to click.
        if (!weg_()) return false;
        QMdiSubWindow* andere = mdi->activeSubWindow();
        if (!perFenstermenueEintrag(f, "miNebeneinander")) return false;
        if (!QTest::qWaitFor([&] { return !sw->isMaximized() && mdi->activeSubWindow() == andere && fokusAufControl(andere); }, 2000)) return false;
        QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(sw->width() / 2, 6));
        return zurueck();
    }
    }
    return false;
}

// An input the user is typing in, left for another work window and brought back by every way there
// is: the text, the caret and the selection are as the user left them, so the next key goes on
// where the user stopped: neither selected whole, nor moved. The master data window and the
// booking window then store both what was typed before and after.
TEST_F(Fensterrueckkehr, EineEingabeBleibtZurueckgeholtWieSieVerlassenWurde)
{
    struct Fall {
        const char* name;
        const char* werkzeug;
        const char* anderes;
        // Into the input as the user gets there; the input's control.
        std::function<QWidget*(QMdiSubWindow*)> hin;
        std::vector<Weg> wege;
        // The key typed before each way, as far as there are any: what the input takes.
        const char* tasten = "abcdefgh";
        // What the client file holds of the input once the entry is stored by F9.
        std::function<QString()> gespeichert = {};
        // The input's text after the last way.
        const char* ende = nullptr;
    };
    const std::vector<Weg> alle{Weg::Fenstermenue, Weg::StrgF6, Weg::F11, Weg::Befehl, Weg::VornGeschlossen, Weg::AnderesProgramm, Weg::Klick};
    const std::vector<Weg> buchen{Weg::Fenstermenue, Weg::StrgF6, Weg::F11, Weg::Befehl, Weg::VornGeschlossen, Weg::AnderesProgramm, Weg::Rechner, Weg::Klick};
    const auto buchung = [](const char* name) {
        return [name](QMdiSubWindow* sw) -> QWidget* {
            taste(Qt::Key_F9);
            QWidget* feld = sw->widget()->findChild<QWidget*>(QString::fromUtf8(name));
            if (!feld || !QTest::qWaitFor([&] { return feld->isEnabled() && !gridMitFokus(); }, 2000)) return nullptr;
            klickAmEnde(feld);
            return feld;
        };
    };
    const Fall faelle[] = {
        {"Konten, Bezeichnung", "StammdatenKonten", "AuswertenJournal",
         [](QMdiSubWindow* sw) -> QWidget* {
             auto* m = qobject_cast<stamm::StammMaske*>(sw->widget());
             if (!m) return nullptr;
             for (int z = 0; z < m->zeilenAnzahl(); ++z) {
                 m->zeileSetzen(z);
                 if (ui::eingabeZeile(m->feld(QStringLiteral("KontoNr")))->text() == u"4050") break;
             }
             taste(Qt::Key_Return);
             if (!QTest::qWaitFor([&] { return m->eingabemodus() && !gridMitFokus(); }, 2000)) return nullptr;
             taste(Qt::Key_Tab);
             taste(Qt::Key_End);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" QQ"));
             return m->feld(QStringLiteral("Bezeichnung"));
         },
         alle, "abcdefgh", [] { return ausDerMandantendatei(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '4050'")).toString(); },
         "Hausmeister QQabcdefg"},
        {"Buchung, Text", "BuchenBearbeiten", "AuswertenJournal", buchung("VorlageText"), buchen},
        // The number as typed, not in its edit format ("12,00") with the caret behind it.
        {"Buchung, Brutto", "BuchenBearbeiten", "AuswertenJournal", buchung("TDBNumber1_0"), buchen, "12345678"},
        // An account typed digit by digit, the rest of its number proposed and selected.
        {"Buchung, Geg-Kto", "BuchenBearbeiten", "AuswertenJournal", buchung("KontoGegen"), buchen, "8010"},
        // A period's name typed letter by letter, the rest proposed.
        {"Buchung, Zeitraum", "BuchenBearbeiten", "AuswertenJournal",
         [](QMdiSubWindow* sw) -> QWidget* {
             QWidget* feld = control(sw, "Zeitraum");
             if (!feld) return nullptr;
             klickAmEnde(feld);
             return feld;
         },
         {Weg::Fenstermenue, Weg::StrgF6, Weg::Befehl}, "Mai", {}, "Mai"},
        // A window that selects nothing itself.
        {"Gebäude, Hausmeister", "StammdatenGebäude", "StammdatenKonten",
         [](QMdiSubWindow* sw) -> QWidget* {
             taste(Qt::Key_2, Qt::AltModifier);
             ui::TDBText* feld = nullptr;
             for (auto* t : sw->findChildren<ui::TDBText*>())
                 if (t->DataField() == u"Hausmeister") feld = t;
             if (!feld || !QTest::qWaitFor([&] { return feld->isVisible(); }, 2000)) return nullptr;
             klickAmEnde(feld);
             return feld;
         },
         alle},
        {"Journal-Liste, Von - Bis BelegNr", "AuswertenJournal", "AuswertenKontoblatt",
         [](QMdiSubWindow* sw) -> QWidget* {
             QWidget* feld = control(sw, "NrVonBis");
             if (!feld) return nullptr;
             klickAmEnde(feld);
             return feld;
         },
         alle, "12345678"},
        // A date typed short, the caret left at its start: the date as typed comes back, not its
        // full form, and the caret where it was.
        {"Kontoblatt, Von", "AuswertenKontoblatt", "AuswertenJournal",
         [](QMdiSubWindow* sw) -> QWidget* {
             QWidget* feld = control(sw, "VonBisDatum0");
             if (!feld) return nullptr;
             klickAmEnde(feld);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.3.26"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
             return feld;
         },
         alle, ""},
    };
    waechter.stop();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
        const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return tastenhilfe::perFunktionsleiste(f, QString::fromUtf8(fall.werkzeug)); });
        ASSERT_TRUE(sw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fokusAufControl(sw); }, 2000));
        // What the window does once it stands there has run, as it has before a user's first key.
        QApplication::processEvents();
        const QPointer<QWidget> feld = fall.hin(sw);
        ASSERT_TRUE(feld);
        ASSERT_TRUE(gleicherControl(QApplication::focusWidget(), feld)) << beschreiben(QApplication::focusWidget()).toStdString();
        QStringList fehler;
        const std::string tasten = fall.tasten;
        for (std::size_t i = 0; i < fall.wege.size(); ++i) {
            const Weg weg = fall.wege[i];
            const QString name = QString::fromUtf8(wegName(weg));
            if (i < tasten.size()) QTest::keyClick(QApplication::focusWidget(), tasten[i]);
            const Stand verlassen = standVon(zeileImFokus());
            if (!wegUndZurueck(f, sw, QString::fromUtf8(fall.werkzeug), QString::fromUtf8(fall.anderes), weg)) {
                fehler << name + QStringLiteral(": nicht möglich, Fokus auf ") + beschreiben(QApplication::focusWidget());
                break;
            }
            if (!gleicherControl(QApplication::focusWidget(), feld)) {
                fehler << name + QStringLiteral(": Fokus auf ") + beschreiben(QApplication::focusWidget());
                break;
            }
            if (const Stand jetzt = standVon(zeileImFokus()); jetzt != verlassen)
                fehler << name + QStringLiteral(": ") + alsText(jetzt) + QStringLiteral(" statt ") + alsText(verlassen);
        }
        EXPECT_EQ(fehler, QStringList());
        if (fall.ende) {
            EXPECT_EQ(zeileImFokus()->text(), QString::fromUtf8(fall.ende));
        }
        if (fall.gespeichert && fehler.isEmpty()) {
            const QString gezeigt = zeileImFokus()->text();
            taste(Qt::Key_F9);
            EXPECT_TRUE(QTest::qWaitFor([&] { return fall.gespeichert() == gezeigt; }, 2000)) << fall.gespeichert().toStdString();
        }
        allesSchliessen(f);
    }
}

// A period date typed in the settlement window and left for another window counts as left by Tab:
// the period is taken, every tab is out of date and the one shown is computed anew. Brought back,
// the window has the keys on that date again, its text and caret as the user left them, not on
// its first input.
TEST_F(Fensterrueckkehr, DasAbrechnungsfensterNimmtEinDatumBeimWechselUndKommtDorthinZurueck)
{
    waechter.stop();
    // The command brings the open settlement back instead of opening another.
    hauptfenster::wertSetzen(QStringLiteral("AbrechnungenMehrfachAufrufbar"), false);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QString werkzeug = QStringLiteral("AuswertenAbrechnung");
    const QPointer<QMdiSubWindow> sw = neuesFenster(f, [&] { return tastenhilfe::perFunktionsleiste(f, werkzeug); });
    ASSERT_TRUE(sw);
    auto* w = qobject_cast<abrechnung::Abrechnungsfenster*>(sw->widget());
    ASSERT_NE(w, nullptr);
    auto* bis = sw->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    ASSERT_NE(bis, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fokusAufControl(sw); }, 2000));
    struct Fall {
        Weg weg;
        const char* getippt;
        QDate bis;
    };
    const Fall faelle[] = {
        {Weg::Befehl, "30.11.2026", QDate(2026, 11, 30)},
        {Weg::Fenstermenue, "31.10.2026", QDate(2026, 10, 31)},
        {Weg::StrgF6, "30.9.26", QDate(2026, 9, 30)},
        {Weg::Klick, "31.08.2026", QDate(2026, 8, 31)},
        // Side by side from here on.
        {Weg::Befehl, "30.11.2026", QDate(2026, 11, 30)},
        {Weg::Fenstermenue, "31.10.2026", QDate(2026, 10, 31)},
        {Weg::StrgF6, "30.9.26", QDate(2026, 9, 30)},
        {Weg::F11, "31.7.2026", QDate(2026, 7, 31)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(wegName(fall.weg));
        klickAmEnde(bis);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(fall.getippt));
        // Every tab computed: the change of period makes them stale.
        const int gezeigt = w->aktuellerTab();
        w->rechnung().TabAktuell.fill(true);
        const Stand verlassen = standVon(zeileImFokus());
        ASSERT_TRUE(wegUndZurueck(f, sw, werkzeug, QStringLiteral("StammdatenKonten"), fall.weg)) << beschreiben(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(w->rechnung().PeriodeBis, fall.bis);
        EXPECT_EQ(w->aktuellerTab(), gezeigt);
        for (int t = 0; t < w->rechnung().TabAnzahl; ++t) EXPECT_EQ(w->rechnung().TabAktuell[std::size_t(t)], t == gezeigt) << t;
        EXPECT_TRUE(gleicherControl(QApplication::focusWidget(), bis)) << beschreiben(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(alsText(standVon(zeileImFokus())), alsText(verlassen));
    }
    allesSchliessen(f);
}

} // namespace fensterfokus
