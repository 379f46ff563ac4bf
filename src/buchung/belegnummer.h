#pragma once
// The document-number circles as the booking entry uses them: the numbers offered, counting in
// the number field and the advance of the active circle by a saved new booking.
#include <QString>
#include <QStringList>

namespace buchung {

// Whether `neu` comes after `alt`: as numbers when both are digit strings ("10" after "9"),
// else by character code ("B1" after "A9").
bool belegnummerGroesser(const QString& neu, const QString& alt);

// The next number of each of the ten circles, as the drop-down of the number field offers them.
QStringList naechsteBelegnummern();

// "+" counts up, "-" counts down like an odometer from the right; separators stay in place.
QString belegnummerZaehlen(const QString& nummer, bool hoch);

// Cut to the size of the number field of the journal.
QString belegnummerKuerzen(const QString& nummer);
int belegnummerLaenge();

// After a new booking was saved: the active circle takes `nummer` when counting is on and the
// number comes after the circle's value as stored now; it is stored at once, the other circles
// as they are stored. The circle never goes back. True when the circle moved.
bool belegkreislaufFortschreiben(const QString& nummer);

} // namespace buchung
