// The fixed left columns of a table and its sideways scrolling by whole columns: whatever moves
// the table sideways, a column starts right beside the fixed part (or at the left edge), never a
// sliver of one whose last digits read as a number.
#include "platform/ui/festespalten.h"
#include "support/warten.h"
#include "support/zeilenrand.h"

#include <QApplication>
#include <QPaintEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <functional>

using ui::FesteSpalten;

namespace {

// Twelve columns of different widths over twenty rows, in a table narrower than they are.
struct Tabelle {
    QTableWidget t{20, 12};
    explicit Tabelle(int fest, int versteckt = -1)
    {
        const int breiten[] = {60, 45, 70, 90, 55, 110, 65, 80, 95, 50, 120, 75};
        for (int s = 0; s < 12; ++s) {
            t.setColumnWidth(s, breiten[s]);
            for (int z = 0; z < 20; ++z) t.setItem(z, s, new QTableWidgetItem(QStringLiteral("%1,%2").arg(z).arg(s)));
        }
        if (versteckt >= 0) t.setColumnHidden(versteckt, true);
        t.resize(420, 260);
        t.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&t));
        teil = new FesteSpalten(&t, fest);
        QTest::qWait(10);
        for (int s = 0; s < fest; ++s) festBreite += t.isColumnHidden(s) ? 0 : t.columnWidth(s);
    }
    QScrollBar* leiste() { return t.horizontalScrollBar(); }
    // The column that starts right at the divider, -1 when a column is cut there.
    int amRand()
    {
        for (int s = 0; s < t.columnCount(); ++s)
            if (!t.isColumnHidden(s) && t.columnViewportPosition(s) == festBreite) return s;
        return -1;
    }
    int letzteRechts() { return t.columnViewportPosition(11) + t.columnWidth(11); }
    FesteSpalten* teil = nullptr;
    int festBreite = 0;
};

} // namespace

// Right steps through the scrolling columns one whole column at a time, the rows staying where
// they are, to the end where the last column shows whole; Left steps back to the start. Hidden
// columns are no step. With or without a fixed part.
TEST(FesteSpalten, StepsByWholeColumnsBesideTheFixedPart)
{
    struct Fall {
        const char* was;
        int fest;
        int versteckt;
    };
    for (const Fall& f : {Fall{"three fixed", 3, -1}, Fall{"none fixed", 0, -1}, Fall{"a hidden column", 3, 6}}) {
        SCOPED_TRACE(f.was);
        Tabelle x(f.fest, f.versteckt);
        x.t.verticalScrollBar()->setValue(4);
        const int zeile = x.t.verticalScrollBar()->value();
        std::vector<int> erwartet;
        for (int s = f.fest; s < 12; ++s)
            if (s != f.versteckt) erwartet.push_back(s);
        ASSERT_EQ(x.amRand(), erwartet.front());
        std::size_t k = 0;
        while (x.leiste()->value() < x.leiste()->maximum()) {
            x.teil->blaettern(1);
            ++k;
            ASSERT_LT(k, erwartet.size());
            EXPECT_EQ(x.amRand(), erwartet[k]);
            EXPECT_EQ(x.t.verticalScrollBar()->value(), zeile);
        }
        // The end: a column starts at the divider and the last one shows whole.
        EXPECT_LE(x.letzteRechts(), x.t.viewport()->width());
        x.teil->blaettern(1);
        EXPECT_EQ(x.amRand(), erwartet[k]);
        while (k > 0) {
            x.teil->blaettern(-1);
            EXPECT_EQ(x.amRand(), erwartet[--k]);
        }
        EXPECT_EQ(x.leiste()->value(), 0);
    }
}

// The scroll bar's arrows move to the next column start in their direction; a drag comes to rest
// on the nearest start when it is let go; a column before the divider growing leaves the column
// that was at the divider there.
TEST(FesteSpalten, TheScrollBarComesToRestWhereAColumnStarts)
{
    Tabelle x(3);
    x.leiste()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(x.amRand(), 4);
    x.leiste()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(x.amRand(), 5);
    x.leiste()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(x.amRand(), 4);

    // Dragged to 10 pixels into column 6 (110 wide): back to its start.
    x.leiste()->setSliderDown(true);
    x.leiste()->setSliderPosition(x.t.horizontalHeader()->sectionPosition(6) - x.festBreite + 10);
    EXPECT_EQ(x.amRand(), -1);   // free while dragged
    x.leiste()->setSliderDown(false);
    EXPECT_EQ(x.amRand(), 6);

    x.t.setColumnWidth(4, 140);
    x.t.setColumnWidth(1, 80);
    x.festBreite += 35;
    QTest::qWait(20);
    EXPECT_EQ(x.amRand(), 6);
}

