#include "platform/db/sperre.h"
#include "platform/db/dateirechte.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {

// Below the record locks (from 2^16 on); the names are data, not locks, and sit at place * 64.
constexpr int kPlaetze = 255;
constexpr qint64 kPlatzByte = 0x1000;
constexpr qint64 kSchreiberByte = 0x2000;
constexpr qint64 kWartenByte = 0x3000;
constexpr int kNamenLaenge = 32;
// Beside each record lock its holder locks the same offset in a band of its place, so that a
// refusal names who holds the row: above every record offset (below 2^53), one band per place.
constexpr int kKennungBit = 53;

qint64 kennungOffset(int platz, qint64 satz)
{
    return (qint64(platz + 1) << kKennungBit) | satz;
}

// Whether another open file description holds a lock on the byte that conflicts with `art`.
bool fremdGesperrt(int fd, qint64 offset, short art)
{
    struct flock fl {};
    fl.l_type = art;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

QByteArray namensFeld(const QString& name)
{
    QString n = name;
    QByteArray b = n.toUtf8();
    while (b.size() > kNamenLaenge - 1) {
        n.chop(1);
        b = n.toUtf8();
    }
    b.append(QByteArray(kNamenLaenge - b.size(), '\0'));
    return b;
}

QString ausFeld(const char* p)
{
    return QString::fromUtf8(p, qstrnlen(p, kNamenLaenge));
}

Arbeitsplatz platzLesen(int fd, int nr)
{
    char puffer[2 * kNamenLaenge] = {};
    if (::pread(fd, puffer, sizeof puffer, off_t(nr) * 2 * kNamenLaenge) != qint64(sizeof puffer)) return {};
    return Arbeitsplatz{ausFeld(puffer + kNamenLaenge), ausFeld(puffer)};
}

QList<Arbeitsplatz> belegtePlaetze(int fd, qint64 basis)
{
    QList<Arbeitsplatz> l;
    for (int i = 0; i < kPlaetze; ++i)
        if (fremdGesperrt(fd, basis + i, F_WRLCK)) l << platzLesen(fd, i);
    return l;
}

Arbeitsplatz unbekannt()
{
    return Arbeitsplatz{QStringLiteral("?"), QString()};
}

} // namespace

Arbeitsplatz Sperrdatei::dieserArbeitsplatz()
{
    static const Arbeitsplatz a = [] {
        Arbeitsplatz p;
        p.rechner = QSysInfo::machineHostName();
        char puffer[4096];
        struct passwd pw {};
        struct passwd* gefunden = nullptr;
        if (::getpwuid_r(::getuid(), &pw, puffer, sizeof puffer, &gefunden) == 0 && gefunden)
            p.benutzer = QString::fromLocal8Bit(gefunden->pw_name);
        if (p.benutzer.isEmpty()) p.benutzer = qEnvironmentVariable("USER");
        return p;
    }();
    return a;
}

QString Sperrdatei::pfadFuer(const QString& datenbankPfad)
{
    // "TORV001.MDB" gets "TORV001.LDB": the program finds the lock file by swapping the
    // extension, and on a case-sensitive file system only the same case finds it.
    const QFileInfo fi(datenbankPfad);
    const QString endung = fi.suffix();
    const bool gross = !endung.isEmpty() && endung == endung.toUpper() && endung != endung.toLower();
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + (gross ? QStringLiteral(".LDB") : QStringLiteral(".ldb"));
}

Sperrdatei::Sperrdatei(const QString& datenbankPfad, bool nurLesen)
    : m_nurLesen(nurLesen), m_pfad(pfadFuer(datenbankPfad)), m_datenbank(datenbankPfad)
{
    m_ablage = ablageErmitteln(m_pfad);
    oeffnen();
}

void Sperrdatei::oeffnen()
{
    const QByteArray p = QFile::encodeName(m_pfad);
    m_nurLesendOffen = false;
    m_ohneDatei = false;
    m_keineDatei = false;
    // The lock file lies beside the client, in a folder the office shares: a link laid under its
    // name is never followed (the names of the workstations would be written where it points),
    // nor is anything but a file of its own used.
    auto eigene = [this] {
        struct stat st {};
        if (m_fd < 0 || (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))) return true;
        ::close(m_fd);
        m_fd = -1;
        m_keineDatei = true;
        return false;
    };
    for (int versuch = 0; versuch < 3; ++versuch) {
        m_fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
        if (m_fd >= 0) {
            // Every workstation of the office must be able to take its locks in it.
            gemeinsamMachen(m_fd, QFileInfo(m_pfad).absolutePath());
            return;
        }
        if (errno != EEXIST) break;
        m_fd = ::open(p.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0 && (errno == ELOOP || errno == ENXIO)) m_keineDatei = true;
        if (!eigene() || m_fd >= 0 || errno != ENOENT) break;
        // Its last user removed it just now.
    }
    if (m_fd >= 0 || !m_nurLesen || m_keineDatei) return;
    const int warum = errno;
    m_fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd >= 0 && eigene()) m_nurLesendOffen = true;
    else m_ohneDatei = !m_keineDatei && errno == ENOENT && (warum == EACCES || warum == EROFS || warum == EPERM);
}

