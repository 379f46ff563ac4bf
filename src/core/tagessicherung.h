#pragma once
// The daily backup copy of the client database and the repair and compaction of a client file.

#include <QDate>
#include <QString>

// Packs DatenVerzeichnis + MandantDatei into "<name>_yyyymmdd.BAK" once a day (by Heute()) and,
// once the day's copy is good, removes the copies older than SicherheitskopieTage. The copy in the archive is taken through the engine.
// Clears first what restores of the client's daily copies cut short a day ago or more left.
void TagessicherungErstellen();
// Whether the copy exists and its archive, as far as its directory tells, holds the client file
// whole (the copy was read through before it took its name).
bool TagessicherungGueltig(const QString& kopie, const QString& datei);
// The name of the day's copy of a client file ("TORV007.MDB" -> "TORV007_20240131.BAK").
QString TagessicherungName(const QString& datei, const QDate& tag);

// The work name under which the daily copy is taken ("TORV007.MDB" -> "SichTORV007.MDB"), in a
// work folder of its own (".SichTORV007.MDB-…").
QString TagessicherungArbeitsdatei(const QString& datei);
// Where a restore of a daily copy of the client file unpacks it ("TORV007.MDB" -> "RueckTORV007.MDB"),
// in a work folder of its own (".RueckTORV007.MDB-…").
QString ZuruecksetzungsArbeitsdatei(const QString& datei);
// What restores of daily copies of the client file in `ordner` left when they were cut short:
// their work folders with the unpacked copy and the kept file's copy, and the work names earlier
// versions used ("RueckTORV007.MDB", "TORV007_*.SIK.tmp"). `nurAlte`: only what was not written for a day, for when a restore
// of the client may be going on at another workstation.
void ZuruecksetzungsResteEntfernen(const QString& ordner, const QString& datei, bool nurAlte);

namespace db {
struct Reparaturbericht;
}

// After a repair that lost rows: what it kept of each table, and that the booking reorganisation
// rebuilds the open items.
void ReparaturberichtMelden(const QString& pfad, const db::Reparaturbericht& bericht);

// Repairs (when asked) and compacts a client file in place; false when either failed.
bool DatenbankReparierenKomprimieren(const QString& dateiname, bool reparieren, bool programmverzeichnis,
                                     bool ergebnisMelden);
