#include "app/anwendung.h"

#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a socket; the event loop reads the other end.
int g_sigterm[2] = {-1, -1};

extern "C" void sigtermMerken(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_sigterm[0], &c, 1);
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
    }
#endif
}

void Anwendung::beiSigtermSchliessen(QWidget* hauptfenster)
{
#ifdef Q_OS_UNIX
    if (g_sigterm[1] < 0) return;
    auto* melder = new QSocketNotifier(g_sigterm[1], QSocketNotifier::Read, this);
    QPointer<QWidget> fenster(hauptfenster);
    connect(melder, &QSocketNotifier::activated, this, [fenster] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_sigterm[1], &c, 1);
        if (fenster) fenster->close();
        else QCoreApplication::quit();
    });
#else
    Q_UNUSED(hauptfenster);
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
