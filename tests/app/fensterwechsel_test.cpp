// F11 in every work window, with another window open: the next window in the order they were
// opened becomes the active one (after the last comes the first again), from the control that has
// the focus when the window opens. The key goes down in the one window and comes up in whichever has
// the focus then, as from the keyboard; the second window is the booking window, which once moved
// on by the key's release.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "mainwindow/mdiform1.h"

using namespace hauptfenster;
using Fensterwechsel = fensterliste::Beispielmandant;

// Walks the list from fensterliste::alle(), pairs each window that opens with a second one and
// works out the expected successor itself from the creation order. Mismatches are gathered in
// fehler rather than asserted on the spot, so one run names each window that fails.
TEST_F(Fensterwechsel, F11GibtDemNaechstenFensterDenFokus)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    const fensterliste::Fenster journal{QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}};
    const fensterliste::Fenster buchen{QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}};
    QStringList geprueft, fehler;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (sw && sw->widget()) {
            // The partner must be a different window: normally the booking window, but the journal
            // when the entry is the booking window itself or is reached through its menu.
            const QPointer<QMdiSubWindow> anderes = fensterliste::oeffnen(f, e.name == buchen.name || e.menue == buchen.name ? journal : buchen, {}).fenster;
            if (!anderes || !sw) {
                ADD_FAILURE() << "kein zweites Fenster";
            } else {
                const QList<QMdiSubWindow*> reihe = mdi->subWindowList(QMdiArea::CreationOrder);
                const qsizetype p = reihe.indexOf(sw.data());
                // Wraps at the end. With two windows, position 0 gives 1, while position 1 gives
                // 2, which is not below the size, so the expected window is 0 again.
                QMdiSubWindow* naechstes = reihe[p + 1 < reihe.size() ? p + 1 : 0];
                mdi->setActiveSubWindow(sw);
                QTest::qWait(30);
                QWidget* fokus = QApplication::focusWidget();
                // If the focus lies outside the window under test, the key goes to that window's
                // own widget, so the press still starts there.
                QTest::keyPress(fokus && sw->isAncestorOf(fokus) ? fokus : sw->widget(), Qt::Key_F11);
                QTest::qWait(30);
                // Read again after the press, because the press itself may have moved the focus;
                // sending the release to the old control would not show a window that reacts to
                // it.
                fokus = QApplication::focusWidget();
                QTest::keyRelease(fokus ? fokus : f.focusWidget(), Qt::Key_F11);
                QTest::qWait(30);
                fokus = QApplication::focusWidget();
                const QString titel = sw->widget()->windowTitle();
                geprueft << titel;
                // Activation alone is not enough: the keyboard focus must also be inside the
                // expected window.
                if (mdi->activeSubWindow() != naechstes || !fokus || !naechstes->isAncestorOf(fokus)) {
                    QMdiSubWindow* aktiv = mdi->activeSubWindow();
                    fehler << e.name + QStringLiteral(" (") + titel + QStringLiteral("): aktiv danach \"")
                               + (aktiv && aktiv->widget() ? aktiv->widget()->windowTitle() : QString()) + u'"';
                }
            }
        }
        // A modal dialog left open would block the input of the entries that follow, so it is
        // reported under the entry that caused it.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // subWindowList() returns a list of its own, so closing windows does not disturb the loop.
        // The next entry needs an empty area for its creation order to hold.
        for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
        QTest::qWait(20);
    }
    // The booking, master data, list, building, settlement, account sheet and chart windows.
    EXPECT_GE(geprueft.size(), 25) << geprueft.join(u'\n').toStdString();
    EXPECT_EQ(fehler, QStringList());
}

