#pragma once
// The full reversal of a booking and the check before a booking is changed.
#include <QDate>
#include <QString>

#include "core/satzschreiben.h"
#include "platform/db/recordset.h"

// Marks the booking under Rs as corrected and adds a copy with negated amounts and the text
// "Generalumkehr zu Beleg-Nr: …", with its open-item effect taken back, in one transaction.
// Whether it may be reversed is decided on the row as stored inside that transaction: a booking
// reversed or deleted meanwhile is not reversed ("Die Korrekturbuchung wird wegen Buchungsfehler
// nicht durchgeführt!"), nor one whose month is closed by then (the message of
// BuchungAenderbarPruefen). True when committed; on false nothing of it remains, and the user has
// been told why once the transaction has ended.
// `gezeigt`, when given, is what the window showed of the booking: a booking changed meanwhile in
// any of it is not reversed either (the same message).
bool KorrekturbuchungErstellen(db::Recordset& Rs, const Feldwerte& gezeigt = {});

// False (after the message) when the fiscal month of Belegdatum is locked in the booking year
// the date belongs to, by the locks as stored now, or when OPText is not empty.
bool BuchungAenderbarPruefen(const QDate& Belegdatum, const QString& OPText);

// The messages of a reversal that is not made and of a booking whose month is closed, for the
// callers that tell it after a transaction of their own.
QString KorrekturbuchungFehlerText();
QString BuchungsmonatAbgeschlossenText();
