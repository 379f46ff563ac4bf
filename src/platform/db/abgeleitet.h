#pragma once
// Tables that only hold what follows from other tables of the same file, kept right by their
// triggers, are named with this prefix, and so are those triggers. The file's table list does
// not show them. Copies and compaction keep them as they are; a repair builds them anew from
// what it kept, and a file without them (a copy from before they existed) gets them when the
// program opens it, through the builders their owners announce here.
#include <QStringList>
#include <functional>

struct sqlite3;

namespace db {

inline constexpr char kAbgeleitetPraefix[] = "torvala_abgeleitet_";

// Drops every table and trigger named with the prefix; triggers first, as they name the tables.
void abgeleiteteEntfernen(sqlite3* con);

// Announces the builder of the derived table `tabelle` (its full name): it sets up the table
// and its triggers and fills them, doing nothing where they exist, and answers false where it
// cannot now (read-only, another workstation writing, a journal it cannot sum), leaving the
// file as it was. Announcing a table again replaces its builder.
using AbgeleitetesEinrichten = std::function<bool(sqlite3* con)>;
void abgeleitetesAnmelden(const QString& tabelle, AbgeleitetesEinrichten einrichten);

// The announced tables the file lacks.
QStringList fehlendeAbgeleitete(sqlite3* con);

// Builds the announced tables the file lacks; false where one of them could not be built.
bool abgeleiteteEinrichten(sqlite3* con);

} // namespace db
