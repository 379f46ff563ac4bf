#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vb {

// Out-of-range months and days carry over: (2024, 13, 1) is 1.1.2025, (2024, 3, 0) is 29.2.2024.
QDate DateSerial(int jahr, int monat, int tag);

// Intervals "yyyy", "q", "m", "ww", "w", "d", "y"; the QDateTime form also "h", "n", "s".
// Adding months clamps to the month's end: 31.1.2024 + 1 month is 29.2.2024.
QDate DateAdd(const QString& intervall, qint64 anzahl, const QDate& datum);
QDateTime DateAdd(const QString& intervall, qint64 anzahl, const QDateTime& zeitpunkt);

// Counts the interval boundaries crossed from a to b ("yyyy" from 31.12. to 1.1. is 1).
qint64 DateDiff(const QString& intervall, const QDate& a, const QDate& b, int ersterTag = 1);
qint64 DateDiff(const QString& intervall, const QDateTime& a, const QDateTime& b, int ersterTag = 1);

int Year(const QDate& datum);
int Month(const QDate& datum);
int Day(const QDate& datum);
// 1 = Sunday … 7 = Saturday with the default first day (1 = vbSunday, 2 = vbMonday …).
int Weekday(const QDate& datum, int ersterTag = 1);
int Hour(const QDateTime& zeitpunkt);
int Minute(const QDateTime& zeitpunkt);
int Second(const QDateTime& zeitpunkt);

QDate Date();
QDateTime Now();

// True for a date or date-time value, or a text that datumAusText reads.
bool IsDate(const QVariant& wert);

// "31.12.2024", "31.12.24", "31.12." (current year), "2024-12-31", each optionally with "23:59[:59]".
std::optional<QDateTime> datumAusText(const QString& text);

}  // namespace vb
