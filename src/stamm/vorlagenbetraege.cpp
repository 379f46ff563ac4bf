/*
 * Turns a template's calculation-kind code into a position from 0 to 3, which then decides the
 * amounts open for typing and how the others follow. Nothing is kept between calls; the amounts
 * are changed in place.
 */
#include "stamm/vorlagenbetraege.h"


namespace stamm {

namespace {
// The index is the position both switches below branch on, so the order is fixed.
const char* const kCodes[] = {"B", "U", "N", "S"};

// Four places, halves to even: the currency type's own conversion.
vb::Currency alsWaehrung(double wert) { return vb::Currency::fromDouble(wert); }
} // namespace

int rechenartPosition(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (int i = 0; i < 4; ++i)
        if (c == QLatin1String(kCodes[i])) return i;
    return -1;
}

QString rechenartCode(int position)
{
    return position >= 0 && position < 4 ? QString::fromLatin1(kCodes[position]) : QString();
}

std::array<bool, 3> betragsfelder(int position, bool& bekannt)
{
    bekannt = position >= 0 && position < 4;
    switch (position) {
    case 0: return {true, false, false};
    case 1: return {true, true, false};
    case 2: return {false, false, true};
    case 3: return {false, true, true};
    default: return {false, false, false};
    }
}

void vorlagenBetraegeBerechnen(VorlagenBetraege& b, int geaendert, int position, double rate)
{
    // Kinds 1 and 3 work with the VAT as typed and need no rate.
    if (rate > 0 || position == 1 || position == 3) {
        switch (position) {
        case 1:
            // With a gross of zero the net would become minus the VAT.
            if (b.Brutto != vb::Currency()) b.Netto = b.Brutto - b.UStBetrag;
            break;
        case 2:
            b.UStBetrag = alsWaehrung((b.Netto * alsWaehrung(rate)).toDouble() / 100.0);
            b.Brutto = b.Netto + b.UStBetrag;
            break;
        case 3:
            if (b.Netto != vb::Currency()) b.Brutto = b.Netto + b.UStBetrag;
            break;
        default:
            // Also reached with no kind chosen (-1): a gross of 119 at 19 % holds 19 VAT, leaving
            // 100 net.
            b.UStBetrag = alsWaehrung(rate * (b.Brutto.toDouble() / (100.0 + rate)));
            b.Netto = b.Brutto - b.UStBetrag;
            break;
        }
        return;
    }
    b.UStBetrag = vb::Currency();
    if (geaendert == -1) {
        // No side was typed here, so the kind's own input side is copied to the other.
        if (position == 2) b.Brutto = b.Netto;
        else b.Netto = b.Brutto;
    } else if (geaendert == 0) {
        b.Netto = b.Brutto;
    } else if (geaendert == 2) {
        b.Brutto = b.Netto;
    }
}

} // namespace stamm
