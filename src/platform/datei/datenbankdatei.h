#pragma once
// The client databases lie in folders where the user also saves what the program writes for him
// (the data folder, where an export goes by default; the program folder with the reports). A file
// put in place of a client, or of the log, its index or the journal its engine keeps beside it,
// takes the books of every workstation that has it open: each goes on writing into the file that
// lost its name, and all of it is gone when the last one closes. Whatever the user names as such a
// file's target is therefore looked at first, and a database there is refused.
#include <QByteArray>
#include <QString>

namespace datei {

// Whether a file's first bytes begin an SQLite file (the engine's own format).
bool sqliteAnfang(const QByteArray& anfang);
// Whether they begin a Jet or ACE file (the databases of the sibling programs).
bool jetAnfang(const QByteArray& anfang);

// Why `ziel` must not be replaced, removed or written by an output, in the system's words: it is a
// database (one the engine of this process holds, under any of its names, or a file that begins
// as an SQLite, Jet or ACE file), or the "-wal", "-shm" or "-journal" beside one, or the lock file
// the engine keeps beside one ("TORV001.LDB" beside "TORV001.MDB"). Empty when it may be. Only the
// name itself counts, never what a link there points at; a file is read only as far as its first
// bytes and only through anfangLesen(), which never opens a file the engine holds. An empty file
// is no database; a file whose beginning this user may not read could be one (a client restricted
// to another user) and is refused as well, as is the side file of such a file.
QString datenbankZiel(const QString& ziel);

} // namespace datei
