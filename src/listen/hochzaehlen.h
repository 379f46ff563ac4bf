#pragma once
// Renumbering the documents of marked journal rows: the first gets the start number, each
// further one the next number as the number circles count.

#include <QList>
#include <QString>

#include "platform/db/database.h"

namespace listen {

struct Hochzaehlergebnis {
    int vergeben = 0;          // rows that took a number
    QString letzte;            // the number of the last of them (the start number when none)
    QString naechste;          // the number after it, offered for the next run
    QList<qint32> fehlend;     // marked rows no longer there; they took no number
};

// All rows in one transaction, in the order of `lfdNr`. A row another workstation deleted
// meanwhile is passed over without taking a number. When a row cannot be written everything is
// rolled back and the engine's error leaves (db::Fehler).
Hochzaehlergebnis belegnummernVergeben(db::Database& datenbank, const QList<qint32>& lfdNr, const QString& start);

} // namespace listen
