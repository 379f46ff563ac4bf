#include "fensterliste.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/kernanbindung.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "mainwindow/befehle.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "platform/com/objektlader.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbgrid.h"
#include "support/verwaist.h"
#include "support/pfade.h"

using namespace hauptfenster;

namespace fensterliste {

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

// A button of a window clicked as the user does, on whatever page it is.
void knopfKlicken(QWidget* fenster, const char* name)
{
    auto* k = fenster->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!k) {
        ADD_FAILURE() << "kein Knopf " << name;
        return;
    }
    // A page of a tab widget that is not shown is chosen first.
    for (QWidget* w = k->parentWidget(); w && w != fenster; w = w->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(w->parentWidget()); stapel && stapel->currentWidget() != w)
            if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(w);
    (void)QTest::qWaitFor([k] { return k->isVisible() && k->isEnabled(); });
    if (k->isVisible() && k->isEnabled()) QTest::mouseClick(k, Qt::LeftButton);
    else ADD_FAILURE() << name << " ist nicht zu klicken";
}

// The building window on its flat page, at the first flat whose tenant has meters: where the
// consumption windows, the change of occupancy and the increase assistant open.
void wohnungMitZaehlern(QWidget* haus)
{
    if (auto* reiter = haus->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))) reiter->setCurrentIndex(2);
    auto* wohnungen = haus->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
    auto* werte = haus->findChild<QPushButton*>(QStringLiteral("Command1_17"));
    if (!wohnungen || !werte) return;
    QTableView* v = wohnungen->ansicht();
    int spalte = 0;
    while (spalte < v->model()->columnCount() && v->isColumnHidden(spalte)) ++spalte;
    for (int z = 0; z < v->model()->rowCount() && !werte->isEnabled(); ++z) {
        v->scrollTo(v->model()->index(z, spalte));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(z, spalte)).center());
        QTest::qWait(30);
    }
}


// A tool of a window run by its key, as the user does, from the window's own focus.
std::function<void(QWidget*)> taste(Qt::Key k)
{
    return [k](QWidget* w) {
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && w->isAncestorOf(fokus) ? fokus : w, k);
    };
}

// Windows opened from another window: what the settlement windows open of their own (the plan
// figures and the positions editor), what the building window opens for a flat, the search
// dialog of a list, the letter templates of the dunning list, the F5 list and the open-item part of
// the bookings, and the print dialog.
std::vector<Fenster> vonFenstern()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    return {
        {QStringLiteral("AuswertenWirtschaftsplan.Planzahlen"), QStringLiteral("AuswertenWirtschaftsplan"), QStringLiteral("Planzahlen"), {}},
        {QStringLiteral("AuswertenAbrechnung.Ändern"), QStringLiteral("AuswertenAbrechnung"), QStringLiteral("Ändern"), {}},
        {haus + QStringLiteral(".Verbrauchswerte"), haus, {}, aufWohnung("Command1_17")},
        {haus + QStringLiteral(".Zeitumlagen"), haus, {}, aufWohnung("Command1_10")},
        {haus + QStringLiteral(".Verbrauchsstellen"), haus, {}, aufWohnung("Command1_16")},
        {haus + QStringLiteral(".Belegungswechsel"), haus, {}, aufWohnung("Command1_3")},
        {haus + QStringLiteral(".Erhöhen"), haus, {}, aufWohnung("Command1_1")},
        {haus + QStringLiteral(".Grafik"), haus, {}, [](QWidget* h) {
             wohnungMitZaehlern(h);
             if (QAction* a = h->findChild<QAction*>(QStringLiteral("Grafik"))) a->trigger();
         }},
        {haus + QStringLiteral(".OPBuchen"), haus, {}, [](QWidget* h) { knopfKlicken(h, "Command1_20"); }},
        {haus + QStringLiteral(".Briefvorlagen"), haus, {}, [](QWidget* h) { knopfKlicken(h, "Command1_0"); }},
        {QStringLiteral("AuswertenBWA.Grafik"), QStringLiteral("AuswertenBWA"), QStringLiteral("Grafik"), {}},
        {QStringLiteral("AuswertenKontenplan.Suchen"), QStringLiteral("AuswertenKontenplan"), QStringLiteral("Suchen"), {}},
        {QStringLiteral("OPMahnwesen.OPBrief"), QStringLiteral("OPMahnwesen"), QStringLiteral("OPBrief"), {}},
        {QStringLiteral("BuchenBearbeiten.F5"), QStringLiteral("BuchenBearbeiten"), {}, taste(Qt::Key_F5)},
        // The open-item part of the first booking, opened by "OP?" while the booking is being changed.
        {QStringLiteral("BuchenBearbeiten.OPAngaben"), QStringLiteral("BuchenBearbeiten"), {}, [](QWidget* b) {
             if (QAction* a = b->findChild<QAction*>(QStringLiteral("Ändern"))) a->trigger();
             knopfKlicken(b, "Command1");
         }},
        {QStringLiteral("StammdatenKonten.Drucken"), QStringLiteral("StammdatenKonten"), QStringLiteral("Drucken"), {}},
    };
}

