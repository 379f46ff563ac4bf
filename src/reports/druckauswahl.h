#pragma once
// What the print dialog decides without a window: the report files of a base name with their
// descriptions, the preselection, the name of a new report, deleting with the companions, the
// stored settings per base name and how the choices fill the print record.

#include <QString>
#include <QStringList>
#include <functional>

#include "reports/reportaufrufe.h"

namespace berichte {

// Sorted lines "file : description" of the report files N*.LST/.CRD/.LBL in the folder.
QStringList reportZeilen(const QString& verzeichnis, const QString& basisname, bool alleArten, int projektartVorgabe);
// The file name of a list line: the text before its first ":", trimmed.
QString dateiVonZeile(const QString& zeile);
// The line to select: the one of the stored file, else the first whose start equals the stored
// name in upper case, else the first; -1 for none.
int vorauswahl(const QStringList& zeilen, const QString& gespeichert);
// N + the first free number from 1 + the kind's extension.
QString neuerReportname(const QString& verzeichnis, const QString& basisname, int projektart);
// Deletes the file and its companions; the error text when the file itself cannot be deleted.
bool reportdateiLoeschen(const QString& pfad, QString* fehler = nullptr);
// ".LST" 2, ".CRD" 3, ".LBL" 1, else 0.
int projektartVonEndung(const QString& datei);

// The output settings stored per base name ("VorgabeRPTEinstellungen" & N).
struct Ausgabevorgabe {
    int option = 0;   // 0 screen, 1 printer, 2 fax, 3 file, 4 ask
    int kopien = 1;
    QString exportdatei, adresse, betreff, text, format;
};
Ausgabevorgabe vorgabeLesen(const QString& gespeichert, bool zielSpeichern);
QString vorgabeText(const Ausgabevorgabe& v);

// "Liste" with format PDF gives "Liste.PDF"; a name ending in the format (any case) stays. The
// spreadsheet is an xlsx workbook, so the XLS format gives ".XLSX".
QString exportdateiMitEndung(const QString& datei, const QString& format);
// The file name after a change of format: from the first point on the new extension.
QString exportdateiNeuesFormat(const QString& datei, const QString& format);
QString formatEndung(const QString& format);

// The choices of the closed dialog as the print record takes them (destination, copies, export).
struct Dialogwahl {
    int option = 0;
    int kopien = 1;
    QString format;        // "PDF", "XML", "RTF", "XLS"
    QString exportdatei;
    bool alsMail = false;
    QString adresse, betreff, text;
};
void ausgabezielUebernehmen(const Dialogwahl& w, const QString& programmVerzeichnis);

// The print dialog for a base name; true when the user cancelled. The window library installs it.
using Auswahldialog = std::function<bool(const QString& basisname)>;
void setAuswahldialog(Auswahldialog dialog);
// The print dialog as every caller opens it; without an installed dialog it reports a cancel.
bool ReportAuswahlDialog(const QString& Name);

}  // namespace berichte
