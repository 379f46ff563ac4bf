// The letter and dunning texts window on a copy of the sample client, driven with keys and clicks.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "openitems/brieftexte.h"
#include "openitems/window/opbrieftext.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/richtext/rtf.h"
#include "platform/richtext/window/textdokument.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zeilenquelle.h"
#include "platform/vb/fehler.h"
#include "core/einstellungsdatei.h"
#include "gridkit/dienste.h"
#include "support/hilfeaufzeichnung.h"
#include "support/qtwarnungen.h"
#include "support/testfolder.h"
#include "support/warten.h"
#include "support/pfade.h"

using openitems::OPBrieftext;

namespace {

class Brieftexte : public ::testing::Test {
protected:
    void SetUp() override
    {
        mandantZuruecksetzen();
        programmZuruecksetzen();
        programm().Arbeitsbereich = &db::workspace();
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
        // The band's layout is written on closing: into the test's folder, never the one it runs in.
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ordner.file("TORV001.MDB")));
        QFile::setPermissions(ordner.file("TORV001.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
    }
    void TearDown() override
    {
        gridkit::dienste().popupAuswahl = nullptr;
        OPBrieftext::setEditor(nullptr);
        hauptfenster::umgebungZuruecksetzen();
        mandantZuruecksetzen();
    }
    db::Database& db() { return mandant().Hauptdatenbank; }
    QStringList spalte(const QString& sql)
    {
        QStringList aus;
        db::Recordset rs = db().OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) aus << rs.Fields(0).Value().toString();
        return aus;
    }
    std::unique_ptr<OPBrieftext> oeffnen(int art)
    {
        auto f = std::make_unique<OPBrieftext>();
        f->Daten(QFont(), art);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    static ui::TDBGrid* grid(OPBrieftext& f) { return f.findChild<ui::TDBGrid*>("TDBGrid1"); }
    static qint64 zeilen(ui::TDBGrid* g) { return g->datenquelle() ? g->datenquelle()->mehrLaden(-1) : 0; }
    static QString zelle(ui::TDBGrid* g, const char* feld) { return g->Columns().Item(QString::fromLatin1(feld))->Text(); }
    static int spalte(ui::TDBGrid* g, const char* feld) { return g->Columns().Item(QString::fromLatin1(feld))->ColIndex(); }
    // Types into the name column's filter as a user does; the rows it leaves, -1 without a filter field.
    static qint64 nachNamenFiltern(ui::TDBGrid* g, const char* text)
    {
        QLineEdit* filter = g->filterFeld(spalte(g, "Suchname"));
        if (!filter) return -1;
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(filter, text);
        QTest::qWait(30);
        return zeilen(g);
    }
    // Keys to whatever has the focus: the grid, or the cell editor it opened.
    static void taste(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    static void tippen(const QString& text)
    {
        for (const QChar c : text) {
            // The first key opens the cell's editor, which takes the focus for the rest.
            if (c.unicode() < 128) QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QApplication::processEvents();
    }
    static QString editortext()
    {
        QWidget* w = QApplication::focusWidget();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
        return QStringLiteral("<kein Editor>");
    }
    QToolButton* knopf(OPBrieftext& f, const QString& name)
    {
        auto* band = f.findChild<QToolBar*>("band:mitb");
        return qobject_cast<QToolButton*>(band->widgetForAction(band->findChild<QAction*>(name)));
    }
    TestFolder ordner;
};

}  // namespace

// Two workstations open the dunning texts at once: the other completes them after this one has
// looked for them and before it adds the first. Each text is there once afterwards, whichever
// workstation added it; the other, kept out while this one adds, adds its texts at its next opening.
TEST_F(Brieftexte, TwoWorkstationsOpeningTheDunningTextsAddEachOnce)
{
    db().Execute(QStringLiteral("DELETE FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"));
    db::Database dort = db::workspace().OpenDatabase(db().Name());
    static db::Database* andere = nullptr;
    andere = &dort;
    // Kept out, the other workstation does not wait for this one.
    struct Wartezeit {
        Wartezeit() { db::workspace().setWartezeit(0); }
        ~Wartezeit()
        {
            db::workspace().setWartezeit(db::Workspace::kWartezeitVorgabe);
            brieftexte::mahntexteHaken = nullptr;
        }
    } wartezeit;
    brieftexte::mahntexteHaken = [] {
        brieftexte::mahntexteHaken = nullptr;
        try {
            brieftexte::mahntexteVervollstaendigen(*andere);
        } catch (const vb::NummerFehler&) {
        }
    };
    {
        auto f = oeffnen(1);
        EXPECT_EQ(zeilen(grid(*f)), 8);
        f->DruckenFlag();
    }
    dort.Close();
    EXPECT_EQ(spalte("SELECT Suchname FROM Briefvorlagen WHERE Kategorie = 'Mahnung' ORDER BY Nr"), brieftexte::mahntextnamen());
}

TEST_F(Brieftexte, DunningModeCompletesTheTextsOnceAndShowsOnlyThem)
{
    db().Execute(QStringLiteral("DELETE FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"));
    // Named like a dunning text but in another category: does not count.
    db().Execute(QStringLiteral("INSERT INTO Briefvorlagen (Suchname, Kategorie) VALUES ('EinleitungMahnstufe1', 'Brief')"));
    {
        auto f = oeffnen(1);
        EXPECT_EQ(zeilen(grid(*f)), 8);
        EXPECT_FALSE(knopf(*f, "Neu")->isEnabled());
        EXPECT_FALSE(knopf(*f, "Löschen")->isEnabled());
        f->DruckenFlag();
    }
    EXPECT_EQ(spalte("SELECT Suchname FROM Briefvorlagen WHERE Kategorie = 'Mahnung' ORDER BY Nr"), brieftexte::mahntextnamen());
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE [Text] Is Null AND Kategorie = 'Mahnung'"), QStringList{"8"});
    // A text deleted with Ctrl+Del comes back empty the next time.
    {
        auto f = oeffnen(1);
        ui::TDBGrid* g = grid(*f);
        taste(Qt::Key_Down);
        EXPECT_EQ(zelle(g, "Suchname"), "NachspannMahnstufe1");
        taste(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(zeilen(g), 7);
        EXPECT_EQ(zelle(g, "Suchname"), "EinleitungMahnstufe2");
        f->DruckenFlag();
    }
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"), QStringList{"7"});
    oeffnen(1)->DruckenFlag();
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"), QStringList{"8"});
}

TEST_F(Brieftexte, NewTemplateNamedWithEnterAndItsTextEdited)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    const qint64 vorher = zeilen(g);
    QTest::mouseClick(knopf(*f, "Neu"), Qt::LeftButton);
    ASSERT_EQ(zeilen(g), vorher + 1);
    EXPECT_EQ(zelle(g, "Suchname"), "Neue Vorlage");
    // The row is open for editing at the name; typing replaces it, Enter goes on to category and
    // author, and in the last column writes the row and ends the editing.
    EXPECT_TRUE(g->AllowUpdate());
    EXPECT_EQ(g->Col(), spalte(g, "Suchname"));
    tippen("Kündigung");
    taste(Qt::Key_Return);
    EXPECT_EQ(g->Col(), spalte(g, "Kategorie"));
    tippen("Brief");
    taste(Qt::Key_Return);
    tippen("Test");
    taste(Qt::Key_Return);
    EXPECT_FALSE(g->AllowUpdate());
    const int nr = f->aktuelleVorlage();
    EXPECT_EQ(spalte(QString("SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = %1").arg(nr)),
              QStringList{"Kündigung|Brief|Test"});
    // The text through the editor: a double click on the row.
    const QString neu = "{\\rtf1\\ansi\\pard\\b Sehr geehrte [Personenkonten.Briefanrede]\\par}";
    OPBrieftext::setEditor([&](const QString&) { return std::optional<QString>(neu); });
    QTableView* v = g->ansicht();
    const QModelIndex i = v->currentIndex();
    v->scrollTo(i);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    EXPECT_EQ(f->findChild<QTextEdit*>("RichTextBox1")->toPlainText(), "Sehr geehrte [Personenkonten.Briefanrede]");
    // Drucken: the number and the RTF of the current template go to the settings.
    QTest::keyClick(f.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(f->DruckenFlag());
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", "0"), QString::number(nr));
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", QString(), true), neu);
}

// Every text field holds 50 characters; the cells take no more, so that what is typed is what is
// written (a longer name used to show in the list while the row kept "Neue Vorlage").
TEST_F(Brieftexte, TextCellsTakeNoMoreThanTheFieldHolds)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    for (const char* feld : {"Suchname", "Kategorie", "Verfasser"}) EXPECT_EQ(g->Columns().Item(feld)->DataWidth, 50) << feld;
    QTest::keyClick(f.get(), Qt::Key_F9);
    const QString lang = QString("Mitteilung an alle Eigentümer der Wohnanlage Lindenstraße 12");
    ASSERT_EQ(lang.size(), 60);
    tippen(lang);
    EXPECT_EQ(editortext(), lang.left(50));
    taste(Qt::Key_Return);
    EXPECT_EQ(zelle(g, "Suchname"), lang.left(50));
    // On to the author, whose Enter writes the row.
    taste(Qt::Key_Return);
    taste(Qt::Key_Return);
    EXPECT_EQ(spalte(QString("SELECT Suchname FROM Briefvorlagen WHERE Nr = %1").arg(f->aktuelleVorlage())), QStringList{lang.left(50)});
    EXPECT_EQ(zelle(g, "Suchname"), lang.left(50));
    f->DruckenFlag();
}

TEST_F(Brieftexte, RowEditingKeysAndTheDropDownLists)
{
    EditorWarnungen warnungen;
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    taste(Qt::Key_Down);
    taste(Qt::Key_Down);
    ASSERT_EQ(zelle(g, "Suchname"), "Hausmeisterwechsel");
    // Enter starts editing; Left opens the cell with the caret before the text, Right behind it.
    // Enter before the last column moves on and writes nothing yet.
    taste(Qt::Key_Return);
    ASSERT_TRUE(g->AllowUpdate());
    taste(Qt::Key_Left);
    tippen("Neuer ");
    EXPECT_EQ(editortext(), "Neuer Hausmeisterwechsel");
    taste(Qt::Key_Return);
    EXPECT_EQ(zelle(g, "Suchname"), "Neuer Hausmeisterwechsel");
    EXPECT_EQ(spalte("SELECT Suchname FROM Briefvorlagen WHERE Nr = 3"), QStringList{"Hausmeisterwechsel"});
    EXPECT_EQ(g->Col(), spalte(g, "Kategorie"));
    // F6 takes the category of the row above.
    taste(Qt::Key_F6);
    EXPECT_EQ(editortext(), "Brief");
    taste(Qt::Key_Return);
    EXPECT_EQ(zelle(g, "Kategorie"), "Brief");
    EXPECT_EQ(spalte("SELECT Kategorie FROM Briefvorlagen WHERE Nr = 3"), QStringList{"Aushang"});
    taste(Qt::Key_Right);
    tippen(" Nord");
    EXPECT_EQ(editortext(), "Sommer Nord");
    // Esc drops the row's unsaved changes, the cell being typed and those before it.
    taste(Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(spalte("SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = 3"),
              QStringList{"Hausmeisterwechsel|Aushang|Sommer"});
    EXPECT_EQ(zelle(g, "Suchname"), "Hausmeisterwechsel");

    // F4 opens the category's list of the values there are; a new one is in it once written.
    g->setCol(spalte(g, "Kategorie"));
    taste(Qt::Key_F4);
    auto* liste = qobject_cast<QComboBox*>(g->ansicht()->indexWidget(g->ansicht()->currentIndex()));
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->view()->isVisible());
    QStringList werte;
    for (int i = 0; i < liste->count(); ++i) werte << liste->itemText(i);
    EXPECT_EQ(werte, (QStringList{"Aushang", "Brief", "Mahnung"}));
    liste->hidePopup();
    liste->setEditText(QString());
    tippen("Rundschreiben");
    taste(Qt::Key_Return);
    EXPECT_EQ(spalte("SELECT Kategorie FROM Briefvorlagen WHERE Nr = 3"), QStringList{"Aushang"});
    taste(Qt::Key_Return);
    EXPECT_FALSE(g->AllowUpdate());
    EXPECT_EQ(spalte("SELECT Kategorie FROM Briefvorlagen WHERE Nr = 3"), QStringList{"Rundschreiben"});
    taste(Qt::Key_Return);
    g->setCol(spalte(g, "Kategorie"));
    taste(Qt::Key_F4);
    liste = qobject_cast<QComboBox*>(g->ansicht()->indexWidget(g->ansicht()->currentIndex()));
    ASSERT_TRUE(liste);
    EXPECT_GE(liste->findText("Rundschreiben"), 0);
    liste->hidePopup();
    // With nothing changed, Esc closes the window; the category written stays.
    taste(Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(spalte("SELECT Kategorie FROM Briefvorlagen WHERE Nr = 3"), QStringList{"Rundschreiben"});
    EXPECT_TRUE(warnungen.texte().isEmpty()) << warnungen.texte().join('\n').toStdString();
    EXPECT_FALSE(f->DruckenFlag());
}

// Tab into a filled cell and type: what is typed takes the place of the cell's text, in the
// drop-down cells of category and author as in the name.
TEST_F(Brieftexte, TypingAfterTabReplacesAFilledCellAlsoInTheDropDowns)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    taste(Qt::Key_Down);
    taste(Qt::Key_Down);
    ASSERT_EQ(zelle(g, "Suchname"), "Hausmeisterwechsel");
    taste(Qt::Key_Return);
    ASSERT_TRUE(g->AllowUpdate());
    tippen("Aushang Hof");
    EXPECT_EQ(editortext(), "Aushang Hof");
    taste(Qt::Key_Tab);
    ASSERT_EQ(g->Col(), spalte(g, "Kategorie"));
    tippen("Q");
    EXPECT_EQ(editortext(), "Q");
    taste(Qt::Key_Tab);
    ASSERT_EQ(g->Col(), spalte(g, "Verfasser"));
    tippen("Meier");
    EXPECT_EQ(editortext(), "Meier");
    taste(Qt::Key_Return);
    EXPECT_EQ(spalte("SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = 3"),
              QStringList{"Aushang Hof|Q|Meier"});
    f->DruckenFlag();
}

TEST_F(Brieftexte, DeleteKeysTakeTheCurrentRowOnlyWithAModifier)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    const qint64 anzahl = zeilen(g);
    taste(Qt::Key_Delete);
    EXPECT_EQ(zeilen(g), anzahl);
    int weg = 0;
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        const QString name = zelle(g, "Suchname");
        taste(Qt::Key_Delete, m);
        EXPECT_EQ(zeilen(g), anzahl - ++weg) << int(m);
        EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE Suchname = '" + name + "'"), QStringList{"0"});
    }
    // The lock on deleting master data holds for the keys as for the tool.
    programm().ProgrammOptionen.LoeschsperreStammdaten = true;
    taste(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(zeilen(g), anzahl - weg);
    programm().ProgrammOptionen.LoeschsperreStammdaten = false;
    f->DruckenFlag();
}

// The list is the program's bound grid: three columns sharing the width, a filter bar and heading
// sort that read the list again, and the layout that is there at the next opening.
TEST_F(Brieftexte, FilterBarSortAndStoredLayout)
{
    {
        auto f = oeffnen(0);
        ui::TDBGrid* g = grid(*f);
        EXPECT_TRUE(g->FilterBar());
        EXPECT_EQ(g->Caption(), "Briefvorlagen");
        QStringList sichtbar;
        for (int i = 0; i < g->spaltenAnzahl(); ++i)
            if (g->spalte(i)->Visible()) sichtbar << g->spalte(i)->DataField();
        EXPECT_EQ(sichtbar, (QStringList{"Suchname", "Kategorie", "Verfasser"}));
        const QHeaderView* kopf = g->kopf();
        const double breite = g->ansicht()->width();
        EXPECT_NEAR(kopf->sectionSize(spalte(g, "Suchname")) / breite, 0.5, 0.03);
        EXPECT_NEAR(kopf->sectionSize(spalte(g, "Kategorie")) / breite, 0.2, 0.03);
        EXPECT_NEAR(kopf->sectionSize(spalte(g, "Verfasser")) / breite, 0.1, 0.03);

        QLineEdit* filter = g->filterFeld(spalte(g, "Kategorie"));
        ASSERT_TRUE(filter);
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(filter, "Aushang");
        QTest::qWait(50);
        EXPECT_EQ(zeilen(g), 1);
        filter->selectAll();
        QTest::keyClick(filter, Qt::Key_Delete);
        QTest::qWait(50);
        EXPECT_EQ(zeilen(g), 11);
        // Enter in the filter bar is the filter's, not the start of editing.
        QTest::keyClick(filter, Qt::Key_Return);
        EXPECT_FALSE(g->AllowUpdate());

        QHeaderView* k = g->kopf();
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(spalte(g, "Suchname")) + 5, 5));
        QTest::qWait(20);
        g->MoveFirst();
        EXPECT_EQ(zelle(g, "Suchname"), "Ankündigung Mieterhöhung");
        f->DruckenFlag();
    }
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    g->MoveFirst();
    EXPECT_EQ(zelle(g, "Suchname"), "Ankündigung Mieterhöhung");
    f->DruckenFlag();
}

