#pragma once
// Value helpers of the settlement steps: reading cells and fields as the old runtime did, with
// Null and the empty text as 0, and the amount rounding.
#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/vb/currency.h"
#include "posting/journalsql.h"

namespace abrechnung {

QDate datum(const QVariant& wert);
// Null, the empty text and what is no number count as 0.
double zahl(const QVariant& wert);
QString text(const QVariant& wert);
bool leer(const QVariant& wert);
QVariant geld(vb::Currency c);
vb::Currency betrag(const QVariant& wert);
// The one rounding of amounts: to the client's amount decimals, halves away from zero.
vb::Currency runden(double wert);
vb::Currency runden(vb::Currency wert);
inline bool wahr(const QVariant& wert) { return wert.isValid() && !wert.isNull() && zahl(wert) != 0; }
inline QString sqlText(const QString& s) { return posting::sqlText(s); }
// On (the default): the per-flat sums of a building are read by one query and kept for the run.
// Off: every flat's sums have a query of their own; the benchmark checks both agree.
bool& gruppiertLesen();

} // namespace abrechnung
