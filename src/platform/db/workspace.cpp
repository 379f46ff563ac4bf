#include "platform/db/workspace.h"
#include "platform/db/intern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

using namespace detail;

Workspace& workspace()
{
    static Workspace w;
    return w;
}

namespace {

void pfadPruefen(const QString& name)
{
    if (name.trimmed().isEmpty()) throw Fehler(3044, name);
    const QFileInfo fi(name);
    if (!fi.absoluteDir().exists()) throw Fehler(3044, name);
    if (!fi.exists()) throw Fehler(3024, name);
    if (fi.isDir()) throw Fehler(3049, name);
}

sqlite3* verbinden(const QString& pfad, int flags)
{
    sqlite3* con = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &con, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int erw = con ? sqlite3_extended_errcode(con) : rc;
        if (con) sqlite3_close_v2(con);
        if ((erw & 0xFF) == SQLITE_NOTADB || (erw & 0xFF) == SQLITE_CORRUPT) throw Fehler(3049, pfad);
        throw Fehler(3024, pfad);
    }
    sqlite3_extended_result_codes(con, 1);
    sqlite3_busy_timeout(con, 2000);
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
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) throw Fehler(3045, name);
    throw Fehler(3049, name);
}

} // namespace

Database Workspace::OpenDatabase(const QString& name, bool exklusiv, bool nurLesen, const QString&)
{
    pfadPruefen(name);
    auto d = std::make_shared<DatabaseImpl>();
    d->pfad = name;
    d->exklusiv = exklusiv;
    d->nurLesen = nurLesen;
    d->sperren = std::make_unique<Sperrdatei>(QFileInfo(name).absoluteFilePath());
    if (!d->sperren->oeffnungSperren(exklusiv)) throw Fehler(exklusiv ? 3045 : 3051, name);
    d->con = verbinden(name, nurLesen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    try {
        lesbarPruefen(d->con, name);
        if (!nurLesen) {
            Anweisung a(d->con, QStringLiteral("PRAGMA journal_mode"));
            const bool wal = a.schritt()
                && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 0))) == QLatin1String("wal");
            a.zuruecksetzen();
            if (!wal) d->ausfuehren(QStringLiteral("PRAGMA journal_mode = WAL"));
        }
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
    sqlite3_exec(con, "PRAGMA journal_mode = WAL; CREATE TABLE torvala_anlage(x); DROP TABLE torvala_anlage;", nullptr,
                 nullptr, &f);
    if (f) sqlite3_free(f);
    sqlite3_close_v2(con);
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

void Workspace::BeginTrans()
{
    ++m_tiefe;
    for (const auto& w : m_datenbanken) {
        auto p = w.lock();
        if (!p || !p->con) continue;
        p->laeufeAbschliessen();
        p->ausfuehren(QStringLiteral("SAVEPOINT torvala_trans%1").arg(m_tiefe));
        p->savepoints << m_tiefe;
    }
}

void Workspace::CommitTrans()
{
    if (m_tiefe == 0) throw Fehler(3034);
    for (const auto& w : m_datenbanken) {
        auto p = w.lock();
        if (!p || !p->con || p->savepoints.isEmpty() || p->savepoints.last() != m_tiefe) continue;
        p->laeufeAbschliessen();
        p->ausfuehren(QStringLiteral("RELEASE torvala_trans%1").arg(m_tiefe));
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
            p->ausfuehren(QStringLiteral("ROLLBACK TO torvala_trans%1").arg(m_tiefe));
            p->ausfuehren(QStringLiteral("RELEASE torvala_trans%1").arg(m_tiefe));
        } catch (...) {
            if (!erster) erster = std::current_exception();
        }
    }
    --m_tiefe;
    if (erster) std::rethrow_exception(erster);
}

void Workspace::CompactDatabase(const QString& quelle, const QString& ziel, const QString&, int)
{
    pfadPruefen(quelle);
    const QFileInfo zi(ziel);
    if (ziel.trimmed().isEmpty() || !zi.absoluteDir().exists()) throw Fehler(3044, ziel);
    if (zi.exists()) throw Fehler(3204);
    sqlite3* con = verbinden(quelle, SQLITE_OPEN_READONLY);
    try {
        lesbarPruefen(con, quelle);
        Anweisung a(con, QStringLiteral("VACUUM INTO ?1"));
        a.binden(1, zi.absoluteFilePath());
        a.schritt();
    } catch (...) {
        sqlite3_close_v2(con);
        QFile::remove(ziel);
        throw;
    }
    sqlite3_close_v2(con);
}


} // namespace db
