#pragma once
// The bank codes of the bank-transfer program's database, read through the engine as an
// external file of a query.
#include <QString>
#include <functional>

#include "platform/db/recordset.h"

namespace stamm {

// "SELECT * FROM Bankverbindung IN '<path>'", the path quoted as a literal.
QString bankverbindungSQL(const QString& pfad);

// A file the engine cannot read itself (the old program's own format) can be handed to a
// reader that gives back the path of a copy the engine reads, or an empty text.
using BankdateiUmwandler = std::function<QString(const QString& pfad)>;
void setBankdateiUmwandler(BankdateiUmwandler umwandler);

// The query text the list runs for the stored path: the path itself, or the converted copy.
QString bankverbindungQuelle(const QString& pfad);

// Opens the list of bank codes read-only. A missing file or one of another format is reported
// ("Fehler bei der Datenermittlung!" with the engine's number and text); the result is then
// an empty recordset (isNothing()).
db::Recordset bankverbindungenOeffnen(const QString& pfad, QString* sql = nullptr);

// The path the user chose becomes the client's setting "QX-DTA-Datenbank".
void bankdateiMerken(const QString& pfad);

} // namespace stamm
