// The consumption windows driven by keys and clicks: the points and keys, the readings of a
// tenant, the time-dependent values, and the road to them from the building window.
#include "mandantfixture.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "mainwindow/umgebung.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/zeitumlagen.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"
#include "verbrauch/window/verbrauchswertefenster.h"
#include "verbrauch/window/zeitumlagenfenster.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QTest>
#include <optional>
#include <functional>

#include "support/qtwarnungen.h"
#include "support/markierung.h"
#include "support/warten.h"
#include "support/pfade.h"

using namespace verbrauch;

namespace {

QDate tag(int t, int m, int j) { return QDate(j, m, t); }

// Flats 10 and 11 of one building; tenant 101 of flat 10 from 2026 (open), tenant 100 before it
// (2025, closed); the meters "Heizung" (flat 10), "Wasser" (all flats), "Strom" (flat 11) and
// the key "Personen".
class VerbrauchsfensterTest : public MandantTest {
protected:
    void TearDown() override
    {
        // Every edit of a cell went to the grid that owned its editor.
        EXPECT_TRUE(editorWarnungen.texte().isEmpty()) << editorWarnungen.texte().join('\n').toStdString();
        hauptfenster::umgebungZuruecksetzen();
        MandantTest::TearDown();
    }
    EditorWarnungen editorWarnungen;
    void SetUp() override
    {
        MandantTest::SetUp();
        // The building window keeps its tool band's layout in the test's own folder.
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (1, '1', 'Lindenhof')"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (10, 1, '01', 'EG links')"));
        ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (11, 1, '02', 'EG rechts')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (7, 'Adler', '70001')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (8, 'Berg', '70002')"));
        belegung(100, 10, tag(1, 1, 2025), tag(31, 12, 2025), 7);
        belegung(101, 10, tag(1, 1, 2026), {}, 8);
        stelle(1, "Heizung", 10, false, false, "H");
        stelle(2, "Wasser", -1, true, false, "K");
        stelle(3, "Strom", 11, false, false, "S");
        stelle(4, "Personen", -1, false, true, "B");
    }
    void belegung(int nr, int wohnung, QDate von, QDate bis, int adresse)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (%1, %2, 'M', %3, %4, %5, False)")
                       .arg(nr)
                       .arg(wohnung)
                       .arg(literal(von), literal(bis))
                       .arg(adresse));
    }
    void stelle(int nr, const char* name, int wohnung, bool alle, bool zeit, const char* kat)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, GültigfürAlleWohnungen, Zeitschlüssel, Kategorie)"
                                  " VALUES (%1, %2, %3, %4, %5, %6)")
                       .arg(nr)
                       .arg(literal(QString::fromUtf8(name)))
                       .arg(wohnung)
                       .arg(literal(alle), literal(zeit), literal(QString::fromUtf8(kat))));
    }
    void ablesung(int stelleNr, int belegungNr, QDate von, QDate bis, double alt, double neu)
    {
        using db::sql::literal;
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, ZählerAlt,"
                                  " ZählerNeu, Umlagefaktor, Verbrauch) VALUES (%1, %2, 10, False, %3, %4, %5, %6, 1, %7)")
                       .arg(stelleNr)
                       .arg(belegungNr)
                       .arg(literal(von), literal(bis), literal(alt), literal(neu), literal(neu - alt)));
    }
    void zeigen(QWidget& w)
    {
        w.resize(1000, 700);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // A picture of a window: TORVALA_BILDSCHIRMFOTOS=<folder> gets <name>.png.
    static void foto(QWidget& w, const QString& name)
    {
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
            w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
    }
    static QString zelle(QTableWidget* g, int z, int s) { return g->item(z, s) ? g->item(z, s)->text() : QString(); }
    static void klicken(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(8, w->width() / 2), w->height() / 2)); }
    static void zelleKlicken(QTableWidget* g, int z, int s)
    {
        g->scrollToItem(g->item(z, s));
        const QRect r = g->visualRect(g->model()->index(z, s));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types into a cell of a grid and confirms with Enter.
    static void zelleTippen(QTableWidget* g, int z, int s, const QString& text)
    {
        zelleKlicken(g, z, s);
        QTest::keyClick(g, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, g) << "no cell editor opened";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(10);   // the grid hands the text over from the event loop, the window then reads again
    }
    // Types a whole date over what the input shows.
    static void datumTippen(ui::TDBDate* d, const QString& text)
    {
        d->setFocus();
        d->selectAll();
        QTest::keyClicks(d, text);
    }
    static QDate datum(ui::TDBDate* d) { return ui::datumLesen(d->Text()).value_or(QDate()); }
    int anzahl(const QString& bedingung) { return wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte WHERE ") + bedingung).toInt(); }
    // The first column of every row of a query.
    QStringList werte(const QString& sql)
    {
        QStringList liste;
        for (db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot); !rs.Eof(); rs.MoveNext()) liste << rs.Fields(0).Value().toString();
        return liste;
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(VerbrauchsfensterTest, PointsAreAddedNamedAssignedMovedAndDeleted)
{
    ablesung(1, 101, tag(1, 1, 2026), tag(31, 12, 2026), 0, 50);
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), false, 10);
    zeigen(fenster);
    QTableWidget* liste = fenster.liste();
    QTableWidget* wohnungen = fenster.wohnungen();
    ASSERT_EQ(liste->rowCount(), 3);
    EXPECT_EQ(zelle(liste, 1, 1), QStringLiteral("Kaltwasser"));
    // The first point stands on its flat; a point of all flats leaves the flat list unmarked.
    EXPECT_EQ(zelle(wohnungen, wohnungen->currentRow(), 0), QStringLiteral("01"));
    foto(fenster, QStringLiteral("verbrauchsstellen"));

    // Browsing the points with the keyboard writes no flat.
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(liste->currentRow(), 2);
    EXPECT_EQ(Stellen(datenbank(), false)[1].WohnungNr, -1);
    EXPECT_EQ(Stellen(datenbank(), false)[2].WohnungNr, 11);

    // A new point has no flat until the user gives it one; its name is typed and kept.
    zelleKlicken(liste, 0, 0);
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    ASSERT_EQ(liste->rowCount(), 4);
    EXPECT_EQ(liste->currentRow(), 3);
    auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    EXPECT_EQ(name->text(), QStringLiteral("Neue Verbrauchsstelle"));
    EXPECT_TRUE(fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_H"))->isChecked());
    QTest::keyClicks(name, QStringLiteral("Warmwasser Bad 2"));
    QTest::keyClick(name, Qt::Key_Return);
    klicken(fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_W")));
    Stelle neu = Stellen(datenbank(), false).last();
    EXPECT_EQ(neu.Bezeichnung, QStringLiteral("Warmwasser Bad 2"));
    EXPECT_EQ(neu.Kategorie, QStringLiteral("W"));
    EXPECT_EQ(neu.WohnungNr, 0);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT WohnungNr FROM Verbrauchsstellen WHERE Nr = %1").arg(neu.Nr))));
    EXPECT_EQ(zelle(wohnungen, wohnungen->currentRow(), 0), QStringLiteral("01"));
    // The flat the list stands on, clicked, becomes its flat; then the other flat, then all flats.
    zelleKlicken(wohnungen, 0, 1);
    EXPECT_EQ(Stellen(datenbank(), false).last().WohnungNr, 10);
    zelleKlicken(wohnungen, 1, 1);
    EXPECT_EQ(Stellen(datenbank(), false).last().WohnungNr, 11);
    klicken(fenster.findChild<QCheckBox*>(QStringLiteral("Vx3dCheck1")));
    neu = Stellen(datenbank(), false).last();
    EXPECT_TRUE(neu.AlleWohnungen);
    EXPECT_EQ(neu.WohnungNr, -1);
    EXPECT_FALSE(wohnungen->isEnabled());

    // "Heizung" moves down; its reading goes with it.
    zelleKlicken(liste, 0, 0);
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_4")));
    EXPECT_EQ(zelle(liste, 1, 0), QStringLiteral("Heizung"));
    EXPECT_EQ(liste->currentRow(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung FROM Verbrauchsstellen WHERE Nr = (SELECT VerbrauchsstellenNr FROM Verbrauchswerte)")).toString(),
              QStringLiteral("Heizung"));

    // Deleting it asks (Yes is the default) and takes the reading along.
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_2")));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Bezeichnung: Heizung")));
    EXPECT_EQ(liste->rowCount(), 3);
    EXPECT_EQ(zelle(liste, liste->currentRow(), 0), QStringLiteral("Strom"));   // the row after it
    EXPECT_EQ(anzahl(QStringLiteral("True")), 0);
}

// A point of no flat in the list takes the flat the list stands on once the user moves to it;
// the window opening on it, and the list read again after a write, give it nothing.
TEST_F(VerbrauchsfensterTest, APointWithoutAFlatTakesTheListsFlatWhenTheUserReachesIt)
{
    ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET WohnungNr = Null WHERE Nr = 1"));
    ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET WohnungNr = 99 WHERE Nr = 3"));
    const QString flats = QStringLiteral("SELECT Nr & ':' & WohnungNr FROM Verbrauchsstellen WHERE Nr IN (1, 3) ORDER BY Nr");
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), false, 10);
    zeigen(fenster);
    QTableWidget* liste = fenster.liste();
    ASSERT_EQ(liste->currentRow(), 0);
    EXPECT_EQ(werte(flats), (QStringList{QStringLiteral("1:"), QStringLiteral("3:99")}));
    // Renaming it reads the list again: still no flat.
    auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral(" Bad"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(werte(flats), (QStringList{QStringLiteral("1:"), QStringLiteral("3:99")}));
    // Down over "Wasser" (all flats) to "Strom": flat 99 is not in the list, so it takes the
    // list's flat; back up to the first point, which takes it too.
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Down);
    const QString flat = zelle(fenster.wohnungen(), fenster.wohnungen()->currentRow(), 0);
    const QString nr = flat == QStringLiteral("01") ? QStringLiteral("10") : QStringLiteral("11");
    EXPECT_EQ(werte(flats), (QStringList{QStringLiteral("1:"), QStringLiteral("3:") + nr}));
    zelleKlicken(liste, 0, 0);
    EXPECT_EQ(werte(flats), (QStringList{QStringLiteral("1:") + nr, QStringLiteral("3:") + nr}));
    EXPECT_EQ(wert(QStringLiteral("SELECT WohnungNr FROM Verbrauchsstellen WHERE Nr = 2")).toInt(), -1);
    EXPECT_TRUE(antworten->meldungen.empty());
}

