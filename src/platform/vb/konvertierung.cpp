/*
 * Converts loosely typed QVariant values into the fixed types of the old runtime. artVon sorts a
 * value into a kind, and the conversions switch on that kind. Most numeric targets go through
 * alsDouble or ganzzahl, where text is first normalised and dates become day counts. Failures
 * leave through fehlerAusloesen, which throws, so a conversion that returns has succeeded. Printed
 * numbers and dates follow zahlenschreibweise(), so the same value can read differently once that
 * setting changes.
 */
#include "platform/vb/konvertierung.h"

#include "platform/vb/datum.h"
#include "platform/vb/dezimal.h"
#include "platform/vb/zahlenschreibweise.h"

#include <QTime>

#include <cfloat>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vb {

namespace {

// Day zero of the old runtime's date numbers; 1.1.100 and 31.12.9999 are its limits.
const QDate Tag0(1899, 12, 30);
constexpr double KleinsteDatumszahl = -657434;
// The fraction stops short of a full day: 0.99999 * 86400 is 86399.136, which rounds to 86399
// seconds, so the carry in zahlAlsDatum cannot push the last day past 31.12.9999.
constexpr double GroessteDatumszahl = 2958465.99999;

enum class Art { Null, Bool, Ganz, Gleit, Einzel, Geld, Text, Datum, Sonstiges };

// Currency is compared before the switch because its type id is not one of the built-in QMetaType
// constants. An empty string still counts as Text; only an invalid QVariant is Null.
Art artVon(const QVariant& wert)
{
    if (!wert.isValid()) return Art::Null;
    const int typ = wert.typeId();
    if (typ == qMetaTypeId<Currency>()) return Art::Geld;
    switch (typ) {
    case QMetaType::Bool: return Art::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return Art::Ganz;
    case QMetaType::Double: return Art::Gleit;
    case QMetaType::Float: return Art::Einzel;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: return Art::Text;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return Art::Datum;
    default: return Art::Sonstiges;
    }
}

// A bare time is placed on day zero, so its number is the day fraction alone: 06:00 becomes 0.25.
QDateTime alsZeitpunkt(const QVariant& wert)
{
    QDateTime zeitpunkt;
    switch (wert.typeId()) {
    case QMetaType::QDate: zeitpunkt = QDateTime(wert.toDate(), QTime(0, 0)); break;
    case QMetaType::QTime: zeitpunkt = QDateTime(Tag0, wert.toTime()); break;
    default: zeitpunkt = wert.toDateTime();
    }
    // an empty date object is no date the runtime knew
    if (!zeitpunkt.date().isValid()) fehlerAusloesen(TypenUnvertraeglich);
    return zeitpunkt;
}

// Counts whole days from Tag0 and adds the time as a share of the day's 86400000 milliseconds:
// 1.1.1900 12:00 is day 2 plus 0.5, so 2.5. A missing time counts as midnight.
double datumAlsZahl(const QDateTime& zeitpunkt)
{
    const double tage = double(zeitpunkt.date().toJulianDay() - Tag0.toJulianDay());
    const QTime zeit = zeitpunkt.time().isValid() ? zeitpunkt.time() : QTime(0, 0);
    const double bruch = zeit.msecsSinceStartOfDay() / 86400000.0;
    // before day zero the fraction still counts forward from midnight: -1,25 is 29.12.1899 06:00
    return tage < 0 ? tage - bruch : tage + bruch;
}

QDateTime zahlAlsDatum(double zahl)
{
    // The finite test comes first because NaN compares false with both limits and would otherwise
    // slip through.
    if (!std::isfinite(zahl) || zahl < KleinsteDatumszahl || zahl > GroessteDatumszahl) fehlerAusloesen(Ueberlauf);
    // Truncating toward zero, then taking the absolute rest, mirrors datumAlsZahl: -1.25 splits
    // into day -1 and 0.25, which is 29.12.1899 06:00. The time is rounded to whole seconds.
    const double tage = std::trunc(zahl);
    qint64 sekunden = std::llround(std::fabs(zahl - tage) * 86400.0);
    QDate datum = Tag0.addDays(qint64(tage));
    // QTime has no 24:00, so a fraction that rounds up to a full day has to move the date:
    // 1.999999 gives 86400 seconds and becomes day 2 at midnight.
    if (sekunden >= 86400) {
        datum = datum.addDays(zahl < 0 ? -1 : 1);
        sekunden = 0;
    }
    return QDateTime(datum, QTime::fromMSecsSinceStartOfDay(int(sekunden * 1000)));
}

QString textVon(const QVariant& wert)
{
    return wert.typeId() == QMetaType::QByteArray ? QString::fromUtf8(wert.toByteArray()) : wert.toString();
}

// Turns the missing result for text that is no number into error 13, so callers can pass the
// returned text straight to strtod.
std::string zahltextOderFehler(const QVariant& wert)
{
    const auto text = intern::zahltextNormalisieren(textVon(wert));
    if (!text) fehlerAusloesen(TypenUnvertraeglich);
    return *text;
}

double textAlsDouble(const std::string& text)
{
    // strtod reports a number too large for a double as infinity, which the next line turns into
    // error 6.
    const double wert = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(wert)) fehlerAusloesen(Ueberlauf);
    return wert;
}

