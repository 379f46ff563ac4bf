// The building window driven by keys and clicks: the overview of a building, a change of
// occupancy, corrections in the rows so far, the increase assistant and deleting a flat.
#include "mandantfixture.h"

#include "abrechnung/abrechnung.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gebaeude/stammdaten.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/detailtabelle.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "gebaeude/window/mietassistent.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/anpassen.h"
#include "mainwindow/umgebung.h"
#include <QTableView>
#include <QHeaderView>
#include <functional>
#include "support/druckdialog.h"
#include "support/golden.h"
#include "support/hauptrahmen.h"

#include <QAction>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QStyle>
#include <QFontMetricsF>

#include "support/qtwarnungen.h"
#include "support/markierung.h"
#include "support/warten.h"
#include "support/rechtsklick.h"
#include "support/zeilenrand.h"
#include <cmath>
#include <QToolBar>
#include "support/pfade.h"

using gebaeude::Gebaeude;
using gebaeude::Grafiktabelle;

namespace {

QDate tag(int t, int m, int j) { return QDate(j, m, t); }

class GebaeudeFensterTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Stored grid and tool band layouts go to the test's own folder.
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().GrafikVerzeichnis = testpfade::programm(u"/Grafik/");
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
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
    void TearDown() override
    {
        // Every edit of a cell went to the grid that owned its editor.
        EXPECT_TRUE(editorWarnungen.texte().isEmpty()) << editorWarnungen.texte().join('\n').toStdString();
        hauptfenster::umgebungZuruecksetzen();
        setTorvalaIniPfad(QString());
        MandantTest::TearDown();
    }
    EditorWarnungen editorWarnungen;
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
    // The building and flat lists: rows read in full, a field's text, a click on a row.
    static int listenZeilen(ui::TDBGrid* g)
    {
        QAbstractItemModel* m = g->ansicht()->model();
        while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
        return m->rowCount();
    }
    static int listenSpalte(ui::TDBGrid* g, const QString& feld)
    {
        for (int i = 0; i < g->spaltenAnzahl(); ++i)
            if (g->spalte(i)->DataField() == feld) return i;
        return -1;
    }
    static QString listenText(ui::TDBGrid* g, int z, const QString& feld = QStringLiteral("Suchname"))
    {
        return g->ansicht()->model()->index(z, listenSpalte(g, feld)).data().toString();
    }
    static void listenKlicken(ui::TDBGrid* g, int z)
    {
        QTableView* v = g->ansicht();
        const QModelIndex i = v->model()->index(z, listenSpalte(g, QStringLiteral("Suchname")));
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    }
    static int listenZeile(ui::TDBGrid* g) { return g->ansicht()->currentIndex().row(); }
    // Shows the page of the window that holds the widget.
    static void seiteZeigen(Gebaeude& fenster, QWidget* w)
    {
        auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        for (int t = 0; t < 3; ++t) {
            auto* seiten = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_%1").arg(t));
            for (int i = 0; i < seiten->count(); ++i)
                if (seiten->widget(i)->isAncestorOf(w)) {
                    tabs->setCurrentIndex(t);
                    seiten->setCurrentIndex(i);
                    QApplication::processEvents();
                    return;
                }
        }
    }
    // Near the left edge: a check or radio box reacts on its box and text only.
    static void klicken(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(8, w->width() / 2), w->height() / 2)); }
    static void zelleKlicken(QTableWidget* g, int z, int s)
    {
        const QRect r = g->visualRect(g->model()->index(z, s));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void tippen(QWidget* f, const QString& text)
    {
        f->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(f)) s->selectAll();
        if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
        else QTest::keyClicks(f, text);
    }
    // The shipped sample client instead of the fixture's, opened as the active client.
    void beispielOeffnen()
    {
        mandant().Hauptdatenbank.Close();
        const QString ziel = ordner.file(QStringLiteral("TORV002.MDB"));
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ziel));
        mandant().MandantDatei = QStringLiteral("TORV002.MDB");
        QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(HauptdatenbankOeffnen()) << antworten->texte().join(QLatin1Char('|')).toStdString();
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(GebaeudeFensterTest, OverviewShowsTheNewestAmountsAndTheirSum)
{
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, ObjektNr, Betrag, Rest, "
                              "VorgangsDatum, Mahnstufe) VALUES ('10002', '2026-01', 'K', 'R', 'HG', 1, 100, 100, #01-01-2026#, 0)"));
    Gebaeude fenster;
    zeigen(fenster);
    auto* haeuser = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_EQ(listenZeilen(haeuser), 2);
    EXPECT_EQ(listenText(haeuser, 0), QStringLiteral("Lindenstraße"));
    auto* eigentuemer = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"));
    ASSERT_EQ(eigentuemer->rowCount(), 2);
    EXPECT_EQ(zelle(eigentuemer, 0, 2), QStringLiteral("Schmidt"));
    EXPECT_EQ(zelle(eigentuemer, 0, 4), QStringLiteral("100,00"));
    EXPECT_EQ(zelle(eigentuemer, 1, 4), QStringLiteral("120,00"));
    // The sum is the footer row's, under its column, on light yellow.
    auto* fuss0 = static_cast<gebaeude::DetailTabelle*>(eigentuemer);
    ASSERT_TRUE(fuss0->fusszeile());
    EXPECT_EQ(fuss0->fussTexte(), (QStringList{QString(), QString(), QString(), QStringLiteral("Summe"), QStringLiteral("220,00")}));
    EXPECT_EQ(fuss0->fussleiste()->farbe, QColor(255, 255, 0));
    {
        // Drawn below the rows, inside the grid, under the amount's column.
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(0);
        QApplication::processEvents();
        gebaeude::Fussleiste* leiste = fuss0->fussleiste();
        ASSERT_TRUE(leiste->isVisible());
        EXPECT_GE(leiste->y(), eigentuemer->viewport()->geometry().bottom());
        EXPECT_LE(leiste->geometry().bottom(), eigentuemer->height());
        const QRect spalte = leiste->spaltenRechteck(4);
        EXPECT_EQ(leiste->mapTo(eigentuemer, spalte.topLeft()).x(),
                  eigentuemer->viewport()->mapTo(eigentuemer, QPoint(eigentuemer->columnViewportPosition(4), 0)).x());
        EXPECT_EQ(spalte.width(), eigentuemer->columnWidth(4));
        const QImage bild = leiste->grab().toImage();
        EXPECT_EQ(bild.pixelColor(spalte.left() + 3, leiste->height() / 2), QColor(255, 255, 0));
    }
    for (const char* name : {"TDBGrid3_1", "TDBGrid3_20", "TDBGrid3_21"}) {
        auto* g = static_cast<gebaeude::DetailTabelle*>(fenster.findChild<QTableWidget*>(QString::fromUtf8(name)));
        EXPECT_TRUE(g->fusszeile()) << name;
        EXPECT_EQ(g->fussleiste()->farbe, QColor(255, 255, 0)) << name;
    }
    EXPECT_EQ(static_cast<gebaeude::DetailTabelle*>(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_20")))->fussTexte().value(5),
              QStringLiteral("100,00"));
    EXPECT_EQ(static_cast<gebaeude::DetailTabelle*>(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_1")))->fussTexte().value(4),
              QStringLiteral("500,00"));
    EXPECT_EQ(zelle(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_1")), 0, 4), QStringLiteral("500,00"));
    // The house operation of an open item in the value list's words.
    EXPECT_EQ(zelle(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_20")), 0, 3), QStringLiteral("Hausgeld"));
    // The second building has no flats: empty overview, no flat tools.
    listenKlicken(haeuser, 1);
    EXPECT_EQ(fenster.aktuelleObjektNr(), 2);
    EXPECT_EQ(eigentuemer->rowCount(), 0);
    EXPECT_TRUE(static_cast<gebaeude::DetailTabelle*>(eigentuemer)->fussTexte().value(4).isEmpty());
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
        auto* betrag = d->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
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

TEST_F(GebaeudeFensterTest, ValueChangeShowsAmountsWithCentsAndNoAddressHeading)
{
    gebaeude::BelegungsWechsel d;
    d.Daten(1, QFont(), QStringLiteral("Miete"), 4);
    zeigen(d);
    EXPECT_EQ(zelle(d.findChild<QTableWidget*>(QStringLiteral("TDBGrid2")), 0, 2), QStringLiteral("500,00"));
    EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("AdressenTitel"))->isVisible());
    gebaeude::BelegungsWechsel mieter;
    mieter.Daten(1, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(mieter);
    EXPECT_TRUE(mieter.findChild<QLabel*>(QStringLiteral("AdressenTitel"))->isVisible());
}

// "Neu" asks what to make; the pop-up is the main window's, here answered by the test.
TEST_F(GebaeudeFensterTest, NewAsksForBuildingOrFlatAndCancelWritesNothing)
{
    struct Aufruf {
        QStringList eintraege;
        QString titel;
        int vorgabe = -2;
    } aufruf;
    int antwort = 4;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int vorgabe) {
        aufruf = {e, t, vorgabe};
        return antwort;
    };
    Gebaeude fenster;
    zeigen(fenster);
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(aufruf.titel, QStringLiteral("Neuer Datensatz"));
    EXPECT_EQ(aufruf.eintraege, (QStringList{QStringLiteral("Neues &Gebäude anlegen;Haus;;"), QStringLiteral("Neue &Wohnung anlegen;Wohnung;0;"),
                                             QString(), QStringLiteral("Abbruch;Ende")}));
    EXPECT_EQ(aufruf.vorgabe, 1);   // a new flat is offered first
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Objekt")).toInt() + wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung")).toInt(), 4);
    auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A new flat of the current building, shown on the flat page.
    antwort = 2;
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung WHERE ObjektNr = 1")).toInt(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT WohnungNr FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr())).toString(),
              QStringLiteral("00003"));
    gridkit::diensteZuruecksetzen();
}

// "Neuer Datensatz" closed without a choice (Escape, a click beside it) answers with its preset,
// but makes no record: no flat of the current building, and in a client without buildings no
// building.
TEST_F(GebaeudeFensterTest, NewClosedWithoutAChoiceMakesNoRecord)
{
    for (const bool leer : {false, true}) {
        SCOPED_TRACE(leer ? "no building" : "buildings");
        if (leer) {
            ausfuehren(QStringLiteral("DELETE FROM Belegung"));
            ausfuehren(QStringLiteral("DELETE FROM Wohnung"));
            ausfuehren(QStringLiteral("DELETE FROM Objekt"));
        }
        gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget*, const QString&, int, int, int vorgabe) { return vorgabe + 1; };
        gridkit::dienste().popupGewaehlt = [] { return false; };
        const auto zeilen = [this] {
            return wert(QStringLiteral("SELECT COUNT(*) FROM Objekt")).toInt() * 1000 + wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung")).toInt();
        };
        const int vorher = zeilen();
        Gebaeude fenster;
        zeigen(fenster);
        QTest::keyClick(&fenster, Qt::Key_F9);
        EXPECT_EQ(zeilen(), vorher);
        EXPECT_EQ(fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->currentIndex(), 0);
        gridkit::diensteZuruecksetzen();
    }
}

// A client without buildings: the first building, then its first flat, with no other click.
TEST_F(GebaeudeFensterTest, FirstBuildingOpensTheFlatPageForItsFirstFlat)
{
    ausfuehren(QStringLiteral("DELETE FROM Belegung"));
    ausfuehren(QStringLiteral("DELETE FROM Wohnung"));
    ausfuehren(QStringLiteral("DELETE FROM Objekt"));
    QString gesperrt;
    int vorgabe = -2, antwort = 1;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString&, int, int, int v) {
        gesperrt = e.value(1);
        vorgabe = v;
        return antwort;
    };
    Gebaeude fenster;
    zeigen(fenster);
    auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    EXPECT_FALSE(tabs->isTabEnabled(2));
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(gesperrt, QStringLiteral("Neue &Wohnung anlegen;Wohnung;1;"));
    EXPECT_EQ(vorgabe, 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT GebäudeNr FROM Objekt")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_TRUE(tabs->isTabEnabled(2));
    // The flat page answers a click on its tab.
    QTabBar* leiste = tabs->tabBar();
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    antwort = 2;
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung WHERE ObjektNr = %1").arg(fenster.aktuelleObjektNr())).toInt(), 1);
    EXPECT_GT(fenster.aktuelleWohnungNr(), 0);
    gridkit::diensteZuruecksetzen();
}

// The change of occupancy picks the new tenant from an address list on the grid framework.
TEST_F(GebaeudeFensterTest, NewTenantIsPickedFromASortedAndFilteredAddressList)
{
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter, Eigentümer) VALUES ('10003', 3, 'Albers', True, False)"));
    gebaeude::BelegungsWechsel d;
    d.Daten(1, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(d);
    auto* adressen = d.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(adressen, nullptr);
    ASSERT_EQ(listenZeilen(adressen), 2);   // tenants only, by AdressNr
    EXPECT_EQ(listenText(adressen, 0), QStringLiteral("Berger"));
    QHeaderView* kopf = adressen->kopf();
    const int spalte = listenSpalte(adressen, QStringLiteral("Suchname"));
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(spalte) + 5, 5));
    QApplication::processEvents();
    EXPECT_EQ(listenText(adressen, 0), QStringLiteral("Albers"));
    QTest::mouseClick(adressen->filterFeld(spalte), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Be"));
    QTest::qWait(30);
    ASSERT_EQ(listenZeilen(adressen), 1);
    listenKlicken(adressen, 0);
    tippen(d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1")), QStringLiteral("01.05.2026"));
    antworten->antworten = {ui::vbYes};
    klicken(d.findChild<QPushButton*>(QStringLiteral("Speichern")));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.endsWith(QStringLiteral("für: 10001 / Berger")));
    EXPECT_EQ(wert(QStringLiteral("SELECT AdressNr FROM Belegung WHERE WohnungNr = 1 AND Art = 'M' AND Von = #05-01-2026#")).toInt(), 1);
}

TEST_F(GebaeudeFensterTest, VacancyAndAFailedCorrectionShowsWhatIsStoredWithoutAMessage)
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
    QTest::qWait(10);   // the grid takes the edit after the key, the dialog then writes it
    // Not reported; the grid shows what the database holds.
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(zelle(zeilen, 0, 1), QString());
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 5"))));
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

