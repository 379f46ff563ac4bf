#pragma once

#include "platform/vb/currency.h"

#include <QString>
#include <QVariant>

namespace vb {

// Positions are 1-based as in the old runtime. Negative lengths or positions below 1 throw 5.
enum class Vergleich { Binaer = 0, Text = 1 };

QString Left(const QString& s, qint64 laenge);
QString Right(const QString& s, qint64 laenge);
QString Mid(const QString& s, qint64 start);
QString Mid(const QString& s, qint64 start, qint64 laenge);
// 0 when not found; start beyond the text gives 0; an empty search text gives start.
qint64 InStr(qint64 start, const QString& s, const QString& such, Vergleich vergleich = Vergleich::Binaer);
qint64 InStr(const QString& s, const QString& such, Vergleich vergleich = Vergleich::Binaer);
qint64 Len(const QString& s);
QString Trim(const QString& s);  // blanks only, as the old runtime
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(qint64 anzahl);
// From start on (the part before start is dropped, as the old runtime did); anzahl -1 for all.
QString Replace(const QString& s, const QString& such, const QString& ersatz, qint64 start = 1, qint64 anzahl = -1,
    Vergleich vergleich = Vergleich::Binaer);
// Leading blank for non-negative numbers, "." as decimal point.
QString Str(double wert);
QString Str(const Currency& wert);
QString Str(const QVariant& wert);
QString Chr(int code);
int Asc(const QString& s);

}  // namespace vb
