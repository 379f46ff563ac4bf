#pragma once
// Consumption points (meters of one flat or of all flats) and time-dependent allocation keys,
// both rows of Verbrauchsstellen. "Nr" is the key that readings refer to and the order of every
// list; a point's readings and a key's values belong to it for as long as it exists.
#include <QList>
#include <QString>
#include <optional>

#include "core/satzschreiben.h"
#include "platform/db/database.h"

namespace verbrauch {

struct Stelle {
    int Nr = 0;
    QString Bezeichnung;
    QString Kategorie;          // points H, W, K, S; keys B, F
    bool Zeitschluessel = false;
    bool AlleWohnungen = false;
    int WohnungNr = 0;          // Null reads as 0; -1 for all flats and for every key
};

// A flat of any building, as the point window lists them (by WohnungNr).
struct Wohnungseintrag {
    int Nr = 0;
    QString WohnungNr, Suchname;
};
QList<Wohnungseintrag> AlleWohnungen(db::Database& d);

// The text of a stored kind: H "Heizung" … for points, B "Belegungstage", F "Festwert" for keys.
QString KategorieText(const QString& code);
// The kinds a window offers, in order, as codes.
QStringList Kategorien(bool zeitschluessel);

// Every point (or every key), ordered by Nr.
QList<Stelle> Stellen(db::Database& d, bool zeitschluessel);
// One point or key as it is stored now; nothing when it is gone.
std::optional<Stelle> StelleLesen(db::Database& d, int nr);
// The points that apply to a flat: not a key, and valid for all flats or for this one.
QList<Stelle> StellenDerWohnung(db::Database& d, int wohnungNr);

// Adds a point named "Neue Verbrauchsstelle" of kind H for the flat wohnungNr (0: none yet; a
// flat no longer stored: none either), or a key "Neuer Umlageschlüssel" of kind B for all
// flats. Returns its Nr; throws engine errors.
int StelleNeu(db::Database& d, bool zeitschluessel, int wohnungNr);
// What the user changed of a point; a field not set is not written.
struct StellenAenderung {
    std::optional<QString> Bezeichnung;
    std::optional<QString> Kategorie;
    std::optional<bool> AlleWohnungen;   // ticked, it also sets WohnungNr -1
    bool leer() const { return !Bezeichnung && !Kategorie && !AlleWohnungen; }
};
// Writes the changed fields to the point as it is stored now. `gezeigt` is the point as the
// window showed it: when the stored point no longer holds all of it (another workstation changed
// any of its fields, or a move put other contents under its number), nothing is written
// (`veraltet`). A point deleted meanwhile or held by another workstation is not written either
// (the result says which); other engine errors are thrown.
Satzschreiben StelleAendern(db::Database& d, const Stelle& gezeigt, const StellenAenderung& a);
// Gives the point shown the flat the user chose; refused as StelleAendern, and as `veraltet`
// when another workstation has deleted the flat meanwhile (the window's list was older).
Satzschreiben WohnungZuordnen(db::Database& d, const Stelle& gezeigt, int wohnungNr);

// The question before a delete, in the windows' words.
QString LoeschFrage(bool zeitschluessel, const QString& bezeichnung);
// Whether the point is still stored as the window shows it: under its number, every field as
// shown (a move puts another point's contents, perhaps of the same name, under the number).
bool StelleWieGezeigt(db::Database& d, const Stelle& gezeigt);
// Deletes the point shown and its Verbrauchswerte in one transaction. A point that no longer
// holds what was shown (changed or moved there, or gone) or that another workstation holds is
// left as it is, without a word. Any other failure is reported and nothing is deleted; returns
// whether the row is gone.
bool StelleLoeschen(db::Database& d, const Stelle& gezeigt);

// Moves the point shown one place up or down past `nachbar`, the point the window shows beside
// it (the contents move, Nr stays with the place), and re-points the readings in the same
// transaction. Both points are read and compared under that transaction: a move is made only
// while both are stored as shown. Returns the Nr now holding the moved row, 0 when nothing moved
// (top, bottom, one row, a point no longer as shown or held by another workstation, or a
// failure, which is reported).
int StelleVerschieben(db::Database& d, bool zeitschluessel, const Stelle& gezeigt, const Stelle& nachbar, bool hoch);

} // namespace verbrauch
