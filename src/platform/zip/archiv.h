#pragma once
// Zip archives of single files: the daily backup copy of a client database and its restore.
// Errors come back as a number (0 = success), the way the callers report them. Where the system
// says why (a full disk, no access), the number is the runtime's for it (61 "Datenträger voll").

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace packer {

// Packs the file `quelle` into a new archive `archiv` under the entry name `eintrag`
// (default: the file name of `quelle`). An existing archive is replaced only on success.
int packen(const QString& quelle, const QString& archiv, const QString& eintrag = QString());

// Packs several files into a new archive `archiv`, each (source, entry name); the same
// replacement and numbers as packen.
int packen(const QList<QPair<QString, QString>>& dateien, const QString& archiv);

// Unpacks the entry `eintrag` of `archiv` into the file `ziel` (written beside it first under a
// name of its own, then moved into place, so a failed unpack leaves `ziel` as it was; a link
// under either name is never written through). With `hoechstens` (0 or more) an entry that
// inflates to more bytes than that is not unpacked: a few bytes of an archive can claim gigabytes.
int entpacken(const QString& archiv, const QString& eintrag, const QString& ziel, qint64 hoechstens = -1);

// Reads the entry `eintrag` of `archiv` through to its end, which checks its checksum; 0 when
// it is whole.
int pruefen(const QString& archiv, const QString& eintrag);

// Reads only the archive's directory: 0 when the archive is whole as far as its directory and
// the headers say (not cut off, not overwritten at its start or end) and holds the entry `eintrag`.
// No data is inflated, so a damaged stretch inside the entry goes unnoticed; pruefen finds it.
int verzeichnisPruefen(const QString& archiv, const QString& eintrag);

// The runtime's text for the numbers that are the runtime's; empty for the library's own.
QString fehlertext(int nummer);

// The entry names of an archive; empty when it cannot be read.
QStringList eintraege(const QString& archiv);

} // namespace packer