// Each access key, pressed twice, takes the user to its input and changes nothing: the kind's
// key goes to the kind shown, it does not click the first kind.
TEST_F(VerbrauchsfensterTest, AccessKeysReachTheirInputsAndChangeNothing)
{
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), false, 10);
    zeigen(fenster);
    zelleKlicken(fenster.liste(), 1, 0);
    const Stelle vorher = Stellen(datenbank(), false)[1];
    ASSERT_EQ(vorher.Kategorie, QStringLiteral("K"));
    const struct {
        Qt::Key taste;
        const char* feld;
    } faelle[] = {{Qt::Key_B, "TDBText1"}, {Qt::Key_K, "SSDBOptSet1_K"}};
    for (const auto& f : faelle)
        for (int mal = 0; mal < 2; ++mal) {
            SCOPED_TRACE(std::string(f.feld) + (mal ? " (twice)" : ""));
            QTest::keyClick(QApplication::focusWidget(), f.taste, Qt::AltModifier);
            QTest::qWait(150);   // a click the key might start ends after this
            EXPECT_EQ(QApplication::focusWidget(), fenster.findChild<QWidget*>(QString::fromLatin1(f.feld)));
            EXPECT_TRUE(fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_K"))->isChecked());
        }
    const Stelle nachher = Stellen(datenbank(), false)[1];
    EXPECT_EQ(nachher.Kategorie, vorher.Kategorie);
    EXPECT_EQ(nachher.Bezeichnung, vorher.Bezeichnung);
    EXPECT_TRUE(antworten->meldungen.empty());
}

// A name the database refuses, left by a click on another point: one box after the focus has
// moved (a real modal box here), the stored name stays and the input gets the focus back.
TEST_F(VerbrauchsfensterTest, RefusedNameLeftByAClickShowsOneBoxAfterTheFocusMoved)
{
    const auto boxen = echteModalschleife(*antworten);
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), false, 10);
    zeigen(fenster);
    QTableWidget* liste = fenster.liste();
    auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    verweigern(datenbank(), QStringLiteral("kein_name"), QStringLiteral("BEFORE UPDATE ON Verbrauchsstellen"), QStringLiteral("1"));
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Heizung Bad"));
    zelleKlicken(liste, 1, 0);
    ASSERT_BALD(boxen->gezeigt == 1 && boxen->offen == 0 && QApplication::focusWidget() == name);
    QTest::qWait(50);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Speichern!")));
    EXPECT_EQ(boxen->hoechstens, 1);
    EXPECT_EQ(Stellen(datenbank(), false)[0].Bezeichnung, QStringLiteral("Heizung"));
    EXPECT_EQ(name->text(), zelle(liste, liste->currentRow(), 0));   // the input shows what is stored
    roh(datenbank(), QStringLiteral("DROP TRIGGER kein_name"));
}

TEST_F(VerbrauchsfensterTest, KeyModeShowsKeysOnlyAndAnEmptyListLocksTheInputs)
{
    ausfuehren(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Zeitschlüssel"));
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), true, 10);
    zeigen(fenster);
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Zeitabhängige Umlageschlüssel bearbeiten"));
    EXPECT_FALSE(fenster.wohnungen()->isVisible());
    EXPECT_FALSE(fenster.findChild<QCheckBox*>(QStringLiteral("Vx3dCheck1"))->isVisible());
    // The name and the kind stay together at the top, not spread over the window's height.
    auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    auto* art = fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_B"));
    EXPECT_LT(art->mapTo(&fenster, QPoint()).y() - name->mapTo(&fenster, QPoint(0, name->height())).y(), 3 * name->height());
    EXPECT_LT(art->mapTo(&fenster, QPoint()).y(), fenster.height() / 3);
    EXPECT_EQ(fenster.liste()->rowCount(), 0);
    EXPECT_FALSE(fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"))->isEnabled());
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_2")));   // nothing to delete
    EXPECT_TRUE(antworten->meldungen.empty());
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    ASSERT_EQ(fenster.liste()->rowCount(), 1);
    EXPECT_EQ(zelle(fenster.liste(), 0, 1), QStringLiteral("Belegungstage"));
    EXPECT_TRUE(fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"))->isEnabled());
    const Stelle k = Stellen(datenbank(), true).first();
    EXPECT_EQ(k.Bezeichnung, QStringLiteral("Neuer Umlageschlüssel"));
    EXPECT_EQ(k.WohnungNr, -1);
}

// Two workstations on one client: the other one changes another field of "Strom" after this
// window has shown it. A change here is refused, as the engine refuses a bound edit over a row
// changed since it was read, and the window shows the point as stored; given again, the change
// is written beside the other user's, in either locking mode.
TEST_F(VerbrauchsfensterTest, AChangeOverAnotherUsersChangeIsRefusedAndWrittenWhenGivenAgain)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    struct Fall {
        const char* name;
        const char* ihrSql;
        std::function<void(Verbrauchsstellen&)> aendern;
        const char *gezeigt, *danach;   // Bezeichnung:Kategorie:GültigfürAlleWohnungen:WohnungNr stored
    };
    auto tippen = [](Verbrauchsstellen& f) {
        auto* name = f.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral("2"));
        QTest::keyClick(name, Qt::Key_Tab);   // the name is written as the field is left
    };
    const Fall faelle[] = {
        {"the name beside another user's kind", "UPDATE Verbrauchsstellen SET Kategorie = 'W' WHERE Nr = 3", tippen, "Strom:W:0:11", "Strom2:W:0:11"},
        {"the kind beside another user's flat", "UPDATE Verbrauchsstellen SET WohnungNr = 10 WHERE Nr = 3",
         [](Verbrauchsstellen& f) { klicken(f.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_K"))); }, "Strom:S:0:10", "Strom:K:0:10"},
        {"all flats beside another user's kind", "UPDATE Verbrauchsstellen SET Kategorie = 'H' WHERE Nr = 3",
         [](Verbrauchsstellen& f) { klicken(f.findChild<QCheckBox*>(QStringLiteral("Vx3dCheck1"))); }, "Strom:H:0:11", "Strom:H:1:-1"},
    };
    const auto gespeichert = [&] {
        const Stelle s = Stellen(datenbank(), false)[2];
        return QStringLiteral("%1:%2:%3:%4").arg(s.Bezeichnung, s.Kategorie).arg(int(s.AlleWohnungen)).arg(s.WohnungNr);
    };
    for (const int modus : {2, 3}) {
        programm().SatzsperreModus = modus;
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            antworten->clear();
            ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Strom', Kategorie = 'S', GültigfürAlleWohnungen = False,"
                                      " WohnungNr = 11 WHERE Nr = 3"));
            Verbrauchsstellen fenster;
            fenster.Daten(QFont(), false, 10);
            zeigen(fenster);
            zelleKlicken(fenster.liste(), 2, 0);
            auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
            ASSERT_EQ(name->text(), QStringLiteral("Strom"));
            anderer.Execute(QString::fromUtf8(fall.ihrSql), db::dbFailOnError);
            fall.aendern(fenster);
            EXPECT_EQ(gespeichert(), QString::fromUtf8(fall.gezeigt));
            // The window shows the point as it is now stored.
            const Stelle s = Stellen(datenbank(), false)[2];
            EXPECT_EQ(zelle(fenster.liste(), 2, 0), s.Bezeichnung);
            EXPECT_EQ(zelle(fenster.liste(), 2, 1), KategorieText(s.Kategorie));
            EXPECT_EQ(name->text(), s.Bezeichnung);
            EXPECT_EQ(fenster.findChild<QCheckBox*>(QStringLiteral("Vx3dCheck1"))->isChecked(), s.AlleWohnungen);
            fall.aendern(fenster);
            EXPECT_EQ(gespeichert(), QString::fromUtf8(fall.danach));
            EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
        }
    }
}

