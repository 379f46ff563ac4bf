#pragma once
// The checks before a booking is written, in their fixed order, with the system's messages.
// Questions the user may override (VAT side, cash going negative) are asked here too.
#include <QString>
#include <QVariant>
#include <array>

#include "platform/vb/currency.h"

namespace buchung {

// Where the focus goes after a refused check.
enum class Fokus { Keiner, Datum, KontoAusgang, KontoGegen, KontoUSt, Brutto, Netto, OPKnopf };

struct Pruefeingabe {
    QVariant Belegdatum;
    // Shown text and bound value (the account number; empty when the text names no account).
    QString KontoAusgangText, KontoAusgang;
    QString KontoGegenText, KontoGegen;
    QString KontoUStText, KontoUSt;
    vb::Currency Brutto, UStBetrag;
    bool BruttoFreigegeben = true;
    bool Ausgabe = false;   // side: false Einnahme, true Ausgabe
    // Open-item part of the row.
    QString OPKontoNr, OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt;
    // Credit of the new balance of the Ausgangskonto (0) and Gegenkonto (1) as shown beside
    // the booking.
    std::array<vb::Currency, 2> NeusaldoHaben{};
};

struct Pruefergebnis {
    bool ok = false;
    Fokus fokus = Fokus::Keiner;
    // Cash-basis VAT with a new open item: the three accounts are written empty.
    bool KontenLeeren = false;
};

Pruefergebnis buchungPruefen(const Pruefeingabe& e);

// Suffixes of the check messages.
extern const QString kKorrigieren;
extern const QString kErgaenzen;

} // namespace buchung
