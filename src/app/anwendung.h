#pragma once
// The program's application object. A runtime or engine error that leaves a window's event
// handler ends that handler only: what it left open of a transaction is rolled back, the user
// is told in the runtime's words, and the program goes on with the next event.

#include <QApplication>
#include <functional>

class QWidget;

class Anwendung : public QApplication {
public:
    // Takes SIGTERM (logout, shutdown) from here on; it waits until a main window is given. A
    // start waiting on a message, a second SIGTERM, or one the event loop has not taken within
    // half a minute end the program as SIGTERM does without a handler.
    Anwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;
    // SIGTERM closes this window the normal way, so that settings and layout are written.
    void beiSigtermSchliessen(QWidget* hauptfenster);
};

// Keeps Qt from looking for its plug-ins in the program's own folder. Qt adds that folder to its
// plug-in paths whatever the program says, and reads every file under "platforms", "imageformats",
// "styles" and the like there while the application object is made; the program folder is the
// office's, and a pipe a colleague laid there would hold every start. Call before the
// application object is made; the paths Qt was built with and QT_PLUGIN_PATH stay.
void qtPluginsNichtImProgrammordner();

// The guard itself: delivers through `zustellen`; an engine or runtime error that leaves it is
// reported as "Laufzeitfehler <Nr>: <Beschreibung>" and answers false (the event not taken).
bool geschuetztZustellen(const std::function<bool()>& zustellen);
