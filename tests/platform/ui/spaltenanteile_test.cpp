// Columns as shares of a plain table's width: they follow its width, a column whose text the shares
// cut takes the room they leave, and once the user sizes a column himself the widths are his.
#include "platform/ui/spaltenanteile.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Four columns, the third hidden; the second holds a name longer than its share of 400 pixels.
struct Tabelle {
    QTableWidget t{3, 4};
    explicit Tabelle(bool bisZumRand)
    {
        for (int z = 0; z < 3; ++z)
            for (int s = 0; s < 4; ++s) t.setItem(z, s, new QTableWidgetItem(QStringLiteral("%1").arg(z)));
        t.item(1, 1)->setText(QStringLiteral("Warmwasserverbrauch im Keller"));
        t.setColumnHidden(2, true);
        t.verticalHeader()->hide();
        t.resize(400 + 2 * t.frameWidth(), 200);
        t.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&t));
        new ui::SpaltenAnteile(&t, {0.3, 0.1, 0.2, 0.2}, bisZumRand);
        QTest::qWait(10);
    }
    int breite() const { return t.viewport()->width(); }
    int rand() const { return t.columnViewportPosition(3) + t.columnWidth(3); }
};

} // namespace

TEST(SpaltenAnteile, ColumnsFollowTheWidthACutNameTakesTheRoomLeftAndTheEdgeIsReachedWhereAsked)
{
    for (const bool bisZumRand : {false, true}) {
        Tabelle t(bisZumRand);
        for (const int breite : {400, 700}) {
            t.t.resize(breite + 2 * t.t.frameWidth(), 200);
            QTest::qWait(10);
            const int b = t.breite();
            ASSERT_NEAR(b, breite, 2);
            EXPECT_NEAR(t.t.columnWidth(0), 0.3 * b, 1) << breite;
            // The long name takes from the room left what it needs (within it at 400 pixels).
            const int name = QFontMetrics(t.t.font()).horizontalAdvance(t.t.item(1, 1)->text());
            EXPECT_GE(t.t.columnWidth(1), std::min(name, int(0.5 * b))) << breite;
            EXPECT_GT(t.t.columnWidth(1), 0.1 * b + 1) << breite;
            if (bisZumRand) EXPECT_EQ(t.rand(), b) << breite;
            else {
                EXPECT_NEAR(t.t.columnWidth(3), 0.2 * b, 1) << breite;
                EXPECT_LE(t.rand(), b) << breite;
            }
        }
    }
}

TEST(SpaltenAnteile, AColumnTheUserSizedKeepsHisWidthsAsTheTableIsSized)
{
    Tabelle t(true);
    QHeaderView* k = t.t.horizontalHeader();
    // Dragged by its border in the heading.
    const int grenze = k->sectionViewportPosition(0) + k->sectionSize(0) - 1;
    QTest::mousePress(k->viewport(), Qt::LeftButton, {}, QPoint(grenze, 5));
    QTest::mouseMove(k->viewport(), QPoint(grenze + 40, 5));
    QTest::mouseRelease(k->viewport(), Qt::LeftButton, {}, QPoint(grenze + 40, 5));
    const int gezogen = t.t.columnWidth(0);
    ASSERT_GT(gezogen, int(0.3 * 400) + 20);
    const int zweite = t.t.columnWidth(1), vierte = t.t.columnWidth(3);
    t.t.resize(700, 200);
    QTest::qWait(10);
    EXPECT_EQ(t.t.columnWidth(0), gezogen);
    EXPECT_EQ(t.t.columnWidth(1), zweite);
    EXPECT_EQ(t.t.columnWidth(3), vierte);
}

// The room beside the columns and what columns have beyond their need go to the cut ones, the first
// first, as far as each needs; no column gives more than it has to spare.
TEST(SpaltenAnteile, CutColumnsTakeTheRoomAndWhatTheOthersSpare)
{
    const struct {
        const char* fall;
        std::vector<int> breiten, bedarf;
        int frei;
        std::vector<int> ergebnis;
    } faelle[] = {
        {"nichts geschnitten", {100, 80, 60}, {90, 40, 60}, 50, {100, 80, 60}},
        {"Raum daneben zuerst", {100, 80, 60}, {130, 40, 60}, 50, {130, 80, 60}},
        {"dann was die anderen übrig haben, anteilig", {100, 80, 60}, {130, 40, 40}, 0, {130, 60, 50}},
        {"Raum und Übriges zusammen", {100, 80, 60}, {160, 70, 60}, 40, {150, 70, 60}},
        {"die erste geschnittene zuerst", {50, 50, 100}, {80, 80, 70}, 0, {80, 50, 70}},
        {"keine unter ihren Bedarf", {100, 100}, {300, 90}, 20, {130, 90}},
    };
    for (const auto& f : faelle) EXPECT_EQ(ui::spielraumVerteilen(f.breiten, f.bedarf, f.frei), f.ergebnis) << f.fall;
}
