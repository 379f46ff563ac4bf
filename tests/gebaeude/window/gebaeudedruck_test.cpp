// The building window's prints on the sample client, compared with stored page texts.
#include "core/mandant.h"
#include "gebaeude/briefe.h"
#include "gebaeude/briefhistorie.h"
#include "platform/db/dao.h"
#include "core/programm.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "mainwindow/umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/print/window/maler.h"
#include "platform/ui/tdbgrid.h"
#include "reports/fixture.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include "support/pfade.h"

namespace {

// File names are appended directly, so the slash at the end is needed.
const QString kGebaeudeErwartet = testpfade::quelle(u"/tests/gebaeude/window/erwartet/");

class GebaeudeDruck : public BerichtTest {
protected:
    // The building window keeps its tool band's layout in the test's own folder.
    void SetUp() override
    {
        BerichtTest::SetUp();
        // The base set-up has to run first, as it belongs to the fixture that provides ordner.
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        // The environment is shared by the whole process. Without the reset, a later test would go
        // on using this test's folder.
        hauptfenster::umgebungZuruecksetzen();
        BerichtTest::TearDown();
    }
};

} // namespace

// "Drucken" prints the list's current row alone as a card, "Listen" every row of the list in the
// list's order; the building page's list may take every report kind.
TEST_F(GebaeudeDruck, PrintsTakeTheListsRowsInItsOrderAndTheCurrentRowAlone)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    gebaeude::Gebaeude fenster;
    fenster.resize(1100, 750);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    // What follows are mouse clicks at positions taken from the laid-out widgets, so the window
    // has to be up and active before the first one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* band = fenster.findChild<QToolBar*>(QStringLiteral("band:mitb"));
    const auto werkzeug = [&](const char* name) {
        // Clicks the tool's button on the band instead of triggering the action, so the way from
        // the button to the print is tested too.
        QTest::mouseClick(band->widgetForAction(fenster.tool(QString::fromUtf8(name))), Qt::LeftButton);
    };
    // For looking at them: TORVALA_BILDSCHIRMFOTOS=<folder> keeps each print's first page.
    const auto bild = [&ausgabe](const QString& name) {
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            druck::seitenBild(ausgabe.job.letztesDokument(), 0, 6.0).save(QDir(fotos).filePath(name));
    };
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    // The flats by name, last first; the second of them chosen.
    auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
    // The column is looked up by its data field, because its position can change with the grid's
    // layout. If no column matches, -1 stays and the test stops.
    int spalte = -1;
    for (int i = 0; i < wohnungen->spaltenAnzahl(); ++i)
        if (wohnungen->spalte(i)->DataField() == u"Suchname") spalte = i;
    ASSERT_GE(spalte, 0);
    QHeaderView* kopf = wohnungen->kopf();
    // The first click sorts by name ascending, the second turns the order round. The events are
    // processed after each click so that the new order is in place before the next step.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(spalte) + 5, 5));
        QApplication::processEvents();
    }
    // The model may load its rows in portions. All of them are fetched first, as rowCount() would
    // otherwise count only those loaded so far.
    QAbstractItemModel* modell = wohnungen->ansicht()->model();
    while (modell->canFetchMore(QModelIndex())) modell->fetchMore(QModelIndex());
    QStringList reihenfolge;
    for (int z = 0; z < modell->rowCount(); ++z) reihenfolge << modell->index(z, spalte).data().toString();
    ASSERT_EQ(reihenfolge.size(), 9);
    ASSERT_EQ(reihenfolge.first(), QStringLiteral("WE 09 Dachgeschoss"));
    QTableView* ansicht = wohnungen->ansicht();
    // Row 1 is the second one. With names descending from WE 09, that is flat 8, neither the first
    // row nor the one a fresh list would begin with.
    QTest::mouseClick(ansicht->viewport(), Qt::LeftButton, {}, ansicht->visualRect(modell->index(1, spalte)).center());
    ASSERT_EQ(fenster.aktuelleWohnungNr(), 8);
    {
        // The scripted dialog lives for this block only, so each print has its own and vorgefunden
        // must hold exactly one entry.
        drucktest::Druckdialog dialog;
        dialog.report = QStringLiteral("Wohnung1.CRD");
        werkzeug("Drucken");
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_EQ(dialog.basis(), QStringLiteral("Wohnung"));
        EXPECT_EQ(dialog.vorgefunden[0].ProjektartVorgabe, druck::LL_PROJECT_CARD);
        EXPECT_FALSE(dialog.vorgefunden[0].AlleReportarten);
        const QString text = ausgabe.text();
        // The flat names begin with WE 0, so one hit means one flat was printed. A card with all
        // rows would give more.
        EXPECT_EQ(text.count(QStringLiteral("WE 0")), 1) << text.toStdString();
        EXPECT_TRUE(gleichGoldenerDatei(text, kGebaeudeErwartet + QStringLiteral("wohnung_karte.txt")));
        bild(QStringLiteral("wohnung_karte.png"));
    }
    {
        drucktest::Druckdialog dialog;
        werkzeug("Listen");
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_EQ(dialog.vorgefunden[0].ProjektartVorgabe, druck::LL_PROJECT_LIST);
        EXPECT_FALSE(dialog.vorgefunden[0].AlleReportarten);
        const QString text = ausgabe.text();
        // Each name must stand further on in the text than the one before. Starting at -1 lets the
        // first name stand at position 0, and a missing name also fails, since indexOf then
        // returns -1.
        qsizetype vorher = -1;
        for (const QString& name : reihenfolge) {
            const qsizetype hier = text.indexOf(name);
            EXPECT_GT(hier, vorher) << name.toStdString();
            vorher = hier;
        }
        EXPECT_TRUE(gleichGoldenerDatei(text, kGebaeudeErwartet + QStringLiteral("wohnungen.txt")));
        bild(QStringLiteral("wohnungen.png"));
    }
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    for (const char* tool : {"Drucken", "Listen"}) {
        SCOPED_TRACE(tool);
        // Going through string_view compares the characters; two const char* would be compared by
        // address.
        const bool einzeln = tool == std::string_view("Drucken");
        drucktest::Druckdialog dialog;
        dialog.report = QStringLiteral("Gebäude1.CRD");
        werkzeug(tool);
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_EQ(dialog.basis(), QStringLiteral("Gebäude"));
        EXPECT_EQ(dialog.vorgefunden[0].ProjektartVorgabe, einzeln ? druck::LL_PROJECT_CARD : druck::LL_PROJECT_LIST);
        // Only the list of the building page is open to every report kind. The card here and both
        // prints of the flats page are not.
        EXPECT_EQ(dialog.vorgefunden[0].AlleReportarten, !einzeln);
        if (einzeln) { EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kGebaeudeErwartet + QStringLiteral("gebaeude_karte.txt"))); }
        if (einzeln) bild(QStringLiteral("gebaeude_karte.png"));
    }
    // Checked last, so it covers all four prints: none of them may have raised a message.
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// A flat's letter offers the history in the print dialog with the caller's proposal; the entry
// takes remark, category and author as the user left them, and none is written when the user
// did not tick the box.
TEST_F(GebaeudeDruck, TheIncreaseLetterOffersItsRemarkAndTheEntryKeepsTheUsersFields)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    // Opens a new snapshot on each call, since a snapshot does not follow rows written after it
    // was opened.
    auto anzahl = [this] {
        return datenbank().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie"), db::dbOpenSnapshot).Fields(0).Value().toInt();
    };
    // Takes a flat that really has a tenant row. Several tenants of the same flat tie in the sort
    // order, and TOP 1 may then return them all; only the first is read.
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
    // The sample client may already have entries, so only the increase is compared.
    const int vorher = anzahl();
    // The unticked run comes first. The second dialog must offer the history again, which shows
    // that the user's refusal was not carried over.
    for (const bool ankreuzen : {false, true}) {
        SCOPED_TRACE(ankreuzen);
        drucktest::Druckdialog dialog;
        dialog.report = QStringLiteral("WohnungBrief1.CRD");
        // Runs in place of the user and changes the parameters after the dialog's findings were
        // recorded. That is why vorgefunden below still has the box ticked in the first run.
        dialog.weitereWahl = [ankreuzen](DruckParameterTyp& dp) {
            // The dialog's frame: the box ticked or not, category and author typed.
            dp.Briefhistorie = ankreuzen;
            dp.HistorieKategorie = QStringLiteral("Nebenkosten");
            dp.HistorieVerfasser = QStringLiteral("Sommer");
        };
        // Printing succeeds in both runs; leaving the history box empty does not count as
        // cancelling.
        EXPECT_TRUE(gebaeude::BriefDrucken(a, nullptr));
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_TRUE(dialog.vorgefunden[0].Briefhistorie);
        EXPECT_EQ(dialog.vorgefunden[0].HistorieBemerkung, QStringLiteral("Erhöhung Nebenkosten ab 01.07.2026"));
        EXPECT_FALSE(ausgabe.leer());
        EXPECT_EQ(anzahl(), vorher + (ankreuzen ? 1 : 0));
    }
    // The highest Nr is the entry from the ticked run, the only one written here.
    db::Recordset h = datenbank().OpenRecordset(QStringLiteral("SELECT TOP 1 Bemerkung, Kategorie, Verfasser, HistorieArt, WohnungNr, AdressNr "
                                                               "FROM Briefhistorie ORDER BY Nr DESC"),
                                                db::dbOpenSnapshot);
    ASSERT_FALSE(h.Eof());
    // Remark, kind, flat and address come from the order a; category and author come from what was
    // typed in the dialog.
    EXPECT_EQ(h.Fields(0).Value().toString(), QStringLiteral("Erhöhung Nebenkosten ab 01.07.2026"));
    EXPECT_EQ(h.Fields(1).Value().toString(), QStringLiteral("Nebenkosten"));
    EXPECT_EQ(h.Fields(2).Value().toString(), QStringLiteral("Sommer"));
    EXPECT_EQ(h.Fields(3).Value().toString(), QStringLiteral("W"));
    EXPECT_EQ(h.Fields(4).Value().toInt(), a.wohnungNr);
    EXPECT_EQ(h.Fields(5).Value().toInt(), a.adressNr);
    // After the print, the shared parameters no longer carry the history offer, so it does not
    // turn up in the next, unrelated print.
    EXPECT_FALSE(DruckParameter().Briefhistorie);
}
