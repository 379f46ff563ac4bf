// The building window's prints on the sample client, compared with stored page texts.
#include "core/mandant.h"
#include "core/programm.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "platform/meldung/meldung.h"
#include "reports/fixture.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

const QString kGebaeudeErwartet = QStringLiteral(TORVALA_SOURCE_DIR "/tests/gebaeude/window/erwartet/");

class GebaeudeDruck : public BerichtTest {};

} // namespace

TEST_F(GebaeudeDruck, FlatPrintsShowTheFlatsValues)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    gebaeude::Gebaeude fenster;
    fenster.resize(1100, 750);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* band = fenster.findChild<QToolBar*>(QStringLiteral("mitb"));
    fenster.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(2);
    for (const auto& [tool, datei] : {std::pair{"Drucken", "wohnung_einzeln.txt"}, std::pair{"Listen", "wohnungen.txt"}}) {
        SCOPED_TRACE(tool);
        QTest::mouseClick(band->widgetForAction(fenster.tool(QString::fromUtf8(tool))), Qt::LeftButton);
        EXPECT_EQ(dialog.basis(), QStringLiteral("Wohnung"));
        EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), kGebaeudeErwartet + QString::fromUtf8(datei)));
    }
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
}