// A list that cannot be read says why and shows every template by number instead.
TEST_F(Brieftexte, ReadErrorIsToldAndTheWholeListShown)
{
    db().Execute(QStringLiteral("ALTER TABLE Briefvorlagen DROP COLUMN Kategorie"));
    ui::ScriptedScope s;
    auto f = oeffnen(1);
    ASSERT_FALSE(s->texte().isEmpty());
    EXPECT_TRUE(s->texte().first().startsWith("Fehler bei der Datenermittlung!\r\rFehler: ")) << s->texte().first().toStdString();
    EXPECT_TRUE(s->texte().first().contains("\rBeschreibung: "));
    EXPECT_EQ(zeilen(grid(*f)), 11);
    EXPECT_EQ(zelle(grid(*f), "Suchname"), "Einladung Eigentümerversammlung");
    f->DruckenFlag();
}

// The window takes 90 % of the main window at first, and its place is kept by its name; F1 opens
// its help topic.
TEST_F(Brieftexte, WindowPlaceIconAndHelp)
{
    hauptfenster::umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    programm().GrafikVerzeichnis = testpfade::programm(u"/Grafik/");
    QWidget haupt;
    haupt.setGeometry(100, 80, 1000, 700);
    gridkit::dienste().hauptfenster = [&] { return &haupt; };
    auto f = oeffnen(0);
    EXPECT_FALSE(f->windowIcon().isNull());
    HilfeAufzeichnung hilfe;
    taste(Qt::Key_F1);
    EXPECT_EQ(hilfe.kontexte, QList<int>{912});
    EXPECT_EQ(f->size(), QSize(haupt.frameGeometry().width() * 90 / 100, haupt.frameGeometry().height() * 90 / 100));
    taste(Qt::Key_Escape);
    f->DruckenFlag();
    EXPECT_FALSE(INILesen("", "OPBrieftext", "Position", "").isEmpty());
    gridkit::dienste().hauptfenster = nullptr;
}

