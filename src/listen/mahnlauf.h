#pragma once
// What the dunning run of the dunning list changes: the dunning level of every dunned person
// and of every listed item, raised by one from the level the list showed.

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace listen {

struct Mahnposten {
    QString opKontoNr;
    QString vorgangsNr;
    // The levels the list showed of the item and of its person (Null as stored).
    QVariant stufe;
    QVariant personStufe;
};

// The items of the list's rows ("OPVorgang.OPKontoNr", "VorgangsNr", "OPVorgang.Mahnstufe",
// "Personenkonten.Mahnstufe"), in list order, with their levels as read now.
QList<Mahnposten> mahnposten(const db::Recordset& liste);

// Persons and items one level up (an empty level counts as 0), all in one transaction. A level is
// raised only while it is stored as the list showed it: another workstation that dunned from the
// same list raised it already, and it stays as stored. A person counts with the level of its
// first item in the list. When a row cannot be written nothing is raised and the engine's error
// leaves (db::Fehler).
void mahnstufenErhoehen(db::Database& datenbank, const QList<Mahnposten>& posten);

} // namespace listen
