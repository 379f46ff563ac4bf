/*
 * Converts between doubles, decimal digits and number texts. Doubles are printed by std::to_chars
 * in scientific form and taken apart into digits and exponent, so rounding and layout work on
 * decimal digits, not on binary fractions. In the other direction zahltextNormalisieren turns a
 * typed text into a form with a point and no grouping, or gives nullopt. The 128-bit helpers round
 * a quotient and supply powers of ten. The text reader follows the notation current at the time of
 * the call, while zahlText gets its decimal sign from the caller.
 */
#include "platform/vb/dezimal.h"

#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/zahlenschreibweise.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::intern {

namespace {

// "-1.2345e-05" as sign, digits and exponent, trailing zeros dropped.
Dezimal wissenschaftlichLesen(const char* p, const char* ende)
{
    Dezimal d;
    if (*p == '-') {
        d.negativ = true;
        ++p;
    }
    // The point is dropped, and each digit behind it lowers the exponent by one: "-1.2345e-05"
    // gives 12345 with exponent -5 - 4 = -9.
    int nachkomma = 0;
    bool imBruch = false;
    for (; p < ende && *p != 'e'; ++p) {
        if (*p == '.') {
            imBruch = true;
            continue;
        }
        d.ziffern = d.ziffern * 10 + quint64(*p - '0');
        if (imBruch) ++nachkomma;
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus, so "e+02" has to be entered behind its sign.
    if (p < ende) std::from_chars(p[1] == '+' ? p + 2 : p + 1, ende, exponent);
    d.exponent = exponent - nachkomma;
    // 1.500e+02 arrives as 1500 with exponent -1 and leaves as 15 with exponent 1. The test for 0
    // is what ends the loop for a zero, which divides by 10 for ever.
    while (d.ziffern != 0 && d.ziffern % 10 == 0) {
        d.ziffern /= 10;
        ++d.exponent;
    }
    return d;
}

} // namespace

Dezimal dezimalVon(double wert)
{
    // Negative zero compares equal to 0 too and so comes back without its sign.
    if (wert == 0) return {};
    char puffer[64];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::scientific).ptr;
    return wissenschaftlichLesen(puffer, ende);
}

Dezimal dezimalSignifikant(double wert)
{
    if (wert == 0) return {};
    char puffer[64];
    // The precision counts the digits behind the point, so 14 gives 15 in all. 0.1 + 0.2 prints as
    // 3.00000000000000e-01 and becomes 3 with exponent -1, where dezimalVon keeps
    // 30000000000000004 with exponent -17.
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::scientific, 14).ptr;
    return wissenschaftlichLesen(puffer, ende);
}

Int128 zehnHoch(int n)
{
    // Filled once, on the first call. 10^38 is the last power of ten below the signed 128-bit
    // limit of about 1.7 * 10^38, hence 39 entries.
    static const auto potenzen = [] {
        std::array<Int128, 39> p {};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return potenzen[size_t(n)];
}

Int128 teilenGerundet(Int128 zaehler, Int128 nenner, Rundung rundung)
{
    // Division cuts toward zero, so the quotient is already the RichtungNull result and the other
    // modes can only move it one step away from zero.
    Int128 quotient = zaehler / nenner;
    const Int128 rest = zaehler % nenner < 0 ? -(zaehler % nenner) : zaehler % nenner;
    if (rest == 0 || rundung == Rundung::RichtungNull) return quotient;
    // rest against what is left to the next whole number; 2 * rest could overflow near 10^38
    const Int128 bisZumNaechsten = nenner - rest;
    bool aufrunden = rest > bisZumNaechsten;
    // An exact half: 5 / 2 has quotient 2 and becomes 3 with HalbWegVonNull, but stays 2 when
    // halves go to the even neighbour. 7 / 2 becomes 4 either way, because 3 is odd.
    if (rest == bisZumNaechsten) aufrunden = rundung == Rundung::HalbWegVonNull || (quotient % 2 != 0);
    // The sign comes from zaehler because the quotient may be 0: -3 / 4 has quotient 0 and must
    // become -1.
    if (aufrunden) quotient += zaehler < 0 ? -1 : 1;
    return quotient;
}

namespace {

// Accepts ASCII digits alone. The callers narrow the character to char, which would garble the
// digits of other scripts.
bool istZiffer(QChar c)
{
    return c >= '0' && c <= '9';
}

// Digits and separators of the mantissa in the given notation; nullopt if they don't fit it.
std::optional<std::string> mantisseLesen(const QString& m, QChar dezimal, QChar tausender)
{
    std::string ergebnis;
    bool imBruch = false;
    int ziffern = 0;
    int gruppenlaenge = -1;  // digits since the last thousands separator, -1 before the first one
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (istZiffer(c)) {
            ergebnis += char(c.unicode());
            ++ziffern;
            if (gruppenlaenge >= 0 && !imBruch) ++gruppenlaenge;
        } else if (c == dezimal && !imBruch) {
            // The group before the decimal sign must be complete: with point grouping "1.234,5"
            // passes and "1.23,5" does not. The first group, before any separator, may have any
            // length.
            if (gruppenlaenge >= 0 && gruppenlaenge != 3) return std::nullopt;
            imBruch = true;
            // Written as a point whatever sign the notation uses.
            ergebnis += '.';
        } else if (c == tausender && !imBruch && i > 0 && istZiffer(m[i - 1]) && i + 1 < m.size()
            && istZiffer(m[i + 1])) {
            if (gruppenlaenge >= 0 && gruppenlaenge != 3) return std::nullopt;
            gruppenlaenge = 0;
        } else {
            return std::nullopt;
        }
    }
    // The same test for a text that ends inside its last group, as "1.23" does.
    if (gruppenlaenge >= 0 && !imBruch && gruppenlaenge != 3) return std::nullopt;
    if (ziffern == 0) return std::nullopt;
    return ergebnis;
}

std::optional<std::string> basisLesen(const QString& ziffern, int basis)
{
    // Eight hex digits fill 32 bits, but eleven octal digits hold 33, so the value is checked
    // again after the conversion. The digit count matters for hex: &HFFFF is -1, &H0000FFFF is
    // 65535.
    if (ziffern.isEmpty() || ziffern.size() > (basis == 16 ? 8 : 11)) return std::nullopt;
    bool ok = false;
    const quint64 wert = ziffern.toULongLong(&ok, basis);
    if (!ok || wert > 0xFFFFFFFFull) return std::nullopt;
    // Four hex digits are an Integer, more a Long: &HFFFF is -1 like &HFFFFFFFF.
    qint64 mitVorzeichen = wert <= 0xFFFF && (basis == 16 ? ziffern.size() <= 4 : wert <= 0xFFFF)
        ? qint64(qint16(quint16(wert)))
        : qint64(qint32(quint32(wert)));
    return std::to_string(mitVorzeichen);
}

}  // namespace

