#pragma once
// Rounding of a computed amount as the format function rounds it.

#include "platform/vb/currency.h"

namespace vb {

// The double is read with 15 significant digits first (as its text shows it), so 669.90 / 12, a
// hair below 55.825 in binary, gives 55.83 at two places. vb::runden reads every digit the double
// has and stays for CCur and the database's Round.
double rundenWieFormat(double wert, int stellen, Rundung rundung);

} // namespace vb
