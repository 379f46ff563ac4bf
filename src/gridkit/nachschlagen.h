#pragma once
// Lookup helpers: account sheet, chart types, storage field, type-ahead search, letter-template
// categories and authors.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QComboBox;
namespace db {
class Recordset;
}
namespace ui {
class Column;
}

// Opens one more account sheet on the account; nothing for an empty number.
void KontoblattOeffnen(const QString& KontoNr, bool QXVerbindung, int Jahr, bool OP);
// Appends the 27 chart types; the list index is the chart type.
void DiagrammtypenFuellen(QComboBox* Combo);
// Pop-up of the recordset's fields; the choice becomes the storage field ("" for none).
void SpeicherfeldWaehlen(const db::Recordset& Rs, QString& Speicherfeld);
// Type-ahead: moves Rs to the next row whose field starts with the typed letter (with the extended
// letter search: with the buffer plus the letter). `Text` holds the letters that matched, "" when
// nothing matched (Rs then stays). The typed text is matched literally.
void Buchstabensuche(int KeyAscii, QString& Text, db::Recordset& Rs, const QString& Feld);
// The same search over rows the program holds (0 .. anzahl - 1, `text` a row's text in the searched
// column, `aktuell` the current row or -1): the row to move to, -1 (and `Text` "") for none.
qint64 Buchstabensuche(int KeyAscii, QString& Text, qint64 anzahl, qint64 aktuell, const std::function<QString(qint64)>& text);
// A cell's value as the type-ahead reads it: as CStr writes it, "" for Null.
QString Suchtext(const QVariant& Wert);
// The distinct non-blank values of a field of Briefvorlagen in elements 1..n; element 0 empty.
void BriefvorlagenWerte(QStringList& Werte, const QString& Feldname);
// The column's value list becomes exactly those values (sorted drop-down).
void BriefvorlagenListeFuellen(ui::Column* Spalte, const QString& Feldname);
