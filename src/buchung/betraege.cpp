/*
 * Derives the missing amounts of a booking from the typed ones and decides which inputs are open
 * for typing. Kinds B and N compute the VAT from the rate, while U and S take the VAT as typed and
 * only add or subtract it. Codes and indexes are converted through one table whose order must
 * match the enum.
 */
#include "buchung/betraege.h"

namespace buchung {

namespace {
const char* const kCodes[] = {"B", "U", "N", "S"};

// The VAT computed in double becomes a currency first, then the amount input rounds it to its
// cents: 45,00 at 10,7 % is 4,815 and gives 4,82, though the double lies a hair below the half.
vb::Currency aufCent(double wert)
{
    return vb::runden(vb::Currency::fromDouble(wert), 2, vb::Rundung::HalbWegVonNull);
}
} // namespace

int rechenartIndex(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (int i = 0; i < 4; ++i)
        if (c == QLatin1String(kCodes[i])) return i;
    return RechenartKeine;
}

QString rechenartCode(int index)
{
    return index >= 0 && index < 4 ? QString::fromLatin1(kCodes[index]) : QString();
}

std::array<bool, 3> betragsfelderFreigabe(int rechenart, bool& bekannt)
{
    // An unknown index is reported through `bekannt`; the all-false array returned with it is only
    // a filler.
    bekannt = true;
    switch (rechenart) {
    case RechenartKeine:
    case RechenartB: return {true, false, false};
    case RechenartU: return {true, true, false};
    case RechenartN: return {false, false, true};
    case RechenartS: return {false, true, true};
    default: bekannt = false; return {false, false, false};
    }
}

void betraegeBerechnen(Betraege& b, int geaendert, int rechenart, double r)
{
    const int k = rechenart;
    if (r <= 0 && k != RechenartU && k != RechenartS) {
        b.UStBetrag = vb::Currency();
        // Without VAT gross and net are equal, so the changed one is copied to the other; if
        // neither was changed, kind N starts from net and the others from gross.
        if (geaendert == FeldBrutto) b.Netto = b.Brutto;
        else if (geaendert == FeldNetto) b.Brutto = b.Netto;
        else if (geaendert == FeldKeins) {
            if (k == RechenartN) b.Brutto = b.Netto;
            else b.Netto = b.Brutto;
        }
        return;
    }
    switch (k) {
    case RechenartKeine:
    case RechenartB:
        // Takes the VAT out of the gross: 119,00 at 19 % gives 19 * (119 / 119) = 19,00 and a net
        // of 100,00.
        b.UStBetrag = aufCent(r * (b.Brutto.toDouble() / (100.0 + r)));
        b.Netto = b.Brutto - b.UStBetrag;
        break;
    case RechenartU:
        // A gross of zero counts as not yet entered and leaves the net untouched.
        if (b.Brutto != vb::Currency()) b.Netto = b.Brutto - b.UStBetrag;
        break;
    case RechenartN:
        b.UStBetrag = aufCent(b.Netto.toDouble() * r / 100.0);
        b.Brutto = b.Netto + b.UStBetrag;
        break;
    case RechenartS:
        if (b.Netto != vb::Currency()) b.Brutto = b.Netto + b.UStBetrag;
        break;
    default: break;
    }
}

} // namespace buchung
