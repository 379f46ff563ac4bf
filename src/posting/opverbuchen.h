#pragma once
// Carries the open-item part of a booking pair into OPVorgang, in its own transaction on the
// workspace (nested inside a caller's). True when committed; false when rolled back, and then
// nothing this call wrote remains.
#include <QVariant>

#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"
#include "posting/buchungssatz.h"

// The recordset and the value of the old interface are not used; callers pass none and 1 or Null.
// With `Meldung` the failure's message is put there instead of shown, for a caller inside a
// transaction of its own to show once that has ended: a box waiting for its answer under the
// write lock would hold up every other workstation's writes.
// With `PersonPruefen`, element 2 naming a person account (`OPKontoNr`), building or flat that
// element 1 does not name already fails, with the error's lines, when that row is no longer
// stored: another workstation deleted it after it was chosen. Runs that re-post or reverse
// bookings as they are stored pass false.
bool OPVerbuchen(const BuchungsPaar& Buchung, db::Recordset* Rs = nullptr, const QVariant& Wert = QVariant(),
                 bool MitMeldung = true, QString* Meldung = nullptr, bool PersonPruefen = true);

namespace posting {

// The engine's workspace that every posting transaction uses.
db::Workspace& arbeitsbereich();

// "Nr: …" and "Beschreibung: …" of a failure, for the messages of the posting services.
struct Fehlerangabe {
    bool gesetzt = false;
    int nummer = 0;
    QString beschreibung;
    void merken(int n, const QString& text)
    {
        if (gesetzt) return;
        gesetzt = true;
        nummer = n;
        beschreibung = text;
    }
    QString zeilen() const
    {
        return vb::fehlerZeilen(nummer, beschreibung);
    }
};

} // namespace posting
