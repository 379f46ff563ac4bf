#pragma once
#include <QString>

// Rewrites every reference to account AlteNr (OP: person account) as NeueNr in one transaction.
// Ok is set to false, after the message, when that failed; then no reference has changed. With
// `Meldung` the message is put there instead of shown, for a caller inside a transaction of its
// own to show once that has ended.
void KontoNrAendern(const QString& NeueNr, const QString& AlteNr, bool& Ok, bool OP, QString* Meldung = nullptr);
