#pragma once
// Locks between processes: byte-range locks on the companion file "<name>.ldb" (".LDB" beside
// a ".MDB") next to the database. They belong to the open file, so they die with their process.
// Byte 0 marks an open (shared: read lock, exclusive: write lock); record locks sit at offsets
// derived from table and row. Only this file talks to the operating system.
#include <QString>
#include <QtGlobal>

namespace db::detail {

class Sperrdatei {
public:
    // Opens (creates) the companion file of a database file; false when that is impossible
    // (read-only folder): then no locks are held or checked.
    explicit Sperrdatei(const QString& datenbankPfad);
    ~Sperrdatei();
    Sperrdatei(const Sperrdatei&) = delete;
    Sperrdatei& operator=(const Sperrdatei&) = delete;

    bool gueltig() const { return m_fd >= 0; }
    // Non-blocking; false when another holder conflicts.
    bool oeffnungSperren(bool exklusiv);
    bool satzSperren(const QString& tabelle, qint64 rowid);
    void satzFreigeben(const QString& tabelle, qint64 rowid);
    // Whether another holder has the record locked.
    bool satzFrei(const QString& tabelle, qint64 rowid);
    // Whether another holder has any record locked: one question before a statement that may
    // change many rows.
    bool fremdeSatzsperren();

    static QString pfadFuer(const QString& datenbankPfad);

private:
    bool sperren(qint64 offset, bool exklusiv);
    bool nochDieDatei() const;
    void freigeben(qint64 offset);
    static qint64 satzOffset(const QString& tabelle, qint64 rowid);
    int m_fd = -1;
    QString m_pfad;
};

} // namespace db::detail
