#pragma once
// Debit and credit of every account per calendar month, kept in the client file beside the
// journal by triggers on Journal, so that every writer (another workstation, an import) keeps
// them right within its own transaction. Copies and compaction keep them; a repair builds them
// anew, and so does the open of a client file without them. A read never builds them: without
// them it answers false and the caller reads the journal.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <span>

#include "platform/db/database.h"
#include "platform/vb/currency.h"

namespace posting {

// Announces kontensummenEinrichten to the engine (db::abgeleitetesAnmelden), so that a repair
// and the client's open build the sums; once, at start-up.
void kontensummenAnmelden();

// The table (named with db::kAbgeleitetPraefix) and its triggers, filled from the journal; does
// nothing where they exist. False where the journal's fields do not allow exact sums or the file
// cannot be written now (read-only, another workstation writing): then nothing has changed.
bool kontensummenEinrichten(db::Database datenbank);

// The sums JournalSQL(4, KontoNr) gives under the condition that KontoNr is one of the row's
// accounts, for the whole months from `von` (a first of month) to `bis` (a last of month).
// False where the table cannot say exactly that (not set up, a row of the account dated otherwise
// than a plain day or with an amount that is not summed exactly): the caller then reads the
// journal.
bool kontensummenLesen(db::Database datenbank, const QString& KontoNr, const QDate& von, const QDate& bis,
                       vb::Currency& soll, vb::Currency& haben);

// The same sums for every account of the chart (Konten) at once, per calendar month from `von`
// (a first of month) to `bis` (a last of month): `je` gets each account with bookings in them
// once, as the chart spells it, with the debit and credit of every month (`monate[0]` the month
// of `von`; 0 for a month without bookings). False, with nothing reported, where the table cannot
// say exactly that for every account.
using Monatssumme = std::array<vb::Currency, 2>;   // debit, credit
bool kontensummenJeMonat(db::Database datenbank, const QDate& von, const QDate& bis,
                         const std::function<void(const QString& KontoNr, std::span<const Monatssumme> monate)>& je);

} // namespace posting
