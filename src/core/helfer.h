#pragma once
// Value, text and path helpers used by every subsystem for the values read from the database
// and the texts assembled from them. No state of their own; none of them reports an error.
//
// The old runtime's Empty has no form of its own here: an unset value is Null (an invalid
// QVariant), and the empty text is the empty QString.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/vb/currency.h"

// Splits Text at Trenner (compared exactly) into trimmed parts 1 to n; Teile ends with n + 1
// elements, element 0 kept as it was (empty when Teile was empty). k separators give k + 1
// parts, empty parts included. An empty separator gives the whole text as the only part.
void TextZerlegen(QString Text, QString Trenner, QStringList& Teile);
// The same with a one-character separator compared without regard to case.
void TextZerlegenText(const QString& Text, const QString& Trenner, QStringList& Teile);

// Replaces every occurrence of Suchtext, without regard to case; the inserted Ersatz is never
// searched again. A Null Text stays Null; a value without Suchtext keeps its type, a replaced
// one becomes text. An empty Suchtext changes nothing.
void Ersetzen(QVariant& Text, const QString& Suchtext, const QString& Ersatz);
void ErsetzenIn(const QString& Suchtext, const QString& Ersatz, QVariant& Text);
// A replaced copy; Null gives Null.
QVariant ErsetzenVariant(const QVariant& Text, QString Suchtext, QString Ersatz);
// A replaced copy as text; Null gives the empty text.
QString TextErsetzen(const QVariant& Text, QString Suchtext, QString Ersatz);

// Null gives 0 (a whole number); every other value is returned unchanged.
QVariant NullZuNull(const QVariant& Wert);
// Null and the empty text give 0; every other value (a blank, the number 0) is returned unchanged.
QVariant NullLeerZuNull(const QVariant& Wert);

// Text as money by the current separators ("1.234,56"); blank or not a number gives 0.
vb::Currency TextZuBetrag(const QString& Text);
// Rounds to the places of the plain amount format, halves away from zero; Null gives 0, a value
// that is no number gives 0. Before a client has set the formats the value is not rounded.
vb::Currency BetragRunden(const QVariant& Wert);
// An amount to whole units after rounding it to cents: Art 1 up (a ceiling), 2 down (a floor),
// any other Art leaves it. Where the whole number is 0 the amount is kept, as a format that
// shows no digits for 0 leaves the cell as it was.
vb::Currency GanzeEinheitenRunden(vb::Currency Betrag, int Art);

// The engine's date literal "#mm-dd-yyyy#", without the time of day. A value that is no date
// gives Null, so that no foreign text ever reaches a statement.
QString SQLDatum(const QVariant& Datum);

// The folder of a path with its separator at the end: up to the last "\", "/" or ":";
// without one, the program folder.
QString VerzeichnisVon(QString Pfad);
// Whether a normal file (not hidden, not a folder) matches Pfad; "*" and "?" allowed.
bool DateiVorhanden(QString Pfad);
