#pragma once
// A fresh program folder and environment per test; the icons come from the build's Grafik/.
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include "support/pfade.h"

// Runs schritt every 20 ms until it returns true, for at most five seconds: drives windows that
// open inside a modal loop (pop-ups, dialogs), where the test itself waits for the loop to end.
inline void sobald(std::function<bool()> schritt)
{
    auto* t = new QTimer;
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    QObject::connect(t, &QTimer::timeout, [t, schritt, uhr] {
        if (schritt()) {
            t->stop();
            t->deleteLater();
            return;
        }
        if (uhr->elapsed() < 5000) return;
        ADD_FAILURE() << "the expected window did not open";
        t->stop();
        t->deleteLater();
        // Whatever waits for the user ends, so that the test ends too.
        for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    t->start(20);
}

class Hauptfenster : public ::testing::Test {
protected:
    TestFolder dir;
    std::unique_ptr<hauptfenster::MDIForm1> w;

    void SetUp() override
    {
        hauptfenster::umgebungZuruecksetzen();
        auto& u = hauptfenster::umgebung();
        u.programmVerzeichnis = dir.path() + u'/';
        u.grafikVerzeichnis = testpfade::programm(u"/Grafik/");
    }
    void TearDown() override
    {
        w.reset();
        hauptfenster::umgebungZuruecksetzen();
    }
    hauptfenster::MDIForm1& neu()
    {
        w.reset();
        w = std::make_unique<hauptfenster::MDIForm1>();
        return *w;
    }
    // A stand-in work window whose caption shows its mode.
    static QWidget* fenster(const QString& name, const QString& titel)
    {
        auto* f = new QWidget;
        f->setObjectName(name);
        f->setWindowTitle(titel);
        return f;
    }
};
