#pragma once
// The repair of a damaged database file, with what it kept of each table.
#include <QList>
#include <QString>

namespace db {

// What a repair kept of a table: the rows copied, rows read without their key (dropped), rows
// the new file refused, and whether part of it could not be read at all.
struct GeretteteTabelle {
    QString name;
    qint64 zeilen = 0;
    qint64 ohneSchluessel = 0;
    qint64 nichtUebernommen = 0;
    bool beschaedigt = false;
};

struct Reparaturbericht {
    QList<GeretteteTabelle> tabellen;   // in the file's order
    // Whether any row was lost.
    bool verlust() const;
};

// Workspace::RepairDatabase, saying what it kept; the same errors.
Reparaturbericht reparieren(const QString& datei);

} // namespace db
