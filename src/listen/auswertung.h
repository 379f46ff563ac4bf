#pragma once
// The computed lists of the list window: business evaluation (705), totals and balances (706),
// standing bookings due (802) and open-item balances (1104). Each reads the rows of its statement
// and turns them into the rows and footer of the window's evaluation array.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/geschaeftsjahr.h"
#include "listen/abfrage.h"
#include "platform/db/recordset.h"
#include "platform/vb/currency.h"

namespace listen {

struct Auswertungsspalte {
    QString ueberschrift;
    QString reportName;    // name the report knows the column by; empty: the heading
    QString sortSchluessel;
    int format = -1;       // Zahlenformate index; -1 none, -2 the percent format
    int sortArt = 9;       // 9 text, 3 amount (summed in the footer), 4 date, 7 number, 1 flag
    double breite = 0.1;   // share of the grid's width
    bool rechts = false;
    bool sichtbar = true;
    bool sortKnopf = false;
    bool negativRot = false;
    int werteliste = 0;    // the grid shows the code by this value list (Werteart); 0 none
};

// Footer colours: the classic palette's light yellow, light green, light red.
inline constexpr int kFussGelb = 14, kFussGruen = 10, kFussRot = 12;

struct Auswertung {
    QList<Auswertungsspalte> spalten;           // array columns 0..n-1
    QList<QList<QVariant>> zeilen;              // rows 1.. of the array, each with every column
    QMap<int, QVariant> fuss;                   // footer value per column (Currency or a fraction)
    QMap<int, QString> fussText;                // footer text per column that is no number
    QMap<int, int> fussFarbe;                   // palette colour per footer
    QString caption;                            // grid and window caption; empty: unchanged
    QString reportName;                         // empty: unchanged
};

// Column sums of the amount columns, Null where the sum is 0 (shown blank).
void spaltenSummen(Auswertung& a);

// --- Business evaluation (705) ---------------------------------------------------------------

struct BwaAuswahl {
    int kontenart = 0;      // 0 all, 1 revenue only, 2 expenses only
    bool prozent = false;   // shares instead of the comparison with the previous year
    bool mitUSt = false;
    bool ohneNull = false;
};

// Condition on the chart of accounts for the kinds chosen, with the saved search, the search
// record's and the filter row's conditions.
QString bwaBedingung(const BwaAuswahl& a, const QString& gespeicherteSuche, const QString& suchsql,
                     const QString& filterText);
QString bwaStatement(const QString& bedingung);
// The rows of the accounts in `konten` for fiscal months von..bis of `jahr`.
Auswertung bwaErmitteln(db::Recordset& konten, const BwaAuswahl& a, int jahr, int von, int bis);

// The chart of the evaluation: row 0 the accounts (number and name) as the columns' names, then one
// row per series (its name, its value of each account); `spalte6` when the cursor stands in the
// last column.
struct BwaGrafik {
    QList<QList<QVariant>> werte;
    bool wertauswahl = false;
    QString wertauswahlTexte;
    QString titel;
};
BwaGrafik bwaGrafik(const QList<QList<QVariant>>& zeilen, bool prozent, bool spalte6, int jahr, const QString& vonMonat,
                    const QString& bisMonat, const QString& ueberschrift5);

// --- Totals and balances (706) ----------------------------------------------------------------

Auswertung susaErmitteln(db::Recordset& konten, int jahr, int von, int bis, bool ohneNull);

// --- Open-item balances (1104) ----------------------------------------------------------------

// The date texts go into the headings as the date fields show them.
Auswertung opSaldenErmitteln(db::Recordset& personen, const QDate& von, const QDate& bis, bool ohneNull,
                             const QString& vonText, const QString& bisText);

// --- Standing bookings due (802) --------------------------------------------------------------

// Columns of a preview row read by the posting.
enum DauerSpalte : int {
    DbDatum = 0, DbBelegNr = 1, DbText = 2, DbSollKonto = 3, DbSoll = 4, DbHabenKonto = 5, DbHaben = 6,
    DbUStKonto = 7, DbUSt = 8, DbVorlage = 9, DbMonat = 10, DbRechenart = 11, DbEA = 12, DbTag = 13,
    DbUStProzent = 14, DbSpalten = 16
};

QString dauerbuchungenBedingung(const QString& nummernBedingung);
// The booking date of schedule entry (fiscal month, day) in booking year `jahr`; a day past the
// month's end books on its last day.
QDate dauerbuchungsDatum(int jahr, int monat, int tag, const Geschaeftsjahr& gj);
// The entries due between von and bis (whole dates; an invalid date is no bound), numbered from
// `startNr` on when it is not empty.
Auswertung dauerbuchungenErmitteln(db::Recordset& vorlagen, int jahr, const Geschaeftsjahr& gj, const QDate& von,
                                   const QDate& bis, const QString& startNr);

// --- Statements ---------------------------------------------------------------------------------

// The statement of a computed list with the window's selections: 705 by the kinds of accounts,
// 706 with "Ohne externe Konten", 802 the schedule joined with its templates, 1104 the persons.
Abfrage auswertungsAbfrage(const ListenModus& m, const Selektion& s, const BwaAuswahl& bwa, bool ohneExterne);

// Renders an evaluation as text lines (headings, rows, footer) in the columns' formats.
QString alsText(const Auswertung& a);
// A value in a column's format, as the grid shows it.
QString zellenText(const Auswertungsspalte& s, const QVariant& wert);

} // namespace listen
