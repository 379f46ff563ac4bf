#pragma once
// A table cursor of its own on an index, for the posting routines that seek: the client's shared
// cursors keep their positions for the windows bound to them.
#include <QString>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace posting {

// Throws db::Fehler when the table or the index is missing.
db::Recordset tabellenCursor(db::Database datenbank, const QString& tabelle, const QString& index);

} // namespace posting
