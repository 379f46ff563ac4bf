#pragma once
// The bookings of one open item: every journal row whose open-item part names the item number,
// the person account and the account and document kind, in the order of entry.
#include <QString>

namespace openitems {

// "Kunden-Rechnung" … for the person-account kind followed by the document kind; "" for others.
QString OPKontoVorgangsartText(const QString& OPSuchKtoVorgArt);

struct OPVorgangsAbfrage {
    QString Suchbedingung;   // the condition that selects the item's bookings
    QString Titelzusatz;     // kind text, item number and person account for the caption
    QString AbfrageSQL;      // the whole query of the list
};
// The three values go into the condition as quoted literals.
OPVorgangsAbfrage OPVorgangsAbfrageBilden(const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt);

}  // namespace openitems