// Runs ausloesen with a watcher that hands the first modal window it sees to imDialog and then
// closes it by Esc; returns the work window that opened, if one did.
Geoeffnet ausloesen(MDIForm1& f, const std::function<void()>& ausloesen, const std::function<void(QWidget*)>& imDialog)
{
    Geoeffnet r;
    QMdiArea* mdi = f.mdiArea();
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        waechter.stop();
        QTest::qWait(60);
        r.dialog = dialogName(m);
        if (imDialog) imDialog(m);
        QPointer<QWidget> pm(m);
        if (pm && pm->isVisible()) {
            QTest::keyClick(pm, Qt::Key_Escape);
            QTest::qWait(30);
        }
        if (pm && pm->isVisible()) pm->close();
        if (pm && pm->isVisible())
            if (auto* d = qobject_cast<QDialog*>(pm.data())) d->reject();
    });
    waechter.start();
    const int vorher = int(mdi->subWindowList().size());
    ausloesen();
    QTest::qWait(80);
    // On a busy machine the window may take longer than the first look allows.
    (void)QTest::qWaitFor([&] { return int(mdi->subWindowList().size()) > vorher || !r.dialog.isEmpty(); }, 3000);
    waechter.stop();
    if (QMdiSubWindow* sw = mdi->activeSubWindow(); sw && int(mdi->subWindowList().size()) > vorher) r.fenster = sw;
    return r;
}

} // namespace

std::function<void(QWidget*)> aufWohnung(const char* knopf)
{
    return [knopf](QWidget* haus) {
        wohnungMitZaehlern(haus);
        knopfKlicken(haus, knopf);
    };
}

std::vector<Fenster> alle()
{
    std::vector<Fenster> r;
    for (const Befehl& b : befehlstabelle())
        if (!kNichtGeoeffnet.contains(b.tool) && MDIForm1::verfuegbar(b.tool)) r.push_back({b.tool, b.tool, {}, {}});
    for (Fenster& e : vonFenstern()) r.push_back(std::move(e));
    return r;
}

bool hauptfensterZeigen(MDIForm1& f, QSize groesse)
{
    f.resize(groesse);
    f.show();
    f.activateWindow();
    return QTest::qWaitForWindowActive(&f);
}

QString dialogName(QWidget* m)
{
    return QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" \"") + m->windowTitle() + u'"';
}

QAction* menueeintrag(MDIForm1& f, const QString& tool)
{
    for (QAction* a : f.findChildren<QAction*>(tool))
        if (a->isVisible() || !a->associatedObjects().isEmpty()) return a;
    const auto alle = f.findChildren<QAction*>(tool);
    return alle.isEmpty() ? nullptr : alle.first();
}

Geoeffnet oeffnen(MDIForm1& f, const Fenster& e, const std::function<void(QWidget*)>& imDialog)
{
    if (e.werkzeug.isEmpty() && !e.weg) {
        QAction* a = menueeintrag(f, e.menue);
        if (!a) {
            Geoeffnet r;
            r.keinMenueeintrag = true;
            return r;
        }
        return ausloesen(f, [a] { a->trigger(); }, imDialog);
    }
    // The window it is opened from, itself perhaps opened from another.
    Fenster eltern{e.menue, e.menue, {}, {}};
    for (const Fenster& k : vonFenstern())
        if (k.name == e.menue) eltern = k;
    const Geoeffnet von = oeffnen(f, eltern, {});
    if (!von.fenster || !von.fenster->widget()) {
        ADD_FAILURE() << e.menue.toStdString() << " öffnet kein Fenster";
        return {};
    }
    QWidget* w = von.fenster->widget();
    if (e.weg) return ausloesen(f, [&] { e.weg(w); }, imDialog);
    QAction* werkzeug = w->findChild<QAction*>(e.werkzeug);
    if (!werkzeug) {
        ADD_FAILURE() << e.name.toStdString() << ": kein Werkzeug " << e.werkzeug.toStdString();
        return {};
    }
    return ausloesen(f, [werkzeug] { werkzeug->trigger(); }, imDialog);
}

void Beispielmandant::SetUp()
{
    kernZuruecksetzen();
    FesteListenSetzen();
    com::setRegistrierDatei(testpfade::programm(u"/KOMPONENTEN.REG"));
    programm().GrafikVerzeichnis = testpfade::programm(u"/Grafik/");
    setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
    ASSERT_TRUE(beispielmandantOeffnen(ordner, true));
    buchungsjahrOeffnen(2026);
    ProgrammOptionenLesen();   // the options as a fresh installation has them: work windows maximised
    umgebungZuruecksetzen();
    kernAnbinden();
    umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    umgebung().funktionPasswortPruefen = [](int) { return true; };
}

void Beispielmandant::wiederStarten()
{
    ASSERT_TRUE(HauptdatenbankOeffnen());
    buchungsjahrOeffnen(2026);
    ProgrammOptionenLesen();
}

void Beispielmandant::TearDown()
{
    umgebungZuruecksetzen();
    while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
    // Whatever the sweep opened and typed, no row is left naming a row that is not there.
    if (mandant().Hauptdatenbank) {
        EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
    }
    mandantZuruecksetzen();
    setTorvalaIniPfad(QString());
}

} // namespace fensterliste
