#pragma once
// Driving modal windows in the tests: a step runs once the modal window of a type is shown.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `schritt` with the modal window of type T as soon as it is shown. Call before the code
// that shows it; a window still open after five seconds is closed so the test ends.
template <typename T>
void imFenster(std::function<void(T*)> schritt)
{
    auto* uhr = new QElapsedTimer;
    uhr->start();
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, uhr, schritt] {
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            t->stop();
            (void)QTest::qWaitForWindowExposed(w);
            QTest::qWait(30);
            schritt(w);
            t->deleteLater();
            delete uhr;
        } else if (uhr->elapsed() > 5000) {
            t->stop();
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
            t->deleteLater();
            delete uhr;
        }
    });
    t->start();
}
