#pragma once
// Database: one open client file (an SQLite file) and its connection.
//
// Ownership: Database is a handle; copies share the one connection. It stays open until Close()
// or until the last handle and the last recordset over it are gone. Open it through
// db::workspace().OpenDatabase(…), which ties it into the workspace's transactions.
//
// Every SQL text is in the Jet dialect and is translated before SQLite sees it.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"

struct sqlite3;

namespace db {

namespace detail { struct DatabaseImpl; }

// One state of a database's rows as this connection sees it: equal for two moments between which
// no row was changed, neither through this connection nor by any other one committing to the
// file. What a reader keeps of the rows may serve as long as the state stays the same.
struct Datenstand {
    quint64 verbindung = 0;   // which connection: a count of opens, never reused
    qint64 version = -1;      // the engine's data version: moves with other connections' commits
    qint64 aenderungen = -1;  // rows this connection has changed since it was opened
    // Equal states; a state taken inside an open transaction, or of no open database, equals none.
    bool gleich(const Datenstand& o) const
    {
        return verbindung != 0 && verbindung == o.verbindung && version == o.version && aenderungen == o.aenderungen;
    }
};

// The first row of a SELECT as Database::ersteZeile reads it.
struct ErsteZeile {
    bool vorhanden = false;    // false: the query returned no row
    QStringList namen;         // the columns' names as a recordset's fields have them
    QList<QVariant> werte;     // their values, converted as a recordset's fields convert them
    // By name, without case; empty without a row, 3265 where no column has the name.
    QVariant wert(const QString& name) const;
};

class Database {
public:
    Database();
    explicit Database(std::shared_ptr<detail::DatabaseImpl> impl);

    bool isNothing() const { return !m_impl; }
    explicit operator bool() const { return m_impl != nullptr; }
    bool operator==(const Database& o) const { return m_impl == o.m_impl; }

    QString Name() const;       // the file path as opened
    bool Updatable() const;     // false when opened read-only or when the file may not be written
    bool exklusiv() const;

    // An action query (INSERT, UPDATE, DELETE, SELECT … INTO, DDL). A failing statement leaves no
    // change behind and throws, with or without dbFailOnError (3022, 3163, 3260 for a row another
    // user holds locked, 3065 for a SELECT …).
    void Execute(const QString& sql, int optionen = 0);
    int RecordsAffected() const;

    // source: a table name or a SELECT. typ 0 means dbOpenTable for a table name, else dynaset.
    // lockEdit: dbPessimistic, dbOptimistic (default) or dbReadOnly.
    Recordset OpenRecordset(const QString& quelle, int typ = 0, int optionen = 0, int lockEdit = 0);

    // The first row of a SELECT, read once and let go: for a sum or a count, where setting up a
    // recordset costs more than the read. Errors as OpenRecordset's.
    ErsteZeile ersteZeile(const QString& select);

    TableDefCollection TableDefs() const;

    // The state of the rows now (see Datenstand); one light statement, no rows read.
    Datenstand datenstand() const;

    // Frees read locks of idle cursors (dbFreeLocks); nothing to do over SQLite.
    void Idle(int aktion = 0);
    void Close();
    bool isOpen() const;

    // For the translator's helpers and the benchmark: the connection itself.
    sqlite3* sqliteHandle() const;

    detail::DatabaseImpl* impl() const { return m_impl.get(); }
    std::shared_ptr<detail::DatabaseImpl> implShared() const { return m_impl; }

private:
    std::shared_ptr<detail::DatabaseImpl> m_impl;
};

// While one lives, the database's structure is read once and taken as it is: the engine no longer
// asks SQLite before every query whether another connection changed it. Changes made through
// this database (DDL, TableDefs) are still seen at once. For a run of many queries (and within one
// query's set-up) over a file whose structure nobody else changes meanwhile. Nests.
class SchemaBehalten {
public:
    explicit SchemaBehalten(const Database& datenbank);
    ~SchemaBehalten();
    SchemaBehalten(const SchemaBehalten&) = delete;
    SchemaBehalten& operator=(const SchemaBehalten&) = delete;

private:
    std::shared_ptr<detail::DatabaseImpl> m_impl;
};

// While one lives, the reads through the database see one state of the file: the file's read lock
// is taken once for all of them instead of once per statement, and the structure is looked at
// once. For a short run of reads (a balance: its opening value, month sums and rows); nothing is
// written through the database meanwhile. Nests; inside a transaction it only holds the structure.
class Lesestand {
public:
    explicit Lesestand(const Database& datenbank);
    ~Lesestand();
    Lesestand(const Lesestand&) = delete;
    Lesestand& operator=(const Lesestand&) = delete;

private:
    std::shared_ptr<detail::DatabaseImpl> m_impl;
    bool m_eigen = false;   // began the read transaction and ends it
};

} // namespace db
