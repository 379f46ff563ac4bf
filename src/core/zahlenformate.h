#pragma once
// The display formats of amounts, percentages and dates, derived from the user's regional
// settings at every client opening.

#include <QString>

#include <array>

struct Zahlenformatstand {
    // Format patterns 0 to 5: 0 plain amount, 1 debit/credit amount (" S" / " H", zero as "±"),
    // 2 amount with zero and Null blank, 3 signed percentage, 4 unused, 5 amount with a negative section.
    std::array<QString, 6> Zahlenformate;
    QString Dezimaltrenner;
    QString Tausendertrenner;
    QString DatumsFormat;   // the short date with a four-digit year, lower case ("dd.mm.yyyy")
};

// The one instance; before the first client opening every entry is empty. Tests reset it by
// assigning Zahlenformatstand{}.
Zahlenformatstand& zahlenformatstand();

// Entry `index` of the format table; "" outside 0..5.
QString Zahlenformate(int index);

inline constexpr qint32 LOCALE_SSHORTDATE = 0x1F;

// Takes the regional settings over into the separators of every number and date text and fills
// the format table, the separators and the date format.
void ZahlenformateSetzen();

// The regional short date format in lower case, its year widened to "yyyy".
QString KurzdatumFormatVierstellig();

// One item of the regional settings; only LOCALE_SSHORTDATE is known, anything else gives "".
QString LocaleInfoLesen(qint32 LCType);
