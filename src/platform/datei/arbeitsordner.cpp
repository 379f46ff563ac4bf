#include "platform/datei/arbeitsordner.h"
#include "platform/datei/datenbankdatei.h"
#include "platform/datei/gehalten.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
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

Arbeitsordner::Arbeitsordner(const QString& ordner, const QString& vorsilbe, bool ordnerOhneVerweis)
    : m_ordner(QDir::cleanPath(QFileInfo(ordner).absoluteFilePath()))
{
    // The folder the user chose may itself be a link: that is where the result goes.
    m_ordnerFd = ::open(QFile::encodeName(m_ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (ordnerOhneVerweis ? O_NOFOLLOW : 0));
    if (m_ordnerFd < 0 && ordnerOhneVerweis && (errno == ELOOP || errno == ENOTDIR) && QFileInfo(m_ordner).isSymLink()) {
        m_fehler = QStringLiteral("Der Ordner %1 ist ein Verweis auf einen anderen Ordner. Es wird nichts durch einen Verweis hindurch "
                                  "geschrieben; bitte ersetzen Sie den Verweis durch einen Ordner.")
                       .arg(nativ(m_ordner));
        return;
    }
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

int Arbeitsordner::anlegen(const QString& name, mode_t modus)
{
    m_namen << name;
    schritt();
    if (m_fd < 0) return -1;
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) m_angelegt.insert(name, {st.st_dev, st.st_ino});
    return fd;
}

bool Arbeitsordner::eigeneDatei(const QString& name) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const auto it = m_angelegt.constFind(name);
    return it == m_angelegt.cend() || (it->first == st.st_dev && it->second == st.st_ino);
}

// Whether `name` may leave the held folder now; else fehler() says why.
bool Arbeitsordner::bereit(const QString& name)
{
    schritt();
    // What was written in a folder someone else moved away may have been changed there.
    if (!unversehrt()) {
        m_fehler = (m_ersetzt ? QStringLiteral("Der Arbeitsordner %1 wurde während des Laufs umbenannt oder ersetzt. Die darin "
                                               "geschriebene Datei wurde deshalb nicht übernommen; außerhalb des Arbeitsordners wurde "
                                               "nichts gelöscht.")
                              : QStringLiteral("Der Arbeitsordner %1 wurde während des Laufs umbenannt oder ersetzt. Die Datei wurde "
                                               "deshalb nicht geschrieben; außerhalb des Arbeitsordners wurde nichts gelöscht."))
                       .arg(pfad());
        return false;
    }
    if (!eigeneDatei(name)) {
        m_fehler = QStringLiteral("Die Datei %1 im Arbeitsordner %2 ist nicht mehr die, die dieser Lauf geschrieben hat. Sie wurde "
                                  "deshalb nicht übernommen; es wurde nichts ersetzt.")
                       .arg(name, pfad());
        return false;
    }
    return true;
}

