// The settlement window on the sample client, driven by keys and clicks: modes, year tools, tab
// switch, recompute, close, posting and the printed statements compared with stored pages.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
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
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/print/job.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/print/oberflaeche.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/zahlenschreibweise.h"
#include "support/druckdialog.h"
#include "reports/druckparameter.h"
#include "support/druckfixture.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "support/testfolder.h"

using abrechnung::Abrechnungsfenster;

namespace {

const QString kErwartet = QStringLiteral(TORVALA_SOURCE_DIR "/tests/abrechnung/window/erwartet/");

// Printing goes to a printer that takes every page.
struct Drucker : druck::Oberflaeche {
    int drucken(const druck::Dokument&, int, QObject*) override { return 0; }
};

class AbrechnungsfensterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mandantZuruecksetzen();
        programmZuruecksetzen();
        zeitraumZuruecksetzen();
        FesteListenSetzen();
        vb::setZahlenschreibweise({});
        programm().Arbeitsbereich = &db::workspace();
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().ReportAusgabeDatum = QDate(2027, 2, 15);
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_PROGRAM_DIR "/BeispielTorvala.MDB"), ordner.file(QStringLiteral("TORV001.MDB"))));
        QFile::setPermissions(ordner.file(QStringLiteral("TORV001.MDB")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QDir reports(QStringLiteral(TORVALA_SOURCE_DIR "/data/Reports"));
        for (const QString& d : reports.entryList(QDir::Files)) QFile::copy(reports.filePath(d), ordner.file(d));
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
        mandant().AktuelleMandantNr = 0;
        mandant().AktuellesBuchungsjahr = 2026;
        mandant().GeschaeftsjahrAbweichend = false;
        mandant().GeschaeftsjahrStartmonat = 1;
        ZahlenformateSetzen();
        MonatSperreLesen();
        ZeitraumSetzen(0);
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
        EXPECT_EQ(kind<QDateEdit>(QStringLiteral("TDBDate1_0"))->isEnabled(), f.datumFrei);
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
    EXPECT_EQ(kind<QDateEdit>(QStringLiteral("TDBDate1_0"))->date(), QDate(2027, 1, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2027, 12, 31));
    QTest::mouseClick(knopf(QStringLiteral("Jahr - 1")), Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jahresabrechnung - Eigentümer 2026"));
    EXPECT_EQ(kind<QDateEdit>(QStringLiteral("TDBDate1_1"))->date(), QDate(2026, 12, 31));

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
    auto* auswahl = kind<QComboBox>(QStringLiteral("TDBCombo1_0"));
    auswahl->setFocus();
    QTest::keyClick(auswahl, Qt::Key_Down);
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
    EXPECT_FALSE(kind<QComboBox>(QStringLiteral("TDBCombo1_2"))->isEnabled());
    EXPECT_TRUE(kind<QComboBox>(QStringLiteral("TDBCombo1_0"))->isEnabled());
    EXPECT_TRUE(neu.rechnung().MehrhausAnlage[2]);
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
              QStringLiteral("Jahresabrechnung: ") + kind<QComboBox>(QStringLiteral("TDBCombo1_0"))->currentText());
    EXPECT_EQ(w.focusWidget(), gridAnsicht(0));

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
