#pragma once
// Per-month account values: the opening balance and the twelve fiscal months of one account and
// year, sums over ranges of them, and the budget figures.
#include <QString>
#include <array>

#include "platform/vb/currency.h"

// Rows 0 (opening balance) and 1..12 (fiscal months); columns 0 debit, 1 credit. Column 2 and
// row 13 stay 0.
using MonatsKontenwerteTabelle = std::array<std::array<vb::Currency, 3>, 14>;
MonatsKontenwerteTabelle& MonatsKontenwerte();

// Fills MonatsKontenwerte for the account and booking year, from the client's journal or, with
// AusVerbindung, from the link database's month fields. False for an empty number and for a
// linked account without a client Kontenwerte row. A query that fails throws db::Fehler.
// The current period is not touched.
bool KontenwerteLaden(const QString& KontoNr, int Buchungsjahr, bool AusVerbindung);

// Sum over rows VonMonat..BisMonat: debit − credit with SollMinusHaben, else credit − debit.
vb::Currency KontowertSumme(int VonMonat, int BisMonat, bool SollMinusHaben);

// Werte[0], [1]: opening balance plus the fiscal months before VonMonat; Werte[2], [3]: debit and
// credit of fiscal months VonMonat..BisMonat. The current period is not touched. A query that
// fails throws db::Fehler.
template <std::size_t N>
void KontenwerteInFeld(const QString& KontoNr, int Jahr, int VonMonat, int BisMonat, int Quelle,
                       std::array<vb::Currency, N>& Werte)
{
    static_assert(N >= 4);
    KontenwerteInFeld(KontoNr, Jahr, VonMonat, BisMonat, Quelle, Werte.data());
}
void KontenwerteInFeld(const QString& KontoNr, int Jahr, int VonMonat, int BisMonat, int Quelle, vb::Currency* Werte);

// The budget figure of the account for building Schluessel, or with Summe the total over all
// buildings; 0 when there is none.
vb::Currency PlanzahlErmitteln(int Jahr, const QString& KontoNr, qint32 Schluessel, bool Summe);