bool Sperrdatei::benutzbar(bool exklusiv) const
{
    if ((!m_nurLesen || exklusiv) && m_ablage.sperrenNurHier) return false;
    if (m_fd < 0) return m_ohneDatei && !exklusiv;
    return !(m_nurLesendOffen && exklusiv);
}

Fehler Sperrdatei::fehler() const
{
    if (m_ablage.sperrenNurHier) return Fehler(3050, sperrenBleibenHierText(m_ablage), true);
    if (m_keineDatei)
        return Fehler(3051,
                      QStringLiteral("Die Sperrdatei '") + m_pfad
                          + QStringLiteral("' ist ein Verweis auf eine andere Datei oder keine gewöhnliche Datei. Die Datenbank wird so nicht "
                                           "geöffnet, denn die Sperren und die Namen der Arbeitsplätze würden dorthin geschrieben. Bitte "
                                           "entfernen Sie den Verweis, während niemand mit der Datenbank arbeitet."),
                      true);
    // The lock file is there but this user may not write it (another user's, made before the
    // office shared its files), or the folder takes no new file: a matter of rights, not of
    // another user holding the database.
    return Fehler(3051,
                  QStringLiteral("Die Sperrdatei '") + m_pfad
                      + QStringLiteral("' kann nicht zum Schreiben geöffnet werden: Diesem Benutzer fehlt das Schreibrecht an der Datei "
                                       "oder an ihrem Ordner. Bitte die Rechte so einrichten, dass alle Benutzer des Büros darin "
                                       "schreiben dürfen (gemeinsame Gruppe), oder die Datei löschen, während niemand mit der "
                                       "Datenbank arbeitet."),
                  true);
}

bool Sperrdatei::andereOffen() const
{
    return m_fd >= 0 && fremdGesperrt(m_fd, 0, F_WRLCK);
}

Sperrdatei::~Sperrdatei()
{
    if (m_fd < 0) return;
    // The last user removes the companion file, as the old engine did; holding the whole file
    // locked meanwhile keeps anyone who opened it in between from trusting it (see below).
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0) {
        // A reader of a file in the write-ahead log's mode leaves the log and its index behind:
        // only a writer may remove them. An empty log holds nothing, so the last user takes them
        // away; a log with content stays for the next writer to take in.
        const QByteArray log = QFile::encodeName(m_datenbank + QStringLiteral("-wal"));
        struct stat st {};
        if (::stat(log.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
            ::unlink(QFile::encodeName(m_datenbank + QStringLiteral("-shm")).constData());
            ::unlink(log.constData());
        }
        ::unlink(QFile::encodeName(m_pfad).constData());
    }
    ::close(m_fd);
}

// The file may have been removed by its last user between our open and our lock: then our lock
// sits on a file nobody else will see, and we start again with the file under that name.
bool Sperrdatei::nochDieDatei() const
{
    struct stat offen {}, benannt {};
    if (::fstat(m_fd, &offen) != 0) return false;
    if (::stat(QFile::encodeName(m_pfad).constData(), &benannt) != 0) return false;
    return offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino;
}

// Whether what stands in the way of a lock on byte 0 is a lock of the whole file.
bool Sperrdatei::ganzeDateiGesperrt(bool exklusiv) const
{
    struct flock fl {};
    fl.l_type = exklusiv ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK && fl.l_start == 0 && fl.l_len == 0;
}

// Open-file-description locks: they conflict between two opens in one process as well, and
// are dropped when the descriptor closes or the process ends.
bool Sperrdatei::sperren(qint64 offset, bool exklusiv)
{
    if (m_fd < 0) return m_ohneDatei && !exklusiv;
    struct flock fl {};
    fl.l_type = exklusiv ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
}

void Sperrdatei::freigeben(qint64 offset)
{
    if (m_fd < 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &fl);
}

bool Sperrdatei::oeffnungSperren(bool exklusiv)
{
    // The last user closing holds the whole file for a moment while it decides whether to remove
    // it; a workstation starting just then waits for that, not for one who opened exclusively.
    const auto geduld = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (int versuch = 0; versuch < 20; ++versuch) {
        const bool gesperrt = sperren(0, exklusiv);
        if (m_fd < 0) return gesperrt;
        if (nochDieDatei()) {
            if (gesperrt) {
                platzBelegen();
                return true;
            }
            if (!ganzeDateiGesperrt(exklusiv) || std::chrono::steady_clock::now() >= geduld) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --versuch;
            continue;
        }
        // The last user was removing the file just now: start again with the new one.
        ::close(m_fd);
        oeffnen();
    }
    return false;
}

