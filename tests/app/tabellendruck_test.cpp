// "Tabelle ausdrucken" as a user prints it. Every grid of the windows of the sweep's list
// (fensterliste.cpp), on every page of a window with tabs, in each special list of the flat list
// and the invoice book and with the settlement's statements side by side, printed from its pop-up,
// portrait and landscape, on the sample client, with long data (long names and texts, positions
// named by one word of 40 and of 46 characters, an account and a flat by one of 48, figures of
// seven digits) and with two bookings of seven digits and names of one word of 45 to 50 characters:
// on every page each row begins with the columns that name it, each figure's row is named in words
// where the row has a name in words, and is told apart from the other rows by the cells repeated
// from the first page of its rows, stands as high and at the
// same place as on every other page of its rows, each of its cells beginning on its first line; no
// figure stands in a row that has no name on its page; a page with a column of a statement holds
// the statement's name; nothing is cut or past the margin, no word is broken where its pages have
// room for it, and the headings repeat on every page. Some of the lists' pages as text are golden
// files (those with the seven-digit bookings show the lists that fit on one page across so printed).
//
// The pages as PDF for looking at them:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/tabdruck build/tests/app/test_app --gtest_filter='Tabellendruck*'
//   then pdftoppm -png -r 60 /tmp/tabdruck/<name>.pdf /tmp/tabdruck/<name>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTableWidget>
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
#include <QToolBar>
#include <QRegularExpression>
#include <functional>
#include <memory>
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
#include "tastenhilfe.h"
#include "support/pfade.h"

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

// Two positions of the settlement named by one word each, of 40 and of 46 characters, which no line
// may break between words: they name the rows of the statements, the totals and the accounts' proof.
void langesWortImPosten()
{
    const std::pair<const char*, const char*> umbenannt[] = {{"Heizung und Warmwasser", "Heizkostenverteilungsabrechnungsleistung"},
                                                            {"Treppenhausreinigung", "Treppenhausreinigungsdienstleistungsabrechnung"}};
    for (const auto& [alt, neu] : umbenannt)
        ausfuehren(QStringLiteral("UPDATE Abrechnungspositionen SET [Text] = '%1' WHERE [Text] = '%2'").arg(QString::fromUtf8(neu), QString::fromUtf8(alt)));
}

struct Gedruckt {
    QString text;
    QStringList fehler;
    bool gesehen = false;
    std::vector<ui::DruckSeite> seiten;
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
            ergebnis.seiten = seiten;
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
    // The entry is clicked once the pop-up is there as the user has it.
    QTimer waechter;
    waechter.setInterval(10);
    QObject::connect(&waechter, &QTimer::timeout, [&waechter] {
        auto* menue = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup());
        if (!menue) return;
        waechter.stop();
        for (QAction* a : menue->actions())
            if (a->text().remove(u'&') == u"Tabelle ausdrucken") {
                QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(a).center());
                return;
            }
        menue->close();
        ADD_FAILURE() << "kein Eintrag \"Tabelle ausdrucken\"";
    });
    waechter.start();
    int spalte = 0;
    while (spalte < v->model()->columnCount() && v->isColumnHidden(spalte)) ++spalte;
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, v->visualRect(v->model()->index(0, spalte)).center());
    EXPECT_FALSE(waechter.isActive()) << "kein Popup";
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

// A special list of the list window chosen in its second box, as the user chooses it by keys, then
// printed by the tool.
std::function<void(QWidget*)> sonderlisteDrucken(const char* liste)
{
    return [liste](QWidget* w) {
        auto* box = w->findChild<QComboBox*>(QStringLiteral("Combo1_1"));
        ASSERT_TRUE(box && box->isVisible());
        box->setFocus();
        for (int i = 0; i < box->count() && box->currentText() != QString::fromUtf8(liste); ++i) QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), QString::fromUtf8(liste));
        QTest::qWait(60);
        listenTool(w, QStringLiteral("DruckenTabelle"));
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
        {"abrechnung_mieter_nebeneinander", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(1, true)},
        {"wohnungsliste_umlageschluessel_intern", "AuswertenWohnungsliste", normal, {}, sonderlisteDrucken("Umlageschlüssel Intern")},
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
        {"abrechnung_kontennachweis_langes_wort", "AuswertenAbrechnung", normal, langesWortImPosten, abrechnungDrucken(3, false)},
        {"abrechnung_gesamt_langes_wort", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(2, false)},
        {"abrechnung_mieter_nebeneinander_langes_wort", "AuswertenAbrechnung", normal, {}, abrechnungDrucken(1, true)},
    };
}

