// Focus help in the main window's status band: the control that takes the focus, by Tab or by the
// mouse, says in the band what it is for, in the window reached as the user reaches it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "tastenhilfe.h"
#include "support/modalschleife.h"
#include "mainwindow/mdiform1.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "buchung/window/buchungsmaske.h"
#include "clients/window/optionenallgemeines.h"
#include "gridkit/datsuche.h"
#include "gridkit/sortierung.h"
#include "listen/window/stammtabellen.h"
#include "posting/window/buchungsjahrwechsel.h"
#include "kontoblatt/window/grafikfenster.h"
#include "kontoblatt/window/kontoblattfenster.h"
#include "reports/druckparameter.h"
#include "reports/window/druckll.h"

// A namespace of its own: the program is built in bundles of files.
namespace fokushilfeschau {

using hauptfenster::MDIForm1;

class Fokushilfeschau : public fensterliste::Beispielmandant {
protected:
    void SetUp() override
    {
        Beispielmandant::SetUp();
        zurueck = ui::setResponder(std::make_unique<fensterliste::StatusImBand>(*antworten));
    }
    void TearDown() override
    {
        ui::setResponder(std::move(zurueck));
        Beispielmandant::TearDown();
    }
    std::unique_ptr<ui::Responder> zurueck;
};

enum class Weg { Tab, Maus };

struct Fall {
    const char* name;
    std::function<QWidget*(berichte::DruckLL&)> feld;
    Weg weg;
    const char* hilfe;
};

bool imFeld(const QWidget* feld)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == feld || feld->isAncestorOf(f));
}

// Tab until the focus is in the control: the band is read only there, so each control's own text
// is compared, and one that keeps its forerunner's text fails.
bool perTab(QWidget* feld)
{
    for (int i = 0; i < 40 && !imFeld(feld); ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f) return false;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return imFeld(feld);
}

// A click where the user clicks: on an option's or a box's mark, into an input's text.
void perMaus(QWidget* feld)
{
    const bool marke = qobject_cast<QRadioButton*>(feld) || qobject_cast<QCheckBox*>(feld);
    QTest::mouseClick(feld, Qt::LeftButton, {}, marke ? QPoint(8, feld->height() / 2) : QPoint(feld->width() / 3, feld->height() / 2));
}


// The print dialog from the account list's "Drucken", with the letter history offered as a letter
// print offers it: each control's fixed help or its tooltip; one without either empties the band.
TEST_F(Fokushilfeschau, DerDruckdialogNenntDasFeldMitDemFokus)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    using berichte::DruckLL;
    const Fall faelle[] = {
        {"List1", [](DruckLL& d) { return d.List1; }, Weg::Maus, "Mit welcher Reportdatei soll die Ausgabe erfolgen?"},
        {"Drucker", [](DruckLL& d) { return d.Art[1]; }, Weg::Maus, "Ausgabe auf Drucker durchführen"},
        {"Kopien", [](DruckLL& d) { return d.Kopien; }, Weg::Tab, "Eingabe der Kopienanzahl für die Druckausgabe"},
        {"HistorieSpeichern", [](DruckLL& d) { return d.HistorieSpeichern; }, Weg::Maus,
         "Einstellung, ob die Briefausgabe in der Briefhistorie gespeichert werden soll"},
        {"Kopien per Maus", [](DruckLL& d) { return d.Kopien; }, Weg::Maus, "Eingabe der Kopienanzahl für die Druckausgabe"},
        {"HistorieBemerkung", [](DruckLL& d) { return d.HistorieBemerkung; }, Weg::Maus, "Eingabe Bemerkung für die Briefhistorie"},
        {"HistorieKategorie", [](DruckLL& d) { return d.HistorieKategorie; }, Weg::Tab, "Eingabe/Auswahl Kategorie für die Briefhistorie"},
        {"HistorieVerfasser", [](DruckLL& d) { return d.HistorieVerfasser; }, Weg::Tab, "Eingabe/Auswahl Verfasser für die Briefhistorie"},
        {"Datei", [](DruckLL& d) { return d.Art[3]; }, Weg::Maus, "Ausgabe in eine Exportdatei vornehmen"},
        {"Exportdatei", [](DruckLL& d) { return d.Exportdatei; }, Weg::Tab, "Dateinamen für einen Dateiexport"},
        {"Dateiauswahl", [](DruckLL& d) { return d.commask[4]; }, Weg::Tab, "Dateiauswahldialog aufrufen"},
        {"Reportdatum", [](DruckLL& d) { return d.Reportdatum; }, Weg::Maus, "Welches Reportdatum soll an den Report übermittelt werden?"},
        {"OK", [](DruckLL& d) { return d.commask[1]; }, Weg::Tab, "Bereit"},
    };
    auto& dp = DruckParameter();
    dp.Briefhistorie = true;
    dp.HistorieKategorie = QStringLiteral("Mahnung");
    bool gezeigt = false;
    const fensterliste::Fenster weg{QStringLiteral("StammdatenKonten.Drucken"), QStringLiteral("StammdatenKonten"), QStringLiteral("Drucken"), {}};
    fensterliste::oeffnen(f, weg, [&](QWidget* m) {
        auto* d = qobject_cast<DruckLL*>(m);
        ASSERT_NE(d, nullptr) << fensterliste::dialogName(m).toStdString();
        gezeigt = true;
        ASSERT_TRUE(d->C1Elastic4->isVisible());
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(fall.name);
            QWidget* feld = fall.feld(*d);
            if (fall.weg == Weg::Tab) ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
            else perMaus(feld);
            (void)QTest::qWaitFor([&] { return band->text() == QString::fromUtf8(fall.hilfe); });
            EXPECT_TRUE(imFeld(feld));
            EXPECT_EQ(band->text(), QString::fromUtf8(fall.hilfe));
            EXPECT_EQ(f.Hilfe(), QString::fromUtf8(fall.hilfe));
        }
    });
    EXPECT_TRUE(gezeigt);
}

