#pragma once
// The list window's modes: what a list number makes of the window (title, statement, fixed
// condition, sort, report, icon, locking) and the parts of its set-up that follow from the number
// alone (help, kind of grid, range fields, toolbar text).

#include <QString>

namespace listen {

enum class Gridart {
    Gebunden,   // rows of a recordset in the bound grid
    Array,      // computed rows in the array grid
};

struct ListenModus {
    int ListenNr = 0;
    QString Titel;
    QString Tabelle;
    QString GrundSQL;
    QString FestBedingung;
    QString SortFeld;
    QString SortRichtung = QStringLiteral("ASC");
    QString VorgabeSortierung;   // also the first extended sort
    QString Gruppierung;
    QString Pivot;
    QString ReportName;
    QString Symbol;
    QString AnzeigeFeld;
    QString SchluesselFeld;      // field of the F5 search list; empty: F5 does nothing
    int SuchlistenArt = 0;
    int Satzsperre = 4;          // 4 read-only, else the program's locking mode
    int Jahr = 0;
    QString HilfeText = QStringLiteral("Blättern in den vorhandenen Daten");
    QString MenuDatei;

    // From the set-up.
    int HilfeKontext = 0;
    Gridart Art = Gridart::Gebunden;
    QString CaptionTeil;         // the part the main window looks for among open windows
    bool JahrImTitel = false;
    QString NummernFeld;         // column of the number range
    QString Anfuehrung = QStringLiteral("'");   // "'" text key, "" numeric key
    QString NummernLabel = QStringLiteral("\\2&Von - Bis KontoNr");
    QString DatumsFeld;          // column of the date range; empty: no date range
    bool OhneSortAnzeige = false;
};

// The state `Daten` gives a new window of list `nr` (booking year, locking mode and the posting
// queries are read from the open client). An unknown number keeps only the common members.
ListenModus listenModus(int nr);

// Every list number the window knows.
const QList<int>& listenNummern();

// The toolbar text of the list, entries "Name;Caption;Icon;ToolTip;Shortcut|".
QString symbolleistenText(int nr);

// Tools that stay enabled on an empty list.
bool bleibtFreigegeben(const QString& tool);

// Whether a tool is enabled after a refresh: every tool when the list has rows (or no
// recordset could be opened) or `alle` is set; otherwise only those that stay enabled.
bool werkzeugFreigegeben(const QString& tool, bool hatZeilen, bool alle);

} // namespace listen