// Strips blanks and one euro sign, branches off for &H and &O, then handles sign, exponent and
// mantissa separately. With comma decimals "1.234,50 €" becomes "1234.50" and "-1,5D3" becomes
// "-1.5e3".
std::optional<std::string> zahltextNormalisieren(const QString& eingabe)
{
    QString text = eingabe.trimmed();
    // the currency sign may stand on either side
    const QChar euro(0x20AC);
    if (text.endsWith(euro))
        text = text.chopped(1).trimmed();
    else if (text.startsWith(euro))
        text = text.mid(1).trimmed();
    if (text.isEmpty()) return std::nullopt;

    if (text.size() > 2 && text[0] == '&') {
        const QChar art = text[1].toUpper();
        QString rest = text.mid(2);
        if (rest.endsWith('&')) rest.chop(1);
        if (art == 'H') return basisLesen(rest, 16);
        if (art == 'O') return basisLesen(rest, 8);
        return std::nullopt;
    }

    std::string ergebnis;
    qsizetype i = 0;
    if (text[0] == '-' || text[0] == '+') {
        // A plus is consumed but not written.
        if (text[0] == '-') ergebnis += '-';
        i = 1;
    }
    QString mantisse = text.mid(i);
    std::string exponent;
    qsizetype e = -1;
    for (qsizetype k = 0; k < mantisse.size() && e < 0; ++k)
        if (QStringLiteral("eEdD").contains(mantisse[k])) e = k;
    if (e >= 0) {
        QString exp = mantisse.mid(e + 1);
        mantisse.truncate(e);
        exponent = "e";
        qsizetype j = 0;
        if (!exp.isEmpty() && (exp[0] == '-' || exp[0] == '+')) {
            exponent += char(exp[0].unicode());
            j = 1;
        }
        // A marker without digits, as in "1e" or "1e+", makes the whole text no number.
        if (j >= exp.size()) return std::nullopt;
        for (; j < exp.size(); ++j) {
            if (!istZiffer(exp[j])) return std::nullopt;
            exponent += char(exp[j].unicode());
        }
    }

    const auto& s = zahlenschreibweise();
    // The current notation goes first, so with point grouping "1.234" is 1234. "1.5" and "1.2345"
    // fail as groups and reach the second attempt.
    auto m = mantisseLesen(mantisse, s.dezimal, s.tausender);
    // Where the thousands separator is the point, "1.5" that cannot be grouping is read as a decimal point.
    if (!m && s.tausender == '.' && mantisse.count('.') == 1 && !mantisse.contains(s.dezimal))
        m = mantisseLesen(mantisse, QLatin1Char('.'), QChar());
    if (!m) return std::nullopt;
    return ergebnis + *m + exponent;
}

QString zahlText(double wert, int signifikant, QChar dezimal, bool fuehrendeNull)
{
    if (wert == 0) return QStringLiteral("0");
    if (!std::isfinite(wert)) fehlerAusloesen(Ueberlauf);
    char puffer[64];
    const auto ende
        = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::scientific, signifikant - 1).ptr;
    const char* p = puffer;
    QString vorzeichen;
    if (*p == '-') {
        vorzeichen = QStringLiteral("-");
        ++p;
    }
    std::string ziffern;
    for (; p < ende && *p != 'e'; ++p)
        if (*p != '.') ziffern += *p;
    int exponent = 0;
    // The exponent is read after rounding: 999999999999999.9 at 15 digits prints as
    // 1.00000000000000e+15 and so takes the E form.
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, ende, exponent);
    while (ziffern.size() > 1 && ziffern.back() == '0')
        ziffern.pop_back();
    const QString z = QString::fromStdString(ziffern);

    if (exponent >= 15 || exponent < -6) {
        QString text = vorzeichen + z.left(1);
        if (z.size() > 1) text += dezimal + z.mid(1);
        return text
            + QStringLiteral("E%1%2").arg(exponent < 0 ? '-' : '+').arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    // 0.05 has digits "5" and exponent -2, so one zero goes between the decimal sign and the
    // digits.
    if (exponent < 0) {
        const QString null = fuehrendeNull ? QStringLiteral("0") : QString();
        return vorzeichen + null + dezimal + QString(-exponent - 1, '0') + z;
    }
    // 1200 has digits "12" and exponent 3. It needs four places, so two zeros follow.
    if (z.size() <= exponent + 1) return vorzeichen + z + QString(exponent + 1 - z.size(), '0');
    return vorzeichen + z.left(exponent + 1) + dezimal + z.mid(exponent + 1);
}

}  // namespace vb::intern
