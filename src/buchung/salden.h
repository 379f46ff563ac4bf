#pragma once
// The balance of an account beside the booking being entered: before it, the booking's own
// debit or credit on the account, and after it.
#include <QDate>
#include <QString>

#include "platform/vb/currency.h"
#include "posting/buchungssatz.h"

namespace buchung {

struct Kontosalden {
    // Rows Vorsaldo, Buchung, Neusaldo; columns Soll, Haben. A balance shows on one side only.
    vb::Currency soll[3];
    vb::Currency haben[3];
};

// What the booking puts on the account as debit and credit.
void buchungAufKonto(const BuchungsSatz& b, const QString& konto, vb::Currency& soll, vb::Currency& haben);

// Balances of `konto` for the booking `b`: the previous balance is the opening balance and every
// other booking of the booking year up to and including the booking's date (the booking itself,
// as stored, left out by its LfdNr). Throws db::Fehler when the journal cannot be read.
Kontosalden kontosaldenErmitteln(const QString& konto, const BuchungsSatz& b);

} // namespace buchung