// A current cell under the fixed part goes over to the scrolling part with the first step; the
// row stays.
TEST(FesteSpalten, AStepTakesTheCurrentCellOutOfTheFixedPart)
{
    Tabelle x(3);
    x.t.setCurrentCell(7, 1);
    x.teil->blaettern(1);
    EXPECT_EQ(x.t.currentRow(), 7);
    EXPECT_EQ(x.t.currentColumn(), 4);
    EXPECT_EQ(x.amRand(), 4);
    x.teil->blaettern(1);
    EXPECT_EQ(x.t.currentColumn(), 5);
    x.teil->blaettern(-1);
    EXPECT_EQ(x.t.currentColumn(), 4);
    EXPECT_EQ(x.t.currentRow(), 7);
}

// The grids draw their current row across all its cells: a move to another row, by the keys from a
// cell of the scrolling part, draws the fixed part's cells of the row left and of the row reached
// anew, so that it shows one current row, the same as the table beside it.
TEST(FesteSpalten, TheFixedPartDrawsTheRowsTheCurrentCellLeavesAndReaches)
{
    struct Gemalt : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    Tabelle x(3);
    auto* fest = x.t.findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(fest && fest->isVisible());
    x.t.setFocus();
    x.t.setCurrentCell(2, 4);
    QTest::qWait(20);
    Gemalt gemalt;
    fest->viewport()->installEventFilter(&gemalt);
    QTest::keyClick(&x.t, Qt::Key_Down);
    QTest::qWait(20);
    ASSERT_EQ(x.t.currentRow(), 3);
    for (const int zeile : {2, 3})
        for (int s = 0; s < 3; ++s) {
            const QRect zelle = fest->visualRect(fest->model()->index(zeile, s));
            EXPECT_TRUE((QRegion(zelle) - gemalt.region).isEmpty()) << zeile << "/" << s;
        }
}

// A left or right click on a row of the fixed part chooses that row, and the keys from a cell
// there move it on, as do Home and Ctrl+Home from a cell of the scrolling part; the scrolling part
// stays where the user had it, its column at the divider.
TEST(FesteSpalten, WhatIsDoneInTheFixedPartLeavesTheScrollingPartWhereItIs)
{
    Tabelle x(3);
    x.t.setFocus();
    x.t.setCurrentCell(0, 6);
    x.teil->anDenRand(6);
    ASSERT_EQ(x.amRand(), 6);
    QTableView* fest = x.teil->ansicht();
    const auto zeile = [&](int z) { return fest->visualRect(fest->model()->index(z, 1)).center(); };
    const auto rechts = [&](int z, int s) { QTest::mouseClick(x.t.viewport(), Qt::LeftButton, {}, x.t.visualRect(x.t.model()->index(z, s)).center()); };
    const struct Schritt {
        const char* was;
        std::function<void()> tun;
        int zeile, spalte;
    } schritte[] = {
        {"left click", [&] { QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, zeile(3)); }, 3, 1},
        {"Down", [&] { QTest::keyClick(&x.t, Qt::Key_Down); }, 4, 1},
        {"right click", [&] { QTest::mouseClick(fest->viewport(), Qt::RightButton, {}, zeile(1)); }, 1, 1},
        {"Left", [&] { QTest::keyClick(&x.t, Qt::Key_Left); }, 1, 0},
        {"a click beside the divider", [&] { rechts(2, 6); }, 2, 6},
        {"Home", [&] { QTest::keyClick(&x.t, Qt::Key_Home); }, 2, 0},
        {"a click further right", [&] { rechts(5, 7); }, 5, 7},
        {"Ctrl+Home", [&] { QTest::keyClick(&x.t, Qt::Key_Home, Qt::ControlModifier); }, 0, 0},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.tun();
        QTest::qWait(10);
        EXPECT_EQ(x.t.currentRow(), s.zeile);
        EXPECT_EQ(x.t.currentColumn(), s.spalte);
        EXPECT_EQ(x.amRand(), 6);
    }
}

