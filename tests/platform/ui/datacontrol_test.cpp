// The data control binding inputs and a grid to a recordset of a real database file.
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "support/testfolder.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {
// A small database of its own for each test, with rows numbered from 1. Aktiv is True for odd
// numbers and Kontoart runs through B, A, E: row 1 is True and B, row 2 False and A, row 3 True
// and E, row 4 starts again with B.
struct Konten {
    // Declared before the database, so the folder is destroyed after it; the destructor has closed
    // the file by then.
    TestFolder ordner;
    db::Database dbs;
    Konten(int zeilen = 3)
    {
        dbs = db::workspace().CreateDatabase(ordner.file("TORV001.MDB"));
        dbs.Execute("CREATE TABLE Konten (Nr LONG, Bezeichnung TEXT(30), Aktiv YESNO, Kontoart TEXT(1))");
        const char* arten[] = {"B", "A", "E"};
        // One transaction around all inserts, so that even 600 rows are committed once and not row
        // by row.
        db::workspace().BeginTrans();
        for (int i = 1; i <= zeilen; ++i)
            dbs.Execute(QStringLiteral("INSERT INTO Konten (Nr, Bezeichnung, Aktiv, Kontoart) VALUES (%1, 'Konto %1', %2, '%3')")
                            .arg(i)
                            .arg(i % 2 ? "True" : "False")
                            .arg(QLatin1String(arten[(i - 1) % 3])));
        db::workspace().CommitTrans();
    }
    ~Konten() { dbs.Close(); }
    db::Recordset oeffnen() { return dbs.OpenRecordset("SELECT * FROM Konten ORDER BY Nr", db::dbOpenDynaset); }
    // Reads the stored value through a recordset of its own, past the bound controls, so a test
    // can tell what was saved from what is merely displayed.
    QString bezeichnung(int nr)
    {
        db::Recordset r = dbs.OpenRecordset(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE Nr = %1").arg(nr),
                                            db::dbOpenSnapshot);
        const QString t = r.Fields("Bezeichnung").Value().toString();
        r.Close();
        return t;
    }
};
} // namespace

TEST(DataControl, BindsControlsAndSavesChangesAfterValidateWhenTheRowIsLeft)
{
    Konten k;
    QWidget fenster;
    Data data(&fenster);
    auto* text = new TDBText(&fenster);
    text->setDataField("Bezeichnung");
    text->setDataSource(&data);
    auto* haken = new Vx3dCheck(&fenster);
    haken->setDataField("Aktiv");
    haken->setDataSource(&data);
    auto* art = new SSDBOptSet(&fenster);
    // The order of adding fixes the index: B is 0, A is 1, E is 2. setIndex(2) further down relies
    // on it.
    for (const char* c : {"B", "A", "E"}) art->AddOption(QString::fromLatin1(c), QString::fromLatin1(c));
    art->setDataField("Kontoart");
    art->setDataSource(&data);
    auto* bar = new SSDBData(&fenster);
    bar->setDataField("Nr");
    bar->setDataSource(&data);
    // The controls were bound while there was no recordset; setting it must fill all of them from
    // the first row.
    data.setRecordset(k.oeffnen());

    EXPECT_EQ(text->Text(), "Konto 1");
    // Nobody set a length on the input: the 30 comes from the field, declared as TEXT(30).
    EXPECT_EQ(text->MaxLength(), 30);
    EXPECT_EQ(haken->Value(), 1);
    EXPECT_EQ(art->Value().toString(), "B");
    EXPECT_EQ(bar->Caption(), "1");

    std::vector<std::pair<int, int>> validate;
    int abbrechen = false;
    // Both arguments are references. The values are noted as they arrive, before the handler may
    // replace the action with a cancel.
    QObject::connect(&data, &Data::Validate, [&](int& action, int& save) {
        validate.emplace_back(action, save);
        if (abbrechen) action = vbDataActionCancel;
    });
    QSignalSpy reposition(&data, &Data::Reposition);

    // Typed as a user does: into the field of the active window.
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End);   // the field's text is selected as it gets the focus
    QTest::keyClicks(text, " neu");
    EXPECT_TRUE(text->DataChanged());
    // The move runs in order: Validate is told of MoveNext with a save pending, row 1 is written,
    // row 2 is loaded into the controls, and Reposition fires once.
    bar->ausfuehren(SSDBData::teilVor);
    ASSERT_EQ(validate.size(), 1u);
    EXPECT_EQ(validate[0].first, vbDataActionMoveNext);
    EXPECT_NE(validate[0].second, 0);
    EXPECT_EQ(k.bezeichnung(1), "Konto 1 neu");
    EXPECT_EQ(text->Text(), "Konto 2");
    // Loading a row must clear the flag, or the next move would write a row that nobody changed.
    EXPECT_FALSE(text->DataChanged());
    EXPECT_EQ(haken->Value(), 0);
    EXPECT_EQ(art->Value().toString(), "A");
    EXPECT_EQ(bar->Caption(), "2");
    EXPECT_EQ(reposition.size(), 1);

    // Validate cancels: the row stays and nothing is written.
    abbrechen = true;
    QTest::keyClicks(text, "x");
    bar->ausfuehren(SSDBData::teilLetzter);
    EXPECT_EQ(bar->Caption(), "2");
    EXPECT_EQ(k.bezeichnung(2), "Konto 2");
    // UpdateControls drops the pending change; UpdateRecord writes without Validate.
    data.UpdateControls();
    EXPECT_EQ(text->Text(), "Konto 2");
    abbrechen = false;
    validate.clear();
    art->setIndex(2);
    // The option is set by code here, not by a user, so the test marks the change as pending
    // itself; UpdateRecord then has something to write.
    art->setDataChanged(true);
    data.UpdateRecord();
    EXPECT_TRUE(validate.empty());
    // Goes to row 1 and back to row 2, so that the E checked below is read anew from the recordset
    // and is not just left standing in the control.
    bar->ausfuehren(SSDBData::teilErster);
    bar->ausfuehren(SSDBData::teilVor);
    EXPECT_EQ(art->Value().toString(), "E");
}

