#pragma once
// Real message boxes for the scripted responder: while a Modalschleife lives, each scripted
// message opens a modal box over the active window and runs its own event loop until a timer
// closes it, once the box has taken the focus. The answer still comes from the script. So a box
// raised while the focus moves sees what the user's box sees: the window loses the focus and
// gets it back (as late as a window manager gives it back).

#include "platform/meldung/modalschleife.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

class Modalschleife {
public:
    int gezeigt = 0;      // boxes shown so far
    int offen = 0;        // boxes open now
    int hoechstens = 0;   // most boxes open at once (stacked boxes)

    Modalschleife()
    {
        ui::modalSchleife() = [this](const ui::Meldung& m) { zeigen(m); };
    }
    ~Modalschleife() { ui::modalSchleife() = nullptr; }
    Modalschleife(const Modalschleife&) = delete;
    Modalschleife& operator=(const Modalschleife&) = delete;

    void zaehlerLeeren() { gezeigt = offen = hoechstens = 0; }

private:
    void zeigen(const ui::Meldung& m)
    {
        QPointer<QWidget> eltern = QApplication::activeWindow();
        QMessageBox box(eltern);
        box.setWindowTitle(m.titel);
        box.setText(m.text);
        ++gezeigt;
        hoechstens = std::max(hoechstens, ++offen);
        QElapsedTimer uhr;
        uhr.start();
        QTimer zu;
        zu.setInterval(10);
        bool warAktiv = false;
        QObject::connect(&zu, &QTimer::timeout, &box, [&] {
            // One more turn after the box became active, so the focus events of the change have run.
            if (warAktiv || uhr.elapsed() > 3000) box.done(QMessageBox::Ok);
            warAktiv = box.isVisible() && QApplication::activeWindow() == &box;
        });
        zu.start();
        box.exec();
        --offen;
        // The test platform has no window manager to give the window its activation back.
        if (eltern)
            QTimer::singleShot(0, eltern, [eltern] {
                if (eltern && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == eltern)) eltern->activateWindow();
            });
    }
};

// For a test's ScriptedScope: real boxes while the returned object lives.
inline std::unique_ptr<Modalschleife> echteModalschleife(ui::ScriptedResponder&) { return std::make_unique<Modalschleife>(); }
