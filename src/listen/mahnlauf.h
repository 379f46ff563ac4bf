#pragma once
// What the dunning run of the dunning list changes: the dunning level of every dunned person
// and of every listed item, raised by one.

#include <QList>
#include <QString>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace listen {

struct Mahnposten {
    QString opKontoNr;
    QString vorgangsNr;
};

// The items of the list's rows ("OPVorgang.OPKontoNr", "VorgangsNr"), in list order.
QList<Mahnposten> mahnposten(const db::Recordset& liste);

// Persons and items one level up (an empty level counts as 0), all in one transaction: when a row
// cannot be written nothing is raised and the engine's error leaves (db::Fehler).
void mahnstufenErhoehen(db::Database& datenbank, const QList<Mahnposten>& posten);

} // namespace listen
