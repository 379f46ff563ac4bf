#pragma once
// Files that every workstation of an office opens (client, lock and backup files) are created
// for the group: the user's umask would leave another user unable to take a lock or to post.
#include <QString>

namespace db {

// Gives a file this program has just created the folder's group (where the user belongs to it)
// and read and write for owner and group; others may read where the folder lets them (0664),
// else not (0660). Failures are left alone: the file then keeps what the system gave it.
void gemeinsamMachen(const QString& datei);
// The same by the folder `ordner` the file is about to go to (from a work folder beside it).
void gemeinsamMachen(const QString& datei, const QString& ordner);

namespace detail {
void gemeinsamMachen(int fd, const QString& ordner);
// `datei` opened for reading as itself: a regular file under that very name, never a link
// followed nor a pipe waited on. -1 with errno (ELOOP for a link, ENXIO for anything but a file).
int eigeneDateiOeffnen(const QString& datei);
// The new file takes the rights and the group of the file it replaces.
void rechteUebernehmen(const QString& von, const QString& auf);
} // namespace detail

} // namespace db