// The general account sheet as the menu opens it: its two switches say their tooltips, the
// internal/external choice what it switches.
TEST_F(Fokushilfeschau, DasKontoblattNenntSchalterUndKontenart)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("AuswertenKontoblatt"), QStringLiteral("AuswertenKontoblatt"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw);
    auto* k = qobject_cast<kontoblatt::Kontoblatt*>(sw->widget());
    ASSERT_NE(k, nullptr);
    QTest::qWait(60);
    QWidget* kontenart = k->SSDBOptSet1[0]->parentWidget();
    const struct {
        const char* name;
        QWidget* feld;
        Weg weg;
        const char* hilfe;
    } faelle[] = {
        {"Monatsgruppierung", k->Monatsgruppierung, Weg::Maus, "Umschalten zwischen Einzelbuchungen u. Monatsgruppierung"},
        // A click on it fills the account list anew, which then names itself.
        {"AktiveKonten", k->AktiveKonten, Weg::Tab, "Einstellung, ob nur aktive Konten angezeigt werden sollen"},
        {"Kontenart", kontenart, Weg::Tab, "Umschalten zwischen internen und externen Konten"},
        {"Monatsgruppierung wieder", k->Monatsgruppierung, Weg::Maus, "Umschalten zwischen Einzelbuchungen u. Monatsgruppierung"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.weg == Weg::Tab) ASSERT_TRUE(perTab(fall.feld)) << "per Tab nicht erreicht";
        else perMaus(fall.feld);
        (void)QTest::qWaitFor([&] { return band->text() == QString::fromUtf8(fall.hilfe); });
        EXPECT_TRUE(imFeld(fall.feld));
        EXPECT_EQ(band->text(), QString::fromUtf8(fall.hilfe));
    }
    sw->close();
    QTest::qWait(30);
}

// A booking being changed, walked by Tab to its end: the free-booking switch, then "OP?", which
// names itself as it gets the focus, not only when it is pressed.
TEST_F(Fokushilfeschau, DieBuchungsmaskeNenntOPKnopfBeimTab)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw);
    auto* b = qobject_cast<buchung::Buchungsmaske*>(sw->widget());
    ASSERT_NE(b, nullptr);
    QTest::qWait(60);
    QAction* aendern = b->findChild<QAction*>(QStringLiteral("Ändern"));
    ASSERT_NE(aendern, nullptr);
    aendern->trigger();
    (void)QTest::qWaitFor([b] { return b->eingabemodus(); });
    ASSERT_TRUE(b->eingabemodus());
    const struct {
        const char* feld;
        const char* hilfe;
    } faelle[] = {
        {"FreieBuchung", "Freie Buchung mit beliebigen Konten ein/aus"},
        {"Command1", "OP-Eingabehilfe aufrufen (auch per F7)"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        auto* feld = b->findChild<QWidget*>(QString::fromLatin1(fall.feld));
        ASSERT_NE(feld, nullptr);
        ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
        (void)QTest::qWaitFor([&] { return band->text() == QString::fromUtf8(fall.hilfe); });
        EXPECT_EQ(band->text(), QString::fromUtf8(fall.hilfe));
        EXPECT_EQ(f.Hilfe(), QString::fromUtf8(fall.hilfe));
    }
    b->befehl(QStringLiteral("Schließen"));
    sw->close();
    QTest::qWait(30);
}

