#pragma once
// How settings texts are read: the leading number of a text, truth values, whole numbers and dates.
// Settings are text in the settings file and in table "Einstellungen"; these are the conversions
// their readers share.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The number at the start of the text (blanks skipped, sign, digits, "." decimals); 0 when none.
double fuehrendeZahl(const QString& text);
// The text as a truth value: a number (0 false, any other true) or the words for true and false.
// nullopt when the text is neither.
std::optional<bool> textAlsWahrheit(const QString& text);
// The text's number rounded to a whole number (half to even); nullopt when it holds no number.
std::optional<double> textAlsZahl(const QString& text);
// A date, a date with time, or a text that reads as one; the time of day is dropped.
std::optional<QDate> alsDatum(const QVariant& wert);
