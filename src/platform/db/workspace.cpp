#include "platform/db/workspace.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/datenbankdatei.h"
#include "platform/datei/gehalten.h"
#include "platform/db/dateirechte.h"
#include "platform/db/intern.h"
#include "platform/vb/fehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

using namespace detail;

Workspace& workspace()
{
    static Workspace w;
    return w;
}

namespace {

using Uhr = std::chrono::steady_clock;

std::atomic<int> g_wartezeit{Workspace::kWartezeitVorgabe};
// Set from a signal handler: a lock-free atomic is all it may touch.
std::atomic<bool> g_aufgeben{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// A KurzesWarten lives on this thread, and its whole patience ends then once a lock was met.
thread_local KurzesWarten::Stand t_kurz;

// Waits for another connection's lock in short steps: a long sleep would let a workstation that
// writes one transaction after the other take the file again before we wake.
// `sperren`: the lock file of the database the connection belongs to, or null.
int wartenAufSperre(void* sperren, int versuch)
{
    thread_local Uhr::time_point beginn;
    if (versuch == 0) beginn = Uhr::now();
    if (g_aufgeben.load(std::memory_order_relaxed)) return 0;
    if (!t_kurz.an) {
        if (Uhr::now() - beginn >= std::chrono::milliseconds(g_wartezeit.load())) return 0;
    } else {
        // One patience for the whole look, not one for each statement that meets the lock.
        const auto kurz = std::chrono::milliseconds(std::min(g_wartezeit.load(), Workspace::kKurzeWartezeit));
        if (!t_kurz.bis) t_kurz.bis = Uhr::now() + kurz;
        if (Uhr::now() >= *t_kurz.bis) {
            // A workstation in the middle of a long write holds the file as alone as a program
            // that keeps it to itself; only the writer's mark in the lock file tells them apart.
            // Two clerks, one writing while the other changes client, must not see the file "in
            // use": the look then waits as a writer waits, once, all its statements together.
            auto* s = static_cast<Sperrdatei*>(sperren);
            if (t_kurz.verlaengert || !s || !s->gueltig() || !s->schreiber()) return 0;
            t_kurz.verlaengert = true;
            t_kurz.bis = *t_kurz.bis - kurz + std::chrono::milliseconds(g_wartezeit.load());
        }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 1;
}

// A path through a held folder's descriptor ("/proc/self/fd/<n>/<name>", the work folders of
// platform/datei) must reach the folder the descriptor holds. SQLite resolves the links of a path
// before it opens it, and would reach that folder by the name it has now: a name someone else may
// have handed to another folder meanwhile. Opened through this file system, such a path is left
// for the kernel to follow; every other path goes the usual way.
constexpr char kDurchDeskriptor[] = "/proc/self/fd/";
sqlite3_vfs* g_vfsBasis = nullptr;

int vollerName(sqlite3_vfs*, const char* name, int platz, char* aus)
{
    if (std::strncmp(name, kDurchDeskriptor, sizeof kDurchDeskriptor - 1) != 0)
        return g_vfsBasis->xFullPathname(g_vfsBasis, name, platz, aus);
    const size_t laenge = std::strlen(name);
    if (laenge + 1 > size_t(platz)) return SQLITE_CANTOPEN;
    std::memcpy(aus, name, laenge + 1);
    return SQLITE_OK;
}

} // namespace

void wartenAufgeben() { g_aufgeben.store(true, std::memory_order_relaxed); }

KurzesWarten::KurzesWarten() : m_vorher(t_kurz)
{
    if (!m_vorher.an) t_kurz = Stand{true, std::nullopt, false};
}
KurzesWarten::~KurzesWarten() { t_kurz = m_vorher; }

bool detail::durchDeskriptor(const QString& pfad)
{
    return pfad.startsWith(QLatin1String(kDurchDeskriptor));
}

QByteArray detail::ohneVerweisName(const QString& pfad)
{
    const QFileInfo fi(pfad);
    if (durchDeskriptor(pfad)) return QFile::encodeName(pfad);
    const QString ordner = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return QFile::encodeName(ordner.isEmpty() ? fi.absoluteFilePath() : ordner + QLatin1Char('/') + fi.fileName());
}

namespace {

// SQLite opens a database's journal files by their names in its folder, which the whole office may
// write; a pipe laid under such a name would hold every open there until someone writes into it.
// Every file SQLite opens is therefore opened without waiting, and a pipe is refused as a file
// that cannot be opened; the caller's check of the names says which.
int ohneWartenOeffnen(const char* name, int flags, int modus)
{
    int fd;
    do {
        fd = ::open(name, flags | O_NONBLOCK, modus);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fd;
    struct stat st {};
    const bool angesehen = ::fstat(fd, &st) == 0;
    if (angesehen && S_ISFIFO(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if (!(flags & O_NONBLOCK)) {
        const int f = ::fcntl(fd, F_GETFL);
        if (f >= 0) ::fcntl(fd, F_SETFL, f & ~O_NONBLOCK);
    }
    // Recorded before SQLite takes its first lock on the file through it.
    if (angesehen) datei::gehaltenAnmelden(fd, st);
    return fd;
}

// SQLite's locks are POSIX record locks: the rest of the program learns which files they lie on,
// and never closes a descriptor of one while SQLite holds it (platform/datei/gehalten.h).
int schliessen(int fd)
{
    return datei::gehaltenSchliessen(fd);
}

void ohneWartenEinrichten()
{
    // Once, before the first connection: SQLite's table of system calls is not guarded.
    static const bool eingerichtet = [] {
        sqlite3_initialize();
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        return vfs && vfs->xSetSystemCall
               && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&ohneWartenOeffnen)) == SQLITE_OK
               && vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&schliessen)) == SQLITE_OK;
    }();
    (void)eingerichtet;
}

} // namespace

void detail::nebendateienPruefen(const QString& pfad)
{
    if (pfad.isEmpty() || pfad == QLatin1String(":memory:")) return;
    for (const char* rest : {"-journal", "-wal", "-shm"}) {
        const QString n = pfad + QLatin1String(rest);
        struct stat st {};
        if (::lstat(QFile::encodeName(n).constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        const QString was = S_ISLNK(st.st_mode)    ? QStringLiteral("ist ein Verweis auf eine andere Datei")
                            : S_ISFIFO(st.st_mode) ? QStringLiteral("ist keine gewöhnliche Datei, sondern eine benannte Pipe")
                            : S_ISDIR(st.st_mode)  ? QStringLiteral("ist keine gewöhnliche Datei, sondern ein Ordner")
                                                   : QStringLiteral("ist keine gewöhnliche Datei");
        throw Fehler(3045,
                     QStringLiteral("Die Datei '%1' %2. Die Datenbank '%3', zu der sie gehört, wird deshalb nicht geöffnet, und es wird "
                                    "nichts durch die Datei hindurch gelesen oder geschrieben; es wurde nichts geändert.")
                         .arg(QDir::toNativeSeparators(n), was, QDir::toNativeSeparators(pfad)),
                     true);
    }
}

const char* detail::vfsFuer(const QByteArray& pfad, bool durchDeskriptor)
{
    ohneWartenEinrichten();
    if (!durchDeskriptor && !pfad.startsWith(kDurchDeskriptor)) return nullptr;
    static const char* const name = [] {
        static sqlite3_vfs vfs;
        g_vfsBasis = sqlite3_vfs_find(nullptr);
        vfs = *g_vfsBasis;
        vfs.pNext = nullptr;
        vfs.zName = "torvala-deskriptor";
        vfs.xFullPathname = vollerName;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

namespace {

// Whether something lies under the name of a file about to be made. A link counts, even one that
// points at nothing yet: SQLite would make the file where it points, and the names of the copies
// made beside a client lie in a folder the whole office may write.
bool belegt(const QFileInfo& ziel)
{
    return ziel.exists() || ziel.isSymLink();
}

// A new file's name taken: by a file, as the engine says it; by a link (or anything that is gone
// again by the time it is looked at), said as such.
Fehler vergeben(const QString& ziel)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ziel).constData(), &st) == 0 && S_ISREG(st.st_mode)) return Fehler(3204);
    return Fehler(3204,
                  QStringLiteral("Unter dem Namen ") + QDir::toNativeSeparators(ziel)
                      + QStringLiteral(" liegt bereits eine Datei oder ein Verweis. Die neue Datei wurde deshalb nicht dort abgelegt; es "
                                       "wurde nichts ersetzt."),
                  true);
}

void pfadPruefen(const QString& name)
{
    if (name.trimmed().isEmpty()) throw Fehler(3044, name);
    const QFileInfo fi(name);
    if (!fi.absoluteDir().exists()) throw Fehler(3044, name);
    if (!fi.exists()) throw Fehler(3024, name);
    if (fi.isDir()) throw Fehler(3049, name);
}

int schemaLesen(sqlite3* con)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(con, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc;
}

// A writer killed inside a transaction leaves its rollback journal behind ("hot"): part of the
// write may be in the file, and SQLite reads the file only after putting back what the journal
// holds, which a connection only for reading may not do. It is done here the way every
// workstation that opens the file to write does it, and the file reads as last committed. Who
// may not write the file and its folder is told so.
void unterbrochenesSchreibenZuruecknehmen(sqlite3* con, const QString& pfad, bool ohneVerweis, Verweiszweck zweck, Sperrdatei* sperren)
{
    if (schemaLesen(con) != SQLITE_READONLY_ROLLBACK) return;
    sqlite3* schreibend = nullptr;
    const QByteArray name = ohneVerweis ? ohneVerweisName(pfad) : QFile::encodeName(pfad);
    int rc = sqlite3_open_v2(name.constData(), &schreibend,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (ohneVerweis ? SQLITE_OPEN_NOFOLLOW : 0), vfsFuer(name));
    // The file read was the file itself; a link laid under its name since is not written through.
    if (ohneVerweis && rc != SQLITE_OK && (sqlite3_extended_errcode(schreibend) == SQLITE_CANTOPEN_SYMLINK
                                          || sqlite3_system_errno(schreibend) == ELOOP)) {
        sqlite3_close_v2(schreibend);
        keinVerweis(pfad, zweck);
        schreibend = nullptr;
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(schreibend, 1);
        sqlite3_busy_handler(schreibend, wartenAufSperre, sperren);
        rc = schemaLesen(schreibend);
    }
    const int e = schreibend ? sqlite3_system_errno(schreibend) : 0;
    sqlite3_close_v2(schreibend);
    if (schemaLesen(con) != SQLITE_READONLY_ROLLBACK) return;
    const int art = rc & 0xFF;
    if (art == SQLITE_BUSY || art == SQLITE_LOCKED) throw Fehler(3045, pfad);
    if (art == SQLITE_FULL || e == ENOSPC || e == EDQUOT) throw Fehler(3026);
    // A file the user may not write is opened for reading alone, without a word, and meets the
    // journal again.
    const bool ohneRecht = art == SQLITE_READONLY || art == SQLITE_PERM || art == SQLITE_CANTOPEN || art == SQLITE_ROW
                           || e == EACCES || e == EPERM || e == EROFS;
    throw Fehler(3051,
                 QStringLiteral("Die Datei '") + pfad
                     + QStringLiteral("' kann nicht geöffnet werden. Ein Arbeitsplatz wurde beendet, während er in sie schrieb; was er "
                                      "nicht zu Ende schreiben konnte, muss zurückgenommen werden, bevor die Datei gelesen werden kann. ")
                     + (ohneRecht ? QStringLiteral("Dazu muss die Datei mit ihrem Ordner geändert werden können: Ihnen fehlt das Recht dazu, "
                                                   "oder der Datenträger ist schreibgeschützt. Bitte öffnen Sie sie einmal an einem "
                                                   "Arbeitsplatz, der sie ändern darf.")
                                  : QStringLiteral("Das war nicht möglich (Fehler beim Schreiben auf den Datenträger, Nr. %1).").arg(rc)),
                 true);
}

// With SQLITE_OPEN_NOFOLLOW a link under the file's own name is refused, said as one met while
// the file was to be used as `zweck` says; so is one laid there after it was looked at. The
// journal files beside it are looked at first (nebendateienPruefen).
sqlite3* verbinden(const QString& pfad, int flags, bool schreibtDurchDeskriptor = false, Verweiszweck zweck = Verweiszweck::Ersetzen,
                   Sperrdatei* sperren = nullptr)
{
    sqlite3* con = nullptr;
    nebendateienPruefen(pfad);
    // A connection is only ever used by the thread that opened it: SQLite's own lock around
    // every call (each column of each row) would guard nothing.
    const QByteArray name = (flags & SQLITE_OPEN_NOFOLLOW) ? ohneVerweisName(pfad) : QFile::encodeName(pfad);
    const int rc = sqlite3_open_v2(name.constData(), &con, flags | SQLITE_OPEN_NOMUTEX, vfsFuer(name, schreibtDurchDeskriptor));
    if (rc != SQLITE_OK) {
        const int erw = con ? sqlite3_extended_errcode(con) : rc;
        // fresh from this open, not left over from another call
        const int e = con ? sqlite3_system_errno(con) : 0;
        if (con) sqlite3_close_v2(con);
        // One laid there since it was looked at: said as such.
        nebendateienPruefen(pfad);
        // A link laid under the file's name since it was looked at: said as such.
        if ((flags & SQLITE_OPEN_NOFOLLOW) && (erw == SQLITE_CANTOPEN_SYMLINK || e == ELOOP)) eigeneDateiPruefen(pfad, zweck);
        if ((erw & 0xFF) == SQLITE_NOTADB || (erw & 0xFF) == SQLITE_CORRUPT) throw Fehler(3049, pfad);
        // a file that is there but closed to this user is a missing right, not "nicht gefunden"
        if ((erw & 0xFF) == SQLITE_PERM || ((erw & 0xFF) == SQLITE_CANTOPEN && (e == EACCES || e == EPERM)))
            throw Fehler(3051, pfad);
        throw Fehler(3024, pfad);
    }
    sqlite3_extended_result_codes(con, 1);
    sqlite3_busy_handler(con, wartenAufSperre, sperren);
    if (flags & SQLITE_OPEN_READONLY) {
        try {
            unterbrochenesSchreibenZuruecknehmen(con, pfad, flags & SQLITE_OPEN_NOFOLLOW, zweck, sperren);
        } catch (...) {
            sqlite3_close_v2(con);
            throw;
        }
    }
    funktionenAnmelden(con);
    return con;
}

// Reading the schema is what a damaged or foreign file fails first.
void lesbarPruefen(sqlite3* con, const QString& name)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(con, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW) return;
    // A journal file the engine could not open since the connection was made: named.
    nebendateienPruefen(name);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) throw Fehler(3045, name);
    if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) throw Fehler(3049, name);
    // A file kept with the log cannot be read where its index cannot be made beside it: a folder
    // the user may not write is a missing right, not damage. SQLite's code decides; the system's
    // error number may be left over from an earlier call and only tells an I/O error apart.
    const int e = sqlite3_system_errno(con);
    if ((rc & 0xFF) == SQLITE_FULL || e == ENOSPC || e == EDQUOT) throw Fehler(3026);
    // (SQLITE_READONLY_CANTINIT, _RECOVERY, _CANTLOCK, _DIRECTORY: reading alone wrote nothing)
    if ((rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_CANTOPEN || (rc & 0xFF) == SQLITE_PERM
        || ((rc & 0xFF) == SQLITE_IOERR && (e == EACCES || e == EPERM || e == EROFS)))
        throw Fehler(3051, name);
    throw Fehler(3049, name);
}