TEST_F(Brieftexte, StoredTemplateIsCurrentAndCopyKeepsItsText)
{
    const QString zweite = spalte("SELECT Nr FROM Briefvorlagen WHERE Suchname LIKE 'Ankündigung*'").value(0);
    EinstellungSchreiben("OPAktuelleBriefvorlage", zweite);
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    EXPECT_EQ(zelle(g, "Suchname"), "Ankündigung Mieterhöhung");
    EXPECT_TRUE(f->findChild<QTextEdit*>("RichTextBox1")->toPlainText().contains("[Wohnung.Wohnflaeche]"));
    // A picture of the window for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
    // A category typed into the row goes with the copy: the row is written first.
    taste(Qt::Key_Return);
    taste(Qt::Key_Return);
    tippen("Mietbrief");
    QTest::keyClick(f.get(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(zelle(g, "Suchname"), "Kopierte Vorlage");
    EXPECT_EQ(zelle(g, "Kategorie"), "Mietbrief");
    EXPECT_EQ(spalte("SELECT Kategorie FROM Briefvorlagen WHERE Nr = " + zweite), QStringList{"Mietbrief"});
    const QString kopie = QString::number(f->aktuelleVorlage());
    EXPECT_EQ(spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = " + kopie), spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = " + zweite));
    // Esc drops the typing in the name cell, a second Esc closes without printing.
    tippen("verworfen");
    EXPECT_EQ(editortext(), "verworfen");
    taste(Qt::Key_Escape);
    EXPECT_EQ(zelle(g, "Suchname"), "Kopierte Vorlage");
    EXPECT_TRUE(f->isVisible());
    taste(Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->DruckenFlag());
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", "0"), kopie);
}

TEST_F(Brieftexte, ContextMenuAndFieldPlaceholders)
{
    auto f = oeffnen(0);
    f->VariablenErlaubt(false, true);
    EXPECT_EQ(f->kontextmenueEintraege(),
              (QStringList{"Vorlage ändern;Ändern", "Vorlage kopieren;Neu", "Wohnungs-Variablen", "", "Zurück;Ende"}));
    QStringList gezeigt;
    QString titel;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        if (t.isEmpty()) return 3;   // the context menu: the flat variables
        titel = t;
        gezeigt = e;
        return int(e.indexOf("Wohnfläche")) + 1;
    };
    auto* vorschau = f->findChild<QTextEdit*>("RichTextBox1");
    QTest::mouseClick(vorschau->viewport(), Qt::RightButton);
    EXPECT_EQ(titel, "Wohnung-Felder");
    EXPECT_EQ(gezeigt.value(0), "Nr");
    EXPECT_EQ(QApplication::clipboard()->text(), "[Wohnung.Wohnflaeche]");
    f->VariablenErlaubt(true, true);
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        if (t.isEmpty()) return 3;
        return int(e.indexOf("Grundstücksgröße")) + 1;
    };
    QTest::mouseClick(vorschau->viewport(), Qt::RightButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "[Objekt.Grundstuecksgroesse]");
    f->DruckenFlag();
}

