// The one check every write makes before it names a row of another table: the account, person,
// building, flat, occupancy or point as the file holds it now, a second workstation (a second
// connection) having deleted some of them after this one read its lists.
#include "core/bezuege.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"

#include <gtest/gtest.h>

namespace {

struct ZweiPlaetze {
    MandantUmgebung u;
    db::Database hier, dort;

    ZweiPlaetze()
    {
        kernZuruecksetzen();
        const QString datei = u.mandantAnlegen(1);
        hier = db::workspace().OpenDatabase(datei);
        dort = db::workspace().OpenDatabase(datei);
        for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')",
                                "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('4910', 'Zinsabschlagsteuer')",
                                "INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00025', 25, 'Alt, Anna')",
                                "INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00026', 26, 'Neu, Nora')",
                                "INSERT INTO Objekt (Nr, GebäudeNr) VALUES (1, '00001')",
                                "INSERT INTO Objekt (Nr, GebäudeNr) VALUES (2, '00002')",
                                "INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr) VALUES (7, '00007', 1)",
                                "INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr) VALUES (8, '00008', 1)",
                                "INSERT INTO Belegung (Nr, WohnungNr, Art, AdressNr) VALUES (5, 7, 'M', 25)",
                                "INSERT INTO Belegung (Nr, WohnungNr, Art, AdressNr) VALUES (6, 7, 'E', 25)",
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr) VALUES (3, 'Strom', 7)",
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr) VALUES (4, 'Wasser', 7)"})
            hier.Execute(QString::fromUtf8(sql), db::dbFailOnError);
        // What the other workstation deleted after this one read its lists.
        for (const char* sql : {"DELETE * FROM Konten WHERE KontoNr = '4910'", "DELETE * FROM Personenkonten WHERE AdressNr = 26",
                                "DELETE * FROM Objekt WHERE Nr = 2", "DELETE * FROM Wohnung WHERE Nr = 8", "DELETE * FROM Belegung WHERE Nr = 6",
                                "DELETE * FROM Verbrauchsstellen WHERE Nr = 4"})
            dort.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    }
    ~ZweiPlaetze()
    {
        dort.Close();
        hier.Close();
        kernZuruecksetzen();
    }
};

} // namespace

TEST(Bezuege, ARowNamedIsStoredOrNamesNone)
{
    ZweiPlaetze p;
    const struct Fall {
        const char* tabelle;
        const char* feld;
        QVariant wert;
        bool vorhanden;
    } faelle[] = {
        {"Journal", "Ausgangskonto", QStringLiteral("1200"), true},
        {"Journal", "Gegenkonto", QStringLiteral("4910"), false},
        {"Journal", "UStKonto", QStringLiteral("4910"), false},
        {"Journal", "UStKonto", QVariant(), true},                 // Null and blank name no account
        {"Journal", "UStKonto", QStringLiteral(" "), true},
        {"Journal", "OPKontoNr", QStringLiteral("00025"), true},
        {"Journal", "OPKontoNr", QStringLiteral("00026"), false},
        {"Journal", "OPKontoNr", QString(), true},
        {"Wohnung", "ObjektNr", 1, true},
        {"Wohnung", "ObjektNr", 2, false},
        {"Wohnung", "ObjektNr", 0, false},                         // no building has it
        {"Belegung", "WohnungNr", 7, true},
        {"Belegung", "WohnungNr", 8, false},
        {"Belegung", "AdressNr", 25, true},
        {"Belegung", "AdressNr", 26, false},
        {"Belegung", "AdressNr", 0, true},                         // a vacancy names no person
        {"Belegung", "AdressNr", QVariant(), true},
        {"ZusatzwerteWohnung", "WohnungNr", 8, false},
        {"Verbrauchswerte", "BelegungNr", 5, true},
        {"Verbrauchswerte", "BelegungNr", 6, false},
        {"Verbrauchswerte", "VerbrauchsstellenNr", 3, true},
        {"Verbrauchswerte", "VerbrauchsstellenNr", 4, false},
        {"Verbrauchswerte", "VerbrauchsstellenNr", QStringLiteral("x"), false},
        {"Verbrauchsstellen", "WohnungNr", 7, true},
        {"Verbrauchsstellen", "WohnungNr", 8, false},
        {"Verbrauchsstellen", "WohnungNr", -1, true},              // all flats, and every key
        {"Verbrauchsstellen", "WohnungNr", 0, true},               // a point not given a flat yet
        {"Journal", "Buchungstext", QStringLiteral("4910"), true}, // no reference
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.tabelle) + "." + f.feld + " = " + f.wert.toString().toStdString());
        EXPECT_EQ(BezugVorhanden(p.hier, QString::fromUtf8(f.tabelle), QString::fromUtf8(f.feld), f.wert), f.vorhanden);
    }
}

TEST(Bezuege, TheFirstRowGoneIsNamedOrThrown)
{
    ZweiPlaetze p;
    const Feldwerte journal{qMakePair(QStringLiteral("Ausgangskonto"), QVariant(QStringLiteral("1200"))),
                            qMakePair(QStringLiteral("Brutto"), QVariant(10)),
                            qMakePair(QStringLiteral("OPKontoNr"), QVariant(QStringLiteral("00026"))),
                            qMakePair(QStringLiteral("Gegenkonto"), QVariant(QStringLiteral("4910")))};
    EXPECT_EQ(FehlenderBezug(p.hier, QStringLiteral("Journal"), journal), QStringLiteral("OPKontoNr"));
    try {
        BezuegePruefen(p.hier, QStringLiteral("Journal"), journal);
        ADD_FAILURE() << "nothing thrown";
    } catch (const db::Fehler& f) {
        EXPECT_EQ(f.nummer, db::errBezugFehlt);
        EXPECT_EQ(f.beschreibung, QStringLiteral("Sie können keinen Datensatz hinzufügen oder ändern, da ein Datensatz in der Tabelle "
                                                 "'Personenkonten' mit diesem Datensatz in Beziehung stehen muss."));
    }
    EXPECT_NO_THROW(BezuegePruefen(p.hier, QStringLiteral("Belegung"),
                                   {qMakePair(QStringLiteral("WohnungNr"), QVariant(7)), qMakePair(QStringLiteral("AdressNr"), QVariant(0))}));
}
