#pragma once
// Writing a few fields of one stored row while other workstations work on the same client, as
// the windows do that write every change at once: the row is read again as it is stored, only
// the fields the user changed are set, and the client's record-locking mode applies. A save so
// never puts back what another user stored in the fields this user did not touch.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "platform/db/database.h"

// How a write ended. Nothing is written unless it is `geschrieben`:
//   fehlt     the row was deleted meanwhile;
//   gesperrt  another workstation holds the row (or the file's write lock), or changed the row
//             in the moment between its reading and its writing.
enum class Satzschreiben { geschrieben, fehlt, gesperrt };

// Field name and value, in the order they are set.
using Feldwerte = QList<QPair<QString, QVariant>>;

// Writes `werte` to the row of `tabelle` whose field `schluessel` holds `nr`. No fields: nothing
// is read or written (`geschrieben`). Every other engine error (a value the field refuses, a
// field the table lacks) is thrown, and nothing is written then either; no lock stays behind.
Satzschreiben FelderSchreiben(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& werte);

// Whether an engine error number means that another workstation stands in the way: the row or
// the file is held (3260, 3186), or the row was changed since it was read (3197).
bool VonAnderemArbeitsplatz(int nummer);