// ---------------------------------------------------------------- every grid

// Each value of a field of every row lengthened as far as the field holds: `vorn` before it, `hinten`
// after it.
void verlaengern(const QString& tabelle, const QString& feld, int laenge, const QString& vorn, const QString& hinten)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2]").arg(feld, tabelle), db::dbOpenDynaset);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString alt = rs.Fields(0).Value().toString();
        if (alt.trimmed().isEmpty()) continue;
        rs.Edit();
        rs.Fields(0).setValue((vorn + alt + hinten).left(laenge));
        rs.Update();
    }
    rs.Close();
}

// Long data: the names of persons, buildings, flats, accounts and meters as long as their fields
// hold, each still its own, booking texts of 100 characters, positions, an account and a flat named by
// one long word, a booking and a standing booking of seven digits.
void langeDaten()
{
    verlaengern(QStringLiteral("Personenkonten"), QStringLiteral("Suchname"), 50, QStringLiteral("Schwarzenberger-Hohenzollern, "), {});
    verlaengern(QStringLiteral("Objekt"), QStringLiteral("Suchname"), 50, {}, QStringLiteral(" Wohnungseigentümergemeinschaft"));
    verlaengern(QStringLiteral("Wohnung"), QStringLiteral("Suchname"), 50, {}, QStringLiteral(" im Hinterhaus, Seitenflügel"));
    verlaengern(QStringLiteral("Konten"), QStringLiteral("Bezeichnung"), 50, {}, QStringLiteral(" (Sammelkonto Instandhaltung)"));
    verlaengern(QStringLiteral("Verbrauchsstellen"), QStringLiteral("Bezeichnung"), 50, {}, QStringLiteral(" im Kellerraum neben dem Aufzug"));
    const QString text = QStringLiteral(", Reparatur der Heizungsanlage im Keller einschließlich Ersatzteile und Anfahrt");
    verlaengern(QStringLiteral("Journal"), QStringLiteral("Buchungstext"), 100, {}, text);
    verlaengern(QStringLiteral("Buchungsvorlagen"), QStringLiteral("Buchungstext"), 100, {}, text);
    ausfuehren(QStringLiteral("UPDATE Journal SET Brutto = 1190000, UStBetrag = 190000, Netto = 1000000 WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)"));
    ausfuehren(QStringLiteral("UPDATE Buchungsvorlagen SET Brutto = -1234567.89, Netto = -1234567.89 "
                              "WHERE Nr = (SELECT MIN(Nr) FROM Buchungsvorlagen WHERE Dauerbuchung AND Brutto <> 0)"));
    langesWortImPosten();
    // An account and a flat named by one word of 48 characters, a little wider than half an upright
    // page, which the page has room for.
    ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Erhaltungsmaßnahmenverwaltungsgebührenabrechnung' WHERE KontoNr = '8900'"));
    ausfuehren(QStringLiteral("UPDATE Wohnung SET Suchname = 'Mietwohnungsmodernisierungsmaßnahmenvorbereitung' "
                              "WHERE Nr = (SELECT MIN(WohnungNr) FROM Belegung WHERE Art = 'M')"));
}

