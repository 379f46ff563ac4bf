#pragma once
// Values as the engine receives them: a text and a type code. Numbers come in the user's number
// format ("1234,5"), dates as OLE day numbers (" 45366.5", " 1E+100" for none), Booleans as "T"/"F"
// or the regional True/False text.

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/vb/currency.h"

namespace druck {

struct Wert {
    QString text;
    int typ = 0;
};

std::optional<double> alsZahl(const QString& text);
std::optional<vb::Currency> alsBetrag(const QString& text);
// What a value adds to a sum: its amount; an empty value adds nothing. A number beyond the largest
// amount raises the overflow, a text that is no number the type mismatch: a sum that left the value
// out would print a wrong total as if it were right.
vb::Currency summand(const QString& text);
std::optional<QDateTime> alsDatum(const QString& text);   // nullopt for 1E+100 and for garbage
bool alsWahr(const QString& text);

// The value as printed: with a Format pattern, or in the default form of its type.
QString darstellen(const Wert& wert, const QString& format = QString());

// The readable text of RTF (paragraphs become line breaks).
QString rtfText(const QString& rtf);

// The OLE day number text of a date: a blank and the number with a point (" 45366.5").
QString oleTagesnummer(const QDateTime& zeitpunkt);

}  // namespace druck
