// Logic tests run inside a QCoreApplication, with the scripted user installed: they link no
// widgets, so a widget reaching logic code breaks their build.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/meldung/meldung.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::setResponder(std::make_unique<ui::ScriptedResponder>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
