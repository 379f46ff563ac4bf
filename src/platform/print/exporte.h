#pragma once
// The export formats besides PDF. XML and the spreadsheet carry the printed rows with their
// types; RTF carries the text of the pages. Each writes to a temporary file and renames it, so a
// failed export leaves an older file as it was.

#include <QString>

#include "platform/print/seite.h"

namespace druck {

bool xmlSchreiben(const Dokument& dok, const QString& datei);
bool rtfSchreiben(const Dokument& dok, const QString& datei);
// An xlsx workbook (whatever the file's extension); numbers and dates keep their formats.
bool xlsxSchreiben(const Dokument& dok, const QString& datei);

// The name an xlsx workbook is written under: a name ending in ".xls" gets ".xlsx", one in
// ".XLS" ".XLSX" (an x in the case of the last letter); any other name stays as it is.
QString xlsxDateiname(const QString& datei);

// The Format pattern of a column as a spreadsheet number format ("#,##0.00", "dd.mm.yyyy").
QString tabellenformat(const QString& format, bool datum);

}  // namespace druck
