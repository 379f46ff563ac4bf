#pragma once
// Income and expense of an evaluation year: per account for a period, in total, and per fiscal
// month, optionally beside the previous year. Income is credit − debit of the accounts of kind E
// (with VAT accounts also M), expense debit − credit of kind A (also V).
#include <QList>
#include <QString>
#include <array>

#include "platform/vb/currency.h"

namespace kontoblatt {

struct GrafikKonto {
    QString KontoNr, Bezeichnung;
    vb::Currency Wert, Vorjahr;
};

struct EAWerte {
    QString PeriodeText, VorjahrPeriodeText;
    QList<GrafikKonto> ErloesKonten, AufwandKonten;
    vb::Currency SummeErloes, SummeAufwand, VorjahrErloes, VorjahrAufwand;
    // [m][c], m = fiscal month 1..12 ([0] unused); c = 1 expense, 2 income, 3 expense of the
    // previous year, 4 its income ([0] unused).
    std::array<std::array<vb::Currency, 5>, 13> Monatswerte{};
};

// The fiscal months of a period code: 0 the year, 1..12 one month, 13..16 a quarter.
std::pair<int, int> Periodenmonate(int zeitraum);

// The client's period (ZeitraumVon/ZeitraumBis) is as before when this returns.
EAWerte EAWerteErmitteln(int Jahr, int Zeitraum, const QString& ZeitraumAnzeige, bool MitVorjahr, bool MitUStKonten);

} // namespace kontoblatt