// The chart windows' lists and switches, reached as the user reaches them. A click on a switch of
// the income and expense charts builds them anew: the band says again what it said before the
// build, the switch's help, while the focus goes to the current chart; a chart says nothing on
// focus of its own, so a click on one leaves "Aktuelle Grafik n" standing.
TEST_F(Fokushilfeschau, DieGrafikfensterNennenListenUndSchalter)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    struct Fall {
        const char* name;
        const char* feld;
        Weg weg;
        const char* hilfe;
        const char* fokus;   // where the focus is afterwards, when not in the control itself
    };
    struct Fenster {
        fensterliste::Fenster weg;
        const char* nachDemZeigen;
        std::vector<Fall> faelle;
    };
    const QString haus = QStringLiteral("StammdatenGebäude");
    const Fenster fenster[] = {
        {{QStringLiteral("AuswertenEA"), QStringLiteral("AuswertenEA"), {}, {}},
         "Aktuelle Grafik 1",
         {
             {"Zeitraum", "Combo1_0", Weg::Tab, "Einstellung des Auswertungszeitraums", nullptr},
             {"Stil", "Combo1_1", Weg::Tab, "Einstellung der Grafikform", nullptr},
             {"Werte", "SchalterWertanzeige", Weg::Tab, "Zahlenwerte anzeigen ein/aus", nullptr},
             {"Vorjahr per Maus", "SchalterVorjahr", Weg::Maus, "Vorjahreswerte mit auswerten ein/aus", "VtChart1_0"},
             {"Grafik 3", "VtChart1_2", Weg::Maus, "Aktuelle Grafik 3", nullptr},
             {"Label", "SchalterLabel", Weg::Tab, "Label und Legende anzeigen ein/aus", nullptr},
             {"USt", "SchalterUSt", Weg::Tab, "USt-Konten einbeziehen ein/aus", nullptr},
             {"Zeitraum per Maus", "Combo1_0", Weg::Maus, "Einstellung des Auswertungszeitraums", nullptr},
         }},
        {{haus + QStringLiteral(".Grafik"), haus, {}, {}},
         "Bereit",
         {
             {"Stil", "Combo1_1", Weg::Tab, "Einstellung der Grafikform", nullptr},
             {"Werte", "Combo1_0", Weg::Tab, "Einstellung, welche Werte angezeigt werden sollen", nullptr},
             {"Wertanzeige", "SchalterWertanzeige", Weg::Tab, "Zahlenreihen mit Werten anzeigen", nullptr},
             {"Legende per Maus", "SchalterLegend", Weg::Maus, "Erläuterungslegende anzeigen", nullptr},
             {"Label", "SchalterLabel", Weg::Tab, "Beschriftungslabel anzeigen", nullptr},
             {"Stil per Maus", "Combo1_1", Weg::Maus, "Einstellung der Grafikform", nullptr},
         }},
    };
    for (const Fenster& fe : fenster) {
        SCOPED_TRACE(fe.weg.name.toStdString());
        // The sweep's own route: the building's chart is reached through a flat of the building window.
        fensterliste::Fenster weg = fe.weg;
        for (const fensterliste::Fenster& e : fensterliste::alle())
            if (e.name == fe.weg.name) weg = e;
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, weg, {}).fenster;
        ASSERT_TRUE(sw);
        auto* g = qobject_cast<kontoblatt::GrafikFensterBasis*>(sw->widget());
        ASSERT_NE(g, nullptr);
        (void)QTest::qWaitFor([&] { return band->text() == QString::fromUtf8(fe.nachDemZeigen); });
        EXPECT_EQ(band->text(), QString::fromUtf8(fe.nachDemZeigen));
        for (const Fall& fall : fe.faelle) {
            SCOPED_TRACE(fall.name);
            auto* feld = g->findChild<QWidget*>(QString::fromLatin1(fall.feld));
            ASSERT_NE(feld, nullptr);
            if (fall.weg == Weg::Tab) ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
            else if (qobject_cast<QComboBox*>(feld)) {
                // The list drops down on the click; Esc folds it up again, once it is there as the
                // user has it.
                perMaus(feld);
                if (QApplication::activePopupWidget() && tastenhilfe::popupAbwarten()) QTest::keyClick(tastenhilfe::bereitesPopup(), Qt::Key_Escape);
            } else if (auto* c = feld->findChild<QGraphicsView*>()) QTest::mouseClick(c->viewport(), Qt::LeftButton);
            else perMaus(feld);
            QTest::qWait(20);
            QWidget* fokus = fall.fokus ? g->findChild<QWidget*>(QString::fromLatin1(fall.fokus)) : feld;
            EXPECT_TRUE(fokus && imFeld(fokus));
            EXPECT_EQ(band->text(), QString::fromUtf8(fall.hilfe));
            EXPECT_EQ(f.Hilfe(), QString::fromUtf8(fall.hilfe));
        }
        sw->close();
        QTest::qWait(30);
    }
}


// The band's text once the focus is in the control: the help is put there as the focus arrives.
QString bandMitFokusIn(QLabel* band, QWidget* feld)
{
    (void)QTest::qWaitFor([&] { return imFeld(feld); }, 2000);
    return band->text();
}

// Each named control of `w`, reached by Tab in the order given, puts its text in the band.
struct FeldHilfe {
    const char* feld;
    const char* hilfe;
};
void perTabImBand(QWidget* w, QLabel* band, std::initializer_list<FeldHilfe> faelle)
{
    for (const FeldHilfe& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        auto* feld = w->findChild<QWidget*>(QString::fromUtf8(fall.feld));
        ASSERT_NE(feld, nullptr);
        ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
        EXPECT_EQ(bandMitFokusIn(band, feld), QString::fromUtf8(fall.hilfe));
    }
}

