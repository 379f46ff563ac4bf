#pragma once
// Moving a row of a numbered list one place up or down: the ordering number stays with the
// place and the two rows exchange their contents; tables that refer to the rows by number are
// re-pointed so that each reference follows the content it meant.
#include <QByteArray>
#include <QString>

#include "core/satzschreiben.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

// Which references follow the moved contents.
//   Vorlagen: Dauerbuchungen.VorlagenNr refers to the ordering field itself.
//   Text (not empty): the field of Konten named there refers to the rows' "Nr".
//   Verbrauchswerte: Verbrauchswerte.VerbrauchsstellenNr refers to the rows' "Nr" (consumption
//   points, whose "Nr" is both the order and the reference).
// Vorlagen wins over Text, Text over Verbrauchswerte; with none, nothing is re-pointed.
struct NummernBezug {
    bool Vorlagen = false;
    QString Text;
    bool Verbrauchswerte = false;
};

// What a move did. Nothing is changed unless `ziel` is set.
//   geschrieben  moved: `ziel` is the bookmark of the row that now holds the moved contents.
//                Without `ziel` there was nothing to move: fewer than two rows, a blank
//                ordering value, the first row up or the last one down.
//   fehlt        one of the two rows was deleted meanwhile;
//   gesperrt     another workstation holds one of them (`sperre` in the engine's words, which
//                name it), or keeps the file's write lock too long;
//   veraltet     one of them no longer holds what the window showed of it: changed there, or
//                another move put other contents under its place.
struct Nummerntausch {
    Satzschreiben ergebnis = Satzschreiben::geschrieben;
    QByteArray ziel;
    QString sperre;
};

// Exchanges the row at Zeile (a bookmark of Rs) with its neighbour above (NachOben) or below.
// Feld is the ordering field, never written (any letter case); counter fields stay too.
// Gezeigt and NachbarGezeigt are what the window showed of the row and of the neighbour it is
// to change places with, by field (neither the ordering field nor a counter: they stay with
// the place); they are compared as WieGezeigt does. Both rows are read and compared under one
// transaction on Db's workspace, which holds the file's write lock from before the reading until
// both rows and the references are written: no other workstation's write can come between, and
// each row carries what is stored, never a copy read earlier. Any other engine error rolls all of
// it back and is thrown.
Nummerntausch DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, const QByteArray& Zeile, bool NachOben,
                                      const QString& Feld, const NummernBezug& Bezug, const Feldwerte& Gezeigt,
                                      const Feldwerte& NachbarGezeigt);