// The other workstation holds the point ("Strom") or has deleted it: the name, the kind and the
// flat typed or clicked here are not written, nothing else changes and no message comes.
TEST_F(VerbrauchsfensterTest, AChangeToAPointHeldOrDeletedByAnotherUserIsSkippedSilently)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    const auto vorher = Stellen(datenbank(), false);
    for (const int modus : {2, 3})
        for (const bool geloescht : {false, true}) {
            SCOPED_TRACE(std::string(geloescht ? "deleted" : "held") + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            Verbrauchsstellen fenster;
            fenster.Daten(QFont(), false, 10);
            zeigen(fenster);
            zelleKlicken(fenster.liste(), 2, 0);
            db::Recordset ihrer;
            if (geloescht) {
                anderer.Execute(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Nr = 3"), db::dbFailOnError);
            } else {
                ihrer = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Verbrauchsstellen WHERE Nr = 3"), db::dbOpenDynaset, 0, db::dbPessimistic);
                ihrer.Edit();
            }
            auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClicks(name, QStringLiteral("X"));
            QTest::keyClick(name, Qt::Key_Tab);
            QStringList gefragt;
            if (!geloescht) {
                klicken(fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_K")));
                zelleKlicken(fenster.wohnungen(), 0, 1);
                // Deleting the held point and moving it fail silently too: only the question is asked.
                antworten->antworten = {ui::vbYes};
                klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_2")));
                gefragt << LoeschFrage(false, QStringLiteral("Strom"));
                klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_3")));
            }
            QTest::qWait(20);
            EXPECT_EQ(antworten->texte(), gefragt);
            const auto danach = Stellen(datenbank(), false);
            ASSERT_EQ(danach.size(), geloescht ? 2 : 3);
            for (int i = 0; i < int(danach.size()); ++i) {
                EXPECT_EQ(danach[i].Bezeichnung, vorher[i].Bezeichnung);
                EXPECT_EQ(danach[i].Kategorie, vorher[i].Kategorie);
                EXPECT_EQ(danach[i].AlleWohnungen, vorher[i].AlleWohnungen);
                EXPECT_EQ(danach[i].WohnungNr, vorher[i].WohnungNr);
            }
            // The window shows what is stored.
            EXPECT_EQ(fenster.liste()->rowCount(), int(danach.size()));
            EXPECT_EQ(name->text(), zelle(fenster.liste(), fenster.liste()->currentRow(), 0));
            if (ihrer) ihrer.CancelUpdate();
            else stelle(3, "Strom", 11, false, false, "S");
        }
}

// Another workstation changes "Strom" while this window lists it. Made current again, the point
// shows what the file holds. Changed there while it is current here, a kind or a name the user
// gives it over what the window showed is not written: the window shows the point as stored, and
// given again the change is written.
TEST_F(VerbrauchsfensterTest, APointShowsWhatIsStoredAndWhatTheUserGivesItIsStored)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    Verbrauchsstellen fenster;
    fenster.Daten(QFont(), false, 10);
    zeigen(fenster);
    auto* name = fenster.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
    auto* strom = fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_S"));
    zelleKlicken(fenster.liste(), 2, 0);
    ASSERT_EQ(name->text(), QStringLiteral("Strom"));

    anderer.Execute(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Strom B', Kategorie = 'W' WHERE Nr = 3"), db::dbFailOnError);
    zelleKlicken(fenster.liste(), 0, 0);
    zelleKlicken(fenster.liste(), 2, 0);
    EXPECT_EQ(name->text(), QStringLiteral("Strom B"));
    EXPECT_TRUE(fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_W"))->isChecked());
    EXPECT_EQ(zelle(fenster.liste(), 2, 0), QStringLiteral("Strom B"));
    EXPECT_EQ(zelle(fenster.liste(), 2, 1), QStringLiteral("Warmwasser"));

    // Changed there again while the point is current here: the kind clicked over the one shown
    // is refused, the point shown as stored; clicked again it is written.
    auto* warm = fenster.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_W"));
    anderer.Execute(QStringLiteral("UPDATE Verbrauchsstellen SET Kategorie = 'S' WHERE Nr = 3"), db::dbFailOnError);
    klicken(warm);
    EXPECT_EQ(Stellen(datenbank(), false)[2].Kategorie, QStringLiteral("S"));
    EXPECT_TRUE(strom->isChecked());
    EXPECT_EQ(zelle(fenster.liste(), 2, 1), QStringLiteral("Strom"));
    klicken(warm);
    EXPECT_EQ(Stellen(datenbank(), false)[2].Kategorie, QStringLiteral("W"));
    EXPECT_TRUE(warm->isChecked());
    // The name alike.
    const auto nennen = [&](const QString& text) {
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Tab);
    };
    anderer.Execute(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Strom D' WHERE Nr = 3"), db::dbFailOnError);
    nennen(QStringLiteral("Strom C"));
    EXPECT_EQ(Stellen(datenbank(), false)[2].Bezeichnung, QStringLiteral("Strom D"));
    EXPECT_EQ(name->text(), QStringLiteral("Strom D"));
    EXPECT_EQ(zelle(fenster.liste(), 2, 0), QStringLiteral("Strom D"));
    nennen(QStringLiteral("Strom C"));
    const Stelle s = Stellen(datenbank(), false)[2];
    EXPECT_EQ(s.Bezeichnung, name->text());
    EXPECT_EQ(s.Bezeichnung, QStringLiteral("Strom C"));
    EXPECT_EQ(s.Kategorie, QStringLiteral("W"));
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
}

// Another workstation adds two points of the same name, the first of flat 10 and kind "Heizung",
// the second of no flat and kind "Warmwasser", and then moves the first down while this window
// shows it: the contents trade places under their numbers. Delete, a name typed, a kind or a flat
// clicked, and a move whose neighbour is no longer the point shown touch neither point; the
// window shows the points as stored, without a message.
TEST_F(VerbrauchsfensterTest, TwoSameNamedPointsMovedByTheOtherUserTakeNothingHere)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    struct Fall {
        const char* name;
        bool davor;   // "Strom", the point above the two, is current here
        std::function<void(Verbrauchsstellen&)> tun;
    };
    const Fall faelle[] = {
        {"Löschen", false,
         [&](Verbrauchsstellen& f) {
             antworten->antworten = {ui::vbYes};
             klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_2")));
         }},
        {"a name typed", false,
         [](Verbrauchsstellen& f) {
             auto* name = f.findChild<QLineEdit*>(QStringLiteral("TDBText1"));
             QTest::mouseClick(name, Qt::LeftButton);
             QTest::keyClick(name, Qt::Key_End);
             QTest::keyClicks(name, QStringLiteral("2"));
             QTest::keyClick(name, Qt::Key_Tab);
         }},
        {"a kind clicked", false, [](Verbrauchsstellen& f) { klicken(f.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_K"))); }},
        {"a flat clicked", false, [](Verbrauchsstellen& f) { zelleKlicken(f.wohnungen(), 1, 1); }},
        {"moved down onto them", true, [](Verbrauchsstellen& f) { klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_4"))); }},
    };
    const QString stand = QStringLiteral("SELECT Nr & ':' & Bezeichnung & ':' & Kategorie & ':' & WohnungNr FROM Verbrauchsstellen WHERE Nr >= 5 ORDER BY Nr");
    for (const int modus : {2, 3})
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            ausfuehren(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Nr >= 5"));
            ausfuehren(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr >= 5"));
            ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Strom', Kategorie = 'S', WohnungNr = 11 WHERE Nr = 3"));
            stelle(5, "Neue Verbrauchsstelle", 10, false, false, "H");
            ausfuehren(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, GültigfürAlleWohnungen, Zeitschlüssel, Kategorie)"
                                      " VALUES (6, 'Neue Verbrauchsstelle', False, False, 'W')"));
            ablesung(5, 101, tag(1, 1, 2026), tag(31, 12, 2026), 0, 50);
            Verbrauchsstellen fenster;
            fenster.Daten(QFont(), false, 10);
            zeigen(fenster);
            ASSERT_EQ(fenster.liste()->rowCount(), 5);
            zelleKlicken(fenster.liste(), fall.davor ? 2 : 3, 0);
            EXPECT_EQ(zelle(fenster.wohnungen(), fenster.wohnungen()->currentRow(), 0), fall.davor ? QStringLiteral("02") : QStringLiteral("01"));

            anderer.Execute(QStringLiteral("UPDATE Verbrauchsstellen SET Kategorie = IIF(Nr = 5, 'W', 'H'), WohnungNr = IIF(Nr = 5, Null, 10) WHERE Nr IN (5, 6)"),
                            db::dbFailOnError);
            anderer.Execute(QStringLiteral("UPDATE Verbrauchswerte SET VerbrauchsstellenNr = 6 WHERE VerbrauchsstellenNr = 5"), db::dbFailOnError);
            fall.tun(fenster);
            QTest::qWait(20);

            EXPECT_EQ(werte(stand), (QStringList{QStringLiteral("5:Neue Verbrauchsstelle:W:"), QStringLiteral("6:Neue Verbrauchsstelle:H:10")}));
            EXPECT_EQ(wert(QStringLiteral("SELECT Bezeichnung & ':' & Kategorie & ':' & WohnungNr FROM Verbrauchsstellen WHERE Nr = 3")).toString(),
                      QStringLiteral("Strom:S:11"));
            EXPECT_EQ(anzahl(QStringLiteral("VerbrauchsstellenNr = 6")), 1);
            // The window shows the points as stored.
            if (fenster.liste()->rowCount() != 5) {
                ADD_FAILURE() << "rows " << fenster.liste()->rowCount();
                continue;
            }
            EXPECT_EQ(zelle(fenster.liste(), 3, 1), QStringLiteral("Warmwasser"));
            EXPECT_EQ(zelle(fenster.liste(), 4, 1), QStringLiteral("Heizung"));
            EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
            if (fall.davor) foto(fenster, QStringLiteral("verbrauchsstellen_nicht_verschoben"));
        }
}

// Two points of one name, of flats 01 and 02; this window shows the first. A click on flat 03
// writes it only to the point as shown; either way the flat list then marks the flat the point
// (or, deleted, the point now current) has as stored, not the flat clicked.
TEST_F(VerbrauchsfensterTest, AFlatClickMarksTheFlatStoredForThePoint)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES (12, 1, '03', 'OG')"));
    struct Fall {
        const char* name;
        const char* dort;   // what the other workstation does once the point is shown here
        const char* stand;  // Nr:WohnungNr of the two points afterwards
        const char* markiert;
    };
    const Fall faelle[] = {
        {"as shown", "", "5:12 6:11", "03"},
        {"moved by the other", "UPDATE Verbrauchsstellen SET WohnungNr = IIF(Nr = 5, 11, 10) WHERE Nr IN (5, 6)", "5:11 6:10", "02"},
        {"deleted by the other", "DELETE FROM Verbrauchsstellen WHERE Nr = 5", "6:11", "02"},
    };
    for (const int modus : {2, 3})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            ausfuehren(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Nr >= 5"));
            stelle(5, "Zähler X", 10, false, false, "K");
            stelle(6, "Zähler X", 11, false, false, "K");
            Verbrauchsstellen fenster;
            fenster.Daten(QFont(), false, 10);
            zeigen(fenster);
            QTableWidget* wohnungen = fenster.wohnungen();
            zelleKlicken(fenster.liste(), 3, 0);
            ASSERT_EQ(zelle(wohnungen, wohnungen->currentRow(), 0), QStringLiteral("01"));
            if (*f.dort) anderer.Execute(QString::fromUtf8(f.dort), db::dbFailOnError);
            zelleKlicken(wohnungen, 2, 0);
            QTest::qWait(20);

            EXPECT_EQ(werte(QStringLiteral("SELECT Nr & ':' & WohnungNr FROM Verbrauchsstellen WHERE Nr >= 5 ORDER BY Nr")).join(u' '), QString::fromUtf8(f.stand));
            EXPECT_EQ(zelle(wohnungen, wohnungen->currentRow(), 0), QString::fromUtf8(f.markiert));
            const QModelIndexList markiert = wohnungen->selectionModel()->selectedRows();
            ASSERT_EQ(markiert.size(), 1);
            EXPECT_EQ(zelle(wohnungen, markiert.front().row(), 0), QString::fromUtf8(f.markiert));
            EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
        }
}

TEST_F(VerbrauchsfensterTest, ReadingsAreEnteredComputedAndSavedPeriodByPeriod)
{
    // The previous tenant's last reading of the water meter.
    ablesung(2, 100, tag(1, 1, 2025), tag(31, 12, 2025), 300, 340);
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* belegungen = fenster.belegungen();
    ASSERT_EQ(belegungen->rowCount(), 2);
    EXPECT_EQ(zelle(belegungen, belegungen->currentRow(), 0), QStringLiteral("Berg"));
    EXPECT_FALSE(fenster.aendernModus());
    EXPECT_FALSE(fenster.findChild<QPushButton*>(QStringLiteral("EingabeModus_1"))->isEnabled());
    auto* von = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"));
    auto* bis = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    EXPECT_EQ(datum(von), tag(1, 1, 2026));
    EXPECT_EQ(datum(bis), tag(31, 12, 2026));
    QTableWidget* eingabe = fenster.eingabe();
    ASSERT_EQ(eingabe->rowCount(), 2);
    EXPECT_EQ(zelle(eingabe, 0, 0), QStringLiteral("Heizung"));
    EXPECT_EQ(zelle(eingabe, 1, 3), QStringLiteral("340"));   // old reading from the period before
    auto* speichern = fenster.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    EXPECT_FALSE(speichern->isEnabled());

    // A text is no reading; numbers give the consumption, an empty factor becomes 1.
    zelleTippen(eingabe, 0, 3, QStringLiteral("abc"));
    EXPECT_EQ(zelle(eingabe, 0, 3), QString());
    zelleTippen(eingabe, 0, 3, QStringLiteral("100"));
    zelleTippen(eingabe, 0, 4, QStringLiteral("162,5"));
    EXPECT_EQ(zelle(eingabe, 0, 2), QStringLiteral("1"));
    EXPECT_EQ(zelle(eingabe, 0, 5), QStringLiteral("62,5"));
    zelleTippen(eingabe, 1, 2, QStringLiteral("2"));
    zelleTippen(eingabe, 1, 4, QStringLiteral("340"));   // no consumption: stored all the same
    EXPECT_EQ(zelle(eingabe, 1, 5), QStringLiteral("0"));
    EXPECT_TRUE(speichern->isEnabled());
    foto(fenster, QStringLiteral("verbrauchswerte"));

    // A date typed into "Bis" is taken whole, its day included.
    datumTippen(bis, QStringLiteral("15.03.2026"));
    QTest::keyClick(bis, Qt::Key_Return);
    datumTippen(bis, QStringLiteral("30.06.2026"));
    klicken(speichern);
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT MAX(Bis) FROM Verbrauchswerte WHERE BelegungNr = 101"))).date(), tag(30, 6, 2026));
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT Verbrauch FROM Verbrauchswerte WHERE BelegungNr = 101 AND VerbrauchsstellenNr = 1")).toDouble(), 62.5);
    // The next period starts the day after and takes the new readings as old ones.
    ASSERT_EQ(fenster.zeitraeume()->rowCount(), 1);
    EXPECT_EQ(zelle(fenster.zeitraeume(), 0, 0), QStringLiteral("01.01.2026 - 30.06.2026"));
    EXPECT_EQ(datum(von), tag(1, 7, 2026));
    EXPECT_EQ(zelle(eingabe, 0, 3), QStringLiteral("162,5"));
    EXPECT_EQ(zelle(eingabe, 1, 3), QStringLiteral("340"));
    EXPECT_TRUE(fenster.findChild<QPushButton*>(QStringLiteral("EingabeModus_1"))->isEnabled());

    // A start before the day after the last period is refused with the range message.
    datumTippen(von, QStringLiteral("30.06.2026"));
    QTest::keyClick(von, Qt::Key_Return);
    ASSERT_BALD_EQ(antworten->meldungen.size(), size_t(1));
    EXPECT_TRUE(antworten->meldungen[0].text.contains(QStringLiteral("Minimalwert: 01.07.2026")));
    antworten->meldungen.clear();
    datumTippen(von, QStringLiteral("15.07.2026"));
    QTest::keyClick(von, Qt::Key_Return);
    EXPECT_EQ(datum(von), tag(15, 7, 2026));
    zelleTippen(eingabe, 0, 4, QStringLiteral("170"));
    antworten->antworten = {ui::vbYes};
    klicken(speichern);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Achtung! Die chronologische Reihenfolge wird nicht eingehalten!")));
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 2);   // Yes: change the date, nothing saved
    antworten->antworten = {ui::vbNo};
    klicken(speichern);
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 3);
    EXPECT_EQ(fenster.zeitraeume()->rowCount(), 2);
}

// The readings take the keys where their cursor stands as the window opens; a slip in a reading,
// a letter among the digits or the cell emptied, is refused and the cell keeps the reading it
// had, the one that is stored.
TEST_F(VerbrauchsfensterTest, ASlipInAReadingIsRefusedAndTheReadingKept)
{
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* eingabe = fenster.eingabe();
    ASSERT_EQ(eingabe->rowCount(), 2);
    ASSERT_EQ(eingabe->currentRow(), 0);
    ASSERT_EQ(eingabe->currentColumn(), 2);
    // Typed at once, without a click: the factor of the first row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && eingabe->isAncestorOf(editor)) << (editor ? editor->metaObject()->className() : "kein Fokus");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelle(eingabe, 0, 2) == QStringLiteral("2"); }, 2000)) << zelle(eingabe, 0, 2).toStdString();

    zelleTippen(eingabe, 0, 3, QStringLiteral("100"));
    zelleTippen(eingabe, 0, 4, QStringLiteral("900"));
    ASSERT_EQ(zelle(eingabe, 0, 5), QStringLiteral("1600"));   // (900 - 100) x 2
    // Typed into the cell, which is left by the key given, or by a click on another cell.
    QPointer<QWidget> zellEditor;
    const auto tippenUndVerlassen = [&](const QString& text, std::optional<Qt::Key> taste) {
        zelleKlicken(eingabe, 0, 4);
        QTest::keyClick(eingabe, text.at(0).toLatin1());
        zellEditor = QApplication::focusWidget();
        ASSERT_NE(zellEditor, eingabe);
        QTest::keyClicks(zellEditor, text.mid(1));
        if (taste) QTest::keyClick(zellEditor, *taste);
        else zelleKlicken(eingabe, 1, 2);
    };
    const struct {
        const char* name;
        std::function<void()> tippen;
    } faelle[] = {
        {"Buchstabe, Enter", [&] { tippenUndVerlassen(QStringLiteral("9O0"), Qt::Key_Return); }},
        {"Buchstabe, Tab", [&] { tippenUndVerlassen(QStringLiteral("9O0"), Qt::Key_Tab); }},
        {"Buchstabe, Klick", [&] { tippenUndVerlassen(QStringLiteral("9O0"), std::nullopt); }},
        {"Buchstabe vorn, Enter", [&] { tippenUndVerlassen(QStringLiteral("O90"), Qt::Key_Return); }},
        {"Geleert", [&] {
             zelleKlicken(eingabe, 0, 4);
             QTest::keyClick(eingabe, Qt::Key_F2);
             zellEditor = QApplication::focusWidget();
             ASSERT_NE(zellEditor, eingabe);
             QTest::keyClick(zellEditor, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(zellEditor, Qt::Key_Delete);
             QTest::keyClick(zellEditor, Qt::Key_Return);
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.tippen();
        // The grid hands the text over from the event loop: until the editor is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !zellEditor || !zellEditor->isVisible(); }, 2000));
        EXPECT_EQ(zelle(eingabe, 0, 4), QStringLiteral("900"));
        EXPECT_EQ(zelle(eingabe, 0, 5), QStringLiteral("1600"));
    }
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE BelegungNr = 101 AND VerbrauchsstellenNr = 1")).toDouble(), 900.0);
}

// Enter on the occupancy list asks for the end of the period while it is empty, and goes on to the
// readings once an end stands there (the one proposed).
TEST_F(VerbrauchsfensterTest, EnterOnTheOccupancyListGoesToAnEmptyEndElseToTheReadings)
{
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* belegungen = fenster.belegungen();
    auto* bis = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_1"));
    ASSERT_TRUE(bis->isEnabled());
    ASSERT_EQ(datum(bis), tag(31, 12, 2026));
    auto enterInDerListe = [&] {
        zelleKlicken(belegungen, belegungen->currentRow(), 0);
        QTest::keyClick(belegungen, Qt::Key_Return);
        return QApplication::focusWidget();
    };
    QWidget* ziel = enterInDerListe();
    EXPECT_TRUE(ziel == fenster.eingabe() || fenster.eingabe()->isAncestorOf(ziel)) << (ziel ? ziel->objectName().toStdString() : "");

    QTest::mouseClick(bis->editFeld(), Qt::LeftButton);
    QTest::keyClick(bis->editFeld(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(bis->editFeld(), Qt::Key_Delete);
    ASSERT_TRUE(bis->Text().isEmpty());
    EXPECT_EQ(enterInDerListe(), bis);
}

// A row of the entry is taken out by its row selector and Del, and is then not saved; a Del with
// no row selected takes nothing out.
TEST_F(VerbrauchsfensterTest, AnEntryRowTakenOutByItsRowSelectorIsNotSaved)
{
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* eingabe = fenster.eingabe();
    ASSERT_EQ(eingabe->rowCount(), 2);
    zelleTippen(eingabe, 0, 3, QStringLiteral("100"));
    zelleTippen(eingabe, 0, 4, QStringLiteral("150"));
    zelleTippen(eingabe, 1, 3, QStringLiteral("10"));
    zelleTippen(eingabe, 1, 4, QStringLiteral("40"));
    eingabe->setFocus();
    eingabe->setCurrentCell(1, 4);
    for (auto tasten : {Qt::NoModifier, Qt::KeypadModifier}) {
        QTest::keyClick(eingabe, Qt::Key_Delete, tasten);
        EXPECT_EQ(eingabe->rowCount(), 2);
        // The grid may have opened the cell's editor on the key: Esc in it drops it.
        if (auto* offen = qobject_cast<QLineEdit*>(QApplication::focusWidget()); offen && eingabe->isAncestorOf(offen))
            QTest::keyClick(offen, Qt::Key_Escape);
    }
    QHeaderView* waehler = eingabe->verticalHeader();
    ASSERT_TRUE(waehler->isVisible());
    QTest::mouseClick(waehler->viewport(), Qt::LeftButton, {}, QPoint(waehler->width() / 2, waehler->sectionViewportPosition(1) + waehler->sectionSize(1) / 2));
    QTest::keyClick(eingabe, Qt::Key_Delete);
    ASSERT_EQ(eingabe->rowCount(), 1);
    EXPECT_EQ(zelle(eingabe, 0, 0), QStringLiteral("Heizung"));
    auto* speichern = fenster.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    ASSERT_TRUE(speichern->isEnabled());
    klicken(speichern);
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE BelegungNr = 101")).toDouble(), 150.0);
}

TEST_F(VerbrauchsfensterTest, ChangingAStoredPeriodReplacesItAndDeletingAsksFirst)
{
    ablesung(1, 100, tag(1, 1, 2025), tag(31, 12, 2025), 0, 40);
    ablesung(2, 100, tag(1, 1, 2025), tag(31, 12, 2025), 7800, 8100);
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 100, 10);
    zeigen(fenster);
    // "General Number": readings without a thousands separator.
    EXPECT_EQ(zelle(fenster.eingabe(), 1, 3), QStringLiteral("7800"));
    EXPECT_EQ(zelle(fenster.eingabe(), 1, 4), QStringLiteral("8100"));
    EXPECT_EQ(zelle(fenster.eingabe(), 1, 5), QStringLiteral("300"));
    // Recorded up to the occupancy's end: the window shows the stored period.
    EXPECT_EQ(zelle(fenster.belegungen(), fenster.belegungen()->currentRow(), 0), QStringLiteral("Adler"));
    EXPECT_TRUE(fenster.aendernModus());
    EXPECT_FALSE(fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1_0"))->isEnabled());
    QTableWidget* eingabe = fenster.eingabe();
    EXPECT_EQ(zelle(eingabe, 0, 4), QStringLiteral("40"));
    zelleTippen(eingabe, 0, 4, QStringLiteral("45"));
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 100")), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE BelegungNr = 100 AND VerbrauchsstellenNr = 1")).toDouble(), 45);
    EXPECT_EQ(zelle(eingabe, 0, 4), QStringLiteral("45"));

    // Ctrl+Del on the period asks; No keeps it, Yes deletes it.
    QTableWidget* zeitraeume = fenster.zeitraeume();
    zelleKlicken(zeitraeume, 0, 0);
    antworten->antworten = {ui::vbNo};
    QTest::keyClick(zeitraeume, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 100")), 2);
    QTest::keyClick(zeitraeume, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 100")), 0);
    EXPECT_EQ(antworten->meldungen.size(), 2u);
    EXPECT_FALSE(fenster.aendernModus());
    EXPECT_EQ(zeitraeume->rowCount(), 0);
}

// Another workstation changes the period shown here (a reading, the whole period, a reading of a
// meter the entry does not list) before this user saves a change of it: nothing is deleted or
// written, the message names the engine's 3197 and the entry keeps what was typed. Leaving the
// period shows what is stored; a change typed then is saved.
TEST_F(VerbrauchsfensterTest, AChangedPeriodIsNotSavedOverWhatAnotherUserStored)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    struct Fall {
        const char* name;
        const char* ihrSql;
    };
    const Fall faelle[] = {
        {"a reading changed", "UPDATE Verbrauchswerte SET ZählerNeu = 8200, Verbrauch = 400 WHERE VerbrauchsstellenNr = 2"},
        {"the period deleted", "DELETE * FROM Verbrauchswerte WHERE BelegungNr = 100"},
        {"a reading of another meter added",
         "INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, ZählerAlt, ZählerNeu,"
         " Umlagefaktor, Verbrauch) VALUES (3, 100, 10, False, #1-1-2025#, #12-31-2025#, 1, 2, 1, 1)"},
    };
    const QString kopf = QStringLiteral("Fehler beim Löschen von etvl. vorhandenen Verbrauchswerten!\rNr: 3197\rBeschreibung: ")
                         + db::Fehler::text(3197);
    const QString alle = QStringLiteral("SELECT VerbrauchsstellenNr & ':' & ZählerNeu FROM Verbrauchswerte ORDER BY VerbrauchsstellenNr");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ausfuehren(QStringLiteral("DELETE * FROM Verbrauchswerte"));
        ablesung(1, 100, tag(1, 1, 2025), tag(31, 12, 2025), 0, 40);
        ablesung(2, 100, tag(1, 1, 2025), tag(31, 12, 2025), 7800, 8100);
        antworten->clear();
        Verbrauchswerte fenster;
        fenster.Daten(QFont(), 100, 10);
        zeigen(fenster);
        ASSERT_TRUE(fenster.aendernModus());
        QTableWidget* eingabe = fenster.eingabe();
        auto* speichern = fenster.findChild<QPushButton*>(QStringLiteral("Command1_1"));

        anderer.Execute(QString::fromUtf8(fall.ihrSql), db::dbFailOnError);
        const QStringList ihrStand = werte(alle);
        zelleTippen(eingabe, 0, 4, QStringLiteral("45"));
        klicken(speichern);
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_EQ(antworten->texte()[0], kopf);
        EXPECT_EQ(werte(alle), ihrStand);
        EXPECT_EQ(zelle(eingabe, 0, 4), QStringLiteral("45"));
        EXPECT_EQ(zelle(eingabe, 0, 5), QStringLiteral("45"));
        EXPECT_TRUE(speichern->isEnabled());
        // Saving again is refused again.
        klicken(speichern);
        EXPECT_EQ(antworten->texte().size(), 2);
        EXPECT_EQ(werte(alle), ihrStand);

        // Away to the other tenant and back, dropping the entry: the period as stored.
        antworten->antworten = {ui::vbNo};
        zelleKlicken(fenster.belegungen(), 0, 0);
        EXPECT_EQ(antworten->texte().value(2), QStringLiteral("Möchten Sie die Eingaben speichern?"));
        zelleKlicken(fenster.belegungen(), 1, 0);
        if (fenster.aendernModus()) {
            const double ihrWasser = std::string(fall.name) == "a reading changed" ? 8200 : 8100;
            EXPECT_EQ(zelle(eingabe, 0, 4), QStringLiteral("40"));
            EXPECT_EQ(zelle(eingabe, 1, 4), QString::number(ihrWasser));
            zelleTippen(eingabe, 0, 4, QStringLiteral("45"));
            klicken(speichern);
            EXPECT_EQ(antworten->texte().size(), 3);
            EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 1")).toDouble(), 45);
            EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 2")).toDouble(), ihrWasser);
        } else {
            EXPECT_EQ(fenster.zeitraeume()->rowCount(), 0);
        }
    }
}

// Both workstations enter the first period of a tenant: the second save finds the period stored
// and adds no second set of readings for it.
TEST_F(VerbrauchsfensterTest, ANewPeriodAnotherUserStoredMeanwhileIsNotStoredTwice)
{
    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    ASSERT_FALSE(fenster.aendernModus());
    anderer.Execute(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, ZählerAlt,"
                                   " ZählerNeu, Umlagefaktor, Verbrauch) VALUES (1, 101, 10, False, #1-1-2026#, #12-31-2026#, 0, 30, 1, 30)"),
                    db::dbFailOnError);
    zelleTippen(fenster.eingabe(), 0, 3, QStringLiteral("0"));
    zelleTippen(fenster.eingabe(), 0, 4, QStringLiteral("35"));
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Fehler beim Erzeugen der neuen Verbrauchswerte!\rNr: 3197\rBeschreibung: ")
                                         + db::Fehler::text(3197));
    EXPECT_EQ(anzahl(QStringLiteral("BelegungNr = 101")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT ZählerNeu FROM Verbrauchswerte WHERE BelegungNr = 101")).toDouble(), 30);
    EXPECT_EQ(zelle(fenster.eingabe(), 0, 4), QStringLiteral("35"));
}

TEST_F(VerbrauchsfensterTest, TimeValuesAreAddedWithF9AndCorrectedInTheList)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (50, 4, 101, 10, True, #1-1-2026#, 2)"));
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    // The occupancy list: Mieter a quarter, the dates 13 % each, the flat a fifth, the building to
    // the edge; one flat's and one building's rows show the name once.
    QTableWidget* liste = fenster.belegungen();
    const int breite = liste->viewport()->width();
    EXPECT_EQ(liste->columnWidth(0), int(breite * 0.25));
    EXPECT_EQ(liste->columnWidth(1), int(breite * 0.13));
    EXPECT_EQ(liste->columnWidth(2), int(breite * 0.13));
    EXPECT_EQ(liste->columnWidth(3), int(breite * 0.2));
    EXPECT_NEAR(liste->columnViewportPosition(4) + liste->columnWidth(4), breite, 1);
    EXPECT_EQ(liste->rowSpan(0, 3), 2);   // both tenants of "EG links"
    EXPECT_EQ(liste->rowSpan(0, 4), 2);
    EXPECT_EQ(liste->rowSpan(0, 0), 1);
    QTableWidget* werte = fenster.werte();
    ASSERT_EQ(werte->rowCount(), 1);
    EXPECT_EQ(zelle(werte, 0, 2), QStringLiteral("2"));

    fenster.belegungen()->setFocus();
    QTest::keyClick(fenster.belegungen(), Qt::Key_F9);
    ASSERT_TRUE(fenster.eingabeModus());
    auto* ab = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    EXPECT_EQ(datum(ab), tag(2, 1, 2026));
    EXPECT_EQ(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0"))->text(), QStringLiteral("Abbruch"));
    auto* speichern = fenster.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    EXPECT_FALSE(speichern->isEnabled());
    datumTippen(ab, QStringLiteral("01.04.2026"));
    QTest::keyClick(ab, Qt::Key_Return);
    EXPECT_EQ(datum(ab), tag(1, 4, 2026));
    auto* zahl = fenster.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
    zahl->setFocus();
    QTest::keyClicks(zahl, QStringLiteral("3,5"));
    EXPECT_TRUE(speichern->isEnabled());
    foto(fenster, QStringLiteral("zeitumlagen"));
    klicken(speichern);
    EXPECT_FALSE(fenster.eingabeModus());
    ASSERT_EQ(werte->rowCount(), 2);
    EXPECT_EQ(zelle(werte, 0, 0), QStringLiteral("01.04.2026"));
    EXPECT_EQ(zelle(werte, 0, 2), QStringLiteral("3,5"));
    EXPECT_EQ(zelle(werte, 1, 1), QStringLiteral("31.03.2026"));   // the chain is closed

    // A correction that empties Von is refused; a valid one is written.
    zelleTippen(werte, 1, 2, QStringLiteral("2,25"));
    EXPECT_EQ(Umlagewerte(datenbank(), 101, 4)[1].Wert.toDouble(), 2.25);
    zelleKlicken(werte, 1, 0);
    QTest::keyClick(werte, Qt::Key_Delete);   // clears nothing on its own
    zelleTippen(werte, 1, 0, QStringLiteral("x"));
    EXPECT_EQ(Umlagewerte(datenbank(), 101, 4)[1].Von, tag(1, 1, 2026));
    EXPECT_EQ(zelle(werte, 1, 0), QStringLiteral("01.01.2026"));

    // Esc in the input cancels; Ctrl+Del removes the newest value without reopening the one before.
    QTest::keyClick(&fenster, Qt::Key_F9);
    ASSERT_TRUE(fenster.eingabeModus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(fenster.eingabeModus());
    EXPECT_EQ(Umlagewerte(datenbank(), 101, 4).size(), 2);
    zelleKlicken(werte, 0, 0);
    QTest::keyClick(werte, Qt::Key_Delete, Qt::ControlModifier);
    const auto danach = Umlagewerte(datenbank(), 101, 4);
    ASSERT_EQ(danach.size(), 1);
    EXPECT_EQ(danach[0].Bis, tag(31, 3, 2026));
}

// F9 proposes the first day a new value may start with its text selected, so that a date typed the
// way a user types it, over the proposal, is the date stored; "Abbruch" leaves nothing of it
// behind, and the next F9 proposes afresh.
TEST_F(VerbrauchsfensterTest, ADateTypedAfterF9IsTheDateStored)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (50, 4, 101, 10, True, #1-1-2026#, 2)"));
    const auto boxen = echteModalschleife(*antworten);
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    auto* ab = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    const auto tasten = [](const QString& text) {
        for (const QChar c : text) {
            QWidget* fokus = QApplication::focusWidget();
            if (!fokus) {
                ADD_FAILURE() << "no focus for " << text.toStdString();
                return;
            }
            QTest::keyClick(fokus, c.toLatin1());
        }
    };
    // A date before the first day allowed is dropped by "Abbruch", clicked or by Esc, too, without
    // its refusal.
    const struct {
        QString getippt;
        bool esc;
    } abbrueche[] = {{QStringLiteral("1.1.27"), false}, {QStringLiteral("15.3.2026"), false}, {QStringLiteral("5.5.2020"), false},
                     {QStringLiteral("5.5.2020"), true}};
    for (const auto& a : abbrueche) {
        SCOPED_TRACE(a.getippt.toStdString() + (a.esc ? " Esc" : " Abbruch"));
        fenster.belegungen()->setFocus();
        QTest::keyClick(fenster.belegungen(), Qt::Key_F9);
        ASSERT_TRUE(fenster.eingabeModus());
        EXPECT_EQ(ab->Text(), QStringLiteral("02.01.2026"));
        EXPECT_EQ(ab->MinDate(), tag(2, 1, 2026));
        foto(fenster, QStringLiteral("zeitumlagen_f9"));
        tasten(a.getippt);
        if (a.esc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_0")));
        QTest::qWait(30);
        EXPECT_FALSE(fenster.eingabeModus());
        EXPECT_EQ(ab->Text(), QString());
    }
    EXPECT_EQ(boxen->gezeigt, 0) << antworten->texte().join(u'|').toStdString();

    fenster.belegungen()->setFocus();
    QTest::keyClick(fenster.belegungen(), Qt::Key_F9);
    tasten(QStringLiteral("1.1.27"));
    QTest::keyClick(ab, Qt::Key_Return);
    EXPECT_EQ(datum(ab), tag(1, 1, 2027));
    tasten(QStringLiteral("4"));
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    QTest::qWait(30);
    EXPECT_EQ(boxen->gezeigt, 0) << antworten->texte().join(u'|').toStdString();
    EXPECT_FALSE(fenster.eingabeModus());
    EXPECT_EQ(anzahl(QStringLiteral("Zeitschlüssel AND Von = #1-1-2027# AND Verbrauch = 4")), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Bis FROM Verbrauchswerte WHERE Nr = 50")).toDate(), tag(31, 12, 2026));
}

// Tab and Shift+Tab in the readings stop only on the factor and the two readings, from the grid and
// from a cell's editor: "Verbrauch" and "Verbrauchsstelle" are read-only and never focused.
TEST_F(VerbrauchsfensterTest, TabInTheReadingsStopsOnlyOnTheInputColumns)
{
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* eingabe = fenster.eingabe();
    ASSERT_EQ(eingabe->rowCount(), 2);
    const struct {
        int zeile, spalte;
        Qt::Key taste;
        int nachZeile, nachSpalte;
    } faelle[] = {
        {0, 4, Qt::Key_Tab, 1, 2},     // "Zähler Neu" to the next row's factor
        {0, 2, Qt::Key_Tab, 0, 3},
        {0, 3, Qt::Key_Tab, 0, 4},
        {1, 2, Qt::Key_Backtab, 0, 4}, // the factor back to the row before's new reading
        {1, 4, Qt::Key_Tab, 0, 2},     // from the last reading round to the first factor
        {0, 2, Qt::Key_Backtab, 1, 4},
    };
    for (const bool editor : {false, true}) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(testing::Message() << f.zeile << "/" << f.spalte << " " << f.taste << (editor ? " editor" : ""));
            zelleKlicken(eingabe, f.zeile, f.spalte);
            QWidget* ziel = eingabe;
            if (editor) {
                QTest::keyClick(eingabe, Qt::Key_F2);
                ziel = QApplication::focusWidget();
                ASSERT_TRUE(ziel && ziel != eingabe && eingabe->isAncestorOf(ziel));
            }
            QTest::keyClick(ziel, f.taste, f.taste == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::qWait(10);
            EXPECT_EQ(eingabe->currentRow(), f.nachZeile);
            EXPECT_EQ(eingabe->currentColumn(), f.nachSpalte);
            // From an editor the next input cell's editor opens, as Tab does in any grid.
            EXPECT_EQ(eingabe->indexWidget(eingabe->currentIndex()) != nullptr, editor);
            // An editor the Tab opened is left by Esc (on the grid itself Esc would close the window).
            if (QWidget* offen = QApplication::focusWidget(); offen && offen != eingabe && eingabe->isAncestorOf(offen))
                QTest::keyClick(offen, Qt::Key_Escape);
            QTest::qWait(10);
        }
    }
    EXPECT_TRUE(fenster.isVisible());
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// Every other move in the readings and every click keeps the cursor on the factor and the two
// readings: Home, End, Ctrl+Home and Ctrl+End take a row's first or last input, Left and Right on
// an empty cell stop at the row's first and last, Enter goes on through the inputs, a click on the
// meter, its kind or the consumption takes the nearest input of its row, and a drag let go on the
// meter leaves the cursor where it was. The highlight goes with the cursor.
TEST_F(VerbrauchsfensterTest, NoKeyAndNoClickPutsTheReadingsCursorOnAShownColumn)
{
    Verbrauchswerte fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* eingabe = fenster.eingabe();
    ASSERT_EQ(eingabe->rowCount(), 2);
    // Left and Right on a cell with a value open it for correcting.
    {
        const QSignalBlocker still(eingabe);
        for (int z = 0; z < 2; ++z)
            for (int s = 2; s <= 4; ++s) eingabe->item(z, s)->setText(QString());
    }
    const auto taste = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](QTableWidget*) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    };
    const struct Fall {
        const char* was;
        int zeile, spalte;
        std::function<void(QTableWidget*)> tun;
        int nachZeile, nachSpalte;
    } faelle[] = {
        {"Home", 0, 3, taste(Qt::Key_Home), 0, 2},
        {"End", 0, 3, taste(Qt::Key_End), 0, 4},
        {"Ctrl+Home", 1, 3, taste(Qt::Key_Home, Qt::ControlModifier), 0, 2},
        {"Ctrl+End", 0, 3, taste(Qt::Key_End, Qt::ControlModifier), 1, 4},
        {"Right from the new reading", 0, 4, taste(Qt::Key_Right), 0, 4},
        {"Left from the factor", 1, 2, taste(Qt::Key_Left), 1, 2},
        {"Right", 0, 2, taste(Qt::Key_Right), 0, 3},
        {"Left", 0, 4, taste(Qt::Key_Left), 0, 3},
        {"Tab", 0, 4, taste(Qt::Key_Tab), 1, 2},
        {"Shift+Tab", 1, 2, taste(Qt::Key_Backtab, Qt::ShiftModifier), 0, 4},
        {"Enter", 0, 3, taste(Qt::Key_Return), 0, 4},
        {"Enter from the new reading", 0, 4, taste(Qt::Key_Return), 1, 2},
        {"click on the meter", 0, 3, [](QTableWidget* g) { zelleKlicken(g, 1, 0); }, 1, 2},
        {"click on the kind", 0, 4, [](QTableWidget* g) { zelleKlicken(g, 1, 1); }, 1, 2},
        {"click on the consumption", 1, 2, [](QTableWidget* g) { zelleKlicken(g, 0, 5); }, 0, 4},
        {"a drag let go on the meter", 0, 3,
         [](QTableWidget* g) {
             QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 3)).center());
             QTest::mouseMove(g->viewport(), g->visualRect(g->model()->index(1, 0)).center());
             QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
         },
         0, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        zelleKlicken(eingabe, f.zeile, f.spalte);
        ASSERT_EQ(eingabe->currentIndex(), eingabe->model()->index(f.zeile, f.spalte));
        ASSERT_EQ(QApplication::focusWidget(), eingabe);
        f.tun(eingabe);
        EXPECT_BALD_EQ(eingabe->currentIndex(), eingabe->model()->index(f.nachZeile, f.nachSpalte));
        EXPECT_EQ(markierung::nebenDemZeiger(eingabe), QString());
    }
    foto(fenster, QStringLiteral("verbrauchswerte_eingaben"));
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}

// On a slow machine the window's queued reading of the list and its move after Enter may run only
// after the next cell's editor has opened: they wait for that editor, which hands its text to the
// grid that owns it (no editor warning), and the corrected value is the one in the client file.
TEST_F(VerbrauchsfensterTest, TimeValueCorrectionsWaitForTheNextCellsEditor)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                              " VALUES (50, 4, 101, 10, True, #1-1-2026#, #3-31-2026#, 2)"));
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (51, 4, 101, 10, True, #4-1-2026#, 3)"));
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* werte = fenster.werte();
    ASSERT_EQ(werte->rowCount(), 2);
    ASSERT_EQ(zelle(werte, 1, 0), QStringLiteral("01.01.2026"));
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        zelleKlicken(werte, 1, 2);
        QTest::keyClick(werte, Qt::Key_2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, werte);
        QTest::keyClicks(editor, runde == 0 ? QStringLiteral(",25") : QStringLiteral(",5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Only the editor's handover runs; the window's reading and move stay queued.
        QCoreApplication::sendPostedEvents(werte->itemDelegate(), QEvent::MetaCall);
        zelleKlicken(werte, 1, 0);
        QTest::keyClick(werte, Qt::Key_X);
        QWidget* naechster = QApplication::focusWidget();
        ASSERT_NE(naechster, werte);
        QTest::keyClick(naechster, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_DOUBLE_EQ(Umlagewerte(datenbank(), 101, 4)[1].Wert.toDouble(), runde == 0 ? 2.25 : 2.5);
        EXPECT_DOUBLE_EQ(wert(QStringLiteral("SELECT Verbrauch FROM Verbrauchswerte WHERE Nr = 50")).toDouble(), runde == 0 ? 2.25 : 2.5);
        EXPECT_EQ(wert(QStringLiteral("SELECT Von FROM Verbrauchswerte WHERE Nr = 50")).toDate(), tag(1, 1, 2026));
        EXPECT_EQ(zelle(werte, 1, 0), QStringLiteral("01.01.2026"));
        EXPECT_EQ(zelle(werte, 1, 2), runde == 0 ? QStringLiteral("2,25") : QStringLiteral("2,5"));
    }
}

// A refused correction shows the stored value at once, also when Tab has opened the next cell's
// editor; a start is taken in every form a date input takes.
TEST_F(VerbrauchsfensterTest, RefusedTimeValueShowsTheStoredValueAtOnceAndDatesTakeEveryForm)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                              " VALUES (50, 4, 101, 10, True, #1-1-2026#, #3-31-2026#, 2)"));
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* werte = fenster.werte();
    ASSERT_EQ(werte->rowCount(), 1);
    auto tippen = [&](int spalte, const QString& text) {
        zelleKlicken(werte, 0, spalte);
        QTest::keyClick(werte, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::qWait(10);
    };
    const struct {
        int spalte;
        QString text, gezeigt;
        QDate von;
    } faelle[] = {
        {2, QStringLiteral("1O0"), QStringLiteral("2"), tag(1, 1, 2026)},
        {0, QStringLiteral("31.02."), QStringLiteral("01.01.2026"), tag(1, 1, 2026)},
        {0, QStringLiteral("2.1.2026"), QStringLiteral("02.01.2026"), tag(2, 1, 2026)},
        {0, QStringLiteral("03.01.26"), QStringLiteral("03.01.2026"), tag(3, 1, 2026)},
        {0, QStringLiteral("1.4.2026"), QStringLiteral("03.01.2026"), tag(3, 1, 2026)},   // after its end
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        tippen(f.spalte, f.text);
        EXPECT_EQ(zelle(werte, 0, f.spalte), f.gezeigt);   // the next cell's editor is open by now
        EXPECT_DOUBLE_EQ(wert(QStringLiteral("SELECT Verbrauch FROM Verbrauchswerte WHERE Nr = 50")).toDouble(), 2);
        EXPECT_EQ(wert(QStringLiteral("SELECT Von FROM Verbrauchswerte WHERE Nr = 50")).toDate(), f.von);
        if (QWidget* offen = QApplication::focusWidget(); offen && werte->isAncestorOf(offen)) QTest::keyClick(offen, Qt::Key_Escape);
        QTest::qWait(10);
    }
}

// A correction still being typed into the value list is written before "Neuer Wert<F9>" runs, by
// its key as by a click: the new value's earliest start follows the corrected end.
TEST_F(VerbrauchsfensterTest, NewValueKeyTakesTheCorrectionStillBeingTyped)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (Nr, VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Bis, Verbrauch)"
                              " VALUES (50, 4, 101, 10, True, #1-1-2026#, #3-31-2026#, 2)"));
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 101, 10);
    zeigen(fenster);
    QTableWidget* werte = fenster.werte();
    ASSERT_EQ(werte->rowCount(), 1);
    zelleKlicken(werte, 0, 1);
    QTest::keyClick(werte, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && werte->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("30.4.2026"));
    QTest::keyClick(editor, Qt::Key_F9);
    QTest::qWait(10);
    EXPECT_EQ(wert(QStringLiteral("SELECT Bis FROM Verbrauchswerte WHERE Nr = 50")).toDate(), tag(30, 4, 2026));
    auto* datum = fenster.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    ASSERT_NE(datum, nullptr);
    EXPECT_TRUE(datum->isEnabled());
    EXPECT_EQ(datum->MinDate(), tag(1, 5, 2026));
}

