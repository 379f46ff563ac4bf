// The array grid wrapper: sort in memory kept in TORVALA.INI, filter from expressions, type-ahead.
#include "fixture.h"
#include "gridkit/clsgridarray.h"
#include "platform/ui/xarraydb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

class GridArrayTest : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        const char* namen[] = {"Meier", "Bauer", "Mertens", "Albers", "merkel"};
        const int nummern[] = {3, 1, 5, 2, 4};
        // Rows run from 1 to 5 and columns from 0 to 1, hence the z - 1 when reading the C arrays.
        a.ReDim(1, 5, 0, 1);
        a.setDefaultColumnType(0, ui::xtypText);
        a.setDefaultColumnType(1, ui::xtypZahl);
        for (int z = 1; z <= 5; ++z) {
            a.setValue(z, 0, QString::fromUtf8(namen[z - 1]));
            a.setValue(z, 1, nummern[z - 1]);
        }
        grid.setArray(&a);
        // The line break in the caption matters for the sort test, which stores the caption in the
        // settings file and looks it up again.
        grid.Columns()[0].setCaption(QStringLiteral("Such\r\nname"));
        grid.Columns()[1].setCaption(QStringLiteral("Nr"));
        grid.setAllowUpdate(false);
    }
    void zeigen()
    {
        grid.resize(500, 250);
        grid.show();
        grid.activateWindow();
        // ASSERT macros return from the function they stand in, so this helper has to stay void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    void kopfKlick(int spalte)
    {
        QHeaderView* kopf = grid.kopf();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(spalte) + 5, 5));
    }
    // The tip shown while the mouse rests on a column's heading.
    QString kopfTipp(int spalte)
    {
        // A tip left over from an earlier call would be taken for this one, so it is hidden and
        // given up to two seconds to disappear.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
        QWidget* vp = grid.kopf()->viewport();
        const QPoint p(grid.kopf()->sectionViewportPosition(spalte) + 5, 5);
        QHelpEvent e(QEvent::ToolTip, p, vp->mapToGlobal(p));
        QApplication::sendEvent(vp, &e);
        // No tip yields an empty string, which is what the locked grid is expected to give.
        const QString t = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return t;
    }
    // Clicks into the filter cell and types over its text; the posted filter change has run.
    void filtern(int spalte, const QString& text)
    {
        // The keys go to whichever widget has the focus after the click, so zeigen() must have run
        // before.
        QTest::mouseClick(grid.filterFeld(spalte), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::qWait(30);
    }
    QStringList spalte0() const
    {
        QStringList r;
        for (int z = 1; z <= a.UpperBound(1); ++z) r << a.Value(z, 0).toString();
        return r;
    }
    // The grid works on this array through a pointer, so a sort is visible in the array itself.
    // Declared first, it outlives the grid.
    ui::XArrayDB a;
    ui::TDBGrid grid;
};

} // namespace

TEST_F(GridArrayTest, HeaderSortSortsTheArrayAndIsStoredUnderTheCaption)
{
    zeigen();
    clsGridArray w;
    w.theGrid(&grid, QStringLiteral("BWA"), QStringLiteral("Gruppierung1"));
    // No stored sort: the first column ascending.
    EXPECT_EQ(spalte0(), (QStringList{"Albers", "Bauer", "Meier", "merkel", "Mertens"}));
    // The grid is already sorted ascending by this column, so the click turns the direction round.
    kopfKlick(0);
    EXPECT_EQ(w.SortRichtung(), QStringLiteral("DESC"));
    EXPECT_EQ(spalte0().first(), QStringLiteral("Mertens"));
    EXPECT_EQ(grid.spalte(0)->HeadingStyle, QStringLiteral("Absteigend"));
    kopfKlick(1);   // another column keeps DESC
    EXPECT_EQ(a.Value(1, 1).toInt(), 5);
    // Coming back from the other column also keeps DESC; only a click on the current sort column
    // reverses it.
    kopfKlick(0);
    // The key is "Sortfeld" plus the last argument of theGrid, while the direction key has no such
    // suffix. The line break is written as <crlf>, which keeps the value on one line.
    EXPECT_EQ(INILesen(QString(), "BWA", "SortfeldGruppierung1", QString()), QStringLiteral("Such<crlf>name"));
    EXPECT_EQ(INILesen(QString(), "BWA", "SortRichtung", QString()), QStringLiteral("DESC"));

    // The stored two-line caption finds its column again.
    for (int z = 1; z <= 5; ++z) a.setValue(z, 1, 6 - z);
    clsGridArray neu;
    neu.theGrid(&grid, QStringLiteral("BWA"), QStringLiteral("Gruppierung1"));
    EXPECT_EQ(neu.SortCaption(), QStringLiteral("Such\r\nname"));
    EXPECT_EQ(spalte0().first(), QStringLiteral("Mertens"));
    grid.CellTips = 1;
    EXPECT_EQ(kopfTipp(1), QStringLiteral("Klicken Sie hier, um nach: Nr zu sortieren\r\nAktuelle Sortierung: Such\r\nname"));
}

