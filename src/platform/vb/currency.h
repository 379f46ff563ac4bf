#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>

namespace vb {

enum class Rundung { HalbGerade, HalbWegVonNull, RichtungNull };

// Money: a 64-bit count of ten-thousandths. Overflow throws Laufzeitfehler 6.
class Currency {
public:
    static constexpr qint64 Skala = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 zehntausendstel) { return Currency(zehntausendstel); }
    static Currency fromInt(qint64 wert);
    static Currency fromDouble(double wert, Rundung rundung = Rundung::HalbGerade);
    static const Currency Max;
    static const Currency Min;

    constexpr qint64 raw() const { return m_wert; }
    double toDouble() const;

    Currency operator+(Currency b) const;
    Currency operator-(Currency b) const;
    Currency operator-() const;
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    Currency operator*(qint64 faktor) const;
    Currency operator*(int faktor) const { return *this * qint64(faktor); }
    // Products and quotients are rounded half to even to four places.
    Currency operator*(double faktor) const;
    Currency operator*(Currency b) const;
    Currency operator/(double divisor) const;
    Currency operator/(qint64 divisor) const;
    Currency operator/(int divisor) const { return *this / qint64(divisor); }
    double operator/(Currency divisor) const;
    Currency& operator*=(double faktor) { return *this = *this * faktor; }
    Currency& operator/=(double divisor) { return *this = *this / divisor; }

    constexpr bool operator==(const Currency&) const = default;
    constexpr auto operator<=>(const Currency&) const = default;

    // "1.234,5678", "-12,5", "1234" with the current separators; thousands separators optional but only
    // between groups of three. More than four decimals are rounded half to even; too large throws 6.
    static std::optional<Currency> parse(const QString& text);
    // "1234.5678", "-12.5".
    static std::optional<Currency> parseInvariant(const QString& text);
    // German, as few decimals as needed: "1234,5", "-0,0001", "100".
    QString toString() const;
    QString toInvariantString() const;

private:
    constexpr explicit Currency(qint64 wert)
        : m_wert(wert)
    {
    }
    qint64 m_wert = 0;
};

// Every rounding of the system goes through these two.
double runden(double wert, int stellen, Rundung rundung);
Currency runden(Currency wert, int stellen, Rundung rundung);

// Shown by test frameworks in failure messages ("1234.5678").
void PrintTo(const Currency& wert, std::ostream* os);

}  // namespace vb

Q_DECLARE_METATYPE(vb::Currency)