TEST_F(VerbrauchsfensterTest, NewTimeValueIsRefusedAfterTheOccupancysEnd)
{
    ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel, Von, Verbrauch)"
                              " VALUES (4, 100, 10, True, #2-1-2026#, 2)"));
    ZeitUmlagen fenster;
    fenster.Daten(QFont(), 100, 10);
    zeigen(fenster);
    klicken(fenster.findChild<QPushButton*>(QStringLiteral("Command1_3")));
    EXPECT_FALSE(fenster.eingabeModus());
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Das letzte Von-Datum liegt außerhalb des Belegungszeitraums!")));
}

TEST_F(VerbrauchsfensterTest, BuildingWindowOpensTheReadingsOfItsTenant)
{
    ablesung(2, 101, tag(1, 1, 2026), tag(31, 3, 2026), 340, 352);
    auto& vf = gebaeude::Gebaeude::verbrauchsfenster();
    const auto vorher = vf;
    vf.verbrauchsstellen = [](QWidget* e, const QFont& f, bool z, int w) {
        Verbrauchsstellen d(e);
        d.Daten(f, z, w);
        d.exec();
    };
    vf.verbrauchswerte = [](QWidget* e, const QFont& f, int b, int w) {
        Verbrauchswerte d(e);
        d.Daten(f, b, w);
        d.exec();
    };
    vf.zeitUmlagen = [](QWidget* e, const QFont& f, int b, int w) {
        ZeitUmlagen d(e);
        d.Daten(f, b, w);
        d.exec();
    };
    {
        gebaeude::Gebaeude haus;
        zeigen(haus);
        haus.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
        haus.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(4);
        auto* mieter = haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_23"));
        auto* werte = haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_17"));
        ASSERT_EQ(mieter->rowCount(), 2);
        EXPECT_EQ(zelle(mieter, 0, 2), QStringLiteral("Berg"));
        EXPECT_EQ(haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_16"))->rowCount(), 2);
        EXPECT_EQ(werte->rowCount(), 1);
        EXPECT_EQ(haus.findChild<QLabel*>(QStringLiteral("Verbrauchswerte_Titel"))->text(), QStringLiteral("Verbrauchswerte für: Berg"));
        ASSERT_TRUE(haus.tool(QStringLiteral("Verbrauch"))->isEnabled());
        ASSERT_TRUE(haus.tool(QStringLiteral("Schlüssel"))->isEnabled());

        // The tool opens the readings of the tenant chosen in the list; what is saved there shows.
        bool gesehen = false;
        imFenster<Verbrauchswerte>([&](Verbrauchswerte* d) {
            gesehen = true;
            EXPECT_EQ(zelle(d->belegungen(), d->belegungen()->currentRow(), 0), QStringLiteral("Berg"));
            zelleTippen(d->eingabe(), 0, 3, QStringLiteral("10"));
            zelleTippen(d->eingabe(), 0, 4, QStringLiteral("25"));
            klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_1")));
            klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_0")));
        });
        QTest::keyClick(&haus, Qt::Key_V, Qt::AltModifier);
        EXPECT_TRUE(gesehen);
        ASSERT_EQ(werte->rowCount(), 2);   // the new period first, its meter without a new reading left out
        EXPECT_EQ(zelle(werte, 0, 0), QStringLiteral("Heizung"));
        EXPECT_EQ(zelle(werte, 0, 2), QStringLiteral("01.04.2026"));
        EXPECT_EQ(zelle(werte, 0, 7), QStringLiteral("15"));

        // The consumption points open from their button; the time values from the tool.
        gesehen = false;
        imFenster<Verbrauchsstellen>([&](Verbrauchsstellen* d) {
            gesehen = true;
            klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_0")));
        });
        klicken(haus.findChild<QPushButton*>(QStringLiteral("Command1_16")));
        EXPECT_TRUE(gesehen);
        gesehen = false;
        imFenster<ZeitUmlagen>([&](ZeitUmlagen* d) {
            gesehen = true;
            QTest::keyClick(d, Qt::Key_F9);
            auto* zahl = d->findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
            zahl->setFocus();
            QTest::keyClicks(zahl, QStringLiteral("4"));
            klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_1")));
            klicken(d->findChild<QPushButton*>(QStringLiteral("Command1_0")));
        });
        QApplication::setActiveWindow(&haus);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&haus));
        QTest::keyClick(&haus, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(gesehen);
        auto* zeitwerte = haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_10"));
        ASSERT_EQ(zeitwerte->rowCount(), 1);
        EXPECT_EQ(zelle(zeitwerte, 0, 2), QStringLiteral("Berg"));
        EXPECT_EQ(zelle(zeitwerte, 0, 5), QStringLiteral("4"));
    }
    vf = vorher;
}