TEST(DataControl, GridFollowsAndMovesTheRecordset)
{
    Konten k;
    Data data;
    TDBGrid grid;
    TDBText text;
    text.setDataField("Bezeichnung");
    text.setDataSource(&data);
    data.setRecordset(k.oeffnen());
    // Here the recordset is already set when the grid is bound, the reverse of the inputs; the
    // grid has to fill itself at once.
    grid.setDataSource(&data);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // No columns were set up by hand; the grid makes one for each of the table's four fields.
    ASSERT_EQ(grid.Columns().Count(), 4);
    EXPECT_EQ(grid.Columns()[1].DataField(), "Bezeichnung");
    EXPECT_EQ(grid.Columns()[1].Text(), "Konto 1");

    QTableView* v = grid.ansicht();
    // A click on the third row moves the shared recordset, and the input bound to the same control
    // follows to "Konto 3".
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(2, 1)).center());
    EXPECT_EQ(text.Text(), "Konto 3");
    data.MoveFirst();
    EXPECT_EQ(grid.Columns()[1].Text(), "Konto 1");
    EXPECT_EQ(grid.Columns()[0].Value().toInt(), 1);

    // A change saved through the bound input shows in the grid; rows added elsewhere come with Refresh.
    text.setFocus();
    text.gebundenenWertSetzen("Kasse");
    text.setDataChanged(true);
    // Leaving the row saves the pending text. The grid now stands on row 2, so the check reads row
    // 1 through its bookmark.
    data.MoveNext();
    EXPECT_EQ(grid.Columns()[1].CellText(grid.RowBookmark(0)), "Kasse");
    k.dbs.Execute("INSERT INTO Konten (Nr, Bezeichnung) VALUES (4, 'Konto 4')");
    // After the refresh the current row is the first again, hence "Kasse", and the count has gone
    // from 3 to 4.
    data.Refresh();
    EXPECT_EQ(grid.ApproxCount(), 4);
    EXPECT_EQ(grid.Columns()[1].Text(), "Kasse");
    data.MoveLast();
    EXPECT_EQ(grid.Columns()[1].Text(), "Konto 4");
    EXPECT_EQ(text.Text(), "Konto 4");
}

