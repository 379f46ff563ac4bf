#include "app/anwendung.h"

#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a socket; the event loop reads the other end.
int g_sigterm[2] = {-1, -1};
// Set from a SIGTERM until the event loop has taken it.
volatile sig_atomic_t g_wartet = 0;
// Set once the start has given the main window.
volatile sig_atomic_t g_gestartet = 0;
// How long a SIGTERM may wait for the event loop: a main thread held elsewhere (a start that
// waits, a run that does not come back to the loop) does not keep the system's request unheard.
constexpr unsigned kGnadenfristSekunden = 30;

QPointer<QWidget>& hauptfenster()
{
    static QPointer<QWidget> f;
    return f;
}

// Ends the program as SIGTERM does without a handler of its own.
void sofortBeenden()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    raise(SIGTERM);
}

extern "C" void sigtermMerken(int)
{
    // A second one while the first still waits: the loop is held, and the system asks again.
    if (g_wartet) {
        sofortBeenden();
        return;
    }
    g_wartet = 1;
    // A start that waits for another workstation's lock (a client file being written) would hear
    // the request only when the wait is over: it gives up, and the start ends at its message.
    if (!g_gestartet) db::wartenAufgeben();
    alarm(kGnadenfristSekunden);
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_sigterm[0], &c, 1);
}

// The main window closes the normal way, so that settings and layout are written.
void schliessen()
{
    alarm(0);
    g_wartet = 0;
    if (QWidget* f = hauptfenster()) f->close();
    else QCoreApplication::quit();
}

} // namespace
#endif

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv)
{
#ifdef Q_OS_UNIX
    if (g_sigterm[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sigterm) == 0) {
        struct sigaction sa {};
        sa.sa_handler = sigtermMerken;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        // The grace's end ends the program, whatever the environment set for SIGALRM.
        signal(SIGALRM, SIG_DFL);
        auto* melder = new QSocketNotifier(g_sigterm[1], QSocketNotifier::Read, this);
        connect(melder, &QSocketNotifier::activated, this, [this] {
            char c = 0;
            [[maybe_unused]] const ssize_t n = ::read(g_sigterm[1], &c, 1);
            if (hauptfenster()) {
                schliessen();
                return;
            }
            // Still starting. A message the start waits on, now or later, is answered by nobody
            // at a logout: the program ends, having nothing of its own to keep yet. Otherwise the
            // main window closes as soon as it is there.
            auto* warten = new QTimer(this);
            connect(warten, &QTimer::timeout, this, [warten] {
                if (!g_wartet || hauptfenster()) warten->deleteLater();
                else if (QApplication::activeModalWidget()) sofortBeenden();
            });
            warten->start(100);
            if (QApplication::activeModalWidget()) sofortBeenden();
        });
    }
#endif
}

void Anwendung::beiSigtermSchliessen(QWidget* fenster)
{
#ifdef Q_OS_UNIX
    hauptfenster() = fenster;
    if (fenster) g_gestartet = 1;
    // One that came during the start.
    if (g_wartet) QTimer::singleShot(0, this, [] { schliessen(); });
#else
    Q_UNUSED(fenster);
#endif
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis)
{
    return geschuetztZustellen([&] { return QApplication::notify(empfaenger, ereignis); });
}

bool geschuetztZustellen(const std::function<bool()>& zustellen)
{
    db::Workspace& ws = db::workspace();
    const int tiefe = ws.transaktionsTiefe();
    try {
        return zustellen();
    } catch (const vb::NummerFehler& f) {
        // Only the levels the failed handler began; a command further out keeps its own.
        while (ws.transaktionsTiefe() > tiefe)
            if (!vb::weiterBeiFehler([&] { ws.Rollback(); })) break;
        // A handler that fails again while its message is open (a paint, a timer) is told once.
        static bool offen = false;
        const QString text = QStringLiteral("Laufzeitfehler %1: %2").arg(f.nummer).arg(f.beschreibung);
        if (offen) {
            qWarning("%s", qPrintable(text));
            return false;
        }
        offen = true;
        ui::MsgBox(text, ui::vbCritical);
        offen = false;
        return false;
    }
}

void qtPluginsNichtImProgrammordner()
{
    // Qt keeps a path removed before the application object is made out of the paths it makes
    // then; the program's folder is only among them as a path of QT_PLUGIN_PATH, so it is put
    // there for the moment it takes to remove it.
    const QString ordner = QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2)).canonicalPath();
    if (ordner.isEmpty()) return;
    const bool gesetzt = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray vorher = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", vorher.isEmpty() ? QFile::encodeName(ordner) : vorher + ':' + QFile::encodeName(ordner));
    QStringList pfade = QCoreApplication::libraryPaths();
    pfade.removeAll(ordner);
    QCoreApplication::setLibraryPaths(pfade);
    if (gesetzt) qputenv("QT_PLUGIN_PATH", vorher);
    else qunsetenv("QT_PLUGIN_PATH");
}