// The lists open with their columns as shares of the list's width, the last shown column of the
// points, the keys and the occupancies reaching the right edge; the room the shares leave goes to
// a column whose texts they cut. Sized wide, the window's lists keep their shares.
TEST_F(VerbrauchsfensterTest, ListsShareTheirWidthAsTheyOpenAndAsTheWindowIsSized)
{
    Verbrauchsstellen stellen;
    stellen.Daten(QFont(), false, 10);
    Verbrauchswerte werte;
    werte.Daten(QFont(), 101, 10);
    ZeitUmlagen zeit;
    zeit.Daten(QFont(), 101, 10);
    const struct {
        QDialog* fenster;
        const char* liste;
        std::vector<double> anteile;
        bool bisZumRand;
    } faelle[] = {
        {&stellen, "TDBGrid1", {0.6, 0.3}, true},
        {&werte, "TDBGrid2", {0.3, 0.15, 0.13, 0.13, 0.13, 0.07}, false},
        {&werte, "TDBGrid1", {0.25, 0.13, 0.13, 0.2, 0.2}, true},
        {&zeit, "TDBGrid3", {0.6, 0.06}, true},
        {&zeit, "TDBGrid2", {0.3, 0.3, 0.07}, false},
        {&zeit, "TDBGrid1", {0.25, 0.13, 0.13, 0.2, 0.2}, true},
    };
    // genau: every column at its share (nothing is cut); else a column may take from the room
    // the shares leave what its heading and cells need.
    const auto pruefen = [&](const QString& wann, bool genau) {
        for (const auto& f : faelle) {
            auto* g = f.fenster->findChild<QTableWidget*>(QString::fromUtf8(f.liste));
            const std::string wo = (f.fenster->objectName() + u'/' + QString::fromUtf8(f.liste) + u' ' + wann).toStdString();
            ASSERT_TRUE(g) << wo;
            ASSERT_EQ(g->columnCount(), int(f.anteile.size())) << wo;
            const int breite = g->viewport()->width();
            ASSERT_GT(breite, 200) << wo;
            const int letzte = g->columnCount() - 1;
            for (int s = 0; s < g->columnCount(); ++s) {
                const double anteil = std::max<double>(breite * f.anteile[size_t(s)], g->horizontalHeader()->minimumSectionSize());
                const int bedarf = std::max(g->horizontalHeader()->sectionSizeHint(s), static_cast<QAbstractItemView*>(g)->sizeHintForColumn(s));
                if (f.bisZumRand && s == letzte) continue;
                if (genau) EXPECT_NEAR(g->columnWidth(s), anteil, 1) << wo << " Spalte " << s;
                else if (g->columnWidth(s) > anteil + 1) EXPECT_LE(g->columnWidth(s), bedarf) << wo << " Spalte " << s;
                else EXPECT_NEAR(g->columnWidth(s), anteil, 1) << wo << " Spalte " << s;
            }
            const int rand = g->columnViewportPosition(letzte) + g->columnWidth(letzte);
            if (f.bisZumRand) EXPECT_NEAR(rand, breite, 1) << wo;
            else EXPECT_LE(rand, breite) << wo;
        }
    };
    for (QDialog* w : {static_cast<QDialog*>(&stellen), static_cast<QDialog*>(&werte), static_cast<QDialog*>(&zeit)}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QTest::qWait(20);
    pruefen(QStringLiteral("geöffnet"), false);
    for (QDialog* w : {static_cast<QDialog*>(&stellen), static_cast<QDialog*>(&werte), static_cast<QDialog*>(&zeit)}) w->resize(1500, 900);
    QTest::qWait(20);
    pruefen(QStringLiteral("verbreitert"), true);
    foto(werte, QStringLiteral("anteile_verbrauchswerte"));
    foto(zeit, QStringLiteral("anteile_zeitumlagen"));
    foto(stellen, QStringLiteral("anteile_verbrauchsstellen"));
}

TEST_F(VerbrauchsfensterTest, SampleClientShowsItsMetersReadingsAndTimeValues)
{
    mandant().Hauptdatenbank.Close();
    const QString ziel = ordner.file(QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ziel));
    mandant().MandantDatei = QStringLiteral("TORV002.MDB");
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(HauptdatenbankOeffnen()) << antworten->texte().join(QLatin1Char('|')).toStdString();
    {
        Verbrauchsstellen stellen;
        stellen.Daten(QFont(), false, 2);
        zeigen(stellen);
        EXPECT_GE(stellen.liste()->rowCount(), 4);
        foto(stellen, QStringLiteral("beispiel_verbrauchsstellen"));
    }
    {
        // The tenant of flat 2: two years of readings, the latest shown.
        Verbrauchswerte werte;
        werte.Daten(QFont(), 11, 2);
        zeigen(werte);
        EXPECT_EQ(werte.zeitraeume()->rowCount(), 2);
        EXPECT_EQ(werte.eingabe()->rowCount(), 4);
        foto(werte, QStringLiteral("beispiel_verbrauchswerte"));
    }
    {
        ZeitUmlagen zeit;
        zeit.Daten(QFont(), 11, 2);
        zeigen(zeit);
        EXPECT_EQ(zeit.werte()->rowCount(), 2);
        foto(zeit, QStringLiteral("beispiel_zeitumlagen"));
    }
}

