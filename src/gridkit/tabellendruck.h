#pragma once
// Print preview of any grid, and the table pop-up menu "Tabellen-Funktionen" of the wrappers.

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;
namespace ui {
class TDBGrid;
}

// Print preview of the grid with German menu texts, a page header (title left; report date and
// page number right) and the page set-up kept program-wide as "TabellenDruckSeitenaufbau".
void TabelleDrucken(ui::TDBGrid* Grid, const QString& Titel);
// A plain table widget printed the same way: its shown columns with their captions, widths and
// alignments, the cell texts as shown, and `Fusszeile` (one text per column) as column footers.
void TabelleDrucken(QTableWidget* Tabelle, const QString& Titel, const QStringList& Fusszeile = {});
// The short pop-up of a result grid: "Tabelle ausdrucken" prints it under the title.
void TabellenDruckPopup(ui::TDBGrid* Grid, const QString& Titel);
void TabellenDruckPopup(QTableWidget* Tabelle, const QString& Titel);

// The menu entries of the table pop-up for these arguments (the extended letter search flag is
// the program option).
QStringList TabellenPopupEintraege(bool DruckenAnbieten, bool DesignHaken, int DesignModus, bool DesignerGesperrt);
// Shows the table pop-up; the chosen position (with printing: 1 designer, 2 design mode,
// 3 print, 4 extended letter search, 6 cancel; without: 1, 2, 4 cancel), 0 when none.
int TabellenPopup(QWidget* Fenster, bool DruckenAnbieten, bool DesignHaken, int DesignModus, bool DesignerGesperrt);