bool Arbeitsordner::unversehrt() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstatat(m_ordnerFd, QFile::encodeName(m_name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && gleich(st, m_stat);
}

bool Arbeitsordner::hinausbewegen(const QString& name, const QString& ziel)
{
    if (!bereit(name)) return false;
    rechteWie(name, ziel);
    if (::renameat(m_fd, QFile::encodeName(name).constData(), m_ordnerFd, QFile::encodeName(ziel).constData()) != 0) {
        m_fehler = QStringLiteral("Die Datei %1 kann nicht ersetzt werden: %2")
                       .arg(nativ(m_ordner + QLatin1Char('/') + ziel), qt_error_string(errno));
        return false;
    }
    return true;
}

QString Arbeitsordner::platzFuerDatei(const QString& ziel, bool verweisErsetzbar) const
{
    if (m_ordnerFd < 0) return QString();
    // A database, or a file its engine keeps beside one, is never replaced by what the user saves.
    if (QString grund = datenbankZiel(m_ordner + QLatin1Char('/') + ziel); !grund.isEmpty()) return grund;
    struct stat st {};
    if (::fstatat(m_ordnerFd, QFile::encodeName(ziel).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
        return QString();
    const QString pfad = nativ(m_ordner + QLatin1Char('/') + ziel);
    if (S_ISLNK(st.st_mode)) {
        if (verweisErsetzbar) return QString();
        return QStringLiteral("Die Datei %1 ist ein Verweis auf eine andere Datei. Es wird nichts durch einen Verweis hindurch "
                              "geschrieben, und der Verweis wird nicht ersetzt; die Datei wurde nicht geschrieben.")
            .arg(pfad);
    }
    if (verweisErsetzbar && !S_ISDIR(st.st_mode)) return QString();
    const QString art = S_ISDIR(st.st_mode)    ? QStringLiteral("ein Ordner")
                        : S_ISFIFO(st.st_mode) ? QStringLiteral("eine benannte Pipe")
                        : S_ISSOCK(st.st_mode) ? QStringLiteral("ein Socket")
                                               : QStringLiteral("ein Gerät");
    return QStringLiteral("Unter dem Namen %1 liegt keine gewöhnliche Datei, sondern %2. Sie wird nicht ersetzt; die Datei wurde "
                          "nicht geschrieben.")
        .arg(pfad, art);
}

// A file shared with the group stays so: the office's settings and layouts must stay writable for
// the colleague who could write them before.
void Arbeitsordner::rechteWie(const QString& name, const QString& ziel) const
{
    struct stat alt {};
    if (::fstatat(m_ordnerFd, QFile::encodeName(ziel).constData(), &alt, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(alt.st_mode)) return;
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat neu {};
    if (::fstat(fd, &neu) == 0 && S_ISREG(neu.st_mode)) {
        if (neu.st_gid != alt.st_gid && ::fchown(fd, uid_t(-1), alt.st_gid) != 0) {
            // Not a member of that group: the file keeps the user's own.
        }
        if ((neu.st_mode & 0777) != (alt.st_mode & 0777)) (void)::fchmod(fd, alt.st_mode & 0777);
    }
    ::close(fd);
}

bool Arbeitsordner::ueberDateiBewegen(const QString& name, const QString& ziel, bool verweisErsetzbar)
{
    if (!bereit(name)) return false;
    // Looked at right before the rename, which never follows a link: one laid in the instant
    // between is replaced as itself, and nothing outside is reached.
    const QString grund = platzFuerDatei(ziel, verweisErsetzbar);
    if (!grund.isEmpty()) {
        m_fehler = grund;
        return false;
    }
    rechteWie(name, ziel);
    if (::renameat(m_fd, QFile::encodeName(name).constData(), m_ordnerFd, QFile::encodeName(ziel).constData()) != 0) {
        const int e = errno;
        m_fehler = platzFuerDatei(ziel, verweisErsetzbar);
        if (m_fehler.isEmpty())
            m_fehler = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                           .arg(nativ(m_ordner + QLatin1Char('/') + ziel), qt_error_string(e));
        return false;
    }
    ::fsync(m_ordnerFd);
    return true;
}

bool Arbeitsordner::alsNeueHinausbewegen(const QString& name, const QString& ziel)
{
    m_vergeben = false;
    if (!bereit(name)) return false;
    const QByteArray von = QFile::encodeName(name), nach = QFile::encodeName(ziel);
    const QString zielPfad = nativ(m_ordner + QLatin1Char('/') + ziel);
    auto vergeben = [&] {
        m_vergeben = true;
        m_fehler = QStringLiteral("Unter dem Namen %1 liegt bereits eine Datei oder ein Verweis. Die neue Datei wurde deshalb nicht "
                                  "dort abgelegt; es wurde nichts ersetzt.")
                       .arg(zielPfad);
        return false;
    };
    auto fehlgeschlagen = [&] {
        m_fehler = QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(zielPfad, qt_error_string(errno));
        return false;
    };
    if (::renameat2(m_fd, von.constData(), m_ordnerFd, nach.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return vergeben();
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return fehlgeschlagen();
    // A file system that cannot rename without replacing (NFS): a second name is made only where
    // none is, then the work name goes.
    if (::linkat(m_fd, von.constData(), m_ordnerFd, nach.constData(), 0) == 0) {
        ::unlinkat(m_fd, von.constData(), 0);
        return true;
    }
    if (errno == EEXIST) return vergeben();
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) return fehlgeschlagen();
    // Neither (SMB without links): looked at right before the rename.
    struct stat st {};
    if (::fstatat(m_ordnerFd, nach.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return vergeben();
    if (::renameat(m_fd, von.constData(), m_ordnerFd, nach.constData()) != 0) return fehlgeschlagen();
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

namespace {

// Nothing under `fd` (a folder, opened without following links) written for a day.
bool seitEinemTagRuhig(int fd, const QDateTime& grenze, int tiefe = 0)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || QDateTime::fromSecsSinceEpoch(st.st_mtime) > grenze) return false;
    if (tiefe > 8) return false;
    for (const QByteArray& n : eintraege(fd)) {
        struct stat e {};
        if (::fstatat(fd, n.constData(), &e, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (QDateTime::fromSecsSinceEpoch(e.st_mtime) > grenze) return false;
        if (!S_ISDIR(e.st_mode)) continue;
        const int unter = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (unter < 0) return false;
        const bool ruhig = seitEinemTagRuhig(unter, grenze, tiefe + 1);
        ::close(unter);
        if (!ruhig) return false;
    }
    return true;
}

} // namespace

namespace {

// Whether `n` is "<vorsilbe>" and the six letters or digits an Arbeitsordner adds.
bool arbeitsordnerName(const QByteArray& n, const QByteArray& vorsilbe)
{
    if (n.size() != vorsilbe.size() + 6) return false;
    for (qsizetype i = vorsilbe.size(); i < n.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(n[i]))) return false;
    return true;
}

void resteIn(int fd, const QString& vorsilbe, bool nurAlte, const QByteArray& ausser, bool nurArbeitsordner = false)
{
    const QByteArray v = QFile::encodeName(vorsilbe);
    const QDateTime grenze = QDateTime::currentDateTime().addSecs(-24 * 60 * 60);
    for (const QByteArray& n : eintraege(fd)) {
        if (!n.startsWith(v) || n.size() == v.size() || n == ausser) continue;
        if (nurArbeitsordner && !arbeitsordnerName(n, v)) continue;
        if (nurAlte) {
            struct stat st {};
            if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                const int unter = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (unter < 0) continue;
                const bool ruhig = seitEinemTagRuhig(unter, grenze);
                ::close(unter);
                if (!ruhig) continue;
            } else if (QDateTime::fromSecsSinceEpoch(st.st_mtime) > grenze) {
                continue;
            }
        }
        ohneVerweiseEntfernen(fd, n);
    }
}

} // namespace

void ResteEntfernen(const QString& ordner, const QString& vorsilbe, bool nurAlte)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    resteIn(fd, vorsilbe, nurAlte, QByteArray());
    ::close(fd);
}

void Arbeitsordner::resteEntfernen(const QStringList& namen, const QString& vorsilbe, bool nurAlte, bool nurArbeitsordner) const
{
    if (m_ordnerFd < 0) return;
    for (const QString& n : namen) ::unlinkat(m_ordnerFd, QFile::encodeName(n).constData(), 0);
    resteIn(m_ordnerFd, vorsilbe, nurAlte, QFile::encodeName(m_name), nurArbeitsordner);
}

bool umbenennenOhneErsetzen(const QString& von, const QString& nach)
{
    const QByteArray v = QFile::encodeName(von), n = QFile::encodeName(nach);
    if (::renameat2(AT_FDCWD, v.constData(), AT_FDCWD, n.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // A file system that cannot rename without replacing: looked at right before.
    struct stat st {};
    if (::lstat(n.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(v.constData(), n.constData()) == 0;
}

bool dateiUmbenennen(const QString& von, const QString& nach)
{
    struct stat st {};
    const QByteArray v = QFile::encodeName(von);
    if (::lstat(v.constData(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    return ::rename(v.constData(), QFile::encodeName(nach).constData()) == 0;
}

bool ausWerkordnerBewegen(const QString& werkordner, const QString& name, const QString& ziel)
{
    const int fd = ::open(QFile::encodeName(werkordner).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat o {}, f {};
    const QByteArray n = QFile::encodeName(name);
    bool ok = ::fstat(fd, &o) == 0 && o.st_uid == ::geteuid()
              && ::fstatat(fd, n.constData(), &f, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(f.st_mode) && f.st_uid == ::geteuid();
    if (ok) ok = ::renameat(fd, n.constData(), AT_FDCWD, QFile::encodeName(ziel).constData()) == 0;
    ::close(fd);
    return ok;
}

int neuSchreiben(const QString& ziel, const QByteArray& inhalt, QString* fehler)
{
    const QFileInfo fi(ziel);
    Arbeitsordner werk(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + QLatin1Char('-'));
    auto scheitern = [&](const QString& grund) {
        if (fehler) *fehler = grund;
        return -1;
    };
    if (!werk.gueltig()) return scheitern(werk.fehler());
    const int fd = werk.anlegen(fi.fileName());
    if (fd < 0) return scheitern(QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(nativ(ziel), qt_error_string(errno)));
    const char* p = inhalt.constData();
    qint64 rest = inhalt.size();
    bool ok = true;
    while (ok && rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            rest -= n;
        }
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) {
        const QString grund = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(nativ(ziel), qt_error_string(errno));
        ::close(fd);
        return scheitern(grund);
    }
    if (!werk.hinausbewegen(fi.fileName(), fi.fileName())) {
        ::close(fd);
        return scheitern(werk.fehler());
    }
    return fd;
}

bool ganzErsetzen(const QString& ziel, const QByteArray& inhalt, QString* fehler)
{
    ErsatzDatei f(ziel);
    const bool ok = f.offen() && f.schreiben(inhalt.constData(), inhalt.size()) && f.uebernehmen();
    if (!ok && fehler) *fehler = f.grund();
    return ok;
}

int ohneWartenOeffnen(const QString& pfad, bool ohneVerweis)
{
    // A file the database engine holds is not opened beside it: its close would drop the engine's
    // locks on the file (gehalten.h).
    if (gehalten(pfad, ohneVerweis)) {
        errno = EBUSY;
        return -1;
    }
    int fd;
    do {
        fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (ohneVerweis ? O_NOFOLLOW : 0));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    // Such a file laid under the name since it was looked at: kept open until the engine lets go.
    if (gehalten(st)) {
        schliessen(fd);
        errno = EBUSY;
        return -1;
    }
    const int f = ::fcntl(fd, F_GETFL);
    if (f >= 0) ::fcntl(fd, F_SETFL, f & ~O_NONBLOCK);
    return fd;
}

namespace {

std::optional<QByteArray> ganzLesen(int fd, qint64 grenze)
{
    if (fd < 0) return std::nullopt;
    auto scheitern = [fd](int e) -> std::optional<QByteArray> {
        schliessen(fd);
        errno = e;
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return scheitern(errno);
    if (st.st_size > grenze) return scheitern(EFBIG);
    // Read to one byte past the bound: a file someone makes longer meanwhile is refused as well.
    QByteArray inhalt;
    inhalt.resize(qsizetype(st.st_size) + 1);
    qint64 gelesen = 0;
    for (;;) {
        if (gelesen == inhalt.size()) {
            if (inhalt.size() > grenze) return scheitern(EFBIG);
            inhalt.resize(qsizetype(std::min(grenze + 1, qint64(inhalt.size()) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, size_t(inhalt.size() - gelesen));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return scheitern(errno);
        if (n == 0) break;
        gelesen += n;
    }
    schliessen(fd);
    inhalt.truncate(qsizetype(gelesen));
    return inhalt;
}

} // namespace

std::optional<QByteArray> ohneWartenLesen(const QString& pfad, qint64 grenze, bool ohneVerweis)
{
    return ganzLesen(ohneWartenOeffnen(pfad, ohneVerweis), grenze);
}

std::optional<QByteArray> anfangLesen(const QString& pfad, qsizetype laenge, bool ohneVerweis)
{
    const int fd = ohneWartenOeffnen(pfad, ohneVerweis);
    if (fd < 0) return std::nullopt;
    QByteArray anfang(laenge, Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::read(fd, anfang.data(), size_t(laenge));
    } while (n < 0 && errno == EINTR);
    const int fehler = errno;
    schliessen(fd);
    if (n < 0) {
        errno = fehler;
        return std::nullopt;
    }
    anfang.truncate(qsizetype(n));
    return anfang;
}

std::optional<QByteArray> eigeneLesen(const QString& pfad, bool* keineEigene, qint64 grenze)
{
    const int fd = ohneWartenOeffnen(pfad, true);
    if (keineEigene) *keineEigene = fd < 0 && (errno == ELOOP || errno == ENXIO);
    return ganzLesen(fd, grenze);
}

ErsatzDatei::ErsatzDatei(const QString& ziel)
{
    const QFileInfo fi(ziel);
    m_pfad = fi.absoluteFilePath();
    // Nothing is made beside a database that is not to be replaced.
    if (!zulaessig()) return;
    // The folder as given: a work folder is reached through its descriptor's path.
    m_ordnerFd = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_ordnerFd < 0) return;
    m_ziel = QFile::encodeName(fi.fileName());
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int versuch = 0; versuch < 100 && m_fd < 0; ++versuch) {
        QByteArray n = "." + m_ziel + ".";
        for (int i = 0; i < 6; ++i) n += zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)];
        // The rights of any file made anew there (the process's file mask applies), as others at
        // the computer read the program's files.
        m_fd = ::openat(m_ordnerFd, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) m_arbeit = n;
        else if (errno != EEXIST) break;
    }
    // A file it replaces keeps its rights and its group (a settings file shared with the group
    // stays writable for the colleague who could write it); a link there gives none.
    struct stat alt {};
    if (m_fd >= 0 && ::fstatat(m_ordnerFd, m_ziel.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(alt.st_mode)) {
        if (::fchown(m_fd, uid_t(-1), alt.st_gid) != 0) {
            // Not a member of that group: the file keeps the user's own.
        }
        ::fchmod(m_fd, alt.st_mode & 0777);
    }
    if (m_fd >= 0 && ::fstat(m_fd, &m_stat) != 0) {
        ::close(m_fd);
        ::unlinkat(m_ordnerFd, m_arbeit.constData(), 0);
        m_fd = -1;
    }
}

ErsatzDatei::~ErsatzDatei()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Only while the name is still the file written: anything else there is not ours.
        struct stat st {};
        if (::fstatat(m_ordnerFd, m_arbeit.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && gleich(st, m_stat))
            ::unlinkat(m_ordnerFd, m_arbeit.constData(), 0);
    }
    if (m_ordnerFd >= 0) ::close(m_ordnerFd);
}

bool ErsatzDatei::zulaessig()
{
    m_grund = datenbankZiel(m_pfad);
    if (m_grund.isEmpty()) return true;
    errno = EPERM;
    return false;
}

bool ErsatzDatei::schreiben(const char* daten, qint64 laenge)
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    while (laenge > 0) {
        const ssize_t n = ::write(m_fd, daten, size_t(laenge));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        daten += n;
        laenge -= n;
    }
    return true;
}

bool ErsatzDatei::uebernehmen()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (::fsync(m_fd) != 0) return false;
    struct stat st {};
    if (::fstatat(m_ordnerFd, m_arbeit.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !gleich(st, m_stat) || !S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    // Looked at again right before the rename: the engine may have made or opened one there since.
    if (!zulaessig()) return false;
    if (::renameat(m_ordnerFd, m_arbeit.constData(), m_ordnerFd, m_ziel.constData()) != 0) return false;
    ::close(m_fd);
    m_fd = -1;
    ::fsync(m_ordnerFd);
    return true;
}

} // namespace datei
