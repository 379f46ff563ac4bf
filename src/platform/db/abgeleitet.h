#pragma once
// Tables that only hold what follows from other tables of the same file, kept right by their
// triggers, are named with this prefix, and so are those triggers. They own nothing: repair and
// compaction leave them out, whoever reads them builds them anew from their sources, and the
// file's table list does not show them.
struct sqlite3;

namespace db {

inline constexpr char kAbgeleitetPraefix[] = "torvala_abgeleitet_";

// Drops every table and trigger named with the prefix; triggers first, as they name the tables.
void abgeleiteteEntfernen(sqlite3* con);

} // namespace db