// Any value as a double, or the runtime's error for Null and non-numbers.
double alsDouble(const QVariant& wert)
{
    switch (artVon(wert)) {
    // fehlerAusloesen is [[noreturn]], so this case does not fall through into Bool.
    case Art::Null: fehlerAusloesen(UnzulaessigeVerwendungVonNull);
    // True counts as -1 in the old runtime, so CInt of true gives -1, not 1.
    case Art::Bool: return wert.toBool() ? -1.0 : 0.0;
    case Art::Ganz:
        // Unsigned 64-bit values are read separately, since their upper half does not fit a
        // qint64.
        return wert.typeId() == QMetaType::ULongLong ? double(wert.toULongLong()) : double(wert.toLongLong());
    case Art::Gleit:
    case Art::Einzel: return wert.toDouble();
    case Art::Geld: return wert.value<Currency>().toDouble();
    case Art::Text: return textAlsDouble(zahltextOderFehler(wert));
    case Art::Datum: return datumAlsZahl(alsZeitpunkt(wert));
    case Art::Sonstiges: break;
    }
    fehlerAusloesen(TypenUnvertraeglich);
}

// Whole number rounded half to even, checked against [min, max].
qint64 ganzzahl(const QVariant& wert, qint64 min, qint64 max)
{
    qint64 ergebnis = 0;
    // Whole numbers and money stay in 64-bit integers here, and only the other kinds pass through
    // a double with its limited digits.
    switch (artVon(wert)) {
    case Art::Ganz:
        // Tested before toLongLong because a larger unsigned value may not fit a qint64. The cast
        // of max needs a non-negative limit, which CByte, CInt and CLng all pass.
        if (wert.typeId() == QMetaType::ULongLong && wert.toULongLong() > quint64(max)) fehlerAusloesen(Ueberlauf);
        ergebnis = wert.toLongLong();
        break;
    // Rounding to zero places first leaves raw() a multiple of Skala, so the integer division
    // drops nothing.
    case Art::Geld: ergebnis = runden(wert.value<Currency>(), 0, Rundung::HalbGerade).raw() / Currency::Skala; break;
    default: {
        const double d = runden(alsDouble(wert), 0, Rundung::HalbGerade);
        // The range is tested after rounding, so 255.4 fits a byte but 255.5 becomes 256 and
        // raises error 6. It must precede the cast, as converting an out-of-range double to qint64
        // is undefined.
        if (!std::isfinite(d) || d < double(min) || d > double(max)) fehlerAusloesen(Ueberlauf);
        ergebnis = qint64(d);
    }
    }
    // This is the range test proper for the whole-number and money branches, which arrive here
    // with their value unchecked apart from large unsigned ones.
    if (ergebnis < min || ergebnis > max) fehlerAusloesen(Ueberlauf);
    return ergebnis;
}

