// A window is told each time it comes back: in a work area when the area makes it its active
// window, and when the program comes back to it as the area's active one; not as it opens, and not
// when the program comes back while it stands behind another window.
#include "platform/ui/wiederaktivierung.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A click on the title bar of a frame, as the user brings a window of the area to the front.
void titelKlicken(QMdiSubWindow* rahmen)
{
    const int hoehe = rahmen->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, rahmen);
    QTest::mouseClick(rahmen, Qt::LeftButton, {}, QPoint(rahmen->width() / 3, hoehe / 2));
}

} // namespace

TEST(Wiederaktivierung, ImArbeitsbereichZaehltNurDieRueckkehrDesAktivenFensters)
{
    QMainWindow haupt;
    auto* bereich = new QMdiArea;
    haupt.setCentralWidget(bereich);
    haupt.resize(900, 600);
    haupt.show();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    int a = 0, b = 0;
    auto* fa = new QLineEdit;
    auto* fb = new QLineEdit;
    ui::beiWiederaktivierung(fa, [&] { ++a; });
    ui::beiWiederaktivierung(fb, [&] { ++b; });
    QMdiSubWindow* ra = bereich->addSubWindow(fa);
    ra->setGeometry(0, 0, 400, 200);
    ra->show();
    QMdiSubWindow* rb = bereich->addSubWindow(fb);
    rb->setGeometry(450, 0, 400, 200);
    rb->show();
    ASSERT_EQ(bereich->activeSubWindow(), rb);
    bereich->setActiveSubWindow(rb);   // as the main window gives a window it opened the keys
    EXPECT_EQ(a, 0);   // opening is no coming back
    EXPECT_EQ(b, 0);

    titelKlicken(ra);
    ASSERT_EQ(bereich->activeSubWindow(), ra);
    EXPECT_EQ(a, 1);
    bereich->activateNextSubWindow();   // Ctrl+F6
    EXPECT_EQ(b, 1);

    // A dialog closed: the program comes back, to the area's active window only.
    {
        QDialog d(&haupt);
        d.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        d.close();
    }
    haupt.activateWindow();   // as the system gives the keys back to the window under the dialog
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &haupt; }));
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 1);

    // The window in front closing hands the area to the one behind.
    rb->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a == 2; }));
}

TEST(Wiederaktivierung, AlleinStehendZaehltJedeAktivierungNachDerErsten)
{
    int n = 0;
    QLineEdit fenster;
    ui::beiWiederaktivierung(&fenster, [&] { ++n; });
    QLineEdit anderes;
    const auto aktivieren = [](QWidget& w) {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    ASSERT_TRUE(aktivieren(fenster));
    ASSERT_TRUE(aktivieren(anderes));
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(aktivieren(fenster));
    EXPECT_EQ(n, 1);
}