// The sample with two bookings of seven digits in its last month (an income of 1.234.567,89 on
// 1200/8900, an expense of 2.345.678,91 on 1200/4200) and names of one word of 45 to 50 characters:
// the income account's, a person's, a flat's and a building's, each wider than a quarter of an
// upright page and a little wider than half of it.
void grosseBuchungenUndLangeWoerter()
{
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, "
                              "Brutto, Netto, UStBetrag, EA) VALUES (9101, 'R1', #12-15-2026#, 'Zinsen', '1200', '8900', Null, "
                              "1234567.89, 1234567.89, 0, False)"));
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, "
                              "Brutto, Netto, UStBetrag, EA) VALUES (9102, 'R2', #12-15-2026#, 'Dachsanierung', '1200', '4200', Null, "
                              "2345678.91, 2345678.91, 0, True)"));
    ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Zinsertragsrücklagenverwaltungsgebührenabrechnung1' WHERE KontoNr = '8900'"));
    ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = 'Instandhaltung Dach Fassade Keller Außenanlagen ÄÖ' WHERE KontoNr = '4200'"));
    const QString person = ersterWert(QStringLiteral("SELECT MIN(OPKontoNr) FROM Personenkonten"));
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET Suchname = 'Eigentümergemeinschaftsverwaltungsbeauftragte' WHERE OPKontoNr = '%1'").arg(person));
    ausfuehren(QStringLiteral("UPDATE Wohnung SET Suchname = 'Mietwohnungsmodernisierungsmaßnahmenvorbereitung' "
                              "WHERE Nr = (SELECT MIN(WohnungNr) FROM Belegung WHERE Art = 'M')"));
    ausfuehren(QStringLiteral("UPDATE Objekt SET Suchname = 'Wohnungseigentümergemeinschaftsverwaltungsobjekt' "
                              "WHERE Nr = (SELECT MIN(Nr) FROM Objekt)"));
}

struct Befund {
    int gedruckt = 0;
    QStringList fehler;
    std::map<QString, QString> texte;   // the pages as text by grid and page set-up ("… hoch", "… quer")
};

// The pages of a grid's print, portrait and landscape on the page set-up it was given, checked; with
// TORVALA_BILDSCHIRMFOTOS printed to PDF too.
void seitenPruefen(ui::TDBGrid* grid, const QString& wo, Befund& befund)
{
    ++befund.gedruckt;
    ui::PrintInfo& pi = grid->PrintInfo();
    const short vorher = pi.Orientation;
    for (const short lage : {short(0), short(1)}) {
        const QString hier = wo + (lage ? QStringLiteral(" quer") : QStringLiteral(" hoch"));
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setPageOrientation(lage ? QPageLayout::Landscape : QPageLayout::Portrait);
        drucker.setPageMargins(QMarginsF(pi.PageSetting[0], pi.PageSetting[1], pi.PageSetting[2], pi.PageSetting[3]), QPageLayout::Millimeter);
        const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
        const std::vector<ui::DruckSeite> seiten = pi.Seiten(&drucker, flaeche);
        QAbstractItemModel* m = grid->ansicht()->model();
        const auto zellText = [grid, m](int zeile, int spalte) {
            return zeile < m->rowCount() ? m->index(zeile, spalte).data().toString() : grid->spalte(spalte)->FooterText();
        };
        for (const QString& f : tabellenSeitenFehler(seiten, flaeche, &drucker, m->rowCount()) + geteilteWoerter(seiten, zellText, flaeche, &drucker))
            befund.fehler << hier + QStringLiteral(": ") + f;
        befund.texte[hier] = tabellenSeitenText(seiten) + QStringLiteral("%1 Seiten\n").arg(seiten.size());
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty()) {
            QString name = hier;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9ÄÖÜäöüß]+")), QStringLiteral("_"));
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(ordner + u'/' + name + QStringLiteral(".pdf"));
            pi.Orientation = lage;
            pi.PrintData(pdf);
        }
    }
    pi.Orientation = vorher;
}

// Watches for the print preview the next step opens and hands its grid to `lesen`; the preview is
// closed then. Leaves every other window alone; the caller removes the watcher when no preview came.
QTimer* vorschauAbwarten(const std::function<void(ui::TDBGrid*)>& lesen)
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, lesen] {
        auto* vorschau = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!vorschau || !vorschau->isVisible()) return;
        t->stop();
        t->deleteLater();
        if (auto* grid = qobject_cast<ui::TDBGrid*>(vorschau->parentWidget())) lesen(grid);
        vorschau->reject();
    });
    t->start();
    return t;
}

