#pragma once
// Open items and person accounts: the join query, the balance of a person for a period, the
// joining of conditions and the dunning-level run.
#include <QDate>
#include <QString>

#include "platform/db/recordset.h"
#include "platform/vb/currency.h"

// Art 1: open items with their person accounts and the column Art (e.g. "KR"); otherwise "".
QString OPVorgangSQL(int Art);

// Opening balance plus the open-item bookings before VonDatum (AB), the debit and credit of the
// period and the balance. With NurUngleichNull the result tells whether any of them is not 0.
// A sum query that fails throws db::Fehler.
bool OPKontoSaldenErmitteln(const db::Recordset& Personenkonto, const QDate& VonDatum, const QDate& BisDatum,
                            vb::Currency& AB, vb::Currency& Soll, vb::Currency& Haben, vb::Currency& Saldo,
                            bool NurUngleichNull);

// Appends "(Zusatz)" to Bedingung, with " AND " when Bedingung is not empty.
void SQLBedingungAnfuegen(QString& Bedingung, const QString& Zusatz);

// After asking, sets every person's Mahnstufe to the highest level of its items still open.
// Abbruch: true when declined or the persons could not be read.
void MahnstufenAbgleichen(bool& Abbruch);

namespace posting {
// Where the main window's status band text goes (MDIForm1.Hilfe); the status text by default.
void hilfeText(const QString& text);
} // namespace posting