// At the size they open with, the readings window shows each meter's name and kind and both
// period dates whole.
TEST_F(VerbrauchsfensterTest, SampleClientReadingsShowNamesAndDatesWhole)
{
    mandant().Hauptdatenbank.Close();
    const QString ziel = ordner.file(QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ziel));
    mandant().MandantDatei = QStringLiteral("TORV002.MDB");
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(HauptdatenbankOeffnen());
    ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Warmwasserverbrauch' WHERE Bezeichnung = 'Warmwasserzähler'"));
    Verbrauchswerte werte;
    werte.Daten(QFont(), 11, 2);
    werte.show();
    QApplication::setActiveWindow(&werte);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&werte));
    QTableWidget* eingabe = werte.eingabe();
    ASSERT_GT(eingabe->rowCount(), 0);
    bool warmwasser = false;
    for (int z = 0; z < eingabe->rowCount(); ++z) {
        warmwasser = warmwasser || zelle(eingabe, z, 0) == QStringLiteral("Warmwasserverbrauch");
        for (int s : {0, 1})
            EXPECT_LE(eingabe->fontMetrics().horizontalAdvance(zelle(eingabe, z, s)) + 6, eingabe->columnWidth(s)) << zelle(eingabe, z, s).toStdString();
    }
    EXPECT_TRUE(warmwasser);
    // And every column lies inside the list.
    EXPECT_LE(eingabe->columnViewportPosition(5) + eingabe->columnWidth(5), eingabe->viewport()->width());
    for (const char* name : {"TDBDate1_0", "TDBDate1_1"}) {
        auto* d = werte.findChild<ui::TDBDate*>(QString::fromUtf8(name));
        ASSERT_TRUE(datum(d).isValid()) << name;
        EXPECT_LE(d->fontMetrics().horizontalAdvance(d->Text()) + 4, d->editFeld()->width()) << name;
    }
    foto(werte, QStringLiteral("beispiel_verbrauchswerte_geoeffnet"));
}

