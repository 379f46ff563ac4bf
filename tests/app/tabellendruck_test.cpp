// "Tabelle ausdrucken" over the lists a user prints, on the sample client and with what makes a
// list wider than its page (a long hyphenated name, figures of seven digits): on every page each
// row begins with the columns that name it, stands as high and at the same place as on every
// other page of its rows, each of its cells beginning on its first line; no figure stands in a row
// that has no name on its page (a statement's key and account lines too); nothing is cut, no word is
// broken where a column could hold it, and the headings repeat on every page. The pages as text are
// golden files.
//
// The pages as PDF for looking at them:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/tabdruck build/tests/app/test_app --gtest_filter='Tabellendruck.*'
//   then pdftoppm -png -r 60 /tmp/tabdruck/<name>.pdf /tmp/tabdruck/<name>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "fensterliste.h"
#include "listen/window/stammtabellen.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "support/tabellenseiten.h"

using namespace hauptfenster;

// Named: the test programs compile their sources together, and other sweeps have a Fall too.
namespace tabellendruck {

class Tabellendruck : public fensterliste::Beispielmandant {
protected:
    void SetUp() override
    {
        Beispielmandant::SetUp();
        m_ausgabe = programm().ReportAusgabeDatum;
        programm().ReportAusgabeDatum = QDate(2026, 3, 5);
    }
    void TearDown() override
    {
        programm().ReportAusgabeDatum = m_ausgabe;
        Beispielmandant::TearDown();
    }

private:
    QDate m_ausgabe;
};

void ausfuehren(const QString& sql) { mandant().Hauptdatenbank.Execute(sql, db::dbFailOnError); }

QString ersterWert(const QString& sql)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Bof() && rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

// A name of 46 characters that breaks only after its hyphens and blank.
const QString kLangerName = QStringLiteral("Schwarzenberger-Hohenzollern, Hans-Christopher");

// The person account of the first open item the dunning list shows takes the long name.
void langerNameImMahnwesen()
{
    const QString konto = ersterWert(QStringLiteral(
        "SELECT TOP 1 OPVorgang.OPKontoNr FROM OPVorgang INNER JOIN Personenkonten ON OPVorgang.OPKontoNr = Personenkonten.OPKontoNr "
        "WHERE Rest <> 0 AND OPVorgang.OPKontoArt = 'K' AND NOT OPVorgang.Mahnsperre AND NOT Personenkonten.Mahnsperre "
        "ORDER BY OPVorgang.OPKontoNr"));
    ASSERT_FALSE(konto.isEmpty());
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET Suchname = '%1' WHERE OPKontoNr = '%2'").arg(kLangerName, konto));
}

struct Gedruckt {
    QString text;
    QStringList fehler;
    bool gesehen = false;
};

// Reads the pages of the preview that opens next, as its printer lays them out; with
// TORVALA_BILDSCHIRMFOTOS they are printed to <folder>/<name>.pdf too.
void vorschauLesen(const QString& name, Gedruckt& ergebnis)
{
    imFenster<QPrintPreviewDialog>([name, &ergebnis](QPrintPreviewDialog* vorschau) {
        if (auto* grid = qobject_cast<ui::TDBGrid*>(vorschau->parentWidget())) {
            ergebnis.gesehen = true;
            QPrinter* drucker = vorschau->printer();
            const QRectF flaeche(QPointF(0, 0), drucker->pageLayout().paintRectPixels(drucker->resolution()).size());
            const std::vector<ui::DruckSeite> seiten = grid->PrintInfo().Seiten(drucker, flaeche);
            ergebnis.text = tabellenSeitenText(seiten) + QStringLiteral("%1 Seiten\n").arg(seiten.size());
            ergebnis.fehler = tabellenSeitenFehler(seiten, flaeche, drucker, grid->ansicht()->model()->rowCount());
            const auto zellText = [grid](int zeile, int spalte) {
                QAbstractItemModel* m = grid->ansicht()->model();
                return zeile < m->rowCount() ? m->index(zeile, spalte).data().toString() : grid->spalte(spalte)->FooterText();
            };
            ergebnis.fehler << geteilteWoerter(seiten, zellText, flaeche, drucker);
            if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
                QPrinter pdf(QPrinter::HighResolution);
                pdf.setOutputFormat(QPrinter::PdfFormat);
                pdf.setOutputFileName(ordner + u'/' + name + QStringLiteral(".pdf"));
                grid->PrintInfo().PrintData(pdf);
            }
        }
        vorschau->reject();
    });
}

// The tool of a list window clicked as the user does, on its button.
void listenTool(QWidget* fenster, const QString& tool)
{
    auto* liste = qobject_cast<listen::StammTabellen*>(fenster);
    ASSERT_TRUE(liste);
    QAction* a = liste->tool(tool);
    ASSERT_TRUE(a);
    // A list that works out its figures first offers its tools once it has them.
    ASSERT_TRUE(QTest::qWaitFor([a] { return a->isEnabled(); }, 5000));
    QTest::mouseClick(liste->ActiveBar21->widgetForAction(a), Qt::LeftButton);
}

// The grid's pop-up "Tabellen-Funktionen" opened by a right click on the first row, its entry
// "Tabelle ausdrucken" clicked.
void ausPopupDrucken(QTableView* v)
{
    QTimer::singleShot(100, [] {
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menue);
        for (QAction* a : menue->actions())
            if (a->text().remove(u'&') == u"Tabelle ausdrucken") {
                QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(a).center());
                return;
            }
        menue->close();
        ADD_FAILURE() << "kein Eintrag \"Tabelle ausdrucken\"";
    });
    int spalte = 0;
    while (spalte < v->model()->columnCount() && v->isColumnHidden(spalte)) ++spalte;
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, v->visualRect(v->model()->index(0, spalte)).center());
}

