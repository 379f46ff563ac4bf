// Hands over to the start routine, which shows the main window and opens a client.
// TORVALA_QUIT_AFTER_START=<ms> ends the program after that time, for scripted checks.
#include "app/anwendung.h"
#include "app/kernanbindung.h"
#include "core/start.h"
#include "mainwindow/mdiform1.h"
#include "platform/ui/dialogantwort.h"
#include "platform/ui/fenstertasten.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/klartext.h"
#include "platform/ui/qtsprache.h"

#include <QTimer>

// The order of the set-up matters: Qt loads its platform plugin while the application object is
// built, so the plugin call precedes it, and `fenster`, which owns the main window, is declared
// after `app` and so destroyed before it.
int main(int argc, char** argv)
{
    qtPluginsNichtImProgrammordner();
    Anwendung app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvala"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    if (!ui::QtTexteDeutsch()) qWarning("Qt's German translations are not installed; Qt's own texts stay English.");

    ui::dialogeVerwenden();
    ui::fokusauswahlEinrichten();
    ui::zugriffstastenEinrichten();
    ui::klartextEinrichten();
    kernAnbinden();
    Startfenster fenster;
    // Drops the program path and joins the rest with single blanks, so two arguments arrive as one
    // string.
    const QStringList argumente = QCoreApplication::arguments().mid(1);
    if (!Main(fenster, QCoreApplication::applicationDirPath(), argumente.join(QLatin1Char(' ')))) return 0;
    app.beiSigtermSchliessen(fenster.hauptfenster());

    bool ok = false;
    const int quitMs = qEnvironmentVariableIntValue("TORVALA_QUIT_AFTER_START", &ok);
    // Closes the window rather than quitting, so its close handling runs; an unset or non-numeric
    // variable leaves `ok` false and starts no timer.
    if (ok && fenster.hauptfenster()) QTimer::singleShot(quitMs, fenster.hauptfenster(), &QWidget::close);
    return app.exec();
}