TEST_F(GridArrayTest, SortPresetAndSortLockLeaveTheOwnersOrder)
{
    // If this stored sort were applied, Bauer with number 1 would come first; Meier in front shows
    // that the array was left alone.
    INISchreiben(QString(), "Liste", "Sortfeld", QStringLiteral("Nr"));
    zeigen();
    clsGridArray w;
    w.theGrid(&grid, QStringLiteral("Liste"), QString(), QString(), QString(), true, true);
    EXPECT_EQ(spalte0().first(), QStringLiteral("Meier"));
    kopfKlick(0);
    EXPECT_EQ(spalte0().first(), QStringLiteral("Meier"));
    // Tips are switched on as in the sort test, so the missing tip comes from the lock and not
    // from this setting.
    grid.CellTips = 1;
    EXPECT_EQ(kopfTipp(0), QString());
}

TEST_F(GridArrayTest, FilterComesFromExpressionsOnlyAndIsQuoted)
{
    grid.setFilterBar(true);
    zeigen();
    clsGridArray w;
    w.theGrid(&grid, QStringLiteral("Liste"));
    QSignalSpy neu(&w, &clsGridArray::GridNeuSelektieren);
    filtern(0, QStringLiteral("O'B"));
    filtern(1, QStringLiteral("4"));
    // Typing alone raises the signal, even while no column has an expression to build a filter
    // from.
    EXPECT_GE(neu.size(), 2);
    EXPECT_EQ(w.FilterSuchText(), QString());   // no column has an expression
    grid.spalte(0)->DefaultValue = QStringLiteral("Personenkonten.Suchname");
    // Only the part before the semicolon ends up in the filter.
    grid.spalte(1)->DefaultValue = QStringLiteral("Konten.Saldo; 9600");
    // Typing again rebuilds the filter now that the expressions exist; column 0 still holds O'B
    // from before.
    filtern(1, QStringLiteral("4"));
    // The quote is doubled for SQL, each text gets a trailing star, and the columns are joined
    // with AND.
    EXPECT_EQ(w.FilterSuchText(), QStringLiteral("(Personenkonten.Suchname LIKE 'O''B*' AND Konten.Saldo LIKE '4*')"));
    EXPECT_EQ(grid.Col(), 1);
    // A number column is typed the German way.
    filtern(1, QStringLiteral("1.234,5"));
    // In the number column the grouping dot is dropped and the comma becomes a point, so 1.234,5
    // turns into 1234.5. The text column below keeps the same input as typed.
    EXPECT_EQ(w.FilterSuchText(), QStringLiteral("(Personenkonten.Suchname LIKE 'O''B*' AND Konten.Saldo LIKE '1234.5*')"));
    filtern(0, QStringLiteral("1.234,5"));
    EXPECT_EQ(w.FilterSuchText(), QStringLiteral("(Personenkonten.Suchname LIKE '1.234,5*' AND Konten.Saldo LIKE '1234.5*')"));
}

TEST_F(GridArrayTest, TypeAheadOverTheArray)
{
    zeigen();
    clsGridArray w;
    // The sixth argument keeps the array unsorted: Meier, Bauer, Mertens, Albers, merkel. The
    // matches for "m" are therefore rows 1, 3 and 5.
    w.theGrid(&grid, QStringLiteral("Liste"), QString(), QString(), QString(), true);
    grid.setBookmark(1);   // Meier
    auto tippen = [&](char c) {
        QTest::keyClick(grid.ansicht(), c);
        return a.Value(grid.Bookmark().toInt(), 0).toString();
    };
    EXPECT_EQ(tippen('m'), QStringLiteral("Mertens"));   // the next row after the current one
    EXPECT_EQ(tippen('m'), QStringLiteral("merkel"));
    EXPECT_EQ(tippen('m'), QStringLiteral("Meier"));     // wraps
    // Without a match the current row stays where it is.
    EXPECT_EQ(tippen('x'), QStringLiteral("Meier"));
    EXPECT_EQ(w.Tipppuffer(), QString());
    programm().ProgrammOptionen.ErweiterteBuchstabensuche = true;
    EXPECT_EQ(tippen('m'), QStringLiteral("Meier"));     // from the current row itself
    EXPECT_EQ(tippen('e'), QStringLiteral("Meier"));
    // The letters now add up: "M" and "ME" still fit Meier in row 1, "MER" does not, and the next
    // row that fits is Mertens in row 3. The buffer holds them in upper case.
    EXPECT_EQ(tippen('r'), QStringLiteral("Mertens"));
    EXPECT_EQ(w.Tipppuffer(), QStringLiteral("MER"));

    ui::XArrayDB eine;
    eine.ReDim(1, 1, 0, 0);
    eine.setValue(1, 0, QStringLiteral("Zeile"));
    grid.setArray(&eine);
    // Binding the same wrapper again drops the collected "MER", and with a single row typing
    // collects nothing, although the extended search is still on.
    w.theGrid(&grid, QStringLiteral("Liste"), QString(), QString(), QString(), true);
    QTest::keyClick(grid.ansicht(), 'z');
    EXPECT_EQ(w.Tipppuffer(), QString());
}

TEST_F(GridArrayTest, CornerMarksAllRowsAndClearsThem)
{
    zeigen();
    clsGridArray w;
    w.theGrid(&grid, QStringLiteral("Liste"));
    grid.setMultiSelect(2);
    // The corner button of a Qt table view has no public accessor, so it is found as a child of
    // the view.
    auto* ecke = grid.ansicht()->findChild<QAbstractButton*>();
    ASSERT_NE(ecke, nullptr);
    QTest::mouseClick(ecke, Qt::LeftButton);
    // The event loop runs before the marks are counted.
    QTest::qWait(30);
    EXPECT_EQ(grid.SelBookmarks().Count(), 5);
    QTest::mouseClick(ecke, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
}
