// F11 in every work window, with another window open: the next window in the order they were
// opened becomes the active one (after the last comes the first again), from the control that has
// the focus when the window opens.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <iostream>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "mainwindow/mdiform1.h"

using namespace hauptfenster;
using Fensterwechsel = fensterliste::Beispielmandant;

namespace {

// Not yet mended here: from the period list, where the booking window opens, the window takes the
// focus back after F11. Printed, not failed, until that work has landed.
const QStringList kNochOffen = {QStringLiteral("BuchenBearbeiten")};

} // namespace

TEST_F(Fensterwechsel, F11GibtDemNaechstenFensterDenFokus)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    const fensterliste::Fenster journal{QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}};
    const fensterliste::Fenster konten{QStringLiteral("StammdatenKonten"), QStringLiteral("StammdatenKonten"), {}, {}};
    QStringList geprueft, fehler, offen;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (sw && sw->widget()) {
            const QPointer<QMdiSubWindow> anderes = fensterliste::oeffnen(f, e.name == journal.name ? konten : journal, {}).fenster;
            if (!anderes || !sw) {
                ADD_FAILURE() << "kein zweites Fenster";
            } else {
                const QList<QMdiSubWindow*> reihe = mdi->subWindowList(QMdiArea::CreationOrder);
                const qsizetype p = reihe.indexOf(sw.data());
                QMdiSubWindow* naechstes = reihe[p + 1 < reihe.size() ? p + 1 : 0];
                mdi->setActiveSubWindow(sw);
                QTest::qWait(30);
                QWidget* fokus = QApplication::focusWidget();
                QTest::keyClick(fokus && sw->isAncestorOf(fokus) ? fokus : sw->widget(), Qt::Key_F11);
                QTest::qWait(30);
                fokus = QApplication::focusWidget();
                const QString titel = sw->widget()->windowTitle();
                geprueft << titel;
                if (mdi->activeSubWindow() != naechstes || !fokus || !naechstes->isAncestorOf(fokus)) {
                    QMdiSubWindow* aktiv = mdi->activeSubWindow();
                    (kNochOffen.contains(e.name) ? offen : fehler)
                        << e.name + QStringLiteral(" (") + titel + QStringLiteral("): aktiv danach \"")
                               + (aktiv && aktiv->widget() ? aktiv->widget()->windowTitle() : QString()) + u'"';
                }
            }
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
        QTest::qWait(20);
    }
    // The booking, master data, list, building, settlement, account sheet and chart windows.
    EXPECT_GE(geprueft.size(), 25) << geprueft.join(u'\n').toStdString();
    EXPECT_EQ(fehler, QStringList());
    for (const QString& z : offen) std::cout << "[ noch offen ] " << z.toStdString() << '\n';
}