// SQLite takes an empty file for an empty database and would write its first page into it.
void leerPruefen(const QString& name)
{
    if (QFileInfo(name).size() == 0 && QFileInfo(name + QStringLiteral("-wal")).size() == 0) throw Fehler(3049, name);
}

// The file compacted into the empty file `ziel` by one statement. What it leaves there when that
// fails goes with the work file.
void verdichtetSchreiben(const QString& datei, int flags, const QString& ziel, Verweiszweck zweck = Verweiszweck::Ersetzen)
{
    // The statement opens its target with the connection's file system.
    sqlite3* con = verbinden(datei, flags, durchDeskriptor(ziel), zweck);
    try {
        lesbarPruefen(con, datei);
        Anweisung a(con, QStringLiteral("VACUUM INTO ?1"));
        a.binden(1, QFileInfo(ziel).absoluteFilePath());
        try {
            a.schritt();
        } catch (const Fehler& f) {
            // SQLite names no file where it cannot make the copy: it is the target, and a folder
            // that is there but closed to this user is a missing right, not "nicht gefunden"
            if (f.nummer == 3024 || f.nummer == 3051) {
                const QByteArray ordner = QFile::encodeName(QFileInfo(ziel).absolutePath());
                const bool verschlossen = QFileInfo::exists(QFileInfo(ziel).absolutePath()) && ::access(ordner.constData(), W_OK) != 0;
                throw Fehler(verschlossen ? 3051 : f.nummer, ziel);
            }
            throw;
        }
        sqlite3_close_v2(std::exchange(con, nullptr));
    } catch (...) {
        sqlite3_close_v2(con);
        throw;
    }
}

