/*
 * Provides calendar arithmetic in the style of the old Basic runtime on top of QDate and
 * QDateTime. Date sums are range-checked to the years 100 to 9999 and raise a runtime error
 * outside them, whereas reading text reports failure with an empty optional. Hours, minutes and
 * seconds are computed on one linear count of seconds built from the Julian day and the clock
 * time; larger units work on the calendar date alone. Interval codes are matched without regard to
 * case, and an unknown code raises an error.
 */
#include "platform/vb/datum.h"

#include "platform/vb/laufzeitfehler.h"

#include <QRegularExpression>

#include <cmath>

namespace vb {

namespace {

constexpr qint64 SekundenProTag = 86400;

// Two-digit years as the old runtime read them: 0–29 this century, 30–99 the last.
int jahrAusZweiStellen(int jahr)
{
    if (jahr >= 0 && jahr <= 29) return jahr + 2000;
    if (jahr >= 30 && jahr <= 99) return jahr + 1900;
    // Other years pass through unchanged; DateSerial rejects those outside the range itself.
    return jahr;
}

// Also catches the invalid QDate that Qt returns when its own arithmetic fails.
QDate imBereich(const QDate& datum)
{
    if (!datum.isValid() || datum.year() < 100 || datum.year() > 9999) fehlerAusloesen(UngueltigerProzeduraufruf);
    return datum;
}

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 12 gives -1 here, not
// 0. The remainder a - q * b is therefore never negative for a positive b, which DateSerial needs
// for its month.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

QDate monateAddieren(const QDate& datum, qint64 monate)
{
    // QDate::addMonths clamps to the month's last day, as the old runtime did
    if (monate > 120000 || monate < -120000) fehlerAusloesen(UngueltigerProzeduraufruf);
    // The limit of 120000 months, 10000 years, is wider than the permitted span, so it refuses no
    // valid result and keeps the cast to int lossless.
    return imBereich(datum.addMonths(int(monate)));
}

QDate tageAddieren(const QDate& datum, qint64 tage)
{
    if (tage > 4000000 || tage < -4000000) fehlerAusloesen(UngueltigerProzeduraufruf);
    return imBereich(datum.addDays(tage));
}

// Calendar day and clock time, without time zones: a date holds no zone in the old runtime.
struct Zeitpunkt {
    QDate datum;
    QTime zeit;
};

// An invalid time counts as midnight, so a value holding only a date can still take part in the
// arithmetic.
Zeitpunkt zerlegen(const QDateTime& zeitpunkt)
{
    return {zeitpunkt.date(), zeitpunkt.time().isValid() ? zeitpunkt.time() : QTime(0, 0)};
}

qint64 sekundenSeitBasis(const Zeitpunkt& z)
{
    // Milliseconds are cut off, so sums and differences work in whole seconds.
    return z.datum.toJulianDay() * SekundenProTag + z.zeit.msecsSinceStartOfDay() / 1000;
}

// Must run before the count is multiplied: even the largest one let through, times 3600 for hours,
// stays far inside 64 bits.
void anzahlPruefen(qint64 anzahl)
{
    // more than any span between the years 100 and 9999, in seconds
    if (anzahl > 400000000000LL || anzahl < -400000000000LL) fehlerAusloesen(UngueltigerProzeduraufruf);
}

// Day number of the first day of the week that holds the date.
qint64 wochenBeginn(const QDate& datum, int ersterTag)
{
    // For a Wednesday with Monday as first day, Weekday gives 3, so the week began two days
    // earlier.
    return datum.toJulianDay() - (Weekday(datum, ersterTag) - 1);
}

// Days are numbered from 1 for Sunday to 7 for Saturday.
int ersterTagPruefen(int ersterTag)
{
    if (ersterTag == 0) return 2;  // the system's setting: Monday in Germany
    if (ersterTag < 1 || ersterTag > 7) fehlerAusloesen(UngueltigerProzeduraufruf);
    return ersterTag;
}

// Positive when b is later than a. Apart from "w", it counts boundaries crossed, not full units
// elapsed: from 31 December to 1 January "yyyy" gives 1.
qint64 differenz(const QString& intervall, const Zeitpunkt& a, const Zeitpunkt& b, int ersterTag)
{
    const QString i = intervall.toLower();
    const QDate da = a.datum;
    const QDate db = b.datum;
    if (i == "yyyy") return db.year() - da.year();
    // Numbers the quarters consecutively: November 2023 is 2023 * 4 + 3 = 8095 and February 2024
    // is 8096, so the result is 1.
    if (i == "q") return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    if (i == "m") return (qint64(db.year()) * 12 + db.month()) - (qint64(da.year()) * 12 + da.month());
    if (i == "d" || i == "y") return db.toJulianDay() - da.toJulianDay();
    // "w" counts whole weeks, "ww" the first days of the week passed
    if (i == "w") return (db.toJulianDay() - da.toJulianDay()) / 7;
    if (i == "ww") {
        const int erster = ersterTagPruefen(ersterTag);
        // Both starts fall on the same weekday, so the division is exact. From a Sunday to the
        // next day, with Monday first, this gives 1 where "w" gives 0.
        return (wochenBeginn(db, erster) - wochenBeginn(da, erster)) / 7;
    }
    const qint64 sa = sekundenSeitBasis(a);
    const qint64 sb = sekundenSeitBasis(b);
    // Each side is cut to its hour before subtracting, so 10:59 to 11:00 counts as 1.
    if (i == "h") return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (i == "n") return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (i == "s") return sb - sa;
    fehlerAusloesen(UngueltigerProzeduraufruf);
}

}  // namespace

// Month and day may lie outside their usual ranges and roll over. DateSerial(2024, 3, 0) starts
// from 1 March and goes back one day to 29 February; month 0 is December of the year before.
QDate DateSerial(int jahr, int monat, int tag)
{
    const qint64 monate = qint64(jahrAusZweiStellen(jahr)) * 12 + (qint64(monat) - 1);
    const qint64 j = floorDiv(monate, 12);
    const int m = int(monate - j * 12) + 1;
    // Tested before the day is added, so a day offset cannot bring a year back into range: year
    // 10000, month 1, day 0 raises the error although it would mean 31.12.9999.
    if (j < 100 || j > 9999) fehlerAusloesen(UngueltigerProzeduraufruf);
    return tageAddieren(QDate(int(j), m, 1), qint64(tag) - 1);
}

QDate DateAdd(const QString& intervall, qint64 anzahl, const QDate& datum)
{
    anzahlPruefen(anzahl);
    const QString i = intervall.toLower();
    if (i == "yyyy") return monateAddieren(datum, anzahl * 12);
    if (i == "q") return monateAddieren(datum, anzahl * 3);
    if (i == "m") return monateAddieren(datum, anzahl);
    if (i == "ww") return tageAddieren(datum, anzahl * 7);
    // "w" adds single days here, although DateDiff counts whole weeks for it.
    if (i == "d" || i == "y" || i == "w") return tageAddieren(datum, anzahl);
    // Counts from midnight and drops the time again: 25 hours lead to the next day, -1 hour to the
    // previous one.
    if (i == "h" || i == "n" || i == "s") return DateAdd(intervall, anzahl, QDateTime(datum, QTime(0, 0))).date();
    fehlerAusloesen(UngueltigerProzeduraufruf);
}

QDateTime DateAdd(const QString& intervall, qint64 anzahl, const QDateTime& zeitpunkt)
{
    anzahlPruefen(anzahl);
    const QString i = intervall.toLower();
    qint64 sekunden = 0;
    if (i == "h")
        sekunden = anzahl * 3600;
    else if (i == "n")
        sekunden = anzahl * 60;
    else if (i == "s")
        sekunden = anzahl;
    else {
        // Calendar units move only the date; the time of day is kept, milliseconds included.
        QDateTime ergebnis = zeitpunkt;
        ergebnis.setDate(DateAdd(intervall, anzahl, zeitpunkt.date()));
        return ergebnis;
    }
    const qint64 gesamt = sekundenSeitBasis(zerlegen(zeitpunkt)) + sekunden;
    // The quotient is the new day and the remainder its clock time: 00:30 minus one hour gives the
    // day before with 84600 seconds left, which is 23:30.
    const QDate tag = imBereich(QDate::fromJulianDay(floorDiv(gesamt, SekundenProTag)));
    QDateTime ergebnis = zeitpunkt;
    ergebnis.setDate(tag);
    ergebnis.setTime(
        QTime::fromMSecsSinceStartOfDay(int(gesamt - floorDiv(gesamt, SekundenProTag) * SekundenProTag) * 1000));
    return ergebnis;
}

qint64 DateDiff(const QString& intervall, const QDate& a, const QDate& b, int ersterTag)
{
    return differenz(intervall, {a, QTime(0, 0)}, {b, QTime(0, 0)}, ersterTag);
}

qint64 DateDiff(const QString& intervall, const QDateTime& a, const QDateTime& b, int ersterTag)
{
    return differenz(intervall, zerlegen(a), zerlegen(b), ersterTag);
}

int Year(const QDate& datum)
{
    return datum.year();
}
int Month(const QDate& datum)
{
    return datum.month();
}
int Day(const QDate& datum)
{
    return datum.day();
}

int Weekday(const QDate& datum, int ersterTag)
{
    const int erster = ersterTagPruefen(ersterTag);
    const int sonntagIstEins = datum.dayOfWeek() % 7 + 1;  // Qt: Monday 1 … Sunday 7
    // Adding 7 keeps the remainder from going negative: Sunday is 1, and with Monday first (1 - 2
    // + 7) % 7 + 1 makes it 7.
    return (sonntagIstEins - erster + 7) % 7 + 1;
}

int Hour(const QDateTime& zeitpunkt)
{
    return zeitpunkt.time().isValid() ? zeitpunkt.time().hour() : 0;
}
int Minute(const QDateTime& zeitpunkt)
{
    return zeitpunkt.time().isValid() ? zeitpunkt.time().minute() : 0;
}
int Second(const QDateTime& zeitpunkt)
{
    return zeitpunkt.time().isValid() ? zeitpunkt.time().second() : 0;
}

QDate Date()
{
    return QDate::currentDate();
}

QDateTime Now()
{
    // whole seconds, as the old runtime kept them
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Date and time come from the same reading, so midnight passing between two calls cannot mix
    // two days.
    return QDateTime(jetzt.date(), QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second()));
}

