#include "platform/datei/arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace datei {

void (*ArbeitsordnerHaken)(const QString& pfad) = nullptr;

namespace {

QString nativ(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

bool gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names in the open folder `fd`, without "." and "..".
QList<QByteArray> eintraege(int fd)
{
    QList<QByteArray> namen;
    const int lesen = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lesen < 0) return namen;
    DIR* dir = ::fdopendir(lesen);
    if (!dir) {
        ::close(lesen);
        return namen;
    }
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) namen << QByteArray(e->d_name);
    ::closedir(dir);
    return namen;
}

// Whether the folder just opened is the one this run made, and not a folder of someone else's put
// under its name in the instant between making and opening (a link there is refused by the
// opening itself). In such a folder he could lay a link under a name the run writes, and the
// libraries, which open by path, would follow it. A file made in it now is this user's: where
// the file system reports real owners, the folder must have the same.
bool eigenerOrdner(int fd, const struct stat& ordner)
{
    static const char probe[] = ".eigen";
    const int f = ::openat(fd, probe, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (f < 0) return false;
    struct stat st {};
    const bool eigen = ::fstat(f, &st) == 0 && st.st_uid == ordner.st_uid;
    ::close(f);
    ::unlinkat(fd, probe, 0);
    return eigen;
}

} // namespace

Arbeitsordner::Arbeitsordner(const QString& ordner, const QString& vorsilbe)
    : m_ordner(QDir::cleanPath(QFileInfo(ordner).absoluteFilePath()))
{
    // The folder the user chose may itself be a link: that is where the result goes.
    m_ordnerFd = ::open(QFile::encodeName(m_ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_ordnerFd < 0) {
        m_fehler = QStringLiteral("Der Ordner %1 kann nicht geöffnet werden: %2").arg(nativ(m_ordner), qt_error_string(errno));
        return;
    }
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int versuch = 0; versuch < 100; ++versuch) {
        QString name = vorsilbe;
        for (int i = 0; i < 6; ++i) name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)]);
        const QByteArray n = QFile::encodeName(name);
        if (::mkdirat(m_ordnerFd, n.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            m_fehler = QStringLiteral("Im Ordner %1 kann kein Arbeitsordner angelegt werden: %2").arg(nativ(m_ordner), qt_error_string(errno));
            return;
        }
        m_name = name;
        schritt();
        // Not through a link laid under the new name in the instant since it was made.
        m_fd = ::openat(m_ordnerFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        break;
    }
    if (m_name.isEmpty()) {
        m_fehler = QStringLiteral("Im Ordner %1 kann kein Arbeitsordner angelegt werden: %2").arg(nativ(m_ordner), qt_error_string(EEXIST));
        return;
    }
    if (m_fd < 0 || ::fstat(m_fd, &m_stat) != 0 || !eigenerOrdner(m_fd, m_stat)) {
        // Whatever lies under the name now is not the run's: it stays as it is.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_fehler = QStringLiteral("Der Arbeitsordner %1 wurde umbenannt oder ersetzt, kaum dass er angelegt war. Es wurde nichts geschrieben.").arg(pfad());
        return;
    }
    // Libraries open their files by path: this one reaches the held folder through its
    // descriptor, whatever its name has become.
    m_durch = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    struct stat durch {};
    if (::stat(QFile::encodeName(m_durch).constData(), &durch) != 0 || !gleich(durch, m_stat)) {
        m_fehler = QStringLiteral("Der Arbeitsordner %1 ist nicht über seinen Deskriptor erreichbar (%2 fehlt).")
                       .arg(pfad(), QStringLiteral("/proc"));
        entfernen();
        return;
    }
    schritt();
}

Arbeitsordner::~Arbeitsordner()
{
    entfernen();
    if (m_ordnerFd >= 0) ::close(m_ordnerFd);
}

QString Arbeitsordner::pfad() const
{
    return nativ(m_ordner + QLatin1Char('/') + m_name);
}

void Arbeitsordner::schritt() const
{
    if (ArbeitsordnerHaken) ArbeitsordnerHaken(m_ordner + QLatin1Char('/') + m_name);
}

QString Arbeitsordner::datei(const QString& name)
{
    m_namen << name;
    schritt();
    return m_durch + QLatin1Char('/') + name;
}

int Arbeitsordner::anlegen(const QString& name)
{
    m_namen << name;
    schritt();
    if (m_fd < 0) return -1;
    return ::openat(m_fd, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool Arbeitsordner::unversehrt() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstatat(m_ordnerFd, QFile::encodeName(m_name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && gleich(st, m_stat);
}

bool Arbeitsordner::hinausbewegen(const QString& name, const QString& ziel)
{
    schritt();
    // What was written in a folder someone else moved away may have been changed there.
    if (!unversehrt()) {
        m_fehler = QStringLiteral("Der Arbeitsordner %1 wurde während des Laufs umbenannt oder ersetzt. Die Datei wurde deshalb "
                                  "nicht geschrieben; außerhalb des Arbeitsordners wurde nichts gelöscht.")
                       .arg(pfad());
        return false;
    }
    if (::renameat(m_fd, QFile::encodeName(name).constData(), m_ordnerFd, QFile::encodeName(ziel).constData()) != 0) {
        m_fehler = QStringLiteral("Die Datei %1 kann nicht ersetzt werden: %2")
                       .arg(nativ(m_ordner + QLatin1Char('/') + ziel), qt_error_string(errno));
        return false;
    }
    return true;
}

// A name the run wrote, or one a library laid beside it: the same stem, then "." or "-".
bool Arbeitsordner::vomLauf(const QByteArray& name) const
{
    const QString n = QFile::decodeName(name);
    for (const QString& eigen : m_namen) {
        if (n == eigen) return true;
        const QString stamm = eigen.section(QLatin1Char('.'), 0, 0);
        if (n.size() > stamm.size() && n.startsWith(stamm) && (n[stamm.size()] == u'.' || n[stamm.size()] == u'-')) return true;
    }
    return false;
}

void Arbeitsordner::entfernen()
{
    if (m_fd < 0) return;
    schritt();
    // Files and links as themselves; a folder the run did not make stays, and with it the work
    // folder, for the clean-up of later runs.
    for (const QByteArray& n : eintraege(m_fd))
        if (vomLauf(n)) ::unlinkat(m_fd, n.constData(), 0);
    // Removed by name only while the name still names the held folder. Someone who swaps it in
    // the instant between could lose an empty folder, never a file.
    if (unversehrt()) ::unlinkat(m_ordnerFd, QFile::encodeName(m_name).constData(), AT_REMOVEDIR);
    ::close(m_fd);
    m_fd = -1;
}

bool ohneVerweiseEntfernen(int ordner, const QByteArray& name)
{
    if (::unlinkat(ordner, name.constData(), 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR) return false;
    const int fd = ::openat(ordner, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (const QByteArray& n : eintraege(fd)) ok = ohneVerweiseEntfernen(fd, n) && ok;
    ::close(fd);
    return ::unlinkat(ordner, name.constData(), AT_REMOVEDIR) == 0 && ok;
}

bool ohneVerweiseEntfernen(const QString& ordner, const QString& name)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ohneVerweiseEntfernen(fd, QFile::encodeName(name));
    ::close(fd);
    return ok;
}

} // namespace datei
