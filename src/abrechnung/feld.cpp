/*
 * Holds a table of variants in which each row has m_spalten cells. neu fixes the width, and
 * anfuegen and laden build their rows to it, so wert and setzen need to compare a column only with
 * m_spalten. neu must run first, as the width starts at 0.
 */
#include "abrechnung/feld.h"

namespace abrechnung {

void Feld::neu(int spalten)
{
    m_spalten = spalten < 0 ? 0 : spalten;
    m_zeilen.clear();
    m_arten.assign(std::size_t(m_spalten), Spaltenart::Offen);
}

QVariant Feld::wert(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= zeilen() || spalte < 0 || spalte >= m_spalten) return {};
    return m_zeilen[std::size_t(zeile)][std::size_t(spalte)];
}

void Feld::setzen(int zeile, int spalte, const QVariant& wert)
{
    if (zeile < 0 || zeile >= zeilen() || spalte < 0 || spalte >= m_spalten) return;
    m_zeilen[std::size_t(zeile)][std::size_t(spalte)] = wert;
}

int Feld::anfuegen()
{
    // The count makes that many Null variants, so the row is writable at once through setzen.
    m_zeilen.emplace_back(std::size_t(m_spalten));
    return obersteZeile();
}

void Feld::zeileEntfernen(int zeile)
{
    if (zeile < 0 || zeile >= zeilen()) return;
    m_zeilen.erase(m_zeilen.begin() + zeile);
}

void Feld::laden(const std::vector<std::vector<QVariant>>& zeilen)
{
    m_zeilen.clear();
    for (const auto& z : zeilen) {
        std::vector<QVariant> zeile(static_cast<std::size_t>(m_spalten));
        // With 3 columns, a record of 5 fields keeps fields 0 to 2, and a record of 2 leaves a
        // Null cell.
        for (std::size_t i = 0; i < z.size() && i < zeile.size(); ++i) zeile[i] = z[i];
        m_zeilen.push_back(std::move(zeile));
    }
}

void Feld::setSpaltenart(int spalte, Spaltenart art)
{
    if (spalte >= 0 && spalte < int(m_arten.size())) m_arten[std::size_t(spalte)] = art;
}

Spaltenart Feld::spaltenart(int spalte) const
{
    return spalte >= 0 && spalte < int(m_arten.size()) ? m_arten[std::size_t(spalte)] : Spaltenart::Offen;
}

} // namespace abrechnung
