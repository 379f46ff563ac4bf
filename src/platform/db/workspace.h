#pragma once
// The one workspace: opens databases and owns the transactions over all of them.
//
// BeginTrans/CommitTrans/Rollback nest: each level is a savepoint in every database the
// workspace has open, so a Rollback undoes only the writes since its own BeginTrans and the
// outermost Rollback undoes everything.
//
// Several processes: a database opened shared runs in WAL mode (readers never wait); a writer
// waits briefly for another writer, then fails with 3260. An exclusive open refuses the others
// (3045/3051) and is refused while others have the file open.
#include <QString>
#include <QList>

#include "platform/db/database.h"

namespace db {

class Workspace {
public:
    // options of the old call: exclusive (NOMULTI) and read-only. connect is ignored
    // (";pwd=" and the like have no meaning for our files).
    // 3024 missing file, 3044 invalid path, 3051 held exclusively by another process,
    // 3049 damaged or not a database.
    Database OpenDatabase(const QString& name, bool exklusiv = false, bool nurLesen = false,
                          const QString& connect = QString());
    // A new, empty database file; 3204-like refusal (3012) when the file exists.
    Database CreateDatabase(const QString& name, const QString& locale = QString());

    void BeginTrans();
    void CommitTrans();     // 3034 without BeginTrans
    void Rollback();        // 3034 without BeginTrans
    int transaktionsTiefe() const { return m_tiefe; }

    // Copies source into a new file destination (which must not exist) through VACUUM INTO,
    // consistent even while others write. locale and options are accepted for the old calls.
    void CompactDatabase(const QString& quelle, const QString& ziel, const QString& locale = QString(),
                         int optionen = 0);
    // Keeps every row that can still be read and leaves a sound file under the same name.
    void RepairDatabase(const QString& datei);

    QList<Database> Databases() const;

    // Called by Database when it opens and closes.
    void anmelden(const std::shared_ptr<detail::DatabaseImpl>& db);
    void abmelden(detail::DatabaseImpl* db);

private:
    int m_tiefe = 0;
    QList<std::weak_ptr<detail::DatabaseImpl>> m_datenbanken;
};

// DBEngine.Workspaces(0)
Workspace& workspace();

// DBEngine's own calls.
inline void CompactDatabase(const QString& quelle, const QString& ziel, const QString& locale = QString(),
                            int optionen = 0)
{
    workspace().CompactDatabase(quelle, ziel, locale, optionen);
}
inline void RepairDatabase(const QString& datei) { workspace().RepairDatabase(datei); }
// DBEngine.Idle dbFreeLocks: SQLite holds no read locks between statements; nothing to free.
inline void Idle(int aktion = dbFreeLocks) { (void)aktion; }

} // namespace db
