#pragma once
// Values of the time-dependent allocation keys per tenant occupancy: rows of Verbrauchswerte
// with Zeitschlüssel. A value holds from Von to Bis (open while Bis is empty); a new value
// closes the newest one on the day before it starts, so that the values form a chain.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/database.h"

namespace verbrauch {

struct Umlagewert {
    int Nr = 0;
    QDate Von, Bis;   // Bis invalid: open-ended
    QVariant Wert;    // Null when empty
};
// The values of one key for one occupancy, the latest Von first.
QList<Umlagewert> Umlagewerte(db::Database& d, int belegungNr, int schluesselNr);

// Where a new value may start. gesperrt: the newest value starts after the occupancy's end;
// meldung is then the message to show and no value can be added.
struct Wertgrenzen {
    QDate fruehestens, spaetestens;   // invalid: no bound
    bool gesperrt = false;
    QString meldung;
};
Wertgrenzen NeuerWertGrenzen(const QDate& belegungVon, const QDate& belegungBis, const QList<Umlagewert>& werte);

// Closes the newest value on the day before ab and adds the open-ended value from ab, in one
// transaction. A missing start date, or a failure (its message shown), changes nothing.
bool WertSpeichern(db::Database& d, int belegungNr, int wohnungNr, int schluesselNr, const QDate& ab, double wert,
                   const QList<Umlagewert>& werte);

// A correction typed into the list (dates as dd.MM.yyyy, the value in the German form). Refused
// (nullopt) when Von is no date, Bis is neither empty nor a date, Von lies after Bis, or the
// value is no number.
std::optional<Umlagewert> KorrekturLesen(int nr, const QString& von, const QString& bis, const QString& wert);
// Writes a correction; a failure is reported. Neighbouring values are not adjusted.
bool WertKorrigieren(db::Database& d, const Umlagewert& w);
// Deletes one value; a failure is reported. The previous value stays closed.
bool WertLoeschen(db::Database& d, int nr);

// The time-key values of a flat as the building window lists them.
struct ZeitwertZeile {
    QString Bezeichnung, Kategorie, Mieter;
    QDate Von, Bis;
    QVariant Wert;
};
QList<ZeitwertZeile> ZeitwerteDerWohnung(db::Database& d, int wohnungNr);

} // namespace verbrauch
