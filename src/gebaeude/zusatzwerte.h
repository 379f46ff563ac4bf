#pragma once
// User-defined extra values: allocation keys (kind "U", a number per flat) and information
// fields (kind "I", a text per flat), defined once for all buildings.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/satzschreiben.h"
#include "platform/db/database.h"

namespace gebaeude {

struct Zusatzwert {
    int Nr = 0;                 // Zusatzwerte.Nr
    QString Bezeichnung;
    QVariant Wert;              // the flat's number (kind U) or text (kind I); Null without one
};

// Every definition of the kind in Nr order, with the flat's value (wohnungNr <= 0: none).
QList<Zusatzwert> Zusatzwerte(db::Database& d, QChar art, int wohnungNr);

// A new definition (nr 0), or a new name (with its kind) for the definition nr written only while
// it still has the name the window showed (`gezeigt`) and the kind: renamed, moved or deleted by
// another workstation meanwhile, it is left as it is. Returns its Nr, 0 when nothing was written.
// Throws the engine's error.
int ZusatzwertDefinieren(db::Database& d, int nr, QChar art, const QString& bezeichnung, const QString& gezeigt);
// The definition with the values of every flat, in one transaction, only while it still has the
// name the window showed (`gezeigt`) and the kind: renamed, moved, held or deleted by another
// workstation meanwhile, nothing is deleted. Throws what the engine refuses otherwise.
Satzschreiben ZusatzwertDefinitionLoeschen(db::Database& d, int nr, QChar art, const QString& gezeigt);

// The value as typed: a number in the German form for kind U ("12,5"), any text for kind I.
// nullopt when a number cannot be read; an empty entry gives Null.
std::optional<QVariant> ZusatzwertLesen(QChar art, const QString& text);
// How many characters a text field of the extra values holds (a definition's Bezeichnung, a flat's
// Info); 0 where the table gives no size.
int ZusatztextLaenge(db::Database& d, const QString& tabelle, const QString& feld);
// Writes the flat's value: the one row of flat and definition is changed, or added when there is
// none, in one transaction. Written only while the definition still has the name the window
// showed beside the value (`gezeigteBezeichnung`), the flat is still stored, and the flat's value
// is still the one shown (`gezeigt`, Null where the window showed none); otherwise nothing is
// written. Throws the engine's error.
Satzschreiben ZusatzwertSpeichern(db::Database& d, int zusatzwerteNr, int wohnungNr, QChar art, const QString& gezeigteBezeichnung,
                                  const QVariant& gezeigt, const QVariant& wert);

} // namespace gebaeude
