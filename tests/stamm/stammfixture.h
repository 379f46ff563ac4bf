/*
 * Fills a fresh client with a fixed set of rows before each test and gives the tests short ways to
 * read them back. SetUp runs plain SQL first and then makes one booking through buchen, so the
 * accounts and the person account it names already exist. The tests rely on exact values and
 * counts of these rows, so a changed row here can break them.
 */
#pragma once
// A small client for the master-data tests: accounts 1200, 1576, 4000, 8400; a booking and a
// template on 4000, its opening balances of two years; person account 10001 with a booking, an
// open item and an occupancy row; person account 10002 without anything.
#include "mandantfixture.h"
#include "platform/meldung/meldung.h"

class StammTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Template 1 gets two schedule rows that differ in Status: 1 January unmarked, 15 July
        // marked.
        for (const char* sql : {
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1576', 'Vorsteuer', 'V', 19)",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('4000', 'Reparaturen', 'A', '1576')",
                 "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('8400', 'Erlöse', 'E', '4000')",
                 "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, Planzahl) VALUES ('4000', 2019, 10, '1;500;')",
                 "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll) VALUES ('4000', 2020, 20)",
                 "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Ausgangskonto, Gegenkonto, Rechenart, EA) "
                 "VALUES (1, 'Reparatur', '1200', '4000', 'B', True)",
                 "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Ausgangskonto, Gegenkonto, Rechenart, EA) "
                 "VALUES (2, 'Miete', '1200', '8400', 'B', False)",
                 "INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (1, 1, 1, False)",
                 "INSERT INTO Dauerbuchungen (VorlagenNr, Monat, Tag, Status) VALUES (1, 7, 15, True)",
                 "INSERT INTO Personenkonten (OPKontoNr, Suchname, Mieter) VALUES ('10001', 'Meier', True)",
                 "INSERT INTO Personenkonten (OPKontoNr, Suchname) VALUES ('10002', 'Schulz')",
                 "INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) VALUES ('10001', 'MI-2020/03', 'K', 'R', 500, 500)",
             })
            ausfuehren(QString::fromUtf8(sql));
        // AdressNr is not set above, so it is read from the stored row of 10001; without that row
        // the SELECT would insert nothing.
        ausfuehren(QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr) SELECT 1, 'M', #1-1-2020#, AdressNr "
                                  "FROM Personenkonten WHERE OPKontoNr = '10001'"));
        // Gross 119 is net 100 plus 19 tax.
        buchen({1, QDate(2020, 3, 5), QStringLiteral("1200"), QStringLiteral("4000"), QString(), 119, 100, 19, true,
                QStringLiteral("10001"), {}, {}, {}});
    }

    // A result that does not convert to a number also gives 0.
    int anzahl(const QString& sql) { return wert(sql).toInt(); }
    db::Recordset liste(const QString& sql) { return datenbank().OpenRecordset(sql, db::dbOpenDynaset); }
    // The list positioned on the row where `kriterium` holds.
    db::Recordset zeile(const QString& sql, const QString& kriterium)
    {
        db::Recordset rs = liste(sql);
        rs.FindFirst(kriterium);
        // EXPECT lets the test go on after a miss, and the recordset is returned without a
        // matching row.
        EXPECT_FALSE(rs.NoMatch()) << kriterium.toStdString();
        return rs;
    }

    // Constructed before SetUp and destroyed after TearDown, as googletest builds one fixture
    // object per test.
    ui::ScriptedScope antworten;
};