// The general options, every control the status-band table names reached by Tab, page by page
// (a page chosen by a click on its tab).
TEST_F(Fokushilfeschau, DieAllgemeinenEinstellungenNennenJedesFeldImBand)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    struct Fall {
        const char* name;
        int seite;   // the page it stands on; -1 below the pages
        std::function<QWidget*(OptionenAllgemeines&)> feld;
        const char* hilfe;
    };
    using O = OptionenAllgemeines;
    const Fall faelle[] = {
        {"Reiter", 0, [](O& d) { return d.VSIndexTab1->tabBar(); }, "Wählen der Einstell-Optionen"},
        {"Statuszeile", 0, [](O& d) { return d.Vx3dCheck1[0]; }, "Statuszeile anzeigen ein/aus"},
        {"Abrechnungen", 0, [](O& d) { return d.Vx3dCheck1[19]; }, "Abrechnungen mehrfach aufrufbar ein/aus"},
        {"Belegorientiert", 0, [](O& d) { return d.Vx3dCheck1[7]; }, "Belegorientiert (GoS) ein/aus"},
        {"OPVorgangEdit", 0, [](O& d) { return d.Vx3dCheck1[18]; }, "OP-Vorgänge in Stamm-Maske änderbar ein/aus"},
        {"Fälligkeitstage", 0, [](O& d) { return d.TDBNumber1; }, "Bereit"},
        {"Schrift", 0, [](O& d) { return d.Commask1[2]; }, "Auswahl der Bildschirmschrift"},
        {"Symbolleistenschrift", 0, [](O& d) { return d.Commask1[3]; }, "Auswahl der Symbolleistenschrift"},
        {"OK", -1, [](O& d) { return d.Commask1[1]; }, "Speichert die Einstellungen"},
        {"Abbruch", -1, [](O& d) { return d.Commask1[0]; }, "Abbruch ohne Speicherung"},
        {"Kleine Symbole", 1, [](O& d) { return d.Vx3dCheck1[13]; }, "Kleine Symbole als Voreinstellung ein/aus"},
        {"Fixieren mit Tooltip", 1, [](O& d) { return d.Vx3dCheck1[16]; }, "Symbolleisten aktuell fixieren ein/aus"},
        {"Textanzeige", 1, [](O& d) { return d.Combo3; }, "Voreinstellung Textanzeige in Arbeitsfenster-Symbolleisten"},
        {"Symbolleisten", 1, [](O& d) { return d.List1[0]; }, "Gespeicherte Symbolleisten bearbeiten"},
        {"Symbolleiste löschen", 1, [](O& d) { return d.Commask1[4]; }, "Löschen der oben gewählten Symbolleiste"},
        {"Alle Symbolleisten", 1, [](O& d) { return d.Commask1[5]; }, "Alle Symbolleisten löschen"},
        {"Layouts", 1, [](O& d) { return d.List1[1]; }, "Gespeicherte Tabellen-Layouts bearbeiten"},
        {"Layout löschen", 1, [](O& d) { return d.Commask1[6]; }, "Löschen des oben gewählten Tabellen-Layouts"},
        {"Alle Layouts", 1, [](O& d) { return d.Commask1[7]; }, "Alle Tabellen-Layouts löschen"},
        {"Passwörter", 2, [](O& d) { return d.TDBGrid1[0]; }, "Passwörter bearbeiten"},
        {"Info", 3, [](O& d) { return d.TDBGrid1[1]; }, "Statusinformationen der aktuellen Mandanten-Datenbank"},
    };
    bool gezeigt = false;
    fensterliste::oeffnen(f, {QStringLiteral("OptionenAllgemeines"), QStringLiteral("OptionenAllgemeines"), {}, {}}, [&](QWidget* m) {
        auto* d = qobject_cast<O*>(m);
        ASSERT_NE(d, nullptr) << fensterliste::dialogName(m).toStdString();
        gezeigt = true;
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(fall.name);
            if (fall.seite >= 0 && d->VSIndexTab1->currentIndex() != fall.seite) {
                QTabBar* reiter = d->VSIndexTab1->tabBar();
                QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(fall.seite).center());
                ASSERT_EQ(d->VSIndexTab1->currentIndex(), fall.seite);
            }
            QWidget* feld = fall.feld(*d);
            ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
            EXPECT_EQ(bandMitFokusIn(band, feld), QString::fromUtf8(fall.hilfe));
            EXPECT_EQ(f.Hilfe(), QString::fromUtf8(fall.hilfe));
        }
        // A password being typed: its editor is the grid's.
        QTest::mouseClick(d->VSIndexTab1->tabBar(), Qt::LeftButton, {}, d->VSIndexTab1->tabBar()->tabRect(2).center());
        ASSERT_TRUE(perTab(d->TDBGrid1[0]));
        d->TDBGrid1[0]->setCurrentCell(0, 1);
        QTest::keyClick(d->TDBGrid1[0], Qt::Key_A);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != d->TDBGrid1[0] && imFeld(d->TDBGrid1[0]); }, 2000));
        EXPECT_EQ(band->text(), QStringLiteral("Passwörter bearbeiten"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_TRUE(gezeigt);
}

// The list windows' selection controls, each reached by Tab (Shift+Tab back from the last) in the
// lists that show it: the ranges say what is to be typed, the switches what they switch, the
// option groups what is chosen, the saved searches how one is dropped, the rest their tooltip.
TEST_F(Fokushilfeschau, DieListenfensterNennenIhreAuswahlImBand)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    using listen::StammTabellen;
    struct Fall {
        const char* name;
        std::function<QWidget*(StammTabellen&)> feld;
        const char* hilfe;
        bool rueckwaerts = false;
    };
    struct Liste {
        const char* werkzeug;
        std::vector<Fall> faelle;
    };
    const auto gruppe = [](int i) {
        return [i](StammTabellen& t) -> QWidget* {
            QWidget* g = t.findChild<QWidget*>(QStringLiteral("SSDBOptSet1_%1").arg(i));
            return g ? g->findChild<QRadioButton*>() : nullptr;
        };
    };
    const Liste listen[] = {
        {"AuswertenJournal",
         {
             {"Von - Bis", [](StammTabellen& t) { return t.NrVonBis; }, "Von - Bis BelegNr eingeben"},
             {"Gespeicherte Suche", [](StammTabellen& t) { return t.NrSuchvorlage; }, "Auswahl einer gespeicherten Suchanfrage, Löschen(ENTF)", true},
             {"Rücklagenausgaben", [](StammTabellen& t) { return t.Vx3dCheck1[0]; }, "Rücklagenausgaben ein/aus", true},
             {"Gebäude", [](StammTabellen& t) { return t.Combo1[1]; }, "Gebäude auswählen", true},
             {"Zeitraum", [](StammTabellen& t) { return t.Combo1[0]; }, "Zeitraum auswählen (Monat / Quartal, Jahr oder <Von/Bis-Datum>", true},
             {"Von-Datum", [](StammTabellen& t) { return t.VonBisDatum[0]; }, "Von-Datum eingeben"},
             {"Bis-Datum", [](StammTabellen& t) { return t.VonBisDatum[1]; }, "Bis-Datum eingeben"},
             {"Selektiv-Druck", [](StammTabellen& t) { return t.SelektivDruck; }, "Selektiv-Druck ein/aus"},
         }},
        {"AuswertenBWA",
         {
             {"Kontoart", gruppe(0), "Einstellung der Kontoart auswählen"},
             {"Gespeicherte Suche", [](StammTabellen& t) { return t.NrSuchvorlage; }, "Auswahl einer gespeicherten Suchanfrage, Löschen(ENTF)", true},
             {"Auswertungsart", gruppe(1), "Einstellung der Auswertungsart auswählen"},
             {"Nullkonten", [](StammTabellen& t) { return t.Vx3dCheck1[0]; }, "Ohne Nullkonten ein/aus"},
             {"USt-Konten", [](StammTabellen& t) { return t.Vx3dCheck1[1]; }, "Mit USt-Konten ein/aus"},
         }},
        {"BuchenDauerbuchungen",
         {
             {"Start-Belegnummer", [](StammTabellen& t) { return t.StartbelegNr; }, "Start-Belegnummer eingeben, die für das Hochzählen benutzt werden soll"},
         }},
        {"OPMahnwesen",
         {
             {"Zahlungsfrist", [](StammTabellen& t) { return t.Zahlungsfrist; }, "Zahlungsfrist in Tagen (für Einfügung in RTF-Mahnvorlagen)"},
         }},
    };
    for (const Liste& liste : listen) {
        SCOPED_TRACE(liste.werkzeug);
        const QString name = QString::fromUtf8(liste.werkzeug);
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw);
        auto* t = qobject_cast<StammTabellen*>(sw->widget());
        ASSERT_NE(t, nullptr);
        // Into the selections as the user goes: a click into the first one of the table, which may
        // read the list anew; then back by Shift+Tab and on again by Tab, so that its help is the one
        // its focus gives.
        QWidget* erstes = liste.faelle.front().feld(*t);
        ASSERT_NE(erstes, nullptr);
        QTest::mouseClick(erstes->focusProxy() ? erstes->focusProxy() : erstes, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return imFeld(erstes); }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !imFeld(erstes); }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (const Fall& fall : liste.faelle) {
            SCOPED_TRACE(fall.name);
            QWidget* feld = fall.feld(*t);
            ASSERT_NE(feld, nullptr);
            ASSERT_TRUE(feld->isVisible());
            if (fall.rueckwaerts) {
                ASSERT_TRUE(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
            }
            EXPECT_EQ(bandMitFokusIn(band, feld), QString::fromUtf8(fall.hilfe));
        }
        sw->close();
        (void)QTest::qWaitFor([&] { return !sw; }, 2000);
    }
}