// A page of the settlement window chosen by its tab, its statements side by side where asked for,
// printed from its grid's pop-up.
std::function<void(QWidget*)> abrechnungDrucken(int seite, bool nebeneinander)
{
    return [seite, nebeneinander](QWidget* w) {
        auto* reiter = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        ASSERT_TRUE(reiter);
        QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(seite).center());
        if (nebeneinander) {
            auto* alle = w->findChild<QCheckBox*>(QStringLiteral("Vx3dCheck2_%1").arg(seite));
            ASSERT_TRUE(alle && alle->isVisible());
            QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
        }
        auto* g = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1_%1").arg(seite));
        ASSERT_TRUE(g && g->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->ansicht()->model()->rowCount() > 0; }, 5000));
        ausPopupDrucken(g->ansicht());
    };
}

struct Fall {
    const char* datei;                          // golden file
    const char* fenster;                        // as the window list names it
    QSize groesse;                              // of the main window
    std::function<void()> daten;                // what the user's data hold beyond the sample
    std::function<void(QWidget*)> drucken;      // how the user prints in the window
};

// In this order: what a case adds to the data stays for the cases after it, so the long name of the
// dunning list reaches the payments, the balances and the settlement too.
std::vector<Fall> faelle()
{
    const auto tabellenDruck = [](QWidget* w) { listenTool(w, QStringLiteral("DruckenTabelle")); };
    const QSize normal(1024, 819);
    return {
        {"op_rechnungsbuch", "OPRechnungsbuch", normal, {}, tabellenDruck},
        {"summen_und_salden", "AuswertenSuSa", normal, {}, tabellenDruck},
        {"op_vorgaenge", "OPListe", normal, {}, tabellenDruck},
        {"mahnwesen", "OPMahnwesen", normal, langerNameImMahnwesen, tabellenDruck},
        {"zahlungsverkehr", "OPZahlungsverkehr", normal, {}, tabellenDruck},
        {"op_saldenliste", "OPSaldenlisten", normal, {}, tabellenDruck},
        {"dauerbuchungen", "BuchenDauerbuchungen", normal,
         [] {
             ausfuehren(QStringLiteral("UPDATE Buchungsvorlagen SET Brutto = -1234567.89, Netto = -1234567.89 "
                                       "WHERE Nr = (SELECT MIN(Nr) FROM Buchungsvorlagen WHERE Dauerbuchung AND Brutto <> 0)"));
         },
         tabellenDruck},
        {"abrechnung_eigentuemer_nebeneinander", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(0, true)},
        {"abrechnung_gesamt", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(2, false)},
        {"abrechnung_kontennachweis", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(3, false)},
        {"abrechnung_verbrauchswerte", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(5, false)},
        {"buchungsjournal", "BuchenBearbeiten", QSize(1024, 703),
         [] {
             ausfuehren(QStringLiteral("UPDATE Journal SET Brutto = 1190000, UStBetrag = 190000, Netto = 1000000 "
                                       "WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)"));
         },
         [](QWidget* w) {
             auto* g = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
             ASSERT_TRUE(g && g->isVisible());
             ausPopupDrucken(g->ansicht());
         }},
        {"planzahlen", "AuswertenWirtschaftsplan.Planzahlen", normal, {},
         [](QWidget* w) {
             auto* k = w->findChild<QPushButton*>(QStringLiteral("Command1_1"));
             ASSERT_TRUE(k && k->isVisible());
             QTest::mouseClick(k, Qt::LeftButton);
         }},
    };
}

} // namespace tabellendruck

using tabellendruck::Tabellendruck;

TEST_F(Tabellendruck, EveryPrintedFigureStandsBesideItsRowsNameOnItsPage)
{
    const std::vector<fensterliste::Fenster> fenster = fensterliste::alle();
    MDIForm1 f;
    for (const tabellendruck::Fall& fall : tabellendruck::faelle()) {
        SCOPED_TRACE(fall.datei);
        if (fall.daten) fall.daten();
        const auto e = std::find_if(fenster.begin(), fenster.end(), [&](const auto& x) { return x.name == QString::fromUtf8(fall.fenster); });
        ASSERT_TRUE(e != fenster.end());
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, fall.groesse));
        tabellendruck::Gedruckt druck;
        const auto drucken = [&](QWidget* w) {
            tabellendruck::vorschauLesen(QString::fromUtf8(fall.datei), druck);
            fall.drucken(w);
            (void)QTest::qWaitFor([&] { return druck.gesehen; }, 5000);
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *e, drucken);
        if (g.fenster && g.fenster->widget()) drucken(g.fenster->widget());
        EXPECT_TRUE(druck.gesehen);
        EXPECT_EQ(druck.fehler, QStringList()) << druck.fehler.join(u'\n').toStdString();
        EXPECT_TRUE(gleichGoldenerDatei(druck.text, QStringLiteral(TORVALA_SOURCE_DIR "/tests/app/erwartet/tabellendruck_") +
                                                        QString::fromUtf8(fall.datei) + QStringLiteral(".txt")));
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
    }
    EXPECT_EQ(antworten->texte(), QStringList());
}
