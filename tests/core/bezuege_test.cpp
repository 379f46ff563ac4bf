// The one check every write makes before it names a row of another table: the account, person,
// building, flat, occupancy or point as the file holds it now, a second workstation (a second
// connection) having deleted some of them after this one read its lists.
#include "core/bezuege.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "support/verwaist.h"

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
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr) VALUES (4, 'Wasser', 7)",
                                "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (1, 'Kabel', 'U')",
                                "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (2, 'Aufzug', 'U')",
                                "INSERT INTO Zusatzwerte (Nr, Bezeichnung, Art) VALUES (3, 'Schlüssel Nr.', 'I')",
                                // Time-dependent keys, by days of occupancy and as fixed values.
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, Zeitschlüssel, Kategorie) VALUES (5, 'Personen', -1, True, 'B')",
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, Zeitschlüssel, Kategorie) VALUES (6, 'Kinder', -1, True, 'B')",
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, Zeitschlüssel, Kategorie) VALUES (7, 'Pauschale', -1, True, 'F')",
                                "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, Zeitschlüssel, Kategorie) VALUES (8, 'Stellplatz', -1, True, 'F')"})
            hier.Execute(QString::fromUtf8(sql), db::dbFailOnError);
        // What the other workstation deleted after this one read its lists.
        for (const char* sql : {"DELETE * FROM Konten WHERE KontoNr = '4910'", "DELETE * FROM Personenkonten WHERE AdressNr = 26",
                                "DELETE * FROM Objekt WHERE Nr = 2", "DELETE * FROM Wohnung WHERE Nr = 8", "DELETE * FROM Belegung WHERE Nr = 6",
                                "DELETE * FROM Verbrauchsstellen WHERE Nr = 4", "DELETE * FROM Zusatzwerte WHERE Nr = 2",
                                "DELETE * FROM Verbrauchsstellen WHERE Nr IN (6, 8)"})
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
        {"Journal", "ObjektNr", 1, true},
        {"Journal", "ObjektNr", 2, false},
        {"Journal", "ObjektNr", QVariant(), true},                 // a booking for no building
        {"Journal", "WohnungNr", 8, false},
        {"OPVorgang", "ObjektNr", 2, false},
        {"OPVorgang", "WohnungNr", 7, true},
        {"OPVorgang", "WohnungNr", 0, true},
        {"Konten", "RücklageObjektNr", 1, true},
        {"Konten", "RücklageObjektNr", 2, false},
        {"Konten", "RücklageObjektNr", QVariant(), true},
        {"Konten", "AutomatikUSt", QStringLiteral("4910"), false},
        {"Konten", "AutomatikUSt", QString(), true},
        {"Abrechnungspositionen", "Mieterschlüssel1", QStringLiteral("Kabel"), true},
        {"Abrechnungspositionen", "Eigentümerschlüssel2", QStringLiteral("Aufzug"), false},
        {"Abrechnungspositionen", "Mieterschlüssel2", QStringLiteral("Schlüssel Nr."), false},   // an information text, no key
        {"Kontenwerte", "Planzahl", 1, true},
        {"Kontenwerte", "Planzahl", 2, false},
        {"Kontenwerte", "Planzahl", -1, true},                     // the figure of all buildings
        {"Briefhistorie", "WohnungNr", 8, false},
        {"Briefhistorie", "AdressNr", 26, false},
        {"Briefhistorie", "AdressNr", 25, true},
        {"Briefhistorie", "GebäudeNr", 2, false},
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

