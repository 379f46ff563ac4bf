#pragma once
// Values of the time-dependent allocation keys per tenant occupancy: rows of Verbrauchswerte
// with Zeitschlüssel. A value holds from Von to Bis (open while Bis is empty); a new value
// closes the newest one on the day before it starts, so that the values form a chain.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/satzschreiben.h"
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

// How saving a new value ended. ueberholt: the newest value as stored now (another workstation
// added or corrected values meanwhile) leaves ab no room, since it starts or ends on or after
// it; nothing is written or said. fehlgeschlagen: its message has been shown; so for an
// occupancy or a key deleted meanwhile, which fails the new value ("Fehler beim Erzeugen der
// neuen Belegung!" with the engine's lines for a row naming a row that is not there) before
// anything is written.
enum class NeuerWert { geschrieben, ueberholt, fehlgeschlagen };

// Closes the newest value on the day before ab and adds the open-ended value from ab, in one
// transaction. The newest value is read again inside it, and ab must lie after its Von and
// after its Bis, so that the value closed never ends before it starts. `werte` are the values
// the window shows: without them a write lock held elsewhere fails the new value's step rather
// than the closing one. A missing start date (its message shown) changes nothing.
NeuerWert WertSpeichern(db::Database& d, int belegungNr, int wohnungNr, int schluesselNr, const QDate& ab, double wert,
                        const QList<Umlagewert>& werte);

// A correction typed into the list (dates as dd.MM.yyyy, the value in the German form). Refused
// (nullopt) when Von is no date, Bis is neither empty nor a date, Von lies after Bis, or the
// value is no number.
std::optional<Umlagewert> KorrekturLesen(int nr, const QString& von, const QString& bis, const QString& wert);
// Writes a correction of the value the window showed as `gezeigt`: only the fields changed, and
// only while the stored row still holds what the window showed of them and its Von (both dates
// when a date is written, so a value never ends before it starts); changed or deleted by another
// workstation meanwhile, nothing is written. Neighbouring values are not adjusted. Not
// reported; throws what the engine refuses otherwise.
Satzschreiben WertKorrigieren(db::Database& d, const Umlagewert& gezeigt, const Umlagewert& neu);
// Deletes the value the window showed as `gezeigt`, only while the stored row still holds its
// dates and value: changed, held or deleted by another workstation meanwhile, nothing is deleted.
// Not reported; throws what the engine refuses otherwise. The previous value stays closed.
Satzschreiben WertLoeschen(db::Database& d, const Umlagewert& gezeigt);

// The time-key values of a flat as the building window lists them.
struct ZeitwertZeile {
    QString Bezeichnung, Kategorie, Mieter;
    QDate Von, Bis;
    QVariant Wert;
};
QList<ZeitwertZeile> ZeitwerteDerWohnung(db::Database& d, int wohnungNr);

} // namespace verbrauch
