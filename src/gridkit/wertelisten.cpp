/*
 * Fills a column's value list with fixed pairs of stored code and German word, picked by a number
 * from 1 to 9, so that the grid or combo shows the word.
 */
#include "gridkit/wertelisten.h"

#include "platform/ui/spalten.h"

#include <utility>
#include <vector>

namespace {

using Liste = std::vector<std::pair<const char*, const char*>>;

// A code has its meaning only within its list: "B" is Bestand in list 1 and Brutto in list 7. List
// 9 joins each code of list 4 with N or Z from list 8, so the three must be changed together.
const Liste& codeliste(int werteart)
{
    static const Liste leer;
    static const Liste listen[9] = {
        {{"B", "Bestand"}, {"A", "Aufwand"}, {"E", "Erlös"}, {"V", "Vorsteuer"}, {"M", "Mehrwertsteuer"},
         {"S", "Sonstiges"}},
        {{"K", "Kunde"}, {"L", "Lieferant"}, {"B", "Beides"}, {"", "Sonstige"}},
        {{"R", "RG"}, {"G", "GS"}, {"A", "ANZ"}},
        {{"HG", "Hausgeld"}, {"RL", "Rücklage"}, {"MI", "Miete"}, {"GM", "Garagenmiete"}, {"NK", "Nebenkosten"},
         {"HK", "Heizkosten"}, {"AB", "Abrechnung"}},
        {{"H", "Heizung"}, {"W", "Warmwasser"}, {"K", "Kaltwasser"}, {"S", "Strom"}},
        {{"B", "Belegungstage"}, {"F", "Festwert"}},
        {{"B", "Brutto"}, {"N", "Netto"}, {"U", "Br + USt"}, {"S", "Ne + USt"}},
        {{"N", "Neu"}, {"Z", "Zahlung"}},
        {{"HGN", "Hausgeld Neu"}, {"HGZ", "Hausgeld Zahlung"}, {"RLN", "Rücklage Neu"}, {"RLZ", "Rücklage Zahlung"},
         {"MIN", "Miete Neu"}, {"MIZ", "Miete Zahlung"}, {"GMN", "Garagenmiete Neu"}, {"GMZ", "Garagenmiete Zahlung"},
         {"NKN", "Nebenkosten Neu"}, {"NKZ", "Nebenkosten Zahlung"}, {"HKN", "Heizkosten Neu"},
         {"HKZ", "Heizkosten Zahlung"}, {"ABN", "Abrechnung Neu"}, {"ABZ", "Abrechnung Zahlung"}},
    };
    return werteart >= 1 && werteart <= 9 ? listen[werteart - 1] : leer;
}

} // namespace

void WerteListenEinrichten(ui::ValueItems* Spalte, ui::ValueItems* DropDownSpalte, bool IstGrid, int Werteart)
{
    ui::ValueItems* liste = IstGrid ? Spalte : DropDownSpalte;
    if (!liste || Werteart < 1 || Werteart > 9) return;
    for (const auto& [wert, text] : codeliste(Werteart))
        liste->Add(QString::fromUtf8(wert), QString::fromUtf8(text));
    liste->Translate = true;
    // List 2 ends with "Sonstige", so the item appended last becomes the default. Counting from
    // the end also holds when the list already had items, since nothing here clears it.
    if (Werteart == 2) liste->DefaultItem = liste->Count() - 1;
}