// The rows so far of a change of occupancy: a Del meant for a date takes no row, the rows
// selected by their row selectors go on a plain Del, the current row on Del with Shift, Ctrl or
// Alt, never with a question; and what the user typed is stored as typed or refused.
TEST_F(GebaeudeFensterTest, ChangeOfOccupancyDeletesOnlyWhatItsKeysDeleteAndStoresDatesInEveryForm)
{
    belegung(7, 1, "I", tag(1, 1, 2022), tag(31, 12, 2022), {}, 450);
    belegung(8, 1, "I", tag(1, 1, 2020), tag(31, 12, 2021), {}, 400);
    auto zeilen = [this] { return wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1 AND Art = 'I'")).toInt(); };
    auto von = [this](int nr) { return vb::CDate(wert(QStringLiteral("SELECT Von FROM Belegung WHERE Nr = %1").arg(nr))).date(); };
    gebaeude::BelegungsWechsel d;
    d.Daten(1, QFont(), QStringLiteral("Miete"), 4);
    zeigen(d);
    auto* grid = d.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    ASSERT_EQ(grid->rowCount(), 3);   // rows 6, 7, 8, newest first

    zelleKlicken(grid, 0, 0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::KeypadModifier);   // NumLock off
    EXPECT_EQ(zeilen(), 3);
    EXPECT_EQ(grid->rowCount(), 3);

    // A date in every form a date input takes; a slip keeps the stored date in view at once.
    const struct {
        QString eingabe;
        QDate gespeichert;
    } daten[] = {{QStringLiteral("2.1.2024"), tag(2, 1, 2024)}, {QStringLiteral("03.01.24"), tag(3, 1, 2024)},
                 {QStringLiteral("31.02."), tag(3, 1, 2024)}, {QStringLiteral("1O0"), tag(3, 1, 2024)}, {QString(), tag(3, 1, 2024)}};
    for (const auto& f : daten) {
        SCOPED_TRACE(f.eingabe.toStdString());
        zelleKlicken(grid, 0, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, f.eingabe);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(von(6), f.gespeichert);
        EXPECT_EQ(zelle(grid, 0, 0), f.gespeichert.toString(QStringLiteral("dd.MM.yyyy")));
        if (auto* offen = qobject_cast<QLineEdit*>(QApplication::focusWidget()); offen && grid->isAncestorOf(offen))
            QTest::keyClick(offen, Qt::Key_Escape);
    }

    // The oldest row selected by its row selector goes on a plain Del, without a question.
    QHeaderView* selektoren = grid->verticalHeader();
    QTest::mouseClick(selektoren->viewport(), Qt::LeftButton, {}, QPoint(selektoren->width() / 2, selektoren->sectionViewportPosition(2) + selektoren->sectionSize(2) / 2));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE Nr = 8")).toInt(), 0);
    EXPECT_EQ(zeilen(), 2);
    // Ctrl+Del takes the current row alone.
    zelleKlicken(grid, 1, 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE Nr = 7")).toInt(), 0);
    EXPECT_EQ(zeilen(), 1);
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();

    // A start typed into the open cell is written by "Abbruch", which keeps it.
    zelleKlicken(grid, 0, 0);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5.1.2024"));
    QTest::keyClick(editor, Qt::Key_Escape);   // Esc drops what the cell holds
    EXPECT_EQ(von(6), tag(3, 1, 2024));
    QTest::keyClick(grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("4.1.2024"));
    d.reject();   // closing the window, as "Abbruch" and the frame's button do
    EXPECT_EQ(von(6), tag(4, 1, 2024));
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
        tippen(d->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_1")), QStringLiteral("540,49"));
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
        // The grid's footer row sums the old, the current and the new amounts under their columns.
        auto* tabelle = static_cast<gebaeude::DetailTabelle*>(grid);
        EXPECT_TRUE(tabelle->fusszeile());
        EXPECT_TRUE(tabelle->fussleiste()->isVisible());
        EXPECT_EQ(tabelle->fussTexte().value(7), QStringLiteral("1.070,00"));
        EXPECT_TRUE(tabelle->fussTexte().value(6).isEmpty());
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

// The percentage and the consent deadline keep to their ranges; a flat taken out of the proposal
// stays out until the proposal is computed again.
TEST_F(GebaeudeFensterTest, IncreaseAssistantRefusesOutOfRangeEntriesAndDropsRows)
{
    gebaeude::MietAssistent d;
    d.Daten(QFont(), 1, 1, true);
    zeigen(d);
    auto* grid = d.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    auto* prozent = d.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
    auto* datum = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"));
    auto* frist = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    ASSERT_EQ(grid->rowCount(), 2);
    tippen(prozent, QStringLiteral("5000"));
    EXPECT_EQ(zelle(grid, 0, 7), QString());   // nothing proposed from a refused percentage
    QTest::keyClick(prozent, Qt::Key_Tab);
    ASSERT_BALD_EQ(antworten->meldungen.size(), size_t(1));
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Ihre Eingabe: 5000")));
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Minimalwert: -999\rMaximalwert: 999")));
    EXPECT_EQ(QApplication::focusWidget(), prozent);
    tippen(prozent, QStringLiteral("5"));
    EXPECT_EQ(zelle(grid, 0, 7), QStringLiteral("525,00"));
    // Letters are no number: the input does not take them, the proposal stays.
    tippen(prozent, QStringLiteral("abc"));
    EXPECT_EQ(prozent->Text(), QStringLiteral("5"));
    EXPECT_EQ(zelle(grid, 0, 7), QStringLiteral("525,00"));
    tippen(prozent, QStringLiteral("5"));
    QTest::keyClick(prozent, Qt::Key_Return);

    // A Del on an amount takes no flat, with Ctrl neither; the row selected by its row selector
    // goes, and a new computation brings it back.
    zelleKlicken(grid, 1, 7);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(d.vorschlag().size(), 2);
    QHeaderView* selektoren = grid->verticalHeader();
    QTest::mouseClick(selektoren->viewport(), Qt::LeftButton, {},
                      QPoint(selektoren->width() / 2, selektoren->sectionViewportPosition(1) + selektoren->sectionSize(1) / 2));
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(d.vorschlag().size(), 1);
    EXPECT_EQ(zelle(grid, 0, 0), QStringLiteral("WE 1"));
    tippen(prozent, QStringLiteral("6"));
    EXPECT_EQ(grid->rowCount(), 2);

    // The deadline follows the change date and refuses a day on or before it.
    antworten->meldungen.clear();
    tippen(datum, QStringLiteral("01.01.2028"));
    QTest::keyClick(datum, Qt::Key_Return);
    EXPECT_EQ(frist->MinDate(), tag(2, 1, 2028));
    tippen(frist, QStringLiteral("01.01.2028"));
    QTest::keyClick(frist, Qt::Key_Return);
    ASSERT_BALD_EQ(antworten->meldungen.size(), size_t(1));
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Minimalwert: 02.01.2028")));
    // An emptied deadline takes the first day allowed when the change date moves.
    tippen(frist, QString());
    QTest::keyClick(frist, Qt::Key_Tab);
    tippen(datum, QStringLiteral("01.02.2028"));
    QTest::keyClick(datum, Qt::Key_Return);
    EXPECT_EQ(ui::datumLesen(frist->Text()).value_or(QDate()), tag(2, 2, 2028));
}

// A refused consent deadline still focused when "Erhöhung vornehmen" is clicked: the refusal shows
// first and alone, the deadline keeps the focus and nothing is written; corrected, the same click
// asks the question.
TEST_F(GebaeudeFensterTest, ARefusedDeadlineShowsBeforeTheIncreasesQuestion)
{
    const auto boxen = echteModalschleife(*antworten);
    gebaeude::MietAssistent d;
    d.Daten(QFont(), 1, 1, true);
    zeigen(d);
    auto* prozent = d.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0"));
    auto* datum = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"));
    auto* frist = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    auto* vornehmen = d.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    tippen(prozent, QStringLiteral("5"));
    QTest::keyClick(prozent, Qt::Key_Tab);
    tippen(datum, QStringLiteral("01.01.2028"));
    QTest::keyClick(datum, Qt::Key_Tab);
    // Rows and open rows of the time lines: an increase closes and adds.
    const auto stand = [&] {
        return wert(QStringLiteral("SELECT COUNT(*) FROM Belegung")).toString() + u'|'
            + wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE Bis IS NULL")).toString();
    };
    const QString vorher = stand();
    antworten->antworten = {ui::vbNo, ui::vbNo};
    tippen(frist, QStringLiteral("01.01.2028"));
    QTest::mouseClick(vornehmen, Qt::LeftButton);
    ASSERT_BALD(boxen->gezeigt >= 1 && boxen->offen == 0);
    QTest::qWait(50);
    ASSERT_EQ(antworten->meldungen.size(), 1u) << antworten->texte().join(u'|').toStdString();
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
    EXPECT_EQ(boxen->hoechstens, 1);
    EXPECT_TRUE(QApplication::focusWidget() == frist || frist->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(stand(), vorher);
    tippen(frist, QStringLiteral("02.01.2028"));
    QTest::mouseClick(vornehmen, Qt::LeftButton);
    ASSERT_BALD(boxen->gezeigt >= 2 && boxen->offen == 0);
    ASSERT_EQ(antworten->meldungen.size(), 2u) << antworten->texte().join(u'|').toStdString();
    EXPECT_TRUE(antworten->meldungen[1].text.startsWith(QStringLiteral("Es wurden 1 zu ändernde Werte festgestellt.")));
    EXPECT_EQ(stand(), vorher);   // answered No
}

// "Schließen" clicked while a refused consent deadline is being left closes the assistant: no
// refusal stands alone over the building window afterwards, and nothing is written.
TEST_F(GebaeudeFensterTest, ARefusedDeadlineShowsNoBoxOnceTheAssistantIsClosed)
{
    const auto boxen = echteModalschleife(*antworten);
    gebaeude::MietAssistent d;
    d.Daten(QFont(), 1, 1, true);
    zeigen(d);
    auto* frist = d.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    const QString vorher = wert(QStringLiteral("SELECT COUNT(*) FROM Belegung")).toString();
    frist->setFocus();
    tippen(frist, QStringLiteral("01.01.2000"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1_0")), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(boxen->gezeigt, 0) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung")).toString(), vorher);
}

// The assistant's grid opens with each column its share of the grid's width (the flat 0.15, the
// dates, amounts and increases 0.11 each, the new amount 0.08) and shows every heading, figure
// and footer sum whole, a figure taking more than its share where the share cannot show it: a
// building of six-digit rents and the sample's rents raised by 3,5 %, in a small and a large
// main window.
TEST_F(GebaeudeFensterTest, IncreaseAssistantColumnsTakeTheirSharesAndShowEveryFigure)
{
    ausfuehren(QStringLiteral("UPDATE Belegung SET Wert = 123456.78 WHERE Nr = 6"));
    belegung(7, 2, "I", tag(1, 1, 2020), tag(31, 12, 2023), {}, 99999.99);
    belegung(8, 2, "I", tag(1, 1, 2024), {}, {}, 234567.89);
    QWidget haupt;
    gridkit::dienste().hauptfenster = [&haupt] { return &haupt; };
    const QFont schrift(QStringLiteral("Tahoma"), 10);
    const double anteile[8] = {0.15, 0.11, 0.11, 0.11, 0.11, 0.11, 0.11, 0.08};
    auto pruefen = [&](int objekt, int wohnung, const QString& summe) {
        for (const QSize groesse : {QSize(1024, 703), QSize(1600, 1000)}) {
            SCOPED_TRACE(groesse.width());
            haupt.setGeometry(0, 0, groesse.width(), groesse.height());
            haupt.show();
            gebaeude::MietAssistent d;
            d.Daten(schrift, objekt, wohnung, true);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            tippen(d.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0")), QStringLiteral("3,5"));
            QApplication::processEvents();
            auto* grid = static_cast<gebaeude::DetailTabelle*>(d.findChild<QTableWidget*>(QStringLiteral("TDBGrid1")));
            ASSERT_GT(grid->rowCount(), 1);
            EXPECT_EQ(grid->fussTexte().value(7), summe);
            if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                d.grab().save(QStringLiteral("%1/mietassistent_%2_%3.png").arg(fotos, QString(summe).remove(u'.')).arg(groesse.width()));
            const int breite = grid->viewport()->width();
            // A cell's text stands between margins left of the grid line, the footer's 3 and 4
            // pixels from its column's edges; a fraction of a pixel too wide cuts either.
            const int zellRand = 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 2 + 1;
            const auto textBreite = [](const QFont& f, const QString& t) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(t))); };
            int summeBreiten = 0;
            for (int s = 0; s < 8; ++s) {
                const int w = grid->columnWidth(s);
                summeBreiten += w;
                int noetig = grid->horizontalHeader()->sectionSizeHint(s);
                QString laengster;
                for (int z = 0; z < grid->rowCount(); ++z)
                    if (const int b = textBreite(grid->font(), zelle(grid, z, s)) + zellRand; !zelle(grid, z, s).isEmpty() && b > noetig) {
                        noetig = b;
                        laengster = zelle(grid, z, s);
                    }
                if (const QString fuss = grid->fussTexte().value(s); !fuss.isEmpty()) {
                    EXPECT_LE(textBreite(grid->fussleiste()->font(), fuss) + 7, w) << s << ": footer \"" << fuss.toStdString() << "\"";
                    noetig = std::max(noetig, textBreite(grid->fussleiste()->font(), fuss) + 7);
                }
                if (s == 0) {
                    EXPECT_GE(w, qRound(anteile[0] * breite) - 1);
                    continue;
                }
                EXPECT_LE(noetig, w) << s << ": \"" << laengster.toStdString() << "\"";
                // The share where it shows everything, else what the figures need.
                if (noetig <= qRound(anteile[s] * breite)) EXPECT_NEAR(w, anteile[s] * breite, 1) << s;
                else EXPECT_EQ(w, noetig) << s;
            }
            EXPECT_LE(summeBreiten, breite);
        }
    };
    {
        SCOPED_TRACE("sechsstellig");
        pruefen(1, 1, QStringLiteral("370.555,53"));
    }
    ASSERT_NO_FATAL_FAILURE(beispielOeffnen());
    {
        SCOPED_TRACE("Beispiel");
        const int wohnung = wert(QStringLiteral("SELECT MIN(Nr) FROM Wohnung WHERE ObjektNr = 1")).toInt();
        pruefen(1, wohnung, QStringLiteral("2.887,65"));
    }
    gridkit::dienste().hauptfenster = nullptr;
}

// No label shows a literal "&": each one with a mnemonic has its input, and Alt+letter moves there.
TEST_F(GebaeudeFensterTest, LabelsWithAMnemonicLeadToTheirInput)
{
    Gebaeude fenster;
    gebaeude::BelegungsWechsel wert, person;
    wert.Daten(1, QFont(), QStringLiteral("Miete"), 4);
    person.Daten(1, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    gebaeude::MietAssistent assistent;
    assistent.Daten(QFont(), 1, 1, true);
    int marken = 0;
    for (QWidget* w : {static_cast<QWidget*>(&fenster), static_cast<QWidget*>(&wert), static_cast<QWidget*>(&person),
                       static_cast<QWidget*>(&assistent)})
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->text().contains(u'&')) continue;
            ++marken;
            EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
        }
    EXPECT_GT(marken, 30);
    zeigen(assistent);
    QTest::keyClick(&assistent, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), assistent.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0")));
    QTest::keyClick(&assistent, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), assistent.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1_0")));
}

// The flat's question keeps the count of its rows with their unit, "(16 Zeilen)", on one line at
// whatever width the message box wraps it.
TEST(GebaeudeLoeschfrage, TheCountOfRowsStaysWithItsUnit)
{
    const QString frage = gebaeude::LoeschFrage(false, QStringLiteral("00001"), QStringLiteral("WE 01 EG links"), 16);
    QString zeile;
    for (const QString& z : frage.split(u'\r'))
        if (z.contains(QStringLiteral("Zeilen"))) zeile = z;
    ASSERT_FALSE(zeile.isEmpty()) << frage.toStdString();
    const int zahl = int(zeile.indexOf(QStringLiteral("16"))), einheit = int(zeile.indexOf(QStringLiteral("Zeilen")));
    ASSERT_GE(zahl, 0);
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(frage).replace(u'\r', u'\n'));
    const QFont schrift = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
    for (int breite = 60; breite <= 700; ++breite) {
        QTextLayout satz(zeile, schrift);
        satz.beginLayout();
        for (QTextLine l = satz.createLine(); l.isValid(); l = satz.createLine()) l.setLineWidth(breite);
        satz.endLayout();
        EXPECT_EQ(satz.lineForTextPosition(zahl).lineNumber(), satz.lineForTextPosition(einheit).lineNumber()) << breite;
    }
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty()) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.grab().save(fotos + QStringLiteral("/wohnung_loeschen.png"));
    }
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
    EXPECT_EQ(listenZeilen(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"))), 1);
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
    auto* flaeche = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Wohnung.Wohnfläche"));
    tippen(flaeche, QStringLiteral("72,5"));
    QTest::keyClick(flaeche, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Wohnfläche FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr())).toDouble(), 72.5);
    tippen(flaeche, QString());
    QTest::keyClick(flaeche, Qt::Key_Backspace);
    QTest::keyClick(flaeche, Qt::Key_Return);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Wohnfläche FROM Wohnung WHERE Nr = %1").arg(fenster.aktuelleWohnungNr()))));
    EXPECT_TRUE(antworten->meldungen.empty());
}

