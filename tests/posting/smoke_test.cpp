/*
 * Runs the generated SQL against a real database to see that the engine accepts it, first on the
 * client and then on a link database. Results are not compared; a db::Fehler is what makes a
 * statement fail.
 */
#include "mandantfixture.h"
#include "posting/journalsql.h"
#include "posting/kontenliste.h"
#include "platform/db/fehler.h"

TEST_F(MandantTest, Smoke)
{
    // One booking with tax, 119 = 100 + 19, so the journal is not empty.
    buchen({1, QDate(2020, 3, 5), "1000", "4400", "1776", 119, 100, 19, false, "", "", "", "R1"});
    for (int art = 0; art <= 6; ++art) {
        for (int m = 0; m < 2; ++m) {
            const QString sql = JournalSQL(art, "1000", m, 0);
            // ADD_FAILURE records the error and lets the loops go on, so one run lists each
            // statement that is refused, with its text.
            try { datenbank().OpenRecordset(sql, db::dbOpenDynaset); } catch (const db::Fehler& f) { ADD_FAILURE() << art << " " << f.beschreibung.toStdString() << "\n" << sql.toStdString(); }
        }
    }
    for (QString sql : {KontenSaldenSQL(true) + " WHERE Buchungsjahr = 2020", KontenListeSQL(2020, "", false, true), KontenListeSQL(2020, "", true, true),
                        QString("UPDATE Kontenwerte, Konten, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr SET ABSoll = 0, ABHaben = 0 WHERE Konten.Saldierung = FALSE AND Buchungsjahr = 2021")}) {
        // An UPDATE returns no rows and has to go through Execute; the others are opened as
        // recordsets.
        try { if (sql.startsWith("UPDATE")) datenbank().Execute(sql, 128); else datenbank().OpenRecordset(sql, db::dbOpenDynaset); } catch (const db::Fehler& f) { ADD_FAILURE() << f.beschreibung.toStdString() << "\n" << sql.toStdString(); }
    }
    vb::Currency s, h;
    // s and h are required by the call, but their values are not looked at.
    try { MonatssummenSQL("1000", -1, true, QDate(100,1,1), QDate(2020,1,1), true, s, h, "", 0); } catch (const db::Fehler& f) { ADD_FAILURE() << f.beschreibung.toStdString(); }
    auto v = verbindungAnlegen(1);
    for (int art = 0; art <= 6; ++art) {
        for (int m = 0; m < 2; ++m) {
            const QString sql = JournalSQL(art, "1000", m, 1);
            try { v.OpenRecordset(sql, db::dbOpenDynaset); } catch (const db::Fehler& f) { ADD_FAILURE() << art << " " << f.beschreibung.toStdString() << "\n" << sql.toStdString(); }
        }
    }
    try { v.OpenRecordset(KontenSaldenSQL(false) + " WHERE Buchungsjahr = 2020 AND Kontenwerte.KontoNr = '1'", db::dbOpenDynaset); } catch (const db::Fehler& f) { ADD_FAILURE() << f.beschreibung.toStdString(); }
}