TEST_F(VerbrauchsfensterTest, SampleClientBuildingWindowShowsTheConsumptionPage)
{
    mandant().Hauptdatenbank.Close();
    const QString ziel = ordner.file(QStringLiteral("TORV002.MDB"));
    ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ziel));
    mandant().MandantDatei = QStringLiteral("TORV002.MDB");
    QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(HauptdatenbankOeffnen());
    ausfuehren(QStringLiteral("UPDATE Verbrauchsstellen SET Bezeichnung = 'Warmwasserverbrauch' WHERE Bezeichnung = 'Warmwasserzähler'"));
    gebaeude::Gebaeude haus;
    haus.resize(1100, 750);
    haus.show();
    QApplication::setActiveWindow(&haus);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haus));
    haus.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    haus.findChild<QTabWidget*>(QStringLiteral("C1Tab2_2"))->setCurrentIndex(4);
    {
        // Flat 2, with two years of readings.
        auto* liste = haus.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid2"));
        int spalte = 0;
        for (int i = 0; i < liste->spaltenAnzahl(); ++i)
            if (liste->spalte(i)->DataField() == u"Suchname") spalte = i;
        QTableView* v = liste->ansicht();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, spalte)).center());
    }
    EXPECT_EQ(haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_16"))->rowCount(), 4);
    auto* werte = haus.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_17"));
    EXPECT_EQ(werte->rowCount(), 7);
    // The meters' names and kinds are read whole.
    for (int z = 0; z < werte->rowCount(); ++z)
        for (int s : {0, 1})
            EXPECT_LE(werte->fontMetrics().horizontalAdvance(zelle(werte, z, s)) + 8, werte->columnWidth(s)) << zelle(werte, z, s).toStdString();
    foto(haus, QStringLiteral("beispiel_gebaeude_verbrauch"));
}

