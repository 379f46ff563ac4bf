#include "core/geschaeftsjahr.h"

QDate Geschaeftsjahr::monatsErster(int jahr, int f) const
{
    // Months counted from January of `jahr`; above 12 they run into the following years, at 0 and
    // below into the years before.
    const int index = jahr * 12 + (m_start - 1) + (f - 1);
    const int j = index >= 0 ? index / 12 : (index - 11) / 12;
    return QDate(j, index - j * 12 + 1, 1);
}

Zeitspanne Geschaeftsjahr::periode(int jahr, int code) const
{
    if (code == 0) return ganzesJahr(jahr);
    if (code >= 1 && code <= 12) return monate(jahr, code, code);
    if (code >= 13 && code <= 16) return monate(jahr, 3 * (code - 13) + 1, 3 * (code - 13) + 3);
    return monate(jahr, 0, 0);
}
