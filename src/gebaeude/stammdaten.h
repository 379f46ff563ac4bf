#pragma once
// Buildings and flats as records: new ones with the next free user number, and deleting them
// without leaving rows behind that still belong to them.
#include <QString>
#include <QVariant>

#include "core/satzschreiben.h"
#include "platform/db/database.h"

namespace gebaeude {

// A new building with the next free GebäudeNr; its Nr, 0 after a failure (with a message).
int GebaeudeNeu(db::Database& d);
// A new flat of the building with the next free WohnungNr (one sequence over all buildings).
int WohnungNeu(db::Database& d, int objektNr);

int WohnungenDesGebaeudes(db::Database& d, int objektNr);
// Rows that hang off a flat: time lines, extra values, readings.
int AnhaengeDerWohnung(db::Database& d, int wohnungNr);

// The question before deleting: "Möchten Sie das aktuelle Gebäude ..." resp. "die aktuelle
// Wohnung"; with anhaenge > 0 it says that those rows go too.
QString LoeschFrage(bool gebaeude, const QString& nummer, const QString& suchname, int anhaenge = 0);

// Writes one field of a building (gebaeude) or a flat as its input is left: only while the row
// still holds what the window showed in that field and in the row's number (GebäudeNr,
// WohnungNr), so that another workstation's change is never written over and a row renumbered
// there is not written unseen. `gezeigt` is the field's value as read, or as this window last
// wrote it; `gezeigteNummer` likewise. Throws what the engine refuses otherwise.
Satzschreiben StammfeldSchreiben(db::Database& d, bool gebaeude, int nr, const QString& feld, const QVariant& gezeigt,
                                 const QVariant& gezeigteNummer, const QVariant& wert);

// Refused (with a message) while the building has flats: their time lines would go on charging.
bool GebaeudeLoeschen(db::Database& d, int objektNr);
// The flat with its time lines, extra values and readings, in one transaction.
bool WohnungLoeschen(db::Database& d, int wohnungNr);

} // namespace gebaeude
