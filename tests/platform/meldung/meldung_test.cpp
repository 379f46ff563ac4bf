/*
 * Puts a ScriptedScope in place of the user, so MsgBox and InputBox answer from prepared lists and
 * the messages shown can be checked afterwards; with no answer prepared, the box's own default
 * counts.
 */
#include "platform/meldung/meldung.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(Meldung, ScriptedResponderRecordsAndAnswers)
{
    ScriptedScope s;
    EXPECT_EQ(MsgBox("Hallo"), vbOK);
    s->antworten = {vbYes};
    EXPECT_EQ(MsgBox("Wirklich löschen?", vbYesNo + vbQuestion + vbDefaultButton2, "Löschen"), vbYes);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(s->meldungen[0].titel, "Torvala 2.0");
    EXPECT_EQ(s->meldungen[1].titel, "Löschen");
    EXPECT_EQ(s->meldungen[1].buttonSet(), vbYesNo);
    EXPECT_EQ(s->meldungen[1].icon(), vbQuestion);
    EXPECT_EQ(s->texte(), QStringList({"Hallo", "Wirklich löschen?"}));
}

TEST(Meldung, DefaultAnswerFollowsDefaultButton)
{
    struct Fall { int buttons; int erwartet; };
    for (const Fall& f : {Fall{vbOKOnly, vbOK}, Fall{vbYesNo, vbYes}, Fall{vbYesNo + vbDefaultButton2, vbNo},
                          Fall{vbYesNoCancel + vbDefaultButton3, vbCancel}, Fall{vbOKCancel + vbDefaultButton2, vbCancel}})
        EXPECT_EQ(defaultAnswer(f.buttons), f.erwartet) << f.buttons;
}

TEST(Meldung, InputBoxCancelGivesEmptyText)
{
    ScriptedScope s;
    // std::nullopt plays a cancelled box, which InputBox turns into an empty text. The two entries
    // are used in order, so the third call finds none left and returns its default, 7.
    s->eingaben = {std::nullopt, QString("12")};
    EXPECT_EQ(InputBox("Nummer?"), "");
    EXPECT_EQ(InputBoxOptional("Nummer?"), std::optional<QString>("12"));
    EXPECT_EQ(InputBox("Vorgabe?", "", "7"), "7");
}
