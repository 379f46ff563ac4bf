#include "platform/vb/currency.h"

#include "platform/vb/dezimal.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/rundenwieformat.h"
#include "platform/vb/zahlenschreibweise.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace vb {

using intern::Int128;
using intern::teilenGerundet;
using intern::zehnHoch;

const Currency Currency::Max = Currency::fromRaw(std::numeric_limits<qint64>::max());
const Currency Currency::Min = Currency::fromRaw(std::numeric_limits<qint64>::min());

namespace {

// So that code reading a field generically (QVariant::toDouble) sees the amount.
const bool umwandlungBekannt = QMetaType::registerConverter<Currency, double>(&Currency::toDouble);

Currency ausInt128(Int128 wert)
{
    if (wert > std::numeric_limits<qint64>::max() || wert < std::numeric_limits<qint64>::min())
        fehlerAusloesen(Ueberlauf);
    return Currency::fromRaw(static_cast<qint64>(wert));
}

// Raw value of ziffern * 10^exponent in ten-thousandths, rounded by the mode.
Int128 rohwert(Int128 ziffern, int exponent, Rundung rundung)
{
    const int verschiebung = exponent + 4;
    if (verschiebung >= 0) {
        if (ziffern == 0) return 0;
        if (verschiebung > 20) fehlerAusloesen(Ueberlauf);
        return ziffern * zehnHoch(verschiebung);  // ziffern < 10^18, so this stays inside 128 bits
    }
    if (-verschiebung > 38) return 0;
    return teilenGerundet(ziffern, zehnHoch(-verschiebung), rundung);
}

struct Faktor {
    Int128 ziffern;
    int exponent;
};

Faktor faktorVon(double wert)
{
    if (!std::isfinite(wert)) fehlerAusloesen(Ueberlauf);
    const auto d = intern::dezimalVon(wert);
    return {d.negativ ? -Int128(d.ziffern) : Int128(d.ziffern), d.exponent};
}

// Reads "[-+]digits[,digits]" with the given separators; thousands separators only between groups of three
// digits of the integer part, so "1.5" is no German amount.
std::optional<Currency> lesen(const QString& eingabe, QChar dezimal, std::optional<QChar> tausender)
{
    const QString text = eingabe.trimmed();
    qsizetype i = 0;
    bool negativ = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativ = text[i++] == '-';
    Int128 ziffern = 0;
    int nachkomma = 0;
    int anzahlZiffern = 0;
    int gruppe = -1;  // digits since the last thousands separator, -1 before the first
    bool imBruch = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            // Beyond 30 digits nothing fits into a Currency: the integer part overflows, further decimals don't
            // count.
            if (ziffern < zehnHoch(30)) {
                ziffern = ziffern * 10 + (c.unicode() - '0');
                if (imBruch) ++nachkomma;
            } else if (!imBruch) {
                fehlerAusloesen(Ueberlauf);
            }
            ++anzahlZiffern;
            if (gruppe >= 0 && !imBruch) ++gruppe;
        } else if (c == dezimal && !imBruch) {
            if (gruppe >= 0 && gruppe != 3) return std::nullopt;
            imBruch = true;
        } else if (tausender && c == *tausender && !imBruch && anzahlZiffern > 0 && (gruppe < 0 || gruppe == 3)) {
            gruppe = 0;
        } else {
            return std::nullopt;
        }
    }
    if (anzahlZiffern == 0 || (gruppe >= 0 && !imBruch && gruppe != 3)) return std::nullopt;
    Int128 roh = rohwert(ziffern, -nachkomma, Rundung::HalbGerade);
    return ausInt128(negativ ? -roh : roh);
}

