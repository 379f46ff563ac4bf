#pragma once
// The export formats besides PDF. XML and the spreadsheet carry the printed rows with their
// types; RTF carries the text of the pages. Each is written as a datei::Ausgabedatei: in a work
// folder beside its name and put in place at the end, so a failed export leaves an older file as
// it was, and never over a link or anything but a file; fehlergrund then says why.

#include <QString>
#include <QStringList>

#include "platform/print/seite.h"

namespace druck {

bool xmlSchreiben(const Dokument& dok, const QString& datei, QString* fehlergrund = nullptr);
bool rtfSchreiben(const Dokument& dok, const QString& datei, QString* fehlergrund = nullptr);
// An xlsx workbook (whatever the file's extension); numbers and dates keep their formats. A text
// longer than a cell holds is written as far as it fits, and its cell ("B7") named in gekuerzt.
bool xlsxSchreiben(const Dokument& dok, const QString& datei, QStringList* gekuerzt = nullptr, QString* fehlergrund = nullptr);

// A workbook cell holds at most 32 767 characters: the text as far as it fits, a character made
// of two code units never split; gekuerzt says whether anything was left off.
QString zellentext(const QString& text, bool* gekuerzt);
// A cell's name as the spreadsheet shows it ("A1"); row and column counted from 0.
QString zellenname(int zeile, int spalte);
// What the user is told when cells of an export had to be shortened.
QString kuerzungsmeldung(const QString& datei, const QStringList& zellen);

// The name an xlsx workbook is written under: a name ending in ".xls" gets ".xlsx", one in
// ".XLS" ".XLSX" (an x in the case of the last letter); any other name stays as it is.
QString xlsxDateiname(const QString& datei);

// The Format pattern of a column as a spreadsheet number format ("#,##0.00", "dd.mm.yyyy").
QString tabellenformat(const QString& format, bool datum);

}  // namespace druck
