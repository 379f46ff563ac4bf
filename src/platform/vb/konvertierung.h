#pragma once

#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// Null is an invalid QVariant (an empty QString is not Null).
inline bool IsNull(const QVariant& wert)
{
    return !wert.isValid();
}
QVariant Nz(const QVariant& wert, const QVariant& ersatz = QVariant(QString()));

// Conversions of the old runtime: Null throws 94, text that is no number 13, too large 6.
bool CBool(const QVariant& wert);
quint8 CByte(const QVariant& wert);
qint16 CInt(const QVariant& wert);  // half to even
qint32 CLng(const QVariant& wert);  // half to even
float CSng(const QVariant& wert);
double CDbl(const QVariant& wert);
Currency CCur(const QVariant& wert);
QDateTime CDate(const QVariant& wert);
QString CStr(const QVariant& wert);

// A date field as the tables store it: Null (an empty field) gives no date (an invalid QDate),
// a date or date-time its day, anything else what CDate makes of it (13 for text that is no
// date). Readers of optional dates (an open end, a missing document date) take this one.
QDate DatumOderLeer(const QVariant& wert);

// Leading number of a text, "." as decimal point, blanks skipped: "12abc" 12, "1 2" 12, "&H10" 16.
double Val(const QString& text);
bool IsNumeric(const QVariant& wert);
// A value held as a number (whole, floating or money), never a text that reads as one.
bool IstZahlwert(const QVariant& wert);

double Int(double wert);  // toward minus infinity
double Fix(double wert);  // toward zero

}  // namespace vb
