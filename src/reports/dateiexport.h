#pragma once
// Writing what a window shows into a file: delimited text of a recordset or of an array grid
// (the export window's own writer), and the database export of a query as text, Excel workbook
// or HTML, given as the statement "SELECT … INTO [name] IN 'target' 'TEXT;' FROM …".
//
// Text files are Windows-1252 with CR LF, the code page the spreadsheet programs of the users'
// desktops read delimited text in; a character outside it becomes "?". Every file is written
// in a work folder beside its name and put in place at the end (datei::Ausgabedatei), so a failed
// export leaves an older file as it was; a link or anything but a file under the name is neither
// written through nor replaced, and the export fails saying so.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/fehler.h"

namespace berichte {

struct Textoptionen {
    bool feldnamen = true;     // field names as the first line
    bool anfuehrung = false;   // values in double quotes
    QString trenner = QStringLiteral(";");
};

// What the writer needs of an array grid: captions, per array column whether the grid shows it
// as percent, and the values.
struct Rasterdaten {
    QStringList kopf;
    QList<bool> prozent;
    int ersteZeile = 0, letzteZeile = -1, spalten = 0;
    std::function<QVariant(int zeile, int spalte)> wert;
};

// The file name as typed when it holds a folder, else in the data folder.
QString exportZiel(const QString& dateiname, const QString& datenVerzeichnis);

// A text a spreadsheet would run as a formula (starting with "=", "+", "-", "@", tab or CR) gets a
// leading apostrophe; a text that is a number ("-12,50") stays as it is.
QString formelGeschuetzt(const QString& text);
// One value of a text line: quoted when asked, a quote inside doubled.
QString textfeld(const QString& wert, bool anfuehrung);
// The ordinary text form of a value (Null: empty), line breaks of memo texts as blanks.
QString werttext(const QVariant& wert, bool zeilenbruecheErsetzen);

// The own text writer, from the recordset's current row on; throws vb::NummerFehler.
void textExport(db::Recordset& rs, const QString& datei, const Textoptionen& o);
void textExport(const Rasterdaten& raster, const QString& datei, const Textoptionen& o);

enum class Jetformat { Text, Excel, Html };

// The export statement for a query (empty when it has no FROM of its own), split at the FROM of
// the outer query, so subqueries in the field list or condition stay whole.
QString jetExportAnweisung(const QString& sql, Jetformat format, const QString& ziel);
// Runs such a statement: the query on `datenbank`, its rows into the target file. The target
// file (and for text a "Schema.ini" beside it, made anew) is replaced only when the export succeeded;
// an HTML export removes a "Schema.ini" beside it before it writes.
// Throws vb::NummerFehler; engine errors of the query keep their number.
void jetExportAusfuehren(db::Database& datenbank, const QString& anweisung);

// Windows-1252 with "?" for what it lacks.
QByteArray ansi(const QString& text);

}  // namespace berichte
