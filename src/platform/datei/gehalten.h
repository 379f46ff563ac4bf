#pragma once
// The files this process holds POSIX record locks on through a library that opens them itself:
// the database engine (platform/db), whose locks tell the other workstations that this one still
// uses a client file, its log and the log's index. Such a lock belongs to the process and the
// file, not to a descriptor: closing any descriptor of that file, however and by whom it was
// opened, drops every one of them. The other workstation then takes the file for one nobody else
// uses, and its last user removes the log this one still writes into. So the rest of the program
// never opens and closes such a file: the reads of this layer refuse it (EBUSY), and a descriptor
// of one met all the same is kept open until the engine has let go of the file.
#include <QString>

struct stat;

namespace datei {

// From the engine's own open and close: a descriptor of a file it holds, and its end (closed here;
// the result is close's).
void gehaltenAnmelden(int fd, const struct stat& st);
int gehaltenSchliessen(int fd);

// Whether the file `pfad` names now (a link itself, not what it points at, with `ohneVerweis`) is
// one the engine of this process has open. A name that reaches nothing is none.
bool gehalten(const QString& pfad, bool ohneVerweis = false);
// The same for the file a descriptor's stat names.
bool gehalten(const struct stat& st);

// Closes a descriptor the program opened itself. One of a file the engine has open by now is not
// closed but kept until the engine has closed its last descriptor of that file.
void schliessen(int fd);

// How many descriptors are being kept that way (for tests).
int zurueckgehalten();

} // namespace datei
