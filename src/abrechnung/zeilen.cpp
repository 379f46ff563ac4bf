// The mechanical work on statement rows: block sums, running sums per statement or per
// occupancy block, the new monthly advance and the hidden occupancy columns.
#include "abrechnung/abrechnung.h"
#include "abrechnung/intern.h"
#include "core/helfer.h"

namespace abrechnung {

// Fills result cells in Ergebnis, one table per tab, mostly from values that rows of the same
// table already hold. Running sums live in a vector owned by the caller: ZeilenwerteSammeln adds
// or subtracts one row at a time, and SummenEintragen or VorauszahlungEintragen then writes the
// totals or their rounded twelfths. Side by side, each matching row of Auswahl has its own block
// of columns, and these methods share blockZeilen and blockbreite so that sum k and column block k
// stay together.
void Abrechnung::SummenzeileBerechnen(int Zeile, int Tab, int VonSpalte, int BisSpalte)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    for (int s = VonSpalte; s <= BisSpalte; ++s) {
        vb::Currency summe;
        for (int z = Zeile - 1; z >= 0; --z) {
            // The block ends at the nearest row above whose kind starts with K. That row is not
            // summed, and without one the sum reaches up to row 0.
            if (text(f.wert(z, SpalteZeilenart)).startsWith(QLatin1Char('K'))) break;
            summe += betrag(f.wert(z, s));
        }
        f.setzen(Zeile, s, geld(summe));
    }
}

std::vector<int> Abrechnung::blockZeilen(int Tab) const
{
    std::vector<int> zeilen;
    const Feld& a = Auswahl[std::size_t(Tab)];
    for (int i = 0; i <= a.obersteZeile(); ++i)
        if (qint32(zahl(a.wert(i, 8))) == NebeneinanderObjektNr) zeilen.push_back(i);
    return zeilen;
}

namespace {
// With five columns per block, a value in column 3 has its counterpart for the third block (k = 2)
// in column 3 + 5 * 2 = 13.
int blockbreite(int Tab) { return Tab == 1 ? 4 : 5; }
}

void Abrechnung::ZeilenwerteSammeln(int Tab, int Zeile, int Spalte, bool Nebeneinander, std::vector<double>& Summen,
                                    bool Addieren)
{
    const Feld& f = Ergebnis[std::size_t(Tab)];
    const int bloecke = Nebeneinander ? int(blockZeilen(Tab).size()) : 1;
    // The vector only grows here, so sums from earlier calls survive and new blocks start at 0.
    if (Summen.size() < std::size_t(bloecke)) Summen.resize(std::size_t(bloecke), 0);
    for (int k = 0; k < bloecke; ++k) {
        const double w = zahl(f.wert(Zeile, Spalte + blockbreite(Tab) * k));
        Summen[std::size_t(k)] = Addieren ? Summen[std::size_t(k)] + w : Summen[std::size_t(k)] - w;
    }
}

void Abrechnung::SummenEintragen(int Tab, int Zeile, int Spalte, bool Nebeneinander, const std::vector<double>& Summen)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const int bloecke = Nebeneinander ? int(blockZeilen(Tab).size()) : 1;
    for (int k = 0; k < bloecke && std::size_t(k) < Summen.size(); ++k)
        f.setzen(Zeile, Spalte + blockbreite(Tab) * k, Summen[std::size_t(k)]);
}

// Rounding to the amount format comes first, so a tiny remainder does not trigger the ceiling:
// with two decimals, 1200.01 / 12 = 100.0008 becomes 100.00 before whole euros are formed.
vb::Currency Abrechnung::NeueVorauszahlung(double summe, int rundung)
{
    // "Aufrunden" a ceiling, "Abrunden" a floor to whole euros; a monthly amount that would
    // become 0 stays as it is.
    return GanzeEinheitenRunden(runden(summe / 12), rundung);
}

void Abrechnung::VorauszahlungEintragen(int Tab, int Zeile, int Spalte, bool Nebeneinander, const std::vector<double>& Summen)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    const int bloecke = Nebeneinander ? int(blockZeilen(Tab).size()) : 1;
    for (int k = 0; k < bloecke && std::size_t(k) < Summen.size(); ++k)
        f.setzen(Zeile, Spalte + blockbreite(Tab) * k, geld(NeueVorauszahlung(Summen[std::size_t(k)], ComboIndex[std::size_t(Tab)])));
}

void Abrechnung::BelegungsdatenEintragen(int Tab, int Zeile)
{
    Feld& f = Ergebnis[std::size_t(Tab)];
    f.setzen(Zeile, SpalteOPKontoNr, AktOPKontoNr);
    f.setzen(Zeile, SpalteWohnungNr, AktWohnungNr);
    f.setzen(Zeile, SpalteBelegungstage, Belegungstage);
    f.setzen(Zeile, SpalteMieterBelegungstage, MieterBelegungstage);
    f.setzen(Zeile, SpalteVon, AktBelegungVon);
    f.setzen(Zeile, SpalteBis, AktBelegungBis);
}

} // namespace abrechnung
