// The building window driven by keys and clicks: the overview of a building, a change of
// occupancy, corrections in the rows so far, the increase assistant and deleting a flat.
#include "mandantfixture.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "gebaeude/window/mietassistent.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "support/modalfenster.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using gebaeude::Gebaeude;
using gebaeude::Grafiktabelle;

namespace {

QDate tag(int t, int m, int j) { return QDate(j, m, t); }

class GebaeudeFensterTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname, Ort) VALUES (1, '00001', 'Lindenstraße', 'Kassel')"));
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname, Ort) VALUES (2, '00002', 'Ahornweg', 'Kassel')"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche) VALUES (1, 1, '00001', 'WE 1', 80)"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche) VALUES (2, 1, '00002', 'WE 2', 60)"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter, Eigentümer) VALUES ('10001', 1, 'Berger', True, False)"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter, Eigentümer) VALUES ('10002', 2, 'Schmidt', False, True)"));
        belegung(1, 1, "A", tag(1, 1, 2026), {}, {}, 100);
        belegung(2, 1, "A", tag(1, 1, 2025), tag(31, 12, 2025), {}, 90);
        belegung(3, 2, "A", tag(1, 1, 2025), {}, {}, 120);
        belegung(4, 1, "E", tag(1, 1, 2000), {}, 2, 0);
        belegung(5, 1, "M", tag(1, 1, 2020), {}, 1, 0);
        belegung(6, 1, "I", tag(1, 1, 2024), {}, {}, 500);
    }
    void belegung(int nr, int wohnung, const char* art, QDate von, QDate bis, QVariant adresse, double w, bool leer = false)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand, Wert) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                       .arg(nr)
                       .arg(wohnung)
                       .arg(literal(QString::fromUtf8(art)), literal(von), literal(bis), literal(adresse),
                            leer ? QStringLiteral("True") : QStringLiteral("False"), literal(w)));
    }
    void zeigen(QWidget& w)
    {
        w.resize(1100, 750);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QString zelle(QTableWidget* g, int z, int s) { return g->item(z, s) ? g->item(z, s)->text() : QString(); }
    // Near the left edge: a check or radio box reacts on its box and text only.
    static void klicken(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(8, w->width() / 2), w->height() / 2)); }
    static void zelleKlicken(QTableWidget* g, int z, int s)
    {
        const QRect r = g->visualRect(g->model()->index(z, s));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    template <typename Feld>
    static void tippen(Feld* f, const QString& text)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(GebaeudeFensterTest, OverviewShowsTheNewestAmountsAndTheirSum)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* haeuser = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_EQ(haeuser->rowCount(), 2);
    EXPECT_EQ(zelle(haeuser, 0, 1), QStringLiteral("Lindenstraße"));
    auto* eigentuemer = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"));
    ASSERT_EQ(eigentuemer->rowCount(), 2);
    EXPECT_EQ(zelle(eigentuemer, 0, 2), QStringLiteral("Schmidt"));
    EXPECT_EQ(zelle(eigentuemer, 0, 4), QStringLiteral("100,00"));
    EXPECT_EQ(zelle(eigentuemer, 1, 4), QStringLiteral("120,00"));
    EXPECT_EQ(fenster.findChild<QLabel*>(QStringLiteral("Summe_0"))->text(), QStringLiteral("Summe  220,00"));
    EXPECT_EQ(zelle(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_1")), 0, 4), QStringLiteral("500,00"));
    // The second building has no flats: empty overview, no flat tools.
    zelleKlicken(haeuser, 1, 1);
    EXPECT_EQ(fenster.aktuelleObjektNr(), 2);
    EXPECT_EQ(eigentuemer->rowCount(), 0);
    EXPECT_TRUE(fenster.findChild<QLabel*>(QStringLiteral("Summe_0"))->text().isEmpty());
    EXPECT_FALSE(fenster.wechselKnopf(4)->isEnabled());
}

TEST_F(GebaeudeFensterTest, RentChangeTypedInTheDialogClosesTheOldRow)
{
    Gebaeude fenster;
    zeigen(fenster);
    bool gelaufen = false;
    Gebaeude::setDialogAusfuehren([&](QDialog* d) {
        gelaufen = true;
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        auto* datum = d->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
        auto* betrag = d->findChild<QLineEdit*>(QStringLiteral("TDBNumber1"));
        auto* speichern = d->findChild<QPushButton*>(QStringLiteral("Speichern"));
        tippen(betrag, QStringLiteral("0"));
        EXPECT_FALSE(speichern->isEnabled());
        tippen(datum, QStringLiteral("01.07.2026"));
        tippen(betrag, QStringLiteral("650,50"));
        EXPECT_TRUE(speichern->isEnabled());
        antworten->antworten = {ui::vbYes};
        klicken(speichern);
        return d->result();
    });
    auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    tabs->setCurrentIndex(2);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(2);
    klicken(fenster.wechselKnopf(4));
    Gebaeude::setDialogAusfuehren([](QDialog* d) { return d->exec(); });
    ASSERT_TRUE(gelaufen);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Ab : 01.07.2026\r\nfür: 650,50  als: Miete")));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 6"))).date(), tag(30, 6, 2026));
    auto* miete = fenster.zeitlinienGrid(4);
    ASSERT_EQ(miete->rowCount(), 2);
    EXPECT_EQ(zelle(miete, 0, 0), QStringLiteral("01.07.2026"));
    EXPECT_EQ(zelle(miete, 0, 2), QStringLiteral("650,50"));
    EXPECT_EQ(zelle(miete, 1, 1), QStringLiteral("30.06.2026"));
}

