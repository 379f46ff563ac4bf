#include "platform/db/integritaet.h"

#include "platform/db/intern.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace db {

void ganzPruefen(const QString& datei, const QString& name)
{
    const QString wer = name.isEmpty() ? datei : name;
    const QFileInfo fi(datei);
    if (!fi.exists()) throw Fehler(3024, wer);
    if (fi.isDir() || fi.size() == 0) throw Fehler(3049, wer);
    // A file marked for a write-ahead log gets its log and index laid beside it when read; they
    // are not ours to leave.
    QStringList neben;
    for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (!QFileInfo::exists(datei + rest)) neben << datei + rest;
    auto aufraeumen = [&] {
        for (const QString& n : std::as_const(neben)) QFile::remove(n);
    };
    sqlite3* con = nullptr;
    int rc = SQLITE_OK;
    QByteArray antwort;
    try {
        // The program's own connection: the indexes are sorted by its collation, which a bare
        // connection lacks, and the check would fail on every sound file.
        con = detail::programmVerbindung(datei, SQLITE_OPEN_READONLY);
        // The check looks up every row in each of its indexes: pages read through a map and a
        // large cache instead of one read each time.
        sqlite3_exec(con, "PRAGMA mmap_size = 1073741824; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(con, "PRAGMA integrity_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) antwort = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    } catch (const Fehler& f) {
        sqlite3_close_v2(con);
        aufraeumen();
        if (f.nummer == 3049) throw Fehler(3049, wer);
        throw;
    }
    const int e = con ? sqlite3_system_errno(con) : 0;
    sqlite3_close_v2(con);
    aufraeumen();
    if (rc == SQLITE_ROW && antwort == "ok") return;
    if ((rc & 0xFF) == SQLITE_FULL || ((rc & 0xFF) == SQLITE_IOERR && (e == ENOSPC || e == EDQUOT))) throw Fehler(3026);
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) throw Fehler(3045, wer);
    throw Fehler(3049, wer);
}

} // namespace db
