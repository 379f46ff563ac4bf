// The table designer on live controls: only "Speichern" writes into the control and stores its
// layout; "Grundwerte einstellen" removes the layout; combos and drop-downs keep what they lack.
#include "fixture.h"
#include "gridkit/tabellendesigner.h"
#include "platform/ui/layouts.h"
#include "platform/ui/tdbcombo.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the table designer with mouse and key events against a one-row table with the text
// columns A, B and C. SetUp opens the table and names the layout file; gridBinden or binden ties a
// control to them, setDaten hands that control to the designer, and zeigen shows it with the
// column tab in front. Edits stay inside the designer until Command1[1] saves them, so the tests
// compare three orders: the designer's list, the live control and the layout file. Command1[0]
// cancels, Command1[2] resets, and Command1[3] and Command1[4] move a column up and down.
class DesignerTest : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        sql("CREATE TABLE T (A TEXT(10), B TEXT(10), C TEXT(10))");
        sql("INSERT INTO T VALUES ('a', 'b', 'c')");
        data.setRecordset(GridkitTest::oeffnen(QStringLiteral("SELECT * FROM T")));
        datei = ordner.file(QStringLiteral("TorvalaTabellenLayout.GRD"));
    }
    void TearDown() override
    {
        // The colour chooser is static and so outlives each designer. A test's hook captures its
        // local variables by reference and must be gone before the next test runs.
        gridkit::TabellenDesigner::setFarbAuswahl({});
        GridkitTest::TearDown();
    }
    // Needs just the two layout setters, so it serves grid, drop-down and combo alike. The data
    // source is left to the caller because the combo takes it through setRowSource.
    template <typename T>
    void binden(T& g)
    {
        g.setLayoutFileName(datei);
        g.setLayoutName(QStringLiteral("Test"));
    }
    void gridBinden()
    {
        grid.setDataSource(&data);
        binden(grid);
        // Two special cases for the round trip: a heading with a line break, which the designer
        // shows as a CR mark in one line, and a Merge of 2, which its check box shows as off and
        // which saving turns into 0.
        grid.Columns().Item(QStringLiteral("B"))->setCaption(QStringLiteral("Zeile1\r\nZeile2"));
        grid.Columns().Item(QStringLiteral("A"))->Merge = 2;
    }
    void zeigen(gridkit::TabellenDesigner& d)
    {
        d.show();
        // A failed ASSERT in a helper leaves only the helper, not the calling test. The window
        // must be exposed before mouse positions inside it mean anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(d.TabOne1->tabBar(), Qt::LeftButton, {}, d.TabOne1->tabBar()->tabRect(1).center());
    }
    static void spalteWaehlen(gridkit::TabellenDesigner& d, int zeile)
    {
        QListWidgetItem* it = d.TDBList1->item(zeile);
        // An item view receives its mouse events on the viewport, and visualItemRect is given in
        // viewport coordinates, so both must be used together.
        QTest::mouseClick(d.TDBList1->viewport(), Qt::LeftButton, {}, d.TDBList1->visualItemRect(it).center());
    }
    // On the box itself: a click beside a short caption misses the check box.
    static void haken(QCheckBox* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static QStringList liste(const gridkit::TabellenDesigner& d)
    {
        QStringList l;
        for (int i = 0; i < d.TDBList1->count(); ++i) l << d.TDBList1->item(i)->text();
        return l;
    }
    // Reads the order from the file, not from the control. The map sorts the fields by their Order
    // value, as the position in the JSON array need not be the display order. Without a stored
    // layout the list is empty, and two columns with the same Order would collapse into one and
    // fail the comparison.
    QStringList gespeicherteReihenfolge()
    {
        const auto layout = ui::layoutdatei::lesen(datei, QStringLiteral("Test"));
        if (!layout) return {};
        QMap<int, QString> nachOrder;
        for (const auto& c : (*layout)["Columns"].toArray())
            nachOrder[c.toObject()["Order"].toInt()] = c.toObject()["DataField"].toString();
        return nachOrder.values();
    }
    // The index into Columns() does not follow a move, Order does. Sorting by Order therefore
    // makes the live control comparable with the designer's list and the file.
    QStringList gridReihenfolge(ui::TDBGrid& g)
    {
        QMap<int, QString> r;
        for (int i = 0; i < g.Columns().Count(); ++i) r[g.Columns()[i].Order()] = g.Columns()[i].DataField();
        return r.values();
    }

    // Declared before grid: members are destroyed in reverse order, so the grid goes while its
    // data source still exists.
    ui::Data data;
    ui::TDBGrid grid;
    QString datei;
};

} // namespace

