#pragma once
// A file as another workstation reads it: through a process of its own. An open and close in the
// test process would drop the record locks the database engine of this process holds on a client
// file (platform/datei/gehalten.h), and with them what the test is to show.
#include <QFileInfo>
#include <QString>
#include <optional>

#include "support/golden.h"

namespace vonaussen {

// The file's bytes; nullopt when nothing lies under the name.
inline std::optional<QByteArray> inhalt(const QString& pfad)
{
    if (!QFileInfo::exists(pfad)) return std::nullopt;
    return programmAusgabeRoh(QStringLiteral("/bin/cat"), {pfad});
}

// The first field of each row of `sql`, joined by "|", read by a connection of SQLite's own
// (Python's), read-only, while this process may hold the file; the error text when it cannot.
inline QString abgefragt(const QString& datei, const QString& sql)
{
    const QString skript = QStringLiteral(
        "import sqlite3, sys\n"
        "try:\n"
        "    c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
        "    print('|'.join(str(z[0]) for z in c.execute(sys.argv[2])), end='')\n"
        "except Exception as e:\n"
        "    print('Fehler: %s' % e, end='')\n");
    return programmAusgabe(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, datei, sql});
}

} // namespace vonaussen
