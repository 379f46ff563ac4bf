#pragma once
// Helpers the windows share that need no window: bracketed field names, exact row counts and
// the booking year of a date. The widget helpers are in core/window/fensterhilfen.h.

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>
#include <functional>

// The fiscal year of the client these helpers read. The client code puts in the real one; the
// default is the calendar year.
struct FensterhilfenZustand {
    std::function<bool()> GeschaeftsjahrAbweichend;
    std::function<int()> GeschaeftsjahrStartmonat;
};
FensterhilfenZustand& fensterhilfenZustand();
void fensterhilfenZustandZuruecksetzen();

QString FeldnameKlammern(const QString& Feldname);
void RecordsetVollstaendigLaden(db::Recordset& Rs);
qint16 BuchungsjahrVonDatum(const QVariant& Datum);