// A right click on the first row of a list; where its pop-up offers "Tabelle ausdrucken", that entry
// is clicked and the preview read. False where the list offers no print.
bool ausPopupGedruckt(QTableView* v, const std::function<void(ui::TDBGrid*)>& lesen)
{
    bool angeboten = false;
    bool gelesen = false;
    QPointer<QTimer> vorschau;
    QPointer<QWidget> vorher = QApplication::activeModalWidget();
    // What the click brings, once it is there: the pop-up as the user has it, or a window of
    // the list's own, which is closed again.
    QTimer waechter;
    waechter.setInterval(10);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != vorher && m->isVisible() && !QApplication::activePopupWidget()) {
            waechter.stop();
            m->close();
            return;
        }
        auto* menue = qobject_cast<QMenu*>(tastenhilfe::bereitesPopup());
        if (!menue) return;
        waechter.stop();
        for (QAction* a : menue->actions())
            if (a->text().remove(u'&') == u"Tabelle ausdrucken" && a->isEnabled()) {
                angeboten = true;
                vorschau = vorschauAbwarten([&](ui::TDBGrid* g) {
                    lesen(g);
                    gelesen = true;
                });
                QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(a).center());
                return;
            }
        menue->close();
    });
    waechter.start();
    int spalte = 0;
    while (spalte < v->model()->columnCount() && v->isColumnHidden(spalte)) ++spalte;
    v->scrollTo(v->model()->index(0, spalte));
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, v->visualRect(v->model()->index(0, spalte)).center());
    // A click that opened nothing has nothing to wait for.
    if (waechter.isActive() && !QApplication::activePopupWidget()) waechter.stop();
    (void)QTest::qWaitFor([&] { return !waechter.isActive() && (!angeboten || gelesen); });
    delete vorschau.data();
    return angeboten;
}

// Every list of a window in view that has rows, printed from its pop-up and checked, each once for
// what it shows.
void listenDrucken(QWidget* w, const QString& wo, Befund& befund, QSet<QString>& gesehen)
{
    std::vector<QPointer<QTableView>> listen;
    for (ui::TDBGrid* g : w->findChildren<ui::TDBGrid*>())
        if (g->isVisible() && g->ansicht()->model() && g->ansicht()->model()->rowCount() > 0) listen.emplace_back(g->ansicht());
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
        if (t->isVisible() && t->rowCount() > 0) listen.emplace_back(t);
    for (const QPointer<QTableView>& v : listen) {
        if (!v || !v->isVisible()) continue;
        QAbstractItemModel* m = v->model();
        QString inhalt = v->parentWidget() ? v->parentWidget()->objectName() + u'/' + v->objectName() : v->objectName();
        const QString name = inhalt;
        for (int s = 0; s < m->columnCount(); ++s) inhalt += u'|' + m->headerData(s, Qt::Horizontal).toString();
        inhalt += QStringLiteral("|%1|%2").arg(m->rowCount()).arg(m->index(0, 0).data().toString());
        if (gesehen.contains(inhalt)) continue;
        gesehen.insert(inhalt);
        QString grid = name;
        ausPopupGedruckt(v, [&](ui::TDBGrid* g) {
            seitenPruefen(g, wo + u' ' + (g->objectName().isEmpty() ? grid : g->objectName()), befund);
        });
    }
}

// Every page of a window with tabs, the special lists of the flat list and the invoice book, and
// the statements side by side of the settlement windows, each handed to `ansehen` with its name.
void jedeAnsicht(QWidget* w, const QString& fenster, const std::function<void(const QString&)>& ansehen)
{
    ansehen(QString());
    for (QTabWidget* reiter : w->findChildren<QTabWidget*>()) {
        if (!reiter->isVisible()) continue;
        const int vorher = reiter->currentIndex();
        for (int k = 0; k < reiter->count(); ++k) {
            if (k == vorher || !reiter->isTabEnabled(k)) continue;
            QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(k).center());
            QTest::qWait(60);
            if (reiter->currentIndex() == k) ansehen(QLatin1Char('[') + reiter->tabText(k).remove(u'&') + QLatin1Char(']'));
        }
        QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(vorher).center());
        QTest::qWait(40);
    }
    if (fenster == u"AuswertenWohnungsliste" || fenster == u"OPRechnungsbuch")
        if (auto* box = w->findChild<QComboBox*>(QStringLiteral("Combo1_1")); box && box->isVisible()) {
            box->setFocus();
            for (int k = 1; k < box->count(); ++k) {
                QTest::keyClick(box, Qt::Key_Down);
                QTest::qWait(60);
                ansehen(QLatin1Char('(') + box->currentText() + QLatin1Char(')'));
            }
            box->setCurrentIndex(0);
            QTest::qWait(60);
        }
    if (auto* reiter = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1")))
        for (int tab : {0, 1}) {
            auto* alle = w->findChild<QCheckBox*>(QStringLiteral("Vx3dCheck2_%1").arg(tab));
            if (!alle || tab >= reiter->count()) continue;
            QTest::mouseClick(reiter->tabBar(), Qt::LeftButton, {}, reiter->tabBar()->tabRect(tab).center());
            QTest::qWait(60);
            if (!alle->isVisible() || !alle->isEnabled()) continue;
            QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
            QTest::qWait(100);
            ansehen(QStringLiteral("[%1 nebeneinander]").arg(reiter->tabText(tab).remove(u'&')));
            QTest::mouseClick(alle, Qt::LeftButton, {}, QPoint(6, alle->height() / 2));
            QTest::qWait(60);
        }
}

