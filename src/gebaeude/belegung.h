#pragma once
// The time lines of a flat in `Belegung`: one line per flat (`WohnungNr` = `Wohnung.Nr`) and
// kind (`Art`). Which row is "current" depends on who asks, and the three answers differ on
// purpose; each caller uses its own lookup below.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/satzschreiben.h"
#include "platform/db/database.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"

namespace gebaeude {

// Kind numbers 2 to 9 of the building window and the letter of each: " EMIGHARN".
QChar BelegungsArt(int datenart);
// 2 to 9, or 0 for a letter that is no time line.
int Datenart(QChar art);
inline bool istPersonenart(int datenart) { return datenart == 2 || datenart == 3; }

struct BelegungsZeile {
    int Nr = 0;
    QDate Von;
    QDate Bis;                        // invalid while open
    QVariant AdressNr;                // Null on value rows and vacancies
    bool Leerstand = false;
    vb::Currency Wert;
    bool offen() const { return !Bis.isValid(); }
};

// All rows of a line, newest first: by `Von` descending; rows of one start date by `Nr`
// descending, so that the newest row is always one definite row.
QList<BelegungsZeile> Zeitlinie(db::Database& d, int wohnungNr, QChar art);

// The row the building window, its overview and the change of occupancy call current: the
// newest by `Von`, whatever its `Bis` and today's date.
std::optional<BelegungsZeile> NeuesteZeile(db::Database& d, int wohnungNr, QChar art);
// The row the increase assistant calls current: among the rows with an empty `Bis`, the newest.
std::optional<BelegungsZeile> OffeneZeile(db::Database& d, int wohnungNr, QChar art);
// The rows the building letters and the letter addresses take: every row with an empty `Bis`.
QList<BelegungsZeile> OffeneZeilen(db::Database& d, int wohnungNr, QChar art);
// The same three as conditions on `Belegung` (alias `B`) for queries over many flats. The
// subquery form picks one row per flat and kind with the tie order of Zeitlinie.
QString NeuesteZeileBedingung(const QString& alias = QStringLiteral("Belegung"));
QString OffeneZeileBedingung(const QString& alias = QStringLiteral("Belegung"));
inline QString OffeneZeilenBedingung(const QString& alias = QStringLiteral("Belegung"))
{
    return QStringLiteral("(%1.Bis IS NULL)").arg(alias);
}

// What a change of occupancy puts in the new row.
struct NeueBelegung {
    QVariant AdressNr;                // person kinds; Null with Leerstand
    bool Leerstand = false;           // tenant kind only
    vb::Currency Wert;                // value kinds
};

// The earliest date a change may take: the day after the newest row's start; invalid for an
// empty line.
QDate FruehesterWechsel(db::Database& d, int wohnungNr, QChar art);

// A change from `ab`: the newest row of the line ends on ab - 1 (whatever its Bis held), and a
// new open row starts on ab. Both writes are one transaction. Refuses a date before
// FruehesterWechsel (the closed row would end before it starts), and one for a flat or person
// another workstation has deleted meanwhile (as the new row's failure). Shows its own messages
// and tells whether the change was written.
bool WechselSchreiben(db::Database& d, int wohnungNr, int datenart, const QDate& ab, const NeueBelegung& neu);
// The message of a change whose new row was not written, with the engine's error lines.
QString NeueBelegungFehler(const vb::NummerFehler& f);

// Corrections of one row; neighbours are not touched. An invalid `bis` opens the row. Only the
// dates changed against `gezeigt` (the row as the window shows it) are written, and only while
// the stored row still holds them, its Von and its person or amount: changed or deleted by another
// workstation meanwhile, nothing is written. Throws what the engine refuses otherwise.
Satzschreiben ZeileKorrigieren(db::Database& d, const BelegungsZeile& gezeigt, const QDate& von, const QDate& bis);
// Deletes the row the window showed as `gezeigt`, with the readings and time values of that
// occupancy, in one transaction, only while the stored row still holds its dates and its person or
// amount: changed, held or deleted by another workstation meanwhile, nothing is deleted. Throws
// what the engine refuses otherwise.
Satzschreiben ZeileLoeschen(db::Database& d, const BelegungsZeile& gezeigt);

} // namespace gebaeude
