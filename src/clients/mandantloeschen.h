#pragma once
// Deleting a client's files.
#include <QDateTime>
#include <QString>

// The folder of the data folder that keeps the backup copies of deleted clients.
QString GeloeschteMandantenOrdner();

// Deletes the client file of `nr` (and the engine's lock file) and moves its daily backup copies
// and kept restore copies into a folder of their own below GeloeschteMandantenOrdner(), so that
// a later client of that number is never offered them. Refused, with the message, while another
// workstation has the file open; a failed deletion shows "Fehler beim Löschen des Mandanten!".
// True when the client file is gone.
bool MandantDateienLoeschen(int nr, const QDateTime& zeitpunkt = QDateTime::currentDateTime());
