/*
 * Types into the password dialog with simulated keys and checks which keystroke hides it and what
 * eingabe() returns afterwards. Every entry starts on a newly shown passwort object. The keys go
 * straight to its Text1 field.
 */
#include "core/window/passwortdialog.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(PasswortDialog, EndetMitEnterOderDemFuenftenZeichen)
{
    struct Fall {
        const char* tasten;
        bool enterDanach;
        const char* eingabe;
    } faelle[] = {
        {"abc", true, "abc"},
        {"abcde", false, "abcde"},
    };
    for (const auto& f : faelle) {
        passwort d;
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Torvala 2.0 - Passwort-Eingabe"));
        QTest::keyClicks(d.Text1, QString::fromUtf8(f.tasten));
        // After abc the dialog still waits for Return; abcde has already closed it with the fifth
        // character.
        EXPECT_EQ(d.isVisible(), f.enterDanach) << f.tasten;
        if (f.enterDanach) QTest::keyClick(d.Text1, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << f.tasten;
        EXPECT_EQ(d.eingabe(), QString::fromUtf8(f.eingabe));
    }
    // Four characters and Backspace end the entry too, with the shortened text.
    passwort d;
    d.show();
    QTest::keyClicks(d.Text1, QStringLiteral("abcd"));
    QTest::keyClick(d.Text1, Qt::Key_Backspace);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.eingabe(), QStringLiteral("abc"));
}

TEST(PasswortDialog, TastenOhneZeichenBeendenDieEingabeNicht)
{
    passwort d;
    d.show();
    QTest::keyClicks(d.Text1, QStringLiteral("abcd"));
    // Four characters are in the field, so a key wrongly counted as input would close the dialog
    // here. End stands last because Home moves the cursor and the E below must land behind abcd.
    for (const Qt::Key taste : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_CapsLock, Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_Home, Qt::Key_F2, Qt::Key_End}) {
        QTest::keyClick(d.Text1, taste);
        ASSERT_TRUE(d.isVisible()) << taste;
    }
    QTest::keyClick(d.Text1, 'E', Qt::ShiftModifier);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.eingabe(), QStringLiteral("abcdE"));
}
