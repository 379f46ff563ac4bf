// The building window's prints on the sample client, compared with stored page texts.
#include "core/mandant.h"
#include "gebaeude/briefe.h"
#include "gebaeude/briefhistorie.h"
#include "platform/db/dao.h"
#include "core/programm.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "mainwindow/umgebung.h"
#include "platform/meldung/meldung.h"
#include "reports/fixture.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

const QString kGebaeudeErwartet = QStringLiteral(TORVALA_SOURCE_DIR "/tests/gebaeude/window/erwartet/");

class GebaeudeDruck : public BerichtTest {
protected:
    // The building window keeps its tool band's layout in the test's own folder.
    void SetUp() override
    {
        BerichtTest::SetUp();
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        hauptfenster::umgebungZuruecksetzen();
        BerichtTest::TearDown();
    }
};

} // namespace

TEST_F(GebaeudeDruck, FlatPrintsShowTheFlatsValues)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    gebaeude::Gebaeude fenster;
    fenster.resize(1100, 750);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* band = fenster.findChild<QToolBar*>(QStringLiteral("band:mitb"));
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    for (const auto& [tool, datei] : {std::pair{"Drucken", "wohnung_einzeln.txt"}, std::pair{"Listen", "wohnungen.txt"}}) {
        SCOPED_TRACE(tool);
        QTest::mouseClick(band->widgetForAction(fenster.tool(QString::fromUtf8(tool))), Qt::LeftButton);
        EXPECT_EQ(dialog.basis(), QStringLiteral("Wohnung"));
        EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kGebaeudeErwartet + QString::fromUtf8(datei)));
    }
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// A flat's letter offers the history in the print dialog with the caller's proposal; the entry
// takes remark, category and author as the user left them, and none is written when the user
// did not tick the box.
TEST_F(GebaeudeDruck, TheIncreaseLetterOffersItsRemarkAndTheEntryKeepsTheUsersFields)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    auto anzahl = [this] {
        return datenbank().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie"), db::dbOpenSnapshot).Fields(0).Value().toInt();
    };
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT TOP 1 Wohnung.Nr, Wohnung.ObjektNr, Belegung.AdressNr FROM Wohnung, Belegung WHERE Belegung.WohnungNr = "
                       "Wohnung.Nr AND Belegung.Art = 'M' ORDER BY Wohnung.Nr"),
        db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    gebaeude::BriefAuftrag a;
    a.aufruf = berichte::Reportaufruf::WohnungBrief;
    a.wohnungNr = rs.Fields(0).Value().toInt();
    a.adressNr = rs.Fields(2).Value().toInt();
    a.abfrage = gebaeude::WohnungsbriefAbfrage(a.adressNr, a.wohnungNr, rs.Fields(1).Value().toInt());
    a.historieArt = QStringLiteral("W");
    a.bemerkung = QStringLiteral("Erhöhung Nebenkosten ab 01.07.2026");
    const int vorher = anzahl();
    for (const bool ankreuzen : {false, true}) {
        SCOPED_TRACE(ankreuzen);
        drucktest::Druckdialog dialog;
        dialog.report = QStringLiteral("WohnungBrief1.CRD");
        dialog.weitereWahl = [ankreuzen](DruckParameterTyp& dp) {
            // The dialog's frame: the box ticked or not, category and author typed.
            dp.Briefhistorie = ankreuzen;
            dp.HistorieKategorie = QStringLiteral("Nebenkosten");
            dp.HistorieVerfasser = QStringLiteral("Sommer");
        };
        EXPECT_TRUE(gebaeude::BriefDrucken(a, nullptr));
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_TRUE(dialog.vorgefunden[0].Briefhistorie);
        EXPECT_EQ(dialog.vorgefunden[0].HistorieBemerkung, QStringLiteral("Erhöhung Nebenkosten ab 01.07.2026"));
        EXPECT_FALSE(ausgabe.leer());
        EXPECT_EQ(anzahl(), vorher + (ankreuzen ? 1 : 0));
    }
    db::Recordset h = datenbank().OpenRecordset(QStringLiteral("SELECT TOP 1 Bemerkung, Kategorie, Verfasser, HistorieArt, WohnungNr, AdressNr "
                                                               "FROM Briefhistorie ORDER BY Nr DESC"),
                                                db::dbOpenSnapshot);
    ASSERT_FALSE(h.Eof());
    EXPECT_EQ(h.Fields(0).Value().toString(), QStringLiteral("Erhöhung Nebenkosten ab 01.07.2026"));
    EXPECT_EQ(h.Fields(1).Value().toString(), QStringLiteral("Nebenkosten"));
    EXPECT_EQ(h.Fields(2).Value().toString(), QStringLiteral("Sommer"));
    EXPECT_EQ(h.Fields(3).Value().toString(), QStringLiteral("W"));
    EXPECT_EQ(h.Fields(4).Value().toInt(), a.wohnungNr);
    EXPECT_EQ(h.Fields(5).Value().toInt(), a.adressNr);
    EXPECT_FALSE(DruckParameter().Briefhistorie);
}
