#pragma once
// The full reversal of a booking and the check before a booking is changed.
#include <QDate>
#include <QString>

#include "platform/db/recordset.h"

// Marks the booking under Rs as corrected and adds a copy with negated amounts and the text
// "Generalumkehr zu Beleg-Nr: …", with its open-item effect taken back, in one transaction.
// True when committed; on false nothing of it remains and the user has been told "Die
// Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!".
bool KorrekturbuchungErstellen(db::Recordset& Rs);

// False (after the message) when the fiscal month of Belegdatum is locked in the booking year
// the date belongs to, or when OPText is not empty.
bool BuchungAenderbarPruefen(const QDate& Belegdatum, const QString& OPText);