// A fixed part made while its table is not shown yet (a window builds its grids before it shows)
// takes the row selectors with it: its columns lie over the table's own, with no empty strip
// between the fixed and the scrolling part.
TEST(FesteSpalten, MadeBeforeTheTableShowsItLiesOverTheTablesColumns)
{
    QTableWidget t(6, 8);
    for (int s = 0; s < 8; ++s) t.setColumnWidth(s, 70);
    ASSERT_FALSE(t.verticalHeader()->isHidden());
    FesteSpalten teil(&t, 2);
    t.resize(400, 220);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    QTableView* fest = teil.ansicht();
    ASSERT_TRUE(fest && fest->isVisible());
    EXPECT_TRUE(fest->verticalHeader()->isVisible());
    EXPECT_BALD_EQ(fest->geometry().width(), t.verticalHeader()->width() + 140);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const QPoint ueber = fest->viewport()->mapTo(&t, QPoint(fest->columnViewportPosition(s), 0));
        const QPoint unter = t.viewport()->mapTo(&t, QPoint(t.columnViewportPosition(s), 0));
        EXPECT_EQ(ueber.x(), unter.x());
    }
}

// The fixed part shows the table's rows. A row sized in the fixed part's row selectors, by a drag
// on its border or by a double click there (which fits it to its wrapped text), is sized in the
// table too, and so is what else changes the rows: rows inserted after a new font and row height,
// the program fitting the rows, a sort, the wheel over the fixed part. Where the table's rows keep
// their height, the fixed part's keep it too.
TEST(FesteSpalten, BothPartsShowTheSameRows)
{
    Tabelle x(3);
    QTableView* fest = x.teil->ansicht();
    QHeaderView* kopf = fest->verticalHeader();
    ASSERT_TRUE(kopf->isVisible());
    x.t.item(4, 1)->setText(QStringLiteral("Ein Name, der in seiner schmalen Spalte auf mehrere Zeilen umbricht"));
    const int hoehe = x.t.rowHeight(2);
    const struct Schritt {
        const char* was;
        std::function<void()> tun;
        std::function<bool()> erwartet;
    } schritte[] = {
        {"a border dragged", [&] { zeilenrand::ziehen(kopf, 2, 40); }, [&] { return x.t.rowHeight(2) == hoehe + 40; }},
        {"a border double-clicked", [&] { zeilenrand::doppelklicken(kopf, 4); }, [&] { return x.t.rowHeight(4) > 2 * hoehe; }},
        {"a new font and rows inserted",
         [&] {
             x.t.setFont(QFont(x.t.font().family(), 15));
             x.t.verticalHeader()->setDefaultSectionSize(hoehe + 12);
             x.t.insertRow(1);
             x.t.insertRow(7);
         },
         [&] { return x.t.rowHeight(1) == hoehe + 12; }},
        {"the rows fitted by the program", [&] { x.t.resizeRowsToContents(); }, [] { return true; }},
        {"sorted", [&] { x.t.sortItems(1, Qt::DescendingOrder); }, [] { return true; }},
        {"the wheel over the fixed part",
         [&] {
             const QPoint p = fest->viewport()->rect().center();
             for (int i = 0; i < 12; ++i) {
                 QWheelEvent rad(p, fest->viewport()->mapToGlobal(p), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(fest->viewport(), &rad);
             }
         },
         [&] { return x.t.verticalScrollBar()->value() == x.t.verticalScrollBar()->maximum(); }},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.tun();
        EXPECT_BALD(s.erwartet());
        EXPECT_BALD_EQ(zeilenrand::ungleich(&x.t, fest), QString());
    }

    // Rows of one height: neither the drag nor the double click sizes one.
    Tabelle fix(3);
    fix.t.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fest = fix.teil->ansicht();
    fix.t.item(4, 1)->setText(x.t.item(4, 1)->text());
    zeilenrand::ziehen(fest->verticalHeader(), 2, 40);
    zeilenrand::doppelklicken(fest->verticalHeader(), 4);
    for (const int z : {2, 4}) EXPECT_EQ(fest->rowHeight(z), hoehe) << z;
    EXPECT_EQ(zeilenrand::ungleich(&fix.t, fest), QString());
}
