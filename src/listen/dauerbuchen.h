#pragma once
// Posting the marked rows of the standing-booking preview as journal rows of kind "DA".

#include <QList>
#include <QString>
#include <QVariant>

namespace listen {

struct Dauerbuchungslauf {
    int erzeugt = 0;
    int fehlerhaft = 0;    // an account of the row is no longer stored, or the open-item posting refused it
    int gesperrt = 0;      // the row's month is closed
    QString hoechsteNr;    // the start number, raised to every greater document number posted
};

// Posts the preview rows (columns as the preview fills them) in one transaction and marks their
// schedule entries as posted by the entry's own month and day. A row whose entry the file no
// longer holds as due (another workstation posted it since the preview was read) is passed over
// and counted nowhere. When a step fails nothing of the run remains and the error leaves
// (vb::NummerFehler).
Dauerbuchungslauf dauerbuchungenBuchen(const QList<QList<QVariant>>& zeilen, const QString& startNr);

// Whether document number `b` comes after `a`: as numbers when both are digit strings, else as text.
bool belegNrGroesser(const QString& b, const QString& a);

// Sets every schedule entry back to not posted.
void dauerbuchungenStatusZuruecksetzen();

} // namespace listen