// Every input of the two records: typed, written on Enter, shown again by a new window in its
// display format; a number outside its range gets the program's range message and is not written.
TEST_F(GebaeudeFensterTest, EveryFieldIsSavedShownAgainAndKeptInItsRange)
{
    struct Fall {
        const char* feld;      // object name: table and field
        const char* getippt;
        QVariant gespeichert;
        const char* angezeigt;
        const char* zuViel;    // outside the range, nullptr for text
        const char* grenzen;   // "Minimalwert: …\rMaximalwert: …"
    };
    const Fall faelle[] = {
        {"Objekt.Baujahr", "1972", 1972, "1972", "2201", "Minimalwert: 0\rMaximalwert: 2200"},
        {"Objekt.Grundstücksgröße", "812,5", 812.5, "812,50 m²", "10000000", "Minimalwert: 0\rMaximalwert: 9999999"},
        {"Objekt.Mietspiegel", "7,35", 7.35, "7,35 EUR/m²", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Objekt.Brauchwassergrad", "60", 60.0, "60,00 °C", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Objekt.Heizwert", "10", 10.0, "10,00 KWh", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Objekt.Bemerkung", "Ölzentralheizung", QStringLiteral("Ölzentralheizung"), "Ölzentralheizung", nullptr, nullptr},
        {"Objekt.Beschlüsse", "ETV 2026: Dach", QStringLiteral("ETV 2026: Dach"), "ETV 2026: Dach", nullptr, nullptr},
        {"Objekt.Belegenheitsort", "Kassel", QStringLiteral("Kassel"), "Kassel", nullptr, nullptr},
        {"Objekt.Gemarkung", "Wehlheiden", QStringLiteral("Wehlheiden"), "Wehlheiden", nullptr, nullptr},
        {"Objekt.Flur", "12", QStringLiteral("12"), "12", nullptr, nullptr},
        {"Objekt.Grundbuchblätter", "4711 bis 4719", QStringLiteral("4711 bis 4719"), "4711 bis 4719", nullptr, nullptr},
        {"Wohnung.Wohnfläche", "68,4", 68.4, "68,40 m²", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Wohnung.Heizfläche", "70", 70.0, "70,00 m²", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Wohnung.Rauminhalt", "174,42", 174.42, "174,42 m³", "10000", "Minimalwert: 0\rMaximalwert: 9999"},
        {"Wohnung.Miteigentumsanteil", "105", 105.0, "105,00 MEA", "10000000", "Minimalwert: 0\rMaximalwert: 9999999"},
        {"Wohnung.Rücklagenanteil", "1234,5", 1234.5, "1.234,50 RLA", "10000000", "Minimalwert: 0\rMaximalwert: 9999999"},
        {"Wohnung.Zimmer", "3", 3, "3", "100", "Minimalwert: 0\rMaximalwert: 99"},
        {"Wohnung.Garagen", "1", 1, "1", "100", "Minimalwert: 0\rMaximalwert: 99"},
        {"Wohnung.Stellplätze", "2", 2, "2", "100", "Minimalwert: 0\rMaximalwert: 99"},
        {"Wohnung.Wasserzähler", "2", 2, "2", "100", "Minimalwert: 0\rMaximalwert: 99"},
        {"Wohnung.Stockwerk", "-1", -1, "1.Kellergeschoß", "-10", "Minimalwert: -9\rMaximalwert: 99"},
        {"Wohnung.Mietspiegel", "12,5", 12.5, "12,50 EUR/m²", "1000000", "Minimalwert: 0\rMaximalwert: 999999"},
        {"Wohnung.Bemerkung", "Balkon saniert", QStringLiteral("Balkon saniert"), "Balkon saniert", nullptr, nullptr},
        {"Wohnung.Grundbuchangaben", "Blatt 4711", QStringLiteral("Blatt 4711"), "Blatt 4711", nullptr, nullptr},
    };
    {
        Gebaeude fenster;
        zeigen(fenster);
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.feld);
            auto* feld = fenster.findChild<QWidget*>(QString::fromUtf8(f.feld));
            ASSERT_NE(feld, nullptr);
            seiteZeigen(fenster, feld);
            ASSERT_TRUE(feld->isVisible() && feld->isEnabled());
            const QString tabelle = QString::fromUtf8(f.feld).section(u'.', 0, 0);
            const QString name = QString::fromUtf8(f.feld).section(u'.', 1);
            const QString abfrage = QStringLiteral("SELECT [%1] FROM %2 WHERE Nr = 1").arg(name, tabelle);
            tippen(feld, QString::fromUtf8(f.getippt));
            QTest::keyClick(feld, Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), feld);   // Enter moves on
            EXPECT_EQ(wert(abfrage), f.gespeichert);
            if (!f.zuViel) continue;
            antworten->meldungen.clear();
            tippen(feld, QString::fromUtf8(f.zuViel));
            QTest::keyClick(feld, Qt::Key_Return);
            ASSERT_BALD_EQ(antworten->meldungen.size(), size_t(1));
            const QString text = antworten->meldungen[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(f.grenzen))) << text.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), feld);   // the input keeps the focus for correcting
            EXPECT_EQ(wert(abfrage), f.gespeichert);
            tippen(feld, QString::fromUtf8(f.getippt));
            QTest::keyClick(feld, Qt::Key_Return);
        }
    }
    // A new window shows what was stored, in the display formats.
    Gebaeude fenster;
    zeigen(fenster);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        auto* feld = fenster.findChild<QLineEdit*>(QString::fromUtf8(f.feld));
        if (!feld) feld = fenster.findChild<ui::TDBNumber*>(QString::fromUtf8(f.feld))->editFeld();
        EXPECT_EQ(feld->text(), QString::fromUtf8(f.angezeigt));
    }
}

