// The grids' shared rules: which Del deletes, which rows a plain Del takes, and the open cell
// editor taken or dropped before a save.
#include "platform/ui/gridtasten.h"
#include "platform/ui/tasten.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(GridTasten, OnlyShiftCtrlOrAltMakeDelADeletingDelNotTheKeypad)
{
    const struct {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        bool mitUmschalt, allein;
    } faelle[] = {
        {Qt::Key_Delete, Qt::NoModifier, false, true},
        {Qt::Key_Delete, Qt::KeypadModifier, false, true},   // NumLock off
        {Qt::Key_Delete, Qt::ShiftModifier, true, false},
        {Qt::Key_Delete, Qt::ControlModifier, true, false},
        {Qt::Key_Delete, Qt::AltModifier, true, false},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier, true, false},
        {Qt::Key_Delete, Qt::MetaModifier, false, true},
        {Qt::Key_Backspace, Qt::ControlModifier, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.taste << " / " << f.mod.toInt());
        const QKeyEvent k(QEvent::KeyPress, f.taste, f.mod);
        EXPECT_EQ(ui::entfMitUmschalt(&k), f.mitUmschalt);
        EXPECT_EQ(ui::entfAllein(&k), f.allein);
        // The key-down form of the same key: the keypad flag never reaches its shift state.
        EXPECT_EQ(ui::entfMitUmschalt(ui::vbTastencode(&k), ui::vbShift(f.mod)), f.mitUmschalt);
    }
}

struct Tabelle : ::testing::Test {
    QTableWidget t{3, 2};
    void SetUp() override
    {
        for (int z = 0; z < 3; ++z)
            for (int s = 0; s < 2; ++s) t.setItem(z, s, new QTableWidgetItem(QString::number(z * 10 + s)));
        t.resize(300, 200);
        t.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    }
    void klicken(int z, int s)
    {
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualItemRect(t.item(z, s)).center());
    }
    void zeilenwahl(int z, Qt::KeyboardModifiers mod = {})
    {
        QHeaderView* kopf = t.verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, mod, QPoint(kopf->width() / 2, kopf->sectionViewportPosition(z) + kopf->sectionSize(z) / 2));
    }
    // The cell's editor opened and "4" typed into it, not handed over.
    QLineEdit* tippen(int z, int s)
    {
        klicken(z, s);
        t.editItem(t.item(z, s));
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (e) {
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("4"));
        }
        return e;
    }
};

TEST_F(Tabelle, PlainDelTakesOnlyRowsSelectedByTheirRowSelectors)
{
    klicken(1, 0);
    EXPECT_EQ(ui::gewaehlteZeilen(&t), QList<int>());   // a current cell selects no row
    zeilenwahl(2);
    zeilenwahl(0, Qt::ControlModifier);
    EXPECT_EQ(ui::gewaehlteZeilen(&t), (QList<int>{0, 2}));
}

TEST_F(Tabelle, AnOpenEditorIsTakenOrDroppedAndNothingElseHappens)
{
    int geaendert = 0;
    QObject::connect(&t, &QTableWidget::cellChanged, [&] { ++geaendert; });
    EXPECT_FALSE(ui::zelleUebernehmen(&t));   // no editor open
    ASSERT_NE(tippen(1, 1), nullptr);
    EXPECT_TRUE(ui::zelleUebernehmen(&t));
    EXPECT_EQ(t.item(1, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(t.indexWidget(t.currentIndex()), nullptr);   // the editor has gone
    EXPECT_FALSE(ui::zelleUebernehmen(&t));

    ASSERT_NE(tippen(2, 0), nullptr);
    EXPECT_TRUE(ui::zelleVerwerfen(&t));
    EXPECT_EQ(t.item(2, 0)->text(), QStringLiteral("20"));
    EXPECT_EQ(geaendert, 1);
    EXPECT_EQ(t.indexWidget(t.currentIndex()), nullptr);
}

} // namespace
