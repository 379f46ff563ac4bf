#pragma once
// The list windows' up and down buttons of numbered rows: the grid's current row moves one place
// with its references (core/nummerntausch.h) and the grid stays on the moved contents.
#include "core/nummerntausch.h"

namespace ui { class TDBGrid; }

namespace gridkit {

// Rs is the recordset the grid shows; its current row is the row to move. Nothing happens while
// the grid's column Feld is blank in that row (a new row not yet saved). The two rows are known
// by what the grid shows of them (its bound columns): when either no longer holds that, or
// another workstation holds one, nothing moves, without a message, and the grid shows the rows
// as stored. True when moved.
bool DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, ui::TDBGrid* Grid, bool NachOben,
                             const QString& Feld, const NummernBezug& Bezug = {});

} // namespace gridkit
