#pragma once
// What the settlement window shows, prints and posts, without a widget: the column sets of the
// result grids, the report names and texts of a print, the print array of statements shown side
// by side, and the rows a statement result is posted with.
#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "abrechnung/feld.h"
#include "reports/reportaufrufe.h"
#include "platform/vb/currency.h"

namespace abrechnung {

// One column of a result grid.
struct Spaltendef {
    QString titel;        // two heading lines joined by "\r\n"
    double breite = 0;    // share of the grid's width
    QString format;       // "General Number", "##0.00%", or kBetragsformat
    int ausrichtung = 3;  // 0 left, 1 right, 2 centre, 3 the grid's default
    QString datenfeld;    // the name a report sees; empty: the caption
    bool sichtbar = true;
    int werteliste = 0;   // 5 consumption kinds, 6 key kinds, 0 none
    // The report field name: the data field, else the caption.
    QString feldname() const { return datenfeld.isEmpty() ? titel : datenfeld; }
};

// Stands for the program's amount format that leaves zero blank.
inline const QString kBetragsformat = QStringLiteral("Betrag");

// The 18 hidden columns every statement grid carries for its reports, in array order.
const QStringList& druckspalten();

// The column set a tab gets when the window loads (mode 0, 1, 2; tab 0..6).
std::vector<Spaltendef> spaltensatz(int modus, int tab);
// Tabs 0 and 1 with all statements of a building side by side: four base columns, one group per
// occupancy, then the print columns.
std::vector<Spaltendef> nebeneinanderSpalten(int modus, int tab, int gruppen);

// Caption of a tab's grid: the mode's name and the tab's, "übersicht" after "Gesamt".
QString gridTitel(const QString& auswertungsName, int modus, int tab);

// The report of a tab and what it does to the statement-print switch.
struct Reportwahl {
    berichte::Reportaufruf aufruf = berichte::Reportaufruf::AbrgEigentuemer;
    enum { Unberuehrt, Setzen, Loeschen } abrechnungsdruck = Unberuehrt;
};
Reportwahl reportwahl(int modus, int tab, bool mehrhaus, bool ohneBelegung);
// Art codes of the introduction and closing text rows a print adds; both empty when none.
std::pair<QString, QString> textcodes(int modus, int tab);

// The consumption list (tab 5) or the time-key list (tab 6) of a building as the print reads it.
QString verbrauchSortierung(int sortIndex);
QString verbrauchSQL(int tab, qint32 objektNr, const QDate& von, const QDate& bis, int sortIndex);

// The side-by-side result of tab 0 or 1 unfolded into one statement below the other: per
// occupancy of the building (in the order of the selection list) the result rows, with the named
// columns and the print columns; the occupancy's flat, account, days and dates overwrite theirs.
Feld druckTabelle(int modus, int tab, const Feld& ergebnis, const Feld& auswahl, qint32 gruppenObjektNr);
// The names of the print array's columns, in order.
QStringList druckTabellenNamen(int tab);

// ---- posting ----

// A statement result as it was computed and shown: posting reads only this.
struct Abrechnungsstand {
    Feld ergebnis;
    int ergebnisZeile = -1;        // the row of the result text, -1 without one
    Feld auswahl;                  // the selection list the result was computed from
    int auswahlZeile = -1;
    bool nebeneinander = false;
    qint32 gruppenObjektNr = 0;    // building of the side-by-side statements
    bool warmwasserFehler = false; // a warm-water share could not be computed
    QDate periodeBis;
};

struct Buchungszeile {
    QString opKontoNr;
    qint32 objektNr = 0;
    qint32 wohnungNr = 0;
    vb::Currency betrag;
    qint32 belegungNr = 0;     // the occupancy the statement was computed for
};

// What the automatic open-item postings receive.
struct Buchungsauftrag {
    std::vector<Buchungszeile> zeilen;
    qint32 objektNr = 0;       // the building the postings open for
    qint32 wohnungNr = 0;      // -1: all occupancies of the rows
    QDate buchungstag;
    int art = 0;               // 0 owners' statement, 1 tenants'
};

enum class Buchungsfehler { Keiner, KeineErgebniszeile, Warmwasser };

// The rows of a statement (art 0 owners, 1 tenants); a message text when nothing may be posted.
Buchungsfehler buchungsauftrag(int art, const Abrechnungsstand& stand, Buchungsauftrag& auftrag);
QString buchungsmeldung(Buchungsfehler f);

} // namespace abrechnung