// The search dialog of a list and the booking-year dialog, each control of their tables reached by
// Tab (a page of the search chosen by a click on its tab; the year dialog's saldo box says its text
// when it is clicked; on the sample client's first year "Vermindern" is disabled and takes no focus).
TEST_F(Fokushilfeschau, SuchdialogUndBuchungsjahrNennenIhreFelderImBand)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    struct Fall {
        const char* name;
        int seite;   // the search's page, -1 below the pages
        std::function<QWidget*(QWidget*)> feld;
        const char* hilfe;
        bool klick = false;
    };
    struct Dialog {
        fensterliste::Fenster weg;
        std::vector<Fall> faelle;
    };
    const auto suche = [](auto feld) { return [feld](QWidget* m) -> QWidget* { return feld(*qobject_cast<gridkit::datsuche*>(m)); }; };
    const auto jahr = [](auto feld) { return [feld](QWidget* m) -> QWidget* { return feld(*qobject_cast<BuchungsjahrWechsel*>(m)); }; };
    using S = gridkit::datsuche;
    using J = BuchungsjahrWechsel;
    const Dialog dialoge[] = {
        {{QStringLiteral("AuswertenKontenplan.Suchen"), QStringLiteral("AuswertenKontenplan"), QStringLiteral("Suchen"), {}},
         {
             {"Reiter", 0, suche([](S& d) { return d.VSIndexTab1->tabBar(); }), "Suchart einstellen"},
             {"Feldliste", 0, suche([](S& d) { return d.List1; }), "Datenfeld für eine Einzelfeldsuche auswählen"},
             {"Suchtext", 0, suche([](S& d) { return d.Text1; }), "Suchangabe für das Suchfeld"},
             {"Volltext", 0, suche([](S& d) { return d.Vx3dCheck1; }), "Volltextsuchform ein/ausschalten"},
             {"OK", -1, suche([](S& d) { return d.OK; }), "Suche durchführen"},
             {"Abbruch", -1, suche([](S& d) { return d.Abbruch; }), "Ohne Änderung zurück"},
             {"Von/Bis", 1, suche([](S& d) { return d.TDBGrid1; }), "Suchangaben in Von/Bis-Form eingeben"},
         }},
        {{QStringLiteral("BuchenBuchungsjahr"), QStringLiteral("BuchenBuchungsjahr"), {}, {}},
         {
             {"Abbruch", -1, jahr([](J& d) { return d.Commask[0]; }), "Abbruch u. Rückkehr zum Hauptmenü"},
             {"Erhöhen", -1, jahr([](J& d) { return d.Commask[1]; }), "Erhöht das Buchungsjahr um 1 Jahr"},
             {"Januar", -1, jahr([](J& d) { return d.monat[0]; }), "Monatsperre für Januar ein/ausschalten"},
             {"Dezember", -1, jahr([](J& d) { return d.monat[11]; }), "Monatsperre für Dezember ein/ausschalten"},
             {"Saldierung", -1, jahr([](J& d) { return d.Vx3dCheck1; }), "Bei der Erhöhung eine Saldierung vornehmen ein/aus", true},
         }},
    };
    for (const Dialog& dialog : dialoge) {
        SCOPED_TRACE(dialog.weg.name.toStdString());
        bool gezeigt = false;
        fensterliste::oeffnen(f, dialog.weg, [&](QWidget* m) {
            gezeigt = true;
            for (const Fall& fall : dialog.faelle) {
                SCOPED_TRACE(fall.name);
                if (auto* s = qobject_cast<S*>(m); s && fall.seite >= 0 && s->VSIndexTab1->currentIndex() != fall.seite) {
                    QTabBar* reiter = s->VSIndexTab1->tabBar();
                    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(fall.seite).center());
                    ASSERT_EQ(s->VSIndexTab1->currentIndex(), fall.seite);
                }
                QWidget* feld = fall.feld(m);
                ASSERT_NE(feld, nullptr);
                if (fall.klick) {
                    perMaus(feld);
                } else {
                    ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
                }
                EXPECT_EQ(bandMitFokusIn(band, feld), QString::fromUtf8(fall.hilfe));
            }
        });
        EXPECT_TRUE(gezeigt);
    }
}