TEST_F(DesignerTest, SpeichernSchreibtSpaltenUndLayout)
{
    gridBinden();
    gridkit::TabellenDesigner d;
    d.setDaten(&grid, nullptr, nullptr, QStringLiteral("Test"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tabellen-Designer: Test"));
    zeigen(d);
    spalteWaehlen(d, 1);
    EXPECT_EQ(d.TDBText1[1]->text(), QStringLiteral("Zeile1<CR>Zeile2"));
    spalteWaehlen(d, 0);
    EXPECT_FALSE(d.Vx3dCheck1[6]->isChecked());   // merge 2 is no merge
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);   // first column up: nothing
    EXPECT_EQ(liste(d), (QStringList{"A", "B", "C"}));
    d.TDBText1[1]->setFocus();
    d.TDBText1[1]->selectAll();
    // The lower-case mark has to work like the upper-case one: after saving, the heading is
    // expected with a carriage return and line feed between the two words.
    QTest::keyClicks(d.TDBText1[1], QStringLiteral("oben<cr>unten"));
    haken(d.Vx3dCheck1[3]);   // bold
    // Column A is left here and not chosen again. Its typed heading and bold flag must survive the
    // change of row inside the designer, since both are checked after saving.
    spalteWaehlen(d, 2);
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    EXPECT_EQ(liste(d), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(d.TDBList1->currentRow(), 1);   // the moved column stays current
    // Traced from A, C, B with C current: the first click gives A, B, C, the second finds C at the
    // end and does nothing, and the click up restores A, C, B. A list that wrapped around would
    // end differently.
    QTest::mouseClick(d.Command1[4], Qt::LeftButton);
    QTest::mouseClick(d.Command1[4], Qt::LeftButton);   // last column down: nothing
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    EXPECT_EQ(liste(d), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(gridReihenfolge(grid), (QStringList{"A", "B", "C"}));   // nothing written yet
    // A picture of the designer for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) d.grab().save(foto);

    // The table-wide settings are made last and on the other tab, so the one click on save has to
    // collect the edits of both tabs.
    QTest::mouseClick(d.TabOne1->tabBar(), Qt::LeftButton, {}, d.TabOne1->tabBar()->tabRect(0).center());
    QTest::keyClicks(d.TDBText1[0], QStringLiteral("Buchungen"));
    haken(d.Vx3dCheck1[0]);   // row height changeable
    QTest::mouseClick(d.Command1[1], Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(grid.Caption(), QStringLiteral("Buchungen"));
    EXPECT_TRUE(grid.AllowRowSizing());
    ui::TDBGrid neu;   // the stored layout brings it back
    neu.setLayoutFileName(datei);
    neu.setLayoutName(QStringLiteral("Test"));
    ASSERT_TRUE(neu.LoadLayout());
    EXPECT_TRUE(neu.AllowRowSizing());
    EXPECT_EQ(neu.Caption(), QStringLiteral("Buchungen"));
    EXPECT_EQ(gridReihenfolge(grid), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(gespeicherteReihenfolge(), (QStringList{"A", "C", "B"}));
    const ui::Column* a = grid.Columns().Item(QStringLiteral("A"));
    EXPECT_EQ(a->Caption(), QStringLiteral("oben\r\nunten"));
    EXPECT_TRUE(a->Style.Font.Bold);
    EXPECT_EQ(a->Merge, 0);
}

TEST_F(DesignerTest, AbbruchUndGrundwerteSchreibenNichts)
{
    gridBinden();
    // Stores a layout up front, so that cancelling has something to leave alone and the reset has
    // something to remove.
    grid.Layouts().Add(QStringLiteral("Test"));
    {
        gridkit::TabellenDesigner d;
        d.setDaten(&grid, nullptr, nullptr, QStringLiteral("Test"));
        zeigen(d);
        spalteWaehlen(d, 2);
        QTest::mouseClick(d.Command1[3], Qt::LeftButton);
        QTest::mouseClick(d.Command1[0], Qt::LeftButton);
        EXPECT_EQ(gridReihenfolge(grid), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(gespeicherteReihenfolge(), (QStringList{"A", "B", "C"}));
    }
    ui::ScriptedScope s;
    // The answers are used up in order: the first click on the reset button gets No, the second
    // Yes.
    s->antworten = {ui::vbNo, ui::vbYes};
    gridkit::TabellenDesigner d;
    d.setDaten(&grid, nullptr, nullptr, QStringLiteral("Test"));
    zeigen(d);
    // The cancelled move left no trace, so the new designer starts again from A, B, C and moving
    // the third row up gives A, C, B.
    spalteWaehlen(d, 2);
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    QTest::mouseClick(d.Command1[2], Qt::LeftButton);   // No: stays open with its edits
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(liste(d), (QStringList{"A", "C", "B"}));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Die Grundeinstellung wird erst dann wirksam,\rwenn das jeweilige Formular/Fenster "
                                                   "geschlossen und\rdann erneut geöffnet wird!\r\rGrundeinstellung jetzt durchführen?"));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2);
    QTest::mouseClick(d.Command1[2], Qt::LeftButton);   // Yes: layout gone, nothing written
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(grid.Layouts().contains(QStringLiteral("Test")));
    EXPECT_EQ(gridReihenfolge(grid), (QStringList{"A", "B", "C"}));
}

TEST_F(DesignerTest, DropDownUndComboBehaltenWasIhnenFehlt)
{
    ui::TDBDropDown dd;
    dd.setDataSource(&data);
    binden(dd);
    // Saving must leave this flag set although the test changes nothing in the designer.
    dd.SpringMode = true;
    {
        gridkit::TabellenDesigner d;
        d.setDaten(nullptr, nullptr, &dd, QStringLiteral("Test"));
        zeigen(d);
        EXPECT_TRUE(d.Vx3dCheck1[7]->isHidden());
        EXPECT_FALSE(d.Vx3dCheck1[1]->isHidden());
        QTest::mouseClick(d.Command1[1], Qt::LeftButton);
        EXPECT_TRUE(dd.SpringMode);
        EXPECT_TRUE(dd.Layouts().contains(QStringLiteral("Test")));
    }

    ui::TDBCombo combo;
    combo.setRowSource(&data);
    binden(combo);
    // Replaces the name given by binden, so the combo's layout gets its own entry in the layout
    // file.
    combo.setLayoutName(QStringLiteral("Kombi"));
    ui::Column* b = combo.Columns().Item(QStringLiteral("B"));
    ASSERT_NE(b, nullptr);
    b->BackColor = QColor(1, 2, 3);
    b->Merge = 1;
    // A copy by value, taken before saving. A reference would follow the live style and the later
    // comparison could not fail.
    const ui::RowStyle filter = combo.liste()->FilterBarStyle;
    gridkit::TabellenDesigner d;
    d.setDaten(nullptr, &combo, nullptr, QStringLiteral("Kombi"));
    zeigen(d);
    // These settings are not offered for a combo. Farbe[10] is the column's back colour, as the
    // colour test shows, so saving must keep (1, 2, 3) and not write back whatever the hidden
    // swatch holds.
    for (QWidget* w : std::initializer_list<QWidget*>{d.Vx3dCheck1[1], d.Vx3dCheck1[7], d.Farbe[8], d.Farbe[9], d.Farbe[10], d.Farbe[11]})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    spalteWaehlen(d, 1);
    EXPECT_TRUE(d.Vx3dCheck1[6]->isChecked());
    QTest::mouseClick(d.Command1[1], Qt::LeftButton);
    EXPECT_EQ(b->BackColor, QColor(1, 2, 3));
    EXPECT_EQ(b->Merge, 1);
    EXPECT_EQ(combo.liste()->FilterBarStyle.BackColor, filter.BackColor);
    EXPECT_TRUE(ui::layoutdatei::lesen(datei, QStringLiteral("Kombi")).has_value());
}

// A cancelled choice leaves the swatch and writes the colour it started with into the column.
TEST_F(DesignerTest, FarbwahlAbgebrochenUndBestaetigt)
{
    gridBinden();
    ui::Column* a = grid.Columns().Item(QStringLiteral("A"));
    a->BackColor = QColor(10, 20, 30);
    // No value means the choice was cancelled. The hook reads the variable by reference at each
    // click, so assigning it later changes the answer without setting a new hook.
    std::optional<QColor> antwort;
    QColor start;
    gridkit::TabellenDesigner::setFarbAuswahl([&](QWidget*, const QColor& s) { start = s; return antwort; });
    gridkit::TabellenDesigner d;
    d.setDaten(&grid, nullptr, nullptr, QStringLiteral("Test"));
    zeigen(d);
    spalteWaehlen(d, 0);
    // Puts the focus into a text field first, so that the focus check further down shows that
    // clicking a swatch takes it over.
    d.TDBText1[1]->setFocus();
    QTest::mouseClick(d.Farbe[10], Qt::LeftButton);
    EXPECT_EQ(start, QColor(10, 20, 30));
    antwort = QColor(200, 0, 0);
    QTest::mouseClick(d.Farbe[13], Qt::LeftButton);   // heading text
    EXPECT_EQ(QApplication::focusWidget(), d.Farbe[13]);
    QTest::mouseClick(d.Command1[1], Qt::LeftButton);
    EXPECT_EQ(a->BackColor, QColor(10, 20, 30));
    EXPECT_EQ(a->HeadForeColor, QColor(200, 0, 0));
}
