#pragma once
// The one road to every printout: the caller's rows (a recordset, or the array behind a grid) and
// variables go to the print engine under their names and types, and the print runs to its
// destination. It never raises an error to its caller; it says how the output ended.

#include <QObject>
#include <QString>
#include <functional>

#include "platform/db/recordset.h"
#include "reports/druckparameter.h"

namespace berichte {

// The array object behind an array grid, as the report output reads it.
class Rasterquelle {
public:
    virtual ~Rasterquelle() = default;
    virtual int untereZeile() const = 0;   // rows from 1
    virtual int obereZeile() const = 0;
    virtual int spalten() const = 0;
    // The column's data field when set, else its caption.
    virtual QString spaltenname(int spalte) const = 0;
    // 9 text, 3/5/6/7/8 numbers, 4 date, 1 flag; others are not handed over.
    virtual int spaltentyp(int spalte) const = 0;
    virtual QString spaltenformat(int spalte) const = 0;
    virtual QVariant zelle(int zeile, int spalte) const = 0;
    // The column's footer as the grid shows it (a sum, a result); empty when it has none.
    virtual QString fusszeile(int) const { return {}; }
};

enum class Ausgabeergebnis {
    Abgeschlossen,   // the output reached its destination
    Abgebrochen,     // the user cancelled
    Fehler,          // an error was shown
    Design,          // the designer was opened instead
};

// Merges a letter template with the current row (the letter merge); unchanged text without it.
using Briefvorlagenfueller = std::function<QString(const QString& rtf, const db::Recordset& zeile)>;
void setBriefvorlagenfueller(Briefvorlagenfueller f);

Ausgabeergebnis ReportAusgeben(const db::Recordset& Rs, qint32& Projektart, bool NurMarkierte,
                               const QList<QByteArray>& Bookmarks, bool& Design, QString& Reportdatei,
                               qint32& Ausgabeziel, const ReportVariablen& Variablen, qint16& Kopien,
                               QObject* AufrufForm, const Rasterquelle* Grid, const QString& SortFolge);

// The values as the engine receives them.
QString feldwert(const QVariant& wert, int daoTyp);
int feldtyp(int daoTyp);   // engine type code, 0 for none
// The message text after the headline for an engine result.
QString fehlertext(int ergebnis);

}  // namespace berichte
