#pragma once
// The one workspace: opens databases and owns the transactions over all of them.
//
// BeginTrans/CommitTrans/Rollback nest: each level is a savepoint in every database the
// workspace has open, so a Rollback undoes only the writes since its own BeginTrans and the
// outermost Rollback undoes everything.
//
// Several processes: a database opened shared runs in WAL mode (readers never wait). The
// outermost BeginTrans takes the write lock of every database open for writing, waiting up to
// wartezeit() for another workstation's transaction, then fails with 3260 naming it. An
// exclusive open refuses the others (3045/3051) and is refused while others have the file open.
#include <QString>
#include <QList>
#include <chrono>
#include <optional>
#include <functional>

#include "platform/db/arbeitsplatz.h"
#include "platform/db/database.h"

namespace db {

// Files of another database format (the sibling programs' old files) go to this reader, which
// answers the path of a copy in the engine's format or throws (3049 for a file it cannot read).
// Without a reader such files fail as any file that is not a database.
using FremdformatLeser = std::function<QString(const QString& pfad)>;
void setFremdformatLeser(FremdformatLeser leser);
// True when the file starts as the engine's own files do (or is empty or unreadable, which the
// engine reports itself). A file the engine of this process holds is its own, and is not opened.
bool eigenesFormat(const QString& pfad);

class Workspace {
public:
    // options of the old call: exclusive (NOMULTI) and read-only. connect is ignored
    // (";pwd=" and the like have no meaning for our files).
    // 3024 missing file, 3044 invalid path, 3051 held exclusively by another process,
    // 3049 damaged or not a database. A file of another format, opened read-only, is opened as
    // the copy the FremdformatLeser gives.
    Database OpenDatabase(const QString& name, bool exklusiv = false, bool nurLesen = false,
                          const QString& connect = QString());
    // The same for a file that must be a file of its own under its name, as a client file in the
    // data folder, which the whole office may write: a link under that name (not in the folder's
    // path, which may be the user's own way to the data) is refused (3045 saying so) and never
    // followed, nor is one laid there after the look, nor one under the names of the file's
    // journal and log. Nothing is then read or written where it points.
    Database EigeneDateiOeffnen(const QString& name, bool exklusiv = false, bool nurLesen = false);
    // A new, empty database file; 3204-like refusal (3012) when the file exists.
    Database CreateDatabase(const QString& name, const QString& locale = QString());

    void BeginTrans();      // 3260 when another workstation keeps the write lock too long
    void CommitTrans();     // 3034 without BeginTrans
    void Rollback();        // 3034 without BeginTrans
    int transaktionsTiefe() const { return m_tiefe; }

    // The files below are made where others may write (the data folder, "Archiv"): each is made
    // anew and exclusively, never through a link, in a work folder of its own beside its place
    // (or right there when the place lies in a folder the caller holds by its descriptor), and
    // takes its place only while it is still the regular file made. A file to be compacted,
    // repaired or replaced must be a regular file itself, no link (3045 saying so).

    // A copy's source is a file of its own as EigeneDateiOeffnen takes it: never what a link under
    // its name points at, which would be laid where others read it.

    // Copies source into a new file destination (which must not exist) through VACUUM INTO,
    // consistent even while others write. locale and options are accepted for the old calls.
    // 3204 when the name is taken, also by a link laid there meanwhile.
    void CompactDatabase(const QString& quelle, const QString& ziel, const QString& locale = QString(),
                         int optionen = 0);
    // Copies source page by page into a new file destination (which must not exist), consistent
    // even while others write, without compacting it: much faster than CompactDatabase for a
    // copy that is packed anyway. 3204 as above.
    void KopieErstellen(const QString& quelle, const QString& ziel);
    // Compacts a file in place through a work file named as `temp`. Holds the file alone
    // throughout (3196 while another workstation has it open) and replaces it in one step, so
    // that a crash at any moment leaves the old or the compacted file under its name.
    void KomprimierenAnOrt(const QString& datei, const QString& temp, const QString& locale = QString(),
                           int optionen = 0);
    // Keeps every row that can still be read and leaves a sound file under the same name; the
    // same hold and replacement as KomprimierenAnOrt.
    void RepairDatabase(const QString& datei);
    // Puts the closed database file `neu` (a regular file of the caller's, best in its own work
    // folder) in place of `datei` and keeps the replaced file under the new name `behalten`,
    // made as above (3012 when taken). `neu` must read as a database (3049). Holds `datei` alone
    // throughout (3196 while another workstation has it open); at every moment `datei` names the
    // old or the new file, and a failure leaves the old one in place.
    void ErsetzenUndBehalten(const QString& datei, const QString& neu, const QString& behalten);

    // How long a writer waits for another workstation's write lock before it gives up.
    static constexpr int kWartezeitVorgabe = 20000;
    void setWartezeit(int ms);
    int wartezeit() const;
    // How long a look at a file waits while a KurzesWarten lives: long enough for another
    // workstation's write being committed, far short of a writer's wait.
    static constexpr int kKurzeWartezeit = 1000;

    QList<Database> Databases() const;

    // The workstations that have the file open through the engine, this one's opens included.
    QList<Arbeitsplatz> Arbeitsplaetze(const QString& datei) const;

    // Called by Database when it opens and closes.
    void anmelden(const std::shared_ptr<detail::DatabaseImpl>& db);
    void abmelden(detail::DatabaseImpl* db);

private:
    Database oeffnen(const QString& name, bool exklusiv, bool nurLesen, bool ohneVerweis);

    int m_tiefe = 0;
    QList<std::weak_ptr<detail::DatabaseImpl>> m_datenbanken;
};

// DBEngine.Workspaces(0)
Workspace& workspace();

// While one lives, what this thread does with the engine waits for another workstation's lock
// Workspace::kKurzeWartezeit at most, all its statements together: for a look at a file that another program may hold alone (the
// opening of a client at the start or at a change of client, the reading of the client list),
// which then fails at once as a file in use (3045) instead of after a writer's whole wait.
// Another workstation of the program in the middle of a write (marked as the writer in the lock
// file) is still waited for as a writer waits for it: once, the look's statements together.
class KurzesWarten {
public:
    KurzesWarten();
    ~KurzesWarten();
    KurzesWarten(const KurzesWarten&) = delete;
    KurzesWarten& operator=(const KurzesWarten&) = delete;

    struct Stand {
        bool an = false;
        std::optional<std::chrono::steady_clock::time_point> bis;   // the look's patience, once met
        bool verlaengert = false;                                    // extended for a writer
    };

private:
    Stand m_vorher;
};

// From now on every wait for another workstation's lock gives up at once, as its time were over:
// for a program that is to end while it still starts (SIGTERM), which no lock must hold. Safe in a
// signal handler.
void wartenAufgeben();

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