qint64 Sperrdatei::satzOffset(const QString& tabelle, qint64 rowid)
{
    const QByteArray h = QCryptographicHash::hash(tabelle.toLower().toUtf8(), QCryptographicHash::Md5);
    quint64 t = 0;
    for (int i = 0; i < 8; ++i) t = (t << 8) | quint8(h[i]);
    // 2^20 slots per table, rows spread inside; far above the open marker at byte 0.
    const quint64 slot = (t % (quint64(1) << 20)) << 32;
    return qint64((quint64(1) << 16) + slot + (quint64(rowid) & 0xFFFFFFFFu));
}

bool Sperrdatei::satzSperren(const QString& tabelle, qint64 rowid)
{
    // The byte lock belongs to the open file, not to the change: taken again it is the same lock,
    // and one unlock would free it for every holder.
    const qint64 offset = satzOffset(tabelle, rowid);
    if (const auto it = m_satzHalter.find(offset); it != m_satzHalter.end()) {
        ++*it;
        return true;
    }
    if (!sperren(offset, true)) return false;
    if (m_platz >= 0) sperren(kennungOffset(m_platz, offset), true);
    m_satzHalter.insert(offset, 1);
    return true;
}

void Sperrdatei::satzFreigeben(const QString& tabelle, qint64 rowid)
{
    const qint64 offset = satzOffset(tabelle, rowid);
    const auto it = m_satzHalter.find(offset);
    if (it == m_satzHalter.end()) return;
    if (--*it > 0) return;
    m_satzHalter.erase(it);
    if (m_platz >= 0) freigeben(kennungOffset(m_platz, offset));
    freigeben(offset);
}

bool Sperrdatei::satzFrei(const QString& tabelle, qint64 rowid)
{
    if (m_fd < 0) return m_ohneDatei;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = satzOffset(tabelle, rowid);
    fl.l_len = 1;
    // A lock we cannot ask about may be held.
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type == F_UNLCK;
}

bool Sperrdatei::fremdeSatzsperren()
{
    if (m_fd < 0) return !m_ohneDatei;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = qint64(1) << 16;
    fl.l_len = 0;   // to the end of every possible offset
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

void Sperrdatei::platzBelegen()
{
    if (m_platz >= 0) return;
    for (int i = 0; i < kPlaetze; ++i) {
        if (!sperren(kPlatzByte + i, true)) continue;
        m_platz = i;
        const Arbeitsplatz a = dieserArbeitsplatz();
        const QByteArray satz = namensFeld(a.rechner) + namensFeld(a.benutzer);
        if (::pwrite(m_fd, satz.constData(), size_t(satz.size()), off_t(i) * satz.size()) != satz.size()) {
            // Without its names the place still counts; others just cannot name us.
        }
        return;
    }
}

void Sperrdatei::schreibenMarkieren()
{
    if (m_platz >= 0) sperren(kSchreiberByte + m_platz, true);
}

void Sperrdatei::schreibenFreigeben()
{
    if (m_platz >= 0) freigeben(kSchreiberByte + m_platz);
}

void Sperrdatei::wartenAnmelden() { sperren(kWartenByte, false); }
void Sperrdatei::wartenAbmelden() { freigeben(kWartenByte); }

bool Sperrdatei::andereWarten()
{
    return m_fd >= 0 && fremdGesperrt(m_fd, kWartenByte, F_WRLCK);
}

QList<Arbeitsplatz> Sperrdatei::andere()
{
    if (m_fd < 0) return {};
    return belegtePlaetze(m_fd, kPlatzByte);
}

std::optional<Arbeitsplatz> Sperrdatei::schreiber()
{
    if (m_fd < 0) return std::nullopt;
    const QList<Arbeitsplatz> l = belegtePlaetze(m_fd, kSchreiberByte);
    if (l.isEmpty()) return std::nullopt;
    return l.first();
}

Arbeitsplatz Sperrdatei::schreibsperreHalter()
{
    if (auto s = schreiber()) return *s;
    // The other has the engine's write lock and marks its byte right after taking it: met in
    // between, it is named a moment later.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (auto s = schreiber()) return *s;
    }
    const QList<Arbeitsplatz> l = andere();
    return l.size() == 1 ? l.first() : unbekannt();
}

Arbeitsplatz Sperrdatei::satzsperreHalter(const QString& tabelle, qint64 rowid)
{
    if (m_fd >= 0 && !tabelle.isEmpty()) {
        const qint64 satz = satzOffset(tabelle, rowid);
        for (int i = 0; i < kPlaetze; ++i)
            if (i != m_platz && fremdGesperrt(m_fd, kennungOffset(i, satz), F_WRLCK)) return platzLesen(m_fd, i);
    }
    const QList<Arbeitsplatz> l = andere();
    return l.size() == 1 ? l.first() : unbekannt();
}

} // namespace db::detail
