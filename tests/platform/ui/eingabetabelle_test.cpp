// A grid whose cell cursor stands on input cells only: every key and every click ends on a cell
// that takes input, or leaves the cursor where it is when none is left in that direction; a row
// shown for reading only stays the grid's to choose.
#include "platform/ui/eingabetabelle.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Three rows of six columns: the first two and the last are shown only, the middle row takes no
// input at all.
struct EingabeGitter {
    ui::NurEingaben<QTableWidget> t{3, 6};
    EingabeGitter()
    {
        for (int z = 0; z < 3; ++z)
            for (int s = 0; s < 6; ++s) {
                auto* i = new QTableWidgetItem;
                if (s < 2 || s == 5 || z == 1) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
                t.setItem(z, s, i);
            }
        t.resize(600, 200);
        t.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t) || QTest::qWaitForWindowExposed(&t));
        t.setFocus();
    }
    void klicken(int z, int s) { QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, mitte(z, s)); }
    QPoint mitte(int z, int s) const { return t.visualRect(t.model()->index(z, s)).center(); }
    QPoint zelle() const { return {t.currentRow(), t.currentColumn()}; }
    // The highlighted cells as "row,column", in order.
    QString markiert() const
    {
        QStringList zellen;
        for (const QModelIndex& i : t.selectionModel()->selectedIndexes()) zellen << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
        zellen.sort();
        return zellen.join(u' ');
    }
};

TEST(NurEingaben, EveryKeyAndClickEndsOnAnInputOrStays)
{
    EingabeGitter x;
    using K = Qt::Key;
    const struct Fall {
        const char* was;
        QPoint vorher;   // row, column
        std::function<void(EingabeGitter&)> tun;
        QPoint danach;
    } faelle[] = {
        {"Home", {0, 3}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Home); }, {0, 2}},
        {"End", {0, 3}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_End); }, {0, 4}},
        {"Ctrl+Home", {2, 4}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Home, Qt::ControlModifier); }, {0, 2}},
        {"Ctrl+End", {0, 2}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_End, Qt::ControlModifier); }, {2, 4}},
        {"Left at the first input", {0, 2}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Left); }, {0, 2}},
        {"Right at the last input", {0, 4}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Right); }, {0, 4}},
        {"Right", {0, 2}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Right); }, {0, 3}},
        {"Tab over the row without input", {0, 4}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Tab); }, {2, 2}},
        {"Tab round", {2, 4}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Tab); }, {0, 2}},
        {"Shift+Tab", {2, 2}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Backtab, Qt::ShiftModifier); }, {0, 4}},
        {"Down into the row without input", {0, 3}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), K::Key_Down); }, {1, 3}},
        {"click on a shown column", {0, 3}, [](EingabeGitter& t) { t.klicken(2, 0); }, {2, 2}},
        {"click on the last column", {0, 2}, [](EingabeGitter& t) { t.klicken(2, 5); }, {2, 4}},
        {"click on the row without input", {0, 2}, [](EingabeGitter& t) { t.klicken(1, 0); }, {1, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        x.t.setCurrentCell(f.vorher.x(), f.vorher.y());
        ASSERT_EQ(QApplication::focusWidget(), &x.t);
        f.tun(x);
        EXPECT_EQ(x.zelle(), f.danach);
    }
}

} // namespace

// The highlight stands where the cursor stands, however it came there: by Ctrl+Home or Ctrl+End,
// by a drag let go over a shown column, by a press there that the input beside takes and a drag
// on from it. In grids that choose one cell and in those that choose several.
TEST(NurEingaben, TheHighlightFollowsTheCursor)
{
    using Modus = QAbstractItemView::SelectionMode;
    const struct Fall {
        const char* was;
        QPoint vorher;   // the cell clicked first
        std::function<void(EingabeGitter&)> tun;
        QPoint danach;
        QString mehrere, eine;   // the cells highlighted then, by the selection mode
    } faelle[] = {
        {"Ctrl+Home", {2, 4}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier); }, {0, 2}, "0,2", "0,2"},
        {"Ctrl+End", {0, 2}, [](EingabeGitter&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier); }, {2, 4}, "2,4", "2,4"},
        {"a drag let go over a shown column", {0, 3},
         [](EingabeGitter& x) {
             QTest::mousePress(x.t.viewport(), Qt::LeftButton, {}, x.mitte(0, 3));
             QTest::mouseMove(x.t.viewport(), x.mitte(0, 2));
             QTest::mouseMove(x.t.viewport(), x.mitte(0, 0));
             QTest::mouseRelease(x.t.viewport(), Qt::LeftButton, {}, x.mitte(0, 0));
         },
         {0, 2}, "0,2 0,3", "0,2"},
        {"a drag let go over a shown column of another row", {2, 3},
         [](EingabeGitter& x) {
             QTest::mousePress(x.t.viewport(), Qt::LeftButton, {}, x.mitte(2, 3));
             QTest::mouseMove(x.t.viewport(), x.mitte(0, 0));
             QTest::mouseRelease(x.t.viewport(), Qt::LeftButton, {}, x.mitte(0, 0));
         },
         {2, 3}, "2,3", "2,3"},
        {"a press on a shown column and a drag on", {0, 3},
         [](EingabeGitter& x) {
             QTest::mousePress(x.t.viewport(), Qt::LeftButton, {}, x.mitte(2, 0));
             QTest::mouseMove(x.t.viewport(), x.mitte(2, 3));
             QTest::mouseRelease(x.t.viewport(), Qt::LeftButton, {}, x.mitte(2, 3));
         },
         {2, 3}, "2,2 2,3", "2,3"},
        {"a click on a shown column", {0, 3}, [](EingabeGitter& x) { x.klicken(2, 0); }, {2, 2}, "2,2", "2,2"},
    };
    for (const Modus modus : {QAbstractItemView::ExtendedSelection, QAbstractItemView::SingleSelection}) {
        EingabeGitter x;
        x.t.setSelectionMode(modus);
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << f.was << (modus == QAbstractItemView::SingleSelection ? ", one cell" : ", several"));
            x.klicken(f.vorher.x(), f.vorher.y());
            ASSERT_EQ(QApplication::focusWidget(), &x.t);
            f.tun(x);
            EXPECT_EQ(x.zelle(), f.danach);
            EXPECT_EQ(x.markiert(), modus == QAbstractItemView::SingleSelection ? f.eine : f.mehrere);
        }
    }
}
