#pragma once
// The account-sheet print: the sheet's selection handed to the print dialog and the report
// output, for the sheet's own account, all listed accounts or a typed range of account numbers.
#include <QString>

#include "kontoblatt/kontoblatt.h"

namespace kontoblatt {

struct Druckauftrag {
    Auswahl auswahl;
    Abfrage abfrage;
    Salden salden;           // the sheet's balances of its own account
    QString zeitraumText;    // the text the period chooser shows
    QString kontenAbfrage;   // the account list as the sheet shows it ("Alle Konten")
};

// Runs the print dialog (again while the designer was asked for) and the output. The print
// record's account-sheet members are cleared afterwards, also after a cancel or a failure.
void KontoblattDrucken(const Druckauftrag& a);

} // namespace kontoblatt