TEST(DataControl, GridReadsALargeRecordsetOnlyAsFarAsShown)
{
    Konten k(600);
    db::Recordset rs = k.oeffnen();
    TDBGrid grid;
    grid.resize(400, 200);
    grid.setDatenquelle(std::make_shared<RecordsetQuelle>(rs));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The count covers the rows read so far, and a view 200 pixels high needs only a part of the
    // 600.
    EXPECT_LT(grid.ApproxCount(), 600);
    EXPECT_EQ(grid.Columns()[1].CellText(grid.FirstRow()), "Konto 1");
    grid.ansicht()->setFocus();
    // Ctrl+End forces reading to the last row; from then on the count is exact.
    QTest::keyClick(grid.ansicht(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.ApproxCount(), 600);
    EXPECT_EQ(grid.Columns()[0].Value().toInt(), 600);
    grid.setBookmark(grid.RowBookmark(0));
    // Reading by bookmark and reading the current row must agree after the jump back from the end.
    EXPECT_EQ(grid.Columns()[1].CellText(grid.Bookmark()), grid.Columns()[1].Text());
    rs.Close();
}

// A recordset the window has read to its end is measured over every row as it stands when the
// list is fitted, far beyond the rows the view shows, also rows changed by another user since
// they were read.
TEST(DataControl, FittingMeasuresEveryRowOfARecordsetReadWholeAsItStandsNow)
{
    // Only the database is needed here; its one account row plays no part.
    Konten k(1);
    k.dbs.Execute("CREATE TABLE Buchungen (Nr LONG, Buchungstext TEXT(60), Betrag CURRENCY)");
    db::workspace().BeginTrans();
    // The two wide values sit in rows 2900 and 2950, far below what the view shows, so measuring
    // the visible rows alone would miss them.
    for (int i = 1; i <= 3000; ++i)
        k.dbs.Execute(QStringLiteral("INSERT INTO Buchungen VALUES (%1, '%2', %3)")
                          .arg(i)
                          .arg(i == 2950 ? QStringLiteral("Nebenkosten der Wohnung im Erdgeschoss links") : QStringLiteral("Miete %1").arg(i))
                          .arg(i == 2900 ? QStringLiteral("1234567.89") : QStringLiteral("12.5")));
    db::workspace().CommitTrans();
    db::Recordset rs = k.dbs.OpenRecordset("SELECT * FROM Buchungen ORDER BY Nr", db::dbOpenDynaset);
    // Going to the last row and back reads the recordset whole, the condition for the fit to
    // measure every row.
    rs.MoveLast();
    rs.MoveFirst();
    // A second connection to the same file stands in for another user; its change comes after the
    // rows were read.
    db::Database andere = db::workspace().OpenDatabase(k.dbs.Name());
    andere.Execute("UPDATE Buchungen SET Betrag = 98765432.1 WHERE Nr = 2990");
    andere.Close();

    TDBGrid grid;
    grid.resize(900, 200);
    grid.setDatenquelle(std::make_shared<RecordsetQuelle>(rs));
    grid.Columns()[2].NumberFormat = "#,##0.00";
    // All columns start at 50 pixels, too narrow for the long values, so the width checked later
    // has to come from the fitting.
    for (int i = 0; i < 3; ++i) grid.Columns()[i].setWidth(pixelZuTwipsX(50));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.nachInhaltEinpassen(400);
    QTest::qWait(10);
    const QFontMetrics fm(grid.ansicht()->font());
    // The old amount in row 2900 gives the shorter "1.234.567,89"; room for "98.765.432,10" shows
    // that row 2990 was measured with its new value.
    EXPECT_GE(grid.ansicht()->columnWidth(2), fm.horizontalAdvance(QStringLiteral("98.765.432,10")) + 6);
    EXPECT_GE(grid.ansicht()->columnWidth(1), fm.horizontalAdvance(QStringLiteral("Nebenkosten der Wohnung im Erdgeschoss links")) + 6);
    rs.Close();
}

// A row another user deleted after the list was opened shows empty; the rows after it show as
// stored, in their places.
TEST(DataControl, GridShowsTheRowsAfterOneAnotherUserDeleted)
{
    Konten k(4);
    db::Recordset rs = k.oeffnen();
    db::Database andere = db::workspace().OpenDatabase(k.dbs.Name());
    // Deleted after the recordset was opened, so its place in the list is already taken.
    andere.Execute("DELETE * FROM Konten WHERE Nr = 2");
    andere.Close();

    TDBGrid grid;
    grid.resize(400, 200);
    grid.setDatenquelle(std::make_shared<RecordsetQuelle>(rs));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QStringList gezeigt;
    for (int z = 0; z < 4; ++z) gezeigt << grid.Columns()[1].CellText(grid.RowBookmark(z));
    // The two slashes with nothing between them are the deleted second row: the rows behind it
    // keep their positions and do not move up.
    EXPECT_EQ(gezeigt.join(" / "), "Konto 1 /  / Konto 3 / Konto 4");
    rs.Close();
}
