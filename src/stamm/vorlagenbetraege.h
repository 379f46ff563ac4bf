#pragma once
// The three amounts of a booking template: which ones the calculation kind lets the user type,
// and how the others follow. Amounts keep four decimal places, as the template stores them.
#include <QString>
#include <array>

#include "platform/vb/currency.h"

namespace stamm {

struct VorlagenBetraege {
    vb::Currency Brutto, UStBetrag, Netto;
};

// "B" 0, "U" 1, "N" 2, "S" 3, anything else -1 (none chosen).
int rechenartPosition(const QString& code);
QString rechenartCode(int position);

// Enabled gross, VAT and net inputs for a kind; false in `bekannt` for none chosen (the inputs
// then stay as they are).
std::array<bool, 3> betragsfelder(int position, bool& bekannt);

// `geaendert`: -1 kind, rate or VAT account; 0 gross; 1 VAT; 2 net; other values: the template
// number, which changes nothing but runs the kinds that compute whatever was typed.
void vorlagenBetraegeBerechnen(VorlagenBetraege& b, int geaendert, int position, double rate);

} // namespace stamm
