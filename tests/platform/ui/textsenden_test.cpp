#include "platform/ui/textsenden.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// The keys reach the control that has the focus when they are processed, not when sent.
TEST(TextSenden, TypesIntoTheFocusAtProcessingTime)
{
    QWidget fenster;
    auto* erstes = new QLineEdit(&fenster);
    auto* zweites = new QLineEdit(&fenster);
    auto* layout = new QVBoxLayout(&fenster);
    layout->addWidget(erstes);
    layout->addWidget(zweites);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    erstes->setFocus();
    ui::TextSenden(QStringLiteral("Miete 3,5%"));
    ui::TextSenden(QString());
    zweites->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(erstes->text(), QString());
    EXPECT_EQ(zweites->text(), QStringLiteral("Miete 3,5%"));
}
