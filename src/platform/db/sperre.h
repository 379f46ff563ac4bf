#pragma once
// Locks between processes: byte-range locks on the companion file "<name>.ldb" (".LDB" beside
// a ".MDB") next to the database. They belong to the open file, so they die with their process.
// Byte 0 marks an open (shared: read lock, exclusive: write lock); record locks sit at offsets
// derived from table and row. Only this file talks to the operating system.
//
// Every open also takes one of 255 places: a lock on its place byte, and at place * 64 the
// machine's and the user's name (32 bytes each), so that a refusal can name the other
// workstation. A place holding the write transaction locks its writer byte as well.
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/db/ablage.h"
#include "platform/db/arbeitsplatz.h"
#include "platform/db/fehler.h"

namespace db::detail {

class Sperrdatei {
public:
    // Opens (creates) the companion file of a database file. An open only for reading makes do
    // with reading it (the file of another user who may not share it for writing).
    explicit Sperrdatei(const QString& datenbankPfad, bool nurLesen = false);
    ~Sperrdatei();
    Sperrdatei(const Sperrdatei&) = delete;
    Sperrdatei& operator=(const Sperrdatei&) = delete;

    bool gueltig() const { return m_fd >= 0; }
    // Whether the locks an open needs can be taken at all. A lock file that cannot be opened
    // for writing refuses every lock instead of granting it: another workstation would not see
    // them. Only an open for reading in a folder where no lock file exists and none can be made
    // (a read-only medium) goes without locks, as nobody can write there. On a share whose
    // locks stay on this computer, nothing but reading is possible.
    bool benutzbar(bool exklusiv = false) const;
    // For an open that cannot use the lock file: 3051 naming it, or 3050 saying what to change
    // on the share.
    Fehler fehler() const;
    const Ablage& ablage() const { return m_ablage; }
    // Whether another open of the file (shared or exclusive, with or without a place) exists.
    bool andereOffen() const;
    // Non-blocking; false when another holder conflicts or the lock cannot be taken.
    bool oeffnungSperren(bool exklusiv);
    // A record lock belongs to this open, which may hold it for several changes at once (two
    // recordsets on one row): it is freed with the last of them.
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
    // Who holds what stopped us; unknown: user "?" on machine "". The write lock: the marked
    // writer (waited for a moment), else the only other open. A record lock: the open that holds
    // that row, else the only other open.
    Arbeitsplatz schreibsperreHalter();
    Arbeitsplatz satzsperreHalter(const QString& tabelle = QString(), qint64 rowid = 0);

    // This machine and its user, as other workstations see them.
    static Arbeitsplatz dieserArbeitsplatz();

    static QString pfadFuer(const QString& datenbankPfad);

private:
    void oeffnen();
    void platzBelegen();
    bool sperren(qint64 offset, bool exklusiv);
    bool nochDieDatei() const;
    bool ganzeDateiGesperrt(bool exklusiv) const;
    void freigeben(qint64 offset);
    static qint64 satzOffset(const QString& tabelle, qint64 rowid);
    int m_fd = -1;
    int m_platz = -1;
    QHash<qint64, int> m_satzHalter;   // record lock offset → changes of this open holding it
    bool m_nurLesen = false;
    bool m_nurLesendOffen = false;
    bool m_ohneDatei = false;
    bool m_keineDatei = false;   // a link or no file of its own under the lock file's name
    Ablage m_ablage;
    QString m_pfad;
    QString m_datenbank;
};

} // namespace db::detail