TEST_F(GebaeudeFensterTest, VacancyAndAFailedCorrectionIsReportedAndReloaded)
{
    gebaeude::BelegungsWechsel d;
    d.Daten(1, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(d);
    auto* zeilen = d.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    ASSERT_EQ(zeilen->rowCount(), 1);
    EXPECT_EQ(zelle(zeilen, 0, 2), QStringLiteral("Berger"));

    verweigern(datenbank(), QStringLiteral("keine_korrektur"), QStringLiteral("BEFORE UPDATE ON Belegung"), QStringLiteral("1"));
    zelleKlicken(zeilen, 0, 1);
    QTest::keyClick(zeilen, Qt::Key_F2);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.12.2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();   // the grid takes the edit after the key
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Belegung!")));
    // The grid shows what the database holds.
    EXPECT_EQ(zelle(zeilen, 0, 1), QString());
    roh(datenbank(), QStringLiteral("DROP TRIGGER keine_korrektur"));

    auto* datum = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    tippen(datum, QStringLiteral("01.04.2026"));
    klicken(d.findChild<QCheckBox*>(QStringLiteral("Leerstand")));
    antworten->antworten = {ui::vbYes};
    klicken(d.findChild<QPushButton*>(QStringLiteral("Speichern")));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1 AND Art = 'M' AND Leerstand AND AdressNr IS NULL "
                                  "AND Von = #04-01-2026#"))
                  .toInt(),
              1);
}

TEST_F(GebaeudeFensterTest, IncreaseAssistantWritesAnAmountForTheBuilding)
{
    Gebaeude fenster;
    zeigen(fenster);
    Gebaeude::setDialogAusfuehren([&](QDialog* d) {
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
        EXPECT_EQ(grid->rowCount(), 2);   // all flats of the current building
        klicken(d->findChild<QRadioButton*>(QStringLiteral("Option1_1")));   // Betrag
        tippen(d->findChild<QLineEdit*>(QStringLiteral("TDBNumber1_1")), QStringLiteral("540,49"));
        klicken(d->findChild<QRadioButton*>(QStringLiteral("Option3_2")));   // Abrunden
        EXPECT_EQ(zelle(grid, 0, 7), QStringLiteral("540,00"));
        EXPECT_EQ(zelle(grid, 0, 6), QStringLiteral("8,00 %"));
        // A correction typed into the grid counts.
        zelleKlicken(grid, 1, 7);
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("530"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(zelle(grid, 1, 7), QStringLiteral("530,00"));
        tippen(d->findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0")), QStringLiteral("01.08.2026"));
        antworten->antworten = {ui::vbYes};
        klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_1")));
        return d->result();
    });
    fenster.befehl(QStringLiteral("Erhöhen"));
    Gebaeude::setDialogAusfuehren([](QDialog* d) { return d->exec(); });
    ASSERT_FALSE(antworten->meldungen.empty());
    EXPECT_TRUE(antworten->meldungen.back().text.startsWith(QStringLiteral("Es wurden 2 zu ändernde Werte festgestellt.")));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 6"))).date(), tag(31, 7, 2026));
    EXPECT_EQ(wert(QStringLiteral("SELECT Wert FROM Belegung WHERE WohnungNr = 1 AND Art = 'I' AND Bis IS NULL")).toDouble(), 540);
    EXPECT_EQ(wert(QStringLiteral("SELECT Wert FROM Belegung WHERE WohnungNr = 2 AND Art = 'I' AND Bis IS NULL")).toDouble(), 530);
}

TEST_F(GebaeudeFensterTest, DeletingAFlatAsksAndTakesItsTimeLines)
{
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    antworten->antworten = {ui::vbNo};
    fenster.befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung")).toInt(), 2);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Wohnung-Nr: 00001")));
    antworten->antworten = {ui::vbYes};
    fenster.befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1")).toInt(), 0);
    EXPECT_EQ(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"))->rowCount(), 1);
    // A building with flats stays.
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    antworten->antworten = {ui::vbYes};
    fenster.befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Objekt")).toInt(), 2);
}