void syncDatei(const QString& pfad, int flags = O_RDONLY)
{
    // A pipe under the name is not waited on (a file system syncs nothing of it anyway).
    const int fd = ::open(QFile::encodeName(pfad).constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    datei::schliessen(fd);
}

// Where a copy cannot be made: a file or folder this user may not write is a missing right, as
// the engine's other paths say it, anything else no valid path. SQLite keeps the error of its
// last try, which for a file it could not create is the read-only one ("not found").
Fehler kopierzielFehler(sqlite3* con, int rc, const QString& ziel)
{
    const int art = rc & 0xFF;
    if (art == SQLITE_PERM || art == SQLITE_READONLY || art == SQLITE_CANTOPEN) {
        const int e = con ? sqlite3_system_errno(con) : 0;
        const QByteArray ordner = QFile::encodeName(QFileInfo(ziel).absolutePath());
        if (art != SQLITE_CANTOPEN || e == EACCES || e == EPERM || e == EROFS || ::access(ordner.constData(), W_OK) != 0)
            return Fehler(3051, ziel);
    }
    return Fehler(3044, ziel);
}

// A copy of its own of `quelle` in the work file `ziel`, on disk before it takes its place. A
// second name of the same file would pass for a kept copy while every later posting changes it.
bool eigeneKopie(const QString& quelle, Arbeitsdatei& ziel)
{
    // The file that was checked: a link laid under its name since is not followed, nor a pipe
    // waited on, whose missing writer would hold the run for good and whose nothing would pass
    // for the copy.
    const int von = detail::eigeneDateiOeffnen(quelle);
    if (von < 0) return false;
    const int nach = ziel.fd();
    bool ok = nach >= 0;
    bool stueckweise = false;
    while (ok) {
        ssize_t n = stueckweise ? 0 : ::copy_file_range(von, nullptr, nach, nullptr, 1 << 30, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && !stueckweise && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)) {
            stueckweise = true;
            continue;
        }
        if (stueckweise) {
            char puffer[1 << 16];
            n = ::read(von, puffer, sizeof puffer);
            if (n < 0 && errno == EINTR) continue;
            for (ssize_t geschrieben = 0; n > 0 && geschrieben < n;) {
                const ssize_t w = ::write(nach, puffer + geschrieben, size_t(n - geschrieben));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    n = -1;
                    break;
                }
                geschrieben += w;
            }
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
    }
    if (ok) ok = ::fsync(nach) == 0;
    datei::schliessen(von);
    if (ok) rechteUebernehmen(quelle, ziel.pfad());
    return ok;
}