// The settlement window's period, choice, switches and result grid on its first tab, each reached
// by Tab from the one before.
TEST_F(Fokushilfeschau, DieAbrechnungNenntZeitraumAuswahlSchalterUndErgebnis)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("AuswertenAbrechnung"), QStringLiteral("AuswertenAbrechnung"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw);
    QWidget* w = sw->widget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); }, 3000));
    perTabImBand(w, band, {
        {"TDBDate1_0", "Abrechnungsdatum Von-Angabe"},
        {"TDBDate1_1", "Abrechnungsdatum Bis-Angabe"},
        {"TDBCombo1_0", "Welches Objekt soll abgerechnet werden"},
        {"Vx3dCheck1_0", "Leerzeilen ohne Werte ausblenden"},
        {"Vx3dCheck2_0", "Alle Abrechnungen nebeneinander anzeigen"},
        {"Vx3dCheck3_0", "Für Mehrhaus-Anlage zusätzlich das Gesamtergebnis berechnen"},
        {"TDBGrid1_0", "Ermittelte Abrechnungszeilen"},
    });
    sw->close();
    (void)QTest::qWaitFor([&] { return !sw; }, 2000);
}


// The building window's flat record: a text input names its field, a number input its tooltip, a
// check box its switch, each reached by Tab (the page chosen by a click on its tab).
TEST_F(Fokushilfeschau, DasGebaeudefensterNenntDieFelderDerWohnung)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    const QString haus = QStringLiteral("StammdatenGebäude");
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {haus, haus, {}, {}}, {}).fenster;
    ASSERT_TRUE(sw);
    QWidget* w = sw->widget();
    auto* reiter = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    ASSERT_NE(reiter, nullptr);
    QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(2).center());
    ASSERT_EQ(reiter->currentIndex(), 2);
    perTabImBand(w, band, {
        {"Wohnung.Suchname", "Eingabefeld Suchname"},
        {"Wohnung.Wohnfläche", "Eingabe Wohnfläche in qm"},
        {"Wohnung.Stockwerk", "Eingabe Stockwerk im Gebäude"},
        {"Wohnung.Miteigentumsanteil", "Eingabe Miteigentumsanteil"},
        {"Wohnung.Aufzug", "Aufzugsbenutzung möglich ein/aus"},
    });
    sw->close();
    (void)QTest::qWaitFor([&] { return !sw; }, 2000);
}


// The extended sort of a list, opened by a right click on its switch: each control says what it
// does in the dialog's own status band as it gets the focus by Tab.
TEST_F(Fokushilfeschau, DieErweiterteSortierungNenntIhreFelder)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    using gridkit::Sortierung;
    const struct {
        const char* name;
        std::function<QWidget*(Sortierung&)> feld;
        const char* hilfe;
    } faelle[] = {
        {"Felder", [](Sortierung& d) { return d.List1_0; }, "Datenfeld für die Sortierung auswählen <ENTER>"},
        {"Hinzufügen", [](Sortierung& d) { return d.Command1_3; }, "Gewähltes Datenfeld der Sortierung hinzufügen"},
        {"Aufsteigend", [](Sortierung& d) { return d.Option1_0->isChecked() ? d.Option1_0 : d.Option1_1; }, nullptr},
        {"Sortierung", [](Sortierung& d) { return d.List1_1; }, "Momentane Sortierung, Zeile löschen<ENTF>"},
        {"Löschen", [](Sortierung& d) { return d.Command1_2; }, "Aktuelle Sortierung löschen"},
        {"OK", [](Sortierung& d) { return d.Command1_1; }, "Sortierung durchführen"},
        {"Abbruch", [](Sortierung& d) { return d.Command1_0; }, "Abbruch ohne Sortierung zu ändern"},
    };
    const fensterliste::Fenster weg{QStringLiteral("AuswertenJournal.Sortierung"), QStringLiteral("AuswertenJournal"), {}, [](QWidget* t) {
                                        auto* schalter = qobject_cast<listen::StammTabellen*>(t)->SortErweiterung;
                                        QTest::mouseClick(schalter, Qt::RightButton);
                                    }};
    bool gezeigt = false;
    fensterliste::oeffnen(f, weg, [&](QWidget* m) {
        auto* d = qobject_cast<Sortierung*>(m);
        ASSERT_NE(d, nullptr) << fensterliste::dialogName(m).toStdString();
        gezeigt = true;
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.name);
            QWidget* feld = fall.feld(*d);
            ASSERT_TRUE(perTab(feld)) << "per Tab nicht erreicht";
            (void)QTest::qWaitFor([&] { return imFeld(feld); }, 2000);
            // The option chosen says which way it sorts.
            const QString hilfe = fall.hilfe ? QString::fromUtf8(fall.hilfe)
                                  : feld == d->Option1_0 ? QStringLiteral("Aufsteigende Sortierung einstellen")
                                                         : QStringLiteral("Absteigende Sortierung einstellen");
            EXPECT_EQ(d->Hilfstext->text(), hilfe);
        }
    });
    EXPECT_TRUE(gezeigt);
}

// The next modal window that is shown and has the keyboard, other than the one open now.
QWidget* naechsterDialog(QWidget* offen)
{
    QWidget* m = nullptr;
    (void)QTest::qWaitFor([&] {
        m = QApplication::activeModalWidget();
        QWidget* fokus = QApplication::focusWidget();
        return m && m != offen && m->isVisible() && fokus && m->isAncestorOf(fokus);
    }, 3000);
    return m != offen ? m : nullptr;
}

