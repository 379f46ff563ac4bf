#pragma once
// Builders that append ready-made report variables: the client row, one building row, a year
// and month period and a date period. Each appends after the upper bound and leaves the rest.

#include <QDate>
#include <QVariant>

#include "reports/druckparameter.h"

namespace db {
class Database;
}

void MandantVariablenAnfuegen(ReportVariablen& Variablen);
void GebaeudeVariablenAnfuegen(ReportVariablen& Variablen, qint32 ObjektNr);
void AusgabeMonateVariablenAnfuegen(ReportVariablen& Variablen, qint16 Jahr, qint16 VonMonat, qint16 BisMonat,
                                    const QString& VonMonatText, const QString& BisMonatText);
void AusgabeZeitraumVariablenAnfuegen(ReportVariablen& Variablen, const QVariant& VonDatum, const QVariant& BisDatum,
                                      const QString& ZeitraumText);

// A period value: a blank before a non-negative number, a point as decimal separator.
QString periodenzahl(double wert);
// A date as day number in single precision ("" for Null or no date).
QString tagesnummer(const QVariant& datum);