// The outermost transaction takes the write lock of a database at once (a booking reads before
// it writes, and a read transaction that meets another writer's commit cannot wait, only fail).
// Who waited while we held the file goes first, so that two workstations posting one booking
// after the other take turns instead of one starving the other.
void schreibtransaktionBeginnen(DatabaseImpl& d)
{
    const auto ende = Uhr::now() + std::chrono::milliseconds(g_wartezeit.load());
    Sperrdatei* s = d.sperren && d.sperren->gueltig() ? d.sperren.get() : nullptr;
    if (s) {
        const auto geduld = std::min(ende, Uhr::now() + std::chrono::milliseconds(250));
        while (s->andereWarten() && Uhr::now() < geduld) std::this_thread::sleep_for(std::chrono::microseconds(200));
        s->wartenAnmelden();
    }
    int rc = SQLITE_OK;
    for (;;) {
        // The busy handler waits while nothing is read; a cursor still reading makes SQLite
        // refuse at once, so we ask again ourselves.
        rc = sqlite3_exec(d.con, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if ((rc & 0xFF) != SQLITE_BUSY || Uhr::now() >= ende || g_aufgeben.load(std::memory_order_relaxed)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (s) s->wartenAbmelden();
    if ((rc & 0xFF) == SQLITE_BUSY) throw schreibsperreFehler(d.con);
    if (rc != SQLITE_OK) sqliteFehler(d.con, rc);
    if (s) s->schreibenMarkieren();
    d.schreibtransaktion = true;
}

// A failed COMMIT keeps the transaction for the caller's Rollback.
void schreibtransaktionBeenden(DatabaseImpl& d, bool festschreiben)
{
    if (festschreiben) d.ausfuehren(QStringLiteral("COMMIT"));
    d.schreibtransaktion = false;
    if (d.sperren) d.sperren->schreibenFreigeben();
    // An error of SQLite itself may have ended the transaction already.
    if (!festschreiben && !sqlite3_get_autocommit(d.con)) d.ausfuehren(QStringLiteral("ROLLBACK"));
}

} // namespace

bool detail::eigeneSchreibtransaktion(DatabaseImpl& d, const QString& savepoint)
{
    if (sqlite3_get_autocommit(d.con) && !d.nurLesen) {
        // Read first and write later, a statement could meet another workstation's commit in
        // between and could only fail, not wait.
        schreibtransaktionBeginnen(d);
        return true;
    }
    d.ausfuehren(QStringLiteral("SAVEPOINT ") + savepoint);
    return false;
}

void detail::eigeneSchreibtransaktionBeenden(DatabaseImpl& d, const QString& savepoint, bool eigene, bool festschreiben)
{
    if (!eigene) {
        if (!festschreiben) d.ausfuehren(QStringLiteral("ROLLBACK TO ") + savepoint);
        d.ausfuehren(QStringLiteral("RELEASE ") + savepoint);
        return;
    }
    if (!festschreiben) {
        schreibtransaktionBeenden(d, false);
        return;
    }
    try {
        schreibtransaktionBeenden(d, true);
    } catch (...) {
        // Not written (another workstation's readers kept the file too long): nothing of it stays.
        vb::weiterBeiFehler([&] { schreibtransaktionBeenden(d, false); });
        throw;
    }
}

void (*detail::ersetzenHaken)(int schritt) = nullptr;
void (*detail::journalHaken)(int blick) = nullptr;

namespace {

Fehler keineEigeneDatei(const QString& pfad, bool verweis, Verweiszweck zweck)
{
    return Fehler(3045,
                  QStringLiteral("Die Datei '") + QDir::toNativeSeparators(pfad)
                      + (verweis ? QStringLiteral("' ist ein Verweis auf eine andere Datei.") : QStringLiteral("' ist keine gewöhnliche Datei."))
                      + (zweck == Verweiszweck::Oeffnen
                             ? QStringLiteral(" Sie wird weder geöffnet noch kopiert, und es wird nichts durch sie hindurch gelesen oder "
                                              "geschrieben; es wurde nichts geändert.")
                             : QStringLiteral(" Sie wird weder komprimiert, repariert noch ersetzt, und es wird nichts durch sie hindurch "
                                              "geschrieben; es wurde nichts geändert.")),
                  true);
}

} // namespace

void detail::eigeneDateiPruefen(const QString& pfad, Verweiszweck zweck)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) throw Fehler(3024, pfad);
    if (S_ISREG(st.st_mode)) return;
    throw keineEigeneDatei(pfad, S_ISLNK(st.st_mode), zweck);
}

void detail::keinVerweis(const QString& pfad, Verweiszweck zweck)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode)) throw keineEigeneDatei(pfad, true, zweck);
}

namespace {

Fehler arbeitsdateiFehler(const QString& platz, int e)
{
    if (e == ENOSPC || e == EDQUOT) return Fehler(3026);
    if (e == EACCES || e == EPERM || e == EROFS) return Fehler(3051, platz);
    return Fehler(3044, platz);
}

} // namespace

Arbeitsdatei::Arbeitsdatei(const QString& platz, const QString& name) : m_platz(QFileInfo(platz).absoluteFilePath()), m_name(name)
{
    const QString ordner = QFileInfo(m_platz).absolutePath();
    if (durchDeskriptor(m_platz)) {
        // Already in a folder the run holds: the file is made there.
        m_ordnerFd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_ordnerFd < 0) throw arbeitsdateiFehler(platz, errno);
        m_pfad = ordner + QLatin1Char('/') + name;
        return;
    }
    m_ordner = std::make_unique<datei::Arbeitsordner>(ordner, QLatin1Char('.') + name + QLatin1Char('-'));
    if (!m_ordner->gueltig()) {
        const QByteArray o = QFile::encodeName(ordner);
        if (::access(o.constData(), W_OK) != 0) throw Fehler(3051, platz);
        throw Fehler(3045, m_ordner->fehler(), true);
    }
}

