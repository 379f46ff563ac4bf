#pragma once
// Waits in the event loop for a state the program reaches on its own (a box closed, a frame
// gone, the focus given back) and reports to GoogleTest when it never comes. Qt's own waiting
// checks report to QTest and leave the test body, so a GoogleTest test that used them would pass
// without running its later checks; tests/scripts keeps them out of the tests.
//
//   EXPECT_BALD(bedingung)     the condition comes true in time, else the test fails naming it
//   EXPECT_BALD_EQ(ist, soll)  ist comes to equal soll, else the failure shows the value last seen
//   ASSERT_BALD…               the same, ending the test (or the lambda) when later checks rely on it
//
// Both sides are read again while waiting, so they must not change anything.
#include <QTest>
#include <gtest/gtest.h>

namespace warten {
// Far beyond what a state takes on a busy machine: a state that comes ends the wait at once.
inline constexpr int kFrist = 30000;
}

#define TORVALA_BALD_(bedingung) QTest::qWaitFor([&] { return static_cast<bool>(bedingung); }, warten::kFrist)

// Each is one statement as GoogleTest's checks are, safe under an if without braces; the two
// without _EQ take a message with "<<".
#define EXPECT_BALD(bedingung)                                                                                         \
    switch (0)                                                                                                         \
    case 0:                                                                                                            \
    default:                                                                                                           \
        if (TORVALA_BALD_(bedingung)) {                                                                                \
        } else                                                                                                         \
            ADD_FAILURE() << "never came true within " << warten::kFrist << " ms: " #bedingung "\n"
#define ASSERT_BALD(bedingung)                                                                                         \
    switch (0)                                                                                                         \
    case 0:                                                                                                            \
    default:                                                                                                           \
        if (TORVALA_BALD_(bedingung)) {                                                                                \
        } else                                                                                                         \
            FAIL() << "never came true within " << warten::kFrist << " ms: " #bedingung "\n"

#define EXPECT_BALD_EQ(ist, soll)                                                                                      \
    do {                                                                                                               \
        static_cast<void>(TORVALA_BALD_((ist) == (soll)));                                                             \
        EXPECT_EQ(ist, soll) << "waited " << warten::kFrist << " ms";                                                  \
    } while (0)
#define ASSERT_BALD_EQ(ist, soll)                                                                                      \
    do {                                                                                                               \
        static_cast<void>(TORVALA_BALD_((ist) == (soll)));                                                             \
        ASSERT_EQ(ist, soll) << "waited " << warten::kFrist << " ms";                                                  \
    } while (0)
