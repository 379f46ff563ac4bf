// Window tests run inside a QApplication on the offscreen platform, with the scripted user
// installed, so no test ever waits for a dialog, and with Qt's own texts in German, the inputs'
// focus rule, the buttons' access keys and the labels' plain text as in the program.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/meldung/meldung.h"
#include "platform/ui/fenstertasten.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/klartext.h"
#include "platform/ui/qtsprache.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::QtTexteDeutsch();
    ui::fokusauswahlEinrichten();
    ui::zugriffstastenEinrichten();
    ui::klartextEinrichten();
    ui::setResponder(std::make_unique<ui::ScriptedResponder>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
