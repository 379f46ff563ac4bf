#pragma once
// The letters kept for a building or a flat: their history rows and the stored previews.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/database.h"

namespace gebaeude {

struct HistorieZeile {
    int Nr = 0;
    QDate Datum;
    QString Bemerkung, Kategorie, Verfasser, Reportdatei, Person;
};

// Letters of a flat (kind "W", by Wohnung.Nr) or of a building (kinds "E"/"M", by Objekt.Nr), newest first.
QList<HistorieZeile> Briefhistorie(db::Database& d, bool wohnung, int nr);

// Whether a stored preview name is one the letter output made: "H", 14 digits, ".LL".
bool HistoriedateiGueltig(const QString& name);

// Deletes the row and its preview file in `ordner`. A name that is no preview of the history
// folder is refused (nothing is deleted, false); a file already gone does not stop the row.
bool BriefhistorieLoeschen(db::Database& d, int nr, const QString& ordner);

} // namespace gebaeude
