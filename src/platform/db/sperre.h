#pragma once
// Locks between processes: byte-range locks on the companion file "<name>.ldb" (".LDB" beside
// a ".MDB") next to the database. They belong to the open file, so they die with their process.
// Byte 0 marks an open (shared: read lock, exclusive: write lock); record locks sit at offsets
// derived from table and row. Only this file talks to the operating system.
//
// Every open also takes one of 255 places: a lock on its place byte, and at place * 64 the
// machine's and the user's name (32 bytes each), so that a refusal can name the other
// workstation. A place holding the write transaction locks its writer byte as well.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/db/arbeitsplatz.h"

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

    // The write transaction of this open: marked while held, so that others can name us.
    void schreibenMarkieren();
    void schreibenFreigeben();
    // A writer waiting for its turn announces itself; one that has just had its turn lets it
    // go first.
    void wartenAnmelden();
    void wartenAbmelden();
    bool andereWarten();

    // The other opens of the file (not this one), and the one holding the write transaction.
    QList<Arbeitsplatz> andere();
    std::optional<Arbeitsplatz> schreiber();
    // Who most likely holds what stopped us; unknown: user "?" on machine "". The write lock:
    // the marked writer, else the only other open. A record lock: the only other open.
    Arbeitsplatz schreibsperreHalter();
    Arbeitsplatz satzsperreHalter();

    // This machine and its user, as other workstations see them.
    static Arbeitsplatz dieserArbeitsplatz();

    static QString pfadFuer(const QString& datenbankPfad);

private:
    void platzBelegen();
    bool sperren(qint64 offset, bool exklusiv);
    bool nochDieDatei() const;
    void freigeben(qint64 offset);
    static qint64 satzOffset(const QString& tabelle, qint64 rowid);
    int m_fd = -1;
    int m_platz = -1;
    QString m_pfad;
};

} // namespace db::detail