// A click on another building while an input holds a refused number: one message, the list keeps
// its row and the typed text stays for correcting.
TEST_F(GebaeudeFensterTest, ARefusedEntryKeepsTheBuildingAndItsText)
{
    const auto boxen = echteModalschleife(*antworten);
    Gebaeude fenster;
    zeigen(fenster);
    auto* baujahr = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Objekt.Baujahr"));
    seiteZeigen(fenster, baujahr);
    QTest::mouseClick(baujahr, Qt::LeftButton);
    tippen(baujahr, QStringLiteral("2201"));
    auto* haeuser = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    listenKlicken(haeuser, 1);
    ASSERT_BALD(boxen->gezeigt == 1 && boxen->offen == 0 && QApplication::focusWidget() == baujahr);
    QTest::qWait(50);
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(boxen->hoechstens, 1);
    EXPECT_EQ(fenster.aktuelleObjektNr(), 1);
    EXPECT_EQ(listenZeile(haeuser), 0);
    EXPECT_EQ(baujahr->Text(), QStringLiteral("2201"));
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Baujahr FROM Objekt WHERE Nr = 1"))));
    // Corrected, the next click moves on.
    tippen(baujahr, QStringLiteral("1990"));
    listenKlicken(haeuser, 1);
    EXPECT_BALD_EQ(fenster.aktuelleObjektNr(), 2);
    EXPECT_EQ(boxen->gezeigt, 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Baujahr FROM Objekt WHERE Nr = 1")).toInt(), 1990);
}

TEST_F(GebaeudeFensterTest, HeatingSwitchesAndLiftAreStoredAsClicked)
{
    Gebaeude fenster;
    zeigen(fenster);
    struct Fall {
        const char* knopf;
        const char* abfrage;
        QVariant gespeichert;
    };
    const Fall faelle[] = {
        {"Objekt.Fernwärme", "SELECT [Fernwärme] FROM Objekt WHERE Nr = 1", true},
        {"Objekt.Heizkostenabrechnung.F", "SELECT Heizkostenabrechnung FROM Objekt WHERE Nr = 1", QStringLiteral("F")},
        {"Objekt.Heizkostenabrechnung.S", "SELECT Heizkostenabrechnung FROM Objekt WHERE Nr = 1", QStringLiteral("S")},
        {"Objekt.Heizkostenverteilung.P", "SELECT Heizkostenverteilung FROM Objekt WHERE Nr = 1", QStringLiteral("P")},
        {"Objekt.Heizkostenverteilung.H", "SELECT Heizkostenverteilung FROM Objekt WHERE Nr = 1", QStringLiteral("H")},
        {"Wohnung.Aufzug", "SELECT Aufzug FROM Wohnung WHERE Nr = 1", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.knopf);
        auto* knopf = fenster.findChild<QAbstractButton*>(QString::fromUtf8(f.knopf));
        ASSERT_NE(knopf, nullptr);
        seiteZeigen(fenster, knopf);
        klicken(knopf);
        EXPECT_EQ(vb::CStr(wert(QString::fromUtf8(f.abfrage))), vb::CStr(f.gespeichert));
    }
    // The status band names what took the focus.
    auto* aufzug = fenster.findChild<QAbstractButton*>(QStringLiteral("Wohnung.Aufzug"));
    seiteZeigen(fenster, aufzug);
    aufzug->setFocus();
    EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QStringLiteral("Aufzugsbenutzung möglich ein/aus"));
    auto* verteilung = fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Heizkostenverteilung.P"));
    seiteZeigen(fenster, verteilung);
    verteilung->setFocus();
    EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QStringLiteral("Wie soll die Heizkostenaufteilung erfolgen auswählen"));
    // Another building shows its own (empty) choices, the first one its stored ones.
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1")), 1);
    EXPECT_FALSE(fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Heizkostenverteilung.H"))->isChecked());
    EXPECT_FALSE(fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Fernwärme"))->isChecked());
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1")), 0);
    EXPECT_TRUE(fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Heizkostenverteilung.H"))->isChecked());
    EXPECT_TRUE(fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Fernwärme"))->isChecked());
    EXPECT_TRUE(fenster.findChild<QAbstractButton*>(QStringLiteral("Wohnung.Aufzug"))->isChecked());
}

// The sample client as the program ships it.
TEST_F(GebaeudeFensterTest, SampleClientShowsItsBuildings)
{
    ASSERT_NO_FATAL_FAILURE(beispielOeffnen());
    Gebaeude fenster;
    zeigen(fenster);
    EXPECT_GE(listenZeilen(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"))), 1);
    EXPECT_GT(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"))->rowCount(), 0);
    // A picture of the window: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) fenster.grab().save(foto);
    // The "Sonstiges" pages of the first building and its first flat.
    EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Beschlüsse"))->text(),
              QStringLiteral("ETV 12.05.2026: Dachsanierung Nordseite aus der Rücklage"));
    EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Grundbuchblätter"))->text(), QStringLiteral("4711 bis 4719"));
    EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Bemerkung"))->text(),
              QStringLiteral("Balkon 2025 saniert; Zweitschlüssel beim Hausmeister"));
    EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Grundbuchangaben"))->text(), QStringLiteral("Blatt 4711"));
    // A picture of every page: TORVALA_BILDSCHIRMFOTOS=<folder>.
    if (const QString ordnerFotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordnerFotos.isEmpty()) {
        auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        for (int t = 0; t < 3; ++t) {
            auto* seiten = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_%1").arg(t));
            tabs->setCurrentIndex(t);
            for (int i = 0; i < seiten->count(); ++i) {
                seiten->setCurrentIndex(i);
                QApplication::processEvents();
                fenster.grab().save(QDir(ordnerFotos).filePath(
                    QStringLiteral("gebaeude_%1_%2_%3.png").arg(t).arg(i).arg(seiten->tabText(i).remove(u'&'))));
            }
        }
        tabs->setCurrentIndex(0);
    }
    // The allocation keys scroll sideways under the flats' names, which stay whole; the sums are
    // the footer.
    {
        auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        tabs->setCurrentIndex(0);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_0"))->setCurrentIndex(2);
        auto* schluessel = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_21"));
        auto* namen = fenster.findChild<QTableView*>(QStringLiteral("TDBGrid3_21_fest"));
        ASSERT_TRUE(schluessel && namen);
        QApplication::processEvents();
        schluessel->horizontalScrollBar()->setValue(schluessel->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_GT(schluessel->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(namen->isVisible());
        EXPECT_TRUE(namen->viewport()->rect().contains(namen->visualRect(namen->model()->index(1, 0))));
        // No key column lies under the names.
        EXPECT_LE(namen->mapTo(&fenster, QPoint(namen->width(), 0)).x(), schluessel->mapTo(&fenster, QPoint()).x());
        const QFontMetrics fm(schluessel->font());
        EXPECT_GE(namen->columnWidth(0), fm.horizontalAdvance(QStringLiteral("WE 02 Erdgeschoss rechts")));
        // The sums are the footer row of both parts: "Summe" under the names, the sums under their
        // columns, each whole; the rows of both parts stay side by side.
        EXPECT_EQ(static_cast<gebaeude::FesteSpalte*>(namen)->fussTexte(), QStringList{QStringLiteral("Summe")});
        auto* fussSchluessel = static_cast<gebaeude::DetailTabelle*>(schluessel);
        const QStringList summen = fussSchluessel->fussTexte();
        ASSERT_EQ(summen.size(), schluessel->columnCount());
        EXPECT_FALSE(summen.value(1).isEmpty());
        EXPECT_FALSE(summen.value(1).contains(u'.'));   // General Number: no thousands separator
        for (int s = 1; s < summen.size(); ++s) EXPECT_GE(schluessel->columnWidth(s), fm.horizontalAdvance(summen[s])) << s;
        EXPECT_EQ(schluessel->viewport()->height(), namen->viewport()->height());
        EXPECT_EQ(schluessel->rowCount(), namen->model()->rowCount());
        // A row sized by the mouse in the names' row numbers, by a drag on its border or a double
        // click there, is sized in both parts.
        const int hoehe = schluessel->rowHeight(0);
        zeilenrand::ziehen(namen->verticalHeader(), 0, 30);
        EXPECT_EQ(schluessel->rowHeight(0), hoehe + 30);
        EXPECT_EQ(zeilenrand::ungleich(schluessel, namen), QString());
        zeilenrand::doppelklicken(namen->verticalHeader(), 0);
        EXPECT_LT(schluessel->rowHeight(0), hoehe + 30);
        EXPECT_EQ(zeilenrand::ungleich(schluessel, namen), QString());
        if (const QString ordnerFotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordnerFotos.isEmpty())
            fenster.grab().save(QDir(ordnerFotos).filePath(QStringLiteral("gebaeude_0_2_Umlageschlüssel_gerollt.png")));
        schluessel->horizontalScrollBar()->setValue(0);
    }
    // Rent per square metre: none for a flat without rent, the newest rent by the area otherwise.
    auto* proQm = fenster.findChild<ui::TDBNumber*>(QStringLiteral("MieteProQm"));
    EXPECT_EQ(proQm->Text(), QString());
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2")), 1);
    EXPECT_EQ(proQm->Text(), QStringLiteral("9,30 EUR/m²"));   // 690,00 / 74,2 m²
    // The first building's letters, found by the first letters of their remarks.
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_1"))->setCurrentIndex(3);
    auto* briefe = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_19"));
    ASSERT_GE(briefe->rowCount(), 3);
    briefe->setFocus();
    QTest::keyClick(briefe, 'w');
    EXPECT_TRUE(zelle(briefe, briefe->currentRow(), 1).startsWith(QStringLiteral("Wartung")));
}

// The heating mode chosen in the window is what the next settlement computes with: the sample's
// building goes from an outside firm's heating settlement to its own, split by percentage.
TEST_F(GebaeudeFensterTest, HeatingModeSetInTheWindowChangesTheSettlementsSplit)
{
    ASSERT_NO_FATAL_FAILURE(beispielOeffnen());
    mandant().AktuellesBuchungsjahr = 2026;
    FesteListenSetzen();
    ZahlenformateSetzen();
    MonatSperreLesen();
    ZeitraumSetzen(0);
    struct Heizung {
        double heizung = 0, warmwasser = 0;
        QStringList zeilen;
    };
    const auto rechnen = [] {
        abrechnung::Abrechnung a;
        a.Daten(0);
        a.AbrechnungsJahr = 2026;
        a.PeriodeVon = QDate(2026, 1, 1);
        a.PeriodeBis = QDate(2026, 12, 31);
        a.AktObjektNr = 1;
        Heizung h;
        bool mehrhaus = false;
        a.HeizkostenErmitteln(false, h.heizung, h.warmwasser, mehrhaus, false);
        double leer1 = 0, leer2 = 0;
        mehrhaus = false;
        a.HeizkostenErmitteln(true, leer1, leer2, mehrhaus, false);
        for (int z = 0; z <= a.Ergebnis[4].obersteZeile(); ++z) h.zeilen << a.Ergebnis[4].wert(z, 0).toString();
        return h;
    };
    const Heizung vorher = rechnen();
    EXPECT_EQ(vorher.heizung, 0);
    EXPECT_TRUE(vorher.zeilen.contains(QStringLiteral("Heizkostenabrechnung über Fremdabrechner")));

    Gebaeude fenster;
    zeigen(fenster);
    auto* selbst = fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Heizkostenabrechnung.S"));
    seiteZeigen(fenster, selbst);
    klicken(selbst);
    klicken(fenster.findChild<QAbstractButton*>(QStringLiteral("Objekt.Heizkostenverteilung.P")));
    auto* brauchwasser = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Objekt.Brauchwasserprozent"));
    tippen(brauchwasser, QStringLiteral("20"));
    QTest::keyClick(brauchwasser, Qt::Key_Return);

    const Heizung nachher = rechnen();
    EXPECT_TRUE(nachher.zeilen.contains(QStringLiteral("Heizkostenabrechnung nach prozentualer Aufteilung")));
    ASSERT_GT(nachher.heizung + nachher.warmwasser, 0);
    // The sample has no directly charged heating costs: 80 % of the common costs are heating.
    const vb::Currency gemeinsam = vb::Currency::fromDouble(nachher.heizung + nachher.warmwasser);
    EXPECT_EQ(vb::Currency::fromDouble(nachher.heizung), vb::Currency::fromDouble(std::round(gemeinsam.toDouble() * 80) / 100));
    EXPECT_TRUE(nachher.zeilen.contains(QStringLiteral("\t80,0000 % Kostenanteil für die Heizung"))) << nachher.zeilen.join(u'|').toStdString();
}

TEST_F(GebaeudeFensterTest, EnablingFollowsBuildingsAndFlats)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    EXPECT_TRUE(fenster.tool(QStringLiteral("Erhöhen"))->isEnabled());
    EXPECT_TRUE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0"))->isEnabled());
    EXPECT_FALSE(fenster.tool(QStringLiteral("Grafik"))->isEnabled());
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1")), 1);
    // A building without flats: no flat inputs, no increase, no building letter.
    EXPECT_FALSE(fenster.tool(QStringLiteral("Erhöhen"))->isEnabled());
    EXPECT_FALSE(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Suchname"))->isEnabled());
    EXPECT_FALSE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0"))->isEnabled());
    EXPECT_TRUE(fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Suchname"))->isEnabled());
    EXPECT_TRUE(tabs->isTabEnabled(2));
}

// The tool band is the program's: the layout the user leaves is kept in "MenuGebäudeMaske.cb2"
// for the next window (not with "IconFensterFixierenAktuell"), and the band's keys run its tools
// from any input of the window.
TEST_F(GebaeudeFensterTest, ToolBandLayoutIsKeptAndItsKeysRunTheTools)
{
    QTemporaryDir programmordner;
    hauptfenster::umgebung().programmVerzeichnis = programmordner.path() + QStringLiteral("/");
    hauptfenster::umgebung().wert = [](const QString& n) { return ProgrammOptionWert(n); };
    struct Zuruecksetzen {
        ~Zuruecksetzen()
        {
            hauptfenster::umgebungZuruecksetzen();
            programm().ProgrammOptionen.IconFensterFixierenAktuell = false;
            gridkit::diensteZuruecksetzen();
        }
    } zuruecksetzen;
    const QString datei = programmordner.filePath(QStringLiteral("MenuGebäudeMaske.cb2"));
    {
        Gebaeude fenster;
        zeigen(fenster);
        ASSERT_NE(fenster.tool(QStringLiteral("Grafik")), nullptr);
        toolbar::AnpassenDialog anpassen(fenster.symbolleiste());
        toolbar::Band* mitb = fenster.symbolleiste()->Bands(QStringLiteral("mitb"));
        for (int i = 0; i < mitb->Tools.Count(); ++i)
            if (mitb->Tools.Item(i)->Name == u"Grafik") anpassen.toolEntfernen(QStringLiteral("mitb"), i);
        ASSERT_EQ(fenster.tool(QStringLiteral("Grafik")), nullptr);
        fenster.close();
    }
    ASSERT_TRUE(QFileInfo::exists(datei));
    {
        Gebaeude fenster;
        zeigen(fenster);
        EXPECT_EQ(fenster.tool(QStringLiteral("Grafik")), nullptr);
        EXPECT_EQ(fenster.tool(QStringLiteral("Neu"))->toolTip(), QStringLiteral("Neues Gebäude erzeugen"));
        // F9 typed in a building input opens the pop-up of "Neu"; Alt+L on the flat page asks to
        // delete the flat.
        QStringList titel;
        gridkit::dienste().popupAuswahl = [&](const QStringList&, bool, QWidget*, const QString& t, int, int, int) {
            titel << t;
            return 4;   // Abbruch
        };
        auto* suchname = fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.Suchname"));
        seiteZeigen(fenster, suchname);
        QTest::mouseClick(suchname, Qt::LeftButton);
        QTest::keyClick(suchname, Qt::Key_F9);
        EXPECT_EQ(titel, QStringList{QStringLiteral("Neuer Datensatz")});
        antworten->antworten = {ui::vbNo};
        auto* flaeche = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Wohnung.Wohnfläche"));
        seiteZeigen(fenster, flaeche);
        QTest::mouseClick(flaeche, Qt::LeftButton);
        QTest::keyClick(flaeche, Qt::Key_L, Qt::AltModifier);
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Möchten Sie die aktuelle Wohnung")));
        fenster.close();
    }
    // A fixed band is not written.
    ASSERT_TRUE(QFile::remove(datei));
    programm().ProgrammOptionen.IconFensterFixierenAktuell = true;
    {
        Gebaeude fenster;
        zeigen(fenster);
        fenster.close();
    }
    EXPECT_FALSE(QFileInfo::exists(datei));
}

TEST_F(GebaeudeFensterTest, PrintingAnEmptyFlatListSaysSoAndOpensNoPrintDialog)
{
    ui::ScriptedScope antworten;
    drucktest::Druckdialog dialog;
    dialog.abbrechen = true;
    Gebaeude fenster;
    zeigen(fenster);
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1")), 1);   // Ahornweg: no flats
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    auto* band = fenster.findChild<QToolBar*>(QStringLiteral("band:mitb"));
    QTest::mouseClick(band->widgetForAction(fenster.tool(QStringLiteral("Listen"))), Qt::LeftButton);
    EXPECT_TRUE(dialog.basisnamen.isEmpty());
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Es sind leider keine Daten zum Ausdruck vorhanden."));
}

TEST_F(GebaeudeFensterTest, HeatingSharesAreKeptAtAHundred)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* brauchwasser = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Objekt.Brauchwasserprozent"));
    auto* heizung = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Objekt.Heizungprozent"));
    seiteZeigen(fenster, brauchwasser);
    tippen(brauchwasser, QStringLiteral("30"));
    EXPECT_EQ(heizung->Value().toDouble(), 70);   // as typed
    QTest::keyClick(brauchwasser, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Heizungprozent FROM Objekt WHERE Nr = 1")).toDouble(), 70);
    EXPECT_EQ(heizung->Value().toDouble(), 70);
    EXPECT_EQ(brauchwasser->editFeld()->text(), QStringLiteral("30 %"));
    tippen(heizung, QStringLiteral("100"));
    QTest::keyClick(heizung, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Brauchwasserprozent FROM Objekt WHERE Nr = 1")).toDouble(), 0);
    // Out of range: refused with a message, nothing stored.
    tippen(heizung, QStringLiteral("101"));
    QTest::keyClick(heizung, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT Heizungprozent FROM Objekt WHERE Nr = 1")).toDouble(), 100);
    EXPECT_BALD_EQ(antworten->meldungen.size(), size_t(1));
}

TEST_F(GebaeudeFensterTest, LetterAddressesAndAMissingStoredLetter)
{
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Reportdatei, Datum) "
                              "VALUES (1, 'W', 1, 1, 'H20260101120000.LL', #01-01-2026#)"));
    Gebaeude fenster;
    zeigen(fenster);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(6);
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
    // Letters are refused without a word: the cell shows the stored value again.
    eintippen(werte, 0, 1, QStringLiteral("abc"));
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
    EXPECT_EQ(zelle(werte, 0, 1), QStringLiteral("12,5"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt(), 1);
    // A new definition in the empty last row of the building's list.
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(1);
    auto* definitionen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_13"));
    eintippen(definitionen, 0, 0, QStringLiteral("Schliessfach"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'I' AND Bezeichnung = 'Schliessfach'")).toInt(), 1);
    EXPECT_EQ(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_15"))->rowCount(), 1);
    // A name emptied is stored as typed, without a word; the definition stays.
    zelleKlicken(definitionen, 0, 0);
    QTest::keyClick(definitionen, Qt::Key_F2);
    QApplication::processEvents();
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editor->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'I'")).toString(), QString());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'I'")).toInt(), 1);
}

// A value typed into an extra value's cell and not confirmed is the flat's value when a command,
// another flat or closing comes: written to the flat it was typed for, never dropped or moved.
TEST_F(GebaeudeFensterTest, AnExtraValueTypedAndNotConfirmedIsWrittenForItsFlat)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')"));
    // The time-dependent values' window, opened by its tool, sees the value stored.
    int beimAufruf = -1;
    Gebaeude::verbrauchsfenster().zeitUmlagen = [&](QWidget*, const QFont&, int, int) {
        beimAufruf = wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt();
    };
    struct Fall {
        const char* name;
        std::function<void(Gebaeude&)> tun;
    };
    const Fall faelle[] = {
        {"F9 Neu", [](Gebaeude&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); }},
        {"Klick auf Schlüssel",
         [](Gebaeude& f) {
             auto* band = f.findChild<QToolBar*>(QStringLiteral("band:mitb"));
             QTest::mouseClick(band->widgetForAction(f.tool(QStringLiteral("Schlüssel"))), Qt::LeftButton);
         }},
        {"andere Wohnung", [](Gebaeude& f) { listenKlicken(f.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2")), 1); }},
        {"Schließen", [](Gebaeude& f) { f.close(); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ausfuehren(QStringLiteral("DELETE FROM ZusatzwerteWohnung"));
        ausfuehren(QStringLiteral("DELETE FROM Wohnung WHERE Nr > 2"));
        Gebaeude fenster;
        zeigen(fenster);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
        auto* werte = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_14"));
        ASSERT_EQ(werte->rowCount(), 1);
        zelleKlicken(werte, 0, 1);
        QTest::keyClick(werte, Qt::Key_F2);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("12,5"));
        fall.tun(fenster);
        QApplication::processEvents();
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt(), 1);
        EXPECT_EQ(wert(QStringLiteral("SELECT Wert FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = 3")).toDouble(), 12.5);
    }
    EXPECT_EQ(beimAufruf, 1);
    Gebaeude::verbrauchsfenster() = {};
}

// A tool's Alt key pressed in an extra value's open cell runs the tool once, with the value typed
// stored for its flat, and types no letter into the cell.
TEST_F(GebaeudeFensterTest, AToolsAltKeyFromAnOpenExtraValueCellRunsOnceAndTypesNothing)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')"));
    int aufrufe = 0;
    double beimAufruf = -1;
    Gebaeude::grafikAnzeigen() = [&](const Grafiktabelle&, const QString&, const QString&) {
        ++aufrufe;
        beimAufruf = wert(QStringLiteral("SELECT Wert FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = 3")).toDouble();
    };
    {
        Hauptrahmen rahmen;
        auto* fenster = new Gebaeude;
        fenster->setAttribute(Qt::WA_DeleteOnClose);
        rahmen.aufnehmen(fenster);
        ASSERT_TRUE(fenster->tool(QStringLiteral("Grafik"))->isEnabled());
        fenster->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
        auto* werte = fenster->findChild<QTableWidget*>(QStringLiteral("TDBGrid3_14"));
        ASSERT_EQ(werte->rowCount(), 1);
        zelleKlicken(werte, 0, 1);
        QTest::keyClick(werte, Qt::Key_F2);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("12,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(aufrufe, 1);
        EXPECT_EQ(beimAufruf, 12.5);
        EXPECT_EQ(wert(QStringLiteral("SELECT Wert FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = 3")).toDouble(), 12.5);
        EXPECT_FALSE(zelle(werte, 0, 1).contains(u'g', Qt::CaseInsensitive)) << zelle(werte, 0, 1).toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) { EXPECT_FALSE(e->text().contains(u'g', Qt::CaseInsensitive)); }
        fenster->close();
    }
    Gebaeude::grafikAnzeigen() = nullptr;
}

TEST_F(GebaeudeFensterTest, SearchNarrowsTheFlatsAndF5PicksOne)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
    ASSERT_EQ(listenZeilen(wohnungen), 2);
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
    ASSERT_EQ(listenZeilen(wohnungen), 1);
    EXPECT_EQ(listenText(wohnungen, 0), QStringLiteral("WE 2"));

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
    // On the overview's page beside its lists: the page is one of the window's panels.
    auto* seite = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_0"))->currentWidget();
    ASSERT_EQ(seite->childAt(1, 1), nullptr);
    rechtsklick(seite, QPoint(1, 1));
    ASSERT_EQ(listenZeilen(wohnungen), 2);
    wohnungen->ansicht()->setFocus();
    QTest::keyClick(wohnungen->ansicht(), Qt::Key_F5);
    EXPECT_EQ(listenText(wohnungen, listenZeile(wohnungen)), QStringLiteral("WE 2"));
    EXPECT_EQ(fenster.aktuelleWohnungNr(), 2);
    gridkit::diensteZuruecksetzen();
}

// The flat list on the grid framework: a header click sorts (and the overview follows), the
// filter bar narrows the list, and the sort is kept in the stored layout for the next window.
TEST_F(GebaeudeFensterTest, FlatListSortsByHeaderAndFiltersByTheFilterBar)
{
    ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (3, 1, '00003', 'Atelier')"));
    const auto reihenfolge = [](ui::TDBGrid* g) {
        QStringList namen;
        for (int z = 0; z < listenZeilen(g); ++z) namen << listenText(g, z);
        return namen;
    };
    {
        Gebaeude fenster;
        zeigen(fenster);
        auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
        EXPECT_EQ(reihenfolge(wohnungen), (QStringList{QStringLiteral("WE 1"), QStringLiteral("WE 2"), QStringLiteral("Atelier")}));
        ASSERT_TRUE(wohnungen->FilterBar());
        QHeaderView* kopf = wohnungen->kopf();
        const int spalte = listenSpalte(wohnungen, QStringLiteral("Suchname"));
        const auto kopfKlicken = [&] {
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(spalte) + 5, 5));
            QApplication::processEvents();
        };
        kopfKlicken();
        EXPECT_EQ(reihenfolge(wohnungen), (QStringList{QStringLiteral("Atelier"), QStringLiteral("WE 1"), QStringLiteral("WE 2")}));
        kopfKlicken();
        EXPECT_EQ(reihenfolge(wohnungen), (QStringList{QStringLiteral("WE 2"), QStringLiteral("WE 1"), QStringLiteral("Atelier")}));
        // The overview lists the flats in the flat list's order.
        auto* eigentuemer = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"));
        ASSERT_EQ(eigentuemer->rowCount(), 3);
        EXPECT_EQ(zelle(eigentuemer, 0, 0), QStringLiteral("WE 2"));
        // The filter bar: flats whose name starts with "WE"; the current flat follows the list.
        QLineEdit* filter = wohnungen->filterFeld(spalte);
        ASSERT_NE(filter, nullptr);
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WE"));
        QTest::qWait(30);
        EXPECT_EQ(reihenfolge(wohnungen), (QStringList{QStringLiteral("WE 2"), QStringLiteral("WE 1")}));
        EXPECT_EQ(fenster.aktuelleWohnungNr(), 1);   // the flat shown stays
        EXPECT_EQ(eigentuemer->rowCount(), 3);   // the overview covers the whole building
        listenKlicken(wohnungen, 0);
        EXPECT_EQ(fenster.aktuelleWohnungNr(), 2);
        EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.Suchname"))->text(), QStringLiteral("WE 2"));
    }
    // The next window opens with the sort of the stored layout.
    Gebaeude fenster;
    zeigen(fenster);
    EXPECT_EQ(reihenfolge(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"))),
              (QStringList{QStringLiteral("WE 2"), QStringLiteral("WE 1"), QStringLiteral("Atelier")}));
}

// The window's own pop-up: its 16 entries, the tab pictures' size kept for the next window, the
// tool band hidden and shown, a new record through "Neu"'s own pop-up.
TEST_F(GebaeudeFensterTest, WindowPopUpSwitchesTabPicturesAndToolBand)
{
    QList<QStringList> gezeigt;
    QList<int> antworten;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString&, int, int, int) {
        gezeigt << e;
        return antworten.isEmpty() ? 0 : antworten.takeFirst();
    };
    // On the main tab strip, as the window's menu belongs to its tab strips and panels.
    const auto reiter = [](Gebaeude& w) {
        QTabBar* leiste = w.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();
        rechtsklick(leiste, leiste->tabRect(0).center());
    };
    {
        Gebaeude fenster;
        zeigen(fenster);
        auto* tabs = fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
        EXPECT_EQ(tabs->iconSize(), QSize(32, 32));
        EXPECT_FALSE(tabs->tabIcon(1).isNull());   // "Haus32.ICO"
        EXPECT_EQ(tabs->tabToolTip(2), QStringLiteral("Daten für die gewählte Wohnung"));
        EXPECT_EQ(fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->tabToolTip(5), QStringLiteral("Sonstige Angaben zur aktuellen Wohnung"));
        reiter(fenster);
        ASSERT_EQ(gezeigt.size(), 1);
        EXPECT_EQ(gezeigt[0], (QStringList{QStringLiteral("Drucken;Drucken;"), QString(), QString(), QStringLiteral("Suchmenü aufrufen;Suchen"),
                                           QStringLiteral("Suche ausschalten"), QString(), QString(),
                                           QStringLiteral("Neuen Datensatz erstellen;Neu"), QString(),
                                           QStringLiteral("Aktuellen Datensatz löschen;Löschen;"), QString(),
                                           QStringLiteral("Karteisymbole in groß anzeigen;;;1"), QStringLiteral("Symbolleiste ausblenden;;;0"),
                                           QString(), QString(), QStringLiteral("Zurück;Ende")}));
        antworten = {12};
        reiter(fenster);
        EXPECT_EQ(tabs->iconSize(), QSize(16, 16));
        EXPECT_EQ(fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->iconSize(), QSize(16, 16));
        antworten = {13};
        reiter(fenster);
        EXPECT_FALSE(fenster.findChild<QToolBar*>(QStringLiteral("band:mitb"))->isVisible());
        EXPECT_TRUE(gezeigt.back()[12].endsWith(QStringLiteral(";0")));
        antworten = {13};
        reiter(fenster);
        EXPECT_TRUE(gezeigt.back()[12].endsWith(QStringLiteral(";1")));
        EXPECT_TRUE(fenster.findChild<QToolBar*>(QStringLiteral("band:mitb"))->isVisible());
        // "Neuen Datensatz erstellen" is the tool "Neu": its own pop-up, here cancelled.
        antworten = {8, 4};
        reiter(fenster);
        EXPECT_EQ(gezeigt.back().value(3), QStringLiteral("Abbruch;Ende"));
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Wohnung")).toInt(), 2);
        fenster.close();
    }
    // Closed with small pictures, opened with small pictures; without buildings and with the
    // delete lock printing and deleting are locked.
    ausfuehren(QStringLiteral("DELETE FROM Wohnung"));
    ausfuehren(QStringLiteral("DELETE FROM Objekt"));
    programm().ProgrammOptionen.LoeschsperreStammdaten = true;
    Gebaeude fenster;
    zeigen(fenster);
    EXPECT_EQ(fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->iconSize(), QSize(16, 16));
    reiter(fenster);
    EXPECT_EQ(gezeigt.back()[0], QStringLiteral("Drucken;Drucken;1"));
    EXPECT_EQ(gezeigt.back()[9], QStringLiteral("Aktuellen Datensatz löschen;Löschen;1"));
    EXPECT_EQ(gezeigt.back()[11], QStringLiteral("Karteisymbole in groß anzeigen;;;"));
    programm().ProgrammOptionen.LoeschsperreStammdaten = false;
    gridkit::diensteZuruecksetzen();
}

// A right click on the building list or the flat list, on a row, below the rows or on the
// heading, opens the list's own table pop-up, never the window's; the list then has the focus.
// A detail list's heading opens its table pop-up too.
TEST_F(GebaeudeFensterTest, ARightClickOnAListOpensItsTablePopUp)
{
    QStringList titel;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        titel << (t.isEmpty() ? e.value(0) : t);
        return 0;
    };
    Gebaeude fenster;
    zeigen(fenster);
    enum Stelle { Zeile, Leer, Kopf };
    for (const char* name : {"TDBGrid1", "TDBGrid2"}) {
        auto* liste = fenster.findChild<ui::TDBGrid*>(QString::fromLatin1(name));
        ASSERT_NE(liste, nullptr);
        QTableView* v = liste->ansicht();
        ASSERT_EQ(listenZeilen(liste), 2);
        const int spalte = listenSpalte(liste, QStringLiteral("Suchname"));
        for (Stelle stelle : {Zeile, Leer, Kopf}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(int(stelle)));
            titel.clear();
            if (stelle == Kopf) {
                QHeaderView* kopf = liste->kopf();
                rechtsklick(kopf->viewport(), QPoint(kopf->sectionViewportPosition(spalte) + 5, 4));
            } else {
                const QPoint p = stelle == Zeile ? v->visualRect(v->model()->index(0, spalte)).center() : QPoint(10, v->viewport()->height() - 3);
                ASSERT_EQ(v->rowAt(p.y()) < 0, stelle == Leer);
                rechtsklick(v->viewport(), p);
            }
            EXPECT_EQ(titel, QStringList({"Tabellen-Funktionen"}));
            EXPECT_TRUE(liste->isAncestorOf(QApplication::focusWidget()));
        }
    }
    // A detail list's heading belongs to that list as well.
    auto* eigentuemer = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_0"));
    ASSERT_TRUE(eigentuemer && eigentuemer->isVisible());
    titel.clear();
    rechtsklick(eigentuemer->horizontalHeader()->viewport(), QPoint(10, 4));
    EXPECT_EQ(titel, QStringList({"Tabellen-Funktionen"}));
    gridkit::diensteZuruecksetzen();
}

// The list column's width and the building list's height come from the settings file in percent
// of the panel; a value outside 5 to 70 gives 25 and 30; a splitter the user drags is kept.
TEST_F(GebaeudeFensterTest, SplitterSharesAreReadAndKept)
{
    struct Fall {
        const char* breite;
        const char* hoehe;
        int spalte, zeile;   // percent expected
    };
    const Fall faelle[] = {{"40", "80", 40, 30}, {"3", "20", 25, 20}, {"71", "", 25, -1}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.breite);
        INISchreiben(QString(), QStringLiteral("GebäudeMaske"), QStringLiteral("SuchlisteBreite"), QString::fromUtf8(f.breite));
        INISchreiben(QString(), QStringLiteral("GebäudeMaske"), QStringLiteral("SuchlisteHöhe"), QString::fromUtf8(f.hoehe));
        Gebaeude fenster;
        zeigen(fenster);
        auto* teiler = fenster.findChild<QSplitter*>(QStringLiteral("C1Elastic1_0"));
        auto* listen = fenster.findChild<QSplitter*>(QStringLiteral("C1Elastic1_0_Listen"));
        EXPECT_NEAR(100.0 * teiler->sizes()[0] / teiler->width(), f.spalte, 1.5);
        if (f.zeile > 0) {
            EXPECT_NEAR(100.0 * listen->sizes()[0] / listen->height(), f.zeile, 1.5);
        }
    }
    // Dragged by the user: the new share is written.
    Gebaeude fenster;
    zeigen(fenster);
    auto* teiler = fenster.findChild<QSplitter*>(QStringLiteral("C1Elastic1_0"));
    QSplitterHandle* griff = teiler->handle(1);
    const QPoint mitte(griff->width() / 2, griff->height() / 2);
    QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
    QTest::mouseMove(griff, mitte + QPoint(60, 0));
    QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte + QPoint(60, 0));
    const double gespeichert = INILesen(QString(), QStringLiteral("GebäudeMaske"), QStringLiteral("SuchlisteBreite"), QString()).toDouble();
    EXPECT_NEAR(gespeichert, 100.0 * teiler->sizes()[0] / teiler->width(), 0.5);
    EXPECT_GT(gespeichert, 30);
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

TEST_F(GebaeudeFensterTest, LetterHistorySearchesByTheRemarkAndGoesOnlyByDelWithAModifier)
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
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(6);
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

    // A letter history goes without a question: Del alone keeps it, with Shift, Ctrl or Alt it goes.
    const auto anzahl = [&] { return wert(QStringLiteral("SELECT COUNT(*) FROM Briefhistorie WHERE WohnungNr = 1")).toInt(); };
    const int vorher = anzahl();
    historie->setCurrentCell(0, 0);
    QTest::keyClick(historie, Qt::Key_Delete);
    EXPECT_EQ(anzahl(), vorher);
    int geloescht = 0;
    for (const Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        historie->setCurrentCell(0, 0);
        QTest::keyClick(historie, Qt::Key_Delete, m);
        EXPECT_EQ(anzahl(), vorher - ++geloescht) << m;
    }
    // The last one gone, there is nothing to output again.
    auto* erneut = fenster.findChild<QPushButton*>(QStringLiteral("Command1_18"));
    ASSERT_EQ(historie->rowCount(), 1);
    EXPECT_TRUE(erneut->isEnabled());
    QTest::keyClick(historie, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(historie->rowCount(), 0);
    EXPECT_FALSE(erneut->isEnabled());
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

// Without a stored place the change of occupancy takes 80 % and the increase assistant 90 % of
// the main window, centred over it; with "ModaleFensterPositionen" the next one opens where the
// user left the last.
TEST_F(GebaeudeFensterTest, DialogsOpenAtTheirShareOfTheMainWindow)
{
    QWidget haupt;
    haupt.setGeometry(100, 80, 1600, 1000);
    haupt.show();
    gridkit::dienste().hauptfenster = [&haupt] { return &haupt; };
    const QRect h = haupt.frameGeometry();
    const QFont schrift(QStringLiteral("DejaVu Sans"), 9);
    for (const bool gemerkt : {false, true}) {
        SCOPED_TRACE(gemerkt);
        programm().ProgrammOptionen.ModaleFensterPositionen = gemerkt;
        gebaeude::BelegungsWechsel wechsel;
        wechsel.Daten(1, schrift, QStringLiteral("Hausgeld"), 7);
        gebaeude::MietAssistent assistent;
        assistent.Daten(schrift, 1, 1, true);
        for (const auto& [d, prozent] : {std::pair<QDialog*, int>{&wechsel, 80}, std::pair<QDialog*, int>{&assistent, 90}}) {
            SCOPED_TRACE(prozent);
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            if (!gemerkt) {
                EXPECT_EQ(d->size(), QSize(h.width() * prozent / 100, h.height() * prozent / 100));
                EXPECT_LE((d->frameGeometry().center() - h.center()).manhattanLength(), 8);
            } else {
                EXPECT_EQ(d->geometry(), QRect(40 + prozent, 30, 1350, 850));
            }
            if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty() && !gemerkt)
                d->grab().save(QDir(fotos).filePath(d->objectName() + QStringLiteral(".png")));
            // The user moves it and closes it with Esc.
            d->setGeometry(40 + prozent, 30, 1350, 850);
            QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        }
    }
    programm().ProgrammOptionen.ModaleFensterPositionen = false;
    gridkit::dienste().hauptfenster = nullptr;
}

// A change date before the day after the newest start is refused as the date input is left,
// with the range message; the input keeps the focus and the calendar never goes before it.
TEST_F(GebaeudeFensterTest, AChangeDateBeforeTheMinimumIsRefusedWhenLeft)
{
    const auto boxen = echteModalschleife(*antworten);
    gebaeude::BelegungsWechsel wechsel;
    wechsel.Daten(1, QFont(QStringLiteral("DejaVu Sans"), 9), QStringLiteral("Hausgeld"), 7);
    zeigen(wechsel);
    auto* datum = wechsel.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    auto* kalender = wechsel.findChild<QCalendarWidget*>(QStringLiteral("TDBCalendar1"));
    ASSERT_EQ(datum->MinDate(), tag(2, 1, 2026));   // the newest row starts on 1.1.2026
    QTest::mouseClick(datum, Qt::LeftButton);
    tippen(datum, QStringLiteral("31.12.2025"));
    QTest::keyClick(datum, Qt::Key_Tab);
    ASSERT_BALD(boxen->gezeigt == 1 && boxen->offen == 0
                && (QApplication::focusWidget() == datum || QApplication::focusWidget() == datum->editFeld()));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")))
        << antworten->meldungen[0].text.toStdString();
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Minimalwert: 02.01.2026"))) << antworten->meldungen[0].text.toStdString();
    EXPECT_GE(kalender->selectedDate(), tag(2, 1, 2026));
    // Corrected, the input lets the focus go and the calendar follows.
    tippen(datum, QStringLiteral("02.01.2026"));
    QTest::keyClick(datum, Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_EQ(boxen->gezeigt, 1);
    EXPECT_EQ(kalender->selectedDate(), tag(2, 1, 2026));
}

// Both letter histories show date, remark, addressee, category and author: the flat's names the
// person, the building's the group the letter went to.
TEST_F(GebaeudeFensterTest, LetterHistoriesShowTheirAddressees)
{
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Bemerkung, Kategorie, Verfasser, Datum) "
                              "VALUES (1, 'W', 1, 1, 'Mahnung', 'OP', 'Sommer', #03/02/2026#)"));
    ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, GebäudeNr, Bemerkung, Kategorie, Verfasser, Datum) "
                              "VALUES (2, 'E', 1, 'Einladung', 'ETV', 'Krause', #03/01/2026#)"));
    Gebaeude fenster;
    zeigen(fenster);
    const QStringList spalten{QStringLiteral("Datum"), QStringLiteral("Bemerkung"), QStringLiteral("Adressat"), QStringLiteral("Kategorie"),
                              QStringLiteral("Verfasser")};
    for (const auto& [name, zeile] :
         {std::pair{"TDBGrid3_18", QStringList{"02.03.2026", "Mahnung", "Berger", "OP", "Sommer"}},
          std::pair{"TDBGrid3_19", QStringList{"01.03.2026", "Einladung", "Eigentümer", "ETV", "Krause"}}}) {
        SCOPED_TRACE(name);
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(name));
        ASSERT_EQ(g->columnCount(), 5);
        QStringList kopf, werte;
        for (int s = 0; s < 5; ++s) {
            kopf << g->horizontalHeaderItem(s)->text();
            werte << zelle(g, 0, s);
        }
        EXPECT_EQ(kopf, spalten);
        EXPECT_EQ(werte, zeile);
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty()) {
            seiteZeigen(fenster, g);
            fenster.grab().save(QDir(fotos).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
        }
    }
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
        // The key list prints its flats' names, which it shows in a fixed column of their own.
        {"TDBGrid3_21_fest", 0, 2, "Gebäude: Lindenstraße", "tabelle_schluessel.txt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grid);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(f.tab);
        fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab2_%1").arg(f.tab))->setCurrentIndex(f.seite);
        auto* ansicht = fenster.findChild<QTableView*>(QString::fromUtf8(f.grid));
        ASSERT_TRUE(ansicht && ansicht->isVisible());
        auto* g = qobject_cast<QTableWidget*>(ansicht);
        if (!g) g = fenster.findChild<QTableWidget*>(QString::fromUtf8(f.grid).remove(QStringLiteral("_fest")));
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
        rechtsklick(ansicht->viewport(), QPoint(10, 10));
        EXPECT_EQ(titel, QString::fromUtf8(f.titel));
        if (f.datei) {
            EXPECT_TRUE(gleichGoldenerDatei(seiten, testpfade::quelle(u"/tests/gebaeude/window/erwartet/") + QString::fromUtf8(f.datei)));
        }
        EXPECT_EQ(fenster.focusWidget(), g);
    }
    gridkit::diensteZuruecksetzen();
    programm().ReportAusgabeDatum = ausgabe;
}


