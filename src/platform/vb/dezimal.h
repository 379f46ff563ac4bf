#pragma once

// Internal to this folder: exact decimal arithmetic behind Currency, runden and the text conversions.

#include "platform/vb/currency.h"

#include <QString>

#include <optional>
#include <string>

namespace vb::intern {

using Int128 = __int128;

// The shortest decimal that reads back as the double: wert = (negativ ? -1 : 1) * ziffern * 10^exponent.
struct Dezimal {
    bool negativ = false;
    quint64 ziffern = 0;  // at most 17 digits
    int exponent = 0;
};

Dezimal dezimalVon(double wert);  // wert must be finite
// The double read with 15 significant digits, as its text shows it: a computed 55.824999999999996
// is 55.825. What is rounded or formatted to places reads this, so a decimal half stays a half.
Dezimal dezimalSignifikant(double wert);  // wert must be finite

// zaehler / nenner (nenner > 0) rounded to a whole number by the mode.
Int128 teilenGerundet(Int128 zaehler, Int128 nenner, Rundung rundung);

// 10^n for 0 <= n <= 38.
Int128 zehnHoch(int n);

// A number text in the invariant form ("-1234.5678", "1.5e3") from a text in the current
// or the invariant notation; nullopt when it is no number.
std::optional<std::string> zahltextNormalisieren(const QString& text);

// A double as the old runtime printed it: rounded to `signifikant` digits, trailing zeros dropped,
// "1,5E+15" / "1E-07" outside the fixed range; without the leading zero before the point if asked.
QString zahlText(double wert, int signifikant, QChar dezimal, bool fuehrendeNull = true);

}  // namespace vb::intern
