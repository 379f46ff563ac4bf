#pragma once
// The dunning letters of the dunning list: one letter per person account with items in the list,
// each listing that person's items of the list, with the introduction and closing texts of the
// dunning levels.

#include <QString>
#include <QStringList>

#include "platform/db/recordset.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"

class QObject;

// The payment deadline: the report date plus the days, in the short date format.
QString Zahlungsfrist(const QDate& Ausgabedatum, int Tage);

// Appends "Mahnung.Seite", "Mahnung.AusgabeBeginn", "Mahnung.AusgabeEnde", "Mahnung.Mahnstufe"
// (the level of the letter, 1 to 4, set per person by the output) and the eight texts
// "OPMahnVorlage.EinleitungMahnstufe1" … "OPMahnVorlage.NachspannMahnstufe4", each with every
// "<Zahlungsfrist>" (any case) replaced by the deadline. A missing text stays empty.
void MahnVariablenAnfuegen(ReportVariablen& Variablen, int ZahlungsfristTage);

// The person accounts of the list rows ("OPVorgang.OPKontoNr"), in the order met, one entry for
// each change of number.
QStringList MahnKontenliste(const db::Recordset& Liste);

struct Mahnergebnis {
    berichte::Ausgabeergebnis ausgabe = berichte::Ausgabeergebnis::Fehler;
    db::Recordset personen;   // the dunned persons, updatable; closed when none could be read
};

// Prints the letters for the rows of the list with its condition (the list's WHERE, without
// the keyword): the persons' statement, `Mahnmodus` around the output, and the archived copy with
// its history entry when the print record asks for one. The print record is filled by the
// caller's print dialog.
Mahnergebnis MahnbriefeAusgeben(const db::Recordset& Liste, const QString& Bedingung, const ReportVariablen& Variablen,
                                QObject* Fenster);

// Raises the dunning level of every person of the letters and of every item of the list by one
// (Null counts as 0). Stops a walk at its first failure; rows already saved stay saved.
void MahnstufenErhoehen(db::Recordset& Personen, const db::Recordset& Liste);
