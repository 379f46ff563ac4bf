#pragma once
// The lists of the extended sort dialog and the ORDER BY text it gives back.

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>

namespace gridkit {

// Fields a sort may use, as Table.[Field]: no memo or OLE fields, no computed ones.
QStringList sortierfelderLesen(const db::Recordset& rs);
// Splits a sort text into its lines and removes the fields they name from `felder`, with or
// without brackets.
QStringList sortierungEinlesen(const QString& sortierung, QStringList& felder);
// The lines joined by ", ", trimmed; empty for none.
QString sortierungText(const QStringList& zeilen);

// The value list of a field (F6): every distinct non-blank value sorted, a memo field's rows
// unsorted; empty for a Yes/No or OLE field, which have none to offer.
QString feldwerteSQL(const QString& tabelle, const QString& feld, int typ);

} // namespace gridkit
