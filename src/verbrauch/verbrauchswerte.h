#pragma once
// Meter readings: for one tenant occupancy and one reading period, one row of Verbrauchswerte
// per consumption point of the flat, consumption = (new − old) × factor. The rows of one
// occupancy with equal Von and Bis form a period, written and replaced as a block.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/database.h"

namespace verbrauch {

// One tenant occupancy of any building (vacancies as "Leerstand").
struct MieterBelegung {
    QString Mieter;
    QDate Von, Bis;        // Bis invalid while running
    int WohnungNr = 0;
    int Nr = 0;
    QString Wohnung, Gebaeude;
    bool leerstand() const { return Mieter == u"Leerstand"; }
};
// All tenant occupancies, by building and flat, the newest first; only running ones on request.
QList<MieterBelegung> MieterBelegungen(db::Database& d, bool nurLaufende);

struct Zeitraum {
    QDate Von, Bis;
    QString text() const;   // "01.01.2026 - 31.12.2026"
};
// The reading periods of an occupancy, the latest Von first.
QList<Zeitraum> Zeitraeume(db::Database& d, int belegungNr);

// One row of the entry: a consumption point and its values (Null when empty).
struct Ablesung {
    int StelleNr = 0;
    QString Bezeichnung, Kategorie;
    QVariant Faktor, Alt, Neu, Verbrauch;
};

// What the entry shows.
struct Eingabeart {
    // Set: the stored values of the period starting on that day ("Ändern").
    std::optional<QDate> zeitraumVon;
    // New entry with the old readings taken over: the new readings of the meters at the end of
    // this occupancy's period ending on vorbelegenBis, or, when vorbelegenAusWohnung, of any
    // occupancy of the flat whose period ended that day.
    bool vorbelegen = false;
    QDate vorbelegenBis;
    bool vorbelegenAusWohnung = false;
};
// One stored reading of a period as it was read, to tell whether the period is still stored
// as the entry of a window was built from it.
struct Periodenzeile {
    qint64 Nr = 0;
    int StelleNr = 0, WohnungNr = 0;
    QDate Bis;
    QVariant Faktor, Alt, Neu, Verbrauch;
    bool operator==(const Periodenzeile&) const = default;
};
// The stored readings of the occupancy's period starting on von, in the order of their Nr.
QList<Periodenzeile> Periodenzeilen(db::Database& d, int belegungNr, const QDate& von);

// One row per consumption point valid for the flat, in the order of the points. gelesen, when
// given, takes the stored rows the entry was built from: those of the period shown, none for a
// new one.
QList<Ablesung> Eingabe(db::Database& d, int wohnungNr, int belegungNr, const Eingabeart& art, QList<Periodenzeile>* gelesen = nullptr);

// Consumption of one row: nothing unless both readings are numbers. An empty or zero factor
// becomes 1 and is written back into faktor. Not rounded; negative results stay.
std::optional<double> VerbrauchBerechnen(const QVariant& alt, const QVariant& neu, QVariant& faktor);

// The proposal of a new period: Von the day after the last period (or the occupancy's Von),
// Bis the occupancy's Bis or 31 December of Von's year. fruehestesVon bounds Von; spaetestesBis
// bounds Bis (invalid: open). bisZumEnde: the last period already ends on the proposed Bis.
struct Vorschlag {
    QDate Von, Bis, fruehestesVon, spaetestesBis;
    bool bisZumEnde = false;
};
Vorschlag NeuerZeitraum(const MieterBelegung& b, const QList<Zeitraum>& zeitraeume);

// A gap between the last period and a new one starting on von; the question asked then.
bool ChronologieLuecke(const QDate& von, const QList<Zeitraum>& zeitraeume);
QString ChronologieFrage(const QDate& von, const QDate& letztesBis);

// Writes a period: with ersetztVon the period of the occupancy starting then is removed first.
// Every row whose consumption is known (zero too) becomes one row. All of it is one transaction:
// on a failure the message is shown and the stored readings stay as they were. Returns success.
// gelesen: the stored rows the entry was built from (Eingabe). When the period (ersetztVon, or
// von for a new one) no longer holds exactly these, another workstation has changed it since:
// nothing is written, and the message names 3197. An occupancy or a point of a reading that
// another workstation has deleted meanwhile fails the writing of the new readings (the message
// names 3201 and the table), nothing written either; fehlenderBezug, when given, then takes
// that table ("Belegung", "Verbrauchsstellen").
bool ZeitraumSpeichern(db::Database& d, int belegungNr, int wohnungNr, const QDate& von, const QDate& bis,
                       const std::optional<QDate>& ersetztVon, const QList<Ablesung>& zeilen, const QList<Periodenzeile>& gelesen,
                       QString* fehlenderBezug = nullptr);
// Deletes the readings of the occupancy's period starting on von (time-key values stay).
// A failure is reported; returns success.
bool ZeitraumLoeschen(db::Database& d, int belegungNr, const QDate& von);

// The readings of one occupancy as the building window lists them: newest period first.
struct GespeicherteAblesung {
    QString Bezeichnung, Kategorie;
    QDate Von, Bis;
    QVariant Faktor, Alt, Neu, Verbrauch;
};
QList<GespeicherteAblesung> AblesungenDerBelegung(db::Database& d, int belegungNr);

} // namespace verbrauch
