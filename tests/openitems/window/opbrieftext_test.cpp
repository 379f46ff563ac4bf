// The letter and dunning texts window on a copy of the sample client, driven with keys and clicks.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "mainwindow/umgebung.h"
#include "openitems/brieftexte.h"
#include "openitems/window/opbrieftext.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/richtext/rtf.h"
#include "support/testfolder.h"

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
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_PROGRAM_DIR "/BeispielTorvala.MDB"), ordner.file("TORV001.MDB")));
        QFile::setPermissions(ordner.file("TORV001.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
    }
    void TearDown() override
    {
        OPBrieftext::setPopupAntwort(nullptr);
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
    QToolButton* knopf(OPBrieftext& f, const QString& name)
    {
        auto* band = f.findChild<QToolBar*>("band:mitb");
        return qobject_cast<QToolButton*>(band->widgetForAction(band->findChild<QAction*>(name)));
    }
    TestFolder ordner;
};

}  // namespace

TEST_F(Brieftexte, DunningModeCompletesTheTextsOnceAndShowsOnlyThem)
{
    db().Execute(QStringLiteral("DELETE FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"));
    // Named like a dunning text but in another category: does not count.
    db().Execute(QStringLiteral("INSERT INTO Briefvorlagen (Suchname, Kategorie) VALUES ('EinleitungMahnstufe1', 'Brief')"));
    {
        auto f = oeffnen(1);
        auto* grid = f->findChild<QTableWidget*>("TDBGrid1");
        EXPECT_EQ(grid->rowCount(), 8);
        EXPECT_FALSE(knopf(*f, "Neu")->isEnabled());
        EXPECT_FALSE(knopf(*f, "Löschen")->isEnabled());
        f->DruckenFlag();
    }
    EXPECT_EQ(spalte("SELECT Suchname FROM Briefvorlagen WHERE Kategorie = 'Mahnung' ORDER BY Nr"), brieftexte::mahntextnamen());
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE [Text] Is Null AND Kategorie = 'Mahnung'"), QStringList{"8"});
    // A text deleted with Ctrl+Del comes back empty the next time.
    {
        auto f = oeffnen(1);
        auto* grid = f->findChild<QTableWidget*>("TDBGrid1");
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(grid->rowCount(), 7);
        f->DruckenFlag();
    }
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"), QStringList{"7"});
    oeffnen(1)->DruckenFlag();
    EXPECT_EQ(spalte("SELECT Count(*) FROM Briefvorlagen WHERE Kategorie = 'Mahnung'"), QStringList{"8"});
}

TEST_F(Brieftexte, NewTemplateNamedWithEnterAndItsTextEdited)
{
    auto f = oeffnen(0);
    auto* grid = f->findChild<QTableWidget*>("TDBGrid1");
    const int vorher = grid->rowCount();
    QTest::mouseClick(knopf(*f, "Neu"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), vorher + 1);
    // The name cell is open for typing; Enter goes on to category and author, and ends after it.
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "K");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Udiaeresis, QStringLiteral("ü"), Qt::NoModifier);
    QTest::keyClicks(editor, "ndigung");
    // The cell commits after the key, from the event loop.
    auto weiter = [&](const QString& text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        if (!text.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), text);
    };
    weiter("Brief");
    weiter("Test");
    weiter(QString());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const int nr = f->aktuelleVorlage();
    EXPECT_EQ(spalte(QString("SELECT Suchname & '|' & Kategorie & '|' & Verfasser FROM Briefvorlagen WHERE Nr = %1").arg(nr)),
              QStringList{"Kündigung|Brief|Test"});
    // The text through the editor: a double click on the row.
    const QString neu = "{\\rtf1\\ansi\\pard\\b Sehr geehrte [Personenkonten.Briefanrede]\\par}";
    OPBrieftext::setEditor([&](const QString&) { return std::optional<QString>(neu); });
    grid->scrollToItem(grid->currentItem());
    const QPoint stelle = grid->visualRect(grid->model()->index(grid->currentRow(), 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, stelle);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, stelle);
    EXPECT_EQ(f->findChild<QTextEdit*>("RichTextBox1")->toPlainText(), "Sehr geehrte [Personenkonten.Briefanrede]");
    // Drucken: the number and the RTF of the current template go to the settings.
    QTest::keyClick(f.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(f->DruckenFlag());
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", "0"), QString::number(nr));
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", QString(), true), neu);
}

