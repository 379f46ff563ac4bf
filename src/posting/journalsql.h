#pragma once
// The one place where the journal's sums are written as SQL. Nothing is stored as a running
// total: every debit or credit figure is summed from Journal when it is needed.
//
// Quelle: 0 the client database, 1 the sibling bookkeeping program's database (with split lines),
// 2 the sibling cash-book program's database.
//
// Account numbers go into the texts as quoted literals; conditions (Bedingung) are SQL written by
// the callers and are inserted as they stand. A query that is run and fails throws db::Fehler.
#include <QDate>
#include <QString>

#include "platform/db/database.h"
#include "platform/vb/currency.h"

QString JournalSQL(int Art, const QString& KontoNr, bool Monatlich, int Quelle);

// The rows of an account sheet on the client's or the cash-book program's journal, for the
// reader to work out what JournalSQL(3) computes (SQLite would compute it for every row, with
// nine comparisons of account numbers): the shown journal fields, the fields the amounts and
// "Gegenkonten" are made of, and "KontoFeld", where the account stands in the row:
//   1 Ausgangskonto: debit IIF(EA, 0, Brutto), credit IIF(EA, Brutto, 0), text Gegenkonto
//   2 Gegenkonto:    debit IIF(EA, Netto, 0), credit IIF(EA, 0, Netto), text Ausgangskonto
//   3 UStKonto:      debit IIF(EA, UStBetrag, 0), credit IIF(EA, 0, UStBetrag),
//                    text Ausgangskonto + "," + Gegenkonto
//   4, 5 as 1, 2 with "," + UStKonto behind the text; 0 none (amounts Null, the empty text).
// A Null part makes the text Null.
QString KontoblattZeilenSQL(const QString& KontoNr);

QString MonatssummenSQL(const QString& KontoNr, int Art, bool Gesamt, const QDate& VonDatum,
                        const QDate& BisDatum, bool SollHabenZurueck, vb::Currency& Soll,
                        vb::Currency& Haben, const QString& Bedingung, int Quelle);

QString OPSaldenSQL(const QString& OPKontoNr, const QString& OPHausvorgang, bool Gruppiert, bool NurSQL,
                    const QDate& VonDatum, const QDate& BisDatum, vb::Currency& Soll, vb::Currency& Haben,
                    const QString& Bedingung, bool Neu);

QString FeldnameMonatSoll(int Monat);
QString FeldnameMonatHaben(int Monat);

namespace posting {

// A text as a quoted SQL literal ('O''Brien').
QString sqlText(const QString& text);
// The database a source reads: the client's for 0, the link database otherwise (3420 when none
// is open).
db::Database datenbankDerQuelle(int Quelle);
// A field value of a sum query as money: Null and the empty text count as 0.
vb::Currency betrag(const QVariant& wert);
// Opens a read-only sum query and reads Sollbetrag and Habenbetrag of its first row (0 without
// a row). Throws db::Fehler when the query cannot be run.
void summenLesen(db::Database datenbank, const QString& sql, vb::Currency& soll, vb::Currency& haben);

} // namespace posting
