#pragma once
// The engine's check of a whole client file: every page, table and index, not only its list of
// tables. Costs a read of the file, so it is for copies about to be kept or put in place, never
// for an open.
#include <QString>

namespace db {

// Checks the closed file `datei` read-only and leaves nothing beside it. Throws 3049 naming
// `name` (the file itself when empty) when the file is damaged or no database, 3024 when it is
// missing, 3026 when the disk is full.
void ganzPruefen(const QString& datei, const QString& name = QString());

} // namespace db