// The pop-up is the main window's: a right click on the preview, as the platform sends it (the
// press, the context-menu event, the release), opens it once, each entry that names a picture
// shows it, and closed it leaves the focus in the list.
TEST_F(Brieftexte, ContextMenuShowsThePicturesOfItsEntries)
{
    hauptfenster::umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    hauptfenster::MDIForm1 haupt;
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool bild, QWidget* w, const QString& t, int x, int y, int v) {
        return haupt.PopupAuswahl(e, bild, w, t, x, y, v);
    };
    auto f = oeffnen(0);
    f->VariablenErlaubt(false, true);
    QWidget* liste = QApplication::focusWidget();
    ASSERT_TRUE(liste && grid(*f)->isAncestorOf(liste));
    int menues = 0;
    QStringList mitBild, ohneBild;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        QWidget* offen = QApplication::activePopupWidget();
        if (!offen) return;
        ++menues;
        QMenu* m = haupt.ActiveBar22->lastPopup();
        if (offen != m) {   // a menu of the window's own
            offen->close();
            return;
        }
        for (QAction* a : m->actions())
            if (!a->isSeparator()) (a->icon().isNull() ? ohneBild : mitBild) << a->text();
        if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) m->grab().save(foto);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    uhr.start(20);
    QWidget* vorschau = f->findChild<QTextEdit*>("RichTextBox1")->viewport();
    const QPoint p(20, 20);
    QTest::mousePress(vorschau, Qt::RightButton, {}, p);
    QContextMenuEvent menue(QContextMenuEvent::Mouse, p, vorschau->mapToGlobal(p));
    QApplication::sendEvent(vorschau, &menue);
    QTest::mouseRelease(vorschau, Qt::RightButton, {}, p);
    uhr.stop();
    EXPECT_EQ(menues, 1);
    EXPECT_EQ(mitBild, (QStringList{"Vorlage ändern", "Vorlage kopieren", "Zurück"}));
    EXPECT_EQ(ohneBild, QStringList{"Wohnungs-Variablen"});
    EXPECT_BALD(QApplication::focusWidget() == liste);
    f->DruckenFlag();
}