// A record made or renamed under a list filter it does not match stays in the list and current:
// what the user types next goes into it, and into no other record.
TEST_F(GebaeudeFensterTest, ARecordMadeOrRenamedUnderAFilterKeepsWhatIsTyped)
{
    ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, Wohnfläche) VALUES (3, 1, '00003', 'Atelier', 40)"));
    int antwort = 2;
    gridkit::dienste().popupAuswahl = [&](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return antwort; };
    const auto filtern = [](ui::TDBGrid* g, const QString& text) {
        QLineEdit* filter = g->filterFeld(listenSpalte(g, QStringLiteral("Suchname")));
        ASSERT_NE(filter, nullptr);
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::qWait(30);
    };
    const auto eingeben = [](Gebaeude& f, const QString& name, const QString& text) {
        auto* feld = f.findChild<QLineEdit*>(name);
        ASSERT_NE(feld, nullptr) << name.toStdString();
        tippen(feld, text);
        QTest::keyClick(feld, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const auto wohnung = [this](int nr) {
        return wert(QStringLiteral("SELECT WohnungNr & '|' & Suchname & '|' & Wohnfläche FROM Wohnung WHERE Nr = %1").arg(nr)).toString();
    };
    {
        Gebaeude fenster;
        zeigen(fenster);
        auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
        filtern(wohnungen, QStringLiteral("WE"));
        ASSERT_EQ(listenZeilen(wohnungen), 2);
        listenKlicken(wohnungen, 1);
        // A new flat: it has no name, so the filter would not take it.
        QTest::keyClick(&fenster, Qt::Key_F9);
        EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
        const int neu = fenster.aktuelleWohnungNr();
        EXPECT_EQ(neu, 4);
        EXPECT_EQ(listenZeilen(wohnungen), 3);
        EXPECT_EQ(listenText(wohnungen, listenZeile(wohnungen), QStringLiteral("WohnungNr")), QStringLiteral("00004"));
        EXPECT_EQ(fenster.findChild<QLineEdit*>(QStringLiteral("Wohnung.WohnungNr"))->text(), QStringLiteral("00004"));
        eingeben(fenster, QStringLiteral("Wohnung.WohnungNr"), QStringLiteral("00010"));
        eingeben(fenster, QStringLiteral("Wohnung.Suchname"), QStringLiteral("Neubau 10"));
        EXPECT_EQ(fenster.aktuelleWohnungNr(), neu);
        EXPECT_EQ(listenText(wohnungen, listenZeile(wohnungen)), QStringLiteral("Neubau 10"));
        EXPECT_EQ(wohnung(neu), QStringLiteral("00010|Neubau 10|"));
        EXPECT_EQ(wohnung(1), QStringLiteral("00001|WE 1|80"));
        EXPECT_EQ(wohnung(2), QStringLiteral("00002|WE 2|60"));
        EXPECT_EQ(wohnung(3), QStringLiteral("00003|Atelier|40"));
        // A rename out of the filter: the flat stays current, the next field goes into it.
        listenKlicken(wohnungen, 0);
        const int erste = fenster.aktuelleWohnungNr();
        ASSERT_GT(erste, 0);
        const QString vorher = wohnung(erste == 1 ? 2 : 1);
        eingeben(fenster, QStringLiteral("Wohnung.Suchname"), QStringLiteral("Laden"));
        EXPECT_EQ(fenster.aktuelleWohnungNr(), erste);
        EXPECT_EQ(listenText(wohnungen, listenZeile(wohnungen)), QStringLiteral("Laden"));
        auto* flaeche = fenster.findChild<ui::TDBNumber*>(QStringLiteral("Wohnung.Wohnfläche"));
        tippen(flaeche, QStringLiteral("55"));
        QTest::keyClick(flaeche, Qt::Key_Tab);
        EXPECT_EQ(wohnung(erste), QStringLiteral("%1|Laden|55").arg(erste == 1 ? QStringLiteral("00001") : QStringLiteral("00002")));
        EXPECT_EQ(wohnung(erste == 1 ? 2 : 1), vorher);
        EXPECT_EQ(wohnung(neu), QStringLiteral("00010|Neubau 10|"));
        EXPECT_EQ(wohnung(3), QStringLiteral("00003|Atelier|40"));
        // Read again (the filter changed by the user), the list holds what its filter takes.
        filtern(wohnungen, QStringLiteral(" "));
        EXPECT_EQ(listenZeilen(wohnungen), 1);
    }
    // A new building under a building filter.
    antwort = 1;
    Gebaeude fenster;
    zeigen(fenster);
    auto* haeuser = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    filtern(haeuser, QStringLiteral("Lind"));
    ASSERT_EQ(listenZeilen(haeuser), 1);
    QTest::keyClick(&fenster, Qt::Key_F9);
    EXPECT_EQ(fenster.aktuelleObjektNr(), 3);
    EXPECT_EQ(listenZeilen(haeuser), 2);
    auto* nummer = fenster.findChild<QLineEdit*>(QStringLiteral("Objekt.GebäudeNr"));
    EXPECT_EQ(QApplication::focusWidget(), nummer);
    EXPECT_EQ(nummer->text(), QStringLiteral("00003"));
    eingeben(fenster, QStringLiteral("Objekt.GebäudeNr"), QStringLiteral("00007"));
    eingeben(fenster, QStringLiteral("Objekt.Suchname"), QStringLiteral("Birkenweg"));
    EXPECT_EQ(fenster.aktuelleObjektNr(), 3);
    const auto haus = [this](int nr) {
        return wert(QStringLiteral("SELECT GebäudeNr & '|' & Suchname FROM Objekt WHERE Nr = %1").arg(nr)).toString();
    };
    EXPECT_EQ(haus(3), QStringLiteral("00007|Birkenweg"));
    EXPECT_EQ(haus(1), QStringLiteral("00001|Lindenstraße"));
    EXPECT_EQ(haus(2), QStringLiteral("00002|Ahornweg"));
    gridkit::diensteZuruecksetzen();
}

// Under a list filter, a new flat, a flat renamed out of the filter and a new building take every
// field typed in its own column, whether the user goes on with Tab, Enter or a click on the next
// field.
TEST_F(GebaeudeFensterTest, UnderAFilterEveryTypedFieldKeepsItsColumn)
{
    enum Weiter { Tab, Enter, Klick };
    int antwort = 2;
    gridkit::dienste().popupAuswahl = [&](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return antwort; };
    const auto filtern = [](ui::TDBGrid* g, const QString& text) {
        QLineEdit* filter = g->filterFeld(listenSpalte(g, QStringLiteral("Suchname")));
        ASSERT_NE(filter, nullptr);
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::qWait(30);
        g->setFilterActive(false);
    };
    // The first field typed into where the window put the focus, the others reached by `w`.
    const auto eingeben = [](Gebaeude& f, Weiter w, const QStringList& felder, const QStringList& texte) {
        for (int i = 0; i < felder.size(); ++i) {
            QWidget* feld = f.findChild<QWidget*>(felder[i]);
            ASSERT_NE(feld, nullptr) << felder[i].toStdString();
            if (i == 0) {
                tippen(feld, texte[i]);
            } else {
                if (w == Tab) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                } else if (w == Enter) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                } else {
                    seiteZeigen(f, feld);
                    QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
                }
                QApplication::processEvents();
                EXPECT_TRUE(QApplication::focusWidget() == feld || feld->isAncestorOf(QApplication::focusWidget()))
                    << felder[i].toStdString();
                QTest::keyClicks(QApplication::focusWidget(), texte[i]);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    const auto wohnung = [this](int nr) {
        return wert(QStringLiteral("SELECT WohnungNr & '|' & Suchname & '|' & [Lage im Objekt] & '|' & Wohnfläche & '|' & Heizfläche "
                                   "FROM Wohnung WHERE Nr = %1")
                        .arg(nr))
            .toString();
    };
    const auto haus = [this](int nr) {
        return wert(QStringLiteral("SELECT GebäudeNr & '|' & Suchname & '|' & Strasse & '|' & PLZ FROM Objekt WHERE Nr = %1").arg(nr))
            .toString();
    };
    for (const auto& [name, w] : {std::pair{"Tab", Tab}, std::pair{"Enter", Enter}, std::pair{"Klick", Klick}}) {
        SCOPED_TRACE(name);
        ausfuehren(QStringLiteral("DELETE FROM Wohnung WHERE Nr > 2"));
        ausfuehren(QStringLiteral("DELETE FROM Objekt WHERE Nr > 2"));
        ausfuehren(QStringLiteral("UPDATE Wohnung SET Suchname = 'WE ' & Nr, [Lage im Objekt] = Null, Wohnfläche = Null"));
        {
            antwort = 2;
            Gebaeude fenster;
            zeigen(fenster);
            auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
            filtern(wohnungen, QStringLiteral("WE"));
            ASSERT_EQ(listenZeilen(wohnungen), 2);
            QTest::keyClick(&fenster, Qt::Key_F9);
            const int neu = fenster.aktuelleWohnungNr();
            ASSERT_GT(neu, 2);
            eingeben(fenster, w, {"Wohnung.WohnungNr", "Wohnung.Suchname", "Wohnung.Lage im Objekt", "Wohnung.Wohnfläche"},
                     {"00010", "Neubau 10", "EG links", "72"});
            EXPECT_EQ(fenster.aktuelleWohnungNr(), neu);
            EXPECT_EQ(wohnung(neu), QStringLiteral("00010|Neubau 10|EG links|72|"));
            EXPECT_EQ(wohnung(1), QStringLiteral("00001|WE 1|||"));
            EXPECT_EQ(wohnung(2), QStringLiteral("00002|WE 2|||"));
            // Renamed out of the filter.
            listenKlicken(wohnungen, 0);
            ASSERT_EQ(fenster.aktuelleWohnungNr(), 1);
            eingeben(fenster, w, {"Wohnung.Suchname", "Wohnung.Lage im Objekt", "Wohnung.Wohnfläche"}, {"Laden", "Hof", "55"});
            EXPECT_EQ(fenster.aktuelleWohnungNr(), 1);
            EXPECT_EQ(wohnung(1), QStringLiteral("00001|Laden|Hof|55|"));
            EXPECT_EQ(wohnung(2), QStringLiteral("00002|WE 2|||"));
            EXPECT_EQ(wohnung(neu), QStringLiteral("00010|Neubau 10|EG links|72|"));
        }
        antwort = 1;
        Gebaeude fenster;
        zeigen(fenster);
        auto* haeuser = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
        filtern(haeuser, QStringLiteral("Lind"));
        ASSERT_EQ(listenZeilen(haeuser), 1);
        QTest::keyClick(&fenster, Qt::Key_F9);
        const int neu = fenster.aktuelleObjektNr();
        ASSERT_GT(neu, 2);
        eingeben(fenster, w, {"Objekt.GebäudeNr", "Objekt.Suchname", "Objekt.Strasse", "Objekt.PLZ"}, {"00007", "Birkenweg", "Am Hang 3", "34117"});
        EXPECT_EQ(fenster.aktuelleObjektNr(), neu);
        EXPECT_EQ(haus(neu), QStringLiteral("00007|Birkenweg|Am Hang 3|34117"));
        EXPECT_EQ(haus(1), QStringLiteral("00001|Lindenstraße||"));
        EXPECT_EQ(haus(2), QStringLiteral("00002|Ahornweg||"));
    }
    gridkit::diensteZuruecksetzen();
}

// The increase letter writes history rows: both letter histories show them when the assistant
// closes, without a move to another flat.
TEST_F(GebaeudeFensterTest, LetterHistoriesAreReadAgainAfterTheIncreaseAssistant)
{
    Gebaeude fenster;
    zeigen(fenster);
    auto* wohnungsHistorie = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_18"));
    auto* hausHistorie = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_19"));
    ASSERT_EQ(wohnungsHistorie->rowCount(), 0);
    ASSERT_EQ(hausHistorie->rowCount(), 0);
    Gebaeude::setDialogAusfuehren([&](QDialog*) {
        ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Bemerkung, Datum) "
                                  "VALUES (1, 'W', %1, 1, 'Erhöhungsschreiben', #07/01/2026#)")
                       .arg(fenster.aktuelleWohnungNr()));
        ausfuehren(QStringLiteral("INSERT INTO Briefhistorie (Nr, HistorieArt, GebäudeNr, Bemerkung, Datum) "
                                  "VALUES (2, 'M', %1, 'Erhöhungsschreiben', #07/01/2026#)")
                       .arg(fenster.aktuelleObjektNr()));
        return int(QDialog::Accepted);
    });
    fenster.befehl(QStringLiteral("Erhöhen"));
    Gebaeude::setDialogAusfuehren([](QDialog* d) { return d->exec(); });
    ASSERT_EQ(wohnungsHistorie->rowCount(), 1);
    EXPECT_EQ(zelle(wohnungsHistorie, 0, 1), QStringLiteral("Erhöhungsschreiben"));
    ASSERT_EQ(hausHistorie->rowCount(), 1);
    EXPECT_EQ(zelle(hausHistorie, 0, 1), QStringLiteral("Erhöhungsschreiben"));
    EXPECT_TRUE(fenster.findChild<QPushButton*>(QStringLiteral("Command1_18"))->isEnabled());
}