TEST_F(GebaeudeFensterTest, NewFlatAndAnEmptiedNumberIsStoredAsNull)
{
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(wert(QStringLiteral("SELECT WohnungNr FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr())).toString(),
              QStringLiteral("00003"));
    auto* flaeche = fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Wohnfläche"));
    tippen(flaeche, QStringLiteral("72,5"));
    QTest::keyClick(flaeche, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Wohnfläche FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr())).toDouble(), 72.5);
    tippen(flaeche, QString());
    QTest::keyClick(flaeche, Qt::Key_Backspace);
    QTest::keyClick(flaeche, Qt::Key_Return);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Wohnfläche FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr()))));
    auto* stock = fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Stockwerk"));
    tippen(stock, QStringLiteral("-10"));
    QTest::keyClick(stock, Qt::Key_Return);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Stockwerk FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr()))));
    EXPECT_FALSE(antworten->meldungen.empty());
}

// The sample client as the program ships it.
TEST_F(GebaeudeFensterTest, SampleClientShowsItsBuildings)
{
    mandant().Hauptdatenbank.Close();
    const QString ziel = ordner.file(QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_PROGRAM_DIR "/BeispielTorvala.MDB"), ziel));
    mandant().MandantDatei = QStringLiteral("TORV002.MDB");
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(HauptdatenbankOeffnen()) << antworten->texte().join(QLatin1Char('|')).toStdString();
    Gebaeude fenster;
    zeigen(fenster);
    EXPECT_GE(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"))->rowCount(), 1);
    EXPECT_GT(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"))->rowCount(), 0);
    // A picture of the window: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) fenster.grab().save(foto);
    // The first building's letters, found by the first letters of their remarks.
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_1"))->setCurrentIndex(2);
    auto* briefe = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_19"));
    ASSERT_GE(briefe->rowCount(), 3);
    briefe->setFocus();
    QTest::keyClick(briefe, 'w');
    EXPECT_TRUE(zelle(briefe, briefe->currentRow(), 1).startsWith(QStringLiteral("Wartung")));
}

TEST_F(GebaeudeFensterTest, EnablingFollowsBuildingsAndFlats)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    EXPECT_TRUE(fenster.tool(QStringLiteral("Erhöhen"))->isEnabled());
    EXPECT_TRUE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0"))->isEnabled());
    EXPECT_FALSE(fenster.tool(QStringLiteral("Grafik"))->isEnabled());
    zelleKlicken(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid1")), 1, 0);
    // A building without flats: no flat inputs, no increase, no building letter.
    EXPECT_FALSE(fenster.tool(QStringLiteral("Erhöhen"))->isEnabled());
    EXPECT_FALSE(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Suchname"))->isEnabled());
    EXPECT_FALSE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0"))->isEnabled());
    EXPECT_TRUE(fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Suchname"))->isEnabled());
    EXPECT_TRUE(tabs->isTabEnabled(2));
}

TEST_F(GebaeudeFensterTest, PrintingAnEmptyFlatListSaysSoAndOpensNoPrintDialog)
{
    ui::ScriptedScope antworten;
    drucktest::Druckdialog dialog;
    dialog.abbrechen = true;
    Gebaeude fenster;
    zeigen(fenster);
    zelleKlicken(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid1")), 1, 0);   // Ahornweg: no flats
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    auto* band = fenster.findChild<QToolBar*>(QStringLiteral("mitb"));
    QTest::mouseClick(band->widgetForAction(fenster.tool(QStringLiteral("Listen"))), Qt::LeftButton);
    EXPECT_TRUE(dialog.basisnamen.isEmpty());
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Es sind leider keine Daten zum Ausdruck vorhanden."));
}

TEST_F(GebaeudeFensterTest, HeatingSharesAreKeptAtAHundred)
{
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_1"))->setCurrentIndex(1);
    auto* brauchwasser = fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Brauchwasserprozent"));
    tippen(brauchwasser, QStringLiteral("30"));
    QTest::keyClick(brauchwasser, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Heizungprozent FROM Objekt WHERE Nr = 1")).toDouble(), 70);
    EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Heizungprozent"))->text(), QStringLiteral("70"));
    auto* heizung = fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Heizungprozent"));
    tippen(heizung, QStringLiteral("100"));
    QTest::keyClick(heizung, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Brauchwasserprozent FROM Objekt WHERE Nr = 1")).toDouble(), 0);
    // Out of range: refused with a message, nothing stored.
    tippen(heizung, QStringLiteral("101"));
    QTest::keyClick(heizung, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Heizungprozent FROM Objekt WHERE Nr = 1")).toDouble(), 100);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
}

TEST_F(GebaeudeFensterTest, LetterAddressesAndAMissingStoredLetter)
{
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Reportdatei, Datum) "
                              "VALUES (1, 'W', 1, 1, 'H20260101120000.LL', #01-01-2026#)"));
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(5);
    auto* adressen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_22"));
    ASSERT_EQ(adressen->rowCount(), 2);
    EXPECT_EQ(zelle(adressen, 0, 2), QStringLiteral("Aktueller Eigentümer ab 01.01.2000"));
    EXPECT_EQ(zelle(adressen, 1, 1), QStringLiteral("Berger"));
    EXPECT_TRUE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_22"))->isEnabled());
    auto* zeigenKnopf = fenster.findChild<QPushButton*>(QStringLiteral("Command1_18"));
    ASSERT_TRUE(zeigenKnopf->isEnabled());
    klicken(zeigenKnopf);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Die gespeicherte Vorschaudatei\r\r")));
    EXPECT_TRUE(antworten->meldungen[0].text.endsWith(QStringLiteral("H20260101120000.LL\r\rfür diese Historie ist leider nicht mehr vorhanden!")));
}

TEST_F(GebaeudeFensterTest, ExtraValuesTypedIntoTheGrids)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')"));
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    auto* werte = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_14"));
    ASSERT_EQ(werte->rowCount(), 1);
    auto eintippen = [&](QTableWidget* g, int z, int s, const QString& text) {
        g->scrollToItem(g->item(z, s));
        zelleKlicken(g, z, s);
        QTest::keyClick(g, Qt::Key_F2);
        QApplication::processEvents();
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editor->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    eintippen(werte, 0, 1, QStringLiteral("12,5"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Wert FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = 3")).toDouble(), 12.5);
    eintippen(werte, 0, 1, QStringLiteral("abc"));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(zelle(werte, 0, 1), QStringLiteral("12,5"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt(), 1);
    // A new definition in the empty last row of the building's list.
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    auto* definitionen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_13"));
    eintippen(definitionen, 0, 0, QStringLiteral("Schliessfach"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'I' AND Bezeichnung = 'Schliessfach'")).toInt(), 1);
    EXPECT_EQ(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_15"))->rowCount(), 1);
}

TEST_F(GebaeudeFensterTest, SearchNarrowsTheFlatsAndF5PicksOne)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* wohnungen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    ASSERT_EQ(wohnungen->rowCount(), 2);
    ASSERT_TRUE(fenster.tool(QStringLiteral("Suchen"))->isEnabled());
    // The search dialog over the flats: the search name containing "2".
    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) {
        int zeile = -1;
        for (int i = 0; i < d->List1->count(); ++i)
            if (d->List1->item(i)->text().endsWith(QStringLiteral("Suchname"))) zeile = i;
        ASSERT_GE(zeile, 0);
        QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, d->List1->visualItemRect(d->List1->item(zeile)).center());
        d->Text1->setFocus();
        QTest::keyClicks(d->Text1, QStringLiteral("2"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    QTest::keyClick(&fenster, Qt::Key_F3);
    ASSERT_EQ(wohnungen->rowCount(), 1);
    EXPECT_EQ(zelle(wohnungen, 0, 1), QStringLiteral("WE 2"));

    // F5: the search list gets the list's condition and answers a row of the caller's recordset.
    gridkit::dienste().suchliste = [](const gridkit::SuchlisteAufruf& a) -> QVariant {
        EXPECT_EQ(a.AufrufSuchVorgabe, QStringLiteral("(ObjektNr = 1)"));
        EXPECT_EQ(a.Videofeld, QStringLiteral("Suchname"));
        a.RecSet->FindFirst(QStringLiteral("Nr = 2"));
        return a.RecSet->NoMatch() ? QVariant() : QVariant(a.RecSet->Bookmark());
    };
    // The search switched off by the context menu shows both flats again.
    gridkit::dienste().popupAuswahl = [](const QStringList& eintraege, bool, QWidget*, const QString&, int, int, int) {
        EXPECT_FALSE(eintraege[4].endsWith(QStringLiteral(";1")));   // "Suche ausschalten" is offered
        return 5;
    };
    QTest::mouseClick(wohnungen->viewport(), Qt::RightButton);
    QContextMenuEvent menue(QContextMenuEvent::Mouse, QPoint(5, 5), fenster.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&fenster, &menue);
    ASSERT_EQ(wohnungen->rowCount(), 2);
    wohnungen->setFocus();
    QTest::keyClick(wohnungen, Qt::Key_F5);
    EXPECT_EQ(zelle(wohnungen, wohnungen->currentRow(), 1), QStringLiteral("WE 2"));
    gridkit::diensteZuruecksetzen();
}

TEST_F(GebaeudeFensterTest, ChartGetsTheAmountsOfTheFlats)
{
    Grafiktabelle gezeigt;
    QString titel;
    Gebaeude::grafikAnzeigen() = [&](const Grafiktabelle& t, const QString& speicher, const QString& ueberschrift) {
        gezeigt = t;
        titel = speicher + u'|' + ueberschrift;
    };
    {
        Gebaeude fenster;
        zeigen(fenster);
        ASSERT_TRUE(fenster.tool(QStringLiteral("Grafik"))->isEnabled());
        QTest::keyClick(&fenster, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(titel, QStringLiteral("Gebäudeverwaltung|Lindenstraße"));
        ASSERT_EQ(gezeigt.wohnungen, (QStringList{QStringLiteral("WE 1"), QStringLiteral("WE 2")}));
        const int hausgeld = int(gezeigt.werte.indexOf(QStringLiteral("Hausgeld")));
        ASSERT_GE(hausgeld, 0);
        EXPECT_EQ(gezeigt.zahlen[hausgeld], (QList<double>{100, 120}));
    }
    Gebaeude::grafikAnzeigen() = nullptr;
}

TEST_F(GebaeudeFensterTest, LetterHistorySearchesByTheRemarkAsTheUserTypes)
{
    const char* bemerkungen[] = {"Betriebskosten", "Mahnung", "Brief zur Mieterhöhung", "Abrechnung"};
    for (int i = 0; i < 4; ++i)
        ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Bemerkung, Datum) "
                                  "VALUES (%1, 'W', 1, 1, %2, %3)")
                       .arg(i + 1)
                       .arg(db::sql::literal(QString::fromUtf8(bemerkungen[i])), db::sql::literal(tag(1, 4 - i, 2026))));
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(5);
    auto* historie = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_18"));
    ASSERT_EQ(historie->rowCount(), 4);
    historie->setFocus();
    struct Fall {
        bool erweitert;
        char taste;
        int zeile;   // current row afterwards
    };
    // Plain: each letter from the row after the current one, round to the top. Extended: the
    // letters typed so far from the current row; a miss empties them and keeps the row.
    const Fall faelle[] = {{false, 'b', 2}, {false, 'b', 0}, {false, 'x', 0}, {true, 'b', 0}, {true, 'r', 2},
                           {true, 'z', 2},  {true, 'a', 3}};
    for (const Fall& f : faelle) {
        programm().ProgrammOptionen.ErweiterteBuchstabensuche = f.erweitert;
        QTest::keyClick(historie, f.taste);
        EXPECT_EQ(historie->currentRow(), f.zeile) << f.taste << (f.erweitert ? " extended" : "");
    }
    programm().ProgrammOptionen.ErweiterteBuchstabensuche = false;
}

TEST_F(GebaeudeFensterTest, DatePopUpsFollowTheFieldsSize)
{
    gebaeude::BelegungsWechsel wechsel;
    wechsel.Daten(1, QFont(QStringLiteral("DejaVu Sans"), 11), QStringLiteral("Miete"), 4);
    gebaeude::MietAssistent assistent;
    assistent.Daten(QFont(QStringLiteral("DejaVu Sans"), 13), 1, 1, true);
    for (QDialog* d : {static_cast<QDialog*>(&wechsel), static_cast<QDialog*>(&assistent)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        zeigen(*d);
        d->resize(900, 640);
        QApplication::processEvents();
        const auto felder = d->findChildren<ui::TDBDate*>();
        ASSERT_EQ(felder.size(), d == &wechsel ? 1 : 2);
        for (ui::TDBDate* feld : felder) {
            ASSERT_NE(feld->kalender(), nullptr);
            EXPECT_EQ(feld->kalender()->size(), QSize(qRound(feld->width() * 1.8), feld->height() * 6));
            EXPECT_EQ(feld->kalender()->font().family(), d->font().family());
            EXPECT_EQ(feld->kalender()->font().pointSize(), d->font().pointSize());
            // F8 opens it at that size; the keypad moves the date a day.
            feld->setFocus();
            const QDate vorher = ui::datumLesen(feld->Text()).value_or(QDate());
            QTest::keyClick(feld, Qt::Key_Plus, Qt::KeypadModifier);
            EXPECT_EQ(ui::datumLesen(feld->Text()).value_or(QDate()), vorher.addDays(1));
            QTest::keyClick(feld, Qt::Key_F8);
            ASSERT_TRUE(feld->kalender()->isVisible());
            EXPECT_EQ(feld->kalender()->size(), QSize(qRound(feld->width() * 1.8), feld->height() * 6));
            feld->kalender()->hide();
        }
        d->hide();
    }
    // The change of occupancy's calendar follows the field.
    EXPECT_EQ(wechsel.findChild<QCalendarWidget*>(QStringLiteral("TDBCalendar1"))->selectedDate(),
              ui::datumLesen(wechsel.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"))->Text()).value_or(QDate()));
}

TEST_F(GebaeudeFensterTest, ListsPrintFromTheirPopUpWithTheirTitles)
{
    belegung(7, 1, "M", tag(1, 4, 2026), {}, {}, 0, true);   // a vacancy: printed with its text
    Gebaeude fenster;
    zeigen(fenster);
    const QDate ausgabe = programm().ReportAusgabeDatum;
    programm().ReportAusgabeDatum = tag(5, 3, 2026);
    // Only the grid's pop-up opens on a list, never the window's.
    gridkit::dienste().popupAuswahl = [](const QStringList& e, bool icons, QWidget* aufrufer, const QString& t, int, int, int vorgabe) {
        EXPECT_EQ(t, QStringLiteral("Tabellen-Funktionen"));
        EXPECT_EQ(e, (QStringList{QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}));
        EXPECT_TRUE(icons);
        EXPECT_EQ(aufrufer, nullptr);
        EXPECT_EQ(vorgabe, -1);
        return 1;
    };
    struct Fall {
        const char* grid;
        int tab, seite;
        const char* titel;
        const char* datei;
    };
    const Fall faelle[] = {
        {"TDBGrid3_0", 0, 0, "Gebäude: Lindenstraße", "tabelle_eigentuemer.txt"},
        {"TDBGrid3_3", 2, 2, "Gebäude: Lindenstraße   Wohnung: WE 1", "tabelle_mieter.txt"},
        {"TDBGrid3_12", 1, 0, "Alle Gebäude, alle Wohnungen", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grid);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(f.tab);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_%1").arg(f.tab))->setCurrentIndex(f.seite);
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(f.grid));
        ASSERT_TRUE(g->isVisible());
        QString titel, seiten;
        imFenster<QDialog>([&](QDialog* vorschau) {
            if (auto* druck = qobject_cast<ui::TDBGrid*>(vorschau->parentWidget())) {
                titel = druck->PrintInfo().PreviewCaption;
                QPrinter drucker(QPrinter::HighResolution);
                drucker.setOutputFormat(QPrinter::PdfFormat);
                const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
                for (const ui::DruckSeite& s : druck->PrintInfo().Seiten(&drucker, flaeche)) seiten += s.zeilen().join(u'\n') + u'\n';
            }
            // A picture of the tenants' preview: TORVALA_BILDSCHIRMFOTO=<file.png>.
            if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty() && titel.contains(u"Wohnung: "))
                vorschau->grab().save(foto);
            vorschau->reject();
        });
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(titel, QString::fromUtf8(f.titel));
        if (f.datei) {
            EXPECT_TRUE(gleichGoldenerDatei(seiten, QStringLiteral(TORVALA_SOURCE_DIR "/tests/gebaeude/window/erwartet/") + QString::fromUtf8(f.datei)));
        }
        EXPECT_EQ(fenster.focusWidget(), g);
    }
    gridkit::diensteZuruecksetzen();
    programm().ReportAusgabeDatum = ausgabe;
}
