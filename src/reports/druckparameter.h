#pragma once
// The one print record of the program run, shared by the print dialog, the report output and
// every caller, and the report variable handed to the output. One output at a time.

#include <QString>
#include <QVariant>
#include <QList>

namespace druck {
class Engine;
}

struct DruckParameterTyp {
    qint32 Ausgabeziel = 0;   // 2 preview, 1 printer, 16 fax, 8 export, 0 ask
    QString Reportdatei;
    qint16 Kopien = 0;
    bool Kontoblattdruck = false;
    QString Kontenbereich;
    QString KontoblattFilter;
    QString KontoblattSortierung;
    QVariant KontoblattVonDatum;
    QVariant KontoblattBisDatum;
    bool Verbindungskonten = false;
    bool NurBebuchteKonten = false;
    qint16 Dialogaktion = 0;   // 1 "OK", 2 "Report ändern", 3 "Neuer Report als"
    qint32 Projektart = 0;     // 1 label, 2 list, 3 card
    bool AlleReportarten = false;
    qint32 ProjektartVorgabe = 0;
    bool Design = false;
    bool OhneReportSortierung = false;
    bool Monatsgruppierung = false;
    bool Personenkonten = false;
    bool AlsEMailSenden = false;
    QString EMailAdresse;
    QString EMailBetreff;
    QString EMailText;
    QString Exportformat;   // "PDF", "XML", "RTF", "XLS"
    QString Exportdatei;
    QString Exportpfad;
    bool Briefhistorie = false;
    QString HistorieArt;
    qint32 HistorieAdressNr = 0;
    qint32 HistorieWohnungNr = 0;
    qint32 HistorieGebaeudeNr = 0;
    bool FeldnamenMitTabelle = false;
    bool MitBriefvorlage = false;
    QString Briefvorlage;
    bool VorschauArchivieren = false;
    QString Vorschaudatei;
    QString HistorieBemerkung;
    QString HistorieKategorie;
    QString HistorieVerfasser;
    bool Abrechnungsdruck = false;

    bool operator==(const DruckParameterTyp&) const = default;
};

struct ReportVariable {
    QString Name;
    QVariant Wert;
    qint32 Typ = 0;
};
// Element 0 stays empty; the output defines the elements 1 to the upper bound.
using ReportVariablen = QList<ReportVariable>;

DruckParameterTyp& DruckParameter();
// True only while the list window outputs its dunning letters.
bool& Mahnmodus();

// The resets of the record: at the start of the print dialog, when it is cancelled, and at the end
// of every output (also after an error). A cancelled dialog leaves no one-shot member set.
void DruckParameterDialogStart();
void DruckParameterDialogAbbruch();
void DruckParameterAusgabeEnde();

// The engine job of the program run, opened when the main window loads and closed when it unloads.
druck::Engine* DruckJob();
void DruckJobOeffnen();
void DruckJobSchliessen();
// Tests put a recording engine in place; returns the previous one (not owned).
druck::Engine* setDruckJob(druck::Engine* job);

// The text up to its first NUL character.
QString NullZeichenAbschneiden(const QString& text);
