#pragma once
// Rewrites of a SELECT's WHERE that let SQLite find the rows through indexes while every result
// stays the same, Nulls and three-valued logic included. Used by the SQLite emitter.

#include "platform/db/jetsql.h"
#include "platform/db/jetsql_ast.h"

#include <functional>

namespace db::sql::umschreiben {

struct Umfeld {
    const Schema* schema = nullptr;
    // The one table of the SELECT's FROM (stored name) and the name the SQL refers to it by;
    // empty when the FROM is anything else.
    QString tabelle;
    QString bezug;
    // True when the qualifier names a table of an enclosing SELECT (a correlated value).
    std::function<bool(const QString&)> aeusserer;
};

// The condition to emit as the SELECT's WHERE: its own, or a rewritten one with the same rows.
// - An aggregate-only SELECT (no GROUP BY, no HAVING) whose aggregates skip Null gets the
//   condition under which an aggregated value can be non-Null: the tests of an IIf chain that
//   ends without an else.
// - (A OR B) AND R, where A and B compare fields that lead an index with values from outside the
//   table, becomes (A AND R) OR (B AND R), which SQLite answers with one index range per branch.
// Both only where every condition involved can neither fail nor differ between two evaluations,
// so that rows left out could not have raised an error either.
ast::AusdruckP bedingung(const ast::Select& s, const Umfeld& u);

} // namespace db::sql::umschreiben
