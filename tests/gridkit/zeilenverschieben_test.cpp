// The up and down buttons of numbered lists: the grid stays on the moved contents.
#include "fixture.h"
#include "gridkit/zeilenverschieben.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

#include <QTest>

// Moves a row of a numbered list down and up with DatensatzNummerTauschen and checks the stored
// data and the grid after each call. The first move succeeds and the second finds no neighbour;
// the third meets a row changed behind the grid's back and the fourth a row locked by another
// connection. Each step builds on the state the previous one left, so the order of the blocks
// cannot be changed. After a refused move the grid must still stand on the same contents.
TEST_F(GridkitTest, VerschobeneZeileBleibtImGridAktuell)
{
    sql("CREATE TABLE Buchungsvorlagen (Nr SHORT, Buchungstext TEXT(100))");
    sql("CREATE TABLE Dauerbuchungen (VorlagenNr SHORT, Monat SHORT)");
    for (int n : {1, 2, 3}) sql(QStringLiteral("INSERT INTO Buchungsvorlagen VALUES (%1, 'Vorlage %1')").arg(n));
    // This entry refers to template 2. When the template becomes number 3, the reference has to
    // follow, which is checked after the swap.
    sql("INSERT INTO Dauerbuchungen VALUES (2, 1)");
    ui::Data data;
    ui::TDBGrid grid;
    db::Recordset rs = oeffnen(QStringLiteral("SELECT * FROM Buchungsvorlagen ORDER BY Nr"));
    data.setRecordset(rs);
    grid.setDataSource(&data);
    grid.resize(400, 200);
    grid.show();
    // Rows count from 0, so this is the row with Nr 2.
    grid.setRow(1);
    grid.SelBookmarks().Add(grid.Bookmark());

    // Moving down swaps the numbers of rows 2 and 3 and leaves the texts alone: Vorlage 2 now has
    // Nr 3 and Vorlage 3 has Nr 2. The grid must follow the text to its new place, and the
    // selection set above must be gone.
    ASSERT_TRUE(gridkit::DatensatzNummerTauschen(datenbank, rs, &grid, false, QStringLiteral("Nr"), {.Vorlagen = true}));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Nr"))->Text(), QStringLiteral("3"));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Buchungstext"))->Text(), QStringLiteral("Vorlage 2"));
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
    EXPECT_EQ(datenbank.OpenRecordset(QStringLiteral("SELECT VorlagenNr FROM Dauerbuchungen")).Fields(0).Value().toInt(), 3);
    // The last row has no neighbour below.
    EXPECT_FALSE(gridkit::DatensatzNummerTauschen(datenbank, rs, &grid, false, QStringLiteral("Nr"), {.Vorlagen = true}));

    // The row above was renamed after the grid showed it: nothing moves, and the grid shows the
    // rows as stored, still on the same row.
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Buchungstext"))->CellText(grid.RowBookmark(1)), QStringLiteral("Vorlage 3"));
    // Written directly to the table, so the open recordset and the grid still hold the old text
    // when the next move is tried.
    sql("UPDATE Buchungsvorlagen SET Buchungstext = 'Vorlage 3 neu' WHERE Nr = 2");
    EXPECT_FALSE(gridkit::DatensatzNummerTauschen(datenbank, rs, &grid, true, QStringLiteral("Nr"), {.Vorlagen = true}));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Nr"))->Text(), QStringLiteral("3"));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Buchungstext"))->Text(), QStringLiteral("Vorlage 2"));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Buchungstext"))->CellText(grid.RowBookmark(1)), QStringLiteral("Vorlage 3 neu"));
    EXPECT_EQ(datenbank.OpenRecordset(QStringLiteral("SELECT Buchungstext FROM Buchungsvorlagen WHERE Nr = 3")).Fields(0).Value().toString(),
              QStringLiteral("Vorlage 2"));

    // Another workstation holds the row above: nothing moves, without a word.
    ui::ScriptedScope antworten;
    db::Database dort = db::workspace().OpenDatabase(dbDatei);
    // With pessimistic locking the row is locked from Edit onwards, not just at Update, so the
    // lock is in place during the attempted move.
    db::Recordset gehalten = dort.OpenRecordset(QStringLiteral("SELECT * FROM Buchungsvorlagen WHERE Nr = 2"), db::dbOpenDynaset, 0, db::dbPessimistic);
    gehalten.Edit();
    EXPECT_FALSE(gridkit::DatensatzNummerTauschen(datenbank, rs, &grid, true, QStringLiteral("Nr"), {.Vorlagen = true}));
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Nr"))->Text(), QStringLiteral("3"));
    EXPECT_EQ(grid.Columns().Item(QStringLiteral("Buchungstext"))->Text(), QStringLiteral("Vorlage 2"));
    EXPECT_EQ(datenbank.OpenRecordset(QStringLiteral("SELECT Buchungstext FROM Buchungsvorlagen WHERE Nr = 2")).Fields(0).Value().toString(),
              QStringLiteral("Vorlage 3 neu"));
    // The edit is dropped first, then the recordset and its database are closed, which releases
    // the lock in order.
    gehalten.CancelUpdate();
    gehalten.Close();
    dort.Close();
}
