// What the settlement window opens of other subsystems through the program's own wiring, on the
// sample client: the plan figures of the budget plan and the positions editor.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "abrechnung/window/abrechnungsfenster.h"
#include "abrechnung/window/abrgpositionen.h"
#include "app/kernanbindung.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "kontoblatt/window/planzahlendialog.h"
#include "mandant_umgebung.h"
#include "mainwindow/umgebung.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "support/modalfenster.h"
#include "support/testfolder.h"

using abrechnung::Abrechnungsfenster;

namespace {

// Fixture that opens the sample client for 2026 and wires the subsystems together before a test
// body runs. If the client fails to open, gtest skips the body but still calls TearDown, which
// therefore has to cope with no window having been made.
class AbrechnungAnbindung : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernZuruecksetzen();
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(beispielmandantOeffnen(ordner));
        buchungsjahrOeffnen(2026);
        hauptfenster::umgebungZuruecksetzen();
        kernAnbinden();
    }
    void TearDown() override
    {
        // The window goes first, while the client and the settings path it was opened with are
        // still in place.
        fenster.reset();
        hauptfenster::umgebungZuruecksetzen();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        // Comes after the loop above, so that no transaction is still open when the client is
        // reset.
        mandantZuruecksetzen();
        setTorvalaIniPfad(QString());
    }
    // The reference stays valid until the next call or TearDown, as the fixture owns the window.
    Abrechnungsfenster& oeffnen(int modus)
    {
        fenster = std::make_unique<Abrechnungsfenster>(modus);
        fenster->resize(1200, 800);
        fenster->show();
        QApplication::setActiveWindow(fenster.get());
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        return *fenster;
    }

    TestFolder ordner;
    ui::ScriptedScope antworten;
    std::unique_ptr<Abrechnungsfenster> fenster;
};

} // namespace

TEST_F(AbrechnungAnbindung, PlanFiguresOpenOnTheBuildingsAndTheYearOfThePlan)
{
    Abrechnungsfenster& w = oeffnen(1);
    ASSERT_TRUE(w.tool(QStringLiteral("Planzahlen"))->isEnabled());
    const qint32 objekt = w.rechnung().AktObjektNr;
    // Above zero, so that the 0 gewaehlt starts with cannot pass for a match below.
    ASSERT_GT(objekt, 0);
    QStringList gebaeude;
    qint32 gewaehlt = 0;
    QString kopf;
    // Set up ahead of the key press that opens the dialog. The values are copied into locals
    // because the dialog is closed by the time they are checked.
    imFenster<kontoblatt::Planzahlen>([&](kontoblatt::Planzahlen* d) {
        for (int i = 0; i < d->TDBCombo1->count(); ++i) gebaeude << d->TDBCombo1->itemText(i);
        gewaehlt = d->TDBCombo1->currentData().toInt();
        if (auto* k = d->TDBGrid1->horizontalHeaderItem(3)) kopf = k->text();
        QTest::mouseClick(d->Schliessen, Qt::LeftButton);
    });
    QTest::keyClick(w.grid(0)->ansicht(), Qt::Key_P, Qt::AltModifier);
    // One building and the closing entry for all at least; an empty list, as when the dialog never
    // came, stops here before first() and last() are called.
    ASSERT_GE(gebaeude.size(), 2);
    EXPECT_EQ(gebaeude.last(), QStringLiteral("Alle Gebäude"));
    EXPECT_EQ(gebaeude.first(), w.rechnung().Auswahl[2].wert(0, 0).toString());
    EXPECT_EQ(gewaehlt, objekt);
    // The plan is for the year after the open one: 2026 + 1 = 2027.
    EXPECT_EQ(kopf, QStringLiteral("Planwert \n2027"));
    // Back in the plan: every tab is stale but the shown one, which was computed again.
    EXPECT_TRUE(w.rechnung().TabAktuell[0]);
    EXPECT_FALSE(w.rechnung().TabAktuell[2]);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wirtschaftsplan - Eigentümer 2027"));
}

TEST_F(AbrechnungAnbindung, ChangeOpensThePositionsEditorOfTheWindowsKind)
{
    Abrechnungsfenster& w = oeffnen(2);
    ASSERT_TRUE(w.tool(QStringLiteral("Ändern"))->isEnabled());
    QString titel;
    // No tab has this index, so the check for 3 fails if the editor never opens.
    int tab = -1;
    imFenster<abrechnung::AbrgPositionen>([&](abrechnung::AbrgPositionen* d) {
        titel = d->windowTitle();
        tab = d->aktuellerTab();
        // Closes the editor, so that the key press below that opened it can return.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::keyClick(w.grid(0)->ansicht(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(titel, QStringLiteral("Abrechnungspositionen bearbeiten Rücklagenübersicht"));
    EXPECT_EQ(tab, 3);
}
