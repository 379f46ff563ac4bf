#pragma once
// The keypad's plus and minus in a date input move its date by a day, in every window that offers
// it (booking, master data, the building window's dialogs, the settlement period).
#include <QDate>

class QKeyEvent;

namespace ui {

class TDBDate;

// Keypad plus: the date the input shows one day later; keypad minus: one day earlier, marked as
// changed, and not before `fruehestens` where one is given. An input holding no date is left as it
// is. True when the key was one of them: it then types nothing into the input.
bool tagWeiter(TDBDate* feld, const QKeyEvent* taste, const QDate& fruehestens = {});

} // namespace ui