// The chart lists the flats in the flat list's order.
TEST_F(GebaeudeFensterTest, ChartFollowsTheFlatListsSort)
{
    Grafiktabelle gezeigt;
    Gebaeude::grafikAnzeigen() = [&](const Grafiktabelle& t, const QString&, const QString&) { gezeigt = t; };
    {
        Gebaeude fenster;
        zeigen(fenster);
        auto* wohnungen = fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
        QHeaderView* kopf = wohnungen->kopf();
        const int spalte = listenSpalte(wohnungen, QStringLiteral("Suchname"));
        for (int i = 0; i < 2; ++i) {   // ascending, then descending
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(spalte) + 5, 5));
            QApplication::processEvents();
        }
        ASSERT_EQ(listenText(wohnungen, 0), QStringLiteral("WE 2"));
        QTest::keyClick(&fenster, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(gezeigt.wohnungen, (QStringList{QStringLiteral("WE 2"), QStringLiteral("WE 1")}));
        const int hausgeld = int(gezeigt.werte.indexOf(QStringLiteral("Hausgeld")));
        ASSERT_GE(hausgeld, 0);
        EXPECT_EQ(gezeigt.zahlen[hausgeld], (QList<double>{120, 100}));
    }
    Gebaeude::grafikAnzeigen() = nullptr;
}