// The test platform has no window manager to give a window its activation back when a dialog
// in front of it has closed: the sweep does what the manager does.
void wiederAktiv(QWidget* w)
{
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
}

// A click into the first row of a grid, where the user clicks to work in it.
void inDieTabelle(ui::TDBGrid* g)
{
    QWidget* v = g->ansicht()->viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 3, 4));
}

// A control whose window gives it no text of its own leaves the band idle, never with the text of
// the control before it; Tab leaves every grid of the general options on to the next control; a
// dialog closed hands the band back to the control the focus returns to. Each case is reached by
// real Tab and keys in the window as the user opens it.
TEST_F(Fokushilfeschau, KeinFeldBehaeltDenTextSeinesVorgaengers)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    auto* band = f.statusBar()->findChild<QLabel*>(QStringLiteral("tool:Hilfstext"));
    ASSERT_NE(band, nullptr);
    const QString bereit = QStringLiteral("Bereit");
    const auto fokusName = [] {
        const QWidget* w = QApplication::focusWidget();
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()).toStdString() : std::string("-");
    };

    // A new booking: building and flat after the date, which names itself.
    {
        SCOPED_TRACE("Buchen");
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
        ASSERT_TRUE(sw);
        auto* b = qobject_cast<buchung::Buchungsmaske*>(sw->widget());
        ASSERT_NE(b, nullptr);
        QAction* neu = b->findChild<QAction*>(QStringLiteral("Neu"));
        ASSERT_NE(neu, nullptr);
        neu->trigger();
        ASSERT_TRUE(QTest::qWaitFor([b] { return b->eingabemodus(); }));
        // The panel's key reaches the building, Tab from there the flat, each from the date.
        auto* datum = b->findChild<QWidget*>(QStringLiteral("TDBDate1"));
        auto* gebaeude = b->findChild<QWidget*>(QStringLiteral("Gebäude"));
        auto* wohnung = b->findChild<QWidget*>(QStringLiteral("Wohnung"));
        ASSERT_TRUE(datum && gebaeude && wohnung);
        const struct {
            const char* name;
            QWidget* feld;
            std::function<void()> hin;
        } faelle[] = {
            {"Gebäude per Alt+W", gebaeude, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier); }},
            {"Wohnung per Alt+W und Tab", wohnung, [] {
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             }},
        };
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.name);
            ASSERT_TRUE(perTab(datum));
            ASSERT_EQ(bandMitFokusIn(band, datum), QStringLiteral("Belegdatum eingeben"));
            // A message over the field: back in it, the band names it again; a run that wrote its
            // progress and cleared it meanwhile leaves the band idle, never with a stale progress.
            for (const bool lauf : {false, true}) {
                SCOPED_TRACE(lauf ? "Meldung in einem Lauf" : "Meldung");
                {
                    const auto schleife = echteModalschleife(*antworten);
                    if (lauf) ui::StatusText(QStringLiteral("Bitte warten! Export wird erzeugt..."));
                    ui::MsgBox(QStringLiteral("Hinweis"));
                    if (lauf) ui::StatusText(QString());
                    EXPECT_EQ(schleife->gezeigt, 1);
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return imFeld(datum) && QApplication::activeWindow() == &f; }, 3000)) << fokusName();
                EXPECT_EQ(band->text(), lauf ? bereit : QStringLiteral("Belegdatum eingeben"));
            }
            ASSERT_TRUE(perTab(datum));
            fall.hin();
            EXPECT_EQ(bandMitFokusIn(band, fall.feld), bereit) << fokusName();
            EXPECT_TRUE(imFeld(fall.feld)) << fokusName();
        }
        b->befehl(QStringLiteral("Schließen"));
        sw->close();
        (void)QTest::qWaitFor([&] { return !sw; }, 2000);
    }

    // The readings of a flat: the dialog's grid says nothing of its own, the building's list stays behind.
    {
        SCOPED_TRACE("Verbrauchswerte");
        const QString haus = QStringLiteral("StammdatenGebäude");
        bool gezeigt = false;
        fensterliste::oeffnen(f, {haus + QStringLiteral(".Verbrauchswerte"), haus, {}, fensterliste::aufWohnung("Command1_17")}, [&](QWidget* m) {
            gezeigt = true;
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_TRUE(fokus && m->isAncestorOf(fokus));
            EXPECT_EQ(band->text(), bereit) << fokusName();
            QTest::keyClick(fokus, Qt::Key_Tab);
            EXPECT_EQ(band->text(), bereit) << fokusName();
        });
        EXPECT_TRUE(gezeigt);
        f.mdiArea()->closeAllSubWindows();
        wiederAktiv(&f);
    }

    // The letter templates' text editor: its controls say nothing; closed, the band names the
    // template list again, where the focus returns.
    {
        SCOPED_TRACE("Brieftexte");
        const QString haus = QStringLiteral("StammdatenGebäude");
        bool gezeigt = false;
        fensterliste::oeffnen(f, {haus + QStringLiteral(".Briefvorlagen"), haus, {}, [](QWidget* h) {
                                      auto* k = h->findChild<QPushButton*>(QStringLiteral("Command1_0"));
                                      ASSERT_NE(k, nullptr);
                                      QTest::mouseClick(k, Qt::LeftButton);
                                  }},
                              [&](QWidget* m) {
                                  QWidget* liste = QApplication::focusWidget();
                                  ASSERT_TRUE(liste && m->isAncestorOf(liste));
                                  const QString listentext = band->text();
                                  EXPECT_EQ(listentext, QStringLiteral("Vorhandene Vorlagen"));
                                  QTimer::singleShot(0, m, [&] {
                                      QWidget* editor = naechsterDialog(m);
                                      if (!editor) return;
                                      gezeigt = true;
                                      EXPECT_EQ(band->text(), bereit) << fokusName();
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                  });
                                  QTest::keyClick(liste, Qt::Key_E, Qt::AltModifier);
                                  wiederAktiv(m);
                                  EXPECT_EQ(QApplication::focusWidget(), liste);
                                  EXPECT_EQ(band->text(), listentext);
                              });
        EXPECT_TRUE(gezeigt) << "kein Editor";
        f.mdiArea()->closeAllSubWindows();
        wiederAktiv(&f);
    }

    // The data export by its key, from the list window's selection and from the account sheet's
    // account list: its controls say nothing; closed, the focus is in the window's grid (the
    // list, the bookings), which names itself again, not with the dialog's or a field's text.
    {
        const struct {
            const char* name;
            std::function<QWidget*(QWidget*)> start;
            std::function<QWidget*(QWidget*)> ziel;
        } faelle[] = {
            {"AuswertenKontenplan",
             [](QWidget* w) -> QWidget* {
                 auto* t = qobject_cast<listen::StammTabellen*>(w);
                 if (!t) return nullptr;
                 for (QWidget* e : t->findChildren<QLineEdit*>())
                     if (e->isVisible() && e->isEnabled() && !t->TDBGrid1->isAncestorOf(e)) return e;
                 return nullptr;
             },
             [](QWidget* w) -> QWidget* { return qobject_cast<listen::StammTabellen*>(w)->TDBGrid1; }},
            // Down the account list to the first account with bookings: only then is there an export.
            {"AuswertenKontoblatt",
             [](QWidget* w) -> QWidget* {
                 auto* k = qobject_cast<kontoblatt::Kontoblatt*>(w);
                 if (!k) return nullptr;
                 inDieTabelle(k->TDBGrid1);
                 for (int i = 0; i < 30 && k->zeilen().isEmpty(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                 return k->zeilen().isEmpty() ? nullptr : k->TDBGrid1;
             },
             [](QWidget* w) -> QWidget* { return qobject_cast<kontoblatt::Kontoblatt*>(w)->TDBGrid2; }},
        };
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.name);
            const QString name = QString::fromLatin1(fall.name);
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
            ASSERT_TRUE(sw);
            // The grid's own text, as it names itself when the focus comes to it.
            auto* ziel = qobject_cast<ui::TDBGrid*>(fall.ziel(sw->widget()));
            ASSERT_NE(ziel, nullptr);
            inDieTabelle(ziel);
            ASSERT_TRUE(imFeld(ziel)) << fokusName();
            const QString zielText = band->text();
            QWidget* start = fall.start(sw->widget());
            ASSERT_NE(start, nullptr);
            if (qobject_cast<QLineEdit*>(start)) perMaus(start);
            else ASSERT_TRUE(perTab(start)) << fokusName();
            ASSERT_TRUE(imFeld(start)) << fokusName();
            bool gezeigt = false;
            QTimer::singleShot(0, sw->widget(), [&] {
                QWidget* d = naechsterDialog(nullptr);
                if (!d) return;
                gezeigt = true;
                EXPECT_EQ(band->text(), bereit) << fokusName();
                auto* abbruch = d->findChild<QPushButton*>(QStringLiteral("Abbruch"));
                if (!abbruch || !perTab(abbruch)) return ADD_FAILURE() << "Abbruch per Tab nicht erreicht";
                EXPECT_EQ(band->text(), bereit);
                QTest::keyClick(abbruch, Qt::Key_Space);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            EXPECT_TRUE(gezeigt) << "kein Datenexport";
            wiederAktiv(&f);
            EXPECT_TRUE(imFeld(ziel)) << fokusName();
            EXPECT_EQ(band->text(), zielText);
            sw->close();
            (void)QTest::qWaitFor([&] { return !sw; }, 2000);
        }
    }

    // The general options: the last box of the first group follows the box above it; Tab leaves
    // each grid, the password grid from a password being typed too.
    {
        SCOPED_TRACE("Allgemeines");
        using O = OptionenAllgemeines;
        bool gezeigt = false;
        fensterliste::oeffnen(f, {QStringLiteral("OptionenAllgemeines"), QStringLiteral("OptionenAllgemeines"), {}, {}}, [&](QWidget* m) {
            auto* d = qobject_cast<O*>(m);
            ASSERT_NE(d, nullptr);
            gezeigt = true;
            ASSERT_TRUE(perTab(d->Vx3dCheck1[4]));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d->Vx3dCheck1[19]) << fokusName();
            EXPECT_EQ(band->text(), QStringLiteral("Abrechnungen mehrfach aufrufbar ein/aus"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d->Vx3dCheck1[5]) << fokusName();

            const struct {
                const char* name;
                int seite;
                QTableWidget* grid;
                bool tippen;
            } faelle[] = {{"Passwörter", 2, d->TDBGrid1[0], false}, {"Passwort getippt", 2, d->TDBGrid1[0], true}, {"Info", 3, d->TDBGrid1[1], false}};
            for (const auto& fall : faelle) {
                SCOPED_TRACE(fall.name);
                QTabBar* reiter = d->VSIndexTab1->tabBar();
                QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(fall.seite).center());
                ASSERT_EQ(d->VSIndexTab1->currentIndex(), fall.seite);
                ASSERT_TRUE(perTab(fall.grid));
                if (fall.tippen) {
                    fall.grid->setCurrentCell(0, 1);
                    QTest::keyClick(fall.grid, Qt::Key_A);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != fall.grid && imFeld(fall.grid); }, 2000));
                }
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), d->Commask1[1]) << fokusName();
                EXPECT_EQ(band->text(), QStringLiteral("Speichert die Einstellungen"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_TRUE(imFeld(fall.grid)) << fokusName();
            }
        });
        EXPECT_TRUE(gezeigt);
        wiederAktiv(&f);
    }
}

} // namespace fokushilfeschau
