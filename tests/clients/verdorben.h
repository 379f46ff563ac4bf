#pragma once
// A client file for the checks of damaged copies: enough rows that the middle of the file lies in
// the tables' pages, and 64 KiB in that middle overwritten; the file still opens and lists its tables.
#include <QByteArray>
#include <QString>

#include "platform/db/database.h"
#include "platform/db/workspace.h"

namespace sicherungstest {

inline void fuellen(const QString& pfad)
{
    db::Database d = db::workspace().OpenDatabase(pfad);
    db::workspace().BeginTrans();
    for (int i = 0; i < 4000; ++i)
        d.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('%1', 'Konto Nummer %1 mit etwas längerem Namen')")
                      .arg(20000 + i),
                  db::dbFailOnError);
    db::workspace().CommitTrans();
    d.Close();
}

inline QByteArray mitteVerdorben(QByteArray daten)
{
    const qsizetype mitte = daten.size() / 2 - 32 * 1024;
    for (qsizetype i = 0; i < 64 * 1024; ++i) daten[mitte + i] = char(0x5a ^ (i * 7));
    return daten;
}

} // namespace sicherungstest