// The band is the program's toolbar control built from the tool list: every tool has its picture
// ("Kopieren" that of "Neu"), and the layout the user leaves is there at the next opening.
TEST_F(Brieftexte, ToolBandHasItsPicturesAndKeepsItsLayout)
{
    hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    hauptfenster::umgebung().grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    {
        auto f = oeffnen(0);
        auto* band = f->findChild<QToolBar*>("band:mitb");
        ASSERT_TRUE(band);
        for (const char* name : {"Drucken", "Neu", "Kopieren", "Ändern", "Löschen", "Schließen"}) {
            QToolButton* k = knopf(*f, QString::fromUtf8(name));
            ASSERT_TRUE(k) << name;
            EXPECT_FALSE(k->icon().isNull()) << name;
            EXPECT_TRUE(k->isEnabled()) << name;
        }
        EXPECT_EQ(knopf(*f, "Kopieren")->icon().pixmap(16).toImage(), knopf(*f, "Neu")->icon().pixmap(16).toImage());
        EXPECT_EQ(knopf(*f, "Ändern")->toolTip(), "Aktuellen Vorlagentext ändern");
        // The band hidden by the user stays hidden; closing keeps the layout.
        band->hide();
        taste(Qt::Key_Escape);
        EXPECT_FALSE(f->DruckenFlag());
    }
    ASSERT_TRUE(QFile::exists(ordner.file("MenuOPBrieftext.cb2")));
    auto f = oeffnen(0);
    EXPECT_FALSE(f->findChild<QToolBar*>("band:mitb")->isVisible());
}

// A new template under a filter its name does not match stays in the list and current: the
// name typed goes into it, and no other template changes.
TEST_F(Brieftexte, NewTemplateUnderAFilterTakesWhatIsTyped)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    const QStringList vorher = spalte("SELECT Nr & '|' & Suchname FROM Briefvorlagen ORDER BY Nr");
    const qint64 gefiltert = nachNamenFiltern(g, "Haus");
    ASSERT_GT(gefiltert, 0);
    ASSERT_LT(gefiltert, vorher.size());
    g->setFilterActive(false);
    QTest::keyClick(f.get(), Qt::Key_F9);
    const int nr = f->aktuelleVorlage();
    ASSERT_GT(nr, 0);
    EXPECT_EQ(zeilen(g), gefiltert + 1);
    EXPECT_EQ(zelle(g, "Suchname"), "Neue Vorlage");
    tippen("Räumung");
    for (int spalten = 0; spalten < 3; ++spalten) taste(Qt::Key_Return);
    EXPECT_FALSE(g->AllowUpdate());
    EXPECT_EQ(f->aktuelleVorlage(), nr);
    EXPECT_EQ(spalte(QString("SELECT Suchname FROM Briefvorlagen WHERE Nr = %1").arg(nr)), QStringList{"Räumung"});
    EXPECT_EQ(spalte(QString("SELECT Nr & '|' & Suchname FROM Briefvorlagen WHERE Nr <> %1 ORDER BY Nr").arg(nr)), vorher);
    f->DruckenFlag();
}

// A template renamed so that the list's filter no longer takes it stays in the list and current:
// the next cell typed goes into it, and no other template changes.
TEST_F(Brieftexte, TemplateRenamedOutOfTheFilterKeepsWhatIsTyped)
{
    auto f = oeffnen(0);
    ui::TDBGrid* g = grid(*f);
    const QStringList vorher = spalte("SELECT Nr & '|' & Suchname & '|' & Kategorie FROM Briefvorlagen WHERE Nr <> 1 ORDER BY Nr");
    ASSERT_EQ(nachNamenFiltern(g, "Ein"), 5);
    g->setFilterActive(false);
    g->setFocus();
    g->MoveFirst();
    QApplication::processEvents();
    ASSERT_EQ(zelle(g, "Suchname"), "Einladung Eigentümerversammlung");
    ASSERT_EQ(f->aktuelleVorlage(), 1);
    taste(Qt::Key_Return);
    ASSERT_TRUE(g->AllowUpdate());
    tippen("Versammlung");
    taste(Qt::Key_Return);
    EXPECT_EQ(zelle(g, "Suchname"), "Versammlung");
    EXPECT_EQ(g->Col(), spalte(g, "Kategorie"));
    taste(Qt::Key_Right);
    tippen(" Info");
    taste(Qt::Key_Return);
    taste(Qt::Key_Return);
    EXPECT_EQ(spalte("SELECT Suchname & '|' & Kategorie FROM Briefvorlagen WHERE Nr = 1"), QStringList{"Versammlung|Brief Info"});
    EXPECT_EQ(spalte("SELECT Nr & '|' & Suchname & '|' & Kategorie FROM Briefvorlagen WHERE Nr <> 1 ORDER BY Nr"), vorher);
    EXPECT_EQ(zeilen(g), 5);
    EXPECT_EQ(f->aktuelleVorlage(), 1);
    EXPECT_EQ(zelle(g, "Suchname"), "Versammlung");
    // Typed into again and dropped by Esc: the template stays as written.
    taste(Qt::Key_Return);
    tippen("Weg");
    taste(Qt::Key_Return);
    taste(Qt::Key_Escape);
    EXPECT_EQ(spalte("SELECT Suchname & '|' & Kategorie FROM Briefvorlagen WHERE Nr = 1"), QStringList{"Versammlung|Brief Info"});
    EXPECT_EQ(zelle(g, "Suchname"), "Versammlung");
    f->DruckenFlag();
}

