#pragma once
// The three amounts of a booking and how the ones the user does not type follow from the ones
// he does: by the calculation kind ("B", "U", "N", "S") and the VAT rate.
#include <QString>
#include <array>

#include "platform/vb/currency.h"

namespace buchung {

// Index of the calculation kind as the option group orders it; -1 (nothing chosen) counts as B.
enum Rechenart : int { RechenartKeine = -1, RechenartB = 0, RechenartU = 1, RechenartN = 2, RechenartS = 3 };

// "B" → 0 … "S" → 3; anything else -1.
int rechenartIndex(const QString& code);
QString rechenartCode(int index);

// Which amount the user changed: the inputs in their order; -1 for rate, kind or account.
enum BetragsFeld : int { FeldKeins = -1, FeldBrutto = 0, FeldUSt = 1, FeldNetto = 2 };

struct Betraege {
    vb::Currency Brutto;
    vb::Currency UStBetrag;
    vb::Currency Netto;
};

// Enabled amount inputs (Brutto, UStBetrag, Netto) of a kind; nullopt for an unknown index, so
// the inputs stay as they are.
std::array<bool, 3> betragsfelderFreigabe(int rechenart, bool& bekannt);

// Recomputes the amounts not typed under this kind. A rate of 0 or below means no VAT for the
// kinds that compute it. The VAT amount is rounded to whole cents before the other amount is
// derived from it, so net plus VAT is always gross to the cent.
void betraegeBerechnen(Betraege& b, int geaendert, int rechenart, double ustProzent);

} // namespace buchung
