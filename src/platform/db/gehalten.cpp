/*
 * Wraps one kept statement for a single run: the constructor takes it from the connection, and a
 * failed preparation leaves the object empty instead of throwing.
 */
#include "platform/db/gehalten.h"

#include "platform/db/database.h"
#include "platform/db/intern.h"

namespace db {

GehalteneAnweisung::GehalteneAnweisung(const Database& datenbank, const QString& sql)
{
    sqlite3* con = datenbank.sqliteHandle();
    if (!con) return;
    try {
        m_a = std::make_unique<detail::Anweisung>(detail::Anweisung::wiederverwendet(con, sql));
    } catch (const Fehler&) {
        m_a.reset();
    }
}

// Defaulted here and not in the header, because unique_ptr needs the complete detail::Anweisung to
// delete it.
GehalteneAnweisung::~GehalteneAnweisung() = default;
GehalteneAnweisung::GehalteneAnweisung(GehalteneAnweisung&&) noexcept = default;
GehalteneAnweisung& GehalteneAnweisung::operator=(GehalteneAnweisung&&) noexcept = default;

GehalteneAnweisung::operator bool() const { return m_a && *m_a; }

sqlite3_stmt* GehalteneAnweisung::st() const { return m_a ? m_a->st() : nullptr; }

QVariant GehalteneAnweisung::Wert(int spalte) const
{
    sqlite3_stmt* s = st();
    if (!s) return QVariant();
    int typ = 0;
    // SQLite reports no declared type for a computed column, so typ stays 0 there.
    if (const char* deklaration = sqlite3_column_decltype(s, spalte)) {
        int groesse = 0;
        typ = detail::typAusDeklaration(QString::fromUtf8(deklaration), &groesse, false);
    }
    return detail::wertLesen(s, spalte, typ);
}

void GehalteneAnweisung::verwerfen()
{
    if (m_a) m_a->verwerfen();
}

} // namespace db
