// The table print's preview prints to a printer only: Qt's print dialog it opens offers no print
// into a file, which it would open by its path, through a link a colleague laid under the name.
#include "platform/meldung/meldung.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"
#include "support/modalfenster.h"
#include "support/qtdruckdialog.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(GridDruckOhneDatei, DasDruckenDerVorschauBietetKeineDatei)
{
    ui::XArrayDB a;
    a.ReDim(1, 3, 0, 1);
    for (int i = 1; i <= 3; ++i) {
        a.setValue(i, 0, i);
        a.setValue(i, 1, QStringLiteral("Zeile %1").arg(i));
    }
    ui::TDBGrid g;
    g.setArray(&a);
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    ui::PrintInfo& pi = g.PrintInfo();
    pi.PreviewCaption = QStringLiteral("Kontenliste");
    pi.setMenuText(1, QStringLiteral("Drucken"));

    ui::ScriptedScope antworten;
    qtdruck::Angebot angebot;
    bool nochOffen = false;
    imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
        QToolButton* drucken = nullptr;
        for (QToolBar* leiste : vorschau->findChildren<QToolBar*>())
            for (QAction* aktion : leiste->actions())
                if (aktion->text() == QStringLiteral("Drucken")) drucken = qobject_cast<QToolButton*>(leiste->widgetForAction(aktion));
        if (!drucken) {
            ADD_FAILURE() << "no tool reads Drucken";
            vorschau->reject();
            return;
        }
        qtdruck::beantworten(angebot);
        QTest::mouseClick(drucken, Qt::LeftButton);
        nochOffen = vorschau->isVisible();
        vorschau->reject();
    });
    pi.PrintPreview();

    ASSERT_TRUE(angebot.gezeigt);
    EXPECT_FALSE(angebot.datei()) << angebot.drucker.join(QStringLiteral(" | ")).toStdString();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Nothing to print to: said so, and the preview stays for another try.
        ASSERT_EQ(antworten->texte().size(), 1);
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Der Drucker konnte nicht angesprochen werden.")));
        EXPECT_TRUE(nochOffen);
    }
}
