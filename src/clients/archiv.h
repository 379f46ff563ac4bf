#pragma once
// The year archive and the tax-audit database of one fiscal year of the current client.
#include <QString>
#include <QStringList>

// "Jahr" + year + "TORV" + nnn + ".MDB" in the folder "Archiv/" or "Betriebsprüfung/" of the
// data folder.
QString ArchivPfad(int jahr);
QString BetriebspruefungPfad(int jahr);

// The tables the tax-audit database holds, and nothing else.
const QStringList& BetriebspruefungTabellen();

// Builds both files for the fiscal year that begins in `jahr`. The client database is closed
// meanwhile and opened again afterwards. Each file is built under a work name, checked and only
// then put in place; a step that fails leaves a former file of that name as it was. Reports
// the outcome: the closing message only when both files were made. True when both were made.
bool ArchivErstellen(int jahr);
