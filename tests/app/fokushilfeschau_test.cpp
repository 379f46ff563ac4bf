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
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "tastenhilfe.h"
#include "mainwindow/mdiform1.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "buchung/window/buchungsmaske.h"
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

} // namespace fokushilfeschau
