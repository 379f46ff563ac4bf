// Hands over to the start routine. Until the start-up chain exists, shows the main window
// with the about window as splash.
// TORVALA_QUIT_AFTER_START=<ms> ends the program after that time, for scripted checks.
#include "mainwindow/about.h"
#include "mainwindow/mdiform1.h"
#include "mainwindow/umgebung.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvala"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));

    auto& u = hauptfenster::umgebung();
    u.programmVerzeichnis = QDir(QCoreApplication::applicationDirPath()).path() + u'/';
    u.grafikVerzeichnis = u.programmVerzeichnis + QStringLiteral("Grafik/");

    auto* splash = new hauptfenster::about(nullptr, true);
    splash->show();
    QCoreApplication::processEvents();

    hauptfenster::MDIForm1 w;
    w.FensterStatusAnwenden();
    w.show();
    splash->close();
    delete splash;

    bool ok = false;
    const int quitMs = qEnvironmentVariableIntValue("TORVALA_QUIT_AFTER_START", &ok);
    if (ok) QTimer::singleShot(quitMs, &w, &QWidget::close);
    return app.exec();
}