// Under a filter text, a new template's or a renamed one's name, category and author each land in
// their own column, whether the user goes on with Tab, Enter or a click on the next cell.
TEST_F(Brieftexte, UnderAFilterEveryTypedCellKeepsItsColumn)
{
    enum Weiter { Tab, Enter, Klick };
    const auto weiter = [](ui::TDBGrid* g, Weiter w, const char* naechste) {
        if (w == Tab) {
            taste(Qt::Key_Tab);
        } else if (w == Enter) {
            taste(Qt::Key_Return);
        } else {
            QTableView* v = g->ansicht();
            const QModelIndex i = v->model()->index(v->currentIndex().row(), spalte(g, naechste));
            v->scrollTo(i);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
            QApplication::processEvents();
        }
    };
    const struct {
        const char* name;
        Weiter w;
        bool neu;
    } faelle[] = {{"neu, Tab", Tab, true},     {"neu, Enter", Enter, true},     {"neu, Klick", Klick, true},
                  {"umbenannt, Tab", Tab, false}, {"umbenannt, Enter", Enter, false}, {"umbenannt, Klick", Klick, false}};
    const QString hoechste = spalte("SELECT Max(Nr) FROM Briefvorlagen").value(0);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        db().Execute("DELETE FROM Briefvorlagen WHERE Nr > " + hoechste);
        db().Execute("UPDATE Briefvorlagen SET Suchname = 'Einladung Eigentümerversammlung', Kategorie = Null, Verfasser = Null "
                     "WHERE Nr = 1");
        const QString andere = "SELECT Nr & '|' & Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr <> %1 ORDER BY Nr";
        auto f = oeffnen(0);
        ui::TDBGrid* g = grid(*f);
        ASSERT_EQ(nachNamenFiltern(g, "Ein"), 5);
        g->setFilterActive(false);
        g->setFocus();
        int nr = 1;
        QStringList vorher;
        if (fall.neu) {
            vorher = spalte(andere.arg(0));
            QTest::keyClick(f.get(), Qt::Key_F9);
            nr = f->aktuelleVorlage();
            ASSERT_GT(nr, 1);
        } else {
            vorher = spalte(andere.arg(1));
            g->MoveFirst();
            QApplication::processEvents();
            ASSERT_EQ(f->aktuelleVorlage(), 1);
            taste(Qt::Key_Return);
        }
        ASSERT_TRUE(g->AllowUpdate());
        ASSERT_EQ(g->Col(), spalte(g, "Suchname"));
        tippen(fall.neu ? "Eintrag Test" : "Versammlung");
        weiter(g, fall.w, "Kategorie");
        EXPECT_EQ(g->Col(), spalte(g, "Kategorie"));
        tippen("Rundschreiben");
        weiter(g, fall.w, "Verfasser");
        EXPECT_EQ(g->Col(), spalte(g, "Verfasser"));
        tippen("Otto");
        taste(Qt::Key_Return);
        EXPECT_EQ(spalte(QString("SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = %1").arg(nr)),
                  QStringList{QString(fall.neu ? "Eintrag Test" : "Versammlung") + "|Rundschreiben|Otto"});
        EXPECT_EQ(spalte(andere.arg(fall.neu ? 0 : 1)).mid(0, vorher.size()), vorher);
        EXPECT_EQ(f->aktuelleVorlage(), nr);
        EXPECT_FALSE(g->AllowUpdate());
        f->DruckenFlag();
    }
}

