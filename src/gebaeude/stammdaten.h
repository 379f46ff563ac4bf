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
// A new flat of the building with the next free WohnungNr (one sequence over all buildings),
// while the building is stored: 0, without a word, when another workstation has deleted it.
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

// Deleting the building or flat the window shows: only while the stored row still holds what
// `gezeigt` says the window showed of it (every field of its page, the number among them), so
// that a row another workstation changed, renumbered or holds meanwhile is not taken unseen. The
// results are those of `SatzLoeschen`; a delete that does not happen is not reported.
//
// A building is refused (with a message) while it has flats: their time lines would go on
// charging. A flat added there between that check and the delete leaves the building too
// (`veraltet`, without a message).
Satzschreiben GebaeudeLoeschen(db::Database& d, int objektNr, const Feldwerte& gezeigt);
// The flat, while it is still one of the building `objektNr`, with its time lines, extra values
// and readings, in one transaction: only while they are still the `anhaenge` rows the question
// counted (AnhaengeDerWohnung), `veraltet` otherwise.
Satzschreiben WohnungLoeschen(db::Database& d, int objektNr, int wohnungNr, const Feldwerte& gezeigt, int anhaenge);

} // namespace gebaeude
