#pragma once
// The two-dimensional value array of the settlement: result rows and selection rows, rows by
// columns from 0. An empty array has the row range 0..-1. The window copies it into its grids.
#include <QVariant>
#include <vector>

namespace abrechnung {

// Declared kinds of a column (only held; the window formats by them).
enum class Spaltenart { Offen, Text, Zahl, Betrag, Ganzzahl, Flag, Datum };

class Feld {
public:
    // No rows and the columns 0..spalten-1.
    void neu(int spalten);
    int obersteZeile() const { return int(m_zeilen.size()) - 1; }
    int obersteSpalte() const { return m_spalten - 1; }
    int zeilen() const { return int(m_zeilen.size()); }
    int spalten() const { return m_spalten; }
    bool hatZeilen() const { return !m_zeilen.empty(); }

    // Outside the bounds a read gives Null and a write is dropped: the calculation goes on.
    QVariant wert(int zeile, int spalte) const;
    void setzen(int zeile, int spalte, const QVariant& wert);
    // Appends an empty row; returns its index.
    int anfuegen();
    void zeileEntfernen(int zeile);
    // One row per record of the query, one column per selected field.
    void laden(const std::vector<std::vector<QVariant>>& zeilen);

    void setSpaltenart(int spalte, Spaltenart art);
    Spaltenart spaltenart(int spalte) const;

private:
    int m_spalten = 0;
    std::vector<std::vector<QVariant>> m_zeilen;
    std::vector<Spaltenart> m_arten;
};

} // namespace abrechnung