Arbeitsdatei::~Arbeitsdatei()
{
    if (m_fd >= 0) ::close(m_fd);
    if (m_ordnerFd < 0) return;
    // The file made in the run's own folder, with what SQLite laid beside it, once it did not
    // take its place; only while the name still names it.
    if (!m_abgelegt && m_fd >= 0) {
        const QByteArray n = QFile::encodeName(m_name);
        struct stat st {};
        if (::fstatat(m_ordnerFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
            ::unlinkat(m_ordnerFd, n.constData(), 0);
        for (const char* rest : {"-journal", "-wal", "-shm"}) ::unlinkat(m_ordnerFd, (n + rest).constData(), 0);
    }
    ::close(m_ordnerFd);
}

QString Arbeitsdatei::anlegen()
{
    if (m_ordner) {
        m_pfad = m_ordner->datei(m_name);
        m_fd = m_ordner->anlegen(m_name);
    } else {
        const QByteArray n = QFile::encodeName(m_name);
        const bool eigenerPlatz = m_name == QFileInfo(m_platz).fileName();
        // What a run of this folder cut short left under a work name; the place itself, when the
        // file is made right there, is never taken away.
        if (!eigenerPlatz) ::unlinkat(m_ordnerFd, n.constData(), 0);
        m_fd = ::openat(m_ordnerFd, n.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno == EEXIST) throw vergeben(m_platz);
    }
    if (m_fd < 0) throw arbeitsdateiFehler(m_platz, errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) throw arbeitsdateiFehler(m_platz, errno);
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    return m_pfad;
}

void Arbeitsdatei::pruefen()
{
    struct stat st {};
    bool eigen = false;
    if (m_ordner) {
        eigen = m_ordner->eigeneDatei(m_name);
    } else {
        eigen = ::fstatat(m_ordnerFd, QFile::encodeName(m_name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                && st.st_dev == m_dev && st.st_ino == m_ino;
    }
    if (eigen) return;
    throw Fehler(3045,
                 QStringLiteral("Die Arbeitsdatei '") + QDir::toNativeSeparators(m_pfad)
                     + QStringLiteral("' ist nicht mehr die Datei, die dieser Lauf angelegt hat. Sie wurde deshalb nicht übernommen; es "
                                      "wurde nichts ersetzt."),
                 true);
}

void Arbeitsdatei::gemeinsamMachen()
{
    if (m_fd >= 0) detail::gemeinsamMachen(m_fd, QFileInfo(m_platz).absolutePath());
}

void Arbeitsdatei::ersetzen()
{
    pruefen();
    const QString ziel = QFileInfo(m_platz).fileName();
    if (m_ordner) {
        m_ordner->ersetztVorhandenes();
        if (!m_ordner->hinausbewegen(m_name, ziel)) throw Fehler(3045, m_ordner->fehler(), true);
    } else if (::renameat(m_ordnerFd, QFile::encodeName(m_name).constData(), m_ordnerFd, QFile::encodeName(ziel).constData()) != 0) {
        throw Fehler(3045, m_platz);
    }
    m_abgelegt = true;
}

void Arbeitsdatei::neuAblegen()
{
    pruefen();
    const QString ziel = QFileInfo(m_platz).fileName();
    if (m_ordner) {
        if (!m_ordner->alsNeueHinausbewegen(m_name, ziel))
            throw Fehler(m_ordner->vergeben() ? 3204 : 3045, m_ordner->fehler(), true);
    } else if (m_name != ziel
               && ::renameat2(m_ordnerFd, QFile::encodeName(m_name).constData(), m_ordnerFd, QFile::encodeName(ziel).constData(),
                              RENAME_NOREPLACE)
                      != 0) {
        if (errno == EEXIST) throw vergeben(m_platz);
        throw Fehler(3045, m_platz);
    }
    m_abgelegt = true;
}

void detail::dateiErsetzen(const QString& datei, const QString& neu, const std::function<void()>& hineinlegen)
{
    auto schritt = [](int n) {
        if (ersetzenHaken) ersetzenHaken(n);
    };
    // The new file keeps what the office gave the old one, so that every workstation still writes it.
    rechteUebernehmen(datei, neu);
    // The new file reaches the disk before it can take the name.
    syncDatei(neu);
    schritt(1);
    // The old file's write-ahead log must not outlive it: under the name it would be replayed
    // into the new file. Checkpointed into the old file first, it is empty and goes with the
    // connection. Never through a link laid under the old name meanwhile: what it points at is
    // nobody's to write.
    {
        sqlite3* con = nullptr;
        // Reading first rolls back what a crashed writer left in a rollback journal.
        const QByteArray name = ohneVerweisName(datei);
        if (sqlite3_open_v2(name.constData(), &con, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfsFuer(name)) == SQLITE_OK)
            sqlite3_exec(con, "SELECT count(*) FROM sqlite_master; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(con);
    }
    schritt(2);
    // A damaged file may refuse the checkpoint; the new file was read through its log.
    QFile::remove(datei + QStringLiteral("-wal"));
    QFile::remove(datei + QStringLiteral("-shm"));
    QFile::remove(datei + QStringLiteral("-journal"));
    schritt(3);
    // One rename replaces the file: at every moment the name holds the old or the new file. Only
    // a file of the run's own takes the name: a link there is replaced, never followed.
    if (hineinlegen) {
        hineinlegen();
    } else {
        eigeneDateiPruefen(neu);
        if (::rename(QFile::encodeName(neu).constData(), QFile::encodeName(datei).constData()) != 0) throw Fehler(3045, datei);
    }
    schritt(4);
    syncDatei(QFileInfo(datei).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void Workspace::setWartezeit(int ms)
{
    g_wartezeit = std::max(0, ms);
}

int Workspace::wartezeit() const
{
    return g_wartezeit.load();
}

namespace {
FremdformatLeser& fremdformatLeser()
{
    static FremdformatLeser l;
    return l;
}
} // namespace

void setFremdformatLeser(FremdformatLeser leser) { fremdformatLeser() = std::move(leser); }

namespace {

// Whether the file under `pfad` begins as a file of ours; with `ohneVerweis` the file under the name
// itself, never what a link laid there meanwhile points at. Never opened beside the engine where
// the engine holds it (the open client, read again for the list of clients, or named as a link):
// such a file is ours, and a close of our own would drop the engine's locks on it. Nor is a pipe
// laid under the name waited on: the engine then names what lies there.
bool kopfEigen(const QString& pfad, bool ohneVerweis)
{
    const std::optional<QByteArray> kopf = datei::anfangLesen(pfad, 16, ohneVerweis);
    if (!kopf) {
        if (ohneVerweis && errno == ELOOP) keinVerweis(pfad, Verweiszweck::Oeffnen);
        return true;
    }
    return kopf->isEmpty() || datei::sqliteAnfang(*kopf);
}

} // namespace

bool eigenesFormat(const QString& pfad)
{
    return kopfEigen(pfad, false);
}

namespace {

bool walModus(sqlite3* con)
{
    Anweisung a(con, QStringLiteral("PRAGMA journal_mode"));
    return a.schritt() && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 0))) == QLatin1String("wal");
}

// The journal of a file opened for writing. On this computer's own disk the write-ahead log lets
// readers go on while another workstation writes; on a share it would break, as its index lives
// in memory that only the processes of one computer share, so there the rollback journal is
// kept. The mode is stored in the file: it is changed only by a workstation that has the file
// alone. A file in the log's mode that others still use stays so while they all sit on this
// computer; from another computer it cannot be opened until they have closed it.
void journalWaehlen(DatabaseImpl& d)
{
    const bool netz = d.sperren->ablage().netz;
    const Arbeitsplatz hier = Sperrdatei::dieserArbeitsplatz();
    // A workstation opening the file at this very moment has marked it open but not yet written
    // its place and names into the lock file: it is waited for as long as the opening itself
    // waits for the last user's closing, never taken for an unknown one keeping the log.
    const auto geduld = Uhr::now() + std::chrono::milliseconds(500);
    QString fremde;
    for (int blick = 0;; ++blick) {
        if (journalHaken) journalHaken(blick);
        d.rollbackJournal = !walModus(d.con);
        if (d.rollbackJournal == netz) return;
        if (!d.sperren->andereOffen()) {
            try {
                d.ausfuehren(netz ? QStringLiteral("PRAGMA journal_mode = DELETE") : QStringLiteral("PRAGMA journal_mode = WAL"));
            } catch (const Fehler&) {
                // Opened by another workstation just now: then as it is.
            }
            d.rollbackJournal = !walModus(d.con);
            if (d.rollbackJournal == netz) return;
        }
        if (d.rollbackJournal) return;
        const QList<Arbeitsplatz> andere = d.sperren->andere();
        fremde.clear();
        bool nurHier = true;
        bool unfertig = andere.isEmpty() && d.sperren->andereOffen();
        for (const Arbeitsplatz& a : andere) {
            if (a.rechner.isEmpty()) unfertig = true;
            if (a.rechner == hier.rechner) continue;
            nurHier = false;
            fremde += QStringLiteral(" Benutzer '") + a.benutzer + QStringLiteral("' an Rechner '") + a.rechner + QStringLiteral("',");
        }
        // An open that has no place in the lock file (one only for reading) cannot be placed.
        if (!unfertig && nurHier && !andere.isEmpty()) return;
        if (!unfertig || Uhr::now() >= geduld) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fremde.chop(1);
    throw Fehler(3045,
                 QStringLiteral("Die Datenbank '") + d.pfad
                     + QStringLiteral("' ist noch an einem anderen Arbeitsplatz geöffnet, der sie auf seiner eigenen Platte sieht und mit "
                                      "Schreibprotokoll (WAL) benutzt")
                     + (fremde.isEmpty() ? QString() : QStringLiteral(":") + fremde)
                     + QStringLiteral(". Über das Netz ist das nicht sicher. Bitte dort das Programm schließen; auf dem Rechner, dessen "
                                      "Platte die Daten hält, in TORVALA.INI im Abschnitt [AlleMandanten] \"DatenlaufwerkImNetz=1\" "
                                      "setzen."),
                 true);
}

} // namespace

Database Workspace::OpenDatabase(const QString& name, bool exklusiv, bool nurLesen, const QString&)
{
    return oeffnen(name, exklusiv, nurLesen, false);
}

Database Workspace::EigeneDateiOeffnen(const QString& name, bool exklusiv, bool nurLesen)
{
    return oeffnen(name, exklusiv, nurLesen, true);
}

Database Workspace::oeffnen(const QString& name, bool exklusiv, bool nurLesen, bool ohneVerweis)
{
    if (ohneVerweis) keinVerweis(name, Verweiszweck::Oeffnen);
    pfadPruefen(name);
    leerPruefen(name);
    // Only for reading: who opens a file to write never gets a copy that nothing reaches back from.
    if (nurLesen && fremdformatLeser() && !kopfEigen(name, ohneVerweis)) {
        const QString kopie = fremdformatLeser()(name);
        if (kopie.isEmpty() || !eigenesFormat(kopie)) throw Fehler(3049, name);
        return OpenDatabase(kopie, false, true);
    }
    auto d = std::make_shared<DatabaseImpl>();
    d->pfad = name;
    d->kanonisch = QFileInfo(name).canonicalFilePath();
    d->exklusiv = exklusiv;
    d->nurLesen = nurLesen;
    d->sperren = std::make_unique<Sperrdatei>(QFileInfo(name).absoluteFilePath(), nurLesen);
    if (!d->sperren->benutzbar(exklusiv)) throw d->sperren->fehler();
    if (!d->sperren->oeffnungSperren(exklusiv)) throw Fehler(exklusiv ? 3045 : 3051, name);
    d->con = verbinden(name, (nurLesen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (ohneVerweis ? SQLITE_OPEN_NOFOLLOW : 0), false,
                       Verweiszweck::Oeffnen, d->sperren.get());
    anweisungenAnmelden(d->con);
    try {
        lesbarPruefen(d->con, name);
        if (!nurLesen) journalWaehlen(*d);
    } catch (const Fehler& f) {
        d->schliessen();
        if (f.nummer == 3049) throw Fehler(3049, name);
        throw;
    }
    anmelden(d);
    return Database(d);
}

Database Workspace::CreateDatabase(const QString& name, const QString&)
{
    const QFileInfo fi(name);
    if (name.trimmed().isEmpty() || !fi.absoluteDir().exists()) throw Fehler(3044, name);
    if (fi.exists()) throw Fehler(3204);
    sqlite3* con = verbinden(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* f = nullptr;
    // The journal is chosen when it is opened, by where it lies.
    sqlite3_exec(con, "CREATE TABLE torvala_anlage(x); DROP TABLE torvala_anlage;", nullptr, nullptr, &f);
    if (f) sqlite3_free(f);
    sqlite3_close_v2(con);
    gemeinsamMachen(name);
    return OpenDatabase(name);
}

void Workspace::anmelden(const std::shared_ptr<DatabaseImpl>& d)
{
    m_datenbanken.removeIf([](const std::weak_ptr<DatabaseImpl>& w) { return w.expired(); });
    m_datenbanken << d;
}

void Workspace::abmelden(DatabaseImpl* d)
{
    m_datenbanken.removeIf([d](const std::weak_ptr<DatabaseImpl>& w) {
        auto p = w.lock();
        return !p || p.get() == d;
    });
}

QList<Database> Workspace::Databases() const
{
    QList<Database> l;
    for (const auto& w : m_datenbanken)
        if (auto p = w.lock(); p && p->con) l << Database(p);
    return l;
}

QList<Arbeitsplatz> Workspace::Arbeitsplaetze(const QString& datei) const
{
    const QString pfad = QFileInfo(datei).absoluteFilePath();
    if (!QFileInfo::exists(Sperrdatei::pfadFuer(pfad))) return {};
    Sperrdatei s(pfad, true);
    return s.andere();
}

void Workspace::BeginTrans()
{
    const int ebene = m_tiefe + 1;
    QList<std::shared_ptr<DatabaseImpl>> offen;
    for (const auto& w : m_datenbanken)
        if (auto p = w.lock(); p && p->con) offen << p;
    // Write locks in the order of the files, the same on every workstation, so that two of
    // them never wait for each other crosswise.
    if (ebene == 1)
        std::stable_sort(offen.begin(), offen.end(), [](const auto& a, const auto& b) { return a->kanonisch < b->kanonisch; });
    // One write lock per file: a second open of it in this process would wait for the first.
    QStringList schreibend;
    QList<std::shared_ptr<DatabaseImpl>> begonnen;
    try {
        for (const auto& p : offen) {
            p->laeufeAbschliessen();
            if (ebene == 1 && !p->nurLesen && !schreibend.contains(p->kanonisch)) {
                schreibtransaktionBeginnen(*p);
                schreibend << p->kanonisch;
            } else {
                p->ausfuehren(QStringLiteral("SAVEPOINT torvala_trans%1").arg(ebene));
            }
            p->savepoints << ebene;
            begonnen << p;
        }
    } catch (...) {
        for (const auto& p : begonnen) {
            p->savepoints.removeLast();
            vb::weiterBeiFehler([&] {
                if (p->schreibtransaktion && ebene == 1) {
                    schreibtransaktionBeenden(*p, false);
                } else {
                    p->ausfuehren(QStringLiteral("ROLLBACK TO torvala_trans%1").arg(ebene));
                    p->ausfuehren(QStringLiteral("RELEASE torvala_trans%1").arg(ebene));
                }
            });
        }
        throw;
    }
    m_tiefe = ebene;
}

void Workspace::CommitTrans()
{
    if (m_tiefe == 0) throw Fehler(3034);
    for (const auto& w : m_datenbanken) {
        auto p = w.lock();
        if (!p || !p->con || p->savepoints.isEmpty() || p->savepoints.last() != m_tiefe) continue;
        p->laeufeAbschliessen();
        if (m_tiefe == 1 && p->schreibtransaktion) schreibtransaktionBeenden(*p, true);
        else p->ausfuehren(QStringLiteral("RELEASE torvala_trans%1").arg(m_tiefe));
        p->savepoints.removeLast();
    }
    --m_tiefe;
}

void Workspace::Rollback()
{
    if (m_tiefe == 0) throw Fehler(3034);
    std::exception_ptr erster;
    for (const auto& w : m_datenbanken) {
        auto p = w.lock();
        if (!p || !p->con || p->savepoints.isEmpty() || p->savepoints.last() != m_tiefe) continue;
        p->savepoints.removeLast();
        try {
            p->laeufeAbschliessen();
            if (m_tiefe == 1 && p->schreibtransaktion) {
                schreibtransaktionBeenden(*p, false);
            } else {
                p->ausfuehren(QStringLiteral("ROLLBACK TO torvala_trans%1").arg(m_tiefe));
                p->ausfuehren(QStringLiteral("RELEASE torvala_trans%1").arg(m_tiefe));
            }
        } catch (...) {
            if (!erster) erster = std::current_exception();
        }
    }
    --m_tiefe;
    if (erster) std::rethrow_exception(erster);
}

void Workspace::CompactDatabase(const QString& quelle, const QString& ziel, const QString&, int)
{
    keinVerweis(quelle, Verweiszweck::Oeffnen);
    pfadPruefen(quelle);
    leerPruefen(quelle);
    const QFileInfo zi(ziel);
    if (ziel.trimmed().isEmpty() || !zi.absoluteDir().exists()) throw Fehler(3044, ziel);
    if (belegt(zi)) throw vergeben(zi.absoluteFilePath());
    // A user like any other, so that nobody replaces the file while it is copied.
    Sperrdatei sperre(QFileInfo(quelle).absoluteFilePath(), true);
    if (!sperre.benutzbar()) throw sperre.fehler();
    if (!sperre.oeffnungSperren(false)) throw Fehler(3051, quelle);
    if (!durchDeskriptor(ziel)) datei::ResteEntfernen(zi.absolutePath(), QLatin1Char('.') + zi.fileName() + QLatin1Char('-'), true);
    Arbeitsdatei arbeit(ziel, zi.fileName());
    verdichtetSchreiben(quelle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, arbeit.anlegen(), Verweiszweck::Oeffnen);
    arbeit.pruefen();
    arbeit.gemeinsamMachen();
    arbeit.neuAblegen();
}

void Workspace::KopieErstellen(const QString& quelle, const QString& ziel)
{
    keinVerweis(quelle, Verweiszweck::Oeffnen);
    pfadPruefen(quelle);
    leerPruefen(quelle);
    const QFileInfo zi(ziel);
    if (ziel.trimmed().isEmpty() || !zi.absoluteDir().exists()) throw Fehler(3044, ziel);
    if (belegt(zi)) throw vergeben(zi.absoluteFilePath());
    Sperrdatei sperre(QFileInfo(quelle).absoluteFilePath(), true);
    if (!sperre.benutzbar()) throw sperre.fehler();
    if (!sperre.oeffnungSperren(false)) throw Fehler(3051, quelle);
    if (!durchDeskriptor(ziel)) datei::ResteEntfernen(zi.absolutePath(), QLatin1Char('.') + zi.fileName() + QLatin1Char('-'), true);
    Arbeitsdatei arbeit(ziel, zi.fileName());
    const QString pfad = arbeit.anlegen();
    sqlite3* con = verbinden(quelle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, false, Verweiszweck::Oeffnen);
    sqlite3* neu = nullptr;
    try {
        lesbarPruefen(con, quelle);
        const QByteArray zielName = QFile::encodeName(pfad);
        if (const int rc = sqlite3_open_v2(zielName.constData(), &neu, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfsFuer(zielName));
            rc != SQLITE_OK)
            throw kopierzielFehler(neu, rc, ziel);
        // Pages as they are, in one read of the source: no index is rebuilt, and a writer on
        // another workstation waits no longer than the copying of the pages.
        sqlite3_backup* b = sqlite3_backup_init(neu, "main", con, "main");
        if (!b) throw kopierzielFehler(neu, sqlite3_errcode(neu), ziel);
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        auto fehler = [&](int rc) {
            if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return Fehler(3045, quelle);
            if ((rc & 0xFF) == SQLITE_FULL) return Fehler(3026);
            if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) return Fehler(3049, quelle);
            return kopierzielFehler(neu, rc, ziel);
        };
        if (rc != SQLITE_DONE) throw fehler(rc);
        // The pages carry the source's mark for a write-ahead log; a copy is a file of its own,
        // and reading it (a restore's check) must lay no log beside it.
        if (const int r = sqlite3_exec(neu, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr); r != SQLITE_OK) throw fehler(r);
        sqlite3_close_v2(std::exchange(neu, nullptr));
        sqlite3_close_v2(std::exchange(con, nullptr));
    } catch (...) {
        sqlite3_close_v2(neu);
        sqlite3_close_v2(con);
        throw;
    }
    arbeit.pruefen();
    arbeit.gemeinsamMachen();
    arbeit.neuAblegen();
}

void Workspace::KomprimierenAnOrt(const QString& datei, const QString& temp, const QString&, int)
{
    pfadPruefen(datei);
    leerPruefen(datei);
    const QFileInfo ti(temp);
    if (temp.trimmed().isEmpty() || !ti.absoluteDir().exists()) throw Fehler(3044, temp);
    detail::eigeneDateiPruefen(datei);
    const QString pfad = QFileInfo(datei).absoluteFilePath();
    Sperrdatei sperre(pfad);
    if (!sperre.benutzbar(true)) throw sperre.fehler();
    if (!sperre.oeffnungSperren(true)) throw Fehler(3196, datei);
    // What a compaction of the file cut short left: the file is held alone, so none is running.
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(temp + rest);
    if (!durchDeskriptor(pfad))
        datei::ResteEntfernen(QFileInfo(pfad).absolutePath(), QLatin1Char('.') + ti.fileName() + QLatin1Char('-'), false);
    Arbeitsdatei arbeit(pfad, ti.fileName());
    verdichtetSchreiben(datei, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, arbeit.anlegen());
    arbeit.pruefen();
    dateiErsetzen(pfad, arbeit.pfad(), [&arbeit] { arbeit.ersetzen(); });
}

void Workspace::ErsetzenUndBehalten(const QString& datei, const QString& neu, const QString& behalten)
{
    pfadPruefen(datei);
    pfadPruefen(neu);
    leerPruefen(neu);
    const QString alt = QFileInfo(datei).absoluteFilePath();
    const QString kopie = QFileInfo(behalten).absoluteFilePath();
    if (belegt(QFileInfo(kopie))) throw Fehler(3012, behalten);
    detail::eigeneDateiPruefen(datei);
    detail::eigeneDateiPruefen(neu);
    Sperrdatei sperre(alt);
    if (!sperre.benutzbar(true)) throw sperre.fehler();
    if (!sperre.oeffnungSperren(true)) throw Fehler(3196, datei);
    {
        // Reading a file marked for a write-ahead log makes SQLite lay its log and index beside
        // it; they are not part of the new file and must not stay behind under its work name.
        QStringList neben;
        for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (!QFileInfo::exists(neu + rest)) neben << neu + rest;
        auto aufraeumen = [&] {
            for (const QString& n : std::as_const(neben)) QFile::remove(n);
        };
        sqlite3* con = verbinden(neu, SQLITE_OPEN_READONLY);
        try {
            lesbarPruefen(con, neu);
        } catch (...) {
            sqlite3_close_v2(con);
            aufraeumen();
            throw;
        }
        sqlite3_close_v2(con);
        aufraeumen();
    }
    // The old file is complete in itself before it takes its second name.
    {
        sqlite3* con = nullptr;
        // Reading first rolls back what a crashed writer left in a rollback journal.
        const QByteArray name = ohneVerweisName(alt);
        if (sqlite3_open_v2(name.constData(), &con, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfsFuer(name)) == SQLITE_OK)
            sqlite3_exec(con, "SELECT count(*) FROM sqlite_master; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(con);
    }
    // Kept under a name of its own that nobody else's file or link may hold.
    struct stat behaltenStat {};
    {
        Arbeitsdatei behalt(kopie, QFileInfo(kopie).fileName());
        behalt.anlegen();
        if (!eigeneKopie(alt, behalt)) throw Fehler(3045, behalten);
        behalt.pruefen();
        if (::fstat(behalt.fd(), &behaltenStat) != 0) throw Fehler(3045, behalten);
        behalt.neuAblegen();
    }
    try {
        dateiErsetzen(alt, QFileInfo(neu).absoluteFilePath());
    } catch (...) {
        // The kept copy goes again, as long as its name still names it.
        struct stat st {};
        const QByteArray k = QFile::encodeName(kopie);
        if (::lstat(k.constData(), &st) == 0 && st.st_dev == behaltenStat.st_dev && st.st_ino == behaltenStat.st_ino) ::unlink(k.constData());
        throw;
    }
}

sqlite3* detail::programmVerbindung(const QString& pfad, int flags)
{
    return verbinden(pfad, flags);
}

} // namespace db