QString schreiben(qint64 roh, QChar dezimal)
{
    const bool negativ = roh < 0;
    const quint64 betrag = negativ ? quint64(0) - quint64(roh) : quint64(roh);
    QString text = QString::number(betrag / 10000);
    quint64 bruch = betrag % 10000;
    if (bruch != 0) {
        QString stellen = QStringLiteral("%1").arg(bruch, 4, 10, QLatin1Char('0'));
        while (stellen.endsWith('0'))
            stellen.chop(1);
        text += dezimal + stellen;
    }
    return negativ ? QLatin1Char('-') + text : text;
}

}  // namespace

Currency Currency::fromInt(qint64 wert)
{
    return ausInt128(Int128(wert) * Skala);
}

Currency Currency::fromDouble(double wert, Rundung rundung)
{
    // Nearly every amount read from a file has at most four decimals: where n / 10 000 is the very
    // double, the shortest decimal form of the value is n ten-thousandths and no mode rounds it.
    // Below 1e11 a double's neighbours are closer than a ten-thousandth, so no other amount of
    // four decimals could be meant.
    if (std::fabs(wert) < 1e11) {
        const double skaliert = wert * 10000.0;
        const double n = std::nearbyint(skaliert);
        if (n / 10000.0 == wert) return Currency::fromRaw(qint64(n));
        // A sum or a share computed in doubles (718.7000000000003): the shortest decimal form and
        // the scaled double lie within about one unit of the scaled value's last place, so away
        // from a tie both round to the same ten-thousandth.
        if (rundung != Rundung::RichtungNull) {
            const double betrag = std::fabs(skaliert);
            const double stelle = std::nextafter(betrag, HUGE_VAL) - betrag;
            if (std::fabs(betrag - std::floor(betrag) - 0.5) > 4 * stelle) return Currency::fromRaw(qint64(n));
        }
    }
    const Faktor f = faktorVon(wert);
    const bool negativ = f.ziffern < 0;
    const Int128 roh = rohwert(negativ ? -f.ziffern : f.ziffern, f.exponent, rundung);
    return ausInt128(negativ ? -roh : roh);
}

double Currency::toDouble() const
{
    return double(m_wert) / double(Skala);
}

Currency Currency::operator+(Currency b) const
{
    qint64 summe;
    if (__builtin_add_overflow(m_wert, b.m_wert, &summe)) fehlerAusloesen(Ueberlauf);
    return Currency(summe);
}

Currency Currency::operator-(Currency b) const
{
    qint64 differenz;
    if (__builtin_sub_overflow(m_wert, b.m_wert, &differenz)) fehlerAusloesen(Ueberlauf);
    return Currency(differenz);
}

Currency Currency::operator-() const
{
    return Currency() - *this;
}

Currency Currency::operator*(qint64 faktor) const
{
    qint64 produkt;
    if (__builtin_mul_overflow(m_wert, faktor, &produkt)) fehlerAusloesen(Ueberlauf);
    return Currency(produkt);
}

Currency Currency::operator*(double faktor) const
{
    // Multiplied with the factor's decimal digits, so 0,0005 * 0,5 is exactly 0,00025 before rounding.
    const Faktor f = faktorVon(faktor);
    const Int128 produkt = Int128(m_wert) * f.ziffern;
    if (f.exponent >= 0) {
        if (produkt == 0) return Currency();
        if (f.exponent > 19) fehlerAusloesen(Ueberlauf);
        const Int128 grenze = std::numeric_limits<qint64>::max();
        const Int128 p = zehnHoch(f.exponent);
        if (produkt > grenze / p + 1 || produkt < -grenze / p - 1) fehlerAusloesen(Ueberlauf);
        return ausInt128(produkt * p);
    }
    if (-f.exponent > 38) return Currency();
    return ausInt128(teilenGerundet(produkt, zehnHoch(-f.exponent), Rundung::HalbGerade));
}

Currency Currency::operator*(Currency b) const
{
    return ausInt128(teilenGerundet(Int128(m_wert) * b.m_wert, Skala, Rundung::HalbGerade));
}

