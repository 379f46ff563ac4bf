#include "platform/datei/ausgabedatei.h"
#include "platform/datei/datenbankdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace datei {

Ausgabedatei::Ausgabedatei(const QString& ziel, Platz platz)
    : m_ziel(QFileInfo(ziel).absoluteFilePath())
    , m_name(QFileInfo(ziel).fileName())
    , m_verweisErsetzbar(platz == Platz::AuchVerweis)
{
    // A database under the name is refused before anything is made or removed beside it.
    m_fehler = datenbankZiel(m_ziel);
    if (!m_fehler.isEmpty()) return;
    m_ordner.emplace(QFileInfo(m_ziel).absolutePath(), QLatin1Char('.') + m_name + QLatin1Char('-'));
    // Said before the work is done, and looked at again when the file is put there.
    m_fehler = m_ordner->gueltig() ? m_ordner->platzFuerDatei(m_name, m_verweisErsetzbar) : m_ordner->fehler();
    // What runs cut short left beside the name a day ago (another workstation may be writing the
    // same name just now); only work folders by their form: an export may go into any folder the
    // user chooses, his own hidden ones among it.
    if (m_ordner->gueltig()) m_ordner->resteEntfernen({}, QLatin1Char('.') + m_name + QLatin1Char('-'), true, true);
}

Ausgabedatei::~Ausgabedatei()
{
    if (m_fd >= 0) ::close(m_fd);
}

QString Ausgabedatei::pfad()
{
    if (!m_ordner) return QString();
    m_perPfad = true;
    return m_ordner->datei(m_name);
}

bool Ausgabedatei::schreiben(const QByteArray& daten)
{
    if (!gueltig()) return false;
    if (m_fd < 0) {
        // The rights of any file made anew there (the process's file mask applies).
        m_fd = m_ordner->anlegen(m_name, 0666);
        if (m_fd < 0) {
            m_fehler = QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(QDir::toNativeSeparators(m_ziel), qt_error_string(errno));
            return false;
        }
    }
    const char* p = daten.constData();
    qint64 rest = daten.size();
    while (rest > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(rest));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_fehler = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                           .arg(QDir::toNativeSeparators(m_ziel), qt_error_string(n < 0 ? errno : ENOSPC));
            return false;
        }
        p += n;
        rest -= n;
    }
    return true;
}

bool Ausgabedatei::ablegen()
{
    if (!gueltig()) {
        if (m_fehler.isEmpty() && m_ordner) m_fehler = m_ordner->fehler();
        return false;
    }
    if (m_fd < 0 && !m_perPfad && !schreiben(QByteArray())) return false;
    // What a library wrote by path is on disk as well before it takes the name.
    int fd = m_fd;
    if (fd < 0) fd = ::openat(m_ordner->m_fd, QFile::encodeName(m_name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool aufPlatte = fd >= 0 && ::fsync(fd) == 0;
    const int e = errno;
    if (fd >= 0) ::close(fd);
    m_fd = -1;
    if (!aufPlatte) {
        m_fehler = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(QDir::toNativeSeparators(m_ziel), qt_error_string(e));
        return false;
    }
    if (!m_ordner->ueberDateiBewegen(m_name, m_name, m_verweisErsetzbar)) {
        m_fehler = m_ordner->fehler();
        return false;
    }
    m_fehler.clear();
    return true;
}

bool Ausgabedatei::nebenEntfernen(const QString& name)
{
    if (!gueltig()) return false;
    const QString pfad = QFileInfo(m_ziel).absolutePath() + QLatin1Char('/') + name;
    if (QString grund = datenbankZiel(pfad); !grund.isEmpty()) {
        m_fehler = grund;
        return false;
    }
    if (::unlinkat(m_ordner->m_ordnerFd, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT || errno == EISDIR) return true;
    m_fehler = QStringLiteral("Die Datei %1 kann nicht gelöscht werden: %2")
                   .arg(QDir::toNativeSeparators(pfad), qt_error_string(errno));
    return false;
}

bool ausgabeSchreiben(const QString& ziel, const QByteArray& inhalt, QString* fehler)
{
    Ausgabedatei a(ziel);
    const bool ok = a.schreiben(inhalt) && a.ablegen();
    if (!ok && fehler) *fehler = a.fehler();
    return ok;
}

} // namespace datei
