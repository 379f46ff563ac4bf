#pragma once
// The rows another row names by number or key: the account of a booking, its person, building and
// flat (and those of its open item), the building of a flat, the flat and person of an occupancy,
// the occupancy and point of a reading, the flat of a consumption point, an account's reserve
// building and automatic VAT account, a settlement position's user-defined or time-dependent key,
// the building of a plan figure, the flat, person and building of a letter in the history. The engine keeps no
// relations between the client's tables;
// the program keeps them in its writes. A write that inserts such a row, or sets such a field to
// a value its user chose, reads the row it names as stored, inside its own write transaction (no
// other workstation deletes it before the commit then), and writes nothing when it is gone. The
// window's list it was chosen from may be older than another workstation's delete.
//
// Runs over the whole file (the reorganisation, the year archive, the import, a repair, the
// reversal of a booking) copy or rebuild rows as they are and do not ask: a row stored before
// stays as it is. So do the rows a delete leaves naming what it removed (the bookings, open items
// and letters of a building or flat, a position's key): they are history, not a write.
#include <QList>
#include <QString>
#include <QVariant>

#include "core/satzschreiben.h"
#include "platform/db/database.h"

// One reference: `feld` of `tabelle` names the row of `eltern` whose `schluessel` holds the value.
struct Bezug {
    QString tabelle, feld, eltern, schluessel;
    bool text = false;          // the key is a text (an account or person number)
    QList<int> keine;           // numbers that name no row here, besides Null
    QString elternBedingung;    // what the parent row holds besides its key (a key's kind)
    // Only where the row's field `artFeld` holds `art` does the field name a row of this
    // reference (a position's key is a user-defined or a time-dependent one by its kind, each
    // in a table of its own; the other kinds come from a fixed list). One field may so have a
    // reference for each kind.
    QString artFeld;
    int art = 0;
};

// The references the program's windows follow.
const QList<Bezug>& Bezuege();

// Whether `wert`, written to `feld` of `tabelle`, names a row that is stored now. A value that
// names nothing counts as stored: Null and a blank text always, and where the windows write it
// for "none", 0 (a vacancy's person) and -1 (a point valid for all flats, a key); so does a field
// that is no reference. Read on `d`: inside the caller's transaction it is the row as it will
// stay until the commit. Engine errors are thrown. The kind a reference depends on (`artFeld`)
// is the caller's to know: asked here, the field is taken as naming the row of its first kind.
bool BezugVorhanden(db::Database& d, const QString& tabelle, const QString& feld, const QVariant& wert);

// The first field of `werte` (fields of a row of `tabelle` about to be written, in their order)
// whose row is gone; empty when every one is stored. A field whose reference depends on its kind
// counts only where `werte` gives a kind that names a row, and is looked up where that kind is.
QString FehlenderBezug(db::Database& d, const QString& tabelle, const Feldwerte& werte);

// As FehlenderBezug, but a row gone throws the engine's error for it (3201, naming the table the
// row is missing from), for writes that report their failures with the error's lines.
void BezuegePruefen(db::Database& d, const QString& tabelle, const Feldwerte& werte);

// Whether `tabelle` holds a row whose `schluessel` is `wert`, read on `d` as BezugVorhanden reads:
// for a write that names a row no field of its own holds (a settlement's result names the
// occupancy it was computed for).
bool SatzVorhanden(db::Database& d, const QString& tabelle, const QString& schluessel, const QVariant& wert);

// The table a field of `tabelle` refers to; empty for a field that is no reference.
QString BezugTabelle(const QString& tabelle, const QString& feld);