bool IsDate(const QVariant& wert)
{
    switch (wert.typeId()) {
    case QMetaType::QDate: return wert.toDate().isValid();
    case QMetaType::QDateTime: return wert.toDateTime().isValid();
    // Uses the same parser as the conversion, so a string accepted here is one datumAusText can
    // read.
    case QMetaType::QString: return datumAusText(wert.toString()).has_value();
    default: return false;
    }
}

std::optional<QDateTime> datumAusText(const QString& eingabe)
{
    // The year may be left out but not the second dot: "24.12." means the current year, "24.12" is
    // no date.
    static const QRegularExpression deutsch(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    static const QRegularExpression uhrzeit(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));

    const QString text = eingabe.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QString datumsteil = text;
    QString zeitteil;
    const qsizetype trenner = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    if (trenner >= 0) {
        if (trenner == 0) return std::nullopt;
        datumsteil = text.left(trenner);
        zeitteil = text.mid(trenner + 1).trimmed();
        // Reached by text such as "2024-01-01T", where a separator promises a time that does not
        // follow.
        if (zeitteil.isEmpty()) return std::nullopt;
    } else if (text.contains(':')) {
        datumsteil.clear();
        zeitteil = text;
    }

    QDate datum(1899, 12, 30);  // the old runtime's day zero carries a bare time
    if (!datumsteil.isEmpty()) {
        int jahr, monat, tag;
        if (const auto m = deutsch.match(datumsteil); m.hasMatch()) {
            tag = m.captured(1).toInt();
            monat = m.captured(2).toInt();
            const QString j = m.captured(3);
            jahr = j.isEmpty()  ? QDate::currentDate().year()
                : j.size() == 2 ? jahrAusZweiStellen(j.toInt())
                                : j.toInt();
        } else if (const auto m = iso.match(datumsteil); m.hasMatch()) {
            jahr = m.captured(1).toInt();
            monat = m.captured(2).toInt();
            tag = m.captured(3).toInt();
        } else {
            return std::nullopt;
        }
        datum = QDate(jahr, monat, tag);
        // QDate rejects days such as 31.02., and the year test rejects four-digit forms like
        // "0050"; a two-digit "50" has become 1950 by now.
        if (!datum.isValid() || jahr < 100) return std::nullopt;
    }

    QTime zeit(0, 0);
    if (!zeitteil.isEmpty()) {
        const auto m = uhrzeit.match(zeitteil);
        if (!m.hasMatch()) return std::nullopt;
        // Missing seconds count as 0. The pattern checks only the number of digits, so 24:00 or
        // 12:75 is caught by isValid.
        zeit = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!zeit.isValid()) return std::nullopt;
    }
    return QDateTime(datum, zeit);
}

}  // namespace vb
