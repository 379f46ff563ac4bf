/*
 * Opens a table-type cursor and selects its index, which Seek needs beforehand.
 */
#include "posting/tabellen.h"

namespace posting {

db::Recordset tabellenCursor(db::Database datenbank, const QString& tabelle, const QString& index)
{
    db::Recordset rs = datenbank.OpenRecordset(tabelle, db::dbOpenTable);
    rs.setIndex(index);
    return rs;
}

} // namespace posting
