#pragma once
// Reading a forward-only recordset to its end without a value per field: for long lists read
// into the program's own structures.
#include <QVariant>
#include <functional>

#include "platform/db/recordset.h"

struct sqlite3_stmt;

namespace db {

namespace detail {
struct Datenmenge;
}

// One row as durchlaufen hands it on: each value is read from the query only when asked for,
// converted as Fields(position).Value() converts it.
class Zeilenwerte {
public:
    Zeilenwerte(sqlite3_stmt* st, const detail::Datenmenge* dm) : m_st(st), m_dm(dm) {}
    QVariant Wert(int position) const;   // 3265 for a position the recordset has not

private:
    sqlite3_stmt* m_st;
    const detail::Datenmenge* m_dm;
};

// Forward-only recordsets (3251 for others): hands the current row and every row after it to
// `je` and leaves the recordset at its end (also when `je` throws). No field values are kept and
// only those asked for are converted. `je` must not move the recordset.
void durchlaufen(Recordset& rs, const std::function<void(const Zeilenwerte&)>& je);

} // namespace db