// Two workstations on one client. The row is written as a whole, by Enter in its last column or
// on leaving it, with only the fields this user changed and only while the template still holds
// what the grid showed; Esc drops what was typed and writes nothing.
TEST_F(Brieftexte, TwoUsersKeepWhatEachStoredAndEscWritesNothing)
{
    db::Database anderer = db::workspace().OpenDatabase(db().Name());
    const QString zeile1 = "SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = 1";
    for (const int modus : {db::dbPessimistic, db::dbOptimistic}) {
        SCOPED_TRACE(modus == db::dbPessimistic ? "pessimistic" : "optimistic");
        programm().SatzsperreModus = modus;
        db().Execute("UPDATE Briefvorlagen SET Suchname = 'Einladung Eigentümerversammlung', Kategorie = 'Brief', Verfasser = 'Sommer' WHERE Nr = 1");
        ui::ScriptedScope antworten;
        auto f = oeffnen(0);
        ui::TDBGrid* g = grid(*f);
        g->MoveFirst();
        QApplication::processEvents();
        ASSERT_EQ(f->aktuelleVorlage(), 1);
        taste(Qt::Key_Return);
        ASSERT_TRUE(g->AllowUpdate());

        // The other user stores an author; this one types a category: Enter there moves on to
        // the author and writes nothing, and Esc drops the category.
        anderer.Execute("UPDATE Briefvorlagen SET Verfasser = 'VB' WHERE Nr = 1", db::dbFailOnError);
        taste(Qt::Key_Return);
        ASSERT_EQ(g->Col(), spalte(g, "Kategorie"));
        tippen("Kat Y");
        taste(Qt::Key_Return);
        EXPECT_EQ(g->Col(), spalte(g, "Verfasser"));
        EXPECT_EQ(zelle(g, "Kategorie"), "Kat Y");
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Brief|VB"});
        // The row being typed, for review: TORVALA_BILDSCHIRMFOTOS=<folder> gets brieftexte_entwurf.png.
        if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && modus == db::dbPessimistic)
            f->grab().save(ordner + "/brieftexte_entwurf.png");
        taste(Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Brief|VB"});
        EXPECT_EQ(zelle(g, "Kategorie"), "Brief");
        EXPECT_EQ(zelle(g, "Verfasser"), "VB");

        // Typed again and written by Enter in the last column: the category only, beside the
        // other user's author; the row then shows what is stored.
        g->setCol(spalte(g, "Kategorie"));
        tippen("Kat Z");
        taste(Qt::Key_Return);
        taste(Qt::Key_Return);
        EXPECT_FALSE(g->AllowUpdate());
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Kat Z|VB"});
        EXPECT_EQ(zelle(g, "Verfasser"), "VB");

        // Both change the author: the second change is refused and the grid shows the first.
        taste(Qt::Key_Return);
        g->setCol(spalte(g, "Verfasser"));
        tippen("Adler");
        anderer.Execute("UPDATE Briefvorlagen SET Verfasser = 'Berg' WHERE Nr = 1", db::dbFailOnError);
        taste(Qt::Key_Return);
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Kat Z|Berg"});
        EXPECT_EQ(zelle(g, "Verfasser"), "Berg");
        // The same user's second change of a field goes through.
        taste(Qt::Key_Return);
        g->setCol(spalte(g, "Verfasser"));
        tippen("Adler");
        taste(Qt::Key_Return);
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Kat Z|Adler"});
        taste(Qt::Key_Return);
        g->setCol(spalte(g, "Verfasser"));
        tippen("Adler2");
        taste(Qt::Key_Return);
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung Eigentümerversammlung|Kat Z|Adler2"});

        // Renamed there, the template is not the one this user saw: a change on leaving the row
        // is not written.
        taste(Qt::Key_Return);
        g->setCol(spalte(g, "Kategorie"));
        tippen("Kat W");
        taste(Qt::Key_Return);
        anderer.Execute("UPDATE Briefvorlagen SET Suchname = 'Einladung ETV' WHERE Nr = 1", db::dbFailOnError);
        QTableView* v = g->ansicht();
        const QModelIndex naechste = v->model()->index(v->currentIndex().row() + 1, spalte(g, "Suchname"));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(naechste).center());
        QApplication::processEvents();
        EXPECT_FALSE(g->AllowUpdate());
        EXPECT_EQ(spalte(zeile1), QStringList{"Einladung ETV|Kat Z|Adler2"});

        // Deleted there: nothing is written, no row is made, no message; the list drops it.
        const qint64 vorher = zeilen(g);
        const int nr = f->aktuelleVorlage();
        ASSERT_NE(nr, 1);
        taste(Qt::Key_Return);
        anderer.Execute(QString("DELETE FROM Briefvorlagen WHERE Nr = %1").arg(nr), db::dbFailOnError);
        tippen("Weg");
        for (int i = 0; i < 3; ++i) taste(Qt::Key_Return);
        QTest::qWait(10);
        EXPECT_EQ(spalte(QString("SELECT Count(*) FROM Briefvorlagen WHERE Nr = %1 OR Suchname = 'Weg'").arg(nr)), QStringList{"0"});
        EXPECT_EQ(zeilen(g), vorher - 1);
        EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
        f->DruckenFlag();
        db().Execute(QString("INSERT INTO Briefvorlagen (Nr, Suchname, Kategorie, Verfasser) VALUES (%1, 'Ankündigung Mieterhöhung', 'Brief', 'Sommer')").arg(nr));
    }
}

