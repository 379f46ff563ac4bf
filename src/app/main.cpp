// Hands over to the start routine. Until the start-up chain exists, shows an empty main window.
// TORVALA_QUIT_AFTER_START=<ms> ends the program after that time, for scripted checks.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvala"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Torvala"));
    w.resize(1024, 700);
    w.show();
    bool ok = false;
    const int quitMs = qEnvironmentVariableIntValue("TORVALA_QUIT_AFTER_START", &ok);
    if (ok) QTimer::singleShot(quitMs, &app, &QApplication::quit);
    return app.exec();
}
