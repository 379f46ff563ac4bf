// The settlement window on the sample client, driven by keys and clicks: modes, year tools, tab
// switch, recompute, close, posting and the printed statements compared with stored pages.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "abrechnung/window/abrechnungsfenster.h"
#include "abrechnung/window/abrgpositionen.h"
#include "core/einstellungsdatei.h"
#include "gridkit/dienste.h"
#include "platform/ui/druckinfo.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "mandant_umgebung.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/print/job.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/zahlenraum.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/zahlenschreibweise.h"
#include "support/rechtsklick.h"
#include "support/druckdialog.h"
#include "reports/druckparameter.h"
#include "support/druckfixture.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "reports/window/dateiexportfenster.h"
#include <QPointer>
#include "support/modalschleife.h"
#include "support/fensterpruefung.h"
#include "support/testfolder.h"
#include "support/warten.h"
#include "support/zeilenrand.h"
#include "support/zellbild.h"
#include "support/pfade.h"

using abrechnung::Abrechnungsfenster;

namespace {

const QString kErwartet = testpfade::quelle(u"/tests/abrechnung/window/erwartet/");

// Printing goes to a printer that takes every page.
struct Drucker : druck::Oberflaeche {
    int drucken(const druck::Dokument&, int, QObject*) override { return 0; }
};

class AbrechnungsfensterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        FesteListenSetzen();
        vb::setZahlenschreibweise({});
        programm().ReportAusgabeDatum = QDate(2027, 2, 15);
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(beispielmandantOeffnen(ordner, true));
        buchungsjahrOeffnen(2026);
        DruckParameter() = DruckParameterTyp{};
        setDruckJob(&job);
    }
    void TearDown() override
    {
        fenster.reset();
        abrechnung::Abrechnungsfenster::setOPAutomatik(nullptr);
        abrechnung::Abrechnungsfenster::setPositionen(nullptr);
        gridkit::diensteZuruecksetzen();
        setTorvalaIniPfad(QString());
        setDruckJob(nullptr);
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        mandantZuruecksetzen();
    }

    Abrechnungsfenster& oeffnen(int modus)
    {
        fenster = std::make_unique<Abrechnungsfenster>(modus);
        fenster->resize(1200, 800);
        fenster->show();
        QApplication::setActiveWindow(fenster.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        return *fenster;
    }
    QToolButton* knopf(const QString& tool)
    {
        auto* band = fenster->findChild<QToolBar*>(QStringLiteral("mitb"));
        return qobject_cast<QToolButton*>(band->widgetForAction(fenster->tool(tool)));
    }
    void tabKlicken(int tab)
    {
        QTabBar* leiste = fenster->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(tab).center());
    }
    QWidget* gridAnsicht(int tab) { return fenster->grid(tab)->ansicht(); }
    // Every occupancy side by side on tab `tab`: "alle" ticked with the mouse.
    void alleNebeneinander(int tab)
    {
        auto* alle = kind<QCheckBox>(QStringLiteral("Vx3dCheck2_%1").arg(tab));
        ASSERT_NE(alle, nullptr);
        QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
    }
    template <class T>
    T* kind(const QString& name) { return fenster->findChild<T*>(name); }
    QString gedruckt() { return druck::dokumentText(job.letztesDokument()); }

    TestFolder ordner;
    druck::Job job;
    drucktest::Flaeche<Drucker> drucker;
    ui::ScriptedScope antworten;
    drucktest::Druckdialog druckdialog{druck::ZielDrucker};   // the shipped report of the base name, to the printer
    std::unique_ptr<Abrechnungsfenster> fenster;
};

} // namespace

