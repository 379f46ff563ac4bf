#pragma once
// A statement in SQLite's own dialect that the connection keeps prepared between runs, for the
// few reads that go past the translator (the month sums beside the journal). Taken for one run
// and given back, reset and unbound, when the object ends. Closing the database finalizes what
// its connection keeps, so a file opened again prepares anew.
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3_stmt;

namespace db {

class Database;
namespace detail { class Anweisung; }

class GehalteneAnweisung {
public:
    // Empty where the database is not open or the text does not prepare (a table is missing).
    GehalteneAnweisung(const Database& datenbank, const QString& sql);
    ~GehalteneAnweisung();
    GehalteneAnweisung(GehalteneAnweisung&&) noexcept;
    GehalteneAnweisung& operator=(GehalteneAnweisung&&) noexcept;

    explicit operator bool() const;
    sqlite3_stmt* st() const;
    // The value of a column of the current row as a recordset's field hands it on: converted by
    // the type the column is declared with in its table (a computed column by its stored value).
    QVariant Wert(int spalte) const;
    // Finalized instead of kept: after a run that failed, its schema may be gone.
    void verwerfen();

private:
    std::unique_ptr<detail::Anweisung> m_a;
};

} // namespace db
