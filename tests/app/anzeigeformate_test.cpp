// Numbers as the master data window shows them on the sample client, opened from the main window
// as the user opens it: the VAT rate of accounts and templates in "##0.00## %" with the client's
// decimal comma, whichever row is shown first or later.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/dao.h"
#include "platform/ui/eingaben.h"
#include "stamm/window/stammmaske.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Anzeigeformate = Beispielmandant;

} // namespace

TEST_F(Anzeigeformate, DerUStSatzVonKontenUndVorlagenMitDemDezimalkomma)
{
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Buchungsvorlagen SET UStProzent = 16.125 WHERE Nr = 5"), db::dbFailOnError);
    mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Buchungsvorlagen SET UStProzent = 7 WHERE Nr = 2"), db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const struct {
        const char* fenster;
        QList<std::pair<const char*, const char*>> zeilen;   // key, the rate as shown
    } faelle[] = {
        {"StammdatenVorlagen", {{"1", "0,00 %"}, {"5", "16,125 %"}, {"2", "7,00 %"}, {"1", "0,00 %"}}},
        {"StammdatenKonten", {{"1576", "19,00 %"}, {"0800", "0,00 %"}, {"1571", "7,00 %"}}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fenster);
        QPointer<QMdiSubWindow> sw;
        for (const fensterliste::Fenster& e : fensterliste::alle())
            if (e.name == QString::fromUtf8(fall.fenster)) sw = fensterliste::oeffnen(f, e, {}).fenster;
        ASSERT_TRUE(sw);
        auto* m = qobject_cast<stamm::StammMaske*>(sw->widget());
        ASSERT_TRUE(m);
        auto* ust = qobject_cast<ui::TDBNumber*>(m->feld(QStringLiteral("UStProzent")));
        ASSERT_TRUE(ust);
        // As the window opens, on its first row.
        EXPECT_TRUE(ust->Text().endsWith(QStringLiteral(",00 %"))) << ust->Text().toStdString();
        for (const auto& [schluessel, gezeigt] : fall.zeilen) {
            for (int z = 0; z < m->zeilenAnzahl(); ++z)
                if (m->zeilenSchluessel(z) == QString::fromUtf8(schluessel)) m->zeileSetzen(z);
            ASSERT_EQ(m->zeilenSchluessel(m->aktuelleZeile()), QString::fromUtf8(schluessel));
            (void)QTest::qWaitFor([&] { return ust->Text() == QString::fromUtf8(gezeigt); });
            EXPECT_EQ(ust->Text(), QString::fromUtf8(gezeigt)) << schluessel;
        }
        sw->close();
        QTest::qWait(20);
    }
}
