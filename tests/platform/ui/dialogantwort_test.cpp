// The program's message boxes and input boxes belong to a window: during start-up no window
// may be active yet, or only the splash, and a box without a window of its own could wait
// unseen behind the main window.
#include "platform/ui/dialogantwort.h"

#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

struct Gesehen {
    QWidget* eltern = nullptr;
    bool vorne = false;
    bool da = false;
};

// Looks at the modal box once it is shown and closes it.
void ansehen(Gesehen& g)
{
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, &g] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        g.da = true;
        g.eltern = w->parentWidget();
        g.vorne = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        t->stop();
        t->deleteLater();
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->buttons().first()->click();
        else if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    t->start(20);
}

} // namespace

TEST(DialogAntwort, KastenGehoertZumHauptfensterOderBleibtVorne)
{
    ui::DialogResponder antwort;
    struct Fall {
        const char* name;
        bool hauptfenster;
        bool splashAktiv;
    } faelle[] = {
        {"main window shown, nothing active", true, false},
        {"splash active", true, true},
        {"no window yet", false, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<QMainWindow> haupt;
        if (fall.hauptfenster) {
            haupt = std::make_unique<QMainWindow>();
            haupt->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt.get()));
        }
        std::unique_ptr<QWidget> splash;
        if (fall.splashAktiv) {
            splash = std::make_unique<QWidget>(nullptr, Qt::SplashScreen);
            splash->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.get()));
        }
        QApplication::setActiveWindow(splash.get());
        for (int art = 0; art < 2; ++art) {
            Gesehen g;
            ansehen(g);
            if (art == 0) antwort.message({QStringLiteral("Titel"), QStringLiteral("Text"), ui::vbOKOnly});
            else antwort.input(QStringLiteral("Eingabe"), QStringLiteral("Titel"), QString());
            ASSERT_TRUE(g.da);
            EXPECT_EQ(g.eltern, haupt.get()) << art;
            EXPECT_EQ(g.vorne, !fall.hauptfenster) << art;
        }
    }
}
