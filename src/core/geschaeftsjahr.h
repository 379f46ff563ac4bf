#pragma once
// The client's fiscal year as a value: twelve months from a first calendar month, named by the
// calendar year in which it begins. Every date rule of booking years and fiscal months is here.
#include <QDate>

struct Zeitspanne {
    QDate von;
    QDate bis;
    bool operator==(const Zeitspanne&) const = default;
};

class Geschaeftsjahr {
public:
    // A first month outside 1..12 gives the calendar year.
    constexpr explicit Geschaeftsjahr(int startmonat = 1) : m_start(startmonat >= 1 && startmonat <= 12 ? startmonat : 1) {}
    // The client's rule: its first month when the fiscal year deviates, else January.
    static constexpr Geschaeftsjahr von(bool abweichend, int startmonat)
    {
        return Geschaeftsjahr(abweichend ? startmonat : 1);
    }

    constexpr int startmonat() const { return m_start; }
    constexpr bool abweichend() const { return m_start != 1; }

    // The booking year whose fiscal year contains the date.
    int buchungsjahr(const QDate& datum) const
    {
        return datum.month() >= m_start ? datum.year() : datum.year() - 1;
    }

    // Calendar month ↔ month of the fiscal year. The calendar year passes any value through.
    constexpr int fiskalMonat(int kalenderMonat) const
    {
        if (!abweichend()) return kalenderMonat;
        const int r = kalenderMonat - m_start + 1;
        return r < 1 ? r + 12 : r;
    }
    constexpr int kalenderMonat(int fiskalMonat) const
    {
        if (!abweichend()) return fiskalMonat;
        const int r = fiskalMonat + m_start - 1;
        return r > 12 ? r - 12 : r;
    }

    // First and last day of fiscal month f of booking year `jahr`. f may lie outside 1..12:
    // 0 is the month before the fiscal year, 13 the month after it.
    QDate monatsErster(int jahr, int f) const;
    QDate monatsLetzter(int jahr, int f) const { return monatsErster(jahr, f + 1).addDays(-1); }

    QDate beginn(int jahr) const { return monatsErster(jahr, 1); }
    QDate ende(int jahr) const { return monatsLetzter(jahr, 12); }
    // Fiscal months von..bis of the booking year, both included.
    Zeitspanne monate(int jahr, int von, int bis) const { return {monatsErster(jahr, von), monatsLetzter(jahr, bis)}; }
    Zeitspanne ganzesJahr(int jahr) const { return monate(jahr, 1, 12); }
    // A period code of the choosers: 0 the year, 1..12 a month, 13..16 a quarter. Other codes
    // give the month before the fiscal year.
    Zeitspanne periode(int jahr, int code) const;

    bool operator==(const Geschaeftsjahr&) const = default;

private:
    int m_start;
};