// Deleting a free allocation key asks in its own words, Yes as the default.
TEST_F(GebaeudeFensterTest, DeletingAFreeKeyAsksWithYesAsDefault)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')"));
    ausfuehren(QStringLiteral("INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (3, 1, 2)"));
    Gebaeude fenster;
    zeigen(fenster);
    auto* definitionen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_12"));
    seiteZeigen(fenster, definitionen);
    zelleKlicken(definitionen, 0, 0);
    // Del alone is the grid's own key: it deletes nothing and asks nothing.
    QTest::keyClick(definitionen, Qt::Key_Delete);
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte")).toInt(), 1);
    for (const int antwort : {ui::vbNo, ui::vbYes}) {
        antworten->antworten = {antwort};
        QTest::keyClick(definitionen, Qt::Key_Delete, antwort == ui::vbNo ? Qt::ShiftModifier : Qt::ControlModifier);
        ASSERT_FALSE(antworten->meldungen.empty());
        const ui::Meldung& m = antworten->meldungen.back();
        EXPECT_EQ(m.text, QStringLiteral("Möchten Sie die Zusatzwerte: Kabel für alle Wohnungen löschen?"));
        EXPECT_EQ(m.buttonSet(), ui::vbYesNo);
        EXPECT_EQ(m.icon(), ui::vbQuestion);
        EXPECT_EQ(m.defaultButton(), ui::vbDefaultButton1);
        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte")).toInt(), antwort == ui::vbNo ? 1 : 0);
    }
}

// A click on a row selector of the free keys or infos selects the row, and a plain Del takes the
// selected definitions, each after its question; a cell that is merely current is no selected
// row. The letter histories keep their rows on a plain Del, selected or not: a letter goes only by
// Del with Shift, Ctrl or Alt, since it goes without a question.
TEST_F(GebaeudeFensterTest, APlainDelTakesTheDefinitionsSelectedByTheirRowSelectorsButNoLetter)
{
    for (const char* s : {"INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')",
                          "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (4, 'Lift', 'U')",
                          "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (5, 'Garten', 'U')",
                          "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (6, 'Schlüssel', 'I')",
                          "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (7, 'Keller', 'I')",
                          "INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Wert) VALUES (3, 1, 2)",
                          "INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, Bemerkung, Datum) VALUES (1, 'W', 1, 1, 'Mahnung', #03/02/2026#)",
                          "INSERT INTO Briefhistorie (Nr, HistorieArt, GebäudeNr, Bemerkung, Datum) VALUES (2, 'E', 1, 'Einladung', #03/01/2026#)"})
        ausfuehren(QString::fromUtf8(s));
    Gebaeude fenster;
    zeigen(fenster);
    const struct {
        const char* grid;
        QList<int> gewaehlt;       // rows selected by their row selectors (the second with Ctrl); none: a cell clicked
        std::vector<int> antworten;
        QStringList fragen;        // the names asked about
        const char* zaehlen;
        int vorher, nachher;
    } faelle[] = {
        {"TDBGrid3_12", {0, 2}, {ui::vbYes, ui::vbNo}, {"Kabel", "Garten"}, "SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'U'", 3, 2},
        {"TDBGrid3_12", {}, {}, {}, "SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'U'", 2, 2},
        {"TDBGrid3_13", {1}, {ui::vbYes}, {"Keller"}, "SELECT COUNT(*) FROM Zusatzwerte WHERE Art = 'I'", 2, 1},
        {"TDBGrid3_18", {0}, {}, {}, "SELECT COUNT(*) FROM Briefhistorie", 2, 2},
        {"TDBGrid3_19", {0}, {}, {}, "SELECT COUNT(*) FROM Briefhistorie", 2, 2},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.grid << " " << f.gewaehlt.size());
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(f.grid));
        ASSERT_NE(g, nullptr);
        if (QString::fromUtf8(f.grid) == u"TDBGrid3_18") {
            fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
            QApplication::processEvents();
        }
        seiteZeigen(fenster, g);
        ASSERT_EQ(wert(QString::fromUtf8(f.zaehlen)).toInt(), f.vorher);
        zelleKlicken(g, 0, 0);
        QHeaderView* kopf = g->verticalHeader();
        for (int i = 0; i < f.gewaehlt.size(); ++i)
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              QPoint(kopf->width() / 2, kopf->sectionViewportPosition(f.gewaehlt[i]) + kopf->sectionSize(f.gewaehlt[i]) / 2));
        EXPECT_EQ(ui::gewaehlteZeilen(g), f.gewaehlt);
        antworten->clear();
        antworten->antworten = f.antworten;
        QTest::keyClick(g, Qt::Key_Delete);
        QStringList gefragt;
        for (const ui::Meldung& m : antworten->meldungen) {
            EXPECT_EQ(m.buttonSet(), ui::vbYesNo);
            gefragt << m.text;
        }
        QStringList erwartet;
        for (const QString& name : f.fragen) erwartet << QStringLiteral("Möchten Sie die Zusatzwerte: ") + name + QStringLiteral(" für alle Wohnungen löschen?");
        EXPECT_EQ(gefragt, erwartet);
        EXPECT_EQ(wert(QString::fromUtf8(f.zaehlen)).toInt(), f.nachher);
    }
    // The definition that went took its flats' values; the one kept by No is listed still.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung")).toInt(), 0);
    EXPECT_EQ(zelle(fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_12")), 1, 0), QStringLiteral("Garten"));
}

// The definition that went leaves no selection behind: the row moving up into its place was never
// selected, so a second plain Del asks about nothing and takes nothing.
TEST_F(GebaeudeFensterTest, ASecondPlainDelAfterADeletionTakesNoRowMovedIntoItsPlace)
{
    for (const char* s : {"INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')",
                          "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (4, 'Lift', 'U')"})
        ausfuehren(QString::fromUtf8(s));
    Gebaeude fenster;
    zeigen(fenster);
    auto* g = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_12"));
    ASSERT_NE(g, nullptr);
    seiteZeigen(fenster, g);
    QHeaderView* kopf = g->verticalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->width() / 2, kopf->sectionViewportPosition(0) + kopf->sectionSize(0) / 2));
    ASSERT_EQ(ui::gewaehlteZeilen(g), QList<int>{0});
    antworten->clear();
    antworten->antworten = {ui::vbYes, ui::vbYes};
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    ASSERT_EQ(zelle(g, 0, 0), QStringLiteral("Lift"));
    EXPECT_TRUE(ui::gewaehlteZeilen(g).isEmpty());
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(antworten->meldungen.size(), 1u) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Zusatzwerte WHERE Nr = 4")).toInt(), 1);
}