Currency Currency::operator/(double divisor) const
{
    Faktor f = faktorVon(divisor);
    if (f.ziffern == 0) fehlerAusloesen(DivisionDurchNull);
    if (m_wert == 0) return Currency();
    Int128 zaehler = m_wert;
    Int128 nenner = f.ziffern;
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    if (f.exponent < -19) {
        // m * 10^k must stay inside 128 bits: drop the divisor's digits beyond 10^-19
        nenner = -19 - f.exponent > 38 ? 0 : teilenGerundet(nenner, zehnHoch(-19 - f.exponent), Rundung::HalbGerade);
        if (nenner == 0) fehlerAusloesen(Ueberlauf);
        f.exponent = -19;
    }
    if (f.exponent < 0) {
        // m / (z * 10^-k) = m * 10^k / z
        zaehler *= zehnHoch(-f.exponent);
    } else {
        if (f.exponent > 20) return Currency();
        nenner *= zehnHoch(f.exponent);
    }
    return ausInt128(teilenGerundet(zaehler, nenner, Rundung::HalbGerade));
}

Currency Currency::operator/(qint64 divisor) const
{
    if (divisor == 0) fehlerAusloesen(DivisionDurchNull);
    Int128 zaehler = m_wert;
    Int128 nenner = divisor;
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    return ausInt128(teilenGerundet(zaehler, nenner, Rundung::HalbGerade));
}

double Currency::operator/(Currency divisor) const
{
    if (divisor.m_wert == 0) fehlerAusloesen(DivisionDurchNull);
    return double(static_cast<long double>(m_wert) / static_cast<long double>(divisor.m_wert));
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const auto& s = zahlenschreibweise();
    return lesen(text, s.dezimal, s.tausender);
}

std::optional<Currency> Currency::parseInvariant(const QString& text)
{
    return lesen(text, QLatin1Char('.'), std::nullopt);
}

QString Currency::toString() const
{
    return schreiben(m_wert, zahlenschreibweise().dezimal);
}

void PrintTo(const Currency& wert, std::ostream* os)
{
    *os << wert.toInvariantString().toStdString();
}

QString Currency::toInvariantString() const
{
    return schreiben(m_wert, QLatin1Char('.'));
}

namespace {

double dezimalRunden(double wert, const intern::Dezimal& d, int stellen, Rundung rundung)
{
    // Digits beyond the wanted places: d.ziffern * 10^d.exponent has -d.exponent decimals.
    const int ueberzaehlig = -d.exponent - stellen;
    if (ueberzaehlig <= 0) return wert;
    Int128 gerundet = ueberzaehlig > 38 ? 0 : teilenGerundet(Int128(d.ziffern), zehnHoch(ueberzaehlig), rundung);
    if (gerundet == 0) return d.negativ ? -0.0 : 0.0;
    // at most 17 digits plus one carry: fits in 64 bits
    const std::string text = std::to_string(static_cast<quint64>(gerundet)) + "e" + std::to_string(-stellen);
    const double ergebnis = std::strtod(text.c_str(), nullptr);
    return d.negativ ? -ergebnis : ergebnis;
}

} // namespace

double runden(double wert, int stellen, Rundung rundung)
{
    if (!std::isfinite(wert) || wert == 0) return wert;
    return dezimalRunden(wert, intern::dezimalVon(wert), stellen, rundung);
}

double rundenWieFormat(double wert, int stellen, Rundung rundung)
{
    if (!std::isfinite(wert) || wert == 0) return wert;
    return dezimalRunden(wert, intern::dezimalSignifikant(wert), stellen, rundung);
}

Currency runden(Currency wert, int stellen, Rundung rundung)
{
    if (stellen >= 4) return wert;
    if (stellen < -15) return Currency();
    const Int128 schritt = zehnHoch(4 - stellen);
    return ausInt128(teilenGerundet(wert.raw(), schritt, rundung) * schritt);
}

}  // namespace vb
