#pragma once
// Where a client file lies, as far as several workstations are concerned: on this computer's
// own disk, or on a file system that other computers reach (a network share). On a share the
// file is kept in SQLite's rollback journal (its write-ahead log works only between processes
// of one computer), and its locks must reach the other computers.
#include <QString>

namespace db {

// The settings may force either answer, for a share the detection cannot see.
enum class Ablageart { Erkennen, Netz, Lokal };
void setAblageart(Ablageart art);
Ablageart ablageart();

struct Ablage {
    bool netz = false;
    QString dateisystem;     // as the mount table names it ("nfs4", "cifs" …); empty when unknown
    QString einhaengepunkt;
    // The locks of this computer do not reach the server, so no other workstation sees them;
    // `grund` names the mount option or the file system that keeps them here.
    bool sperrenNurHier = false;
    QString grund;
};

// For the folder of a file (which must exist).
Ablage ablageErmitteln(const QString& datei);

// What the user is told where the locks stay on this computer: where the file lies and what to
// change on the share.
QString sperrenBleibenHierText(const Ablage& a);

namespace detail {
// Tests read their own mount table in place of /proc/self/mountinfo; empty: the system's.
void setEinhaengetabelle(const QString& pfad);
} // namespace detail

} // namespace db