// Every window of the sweep's list opened in a main window of the size given, each grid's table
// print checked in each of its views.
Befund rundgang(const QSize& groesse, const QString& lauf)
{
    Befund befund;
    MDIForm1 f;
    if (!fensterliste::hauptfensterZeigen(f, groesse)) {
        befund.fehler << lauf + QStringLiteral("Hauptfenster nicht aktiv");
        return befund;
    }
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        QSet<QString> gesehen;
        auto ansehen = [&](QWidget* w) {
            jedeAnsicht(w, e.name, [&](const QString& ansicht) {
                listenDrucken(w, lauf + e.name + (ansicht.isEmpty() ? QString() : u' ' + ansicht), befund, gesehen);
            });
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, ansehen);
        if (g.fenster && g.fenster->widget()) ansehen(g.fenster->widget());
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
    return befund;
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
        EXPECT_TRUE(gleichGoldenerDatei(druck.text, testpfade::quelle(u"/tests/app/erwartet/tabellendruck_") +
                                                        QString::fromUtf8(fall.datei) + QStringLiteral(".txt")));
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
    }
    EXPECT_EQ(antworten->texte(), QStringList());
}

// Every grid's table print over the windows of the sweep: on the sample client in a main window of
// 1600 × 1000, and with long data in one of 1024 × 703. Each list of the windows that print one
// (the lists, the settlement's pages, the building's tables …) is reached by its pop-up.
class Tabellendruckschau : public tabellendruck::Tabellendruck {};

TEST_F(Tabellendruckschau, EveryGridsPrintNamesEachRowAndEachStatementOnEveryPageOfTheSample)
{
    const tabellendruck::Befund befund = tabellendruck::rundgang(QSize(1600, 1000), QStringLiteral("Beispiel "));
    EXPECT_GT(befund.gedruckt, 60);
    EXPECT_EQ(befund.fehler, QStringList()) << befund.fehler.join(u'\n').toStdString();
    EXPECT_EQ(antworten->texte(), QStringList());
}

TEST_F(Tabellendruckschau, EveryGridsPrintNamesEachRowAndEachStatementOnEveryPageWithLongData)
{
    tabellendruck::langeDaten();
    const tabellendruck::Befund befund = tabellendruck::rundgang(QSize(1024, 703), QStringLiteral("Lange Daten "));
    EXPECT_GT(befund.gedruckt, 60);
    EXPECT_EQ(befund.fehler, QStringList()) << befund.fehler.join(u'\n').toStdString();
    EXPECT_EQ(antworten->texte(), QStringList());
}

// Every grid's table print over the windows of the sweep in a main window of 1024 × 703, on the sample
// with two bookings of seven digits and names of one word of 45 to 50 characters: where one page
// across holds the figures and the rows' names, they print on one page across, a long word breaking
// where that saves the page; where they need more, every page with a figure names its row in words.
// A walk of its own: each walk takes as long as the other suites whole.
class GrosseBuchungenDruckschau : public tabellendruck::Tabellendruck {};