// Typed fast by keys alone: Enter in the last column of a definition list's new row, or of a flat
// value list's last row, moves on as Tab does. Each name typed after it starts a definition of its
// own, and a figure typed after it never lands in the value just stored; Enter elsewhere leaves
// the cursor where it is.
TEST_F(GebaeudeFensterTest, EnterOnTheNewOrLastRowMovesOnAsTab)
{
    Gebaeude fenster;
    zeigen(fenster);
    // Each key to where the focus is, as the keyboard sends it: the first opens the cell's editor.
    const auto tasten = [](const QString& text) {
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);
    };
    const auto gitter = [&](const char* name) { return fenster.findChild<QTableWidget*>(QString::fromUtf8(name)); };
    const struct {
        const char* grid;
        QStringList namen;
        const char* art;
    } definitionen[] = {{"TDBGrid3_12", {"Aufzug", "Garten"}, "U"}, {"TDBGrid3_13", {"Keller", "Dachboden"}, "I"}};
    for (const auto& d : definitionen) {
        SCOPED_TRACE(d.grid);
        QTableWidget* g = gitter(d.grid);
        seiteZeigen(fenster, g);
        ASSERT_EQ(g->rowCount(), 1);
        zelleKlicken(g, 0, 0);
        for (const QString& name : d.namen) tasten(name);
        QStringList gespeichert;
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Bezeichnung FROM Zusatzwerte WHERE Art = '%1' ORDER BY Nr").arg(QString::fromUtf8(d.art)), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) gespeichert << rs.Fields(0).Value().toString();
        EXPECT_EQ(gespeichert, d.namen);
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(zelle(g, 0, 0), d.namen[0]);
        EXPECT_EQ(zelle(g, 1, 0), d.namen[1]);
        EXPECT_EQ(g->currentRow(), 2);   // the new row, for the next name
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            fenster.grab().save(QDir(fotos).filePath(QString::fromUtf8(d.grid) + QStringLiteral("_enter.png")));
        // On a stored row Enter takes the name and stays.
        zelleKlicken(g, 0, 0);
        tasten(QStringLiteral("Lift"));
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(zelle(g, 0, 0), QStringLiteral("Lift"));
    }

    // The flat's values: the last row's value taken by Enter, the cursor where Tab takes it.
    const struct {
        const char* grid;
        QString eingabe, danach;   // typed and taken by Enter; typed after it
        const char* gespeichert;
    } werte[] = {
        {"TDBGrid3_14", QStringLiteral("3"), QStringLiteral("7"), "SELECT Wert FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = "
                                                                  "(SELECT Nr FROM Zusatzwerte WHERE Bezeichnung = 'Garten')"},
        {"TDBGrid3_15", QStringLiteral("Nord"), QStringLiteral("x"), "SELECT Info FROM ZusatzwerteWohnung WHERE WohnungNr = 1 AND ZusatzwerteNr = "
                                                                     "(SELECT Nr FROM Zusatzwerte WHERE Bezeichnung = 'Dachboden')"},
    };
    for (const auto& w : werte) {
        SCOPED_TRACE(w.grid);
        QTableWidget* g = gitter(w.grid);
        seiteZeigen(fenster, g);
        ASSERT_EQ(g->rowCount(), 2);
        zelleKlicken(g, 1, 1);
        QTest::keyClick(g, Qt::Key_Tab);
        const std::pair<int, int> mitTab{g->currentRow(), g->currentColumn()};
        zelleKlicken(g, 1, 1);
        tasten(w.eingabe);
        EXPECT_EQ(wert(QString::fromUtf8(w.gespeichert)).toString(), w.eingabe);
        EXPECT_EQ((std::pair<int, int>{g->currentRow(), g->currentColumn()}), mitTab);
        tasten(w.danach);
        EXPECT_EQ(wert(QString::fromUtf8(w.gespeichert)).toString(), w.eingabe);
        EXPECT_EQ(zelle(g, 1, 1), w.eingabe);
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            fenster.grab().save(QDir(fotos).filePath(QString::fromUtf8(w.grid) + QStringLiteral("_enter.png")));
    }
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// The flat's lists of values "Umlageschlüssel" and "Zusatzinfos": the names beside the values never
// take the cell cursor, by no key, no click and no drag; the cursor stays on a value where the row
// has none left in that direction, and Tab and Enter wrap round to the first row. The highlight
// goes with the cursor.
TEST_F(GebaeudeFensterTest, TheFlatsValueListsKeepTheCursorOnTheValues)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Kabel', 'U')"));
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (4, 'Garten', 'U')"));
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (5, 'Keller', 'I')"));
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (6, 'Dachboden', 'I')"));
    Gebaeude fenster;
    zeigen(fenster);
    const struct Fall {
        const char* was;
        int zeile;   // the cursor's row before, in the value column
        std::function<void(QTableWidget*)> tun;
        int danach;  // its row after, still in the value column
    } faelle[] = {
        {"Home", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home); }, 0},
        {"End", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End); }, 0},
        {"Ctrl+Home", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"Ctrl+End", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier); }, 1},
        {"Left", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); }, 0},
        {"Right", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); }, 0},
        {"Tab", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, 1},
        {"Tab round", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, 0},
        {"Shift+Tab", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); }, 0},
        {"Enter on the last row", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, 0},
        {"click on a name", 1, [](QTableWidget* g) { zelleKlicken(g, 0, 0); }, 0},
        {"double click on a name", 0,
         [](QTableWidget* g) { QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center()); }, 1},
        {"a drag let go on a name", 1,
         [](QTableWidget* g) {
             const auto mitte = [g](int z, int s) { return g->visualRect(g->model()->index(z, s)).center(); };
             QTest::mousePress(g->viewport(), Qt::LeftButton, {}, mitte(1, 1));
             QTest::mouseMove(g->viewport(), mitte(0, 0));
             QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, mitte(0, 0));
         },
         1},
    };
    for (const char* name : {"TDBGrid3_14", "TDBGrid3_15"}) {
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(name));
        ASSERT_NE(g, nullptr);
        seiteZeigen(fenster, g);
        ASSERT_EQ(g->rowCount(), 2);
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << name << " " << f.was);
            ASSERT_EQ(zelle(g, f.zeile, 1), QString());   // Left and Right would open a value
            zelleKlicken(g, f.zeile, 1);
            ASSERT_EQ(g->currentIndex(), g->model()->index(f.zeile, 1));
            ASSERT_EQ(QApplication::focusWidget(), g);
            f.tun(g);
            EXPECT_BALD_EQ(g->currentIndex(), g->model()->index(f.danach, 1));
            EXPECT_EQ(markierung::nebenDemZeiger(g), QString());
            EXPECT_TRUE(g->hasFocus());
        }
    }
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// The change of occupancy edits the dates of the rows so far: the tenant beside them never takes
// the cell cursor, by no key and no click, and the highlight goes with the cursor.
TEST_F(GebaeudeFensterTest, TheOccupancySoFarKeepsTheCursorOnTheDates)
{
    gebaeude::BelegungsWechsel d;
    d.Daten(1, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(d);
    auto* g = d.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rowCount(), 1);
    ASSERT_EQ(zelle(g, 0, 1), QString());   // Right would open a date that is there
    ASSERT_FALSE(zelle(g, 0, 2).isEmpty());
    const struct Fall {
        const char* was;
        int spalte;   // the cursor's column before
        std::function<void(QTableWidget*)> tun;
        int danach;
    } faelle[] = {
        {"End", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End); }, 1},
        {"Ctrl+End", 0, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier); }, 1},
        {"Ctrl+Home", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"Right from Bis", 1, [](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); }, 1},
        {"click on the tenant", 0, [](QTableWidget* t) { zelleKlicken(t, 0, 2); }, 1},
        {"double click on the tenant", 0,
         [](QTableWidget* t) { QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center()); }, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        zelleKlicken(g, 0, f.spalte);
        ASSERT_EQ(g->currentIndex(), g->model()->index(0, f.spalte));
        ASSERT_EQ(QApplication::focusWidget(), g);
        f.tun(g);
        EXPECT_BALD_EQ(g->currentIndex(), g->model()->index(0, f.danach));
        EXPECT_EQ(markierung::nebenDemZeiger(g), QString());
    }
}

// Each list of extra values names itself in the status band when the user comes into it.
TEST_F(GebaeudeFensterTest, TheExtraValueListsNameThemselvesInTheStatusBand)
{
    Gebaeude fenster;
    zeigen(fenster);
    const struct {
        const char* grid;
        const char* text;
    } faelle[] = {{"TDBGrid3_12", "Bearbeitung Freie Umlageschlüssel"},
                  {"TDBGrid3_13", "Bearbeitung Freie Zusatzinfos"},
                  {"TDBGrid3_14", "Bearbeitung Umlageschlüssel"},
                  {"TDBGrid3_15", "Bearbeitung Zusatzinfos"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.grid);
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(f.grid));
        seiteZeigen(fenster, g);
        zelleKlicken(g, 0, 0);
        EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QString::fromUtf8(f.text));
    }
}

// A name of a free key or info and a flat's info text take no more than their fields hold, typed
// or pasted: what shows is what is stored, with no message and no emptied cell.
TEST_F(GebaeudeFensterTest, ExtraValueTextsTakeNoMoreThanTheirFieldsTypedOrPasted)
{
    ausfuehren(QStringLiteral("INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (6, 'Schlüssel', 'I')"));
    Gebaeude fenster;
    zeigen(fenster);
    const struct {
        const char* grid;
        int zeile, spalte, laenge;
        const char* gespeichert;   // what the client file holds of the cell
    } zellen[] = {
        {"TDBGrid3_12", 0, 0, 50, "SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' ORDER BY Nr DESC"},   // the new row
        {"TDBGrid3_13", 0, 0, 50, "SELECT Bezeichnung FROM Zusatzwerte WHERE Nr = 6"},
        {"TDBGrid3_15", 0, 1, 255, "SELECT Info FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = 6 AND WohnungNr = 1"},
    };
    for (const auto& z : zellen) {
        for (const bool einfuegen : {false, true}) {
            SCOPED_TRACE(testing::Message() << z.grid << (einfuegen ? " pasted" : " typed"));
            if (QString::fromUtf8(z.grid) == u"TDBGrid3_15") fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
            auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(z.grid));
            seiteZeigen(fenster, g);
            antworten->clear();
            const QString zuLang = QString(z.laenge + 10, einfuegen ? QLatin1Char('p') : QLatin1Char('t'));
            zelleKlicken(g, z.zeile, z.spalte);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(z.zeile, z.spalte)).center());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            if (einfuegen) {
                QApplication::clipboard()->setText(zuLang);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(editor, zuLang);
            }
            EXPECT_EQ(editor->text().size(), z.laenge);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(20);
            EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
            EXPECT_EQ(wert(QString::fromUtf8(z.gespeichert)).toString(), zuLang.left(z.laenge));
            EXPECT_EQ(zelle(g, z.zeile, z.spalte), zuLang.left(z.laenge));
        }
    }
}

// In the change of occupancy "Von" and "Bis" take 0.3 of the list's width each and a value 0.2
// at least, once the dialog has its size and when it is resized.
TEST_F(GebaeudeFensterTest, ChangeOfOccupancyColumnsTakeTheirShares)
{
    Gebaeude fenster;
    zeigen(fenster);
    for (const int art : {4, 3}) {
        SCOPED_TRACE(art);
        Gebaeude::setDialogAusfuehren([&](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* g = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
            for (const QSize groesse : {d->size(), d->size() + QSize(200, 0)}) {
                d->resize(groesse);
                QApplication::processEvents();
                const int breite = g->width();
                EXPECT_EQ(g->columnWidth(0), qRound(0.3 * breite));
                EXPECT_EQ(g->columnWidth(1), qRound(0.3 * breite));
                if (art == 4) {
                    EXPECT_GE(g->columnWidth(2), qRound(0.2 * breite));
                }
                if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                    d->grab().save(QDir(fotos).filePath(QStringLiteral("belegungswechsel_%1.png").arg(art)));
            }
            return int(QDialog::Rejected);
        });
        fenster.wechselKnopf(art)->click();
    }
    Gebaeude::setDialogAusfuehren([](QDialog* d) { return d->exec(); });
}

// On the sample client: readings in "General Number" (no thousands separator) and equal
// neighbouring cells of the merge columns shown as one, in the readings (17) and the building's
// letters (19); other columns keep every cell.
TEST_F(GebaeudeFensterTest, DetailGridsMergeEqualNeighboursAndShowPlainNumbers)
{
    beispielOeffnen();
    Gebaeude fenster;
    zeigen(fenster);
    listenKlicken(fenster.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2")), 1);   // WE 02, readings up to 8100
    struct Fall {
        const char* name;
        QList<int> verbunden, einzeln;
    };
    for (const Fall& f : {Fall{"TDBGrid3_17", {0, 1, 2, 3}, {5, 6, 7}}, Fall{"TDBGrid3_19", {2, 3, 4}, {0, 1}}}) {
        SCOPED_TRACE(f.name);
        auto* g = fenster.findChild<QTableWidget*>(QString::fromUtf8(f.name));
        seiteZeigen(fenster, g);
        ASSERT_GE(g->rowCount(), 2);
        const auto rechteck = [g](int z, int s) { return g->visualRect(g->model()->index(z, s)); };
        int gleiche = 0;
        for (int z = 1; z < g->rowCount(); ++z) {
            for (int s : f.verbunden) {
                const bool gleich = zelle(g, z, s) == zelle(g, z - 1, s);
                gleiche += gleich;
                EXPECT_EQ(rechteck(z, s) == rechteck(z - 1, s), gleich) << z << ' ' << s;
            }
            for (int s : f.einzeln) EXPECT_NE(rechteck(z, s), rechteck(z - 1, s)) << z << ' ' << s;
        }
        EXPECT_GT(gleiche, 0);   // the sample has something to merge
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            fenster.grab().save(QDir(fotos).filePath(QString::fromUtf8(f.name) + QStringLiteral("_verbunden.png")));
    }
    auto* ablesungen = fenster.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_17"));
    QStringList staende;
    for (int z = 0; z < ablesungen->rowCount(); ++z) staende << zelle(ablesungen, z, 6);
    EXPECT_TRUE(staende.contains(QStringLiteral("8100"))) << staende.join(u' ').toStdString();
    for (const QString& t : staende) EXPECT_FALSE(t.contains(u'.')) << t.toStdString();
}

// Without a stored layout the search name takes the room the number leaves, to the list's right
// edge, once the list is laid out, and follows its width: no name needs a scroll to be read.
TEST_F(GebaeudeFensterTest, SearchNameFillsTheListBesideTheNumber)
{
    ausfuehren(QStringLiteral("UPDATE Wohnung SET Suchname = 'WE 02 Erdgeschoss rechts' WHERE Nr = 2"));
    Gebaeude fenster;
    zeigen(fenster);
    QApplication::processEvents();
    const auto pruefen = [&](const char* name) {
        SCOPED_TRACE(name);
        auto* g = fenster.findChild<ui::TDBGrid*>(QString::fromUtf8(name));
        const int spalte = listenSpalte(g, QStringLiteral("Suchname"));
        QTableView* v = g->ansicht();
        EXPECT_NEAR(v->columnViewportPosition(spalte) + v->columnWidth(spalte), v->viewport()->width(), 2);
        EXPECT_GT(v->columnViewportPosition(spalte), 0);   // the number before it
        EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(v->columnWidth(spalte), v->fontMetrics().horizontalAdvance(QStringLiteral("WE 02 Erdgeschoss rechts")));
    };
    for (const char* name : {"TDBGrid1", "TDBGrid2"}) pruefen(name);
    fenster.resize(1300, 750);
    QApplication::processEvents();
    pruefen("TDBGrid2");
}
