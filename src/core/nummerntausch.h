#pragma once
// Moving a row of a numbered list one place up or down: the ordering number stays with the
// place and the two rows exchange their contents; tables that refer to the rows by number are
// re-pointed so that each reference follows the content it meant.
#include <QByteArray>
#include <QString>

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

// Exchanges the row at Zeile (a bookmark of Rs) with its neighbour above (NachOben) or below.
// Feld is the ordering field, never written (any letter case); counter fields stay too. The
// exchange of both rows and the re-pointing are one transaction on Db's workspace: the first
// failure rolls all of it back and is reported. Returns the bookmark of the row that now holds
// the moved contents; empty when nothing was changed (fewer than two rows, a blank ordering
// value, no neighbour, or a failure).
QByteArray DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, const QByteArray& Zeile, bool NachOben,
                                   const QString& Feld, const NummernBezug& Bezug = {});