TEST_F(Brieftexte, StoredTemplateIsCurrentAndCopyKeepsItsText)
{
    const QString zweite = spalte("SELECT Nr FROM Briefvorlagen WHERE Suchname LIKE 'Ankündigung*'").value(0);
    EinstellungSchreiben("OPAktuelleBriefvorlage", zweite);
    auto f = oeffnen(0);
    auto* grid = f->findChild<QTableWidget*>("TDBGrid1");
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "Ankündigung Mieterhöhung");
    EXPECT_TRUE(f->findChild<QTextEdit*>("RichTextBox1")->toPlainText().contains("[Wohnung.Wohnflaeche]"));
    // A picture of the window for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) f->grab().save(foto);
    QTest::keyClick(f.get(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "Kopierte Vorlage");
    const QString kopie = QString::number(f->aktuelleVorlage());
    EXPECT_EQ(spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = " + kopie), spalte("SELECT [Text] FROM Briefvorlagen WHERE Nr = " + zweite));
    // Esc drops the typing in the name cell, a second Esc closes without printing.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "verworfen");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "Kopierte Vorlage");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->DruckenFlag());
    EXPECT_EQ(EinstellungLesen("OPAktuelleBriefvorlage", "0"), kopie);
}

TEST_F(Brieftexte, ContextMenuAndFieldPlaceholders)
{
    auto f = oeffnen(0);
    f->VariablenErlaubt(false, true);
    EXPECT_EQ(f->kontextmenueEintraege(), (QStringList{"Vorlage ändern", "Vorlage kopieren", "Wohnungs-Variablen", "", "Zurück"}));
    QStringList gezeigt;
    QString titel;
    OPBrieftext::setPopupAntwort([&](const QString& t, const QStringList& e) {
        if (t.isEmpty()) return 3;   // the context menu: the flat variables
        titel = t;
        gezeigt = e;
        return int(e.indexOf("Wohnfläche")) + 1;
    });
    auto* vorschau = f->findChild<QTextEdit*>("RichTextBox1");
    QTest::mouseClick(vorschau->viewport(), Qt::RightButton);
    EXPECT_EQ(titel, "Wohnung-Felder");
    EXPECT_EQ(gezeigt.value(0), "Nr");
    EXPECT_EQ(QApplication::clipboard()->text(), "[Wohnung.Wohnflaeche]");
    f->VariablenErlaubt(true, true);
    OPBrieftext::setPopupAntwort([&](const QString& t, const QStringList& e) {
        if (t.isEmpty()) return 3;
        return int(e.indexOf("Grundstücksgröße")) + 1;
    });
    QTest::mouseClick(vorschau->viewport(), Qt::RightButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "[Objekt.Grundstuecksgroesse]");
    f->DruckenFlag();
}

// The band is the program's toolbar control built from the tool list: every tool has its picture
// ("Kopieren" that of "Neu"), and the layout the user leaves is there at the next opening.
TEST_F(Brieftexte, ToolBandHasItsPicturesAndKeepsItsLayout)
{
    hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
    hauptfenster::umgebung().grafikVerzeichnis = QStringLiteral(TORVALA_PROGRAM_DIR "/Grafik/");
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
        QTest::keyClick(f->findChild<QTableWidget*>("TDBGrid1"), Qt::Key_Escape);
        EXPECT_FALSE(f->DruckenFlag());
    }
    ASSERT_TRUE(QFile::exists(ordner.file("MenuOPBrieftext.cb2")));
    auto f = oeffnen(0);
    EXPECT_FALSE(f->findChild<QToolBar*>("band:mitb")->isVisible());
}
