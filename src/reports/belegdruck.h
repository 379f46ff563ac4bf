#pragma once
// The voucher of one booking: the journal row the caller's recordset stands on, printed through
// the print dialog with the voucher variables and the client variables.

#include <QObject>

#include "platform/db/recordset.h"
#include "reports/reportaufrufe.h"

namespace berichte {

// The voucher report by the source of the booking.
Reportaufruf belegReport(bool ausVerbindung, int verbindungsart);

void BelegDrucken(const db::Recordset& Rs, QObject* AufrufForm, bool AusVerbindung);

}  // namespace berichte