TEST_F(AbrechnungsfensterTest, EachModeShowsItsTabsToolsAndYear)
{
    struct Fall {
        int modus;
        QStringList tabs;
        bool planzahlen, buchen, datumFrei;
        const char* titel;
    };
    const Fall faelle[] = {
        {0, {"Eigentümer", "Mieter", "Gesamt", "Kontennachweis", "Heizkosten", "Verbrauchswerte", "Zeitwerte"}, false, true, true,
         "Jahresabrechnung - Eigentümer 2026"},
        {1, {"Eigentümer", "Mieter", "Gesamt", "Kontennachweis"}, true, false, false, "Wirtschaftsplan - Eigentümer 2027"},
        {2, {"Eigentümer", "Kontennachweis"}, false, false, true, "Rücklagenübersicht - Eigentümer 2026"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        Abrechnungsfenster& w = oeffnen(f.modus);
        auto* tabs = kind<QTabWidget>(QStringLiteral("C1Tab1"));
        QStringList ist;
        for (int t = 0; t < tabs->count(); ++t) ist << tabs->tabText(t);
        EXPECT_EQ(ist, f.tabs);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(f.titel));
        EXPECT_EQ(w.tool(QStringLiteral("Planzahlen")) != nullptr, f.planzahlen);
        EXPECT_EQ(kind<QPushButton>(QStringLiteral("Command1_0")) != nullptr, f.buchen);
        EXPECT_EQ(kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"))->isEnabled(), f.datumFrei);
        // The first tab is computed and can be printed.
        EXPECT_GT(w.grid(0)->ApproxCount(), 0);
        EXPECT_TRUE(w.tool(QStringLiteral("Drucken"))->isEnabled());
        // Only tabs 0, 2 and 4 offer the multi-house switch, and only in the settlement and the plan.
        EXPECT_EQ(kind<QCheckBox>(QStringLiteral("Vx3dCheck3_0")) != nullptr, f.modus != 2);
        EXPECT_EQ(kind<QCheckBox>(QStringLiteral("Vx3dCheck3_1")), nullptr);
        fenster.reset();
    }
}

TEST_F(AbrechnungsfensterTest, YearToolsTabClicksRecomputeAndEscape)
{
    Abrechnungsfenster& w = oeffnen(0);
    QTest::mouseClick(knopf(QStringLiteral("Jahr + 1")), Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jahresabrechnung - Eigentümer 2027"));
    EXPECT_EQ(kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"))->Value().toDate(), QDate(2027, 1, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2027, 12, 31));
    QTest::mouseClick(knopf(QStringLiteral("Jahr - 1")), Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jahresabrechnung - Eigentümer 2026"));
    EXPECT_EQ(kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"))->Value().toDate(), QDate(2026, 12, 31));

    // Switching to the building total computes it once; Ctrl+R marks every tab stale.
    tabKlicken(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jahresabrechnung - Gesamt 2026"));
    EXPECT_TRUE(w.rechnung().TabAktuell[2]);
    EXPECT_GT(w.grid(2)->ApproxCount(), 0);
    tabKlicken(0);
    EXPECT_TRUE(w.rechnung().TabAktuell[2]);
    QTest::keyClick(gridAnsicht(0), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w.rechnung().TabAktuell[0]);
    EXPECT_FALSE(w.rechnung().TabAktuell[2]);

    // Another owner chosen with the arrow key: the statement and what "Buchen" would post follow.
    auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_0"));
    auswahl->setFocus();
    QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
    EXPECT_EQ(w.stand(0).auswahlZeile, 1);
    EXPECT_EQ(w.rechnung().AuswahlZeile[0], 1);

    // Esc closes the window from the result grid and keeps the switches.
    kind<QCheckBox>(QStringLiteral("Vx3dCheck3_2"))->setChecked(true);
    QTest::keyClick(gridAnsicht(0), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MehrhausAnlageJahresabrechnung")), QStringLiteral("0;0;1;0;0"));
    // The next window restores them and settles all buildings together on tab 2.
    Abrechnungsfenster& neu = oeffnen(0);
    EXPECT_TRUE(kind<QCheckBox>(QStringLiteral("Vx3dCheck3_2"))->isChecked());
    EXPECT_FALSE(kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_2"))->isEnabled());
    EXPECT_TRUE(kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_0"))->isEnabled());
    EXPECT_TRUE(neu.rechnung().MehrhausAnlage[2]);
}

// The occupancy choice lists flat, building, person and period under headings in a list wider
// than its box, and shows the combined text only when closed; a building choice lists buildings
// in a list as wide as its box.
TEST_F(AbrechnungsfensterTest, SelectionListsShowTheirColumnsUnderHeadings)
{
    struct Fall {
        int modus, tab;
        QStringList koepfe;   // visible columns
        double listenbreite;  // times the box
    };
    const QStringList eigentuemer{"Wohnung", "Gebäude", "Eigentümer", "Von", "Bis"};
    const QStringList mieter{"Wohnung", "Gebäude", "Mieter", "Von", "Bis"};
    const Fall faelle[] = {
        {0, 0, eigentuemer, 1.3}, {0, 1, mieter, 1.3}, {1, 1, mieter, 1.3}, {0, 2, {"Gebäude"}, 1.0}, {2, 1, {"Gebäude"}, 1.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "mode " << f.modus << " tab " << f.tab);
        Abrechnungsfenster& w = oeffnen(f.modus);
        tabKlicken(f.tab);
        auto* c = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_%1").arg(f.tab));
        ASSERT_NE(c, nullptr);
        // The sample client has several occupancies and one building.
        ASSERT_GT(c->ListCount(), f.koepfe.size() > 1 ? 1 : 0);
        QStringList koepfe;
        for (int k = 0; k < c->Columns().Count(); ++k)
            if (c->Columns().Item(k).Visible()) koepfe << c->Columns().Item(k).Caption();
        EXPECT_EQ(koepfe, f.koepfe);
        const abrechnung::Feld& liste = w.rechnung().Auswahl[std::size_t(f.tab)];
        const int zeile = c->ListIndex();
        ASSERT_GE(zeile, 0);
        EXPECT_EQ(c->Text(), liste.wert(zeile, f.koepfe.size() > 1 ? 5 : 0).toString());

        c->setFocus();
        QTest::keyClick(c->editFeld(), Qt::Key_F4);
        ASSERT_TRUE(c->IsOpen());
        QTableView* v = c->liste()->ansicht();
        EXPECT_NEAR(c->liste()->width(), f.listenbreite * c->width(), 2);
        EXPECT_TRUE(c->liste()->kopf()->isVisible());
        if (f.koepfe.size() > 1) {
            // The Part's shares fill 1.2 times the box; a date is never cut.
            int summe = 0;
            for (int k = 0; k < 5; ++k) summe += v->columnWidth(k);
            EXPECT_NEAR(summe, 1.2 * c->width(), 5);
            EXPECT_EQ(v->columnWidth(0), v->columnWidth(1));
            EXPECT_EQ(v->columnWidth(1), v->columnWidth(2));
            for (int k : {3, 4}) EXPECT_GE(v->columnWidth(k), v->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 8) << k;
            for (int k = 5; k < v->model()->columnCount(); ++k) EXPECT_TRUE(v->isColumnHidden(k)) << k;
            // The flat and the person stand in their own columns of the list.
            EXPECT_EQ(v->model()->index(zeile, 0).data().toString(), liste.wert(zeile, 0).toString());
            EXPECT_EQ(v->model()->index(zeile, 2).data().toString(), liste.wert(zeile, 2).toString());
        }
        if (c->ListCount() < 2) {
            QTest::keyClick(v, Qt::Key_Escape);
            EXPECT_FALSE(c->IsOpen());
            fenster.reset();
            continue;
        }
        // Another row chosen in the list: the closed box shows its combined text.
        const int andere = zeile + 1 < c->ListCount() ? zeile + 1 : zeile - 1;
        QTest::keyClick(v, andere > zeile ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(v, Qt::Key_Return);
        EXPECT_FALSE(c->IsOpen());
        EXPECT_EQ(c->ListIndex(), andere);
        EXPECT_EQ(w.rechnung().AuswahlZeile[std::size_t(f.tab)], andere);
        EXPECT_EQ(c->Text(), liste.wert(andere, f.koepfe.size() > 1 ? 5 : 0).toString());
        if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty() && f.tab == 0) {
            QTest::keyClick(c->editFeld(), Qt::Key_F4);
            c->liste()->grab().save(bild + QStringLiteral("/abrechnung_auswahlliste.png"));
            QTest::keyClick(c->liste()->ansicht(), Qt::Key_Escape);
        }
        fenster.reset();
    }
}

TEST_F(AbrechnungsfensterTest, PostingHandsOverTheShownStatement)
{
    std::vector<abrechnung::Buchungsauftrag> auftraege;
    Abrechnungsfenster::setOPAutomatik([&](const abrechnung::Buchungsauftrag& a, QWidget*) { auftraege.push_back(a); });
    Abrechnungsfenster& w = oeffnen(0);
    auto* buchen = kind<QPushButton>(QStringLiteral("Command1_0"));
    ASSERT_TRUE(buchen->isEnabled());
    QTest::mouseClick(buchen, Qt::LeftButton);
    ASSERT_EQ(auftraege.size(), 1u);
    const auto& a = auftraege.front();
    ASSERT_EQ(a.zeilen.size(), 1u);
    const auto& st = w.stand(0);
    EXPECT_EQ(a.zeilen[0].betrag, vb::CCur(st.ergebnis.wert(st.ergebnisZeile, 6)));
    EXPECT_EQ(a.zeilen[0].opKontoNr, st.auswahl.wert(0, 9).toString());
    EXPECT_EQ(a.buchungstag, QDate(2026, 12, 31));
    EXPECT_EQ(a.art, 0);

    // Side by side on the tenants' tab: one row per tenancy of the building, all flats.
    tabKlicken(1);
    kind<QCheckBox>(QStringLiteral("Vx3dCheck2_1"))->click();
    const int mieter = w.stand(1).ergebnis.spalten();
    EXPECT_EQ((mieter - 22) % 4, 0);
    QTest::mouseClick(kind<QPushButton>(QStringLiteral("Command1_1")), Qt::LeftButton);
    ASSERT_EQ(auftraege.size(), 2u);
    EXPECT_EQ(auftraege[1].wohnungNr, -1);
    EXPECT_EQ(int(auftraege[1].zeilen.size()), (mieter - 22) / 4);
    EXPECT_EQ(auftraege[1].art, 1);
    EXPECT_TRUE(antworten->texte().isEmpty());
}

namespace {

// Every cell of a result, amounts in full.
QString ergebnisText(const abrechnung::Feld& f)
{
    QStringList zeilen;
    for (int z = 0; z < f.zeilen(); ++z) {
        QStringList zellen;
        for (int s = 0; s < f.spalten(); ++s) {
            const QVariant w = f.wert(z, s);
            zellen << (w.metaType() == QMetaType::fromType<vb::Currency>() ? w.value<vb::Currency>().toInvariantString() : w.toString());
        }
        zeilen << zellen.join(QLatin1Char('|'));
    }
    return zeilen.join(QLatin1Char('\n'));
}

// Row of a result whose first column reads `text`; -1 when none.
int zeileMit(const abrechnung::Feld& f, const QString& text)
{
    for (int z = 0; z < f.zeilen(); ++z)
        if (f.wert(z, 0).toString() == text) return z;
    return -1;
}

} // namespace

// Two buildings of one name: the second, chosen for the building total, stays chosen with its own
// figures when its box is left by Tab or a click, also after the box is entered again.
TEST_F(AbrechnungsfensterTest, TheSecondOfTwoBuildingsOfOneNameStaysChosen)
{
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Objekt ([Nr], [GebäudeNr], Suchname) VALUES (2, '00002', 'Lindenstraße 12')"),
                                     db::dbFailOnError);
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(2);
    auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_2"));
    ASSERT_EQ(auswahl->ListCount(), 2);
    const QString ersteZahlen = ergebnisText(w.rechnung().Ergebnis[2]);
    QTest::mouseClick(auswahl->editFeld(), Qt::LeftButton);
    QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
    ASSERT_EQ(w.rechnung().AuswahlZeile[2], 1);
    const QString zweiteZahlen = ergebnisText(w.rechnung().Ergebnis[2]);
    ASSERT_NE(zweiteZahlen, ersteZahlen);
    QTest::keyClick(auswahl->editFeld(), Qt::Key_Tab);
    EXPECT_EQ(w.rechnung().AuswahlZeile[2], 1);
    QTest::mouseClick(auswahl->editFeld(), Qt::LeftButton);
    QTest::mouseClick(gridAnsicht(2), Qt::LeftButton);
    EXPECT_EQ(w.rechnung().AuswahlZeile[2], 1);
    EXPECT_EQ(auswahl->ListIndex(), 1);
    EXPECT_EQ(ergebnisText(w.rechnung().Ergebnis[2]), zweiteZahlen);
}

// Abrechnung stays open while a flat's area, a meter reading or an occupancy changes, in another
// window of this workstation or at another one. Choosing another flat and the first one again
// shows its statement computed from the data as they are now, and so does the building total at
// its next recompute: the same figures a window opened afresh shows.
TEST_F(AbrechnungsfensterTest, ARecomputeReadsTheDataAsTheyAreNow)
{
    db::Database andere = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    struct Fall {
        const char* name;
        int belegung;   // the owner's occupancy whose statement is shown
        QString aenderung[2];
        // A figure of the statement worked out by hand from the change (this workstation, the other).
        std::function<void(Abrechnungsfenster&, int)> pruefen;
    };
    const auto einheiten = [](const char* position, double flaeche) {
        return [=](Abrechnungsfenster& w, int) {
            const abrechnung::Feld& e = w.rechnung().Ergebnis[0];
            const int z = zeileMit(e, QString::fromUtf8(position));
            ASSERT_GE(z, 0) << position;
            EXPECT_DOUBLE_EQ(e.wert(z, 3).toDouble(), flaeche);
        };
    };
    const Fall faelle[] = {
        // WE 01's floor area, 68.4 m² before.
        {"area", 1, {QStringLiteral("UPDATE Wohnung SET [Wohnfläche] = 80 WHERE Nr = 1"), QStringLiteral("UPDATE Wohnung SET [Wohnfläche] = 85 WHERE Nr = 1")},
         [&](Abrechnungsfenster& w, int k) { einheiten("Treppenhausreinigung", k == 0 ? 80 : 85)(w, k); }},
        // WE 01's cold water, 48.2 m³ before.
        {"reading", 1,
         {QStringLiteral("UPDATE Verbrauchswerte SET Verbrauch = 60 WHERE Nr = 3"), QStringLiteral("UPDATE Verbrauchswerte SET Verbrauch = 65 WHERE Nr = 3")},
         [&](Abrechnungsfenster& w, int k) { einheiten("Wasser und Abwasser", k == 0 ? 60 : 65)(w, k); }},
        // WE 05 was let 90 days of 2026 until 31.03. and 214 from 01.06.; the new tenant moves in
        // on 01.07. (184 days), then on 01.08. (153 days).
        {"occupancy", 6,
         {QStringLiteral("UPDATE Belegung SET Von = #07-01-2026# WHERE Nr = 14"), QStringLiteral("UPDATE Belegung SET Von = #08-01-2026# WHERE Nr = 14")},
         [](Abrechnungsfenster& w, int k) {
             const auto& a = w.rechnung().Auswahl[0];
             EXPECT_EQ(a.wert(w.rechnung().AuswahlZeile[0], 12).toInt(), k == 0 ? 90 + 184 : 90 + 153);
         }},
    };
    // The statement of the occupancy chosen with the arrow keys, and the building total.
    auto zeigen = [&](int belegung) {
        Abrechnungsfenster& w = oeffnen(0);
        const abrechnung::Feld& liste = w.rechnung().Auswahl[0];
        int zeile = -1;
        for (int z = 0; z < liste.zeilen(); ++z)
            if (liste.wert(z, 10).toInt() == belegung) zeile = z;
        EXPECT_GE(zeile, 0);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_0"));
        auswahl->setFocus();
        for (int i = 0; i < zeile; ++i) QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        EXPECT_EQ(w.rechnung().AuswahlZeile[0], zeile);
        tabKlicken(2);
        EXPECT_TRUE(w.rechnung().TabAktuell[2]);
        tabKlicken(0);
        return std::pair{zeile, std::pair{ergebnisText(w.rechnung().Ergebnis[0]), ergebnisText(w.rechnung().Ergebnis[2])}};
    };
    for (int k = 0; k < 2; ++k)
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (k == 0 ? ", this workstation" : ", another workstation"));
            const auto [zeile, vorher] = zeigen(fall.belegung);
            Abrechnungsfenster& w = *fenster;
            (k == 0 ? mandant().Hauptdatenbank : andere).Execute(fall.aenderung[k], db::dbFailOnError);

            // Another flat chosen, and the first one again.
            auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_0"));
            auswahl->setFocus();
            QTest::keyClick(auswahl->editFeld(), zeile > 0 ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(auswahl->editFeld(), zeile > 0 ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(w.rechnung().AuswahlZeile[0], zeile);
            const QString statement = ergebnisText(w.rechnung().Ergebnis[0]);
            EXPECT_NE(statement, vorher.first);
            fall.pruefen(w, k);
            // For review: TORVALA_BILDSCHIRMFOTO=<file.png> (the last case's statement).
            if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) w.grab().save(foto);

            // The building total at its next recompute: an option of its tab clicked on and off.
            tabKlicken(2);
            auto* belegungsdaten = kind<QCheckBox>(QStringLiteral("Vx3dCheck4"));
            QTest::mouseClick(belegungsdaten, Qt::LeftButton, {}, QPoint(5, belegungsdaten->height() / 2));
            QTest::mouseClick(belegungsdaten, Qt::LeftButton, {}, QPoint(5, belegungsdaten->height() / 2));
            ASSERT_FALSE(belegungsdaten->isChecked());
            const QString gesamt = ergebnisText(w.rechnung().Ergebnis[2]);
            EXPECT_NE(gesamt, vorher.second);

            const auto [neuZeile, frisch] = zeigen(fall.belegung);
            EXPECT_EQ(statement, frisch.first);
            EXPECT_EQ(gesamt, frisch.second);
            fenster.reset();
        }
}

// The selection lists are filled with the period; an occupancy that ends meanwhile, here or at
// another workstation, is settled to its last day once its statement is chosen again, and the
// list says so. WE 05's tenant from 01.06.2026 now leaves on 30.09.2026 (122 of 365 days), its
// owner since 2009 sells on 30.06.2026 (181 days): the stairwell's 3,570.00 becomes 3,570.00 ×
// 122 / 365 = 1,193.26 instead of × 214 / 365 = 2,093.10, and 3,570.00 × 181 / 365 = 1,770.33.
TEST_F(AbrechnungsfensterTest, AnOccupancyEndedMeanwhileIsSettledToItsLastDay)
{
    db::Database andere = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    struct Fall {
        int tab, belegung;
        QDate bis;
        int tage;
        QString vorher, nachher, text;
    };
    const Fall faelle[] = {
        {1, 14, QDate(2026, 9, 30), 122, QStringLiteral("2.093,10"), QStringLiteral("1.193,26"),
         QStringLiteral("WE 05 2. OG links [Fischer, Anna und Tim von: 01.06.26 - %1]")},
        {0, 6, QDate(2026, 6, 30), 181, QStringLiteral("3.570,00"), QStringLiteral("1.770,33"),
         QStringLiteral("WE 05 2. OG links [Hoffmann Immobilien GbR von: 01.01.09 - %1]")},
    };
    // The statement of the occupancy chosen with the arrow keys.
    auto zeigen = [&](const Fall& f) {
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(f.tab);
        const abrechnung::Feld& liste = w.rechnung().Auswahl[std::size_t(f.tab)];
        int zeile = -1;
        for (int z = 0; z < liste.zeilen(); ++z)
            if (liste.wert(z, 10).toInt() == f.belegung) zeile = z;
        EXPECT_GT(zeile, 0);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_%1").arg(f.tab));
        auswahl->setFocus();
        for (int i = 0; i < zeile; ++i) QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        EXPECT_EQ(w.rechnung().AuswahlZeile[std::size_t(f.tab)], zeile);
        return std::pair{zeile, auswahl};
    };
    for (const Fall& f : faelle)
        for (db::Database* d : {&mandant().Hauptdatenbank, &andere}) {
            SCOPED_TRACE(QStringLiteral("tab %1, %2").arg(f.tab).arg(d == &andere ? "another workstation" : "this workstation").toStdString());
            d->Execute(QStringLiteral("UPDATE Belegung SET Bis = NULL WHERE Nr = %1").arg(f.belegung), db::dbFailOnError);
            auto [zeile, auswahl] = zeigen(f);
            Abrechnungsfenster& w = *fenster;
            const auto stiegenhaus = [&] {
                const abrechnung::Feld& e = w.rechnung().Ergebnis[std::size_t(f.tab)];
                const int z = zeileMit(e, QStringLiteral("Treppenhausreinigung"));
                return z < 0 ? QString() : vb::Format(e.wert(z, 4), QStringLiteral("#,##0.00"));
            };
            EXPECT_EQ(stiegenhaus(), f.vorher);
            EXPECT_EQ(auswahl->editFeld()->text(), f.text.arg(QStringLiteral("offen")));

            d->Execute(QStringLiteral("UPDATE Belegung SET Bis = #%1# WHERE Nr = %2").arg(f.bis.toString(QStringLiteral("MM-dd-yyyy"))).arg(f.belegung),
                       db::dbFailOnError);
            QTest::keyClick(auswahl->editFeld(), Qt::Key_Up);
            QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
            ASSERT_EQ(w.rechnung().AuswahlZeile[std::size_t(f.tab)], zeile);
            EXPECT_EQ(w.rechnung().Auswahl[std::size_t(f.tab)].wert(zeile, 11).toInt(), f.tage);
            EXPECT_EQ(stiegenhaus(), f.nachher);
            EXPECT_EQ(auswahl->editFeld()->text(), f.text.arg(f.bis.toString(QStringLiteral("dd.MM.yy"))));
            // "Buchen" hands over what is shown now.
            EXPECT_EQ(w.stand(f.tab).auswahl.wert(zeile, 4).toDate(), f.bis);
            const QString statement = ergebnisText(w.rechnung().Ergebnis[std::size_t(f.tab)]);
            fenster.reset();

            // The same as a window opened afresh.
            zeigen(f);
            EXPECT_EQ(ergebnisText(fenster->rechnung().Ergebnis[std::size_t(f.tab)]), statement);
            fenster.reset();
        }
}

namespace {

// One print of the current tab, as the user starts it with Alt+D.
struct Druckfall {
    int modus, tab;
    bool alle;
    const char* basis;
    const char* datei;
};

} // namespace

TEST_F(AbrechnungsfensterTest, PrintedStatementsOfTheSampleClient)
{
    const Druckfall faelle[] = {
        {0, 0, true, "AbrgEigentümer", "eigentuemer.txt"},
        {0, 1, false, "AbrgMieter", "mieter.txt"},
        {0, 2, false, "AbrgGesamt", "gesamt.txt"},
        {0, 3, false, "AbrgKontennachweis", "kontennachweis.txt"},
        {0, 4, false, "AbrgHeizkosten", "heizkosten.txt"},
        {0, 5, false, "AbrgVerbrauch", "verbrauch.txt"},
        {1, 0, false, "AbrgEigentümer", "wirtschaftsplan.txt"},
        {2, 0, false, "AbrgRücklagen", "ruecklagen.txt"},
    };
    for (const Druckfall& f : faelle) {
        SCOPED_TRACE(f.datei);
        oeffnen(f.modus);
        if (f.tab) tabKlicken(f.tab);
        if (f.alle) kind<QCheckBox>(QStringLiteral("Vx3dCheck2_%1").arg(f.tab))->click();
        druckdialog.basisnamen.clear();
        QTest::keyClick(gridAnsicht(f.tab), Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(druckdialog.basisnamen, QStringList{QString::fromUtf8(f.basis)});
        EXPECT_TRUE(gleichGoldenerDatei(gedruckt(), kErwartet + QString::fromUtf8(f.datei)));
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'\n').toStdString();
        fenster.reset();
    }
}

// Side by side, the print unfolds one statement per occupancy of the building, each on pages of
// its own with the person's address.
TEST_F(AbrechnungsfensterTest, SideBySidePrintsEveryStatementOfTheBuilding)
{
    Abrechnungsfenster& w = oeffnen(0);
    kind<QCheckBox>(QStringLiteral("Vx3dCheck2_0"))->click();
    const auto& st = w.stand(0);
    ASSERT_TRUE(st.nebeneinander);
    int belegungen = 0;
    for (int z = 0; z <= st.auswahl.obersteZeile(); ++z) belegungen += st.auswahl.wert(z, 8).toInt() == st.gruppenObjektNr;
    ASSERT_GT(belegungen, 1);
    EXPECT_EQ(st.ergebnis.spalten(), 4 + 5 * belegungen + 18);
    QTest::keyClick(gridAnsicht(0), Qt::Key_D, Qt::AltModifier);
    const QString text = gedruckt();
    EXPECT_EQ(text.count(QStringLiteral("Eigentümer-Nr. ")), text.count(QStringLiteral("--- Seite")));
    EXPECT_EQ(text.count(QStringLiteral("Seite 1 von")), belegungen);
    EXPECT_TRUE(text.contains(QStringLiteral("Eigentümer-Nr. ") + st.auswahl.wert(st.auswahl.obersteZeile(), 9).toString()));
    // The print array is gone afterwards; the window shows its own result again.
    EXPECT_EQ(w.grid(0)->Columns().Count(), st.ergebnis.spalten());
}

// A picture of the window and the owners' statements as PDF, for looking at them:
//   TORVALA_ABRECHNUNG_BILD=/tmp/abrechnung.png TORVALA_ABRECHNUNG_PDF=/tmp/abrechnung.pdf
//   build/tests/abrechnung/window/test_abrechnung_window --gtest_filter=*OnRequest*
TEST_F(AbrechnungsfensterTest, PictureAndPdfOnRequest)
{
    const QString bild = qEnvironmentVariable("TORVALA_ABRECHNUNG_BILD"), pdf = qEnvironmentVariable("TORVALA_ABRECHNUNG_PDF");
    if (bild.isEmpty() && pdf.isEmpty()) GTEST_SKIP() << "only on request";
    Abrechnungsfenster& w = oeffnen(0);
    if (!bild.isEmpty()) { EXPECT_TRUE(w.grab().save(bild)); }
    if (pdf.isEmpty()) return;
    druck::fensteroberflaecheInstallieren();
    druckdialog.ziel = druck::ZielExport;
    druckdialog.weitereWahl = [pdf](DruckParameterTyp& dp) {
        dp.Exportformat = QStringLiteral("PDF");
        dp.Exportdatei = pdf;
    };
    kind<QCheckBox>(QStringLiteral("Vx3dCheck2_0"))->click();
    QTest::keyClick(gridAnsicht(0), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST(Zeilenstil, ByLineCodeAndTheBuildingMark)
{
    const QColor blau(0, 0, 255), rot(255, 0, 0), keine;
    struct Fall {
        int tab;
        const char *art, *spalte2;
        bool kursiv;
        QColor text, rand;
    };
    const Fall faelle[] = {
        {0, "KUW", "", true, blau, keine},     {0, "FUW", "", false, blau, blau}, {1, "TNW", "", false, rot, rot},
        {3, "", "", false, keine, keine},      {0, "SUW", "G", false, keine, keine},   // "G" counts on the building total only
        {2, "TSE", "G", false, blau, rot},     {2, "", "G", false, blau, keine},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.art) + "/" + f.spalte2);
        const abrechnung::Zeilenstil z = abrechnung::zeilenstil(f.tab, QString::fromUtf8(f.art), QString::fromUtf8(f.spalte2));
        EXPECT_EQ(z.kursiv, f.kursiv);
        EXPECT_EQ(z.text, f.text);
        EXPECT_EQ(z.rand, f.rand);
    }
}

// The grid draws what the line code asks: a sum line of the owner's statement is blue.
TEST_F(AbrechnungsfensterTest, ResultLinesAreColouredByTheirLineCode)
{
    Abrechnungsfenster& w = oeffnen(0);
    const auto& e = w.stand(0).ergebnis;
    int summe = -1, ergebnis = -1;
    for (int z = 0; z < e.zeilen(); ++z) {
        const QString art = e.wert(z, e.obersteSpalte()).toString();
        if (summe < 0 && art.startsWith(u'F')) summe = z;
        if (ergebnis < 0 && art.startsWith(u'T')) ergebnis = z;
    }
    ASSERT_GE(summe, 0);
    ASSERT_GE(ergebnis, 0);
    const QAbstractItemModel* m = qobject_cast<QTableView*>(gridAnsicht(0))->model();
    EXPECT_EQ(m->data(m->index(summe, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(m->data(m->index(ergebnis, 4), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

// The window's pop-up on the tab strip and the period frame, and the result grid's own pop-up.
TEST_F(AbrechnungsfensterTest, PopUpMenusOfTheWindowAndTheResultGrid)
{
    struct Aufruf {
        QStringList eintraege;
        QString titel;
    };
    std::vector<Aufruf> aufrufe;
    std::vector<int> wahl;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        aufrufe.push_back({e, t});
        const int w = wahl.empty() ? 0 : wahl.front();
        if (!wahl.empty()) wahl.erase(wahl.begin());
        return w;
    };
    Abrechnungsfenster& w = oeffnen(0);
    auto* tabs = kind<QTabWidget>(QStringLiteral("C1Tab1"));
    auto* band = kind<QToolBar>(QStringLiteral("mitb"));

    wahl = {4};
    QTest::mouseClick(tabs->tabBar(), Qt::RightButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].eintraege, (QStringList{"Drucken;Drucken", "", "Karteisymbole in groß anzeigen;;;1", "Symbolleiste ausblenden;;;0", "",
                                                 "Zurück;Ende"}));
    EXPECT_TRUE(aufrufe[0].titel.isEmpty());
    EXPECT_TRUE(band->isHidden());
    EXPECT_EQ(tabs->currentIndex(), 0);

    wahl = {3};
    QTest::mouseClick(kind<QWidget>(QStringLiteral("C1Elastic2")), Qt::RightButton);
    ASSERT_EQ(aufrufe.size(), 2u);
    EXPECT_EQ(aufrufe[1].eintraege[3], QStringLiteral("Symbolleiste ausblenden;;;1"));
    EXPECT_FALSE(w.karteiSymboleGross());
    EXPECT_EQ(tabs->iconSize(), QSize(16, 16));

    // On the result grid only the grid's menu opens; printing titles the grid with the selection.
    wahl = {1};
    QTimer::singleShot(300, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    auto* ansicht = qobject_cast<QAbstractItemView*>(gridAnsicht(0));
    QTest::mouseClick(ansicht->viewport(), Qt::RightButton, {}, ansicht->visualRect(ansicht->model()->index(0, 0)).center());
    ASSERT_EQ(aufrufe.size(), 3u);
    EXPECT_EQ(aufrufe[2].titel, QStringLiteral("Tabellen-Funktionen"));
    EXPECT_EQ(aufrufe[2].eintraege, (QStringList{"Tabelle ausdrucken;Drucken", "Abbruch;Ende"}));
    EXPECT_EQ(w.grid(0)->PrintInfo().PreviewCaption,
              QStringLiteral("Jahresabrechnung: ") + kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_0"))->Text());
    EXPECT_EQ(w.focusWidget(), gridAnsicht(0));

    // Side by side the fixed left part is the grid's too: its right click opens the same menu.
    kind<QCheckBox>(QStringLiteral("Vx3dCheck2_0"))->click();
    ASSERT_TRUE(w.stand(0).nebeneinander);
    auto* fest = ansicht->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(fest && fest->isVisible());
    wahl = {2};
    QTest::mouseClick(fest->viewport(), Qt::RightButton, {}, fest->visualRect(fest->model()->index(1, 0)).center());
    ASSERT_EQ(aufrufe.size(), 4u);
    EXPECT_EQ(aufrufe[3].titel, QStringLiteral("Tabellen-Funktionen"));
    EXPECT_EQ(aufrufe[3].eintraege, (QStringList{"Tabelle ausdrucken;Drucken", "Abbruch;Ende"}));
    EXPECT_EQ(w.focusWidget(), gridAnsicht(0));

    // So are the headings, the row selectors and the corner, of either part: a right click there,
    // as the platform sends it, opens the grid's menu once and the window's not at all.
    auto* tabelle = qobject_cast<QTableView*>(ansicht);
    QWidget* festeEcke = fest->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(festeEcke && festeEcke->isVisible());
    const int zeile = fest->rowViewportPosition(1) + fest->rowHeight(1) / 2;
    const struct {
        const char* wo;
        QWidget* teil;
        QPoint stelle;
    } teile[] = {
        {"Kopf der Tabelle", tabelle->horizontalHeader()->viewport(), QPoint(fest->horizontalHeader()->width() + 20, 8)},
        {"Kopf des festen Teils", fest->horizontalHeader()->viewport(), QPoint(20, 8)},
        {"Zeilenkopf des festen Teils", fest->verticalHeader()->viewport(), QPoint(4, zeile)},
        {"Ecke des festen Teils", festeEcke, QPoint(4, 4)},
        {"Zelle des festen Teils", fest->viewport(), QPoint(20, zeile)},
    };
    for (const auto& t : teile) {
        SCOPED_TRACE(t.wo);
        const std::size_t vorher = aufrufe.size();
        rechtsklick(t.teil, t.stelle);
        EXPECT_EQ(aufrufe.size(), vorher + 1);
        EXPECT_EQ(aufrufe.back().titel, QStringLiteral("Tabellen-Funktionen"));
        EXPECT_EQ(w.focusWidget(), gridAnsicht(0));
    }

    // The small pictures are kept for the next window.
    fenster.reset();
    EXPECT_FALSE(vb::CBool(QVariant(INILesen(QStringLiteral("Torvala für Windows"), QStringLiteral("AbrechnungMaske"),
                                             QStringLiteral("KarteiSymboleGroß"), QString()))));
}

// "Ändern" opens the positions editor; what is changed there shows in the statement at once.
TEST_F(AbrechnungsfensterTest, ChangeToolOpensThePositionsEditorAndRecomputes)
{
    Abrechnungsfenster::setPositionen(abrechnung::AbrgPositionenZeigen);
    Abrechnungsfenster& w = oeffnen(0);
    ASSERT_TRUE(w.tool(QStringLiteral("Ändern"))->isEnabled());
    const auto& st = w.stand(0);
    ASSERT_GE(st.ergebnisZeile, 0);
    EXPECT_NE(st.ergebnis.wert(st.ergebnisZeile, 0).toString(), QStringLiteral("Ihr Ergebnis"));
    bool offen = false;
    imFenster<abrechnung::AbrgPositionen>([&](abrechnung::AbrgPositionen* d) {
        offen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Abrechnungspositionen bearbeiten Jahresabrechnung"));
        QTest::mouseClick(d->C1Tab1, Qt::LeftButton, {}, d->C1Tab1->tabRect(4).center());
        d->Texte->setFocus();
        d->Texte->setCurrentCell(9, 1);   // "Ergebniszeile Eigentümer"
        QTest::keyClick(d->Texte, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Ihr Ergebnis"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::keyClick(d->Texte, Qt::Key_Escape);
    });
    QTest::keyClick(gridAnsicht(0), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(offen);
    EXPECT_EQ(st.ergebnis.wert(st.ergebnisZeile, 0).toString(), QStringLiteral("Ihr Ergebnis"));
    EXPECT_EQ(w.focusWidget(), gridAnsicht(0));
}

// In the main window the menu "&Auswerten" has Alt+A as well: the window's tool takes the key.
TEST_F(AbrechnungsfensterTest, AltAOpensThePositionsWhereTheMenuHasTheKeyToo)
{
    Abrechnungsfenster::setPositionen(abrechnung::AbrgPositionenZeigen);
    QWidget haupt;
    auto* menue = new QAction(QStringLiteral("&Auswerten"), &haupt);
    menue->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    haupt.addAction(menue);
    int menueAufrufe = 0;
    QObject::connect(menue, &QAction::triggered, [&] { ++menueAufrufe; });
    auto* w = new Abrechnungsfenster(0);
    (new QVBoxLayout(&haupt))->addWidget(w);
    haupt.resize(1200, 800);
    haupt.show();
    QApplication::setActiveWindow(&haupt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    bool offen = false;
    imFenster<abrechnung::AbrgPositionen>([&](abrechnung::AbrgPositionen* d) {
        offen = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(w->grid(0)->ansicht(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(offen);
    EXPECT_EQ(menueAufrufe, 0);
}

// The status band says what the control that took the focus is for.
TEST_F(AbrechnungsfensterTest, TheStatusBandNamesTheFocusedControl)
{
    oeffnen(0);
    tabKlicken(4);
    const std::pair<const char*, const char*> faelle[] = {
        {"TDBDate1_1", "Abrechnungsdatum Bis-Angabe"},
        {"Vx3dCheck3_4", "Alle vorhandenen Gebäude als Mehrhaus-Anlage abrechnen"},
        {"TDBCombo1_4", "Welches Objekt soll abgerechnet werden"},
        {"TDBNumber1", "Eingabe Gesamtverbrauch"},
    };
    for (const auto& [name, text] : faelle) {
        QWidget* w = kind<QWidget>(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        w->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(antworten->statusTexte.isEmpty());
        EXPECT_EQ(antworten->statusTexte.last(), QString::fromUtf8(text));
    }
    QTest::mouseClick(qobject_cast<QAbstractItemView*>(gridAnsicht(4))->viewport(), Qt::LeftButton);
    EXPECT_EQ(antworten->statusTexte.last(), QStringLiteral("Ermittelte Abrechnungszeilen"));
    // Closing clears it.
    QTest::keyClick(gridAnsicht(4), Qt::Key_Escape);
    EXPECT_EQ(antworten->statusTexte.last(), QString());
}

// Opened as the main window opens it: the band names the first date input, whose help text
// stands; in the budget plan, whose dates are locked, the focus goes on to the tab strip, whose
// help takes the place of the text the band had while the window was loaded.
TEST_F(AbrechnungsfensterTest, AfterLoadingTheBandNamesTheFocusedControl)
{
    const std::pair<int, const char*> faelle[] = {
        {0, "Abrechnungsdatum Von-Angabe"}, {1, "Wechsel der Abrechnungsform"}, {2, "Abrechnungsdatum Von-Angabe"}};
    for (const auto& [modus, text] : faelle) {
        SCOPED_TRACE(modus);
        ui::StatusText(QStringLiteral("Bitte warten! Programmteil wird geladen..."));
        QMdiArea bereich;
        bereich.resize(1200, 800);
        bereich.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
        auto* w = new Abrechnungsfenster(modus);
        QMdiSubWindow* sw = bereich.addSubWindow(w);
        sw->showMaximized();
        bereich.setActiveSubWindow(sw);
        w->setFocus();
        QTest::qWait(30);
        EXPECT_EQ(ui::StatusTextLesen(), QString::fromUtf8(text));
        EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    }
}

// The total consumption is the program's number input: letters and a cleared field give no runtime
// error; a refused entry gets one range message after the focus has moved and is not stored; a
// new value is stored once, marks every tab stale and recomputes the shown one.
TEST_F(AbrechnungsfensterTest, TotalConsumptionIsANumberInputStoredOnlyWhenChanged)
{
    const auto boxen = echteModalschleife(*antworten);
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(4);
    tabKlicken(2);
    tabKlicken(4);
    ASSERT_TRUE(w.rechnung().TabAktuell[2]);
    auto* n = kind<ui::TDBNumber>(QStringLiteral("TDBNumber1"));
    EXPECT_EQ(n->buttonSymbols(), QAbstractSpinBox::NoButtons);
    const abrechnung::Abrechnung& a = w.rechnung();
    const QString schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
    auto verlassen = [&](const QString& text) {
        antworten->clear();
        boxen->zaehlerLeeren();
        QTest::mouseClick(n->editFeld(), Qt::LeftButton);
        QTest::keyClick(n->editFeld(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(n->editFeld(), Qt::Key_Delete);
        // Letters are not taken by keys; pasted, they are refused when the field is left.
        else if (!text.at(0).isDigit() && text.at(0) != u'-') {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(n->editFeld(), Qt::Key_V, Qt::ControlModifier);
        } else QTest::keyClicks(n->editFeld(), text);
        // Left by a click into the grid below, as the user would.
        QTest::mouseClick(qobject_cast<QAbstractItemView*>(gridAnsicht(4))->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::qWait(100);
        EXPECT_BALD(boxen->offen == 0);
    };

    for (const char* falsch : {"abc", "-5", "123456789012"}) {
        SCOPED_TRACE(falsch);
        verlassen(QString::fromUtf8(falsch));
        ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(" | ").toStdString();
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
        EXPECT_FALSE(antworten->texte()[0].contains(QStringLiteral("Laufzeitfehler")));
        EXPECT_EQ(boxen->hoechstens, 1);
        EXPECT_BALD(n->hasFocus());
        EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty());
        EXPECT_TRUE(w.rechnung().TabAktuell[2]);
    }
    // Cleared: counts as unchanged, nothing said, nothing stored.
    verlassen(QString());
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty());
    EXPECT_TRUE(w.rechnung().TabAktuell[2]);

    verlassen(QStringLiteral("1234,5"));
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_EQ(EinstellungLesen(schluessel).trimmed(), QStringLiteral("1234.5"));
    EXPECT_EQ(w.rechnung().Gesamtverbrauch, 1234.5);
    EXPECT_FALSE(w.rechnung().TabAktuell[2]);   // every tab stale
    EXPECT_TRUE(w.rechnung().TabAktuell[4]);    // the shown one recomputed
    EXPECT_EQ(n->Text(), QStringLiteral("1.234,50"));

    // Left again with the same value: not stored again, nothing stale.
    EinstellungSchreiben(schluessel, QStringLiteral(" 7"));
    tabKlicken(2);
    tabKlicken(4);
    verlassen(QStringLiteral("1.234,50"));
    EXPECT_EQ(EinstellungLesen(schluessel).trimmed(), QStringLiteral("7"));
    EXPECT_TRUE(w.rechnung().TabAktuell[2]);
}

// A total typed after a click into the total consumption showing zero is the total stored,
// wherever the click put the caret, with the keypad's decimal key giving "," or "." as the
// keyboard's layout has it.
TEST_F(AbrechnungsfensterTest, TotalConsumptionTypedAfterAClickIsTheTotalStored)
{
    const auto boxen = echteModalschleife(*antworten);
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(4);
    auto* n = kind<ui::TDBNumber>(QStringLiteral("TDBNumber1"));
    const abrechnung::Abrechnung& a = w.rechnung();
    const QString schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
    QLineEdit* zeile = n->editFeld();
    auto verlassen = [&] {
        QTest::mouseClick(qobject_cast<QAbstractItemView*>(gridAnsicht(4))->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::qWait(50);
    };
    struct Fall {
        const char* name;
        bool amAnfang;        // the click before the zero, else behind it
        const char* tasten;   // "k" the keypad's decimal key as a "." layout sends it, "b" as a "," one
        const char* gespeichert;
        const char* gezeigt;
    };
    const Fall faelle[] = {
        {"vor der Null", true, "1234", "1234", "1.234,00"},
        {"hinter der Null", false, "1234", "1234", "1.234,00"},
        {"Punkt des Blocks", true, "1234k5", "1234.5", "1.234,50"},
        {"Komma des Blocks", false, "75b25", "75.25", "75,25"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTest::mouseClick(zeile, Qt::LeftButton);
        QTest::keyClick(zeile, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(zeile, Qt::Key_0);
        verlassen();
        ASSERT_EQ(n->Text(), QStringLiteral("0,00"));
        const int y = zeile->height() / 2;
        int x = fall.amAnfang ? 0 : zeile->width() - 3;
        if (fall.amAnfang)
            while (x < zeile->width() && zeile->cursorPositionAt(QPoint(x, y)) != 0) ++x;
        QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(x, y));
        ASSERT_TRUE(n->hasFocus());
        ASSERT_FALSE(zeile->hasSelectedText());
        for (const char c : std::string(fall.tasten)) {
            if (c == 'k') QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
            else if (c == 'b') QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
            else QTest::keyClick(QApplication::focusWidget(), c);
        }
        verlassen();
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
        EXPECT_EQ(EinstellungLesen(schluessel).trimmed(), QString::fromUtf8(fall.gespeichert));
        EXPECT_EQ(n->Text(), QString::fromUtf8(fall.gezeigt));
        antworten->clear();
    }
}

// A cleared period date falls back to the settlement year and makes it the program's period; the
// start stays before the end; a date left unchanged recomputes nothing.
TEST_F(AbrechnungsfensterTest, PeriodDatesFallBackToTheYearAndKeepTheStartBeforeTheEnd)
{
    Abrechnungsfenster& w = oeffnen(0);
    auto* von = kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"));
    auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
    auto tippen = [&](ui::TDBDate* d, const QString& text) {
        QTest::mouseClick(d->editFeld(), Qt::LeftButton);
        QTest::keyClick(d->editFeld(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(d->editFeld(), Qt::Key_Delete);
        else QTest::keyClicks(d->editFeld(), text);
        QTest::keyClick(d->editFeld(), Qt::Key_Tab);
    };
    tippen(bis, QStringLiteral("30.06.2026"));
    EXPECT_EQ(w.rechnung().PeriodeBis, QDate(2026, 6, 30));
    EXPECT_TRUE(w.rechnung().TabAktuell[0]);
    EXPECT_FALSE(w.rechnung().TabAktuell[2]);

    // An end before the start moves the start to the day before.
    tippen(bis, QStringLiteral("01.01.2026"));
    EXPECT_EQ(von->Value().toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(w.rechnung().PeriodeVon, QDate(2025, 12, 31));

    ZeitraumSetzen(3);
    tippen(von, QString());
    EXPECT_EQ(von->Value().toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2026, 1, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2026, 12, 31));
    EXPECT_EQ(bis->Value().toDate(), QDate(2026, 1, 1).addDays(1));

    tabKlicken(2);
    w.rechnung().TabAktuell[0] = true;
    tippen(von, von->Text());
    EXPECT_TRUE(w.rechnung().TabAktuell[2]);
}

// The keypad's plus and minus move a period date by a day and type nothing into it; an empty date
// stays empty; the date left is the period's new start.
TEST_F(AbrechnungsfensterTest, KeypadPlusAndMinusMoveAPeriodDateByADay)
{
    Abrechnungsfenster& w = oeffnen(0);
    auto* von = kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"));
    QTest::mouseClick(von->editFeld(), Qt::LeftButton);
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_TRUE(fokus == von || von->isAncestorOf(fokus));
    for (int i = 0; i < 2; ++i) QTest::keyClick(fokus, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(von->Text(), QStringLiteral("03.01.2026"));
    QTest::keyClick(fokus, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(von->Text(), QStringLiteral("02.01.2026"));
    QTest::keyClick(fokus, Qt::Key_Tab);
    EXPECT_EQ(w.rechnung().PeriodeVon, QDate(2026, 1, 2));

    auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
    QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
    fokus = QApplication::focusWidget();
    QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(fokus, Qt::Key_Delete);
    QTest::keyClick(fokus, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(bis->Text().trimmed(), QString());
}

// "Drucken" and "Export" reached from a period date typed and not left take the date over first,
// as leaving it does: the print names the period its figures were computed for, and the export
// carries them. The print of the period left by Tab is the reference.
TEST_F(AbrechnungsfensterTest, PrintAndExportFromATypedEndDateCarryThatPeriodsFigures)
{
    auto tippen = [&](ui::TDBDate* d, const QString& text) {
        QTest::mouseClick(d->editFeld(), Qt::LeftButton);
        QTest::keyClick(d->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->editFeld(), text);
        ASSERT_TRUE(d->editFeld()->hasFocus());
    };
    // The reference: the date left by Tab, printed from the grid.
    Abrechnungsfenster& bezug = oeffnen(0);
    tabKlicken(1);
    tippen(kind<ui::TDBDate>(QStringLiteral("TDBDate1_1")), QStringLiteral("30.06.2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(bezug.rechnung().PeriodeBis, QDate(2026, 6, 30));
    QTest::keyClick(gridAnsicht(1), Qt::Key_D, Qt::AltModifier);
    const QString erwartet = gedruckt();
    EXPECT_TRUE(gleichGoldenerDatei(erwartet, kErwartet + QStringLiteral("mieter_halbjahr.txt")));
    fenster.reset();

    // Typed and not left: Alt+D from the date.
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(1);
    auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
    tippen(bis, QStringLiteral("30.06.2026"));
    druckdialog.basisnamen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(druckdialog.basisnamen, QStringList{QStringLiteral("AbrgMieter")});
    EXPECT_EQ(w.rechnung().PeriodeBis, QDate(2026, 6, 30));
    EXPECT_EQ(gedruckt(), erwartet);

    // Typed back and not left: Alt+X from the date exports the whole year's figures, the grid's rows.
    tippen(bis, QStringLiteral("31.12.2026"));
    imFenster<berichte::DateiExport>([](berichte::DateiExport* d) { QTest::mouseClick(d->OK, Qt::LeftButton); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(w.rechnung().PeriodeBis, QDate(2026, 12, 31));
    QFile datei(programm().DatenVerzeichnis + QStringLiteral("EXPORT.TXT"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(gleichGoldenerDatei(QString::fromLatin1(datei.readAll()), kErwartet + QStringLiteral("mieter_export.txt")));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'\n').toStdString();
}

// A period end typed and not left while the third tenancy is chosen: "Drucken", "Export", a
// click on "Buchen" and "Drucken" of the window's pop-up take the period over, whose lists, read anew, stand on their first row. The
// command stops there: nothing is printed, exported or posted for a statement the user did not
// see, and the window shows the new state. The same command once more puts out what it shows.
TEST_F(AbrechnungsfensterTest, ATypedPeriodThatPutsAnotherStatementThereOutputsNothing)
{
    std::vector<abrechnung::Buchungsauftrag> auftraege;
    Abrechnungsfenster::setOPAutomatik([&](const abrechnung::Buchungsauftrag& a, QWidget*) { auftraege.push_back(a); });
    const QString exportDatei = programm().DatenVerzeichnis + QStringLiteral("EXPORT.TXT");
    // Whether the export dialog came up; it is taken with OK.
    bool exportdialog = false;
    QTimer waechter;
    waechter.setInterval(10);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<berichte::DateiExport*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            exportdialog = true;
            QTest::mouseClick(d->OK, Qt::LeftButton);
        }
    });
    // The keys go where the focus is; after a dialog without one, to the window.
    const auto fokus = [&]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : fenster.get(); };
    const struct Fall {
        const char* name;
        std::function<void()> befehl;
        std::function<bool()> ausgegeben;
    } faelle[] = {
        {"Drucken", [&] { QTest::keyClick(fokus(), Qt::Key_D, Qt::AltModifier); },
         [&] { return !druckdialog.basisnamen.isEmpty() || !gedruckt().isEmpty(); }},
        {"Export",
         [&] {
             waechter.start();
             QTest::keyClick(fokus(), Qt::Key_X, Qt::AltModifier);
             waechter.stop();
         },
         [&] { return exportdialog || QFile::exists(exportDatei); }},
        {"Buchen", [&] { QTest::mouseClick(kind<QPushButton>(QStringLiteral("Command1_1")), Qt::LeftButton); },
         [&] { return !auftraege.empty(); }},
        // The window's pop-up on the period frame: its choice comes back with the focus on the
        // window, as the main window's pop-up hands it back, which leaves the date.
        {"Drucken im Fenstermenü", [&] { QTest::mouseClick(kind<QWidget>(QStringLiteral("C1Elastic2")), Qt::RightButton); },
         [&] { return !druckdialog.basisnamen.isEmpty(); }},
    };
    gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget* form, const QString&, int, int, int) {
        if (form) form->setFocus();
        return 1;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        druckdialog.basisnamen.clear();
        exportdialog = false;
        QFile::remove(exportDatei);
        auftraege.clear();
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(1);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_1"));
        auswahl->setFocus();
        QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        ASSERT_EQ(auswahl->ListIndex(), 2);
        ASSERT_EQ(w.stand(1).auswahlZeile, 2);
        ASSERT_NE(w.stand(1).auswahl.wert(2, 10), w.stand(1).auswahl.wert(0, 10));
        auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
        QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
        QTest::keyClick(bis->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bis->editFeld(), QStringLiteral("30.06.2026"));
        ASSERT_TRUE(bis->editFeld()->hasFocus());

        f.befehl();
        EXPECT_FALSE(f.ausgegeben());
        // The new state is what the window shows: the period taken over, the first tenancy chosen
        // and its statement computed for that period.
        EXPECT_EQ(w.rechnung().PeriodeBis, QDate(2026, 6, 30));
        EXPECT_EQ(auswahl->ListIndex(), 0);
        EXPECT_EQ(w.stand(1).auswahlZeile, 0);
        EXPECT_EQ(w.stand(1).periodeBis, QDate(2026, 6, 30));
        EXPECT_TRUE(w.rechnung().TabAktuell[1]);

        // Once more: what the window shows goes out.
        f.befehl();
        EXPECT_TRUE(f.ausgegeben());
        if (std::string(f.name) == "Drucken") {
            EXPECT_TRUE(gleichGoldenerDatei(gedruckt(), kErwartet + QStringLiteral("mieter_halbjahr.txt")));
        }
        if (std::string(f.name) == "Buchen" && !auftraege.empty()) {
            ASSERT_FALSE(auftraege.front().zeilen.empty());
            EXPECT_EQ(auftraege.front().zeilen[0].opKontoNr, w.stand(1).auswahl.wert(0, 9).toString());
        }
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        fenster.reset();
    }
}

// A press on "Buchen" that takes a typed period over, which puts another tenancy there, let go
// beside the button: nothing is posted. The press holds back no later click: the next one, by
// mouse or by key, posts the statement shown.
TEST_F(AbrechnungsfensterTest, APressOnBuchenLetGoBesideItHoldsBackNoLaterClick)
{
    std::vector<abrechnung::Buchungsauftrag> auftraege;
    Abrechnungsfenster::setOPAutomatik([&](const abrechnung::Buchungsauftrag& a, QWidget*) { auftraege.push_back(a); });
    const struct Fall {
        const char* name;
        std::function<void(QPushButton*)> klick;
    } faelle[] = {
        {"Maus", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"Leertaste", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auftraege.clear();
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(1);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_1"));
        auswahl->setFocus();
        QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        ASSERT_EQ(auswahl->ListIndex(), 2);
        auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
        QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
        QTest::keyClick(bis->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bis->editFeld(), QStringLiteral("30.06.2026"));

        auto* buchen = kind<QPushButton>(QStringLiteral("Command1_1"));
        QTest::mousePress(buchen, Qt::LeftButton);
        ASSERT_EQ(auswahl->ListIndex(), 0);
        QTest::mouseRelease(buchen, Qt::LeftButton, {}, QPoint(buchen->width() / 2, buchen->height() + 30));
        QCoreApplication::processEvents();
        EXPECT_TRUE(auftraege.empty());

        ASSERT_TRUE(buchen->hasFocus());
        f.klick(buchen);
        ASSERT_EQ(auftraege.size(), 1u);
        ASSERT_FALSE(auftraege.front().zeilen.empty());
        EXPECT_EQ(auftraege.front().zeilen[0].opKontoNr, w.stand(1).auswahl.wert(0, 9).toString());
        fenster.reset();
    }
}

// Every command that computes takes a period date typed and not left over first, as leaving it
// does: Ctrl+R recomputes that period, "Abrg-Texte" opens on it.
TEST_F(AbrechnungsfensterTest, RecomputeAndEditorsFromATypedEndDateWorkOnThatPeriod)
{
    QDate beimAufruf;
    Abrechnungsfenster::setPositionen([&](int, QWidget* w) { beimAufruf = static_cast<Abrechnungsfenster*>(w)->rechnung().PeriodeBis; });
    struct Fall {
        const char* name;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        bool aufruf;
    };
    const Fall faelle[] = {
        {"Strg+R", Qt::Key_R, Qt::ControlModifier, false},
        {"Abrg-Texte", Qt::Key_A, Qt::AltModifier, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        beimAufruf = QDate();
        Abrechnungsfenster& w = oeffnen(0);
        const QDate halbjahr(w.rechnung().PeriodeBis.year(), 6, 30);
        ASSERT_NE(w.rechnung().PeriodeBis, halbjahr);
        auto* bis = kind<ui::TDBDate>(QStringLiteral("TDBDate1_1"));
        QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
        QTest::keyClick(bis->editFeld(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bis->editFeld(), halbjahr.toString(QStringLiteral("dd.MM.yyyy")));
        ASSERT_TRUE(bis->editFeld()->hasFocus());
        QTest::keyClick(bis->editFeld(), f.taste, f.mit);
        if (f.aufruf) { EXPECT_EQ(beimAufruf, halbjahr); }
        EXPECT_EQ(w.rechnung().PeriodeBis, halbjahr);
        EXPECT_TRUE(w.rechnung().TabAktuell[std::size_t(w.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->currentIndex())]);
        fenster.reset();
    }
}

// A total typed beyond its range and not left stops Ctrl+R with its range message: nothing is
// recomputed or stored.
TEST_F(AbrechnungsfensterTest, ARecomputeFromARefusedTypedTotalComputesNothing)
{
    const auto boxen = echteModalschleife(*antworten);
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(4);
    const abrechnung::Abrechnung& a = w.rechnung();
    const QString schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
    ASSERT_TRUE(a.TabAktuell[0] && a.TabAktuell[4]);
    QLineEdit* feld = kind<ui::TDBNumber>(QStringLiteral("TDBNumber1"))->editFeld();
    QTest::mouseClick(feld, Qt::LeftButton);
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("123456789"));
    QTest::keyClick(feld, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(a.TabAktuell[0]);   // the owners' tab, computed at opening, is not marked stale
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxen->gezeigt == 1; }));
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")))
        << antworten->texte().join(u'|').toStdString();
    EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty());
}

// A total consumption typed beyond its range and not left is refused by "Drucken" as leaving it
// would refuse it: its range message, nothing printed or stored.
TEST_F(AbrechnungsfensterTest, APrintFromARefusedTypedTotalPrintsNothing)
{
    const auto boxen = echteModalschleife(*antworten);
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(4);
    const abrechnung::Abrechnung& a = w.rechnung();
    const QString schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
    QLineEdit* feld = kind<ui::TDBNumber>(QStringLiteral("TDBNumber1"))->editFeld();
    QTest::mouseClick(feld, Qt::LeftButton);
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral("123456789"));
    druckdialog.basisnamen.clear();
    QTest::keyClick(feld, Qt::Key_D, Qt::AltModifier);
    EXPECT_BALD_EQ(boxen->gezeigt, 1);
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")))
        << antworten->texte().join(u'|').toStdString();
    EXPECT_TRUE(druckdialog.basisnamen.isEmpty());
    EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty());
}

// Closing the window runs no leave handler, by Esc or by a click on "Schließen" (whose press
// hands the focus to the window's frame for a moment): a period date or a total consumption typed
// and not left is dropped, never computed or stored.
TEST_F(AbrechnungsfensterTest, ClosingDropsWhatWasTypedAndNotLeft)
{
    QMdiArea bereich;
    bereich.resize(1300, 900);
    bereich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
    for (const bool verbrauch : {false, true})
    for (const bool klick : {false, true}) {
        SCOPED_TRACE(verbrauch ? "Gesamtverbrauch" : "Bis");
        SCOPED_TRACE(klick ? "Klick auf Schließen" : "Esc");
        auto* w = new Abrechnungsfenster(0);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Abrechnungsfenster> zeiger(w);
        QMdiSubWindow* sub = bereich.addSubWindow(w);
        sub->resize(1200, 800);
        sub->show();
        bereich.setActiveSubWindow(sub);
        QApplication::setActiveWindow(&bereich);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
        const abrechnung::Abrechnung& a = w->rechnung();
        QString schluessel;
        QLineEdit* feld = nullptr;
        if (verbrauch) {
            QTabBar* leiste = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();
            QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(4).center());
            schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
            feld = w->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->editFeld();
        } else {
            feld = w->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"))->editFeld();
        }
        QTest::mouseClick(feld, Qt::LeftButton);
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        // An emptied date, left, would make the settlement year the program's period.
        if (verbrauch) QTest::keyClicks(feld, QStringLiteral("4321"));
        else QTest::keyClick(feld, Qt::Key_Delete);
        ASSERT_TRUE(feld->hasFocus());
        ZeitraumSetzen(3);
        const ZeitraumZustand vorher = zeitraum();
        if (klick) {
            auto* band = w->findChild<QToolBar*>(QStringLiteral("mitb"));
            QTest::mouseClick(band->widgetForAction(w->tool(QStringLiteral("Schließen"))), Qt::LeftButton);
        } else {
            QTest::keyClick(feld, Qt::Key_Escape);
        }
        ASSERT_BALD(zeiger.isNull());
        if (verbrauch) { EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty()); }
        EXPECT_EQ(zeitraum().ZeitraumVon, vorher.ZeitraumVon);
        EXPECT_EQ(zeitraum().ZeitraumBis, vorher.ZeitraumBis);
    }
}

// A total typed beyond its range is dropped by closing as any typed entry is: no range message
// about an entry nobody can correct any more, also after a tool refused it once.
TEST_F(AbrechnungsfensterTest, ClosingDropsARefusedTotalWithoutAMessage)
{
    const auto boxen = echteModalschleife(*antworten);
    QMdiArea bereich;
    bereich.resize(1300, 900);
    bereich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
    for (const bool erstVerweigert : {false, true}) {
        SCOPED_TRACE(erstVerweigert ? "nach Jahr + 1" : "sofort");
        antworten->meldungen.clear();
        const int vorher = boxen->gezeigt;
        auto* w = new Abrechnungsfenster(0);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<Abrechnungsfenster> zeiger(w);
        QMdiSubWindow* sub = bereich.addSubWindow(w);
        sub->resize(1200, 800);
        sub->show();
        bereich.setActiveSubWindow(sub);
        QApplication::setActiveWindow(&bereich);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
        QTabBar* leiste = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(4).center());
        QLineEdit* feld = w->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->editFeld();
        QTest::mouseClick(feld, Qt::LeftButton);
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, QStringLiteral("123456789"));
        auto* band = w->findChild<QToolBar*>(QStringLiteral("mitb"));
        if (erstVerweigert) {
            QTest::mouseClick(band->widgetForAction(w->tool(QStringLiteral("Jahr + 1"))), Qt::LeftButton);
            ASSERT_BALD(boxen->gezeigt == vorher + 1 && boxen->offen == 0);
            ASSERT_BALD(feld->hasFocus());
            ASSERT_EQ(feld->text(), QStringLiteral("123456789"));
        }
        const int gezeigt = boxen->gezeigt;
        QTest::mouseClick(band->widgetForAction(w->tool(QStringLiteral("Schließen"))), Qt::LeftButton);
        ASSERT_BALD(zeiger.isNull());
        // Whatever the closing left queued has run.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(boxen->gezeigt, gezeigt) << antworten->texte().join(u'|').toStdString();
    }
}

// A click on a part of the window that takes no focus (a label) keeps a total typed in its editing,
// so leaving it afterwards still stores it; a click on another tab takes an end date typed and not
// left over for the tab it shows, as the tab strip taking the focus did.
TEST_F(AbrechnungsfensterTest, AClickBesideATypedInputKeepsItForItsLeaveAndATabTakesItOver)
{
    QMdiArea bereich;
    bereich.resize(1300, 900);
    bereich.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bereich));
    auto* w = new Abrechnungsfenster(0);
    QMdiSubWindow* sub = bereich.addSubWindow(w);
    sub->resize(1200, 800);
    sub->show();
    bereich.setActiveSubWindow(sub);
    QApplication::setActiveWindow(&bereich);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
    const abrechnung::Abrechnung& a = w->rechnung();
    QLabel* beschriftung = nullptr;
    for (auto* l : w->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Abrechnung &Von - Bis:")) beschriftung = l;
    ASSERT_TRUE(beschriftung);
    QTabBar* leiste = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();

    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(4).center());
    const QString schluessel = a.GesamtverbrauchSchluessel(a.Auswahl[4].wert(a.AuswahlZeile[4], 1).toInt(), a.PeriodeBis);
    QLineEdit* verbrauch = w->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->editFeld();
    QTest::mouseClick(verbrauch, Qt::LeftButton);
    QTest::keyClick(verbrauch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(verbrauch, QStringLiteral("4321"));
    QTest::mouseClick(beschriftung, Qt::LeftButton);
    ASSERT_TRUE(verbrauch->hasFocus());
    EXPECT_TRUE(EinstellungLesen(schluessel).isEmpty());
    QTest::keyClick(verbrauch, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(EinstellungLesen(schluessel).toDouble(), 4321);

    QLineEdit* bis = w->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"))->editFeld();
    QTest::mouseClick(bis, Qt::LeftButton);
    QTest::keyClick(bis, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bis, QStringLiteral("30.06.2026"));
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(1).center());
    EXPECT_EQ(a.PeriodeBis, QDate(2026, 6, 30));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    w->close();
}

// The date inputs lose the focus while the window is taken down; by then the window part that
// handles them is gone and must not be called (the sanitizer run catches such a call).
TEST_F(AbrechnungsfensterTest, ClosingWithAFocusedDateInputRunsNoHandlerOfTheGoneWindow)
{
    oeffnen(0);
    auto* von = kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"));
    QTest::mouseClick(von->editFeld(), Qt::LeftButton);
    QTest::keyClick(von->editFeld(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(von->editFeld(), Qt::Key_Delete);
    ASSERT_TRUE(von->hasFocus());
    ZeitraumSetzen(3);
    const ZeitraumZustand vorher = zeitraum();
    fenster.reset();
    // The handler would have set the whole year as the program's period.
    EXPECT_EQ(zeitraum().ZeitraumVon, vorher.ZeitraumVon);
    EXPECT_EQ(zeitraum().ZeitraumBis, vorher.ZeitraumBis);
}

// Every amount of every tab is readable at the window's size, also on the tabs that were hidden
// when their columns were made; the heating breakdown has no column headings; the period label
// leads to the start date.
TEST_F(AbrechnungsfensterTest, EveryTabShowsItsAmountsWhole)
{
    for (int modus : {0, 1, 2}) {
        SCOPED_TRACE(modus);
        Abrechnungsfenster& w = oeffnen(modus);
        for (int t = 0; t < kind<QTabWidget>(QStringLiteral("C1Tab1"))->count(); ++t) {
            SCOPED_TRACE(t);
            tabKlicken(t);
            QTest::qWait(10);
            EXPECT_GT(w.grid(t)->ApproxCount(), 0);
            EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(w.grid(t)), QStringList());
            EXPECT_EQ(fensterpruefung::nichtDeutsch(w.grid(t)), QStringList());
        }
        EXPECT_EQ(fensterpruefung::literaleUnds(&w), QStringList());
        fenster.reset();
    }
    Abrechnungsfenster& w = oeffnen(0);
    tabKlicken(4);
    EXPECT_TRUE(w.grid(4)->kopf()->isHidden());
    EXPECT_FALSE(w.grid(0)->kopf()->isHidden());
    // Alt+V goes to the period's start.
    QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(kind<ui::TDBDate>(QStringLiteral("TDBDate1_0"))->hasFocus());
}

// Texts take the room the other columns spare, at the sizes of a user's screen, on every tab and
// side by side: where a text is cut (a position's name, a key, a flat), no column of the list, or
// of the fixed part, is wider than its heading and cells need; and a cut text never shows part of
// a figure ("Personen (10…" of "Personen (100%)"), which would read as another.
TEST_F(AbrechnungsfensterTest, TextsTakeTheRoomTheOtherColumnsSpareAndAreNeverCutInAFigure)
{
    Abrechnungsfenster& w = oeffnen(0);
    const auto ziffer = [](const QString& t, qsizetype k) { return k >= 0 && k < t.size() && t[k].isDigit(); };
    QStringList fehler;
    // Among `spalten` of `v`: a cut text showing part of a figure, and (`breiten`) a cut text
    // beside a column wider than its heading and cells need.
    const auto pruefen = [&](QTableView* v, ui::TDBGrid* g, const std::vector<int>& spalten, const QString& wo, bool breiten) {
        const QAbstractItemModel* m = v->model();
        const auto gezeigt = zellbild::gezeigt(v);
        QStringList geschnitten, zuBreit;
        for (int s : spalten) {
            int bedarf = g->kopf()->isHidden() ? 0 : g->kopfBreite(s, false);
            for (int z = 0; z < m->rowCount(); ++z)
                bedarf = std::max(bedarf, v->fontMetrics().horizontalAdvance(m->index(z, s).data().toString()) + 2 * ui::zellRand(v) + 2);
            for (auto i = gezeigt.begin(); i != gezeigt.end(); ++i) {
                if (i.key().second != s) continue;
                const QString t = m->index(i.key().first, s).data().toString();
                const QString bild = i.value();
                if (bild == t || !bild.endsWith(u'\u2026')) continue;
                geschnitten << QStringLiteral("%1 \"%2\"").arg(s).arg(bild);
                const qsizetype n = bild.size() - 1;
                if (ziffer(bild, n - 1) || (n >= 2 && QStringView(u".,").contains(bild[n - 1]) && ziffer(bild, n - 2)))
                    fehler << wo + QStringLiteral(": \"%1\" zeigt \"%2\"").arg(t, bild);
            }
            if (v->columnWidth(s) > bedarf + 20) zuBreit << QStringLiteral("%1 (%2 statt %3)").arg(s).arg(v->columnWidth(s)).arg(bedarf);
        }
        if (breiten && !geschnitten.isEmpty() && !zuBreit.isEmpty())
            fehler << wo + QStringLiteral(": geschnitten ") + geschnitten.join(u", ") + QStringLiteral(", breiter als nötig ") + zuBreit.join(u", ");
    };
    for (const QSize groesse : {QSize(1000, 700), QSize(1280, 800)}) {
        w.resize(groesse);
        for (int t = 0; t < kind<QTabWidget>(QStringLiteral("C1Tab1"))->count(); ++t) {
            tabKlicken(t);
            for (const bool neben : {false, true}) {
                if (neben && t > 1) continue;
                if (neben) alleNebeneinander(t);
                QTest::qWait(20);
                const QString wo = QStringLiteral("%1 x %2, Tab %3%4").arg(groesse.width()).arg(groesse.height()).arg(t).arg(neben ? " nebeneinander" : "");
                auto* v = qobject_cast<QTableView*>(gridAnsicht(t));
                std::vector<int> spalten;
                for (int s = 0; s < v->model()->columnCount(); ++s)
                    if (!v->isColumnHidden(s) && v->columnWidth(s) > 0) spalten.push_back(s);
                if (!neben) {
                    pruefen(v, w.grid(t), spalten, wo, true);
                    continue;
                }
                auto* fest = v->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
                ASSERT_TRUE(fest && fest->isVisible()) << wo.toStdString();
                pruefen(fest, w.grid(t), {0, 1, 2, 3}, wo + QStringLiteral(", fester Teil"), true);
                // The groups scroll: their texts at least show no part of a figure.
                pruefen(v, w.grid(t), std::vector<int>(spalten.begin() + 4, spalten.end()), wo, false);
                alleNebeneinander(t);
            }
        }
    }
    EXPECT_EQ(fehler, QStringList());
}

// Side by side the base columns stay in a fixed left part of three eighths while the groups
// scroll. Whichever occupancy of the building is chosen, on either tab, its group is the first one
// shown beside the fixed part; where the last groups cannot come that far, the bar stands at its
// end with the chosen group whole in view. The reserve overview offers the same for its owners.
TEST_F(AbrechnungsfensterTest, SideBySideKeepsTheBaseColumnsInPlace)
{
    const struct Fall {
        int modus, tab;
    } faelle[] = {{0, 0}, {0, 1}, {2, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "Modus " << f.modus << ", Tab " << f.tab);
        Abrechnungsfenster& w = oeffnen(f.modus);
        if (f.tab != 0) tabKlicken(f.tab);
        alleNebeneinander(f.tab);
        if (HasFatalFailure()) return;
        const auto& st = w.stand(f.tab);
        ASSERT_TRUE(st.nebeneinander);
        auto* ansicht = qobject_cast<QTableView*>(gridAnsicht(f.tab));
        auto* fest = ansicht->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(fest, nullptr);
        ASSERT_TRUE(fest->isVisible());
        int basis = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(fest->isColumnHidden(k));
            basis += ansicht->columnWidth(k);
        }
        for (int k = 4; k < w.grid(f.tab)->spaltenAnzahl(); ++k) EXPECT_TRUE(fest->isColumnHidden(k)) << k;
        EXPECT_NEAR(double(basis) / ansicht->viewport()->width(), 3.0 / 8.0, 0.05);
        // In the reserve overview the group has no "Umlegbar auf Mieter".
        if (f.tab == 0) {
            EXPECT_EQ(w.grid(0)->Columns().Item(7).Visible(), f.modus != 2);
        }

        const int breite = f.tab == 0 ? 5 : 4;
        std::vector<int> zeilen;   // the building's occupancies in the list
        for (int z = 0; z <= st.auswahl.obersteZeile(); ++z)
            if (st.auswahl.wert(z, 8).toInt() == st.gruppenObjektNr) zeilen.push_back(z);
        ASSERT_GE(zeilen.size(), 5u);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_%1").arg(f.tab));
        QHeaderView* kopf = w.grid(f.tab)->kopf();
        QScrollBar* leiste = ansicht->horizontalScrollBar();
        bool amEnde = false;
        for (int n = 0; n < int(zeilen.size()); ++n) {
            SCOPED_TRACE(::testing::Message() << "Belegung " << n + 1);
            auswahl->setFocus();
            while (auswahl->ListIndex() < zeilen[std::size_t(n)]) QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
            ASSERT_EQ(auswahl->ListIndex(), zeilen[std::size_t(n)]);
            ASSERT_EQ(st.auswahlZeile, zeilen[std::size_t(n)]);
            QCoreApplication::processEvents();
            const int erste = 4 + breite * n, letzte = erste + breite - 1;
            const int ende = kopf->length() - ansicht->viewport()->width();
            if (kopf->sectionPosition(erste) - basis <= ende) {
                // Its group is the first beside the fixed part.
                EXPECT_EQ(ansicht->columnViewportPosition(erste), basis);
            } else {
                // The last groups: the bar at its real end, the chosen group whole in view.
                amEnde = true;
                EXPECT_EQ(leiste->value(), leiste->maximum());
                EXPECT_GE(leiste->maximum(), ende);
                EXPECT_GE(ansicht->columnViewportPosition(erste), basis);
                EXPECT_LE(ansicht->columnViewportPosition(letzte) + ansicht->columnWidth(letzte), ansicht->viewport()->width());
            }
            EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(&w), QStringList());
            if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
                w.grab().save(bild + QStringLiteral("/abrechnung_nebeneinander_%1_%2_%3.png").arg(f.modus).arg(f.tab).arg(n + 1));
        }
        // The building's last groups cannot all come first: the case of the bar's end is met.
        EXPECT_TRUE(amEnde);
        fenster.reset();
    }
}

// Side by side, the fixed part's row selectors size no row of their own: a drag on a row's border
// and a double click there leave every position name beside its own figures, the rows keeping the
// statement's one height.
TEST_F(AbrechnungsfensterTest, SideBySideBothPartsShowTheSameRows)
{
    Abrechnungsfenster& w = oeffnen(0);
    alleNebeneinander(0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(w.stand(0).nebeneinander);
    auto* v = qobject_cast<QTableView*>(gridAnsicht(0));
    auto* fest = v->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(fest && fest->isVisible() && fest->verticalHeader()->isVisible());
    ASSERT_GE(v->model()->rowCount(), 8);
    const int hoehe = v->rowHeight(2);
    zeilenrand::ziehen(fest->verticalHeader(), 2, 60);
    zeilenrand::doppelklicken(fest->verticalHeader(), 5);
    EXPECT_EQ(zeilenrand::ungleich(v, fest), QString());
    for (int z = 0; z < v->model()->rowCount(); ++z) EXPECT_EQ(v->rowHeight(z), hoehe) << z;
    if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
        w.grab().save(bild + QStringLiteral("/abrechnung_nebeneinander_zeilen.png"));
}

// A figure column of a statement narrowed by hand: a figure it cannot hold shows the grid's cut
// mark, never its first digits with "…" that read as another number, and whole as its tip; the
// figures that still fit show whole.
TEST_F(AbrechnungsfensterTest, AFigureColumnNarrowedByHandShowsTheCutMark)
{
    Abrechnungsfenster& w = oeffnen(0);
    auto* v = qobject_cast<QTableView*>(gridAnsicht(0));
    const QAbstractItemModel* m = v->model();
    // The column of the widest figure in view, and that figure's row.
    int spalte = -1, zeile = -1, breit = 0;
    for (int z = 0; z < m->rowCount() && v->visualRect(m->index(z, 0)).top() < v->viewport()->height(); ++z)
        for (int s = 0; s < m->columnCount(); ++s) {
            const QString t = m->index(z, s).data().toString();
            if (!v->isColumnHidden(s) && fensterpruefung::istBetrag(t) && v->fontMetrics().horizontalAdvance(t) > breit) {
                breit = v->fontMetrics().horizontalAdvance(t);
                spalte = s;
                zeile = z;
            }
        }
    ASSERT_GE(spalte, 0);
    const QString zahl = m->index(zeile, spalte).data().toString();
    ASSERT_GE(zahl.size(), 6) << zahl.toStdString();
    QHeaderView* kopf = w.grid(0)->kopf();
    const int kante = kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) - 1;
    const int y = kopf->height() / 2;
    const int ziel = kopf->sectionViewportPosition(spalte) + breit / 2;
    QTest::mousePress(kopf->viewport(), Qt::LeftButton, {}, QPoint(kante, y));
    QTest::mouseMove(kopf->viewport(), QPoint(ziel, y));
    QTest::mouseRelease(kopf->viewport(), Qt::LeftButton, {}, QPoint(ziel, y));
    ASSERT_LT(v->columnWidth(spalte), breit);
    const auto gezeigt = zellbild::gezeigt(v);
    for (int z = 0; z < m->rowCount() && v->visualRect(m->index(z, 0)).top() < v->viewport()->height(); ++z) {
        const QString t = m->index(z, spalte).data().toString();
        if (!fensterpruefung::istBetrag(t)) continue;
        const QString bild = gezeigt.value({z, spalte});
        EXPECT_TRUE(bild == t || zellbild::schnittmarke(bild)) << z << ": " << t.toStdString() << " gezeigt als " << bild.toStdString();
    }
    EXPECT_TRUE(zellbild::schnittmarke(gezeigt.value({zeile, spalte}))) << gezeigt.value({zeile, spalte}).toStdString();
    const QPoint mitte = v->visualRect(m->index(zeile, spalte)).center();
    QHelpEvent tip(QEvent::ToolTip, mitte, v->viewport()->mapToGlobal(mitte));
    QApplication::sendEvent(v->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), zahl);
    QToolTip::hideText();
}

// Right and Left on the side-by-side statements scroll them by one whole column per press, the
// rows staying where they are; every press leaves a column starting right at the divider, never a
// sliver of one whose digits read as a number, to the end where the last column shows whole. A
// current cell in the fixed part goes over to the scrolling part with the first press.
TEST_F(AbrechnungsfensterTest, RightAndLeftScrollByOneWholeColumn)
{
    for (const int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(tab);
        QApplication::processEvents();
        auto* v = qobject_cast<QTableView*>(gridAnsicht(tab));
        alleNebeneinander(tab);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(w.stand(tab).nebeneinander);
        ASSERT_BALD(v->horizontalScrollBar()->maximum() > 0);
        int teiler = 0;
        for (int s = 0; s < 4; ++s) teiler += v->isColumnHidden(s) ? 0 : v->columnWidth(s);
        std::vector<int> spalten;
        for (int s = 4; s < v->model()->columnCount(); ++s)
            if (!v->isColumnHidden(s) && v->columnWidth(s) > 0) spalten.push_back(s);
        auto amRand = [&] {
            for (int s : spalten)
                if (v->columnViewportPosition(s) == teiler) return s;
            return -1;
        };
        // A row further down, clicked in its first column, under the fixed part.
        auto* fest = v->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(fest && fest->isVisible());
        QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, fest->visualRect(v->model()->index(3, 0)).center());
        ASSERT_EQ(v->currentIndex(), v->model()->index(3, 0));
        ASSERT_TRUE(v->hasFocus());
        const int senkrecht = v->verticalScrollBar()->value();
        ASSERT_EQ(amRand(), spalten[0]);
        std::size_t k = 0;
        for (int druck = 1; druck <= 5; ++druck) {
            QTest::keyClick(v, Qt::Key_Right);
            ++k;
            EXPECT_EQ(amRand(), spalten[k]) << "Druck " << druck;
            EXPECT_EQ(v->currentIndex().column(), spalten[k]);
            EXPECT_EQ(v->currentIndex().row(), 3);
            EXPECT_EQ(v->verticalScrollBar()->value(), senkrecht);
        }
        for (; k > 0; --k) {
            QTest::keyClick(v, Qt::Key_Left);
            EXPECT_EQ(amRand(), spalten[k - 1]);
            EXPECT_EQ(v->currentIndex().row(), 3);
        }
        EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
        // Pressed to the end: a column at the divider, the last one whole.
        for (std::size_t druck = 0; druck < spalten.size(); ++druck) QTest::keyClick(v, Qt::Key_Right);
        EXPECT_EQ(v->horizontalScrollBar()->value(), v->horizontalScrollBar()->maximum());
        EXPECT_NE(amRand(), -1);
        EXPECT_LE(v->columnViewportPosition(spalten.back()) + v->columnWidth(spalten.back()), v->viewport()->width());
        EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(&w), QStringList());
        if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
            w.grab().save(bild + QStringLiteral("/abrechnung_nebeneinander_ende_%1.png").arg(tab));
        fenster.reset();
    }
}

// Side by side with the third of the building's occupancies chosen and a cell of the fixed part
// current, Ctrl+Home goes to the first row and Ctrl+End to the last without moving the right
// part: the chosen group stays first beside the fixed part, so the result row never shows another
// occupancy's figures beside the name the selection shows (owners and tenants).
TEST_F(AbrechnungsfensterTest, CtrlEndInTheFixedPartKeepsTheChosenGroup)
{
    for (const int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(tab);
        alleNebeneinander(tab);
        if (HasFatalFailure()) return;
        const auto& st = w.stand(tab);
        ASSERT_TRUE(st.nebeneinander);
        std::vector<int> zeilen;
        for (int z = 0; z <= st.auswahl.obersteZeile(); ++z)
            if (st.auswahl.wert(z, 8).toInt() == st.gruppenObjektNr) zeilen.push_back(z);
        ASSERT_GE(zeilen.size(), 5u);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_%1").arg(tab));
        auswahl->setFocus();
        while (auswahl->ListIndex() < zeilen[2]) QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        ASSERT_EQ(st.auswahlZeile, zeilen[2]);
        auto* v = qobject_cast<QTableView*>(gridAnsicht(tab));
        auto* fest = v->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(fest && fest->isVisible());
        int teiler = 0;
        for (int s = 0; s < 4; ++s) teiler += v->isColumnHidden(s) ? 0 : v->columnWidth(s);
        const int gruppe = 4 + (tab == 0 ? 5 : 4) * 2;
        ASSERT_BALD_EQ(v->columnViewportPosition(gruppe), teiler);
        const int wert = v->horizontalScrollBar()->value();
        ASSERT_GT(wert, 0);
        QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, fest->visualRect(v->model()->index(2, 0)).center());
        ASSERT_EQ(v->currentIndex(), v->model()->index(2, 0));
        ASSERT_EQ(QApplication::focusWidget(), v);
        for (const Qt::Key taste : {Qt::Key_Home, Qt::Key_End}) {
            SCOPED_TRACE(taste == Qt::Key_End ? "Ctrl+End" : "Ctrl+Home");
            QTest::keyClick(QApplication::focusWidget(), taste, Qt::ControlModifier);
            EXPECT_BALD_EQ(v->currentIndex().row(), taste == Qt::Key_End ? v->model()->rowCount() - 1 : 0);
            EXPECT_EQ(v->currentIndex().column(), 0);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(v->horizontalScrollBar()->value(), wert);
            EXPECT_EQ(v->columnViewportPosition(gruppe), teiler);
        }
        EXPECT_EQ(st.auswahlZeile, zeilen[2]);
        if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
            w.grab().save(bild + QStringLiteral("/abrechnung_nebeneinander_strgende_%1.png").arg(tab));
        fenster.reset();
    }
}

// Side by side with the building's last occupancy chosen, a left and a right click on a row of the
// fixed part and the arrow keys from there choose the row, the right click opens the table's menu,
// and the right part keeps showing the chosen group where it was: the row never shows another
// occupancy's figures beside it than the selection names.
TEST_F(AbrechnungsfensterTest, AClickOnTheFixedPartKeepsTheChosenGroupInView)
{
    QStringList menues;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        menues << t + u'|' + e.join(u'|');
        return 2;
    };
    for (const int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        menues.clear();
        Abrechnungsfenster& w = oeffnen(0);
        tabKlicken(tab);
        alleNebeneinander(tab);
        if (HasFatalFailure()) return;
        const auto& st = w.stand(tab);
        ASSERT_TRUE(st.nebeneinander);
        int letzte = -1, anzahl = 0;
        for (int z = 0; z <= st.auswahl.obersteZeile(); ++z)
            if (st.auswahl.wert(z, 8).toInt() == st.gruppenObjektNr) {
                letzte = z;
                ++anzahl;
            }
        ASSERT_GE(anzahl, 5);
        auto* auswahl = kind<ui::TDBCombo>(QStringLiteral("TDBCombo1_%1").arg(tab));
        auswahl->setFocus();
        while (auswahl->ListIndex() < letzte) QTest::keyClick(auswahl->editFeld(), Qt::Key_Down);
        ASSERT_EQ(st.auswahlZeile, letzte);
        QCoreApplication::processEvents();
        auto* v = qobject_cast<QTableView*>(gridAnsicht(tab));
        auto* fest = v->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(fest && fest->isVisible());
        // The chosen group: its first column's place in view.
        const int gruppe = 4 + (tab == 0 ? 5 : 4) * (anzahl - 1);
        const int stelle = v->columnViewportPosition(gruppe);
        const int wert = v->horizontalScrollBar()->value();
        ASSERT_GT(wert, 0);
        const auto zeile = [&](int z) { return fest->visualRect(v->model()->index(z, 0)).center(); };
        const struct Schritt {
            const char* was;
            std::function<void()> tun;
            int zeile;
        } schritte[] = {
            {"left click", [&] { QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, zeile(2)); }, 2},
            {"Down", [&] { QTest::keyClick(v, Qt::Key_Down); }, 3},
            {"right click", [&] { QTest::mouseClick(fest->viewport(), Qt::RightButton, {}, zeile(5)); }, 5},
            {"Up", [&] { QTest::keyClick(v, Qt::Key_Up); }, 4},
        };
        for (const Schritt& s : schritte) {
            SCOPED_TRACE(s.was);
            s.tun();
            QTest::qWait(20);
            EXPECT_EQ(v->currentIndex().row(), s.zeile);
            EXPECT_EQ(v->horizontalScrollBar()->value(), wert);
            EXPECT_EQ(v->columnViewportPosition(gruppe), stelle);
        }
        EXPECT_EQ(menues, QStringList{QStringLiteral("Tabellen-Funktionen|Tabelle ausdrucken;Drucken|Abbruch;Ende")});
        EXPECT_EQ(st.auswahlZeile, letzte);
        if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !bild.isEmpty())
            w.grab().save(bild + QStringLiteral("/abrechnung_nebeneinander_klick_%1.png").arg(tab));
        fenster.reset();
    }
}