// Midnight prints the day alone, and a time on day zero prints the time alone. Day zero at
// midnight therefore still prints as 30.12.1899 under the default pattern.
QString datumText(const QDateTime& zeitpunkt)
{
    const QTime zeit = zeitpunkt.time().isValid() ? zeitpunkt.time() : QTime(0, 0);
    const QString tag = zeitpunkt.date().toString(zahlenschreibweise().kurzesDatum);
    const QString uhr = zeit.toString(QStringLiteral("HH:mm:ss"));
    if (zeitpunkt.date() == Tag0 && zeit != QTime(0, 0)) return uhr;
    if (zeit == QTime(0, 0)) return tag;
    return tag + ' ' + uhr;
}

}  // namespace

// The replacement is returned as it is, without conversion to the value's type. An empty string is
// not Null and passes through.
QVariant Nz(const QVariant& wert, const QVariant& ersatz)
{
    return IsNull(wert) ? ersatz : wert;
}

bool CBool(const QVariant& wert)
{
    switch (artVon(wert)) {
    case Art::Bool: return wert.toBool();
    case Art::Geld: return wert.value<Currency>().raw() != 0;
    case Art::Text: {
        // The trimmed copy serves only the comparison with the words. Other text is read as a
        // number from the original value, so "0" is false, "2" is true and "abc" raises error 13.
        const QString text = textVon(wert).trimmed();
        if (text.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return alsDouble(wert) != 0;
    }
    default: return alsDouble(wert) != 0;
    }
}

// ganzzahl has already enforced the target's limits, so the narrowing casts here and in CInt and
// CLng lose nothing.
quint8 CByte(const QVariant& wert)
{
    return quint8(ganzzahl(wert, 0, 255));
}

qint16 CInt(const QVariant& wert)
{
    return qint16(ganzzahl(wert, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 CLng(const QVariant& wert)
{
    return qint32(ganzzahl(wert, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

float CSng(const QVariant& wert)
{
    const double d = alsDouble(wert);
    // Checked while still a double, because a value beyond FLT_MAX cannot be represented as a
    // finite float.
    if (std::fabs(d) > double(FLT_MAX)) fehlerAusloesen(Ueberlauf);
    return float(d);
}

double CDbl(const QVariant& wert)
{
    return alsDouble(wert);
}

Currency CCur(const QVariant& wert)
{
    switch (artVon(wert)) {
    case Art::Geld: return wert.value<Currency>();
    case Art::Ganz:
        if (wert.typeId() == QMetaType::ULongLong && wert.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            fehlerAusloesen(Ueberlauf);
        return Currency::fromInt(wert.toLongLong());
    case Art::Text: {
        // exact from the digits, so "0,00005" rounds as written
        const std::string text = zahltextOderFehler(wert);
        // Text with an exponent, or text that parseInvariant does not accept, is not rejected here
        // but takes the route through a double.
        if (text.find('e') == std::string::npos) {
            if (const auto c = Currency::parseInvariant(QString::fromStdString(text))) return *c;
        }
        return Currency::fromDouble(textAlsDouble(text));
    }
    default: return Currency::fromDouble(alsDouble(wert));
    }
}

// Text is left to datumAusText alone, and its failure is error 13. Other kinds count as day
// numbers, so true, being -1, becomes 29.12.1899.
QDateTime CDate(const QVariant& wert)
{
    switch (artVon(wert)) {
    case Art::Null: fehlerAusloesen(UnzulaessigeVerwendungVonNull);
    case Art::Datum: return alsZeitpunkt(wert);
    case Art::Text: {
        if (const auto zeitpunkt = datumAusText(textVon(wert))) return *zeitpunkt;
        fehlerAusloesen(TypenUnvertraeglich);
    }
    default: return zahlAlsDatum(alsDouble(wert));
    }
}

QDate DatumOderLeer(const QVariant& wert)
{
    if (IsNull(wert)) return {};
    // Date objects return before CDate is reached, because alsZeitpunkt throws 13 for an invalid
    // date while here it must simply stay empty.
    if (wert.typeId() == QMetaType::QDate) return wert.toDate();
    if (wert.typeId() == QMetaType::QDateTime) return wert.toDateTime().date();
    return CDate(wert).date();
}

QString CStr(const QVariant& wert)
{
    const QChar dezimal = zahlenschreibweise().dezimal;
    switch (artVon(wert)) {
    case Art::Null: fehlerAusloesen(UnzulaessigeVerwendungVonNull);
    case Art::Text: return textVon(wert);
    case Art::Bool: return wert.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Art::Ganz: return wert.toString();
    case Art::Gleit: return intern::zahlText(wert.toDouble(), 15, dezimal);
    // A float carries about seven digits. Printed with 15, a float 0.1 would show as
    // 0,100000001490116.
    case Art::Einzel: return intern::zahlText(wert.toFloat(), 7, dezimal);
    case Art::Geld: return wert.value<Currency>().toString();
    case Art::Datum: return datumText(alsZeitpunkt(wert));
    case Art::Sonstiges: break;
    }
    fehlerAusloesen(TypenUnvertraeglich);
}

double Val(const QString& eingabe)
{
    std::string text;
    // Blanks are dropped throughout before parsing, which lets digits on both sides of a blank
    // join up. The first character beyond ASCII ends the text.
    for (const QChar c : eingabe)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            if (c.unicode() > 127) break;
            text += char(c.unicode());
        }

    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
        const bool hex = text[1] == 'H' || text[1] == 'h';
        std::string ziffern;
        for (size_t i = 2; i < text.size(); ++i) {
            const char c = text[i];
            const bool gueltig = hex ? std::isxdigit(static_cast<unsigned char>(c)) : (c >= '0' && c <= '7');
            if (!gueltig) break;
            ziffern += c;
        }
        if (ziffern.empty()) return 0;
        // The digits were checked above, so a missing result can only mean the number is too
        // large, hence error 6 and not 13.
        const auto wert = intern::zahltextNormalisieren(
            QStringLiteral("&%1%2").arg(hex ? 'H' : 'O').arg(QString::fromStdString(ziffern)));
        if (!wert) fehlerAusloesen(Ueberlauf);
        return std::strtod(wert->c_str(), nullptr);
    }

    size_t i = 0;
    std::string zahl;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) zahl += text[i++];
    bool ziffern = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        zahl += text[i++];
        ziffern = true;
    }
    // Only a point continues the number, whatever the regional setting: "1,5" stops at the comma
    // and gives 1.
    if (i < text.size() && text[i] == '.') {
        zahl += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            zahl += text[i++];
            ziffern = true;
        }
    }
    // A lone sign or point has no digit and gives 0, not an error.
    if (!ziffern) return 0;
    if (i < text.size() && std::strchr("eEdD", text[i])) {
        // The exponent is collected apart and joined only if it has digits, so "1e" gives 1. The
        // letter d is rewritten as e for strtod, so "2d3" gives 2000.
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
        bool expZiffern = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent += text[j++];
            expZiffern = true;
        }
        if (expZiffern) zahl += exponent;
    }
    return textAlsDouble(zahl);
}

// Unlike IsNumeric, this leaves out Bool as well as text.
bool IstZahlwert(const QVariant& wert)
{
    const Art art = artVon(wert);
    return art == Art::Ganz || art == Art::Gleit || art == Art::Einzel || art == Art::Geld;
}

bool IsNumeric(const QVariant& wert)
{
    switch (artVon(wert)) {
    case Art::Bool:
    case Art::Ganz:
    case Art::Gleit:
    case Art::Einzel:
    case Art::Geld: return true;
    // Uses the same normalisation as CDbl, so accepted text will not raise error 13 there, though
    // it may still overflow. Dates are not numeric here even though CDbl converts them.
    case Art::Text: return intern::zahltextNormalisieren(textVon(wert)).has_value();
    default: return false;
    }
}

// For -2.5 this gives -3, where Fix gives -2.
double Int(double wert)
{
    return std::floor(wert);
}

double Fix(double wert)
{
    return std::trunc(wert);
}

}  // namespace vb
