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

GehalteneAnweisung::~GehalteneAnweisung() = default;
GehalteneAnweisung::GehalteneAnweisung(GehalteneAnweisung&&) noexcept = default;
GehalteneAnweisung& GehalteneAnweisung::operator=(GehalteneAnweisung&&) noexcept = default;

GehalteneAnweisung::operator bool() const { return m_a && *m_a; }

sqlite3_stmt* GehalteneAnweisung::st() const { return m_a ? m_a->st() : nullptr; }

void GehalteneAnweisung::verwerfen()
{
    if (m_a) m_a->verwerfen();
}

} // namespace db
