// The rows of a client file that name a row of another table that is not there: a booking's
// account or person, a flat's building, an occupancy's flat or person, an extra value's flat, a
// reading's occupancy or point, a point's flat (and, for rows written after their parent went,
// the references a delete leaves behind, see verwaisteNachlassZeilen). The windows can neither
// show nor reach such a row.
// Written out here on its own, statement by statement, rather than taken from the program's list
// of references, so that a reference the program forgets is still looked at.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace verwaist {

struct Abfrage {
    const char* tabelle;
    const char* schluessel;
    const char* feld;
    const char* bedingung;   // the field names a row, and that row is not there
};

template <std::size_t N>
QStringList finden(db::Database& d, const Abfrage (&abfragen)[N])
{
    QStringList gefunden;
    for (const Abfrage& a : abfragen) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT %1, [%2] FROM [%3] WHERE %4 ORDER BY %1")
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

} // namespace verwaist

// Each row found as "Table Key: field value", in the order of the statements.
inline QStringList verwaisteZeilen(db::Database& d)
{
    using verwaist::Abfrage;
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
    return verwaist::finden(d, abfragen);
}

// The references a delete of the program leaves as they are: the bookings, open items, letters and
// plan figures of a building or flat, an account's reserve building, an account's automatic VAT
// account, a position's user-defined or time-dependent key. Such rows are history when their
// parent went after them; written after it went, they are orphans. Tests therefore compare what this finds after
// a write with what it found once the other workstation's delete was done (`neuVerwaist`).
inline QStringList verwaisteNachlassZeilen(db::Database& d)
{
    using verwaist::Abfrage;
    static const Abfrage abfragen[] = {
        {"Journal", "LfdNr", "ObjektNr", "ObjektNr IS NOT NULL AND ObjektNr <> 0 AND ObjektNr NOT IN (SELECT Nr FROM Objekt)"},
        {"Journal", "LfdNr", "WohnungNr", "WohnungNr IS NOT NULL AND WohnungNr <> 0 AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
        {"OPVorgang", "OPKontoNr & '/' & VorgangsNr", "ObjektNr",
         "ObjektNr IS NOT NULL AND ObjektNr <> 0 AND ObjektNr NOT IN (SELECT Nr FROM Objekt)"},
        {"OPVorgang", "OPKontoNr & '/' & VorgangsNr", "WohnungNr",
         "WohnungNr IS NOT NULL AND WohnungNr <> 0 AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
        {"Konten", "KontoNr", "RücklageObjektNr",
         "[RücklageObjektNr] IS NOT NULL AND [RücklageObjektNr] <> 0 AND [RücklageObjektNr] NOT IN (SELECT Nr FROM Objekt)"},
        {"Konten", "KontoNr", "AutomatikUSt",
         "Trim(AutomatikUSt) <> '' AND AutomatikUSt NOT IN (SELECT KontoNr FROM Konten WHERE KontoNr IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel1",
         "[ArtEigentümerschlüssel1] = -1 AND Trim([Eigentümerschlüssel1]) <> '' AND [Eigentümerschlüssel1] NOT IN "
         "(SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel2",
         "[ArtEigentümerschlüssel2] = -1 AND Trim([Eigentümerschlüssel2]) <> '' AND [Eigentümerschlüssel2] NOT IN "
         "(SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel1",
         "ArtMieterschlüssel1 = -1 AND Trim(Mieterschlüssel1) <> '' AND Mieterschlüssel1 NOT IN "
         "(SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel2",
         "ArtMieterschlüssel2 = -1 AND Trim(Mieterschlüssel2) <> '' AND Mieterschlüssel2 NOT IN "
         "(SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel1",
         "[ArtEigentümerschlüssel1] = -2 AND Trim([Eigentümerschlüssel1]) <> '' AND [Eigentümerschlüssel1] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'B' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel1",
         "[ArtEigentümerschlüssel1] = -3 AND Trim([Eigentümerschlüssel1]) <> '' AND [Eigentümerschlüssel1] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'F' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel2",
         "[ArtEigentümerschlüssel2] = -2 AND Trim([Eigentümerschlüssel2]) <> '' AND [Eigentümerschlüssel2] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'B' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Eigentümerschlüssel2",
         "[ArtEigentümerschlüssel2] = -3 AND Trim([Eigentümerschlüssel2]) <> '' AND [Eigentümerschlüssel2] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'F' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel1",
         "[ArtMieterschlüssel1] = -2 AND Trim([Mieterschlüssel1]) <> '' AND [Mieterschlüssel1] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'B' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel1",
         "[ArtMieterschlüssel1] = -3 AND Trim([Mieterschlüssel1]) <> '' AND [Mieterschlüssel1] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'F' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel2",
         "[ArtMieterschlüssel2] = -2 AND Trim([Mieterschlüssel2]) <> '' AND [Mieterschlüssel2] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'B' AND Bezeichnung IS NOT NULL)"},
        {"Abrechnungspositionen", "Nr", "Mieterschlüssel2",
         "[ArtMieterschlüssel2] = -3 AND Trim([Mieterschlüssel2]) <> '' AND [Mieterschlüssel2] NOT IN "
         "(SELECT Bezeichnung FROM Verbrauchsstellen WHERE [Zeitschlüssel] AND Kategorie = 'F' AND Bezeichnung IS NOT NULL)"},
        {"Briefhistorie", "Nr", "WohnungNr", "WohnungNr IS NOT NULL AND WohnungNr <> 0 AND WohnungNr NOT IN (SELECT Nr FROM Wohnung)"},
        {"Briefhistorie", "Nr", "AdressNr",
         "AdressNr IS NOT NULL AND AdressNr <> 0 AND AdressNr NOT IN (SELECT AdressNr FROM Personenkonten WHERE AdressNr IS NOT NULL)"},
        {"Briefhistorie", "Nr", "GebäudeNr", "[GebäudeNr] IS NOT NULL AND [GebäudeNr] <> 0 AND [GebäudeNr] NOT IN (SELECT Nr FROM Objekt)"},
    };
    QStringList gefunden = verwaist::finden(d, abfragen);
    // A plan figure's buildings stand in its text, as "building;amount" pairs; -1 is all of them.
    QSet<qint64> gebaeude;
    {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr FROM Objekt"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) gebaeude.insert(rs.Fields(0).Value().toLongLong());
    }
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT KontoNr, Buchungsjahr, Planzahl FROM Kontenwerte WHERE Trim(Planzahl) <> ''"
                                                      " ORDER BY KontoNr, Buchungsjahr"),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QStringList teile = rs.Fields(2).Value().toString().split(u';');
        for (int i = 0; i < teile.size(); i += 2) {
            bool zahl = false;
            const qint64 nr = teile[i].trimmed().toLongLong(&zahl);
            if (!zahl || nr == -1 || gebaeude.contains(nr)) continue;
            gefunden << QStringLiteral("Kontenwerte %1/%2: Planzahl %3").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString()).arg(nr);
        }
    }
    return gefunden;
}

// What verwaisteNachlassZeilen finds now and did not find in `vorher`: rows written naming a row
// that was gone by then.
inline QStringList neuVerwaist(db::Database& d, const QStringList& vorher)
{
    QStringList neu;
    for (const QString& z : verwaisteNachlassZeilen(d))
        if (!vorher.contains(z)) neu << z;
    return neu;
}