// The occupancy list of both windows opens "Tabellen-Funktionen" when the right button is
// released over it, at the mouse with no entry preselected: "Tabelle ausdrucken" prints the list
// under its caption, "Abbruch" prints nothing; the focus is back on the list.
TEST_F(VerbrauchsfensterTest, TheOccupancyListPrintsFromItsPopUp)
{
    struct Aufruf {
        QStringList eintraege;
        QString titel;
        int x, y, vorgabe;
    };
    std::vector<Aufruf> aufrufe;
    int wahl = 0;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int x, int y, int vorgabe) {
        aufrufe.push_back({e, t, x, y, vorgabe});
        return wahl;
    };
    const auto pruefen = [&](BelegungsDialog& fenster, const char* name) {
        SCOPED_TRACE(name);
        zeigen(fenster);
        QTableWidget* liste = fenster.belegungen();
        ASSERT_EQ(liste->rowCount(), 2);
        fenster.findChild<QCheckBox*>(QStringLiteral("BelegungenAusblenden"))->setFocus();
        const QPoint punkt = liste->visualRect(liste->model()->index(1, 0)).center();
        QString titel, seiten;
        wahl = 1;
        imFenster<QDialog>([&](QDialog* vorschau) {
            if (auto* druck = qobject_cast<ui::TDBGrid*>(vorschau->parentWidget())) {
                titel = druck->PrintInfo().PreviewCaption;
                QPrinter drucker(QPrinter::HighResolution);
                drucker.setOutputFormat(QPrinter::PdfFormat);
                const QRectF flaeche(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
                for (const ui::DruckSeite& s : druck->PrintInfo().Seiten(&drucker, flaeche)) seiten += s.zeilen().join(u'\n') + u'\n';
            }
            foto(*vorschau, QStringLiteral("belegungsliste_druck_") + QString::fromUtf8(name));
            vorschau->reject();
        });
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, punkt);
        ASSERT_EQ(aufrufe.size(), 1u);
        EXPECT_EQ(aufrufe[0].titel, QStringLiteral("Tabellen-Funktionen"));
        EXPECT_EQ(aufrufe[0].eintraege, (QStringList{QStringLiteral("Tabelle ausdrucken;Drucken"), QStringLiteral("Abbruch;Ende")}));
        EXPECT_EQ(aufrufe[0].x, 0);
        EXPECT_EQ(aufrufe[0].y, 0);
        EXPECT_EQ(aufrufe[0].vorgabe, -1);
        EXPECT_EQ(titel, QStringLiteral("Vorhandene Mieter-Belegung"));
        EXPECT_TRUE(seiten.contains(QStringLiteral("Adler"))) << seiten.toStdString();
        EXPECT_TRUE(seiten.contains(QStringLiteral("Berg")));
        EXPECT_TRUE(seiten.contains(QStringLiteral("Lindenhof")));
        EXPECT_EQ(fenster.focusWidget(), liste);

        aufrufe.clear();
        wahl = 2;
        titel.clear();
        fenster.findChild<QCheckBox*>(QStringLiteral("BelegungenAusblenden"))->setFocus();
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, punkt);
        EXPECT_EQ(aufrufe.size(), 1u);
        QTest::qWait(100);
        EXPECT_TRUE(titel.isEmpty());
        EXPECT_EQ(fenster.focusWidget(), liste);
        aufrufe.clear();
    };
    {
        Verbrauchswerte fenster;
        fenster.Daten(QFont(), 101, 10);
        pruefen(fenster, "Verbrauchswerte");
        foto(fenster, QStringLiteral("verbrauchswerte"));
    }
    {
        ZeitUmlagen fenster;
        fenster.Daten(QFont(), 101, 10);
        pruefen(fenster, "ZeitUmlagen");
        foto(fenster, QStringLiteral("zeitumlagen"));
    }
    gridkit::diensteZuruecksetzen();
}

// A character typed on the occupancy list of either window goes to the tenant it starts, whatever
// cell a click made current (date, flat or building too) and after the list's pop-up, which moves
// the current cell to where it was opened; the same letter again goes to the next such tenant.
// With the extended letter search the letters typed build on each other.
TEST_F(VerbrauchsfensterTest, ALetterTypedOnTheOccupancyListFindsTheTenantFromEveryColumn)
{
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (9, 'Brandt', '70003')"));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, Suchname, OPKontoNr) VALUES (6, 'Cramer', '70004')"));
    belegung(102, 11, tag(1, 1, 2026), {}, 9);
    belegung(103, 11, tag(1, 1, 2024), tag(31, 12, 2025), 6);
    gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return 2; };
    const auto pruefen = [&](BelegungsDialog& fenster, const char* name) {
        SCOPED_TRACE(name);
        zeigen(fenster);
        QTableWidget* liste = fenster.belegungen();
        ASSERT_EQ(liste->rowCount(), 4);
        const auto mieter = [&] { return zelle(liste, liste->currentRow(), 0); };
        const auto ersteMit = [&](const QString& anfang, int ab = 0) {
            for (int z = ab; z < liste->rowCount(); ++z)
                if (zelle(liste, z, 0).startsWith(anfang)) return z;
            return -1;
        };
        const int cramer = ersteMit(QStringLiteral("C"));
        const int erstesB = ersteMit(QStringLiteral("B"));
        const int zweitesB = ersteMit(QStringLiteral("B"), erstesB + 1);
        ASSERT_TRUE(cramer >= 0 && erstesB >= 0 && zweitesB >= 0);
        programm().ProgrammOptionen.ErweiterteBuchstabensuche = false;
        for (int spalte = 0; spalte < liste->columnCount(); ++spalte) {
            for (const bool menue : {false, true}) {
                SCOPED_TRACE(spalte);
                SCOPED_TRACE(menue ? "nach dem Menü" : "nach dem Klick");
                const int von = cramer == 0 ? 1 : 0;
                zelleKlicken(liste, von, spalte);
                if (menue)
                    QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, liste->visualRect(liste->model()->index(von, spalte)).center());
                ASSERT_EQ(liste->currentRow(), von);
                QTest::keyClick(liste, Qt::Key_C);
                EXPECT_EQ(liste->currentRow(), cramer) << mieter().toStdString();
                QTest::keyClick(liste, Qt::Key_B);
                EXPECT_EQ(liste->currentRow(), erstesB) << mieter().toStdString();
                QTest::keyClick(liste, Qt::Key_B);
                EXPECT_EQ(liste->currentRow(), zweitesB) << mieter().toStdString();
                // The row found is the one selected, and the only one.
                const QModelIndexList gewaehlt = liste->selectionModel()->selectedRows();
                ASSERT_EQ(gewaehlt.size(), 1);
                EXPECT_EQ(gewaehlt.first().row(), zweitesB);
            }
        }
        // "Br": the tenant with both letters, from any column.
        programm().ProgrammOptionen.ErweiterteBuchstabensuche = true;
        zelleKlicken(liste, cramer, 2);
        QTest::keyClick(liste, Qt::Key_X);   // no tenant's: what was typed before no longer counts
        EXPECT_EQ(liste->currentRow(), cramer);
        QTest::keyClicks(liste, QStringLiteral("Br"));
        EXPECT_EQ(mieter(), QStringLiteral("Brandt"));
        programm().ProgrammOptionen.ErweiterteBuchstabensuche = false;
    };
    {
        Verbrauchswerte fenster;
        fenster.Daten(QFont(), 101, 10);
        pruefen(fenster, "Verbrauchswerte");
    }
    {
        ZeitUmlagen fenster;
        fenster.Daten(QFont(), 101, 10);
        pruefen(fenster, "ZeitUmlagen");
    }
    gridkit::diensteZuruecksetzen();
}
