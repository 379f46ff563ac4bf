// "Neu" in the building window of the program, asked in the main window's own pop-up "Neuer
// Datensatz": closed without a choice, by Escape or by a click beside it, it makes no record;
// Enter takes the entry the pop-up presets, a new flat of the current building.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/recordset.h"
#include "platform/toolbar/activebar.h"

using namespace hauptfenster;
using GebaeudeNeu = fensterliste::Beispielmandant;

namespace {

int anzahl(const char* tabelle)
{
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(tabelle),
                                                              db::dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

// F9 in the building window; `antworten` acts on the pop-up once it shows, its preset entry
// highlighted. False when no pop-up came.
bool neu(MDIForm1& f, QWidget* haus, const std::function<void(QMenu*)>& antworten)
{
    bool gesehen = false;
    QTimer uhr;
    int runden = 0;
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        QMenu* m = f.ActiveBar22->lastPopup();
        if (m && m->isVisible() && m->activeAction()) {
            uhr.stop();
            gesehen = true;
            antworten(m);
        } else if (++runden > 250) {
            uhr.stop();
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
        }
    });
    uhr.start(20);
    QWidget* ziel = QApplication::focusWidget();
    QTest::keyClick(ziel && haus->isAncestorOf(ziel) ? ziel : haus, Qt::Key_F9);
    QTest::qWait(20);
    return gesehen;
}

} // namespace

TEST_F(GebaeudeNeu, OhneWahlGeschlossenLegtNichtsAnEnterLegtDieWohnungAn)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw =
        fensterliste::oeffnen(f, {QStringLiteral("StammdatenGebäude"), QStringLiteral("StammdatenGebäude"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* haus = sw->widget();
    const struct Fall {
        const char* was;
        std::function<void(QMenu*)> antwort;
        int wohnungen;   // added
    } faelle[] = {
        {"Escape", [](QMenu* m) { QTest::keyClick(m, Qt::Key_Escape); }, 0},
        {"a click beside it", [](QMenu* m) { QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(-20, m->height() / 2)); }, 0},
        {"Enter", [](QMenu* m) { QTest::keyClick(m, Qt::Key_Return); }, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const int objekte = anzahl("Objekt"), wohnungen = anzahl("Wohnung");
        ASSERT_TRUE(neu(f, haus, [&](QMenu* m) {
            EXPECT_EQ(m->activeAction()->text(), QStringLiteral("Neue &Wohnung anlegen"));
            fall.antwort(m);
        }));
        EXPECT_EQ(anzahl("Objekt"), objekte);
        EXPECT_EQ(anzahl("Wohnung"), wohnungen + fall.wohnungen);
    }
    for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) w->close();
    QTest::qWait(20);
}