// The text through the editor while another user works on the same template: the editor starts
// from the text as stored, and a text stored there while the editor is open is not written over.
TEST_F(Brieftexte, TheTextEditorStartsFromTheStoredTextAndKeepsAnotherUsersText)
{
    db::Database anderer = db::workspace().OpenDatabase(db().Name());
    auto rtfText = [](const char* t) { return QString("{\\rtf1\\ansi\\pard %1\\par}").arg(QString::fromUtf8(t)); };
    auto gespeichert = [&] { return spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = 1").value(0); };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic}) {
        SCOPED_TRACE(modus == db::dbPessimistic ? "pessimistic" : "optimistic");
        programm().SatzsperreModus = modus;
        ui::ScriptedScope antworten;
        auto f = oeffnen(0);
        grid(*f)->MoveFirst();
        QApplication::processEvents();
        ASSERT_EQ(f->aktuelleVorlage(), 1);
        auto* vorschau = f->findChild<QTextEdit*>("RichTextBox1");

        // Stored there after this window showed the template: the editor is given that text.
        anderer.Execute("UPDATE Briefvorlagen SET [Text] = '" + rtfText("Text B") + "' WHERE Nr = 1", db::dbFailOnError);
        QString bekommen;
        OPBrieftext::setEditor([&](const QString& t) {
            bekommen = t;
            return std::optional<QString>(rtfText("Text B und A"));
        });
        QTest::keyClick(f.get(), Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(bekommen, rtfText("Text B"));
        EXPECT_EQ(gespeichert(), rtfText("Text B und A"));
        EXPECT_EQ(vorschau->toPlainText(), "Text B und A");
        // This user's next edit goes through.
        OPBrieftext::setEditor([&](const QString&) { return std::optional<QString>(rtfText("Text A2")); });
        QTest::keyClick(f.get(), Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(gespeichert(), rtfText("Text A2"));

        // Stored there while the editor is open: this user's text is not written, the preview
        // shows the stored one.
        OPBrieftext::setEditor([&](const QString&) {
            anderer.Execute("UPDATE Briefvorlagen SET [Text] = '" + rtfText("Text C") + "' WHERE Nr = 1", db::dbFailOnError);
            return std::optional<QString>(rtfText("Text A3"));
        });
        QTest::keyClick(f.get(), Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(gespeichert(), rtfText("Text C"));
        EXPECT_EQ(vorschau->toPlainText(), "Text C");
        EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
        f->DruckenFlag();
    }
}

// Two workstations: "Löschen" and Ctrl+Del take the template only while it is stored as the
// window shows it (its cells and the text in the preview). One another user changed, filled with
// another template's contents, holds or deleted meanwhile is not deleted, nothing is said, and
// the list then shows the templates as stored; after this user's own changes the delete goes.
TEST_F(Brieftexte, DeleteTakesOnlyTheTemplateAsShown)
{
    db::Database anderer = db::workspace().OpenDatabase(db().Name());
    const auto rtfText = [](const char* t) { return QString("{\\rtf1\\ansi\\pard %1\\par}").arg(QString::fromUtf8(t)); };
    const QString vorlagen = "SELECT Nr & '|' & Suchname & '|' & Verfasser FROM Briefvorlagen WHERE Nr IN (1, 3) ORDER BY Nr";
    // Templates 1 and 3 as the sample has them, each case starting from them.
    QStringList anfang;
    {
        db::Recordset rs = db().OpenRecordset("SELECT Nr, Suchname, Kategorie, Verfasser, [Text] FROM Briefvorlagen WHERE Nr IN (1, 3)",
                                              db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList w;
            for (int i = 0; i < 5; ++i) w << "'" + rs.Fields(i).Value().toString().replace("'", "''") + "'";
            anfang << "INSERT INTO Briefvorlagen (Nr, Suchname, Kategorie, Verfasser, [Text]) VALUES (" + w.join(", ") + ")";
        }
    }
    ASSERT_EQ(anfang.size(), 2);
    db::Recordset gehalten;
    const auto sql = [&](const char* s) { return [&anderer, s](OPBrieftext&) { anderer.Execute(QString::fromUtf8(s), db::dbFailOnError); }; };
    const struct Fall {
        const char* name;
        std::function<void(OPBrieftext&)> vorher;   // the other workstation, or this user, before the delete
        const char* gespeichert;
        const char* gezeigt;   // name and author of the current row; empty for none
    } faelle[] = {
        {"text changed there", sql("UPDATE Briefvorlagen SET [Text] = '{\\rtf1\\ansi\\pard Text B\\par}' WHERE Nr = 1"),
         "1|Einladung Eigentümerversammlung|Sommer / 3|Hausmeisterwechsel|Sommer", "Einladung Eigentümerversammlung|Sommer"},
        {"author changed there", sql("UPDATE Briefvorlagen SET Verfasser = 'Berg' WHERE Nr = 1"),
         "1|Einladung Eigentümerversammlung|Berg / 3|Hausmeisterwechsel|Sommer", "Einladung Eigentümerversammlung|Berg"},
        {"another template's contents put under its number there",
         [&](OPBrieftext&) {
             anderer.Execute("DELETE FROM Briefvorlagen WHERE Nr IN (1, 3)", db::dbFailOnError);
             anderer.Execute(QString(anfang[1]).replace("VALUES ('3'", "VALUES ('1'"), db::dbFailOnError);
             anderer.Execute(QString(anfang[0]).replace("VALUES ('1'", "VALUES ('3'"), db::dbFailOnError);
         },
         "1|Hausmeisterwechsel|Sommer / 3|Einladung Eigentümerversammlung|Sommer", "Hausmeisterwechsel|Sommer"},
        {"held there",
         [&](OPBrieftext&) {
             gehalten = anderer.OpenRecordset("SELECT * FROM Briefvorlagen WHERE Nr = 1", db::dbOpenDynaset, 0, db::dbPessimistic);
             gehalten.Edit();
         },
         "1|Einladung Eigentümerversammlung|Sommer / 3|Hausmeisterwechsel|Sommer", "Einladung Eigentümerversammlung|Sommer"},
        {"deleted there", sql("DELETE FROM Briefvorlagen WHERE Nr = 1"), "3|Hausmeisterwechsel|Sommer", "Ankündigung Mieterhöhung|Sommer"},
        {"this user's own author and text, then the delete",
         [&](OPBrieftext& f) {
             taste(Qt::Key_Return);
             grid(f)->setCol(spalte(grid(f), "Verfasser"));
             tippen("Adler");
             taste(Qt::Key_Return);
             OPBrieftext::setEditor([&](const QString&) { return std::optional<QString>(rtfText("Text A")); });
             QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
         },
         "3|Hausmeisterwechsel|Sommer", "Ankündigung Mieterhöhung|Sommer"},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const bool mitTaste : {false, true})
            for (const Fall& fall : faelle) {
                SCOPED_TRACE(std::string(fall.name) + (modus == db::dbPessimistic ? " (pessimistic" : " (optimistic")
                             + (mitTaste ? ", Ctrl+Del)" : ", Löschen)"));
                programm().SatzsperreModus = modus;
                db().Execute("DELETE FROM Briefvorlagen WHERE Nr IN (1, 3)", db::dbFailOnError);
                for (const QString& s : anfang) db().Execute(s, db::dbFailOnError);
                ui::ScriptedScope antworten;
                auto f = oeffnen(0);
                ui::TDBGrid* g = grid(*f);
                g->MoveFirst();
                QApplication::processEvents();
                ASSERT_EQ(f->aktuelleVorlage(), 1);
                const qint64 anzahl = zeilen(g);
                fall.vorher(*f);
                if (mitTaste) taste(Qt::Key_Delete, Qt::ControlModifier);
                else QTest::keyClick(f.get(), Qt::Key_L, Qt::AltModifier);
                QTest::qWait(10);
                if (gehalten) {
                    gehalten.CancelUpdate();
                    gehalten.Close();
                    gehalten = db::Recordset();
                }
                EXPECT_EQ(spalte(vorlagen).join(" / "), QString::fromUtf8(fall.gespeichert));
                const bool weg = spalte("SELECT Count(*) FROM Briefvorlagen WHERE Nr = 1") == QStringList{"0"};
                EXPECT_EQ(zeilen(g), weg ? anzahl - 1 : anzahl);
                EXPECT_EQ(zelle(g, "Suchname") + "|" + zelle(g, "Verfasser"), QString::fromUtf8(fall.gezeigt));
                // The preview shows the current template's text as stored.
                const QString nr = QString::number(f->aktuelleVorlage());
                QTextDocument erwartet;
                rtf::inDokument(spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = " + nr).value(0), erwartet);
                EXPECT_EQ(f->findChild<QTextEdit*>("RichTextBox1")->toPlainText(), erwartet.toPlainText());
                EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(" | ").toStdString();
                if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty() && !mitTaste)
                    f->grab().save(ordner + QString("/brieftexte_loeschen_%1%2.png").arg(&fall - faelle).arg(modus == db::dbPessimistic ? "p" : "o"));
                OPBrieftext::setEditor(nullptr);
                f->DruckenFlag();
            }
}
