#pragma once
// The tool of a band whose key was pressed: a window takes those keys before its inputs and labels.
#include <QString>

class QKeyEvent;

namespace toolbar {

class Band;

// The name of the band's tool with that key; empty for none. nurSichtbare: hidden tools and
// separators have no key, nor have disabled tools (while an entry is open the fields' access keys act).
QString werkzeugZurTaste(const Band* band, const QKeyEvent* k, bool nurSichtbare = false);

} // namespace toolbar