// From the period list, whose field keeps the key's release to itself.
TEST_F(Fensterwechsel, F11AusDerZeitraumlisteDerBuchungsmaske)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    const QPointer<QMdiSubWindow> buchen =
        fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    // Opened after the booking window, so the journal is its successor in creation order.
    const QPointer<QMdiSubWindow> journal =
        fensterliste::oeffnen(f, {QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}}, {}).fenster;
    ASSERT_TRUE(buchen && journal);
    // The second round comes back to the booking window after F11 has already left it once from
    // this field.
    for (int runde = 0; runde < 2; ++runde) {
        mdi->setActiveSubWindow(buchen);
        (void)QTest::qWaitFor([&] { return mdi->activeSubWindow() == buchen.data(); });
        auto* zeitraum = buchen->widget()->findChild<QWidget*>(QStringLiteral("Zeitraum"));
        ASSERT_NE(zeitraum, nullptr);
        // With a focus proxy, QApplication reports the proxy as the focus widget, so the click,
        // the comparison and the key all have to use it.
        QWidget* feld = zeitraum->focusProxy() ? zeitraum->focusProxy() : zeitraum;
        QTest::mouseClick(feld, Qt::LeftButton);
        (void)QTest::qWaitFor([feld] { return QApplication::focusWidget() == feld; });
        ASSERT_EQ(QApplication::focusWidget(), feld);
        QTest::keyPress(feld, Qt::Key_F11);
        QTest::qWait(30);
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyRelease(fokus ? fokus : feld, Qt::Key_F11);
        (void)QTest::qWaitFor([&] {
            QWidget* jetzt = QApplication::focusWidget();
            return mdi->activeSubWindow() == journal.data() && jetzt && journal->isAncestorOf(jetzt);
        });
        EXPECT_EQ(mdi->activeSubWindow(), journal.data()) << runde;
        fokus = QApplication::focusWidget();
        EXPECT_TRUE(fokus && journal->isAncestorOf(fokus)) << runde;
    }
    for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
    QTest::qWait(20);
}

// Every work window with two others open: Ctrl+F6 from the control that has the focus moves to the
// next window in the order they were opened, Ctrl+F4 from there closes that one; no window keeps
// the keys to itself.
TEST_F(Fensterwechsel, StrgF6WechseltUndStrgF4Schliesst)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    const fensterliste::Fenster journal{QStringLiteral("AuswertenJournal"), QStringLiteral("AuswertenJournal"), {}, {}};
    const fensterliste::Fenster buchen{QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}};
    const fensterliste::Fenster konten{QStringLiteral("AuswertenKontenplan"), QStringLiteral("AuswertenKontenplan"), {}, {}};
    // Press and release both go to the same control here, unlike in the F11 tests, where the
    // release follows the focus.
    const auto taste = [&](QMdiSubWindow* sw, Qt::Key k) {
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && sw->isAncestorOf(fokus) ? fokus : sw->widget(), k, Qt::ControlModifier);
        QTest::qWait(40);
    };
    QStringList geprueft, fehler;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        // Entries that need a tool or a further step to be reached are left out.
        if (!e.werkzeug.isEmpty() || e.weg) continue;
        SCOPED_TRACE(e.name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (sw && sw->widget()) {
            // Fills up to three windows. For most entries the booking window and the journal
            // suffice; the chart of accounts is needed only when the entry is itself one of those
            // two.
            for (const fensterliste::Fenster& anderes : {buchen, journal, konten})
                if (anderes.name != e.name && mdi->subWindowList().size() < 3) fensterliste::oeffnen(f, anderes, {});
            const QList<QMdiSubWindow*> reihe = mdi->subWindowList(QMdiArea::CreationOrder);
            if (!sw || reihe.size() != 3) {
                ADD_FAILURE() << "keine drei Fenster";
            } else {
                // Copied now, because the messages below still need the title after Ctrl+F4 has
                // deleted the window.
                const QString titel = sw->widget()->windowTitle();
                geprueft << titel;
                mdi->setActiveSubWindow(sw);
                QTest::qWait(30);
                taste(sw, Qt::Key_F6);
                // The window under test was opened first into an empty area, so it stands at 0 and
                // its successor at 1.
                if (mdi->activeSubWindow() != reihe[1]) fehler << e.name + QStringLiteral(" (") + titel + QStringLiteral("): Strg+F6 wechselt nicht");
                // Ctrl+F6 has moved on, so the window under test is activated again and Ctrl+F4 is
                // tried on that one.
                mdi->setActiveSubWindow(sw);
                QTest::qWait(30);
                taste(sw, Qt::Key_F4);
                // The QPointer becomes null once the sub-window is deleted, so a pointer still set
                // means it did not close. After that exactly two of the three must remain.
                if (sw) fehler << e.name + QStringLiteral(" (") + titel + QStringLiteral("): Strg+F4 schließt nicht");
                else if (mdi->subWindowList().size() != 2) fehler << e.name + QStringLiteral(": Strg+F4 schließt mehr als ein Fenster");
            }
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
        QTest::qWait(20);
    }
    // Keeps the test from passing with an empty error list merely because hardly any window
    // opened.
    EXPECT_GE(geprueft.size(), 20) << geprueft.join(u'\n').toStdString();
    EXPECT_EQ(fehler, QStringList());
}
