#pragma once
// The three layers of an account's balance for a period, each as debit and credit: the opening
// balance of the booking year, the bookings from the start of the fiscal year (for a person: of
// all time) up to the day before Datum, and the bookings of the period. The caller forms the
// balances. Bedingung restricts every journal query and must not be empty; Zusatzbedingung only
// the period's. A query that cannot be run throws db::Fehler: a balance is never a silent 0.
#include <QDate>
#include <QString>

#include "platform/vb/currency.h"

void KontoSaldoErmitteln(const QString& KontoNr, const QDate& Datum, const QDate& BisDatum, vb::Currency& ABSoll,
                         vb::Currency& ABHaben, vb::Currency& VortragSoll, vb::Currency& VortragHaben,
                         vb::Currency& Soll, vb::Currency& Haben, bool OhneSummen, const QString& Bedingung,
                         const QString& Zusatzbedingung, bool OP, int Quelle);
