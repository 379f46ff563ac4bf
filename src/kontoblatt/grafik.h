#pragma once
// The charts of the chart window and of the income/expense chart window as chart models.
#include <QList>
#include <QVariant>
#include <array>

#include "kontoblatt/eawerte.h"
#include "platform/chart/modell.h"

namespace kontoblatt {

// A value table Werte[i][j], 0..R by 0..C: Werte[i][0] labels series i, Werte[0][j] category j.
using Wertetabelle = QList<QList<QVariant>>;

struct Ansicht {
    int Typ = 0;
    bool Label = true;
    bool Wertanzeige = false;
    bool Legende = true;
    double Schriftgroesse = 9;
};

// The chart window's chart: every series, or with `reihe` ≥ 1 that series alone.
chart::Modell TabellenModell(const Wertetabelle& werte, const QString& titel, int reihe, const Ansicht& a);

// The four charts of the income/expense window: income and expense by account, the totals with
// the result, and the result of each fiscal month of the year.
std::array<chart::Modell, 4> EAModelle(const EAWerte& w, int jahr, bool mitVorjahr, const Ansicht& a);

} // namespace kontoblatt
