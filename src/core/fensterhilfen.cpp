/*
 * Brackets field names, loads recordsets to their end and finds a date's booking year. The fiscal
 * year comes from two replaceable functions in one shared state, which start out as the calendar
 * year.
 */
#include "core/fensterhilfen.h"

#include "core/geschaeftsjahr.h"
#include "platform/vb/fehler.h"

namespace {
FensterhilfenZustand vorgaben()
{
    FensterhilfenZustand z;
    z.GeschaeftsjahrAbweichend = [] { return false; };
    z.GeschaeftsjahrStartmonat = [] { return 1; };
    return z;
}
} // namespace

FensterhilfenZustand& fensterhilfenZustand()
{
    static FensterhilfenZustand z = vorgaben();
    return z;
}

void fensterhilfenZustandZuruecksetzen() { fensterhilfenZustand() = vorgaben(); }

QString FeldnameKlammern(const QString& Feldname)
{
    const int punkt = Feldname.indexOf(QLatin1Char('.'));
    // With a dot the brackets are set even without a blank: "T.Feld" becomes "T.[Feld]".
    if (punkt >= 0) return Feldname.left(punkt + 1) + QLatin1Char('[') + Feldname.mid(punkt + 1) + QLatin1Char(']');
    if (Feldname.contains(QLatin1Char(' '))) return QLatin1Char('[') + Feldname + QLatin1Char(']');
    return Feldname;
}

void RecordsetVollstaendigLaden(db::Recordset& Rs)
{
    vb::weiterBeiFehler([&] {
        // An empty recordset is skipped, as it has no last row to move to.
        if (Rs.isNothing() || Rs.RecordCount() < 1) return;
        Rs.MoveLast();
        Rs.MoveFirst();
    });
}

qint16 BuchungsjahrVonDatum(const QVariant& Datum)
{
    QDate d;
    if (Datum.typeId() == QMetaType::QDate) d = Datum.toDate();
    else if (Datum.typeId() == QMetaType::QDateTime) d = Datum.toDateTime().date();
    if (!d.isValid()) return 0;
    const FensterhilfenZustand& z = fensterhilfenZustand();
    // With first month 4, 31 March 2024 gives 2023.
    return qint16(Geschaeftsjahr::von(z.GeschaeftsjahrAbweichend(), z.GeschaeftsjahrStartmonat()).buchungsjahr(d));
}
