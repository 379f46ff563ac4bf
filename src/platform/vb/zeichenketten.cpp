/*
 * Rebuilds the old runtime's string functions on QString, counting positions from 1 while QString
 * counts from 0. Arguments out of range raise error 5 through pruefen before any work is done.
 * Left, Right and Mid cut a requested length to the text's size before narrowing it. The Str
 * functions put a blank where a negative number has its minus sign.
 */
#include "platform/vb/zeichenketten.h"

#include "platform/vb/datum.h"
#include "platform/vb/dezimal.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

namespace vb {

namespace {

void pruefen(bool bedingung)
{
    if (!bedingung) fehlerAusloesen(UngueltigerProzeduraufruf);
}

Qt::CaseSensitivity gross(Vergleich vergleich)
{
    return vergleich == Vergleich::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Characters 128–159 of the Windows code page the old runtime's Chr and Asc used.
constexpr char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString strZahl(double wert)
{
    const QString text = intern::zahlText(wert, 15, QLatin1Char('.'), false);
    return wert < 0 ? text : QLatin1Char(' ') + text;
}

}  // namespace

QString Left(const QString& s, qint64 laenge)
{
    pruefen(laenge >= 0);
    return s.left(qsizetype(std::min<qint64>(laenge, s.size())));
}

QString Right(const QString& s, qint64 laenge)
{
    pruefen(laenge >= 0);
    return s.right(qsizetype(std::min<qint64>(laenge, s.size())));
}

QString Mid(const QString& s, qint64 start)
{
    pruefen(start >= 1);
    // A start beyond the end yields empty text, while a start below 1 is an error.
    if (start > s.size()) return QString();
    return s.mid(qsizetype(start - 1));
}

QString Mid(const QString& s, qint64 start, qint64 laenge)
{
    pruefen(start >= 1 && laenge >= 0);
    if (start > s.size()) return QString();
    return s.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(laenge, s.size())));
}

qint64 InStr(qint64 start, const QString& s, const QString& such, Vergleich vergleich)
{
    pruefen(start >= 1);
    // This test comes before the one for an empty search text, so a start beyond the end gives 0
    // even then.
    if (start > s.size()) return 0;
    if (such.isEmpty()) return start;
    // indexOf returns -1 for no match, so adding 1 yields both the 1-based position and the 0 for
    // not found. Searching "abcabc" for "a" from 3 gives 4.
    return s.indexOf(such, qsizetype(start - 1), gross(vergleich)) + 1;
}

qint64 InStr(const QString& s, const QString& such, Vergleich vergleich)
{
    return InStr(1, s, such, vergleich);
}

qint64 Len(const QString& s)
{
    return s.size();
}

// Strips only the space character; tabs and line breaks stay, unlike with QString::trimmed.
QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

// Character by character, so the length stays: "ß" stays "ß" as in the old runtime.
QString UCase(const QString& s)
{
    QString ergebnis = s;
    for (QChar& c : ergebnis)
        c = c.toUpper();
    return ergebnis;
}

QString LCase(const QString& s)
{
    QString ergebnis = s;
    for (QChar& c : ergebnis)
        c = c.toLower();
    return ergebnis;
}

QString Space(qint64 anzahl)
{
    pruefen(anzahl >= 0);
    return QString(qsizetype(anzahl), QLatin1Char(' '));
}

// The result begins at start, and the text before it is dropped: replacing "a" by "x" in "abcabc"
// from 2 gives "bcxbc". A count of -1 means no limit.
QString Replace(
    const QString& s, const QString& such, const QString& ersatz, qint64 start, qint64 anzahl, Vergleich vergleich)
{
    pruefen(start >= 1 && anzahl >= -1);
    if (start > s.size()) return QString();
    const QString rest = s.mid(qsizetype(start - 1));
    if (such.isEmpty() || anzahl == 0) return rest;
    QString ergebnis;
    qsizetype pos = 0;
    qint64 ersetzt = 0;
    while (anzahl == -1 || ersetzt < anzahl) {
        const qsizetype treffer = rest.indexOf(such, pos, gross(vergleich));
        if (treffer < 0) break;
        ergebnis += QStringView(rest).mid(pos, treffer - pos);
        ergebnis += ersatz;
        // Continuing behind the match keeps inserted text from being searched again and matches
        // from overlapping: "aaa" with "aa" replaced by "b" gives "ba".
        pos = treffer + such.size();
        ++ersetzt;
    }
    ergebnis += QStringView(rest).mid(pos);
    return ergebnis;
}

QString Str(double wert)
{
    return strZahl(wert);
}

QString Str(const Currency& wert)
{
    const QString text = wert.toInvariantString();
    return wert.raw() < 0 ? text : QLatin1Char(' ') + text;
}

// Dates go through CStr and so follow the regional pattern, while numbers keep the point. Bool
// gives the English words here, where CStr gives "Wahr" and "Falsch". Text is converted by CDbl
// first and may raise error 13.
QString Str(const QVariant& wert)
{
    if (IsNull(wert)) fehlerAusloesen(UnzulaessigeVerwendungVonNull);
    const int typ = wert.typeId();
    if (typ == qMetaTypeId<Currency>()) return Str(wert.value<Currency>());
    switch (typ) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return CStr(wert);
    case QMetaType::Bool: return wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float: {
        const QString text = intern::zahlText(wert.toFloat(), 7, QLatin1Char('.'), false);
        return wert.toFloat() < 0 ? text : QLatin1Char(' ') + text;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        // Printed from the integer itself, since the 15 digits of strZahl would not hold every
        // 64-bit value.
        const QString text = wert.toString();
        return text.startsWith('-') ? text : QLatin1Char(' ') + text;
    }
    default: return strZahl(CDbl(wert));
    }
}

QString Chr(int code)
{
    pruefen(code >= 0 && code <= 255);
    // Only this range differs from Unicode: Chr(128) gives U+20AC, while the other codes are used
    // directly as the character.
    if (code >= 128 && code < 160) return QString(QChar(Cp1252[code - 128]));
    return QString(QChar(code));
}

int Asc(const QString& s)
{
    pruefen(!s.isEmpty());
    const char16_t c = s[0].unicode();
    if (c < 128 || (c >= 160 && c <= 255)) return c;
    // Searches the table backwards for Chr's range, so U+20AC gives 128. Characters the code page
    // lacks end as '?', which is 63.
    for (int i = 0; i < 32; ++i)
        if (Cp1252[i] == c) return 128 + i;
    return '?';
}

}  // namespace vb
