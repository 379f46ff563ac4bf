#pragma once
// The voucher of one booking: the journal row the caller's recordset stands on, printed through
// the print dialog with the voucher variables and the client variables.

#include <QObject>

#include "platform/db/recordset.h"

namespace berichte {

// The base name of the voucher reports by the source of the booking.
QString belegBasisname(bool ausVerbindung, int verbindungsart);

void BelegDrucken(const db::Recordset& Rs, QObject* AufrufForm, bool AusVerbindung);

}  // namespace berichte
