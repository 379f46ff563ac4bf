// The rows of a client file that name a row of another table that is not there: a booking's
// account or person, a flat's building, an occupancy's flat or person, an extra value's flat, a
// reading's occupancy or point, a point's flat. The windows can neither show nor reach such a row.
// Written out here on its own, statement by statement, rather than taken from the program's list
// of references, so that a reference the program forgets is still looked at.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

// Each row found as "Table Key: field value", in the order of the statements.
inline QStringList verwaisteZeilen(db::Database& d)
{
    struct Abfrage {
        const char* tabelle;
        const char* schluessel;
        const char* feld;
        const char* bedingung;   // the field names a row, and that row is not there
    };
    static const Abfrage abfragen[] = {
        {"Journal", "LfdNr", "Ausgangskonto",
         "Trim(Ausgangskonto) <> '' AND Ausgangskonto NOT IN (SELECT KontoNr FROM Konten WHERE KontoNr IS NOT NULL)"},
        {"Journal", "LfdNr", "Gegenkonto", "Trim(Gegenkonto) <> '' AND Gegenkonto NOT IN (SELECT KontoNr FROM Konten WHERE KontoNr IS NOT NULL)"},
        {"Journal", "LfdNr", "UStKonto", "Trim(UStKonto) <> '' AND UStKonto NOT IN (SELECT KontoNr FROM Konten WHERE KontoNr IS NOT NULL)"},
        {"Journal", "LfdNr", "OPKontoNr",
         "Trim(OPKontoNr) <> '' AND OPKontoNr NOT IN (SELECT OPKontoNr FROM Personenkonten WHERE OPKontoNr IS NOT NULL)"},
        {"Wohnung", "Nr", "ObjektNr", "ObjektNr IS NOT NULL AND ObjektNr NOT IN (SELECT Nr FROM Objekt)"},
        {"Belegung", "Nr", "WohnungNr", "WohnungNr IS NOT NULL AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
        {"Belegung", "Nr", "AdressNr",
         "AdressNr IS NOT NULL AND AdressNr <> 0 AND AdressNr NOT IN (SELECT AdressNr FROM Personenkonten WHERE AdressNr IS NOT NULL)"},
        {"ZusatzwerteWohnung", "Nr", "WohnungNr", "WohnungNr IS NOT NULL AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
        {"Verbrauchswerte", "Nr", "BelegungNr", "BelegungNr IS NOT NULL AND BelegungNr NOT IN (SELECT Nr FROM Belegung)"},
        {"Verbrauchswerte", "Nr", "VerbrauchsstellenNr",
         "VerbrauchsstellenNr IS NOT NULL AND VerbrauchsstellenNr NOT IN (SELECT Nr FROM Verbrauchsstellen)"},
        {"Verbrauchsstellen", "Nr", "WohnungNr", "WohnungNr IS NOT NULL AND WohnungNr NOT IN (0, -1) AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
    };
    QStringList gefunden;
    for (const Abfrage& a : abfragen) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE %4 ORDER BY [%1]")
                                               .arg(QString::fromUtf8(a.schluessel), QString::fromUtf8(a.feld), QString::fromUtf8(a.tabelle),
                                                    QString::fromUtf8(a.bedingung)),
                                           db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            gefunden << QStringLiteral("%1 %2: %3 %4")
                            .arg(QString::fromUtf8(a.tabelle), rs.Fields(0).Value().toString(), QString::fromUtf8(a.feld),
                                 rs.Fields(1).Value().toString());
        rs.Close();
    }
    return gefunden;
}