TEST_F(GrosseBuchungenDruckschau, EveryGridsPrintNamesEachFiguresRowInWordsWithSevenDigitBookingsAndOneWordNames)
{
    tabellendruck::grosseBuchungenUndLangeWoerter();
    const tabellendruck::Befund befund = tabellendruck::rundgang(QSize(1024, 703), QStringLiteral("Große Buchungen "));
    EXPECT_GT(befund.gedruckt, 60);
    EXPECT_EQ(befund.fehler, QStringList()) << befund.fehler.join(u'\n').toStdString();
    // Some lists' pages as text, upright and across.
    const std::pair<const char*, const char*> golden[] = {
        {"AuswertenSuSa /", "summen_und_salden"},
        {"AuswertenBWA /", "bwa"},
        {"AuswertenKontenplan /", "kontenplan"},
        {"StammdatenKonten TDBGrid1", "konten"},
        {"OPSaldenlisten /", "op_saldenliste"},
        {"AuswertenWirtschaftsplan.Planzahlen Planzahlen/TDBGrid1", "planzahlen"},
        {"AuswertenAbrechnung [Kontennachweis] TDBGrid1_3", "abrechnung_kontennachweis"},
    };
    for (const auto& [liste, datei] : golden)
        for (const char* lage : {"hoch", "quer"}) {
            const auto text = befund.texte.find(QStringLiteral("Große Buchungen %1 %2").arg(QString::fromUtf8(liste), QString::fromLatin1(lage)));
            ASSERT_NE(text, befund.texte.end()) << liste << " " << lage;
            EXPECT_TRUE(gleichGoldenerDatei(text->second, testpfade::quelle(u"/tests/app/erwartet/tabellendruck_grosse_buchungen_%1_%2.txt")
                                                              .arg(QString::fromLatin1(datei), QString::fromLatin1(lage))));
        }
    EXPECT_EQ(antworten->texte(), QStringList());
}

// The plan figures printed upright with an account named by one long word (of 48 characters, and of
// 50, as many as the field holds): every page shows figures beside the accounts' names, never the
// names on a page of their own and the figures on the next beside the account numbers alone; no word
// breaks where its page has room.
TEST_F(Tabellendruckschau, PlanFiguresStandBesideTheAccountsNamesOnEveryPageWithALongOneWordName)
{
    tabellendruck::langeDaten();
    const std::vector<fensterliste::Fenster> fenster = fensterliste::alle();
    const auto e = std::find_if(fenster.begin(), fenster.end(), [](const auto& x) { return x.name == u"AuswertenWirtschaftsplan.Planzahlen"; });
    ASSERT_TRUE(e != fenster.end());
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    for (const QString& name : {QStringLiteral("Erhaltungsmaßnahmenverwaltungsgebührenabrechnung"),
                                QStringLiteral("Zinsertragsrücklagenverwaltungsgebührenabrechnung1")}) {
        SCOPED_TRACE(name.toStdString());
        tabellendruck::ausfuehren(QStringLiteral("UPDATE Konten SET Bezeichnung = '%1' WHERE KontoNr = '8900'").arg(name));
        tabellendruck::Gedruckt druck;
        const auto drucken = [&](QWidget* w) {
            tabellendruck::vorschauLesen(QStringLiteral("planzahlen_ein_wort_%1").arg(name.size()), druck);
            auto* k = w->findChild<QPushButton*>(QStringLiteral("Command1_1"));
            ASSERT_TRUE(k && k->isVisible());
            QTest::mouseClick(k, Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return druck.gesehen; }, 5000);
        };
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *e, drucken);
        if (g.fenster && g.fenster->widget()) drucken(g.fenster->widget());
        ASSERT_TRUE(druck.gesehen);
        EXPECT_EQ(druck.fehler, QStringList()) << druck.fehler.join(u'\n').toStdString();
        for (size_t p = 0; p < druck.seiten.size(); ++p) {
            int namen = -1;
            for (const ui::DruckText& t : druck.seiten[p].texte)
                if (t.zeile == -1 && t.spalte >= 0 && t.text == u"Bezeichnung") namen = t.spalte;
            std::set<int> benannt, beziffert;
            for (const ui::DruckText& t : druck.seiten[p].texte) {
                if (t.zeile < 0 || t.text.trimmed().isEmpty()) continue;
                if (t.spalte == namen) benannt.insert(t.zeile);
                else if (t.ausrichtung & Qt::AlignRight) beziffert.insert(t.zeile);
            }
            EXPECT_TRUE(std::any_of(beziffert.begin(), beziffert.end(), [&](int z) { return benannt.count(z) > 0; }))
                << "Seite " << p + 1 << "\n" << druck.text.toStdString();
        }
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
    }
    EXPECT_EQ(antworten->texte(), QStringList());
}
