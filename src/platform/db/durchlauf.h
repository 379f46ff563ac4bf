#pragma once
// Reading a forward-only recordset to its end without a value per field: for long lists read
// into the program's own structures.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/db/recordset.h"

struct sqlite3_stmt;
struct sqlite3_value;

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
    // A stored text that Wert would hand on as text, without the detour through a QVariant;
    // false (and `text` untouched) for Null, numbers, dates and Yes/No values.
    bool Text(int position, QString& text) const;
    // The same text's UTF-8 bytes as the query holds them, valid until the next row.
    bool Text(int position, QByteArrayView& utf8) const;
    // A stored number that Wert would hand on unchanged (as a Double, a Currency or a whole
    // number); false (and `wert` untouched) for Null, texts and values Wert would narrow.
    bool Zahl(int position, double& wert) const;
    // The value's truth as a condition in a query takes it (IIF, CASE WHEN): Null and 0 are false.
    bool Wahr(int position) const;
    // A date field's day stored as plain "yyyy-mm-dd" text; false for Null, a time of day and
    // anything else.
    bool Tag(int position, QDate& tag) const;

private:
    sqlite3_value* wert(int position) const;
    sqlite3_stmt* m_st;
    const detail::Datenmenge* m_dm;
};

// Forward-only recordsets (3251 for others): hands the current row and every row after it to
// `je` and leaves the recordset at its end (also when `je` throws). No field values are kept and
// only those asked for are converted. `je` must not move the recordset.
void durchlaufen(Recordset& rs, const std::function<void(const Zeilenwerte&)>& je);

// One row as werteLesen hands it on: the values of the fields asked for, by their place in that
// list, each converted only when asked for.
class Feldwerte {
public:
    // As Fields(position).Value() gives it.
    QVariant Wert(int i) const;
    // At least as long as the text Wert(i) gives (in UTF-16 units; a stored text's UTF-8 length),
    // known without making the text; -1 where Wert(i) gives no text or its length is not known.
    qsizetype TextHoechstens(int i) const;

private:
    friend void werteLesen(const Recordset&, int, int, const std::vector<int>&, const std::function<void(const Feldwerte&)>&);
    sqlite3_stmt* m_st = nullptr;       // a row of a statement: field i in column m_spalten[i]
    const int* m_spalten = nullptr;
    const int* m_typen = nullptr;
    const QVariant* m_werte = nullptr;  // or a row read already: field i is m_werte[i]
};

// The rows von..bis-1 of a dynaset or snapshot in its order, without moving it: `je` gets the
// values of the fields at the positions `felder`, as Fields(position).Value() would give them on
// that row now. A dynaset read to its end reads a good part of its rows in one pass over its own
// statement, not each row again by its keys; a row the statement no longer yields where the
// dynaset keeps it (changed, added or deleted since its keys were read) is read by its keys, and
// a row deleted meanwhile is left out. Rows of a table cursor are read as it moves. `je` must not
// write through the database. 3251 for forward-only recordsets, 3265 for a position the
// recordset has not.
void werteLesen(const Recordset& rs, int von, int bis, const std::vector<int>& felder,
                const std::function<void(const Feldwerte&)>& je);

} // namespace db
