#pragma once
// Lookup helpers: account sheet, chart types, storage field, type-ahead search, letter-template
// categories and authors.

#include <QString>
#include <QStringList>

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
// The distinct non-blank values of a field of Briefvorlagen in elements 1..n; element 0 empty.
void BriefvorlagenWerte(QStringList& Werte, const QString& Feldname);
// The column's value list becomes exactly those values (sorted drop-down).
void BriefvorlagenListeFuellen(ui::Column* Spalte, const QString& Feldname);