// A position's key names a row only where its kind says it is a user-defined key (-1) or a
// time-dependent one (-2 by days of occupancy, -3 a fixed value), and is looked up where that kind
// is kept; the other kinds come from the program's own list, whatever their name.
TEST(Bezuege, APositionsKeyIsARowOnlyByItsKind)
{
    ZweiPlaetze p;
    const struct Fall {
        const char* name;
        QVariant art;
        const char* fehlt;   // the field named missing, "" for none
    } faelle[] = {
        {"Aufzug", -1, "Eigentümerschlüssel1"},   // deleted there
        {"Kabel", -1, ""},
        {"Aufzug", 0, ""},                        // a kind of the program's own list
        {"Aufzug", QVariant(), ""},
        {"Personen", -2, ""},
        {"Kinder", -2, "Eigentümerschlüssel1"},   // deleted there
        {"Pauschale", -2, "Eigentümerschlüssel1"},   // a fixed-value key, not one by days
        {"Pauschale", -3, ""},
        {"Stellplatz", -3, "Eigentümerschlüssel1"},   // deleted there
        {"Personen", -1, "Eigentümerschlüssel1"},   // no extra value of that name
        {"Kabel", -2, "Eigentümerschlüssel1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.name) + " " + f.art.toString().toStdString());
        const Feldwerte werte{qMakePair(QStringLiteral("Eigentümerschlüssel1"), QVariant(QString::fromUtf8(f.name))),
                              qMakePair(QStringLiteral("ArtEigentümerschlüssel1"), f.art)};
        EXPECT_EQ(FehlenderBezug(p.hier, QStringLiteral("Abrechnungspositionen"), werte), QString::fromUtf8(f.fehlt));
        if (*f.fehlt) {
            // Named by the table the key is kept in.
            try {
                BezuegePruefen(p.hier, QStringLiteral("Abrechnungspositionen"), werte);
                ADD_FAILURE() << "not refused";
            } catch (const db::Fehler& e) {
                EXPECT_EQ(e.nummer, db::errBezugFehlt);
                EXPECT_TRUE(e.beschreibung.contains(f.art.toInt() == -1 ? QStringLiteral("'Zusatzwerte'") : QStringLiteral("'Verbrauchsstellen'")))
                    << e.beschreibung.toStdString();
            }
        }
    }
}

// The tests' orphan queries, written out on their own, look at every reference the program keeps:
// one row naming a row gone for each of them is found, and under its own field.
TEST(Bezuege, TheOrphanQueriesFindEveryReference)
{
    ZweiPlaetze p;
    for (const char* sql : {
             "INSERT INTO Journal (LfdNr, Ausgangskonto, Gegenkonto, UStKonto, OPKontoNr, ObjektNr, WohnungNr) "
             "VALUES (1, '4910', '4910', '4910', '00026', 2, 8)",
             "INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr) VALUES (9, '00009', 2)",
             "INSERT INTO Belegung (Nr, WohnungNr, Art, AdressNr) VALUES (9, 8, 'M', 26)",
             "INSERT INTO ZusatzwerteWohnung (Nr, ZusatzwerteNr, WohnungNr) VALUES (1, 1, 8)",
             "INSERT INTO Verbrauchswerte (Nr, BelegungNr, VerbrauchsstellenNr, WohnungNr) VALUES (1, 6, 4, 7)",
             "INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr) VALUES (9, 'Gas', 8)",
             "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, ObjektNr, WohnungNr) VALUES ('00025', 'R1', 'K', 'R', 2, 8)",
             "INSERT INTO Konten (KontoNr, Bezeichnung, RücklageObjektNr, AutomatikUSt) VALUES ('0800', 'Rücklage', 2, '4910')",
             "INSERT INTO Abrechnungspositionen (Nr, Art, Eigentümerschlüssel1, ArtEigentümerschlüssel1, Eigentümerschlüssel2, "
             "ArtEigentümerschlüssel2, Mieterschlüssel1, ArtMieterschlüssel1, Mieterschlüssel2, ArtMieterschlüssel2) "
             "VALUES (1, 'A', 'Aufzug', -1, 'Aufzug', -1, 'Aufzug', -1, 'Aufzug', -1)",
             "INSERT INTO Abrechnungspositionen (Nr, Art, Eigentümerschlüssel1, ArtEigentümerschlüssel1, Eigentümerschlüssel2, "
             "ArtEigentümerschlüssel2, Mieterschlüssel1, ArtMieterschlüssel1, Mieterschlüssel2, ArtMieterschlüssel2) "
             "VALUES (3, 'A', 'Kinder', -2, 'Kinder', -2, 'Kinder', -2, 'Kinder', -2)",
             "INSERT INTO Abrechnungspositionen (Nr, Art, Eigentümerschlüssel1, ArtEigentümerschlüssel1, Eigentümerschlüssel2, "
             "ArtEigentümerschlüssel2, Mieterschlüssel1, ArtMieterschlüssel1, Mieterschlüssel2, ArtMieterschlüssel2) "
             "VALUES (4, 'A', 'Stellplatz', -3, 'Stellplatz', -3, 'Stellplatz', -3, 'Stellplatz', -3)",
             // Time keys stored, each of its own kind: no orphan.
             "INSERT INTO Abrechnungspositionen (Nr, Art, Eigentümerschlüssel1, ArtEigentümerschlüssel1, Mieterschlüssel1, ArtMieterschlüssel1) "
             "VALUES (5, 'A', 'Personen', -2, 'Pauschale', -3)",
             "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, Planzahl) VALUES ('1200', 2026, '1; 5;-1; 7;2; 9')",
             "INSERT INTO Briefhistorie (Nr, HistorieArt, WohnungNr, AdressNr, GebäudeNr) VALUES (1, 'W', 8, 26, 2)",
             // Named by a kind that is no user-defined key, or as none: no orphan.
             "INSERT INTO Abrechnungspositionen (Nr, Art, Eigentümerschlüssel1, ArtEigentümerschlüssel1) VALUES (2, 'A', 'Aufzug', 0)",
             "INSERT INTO Belegung (Nr, WohnungNr, Art, AdressNr, Leerstand) VALUES (10, 7, 'M', 0, True)"})
        p.hier.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    QSet<QString> gefunden;
    QStringList zeilen = verwaisteZeilen(p.hier) + verwaisteNachlassZeilen(p.hier);
    for (const QString& z : std::as_const(zeilen)) {
        // "Table Key: field value"
        const QString tabelle = z.section(u' ', 0, 0), feld = z.section(QStringLiteral(": "), 1).section(u' ', 0, 0);
        gefunden.insert(tabelle + u'.' + feld);
    }
    for (const Bezug& b : Bezuege()) EXPECT_TRUE(gefunden.contains(b.tabelle + u'.' + b.feld)) << (b.tabelle + u'.' + b.feld).toStdString();
    EXPECT_EQ(zeilen.size(), Bezuege().size()) << zeilen.join(QStringLiteral(" | ")).toStdString();
}
