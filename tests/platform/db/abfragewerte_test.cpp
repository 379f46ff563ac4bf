// What queries give back: money sums as exact Currency, dates as dates, Null where no row is,
// and the old engine's error numbers for statements and moves it refuses.
#include "dbtest.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

#include "platform/vb/currency.h"

using namespace db;
using dbtest::beispielDatei;
using vb::Currency;

namespace {

// Reads single values in two ways: erster and geld go through the database layer under test, ganz
// goes past it to SQLite and so gives an independent figure to compare with.
class Abfragewerte : public dbtest::BeispielTest {
protected:
    // Reads the field right after opening, without a move, so the query has to give at least one
    // row.
    QVariant erster(const QString& sql, const QString& feld)
    {
        Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
        return rs.Fields(feld).Value();
    }
    Currency geld(const QString& sql, const QString& feld)
    {
        // The type is checked before the conversion, because value() would turn a double into
        // something else or into a default amount without a word. EXPECT is used since ASSERT
        // cannot stand in a function that returns a value.
        const QVariant v = erster(sql, feld);
        EXPECT_EQ(v.metaType(), QMetaType::fromType<Currency>()) << sql.toStdString() << " gives " << v.typeName();
        return v.value<Currency>();
    }
    // Takes SQLite's own SQL and gives the first column of the first row as a 64-bit integer.
    qint64 ganz(const QString& sqliteSql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.sqliteHandle(), sqliteSql.toUtf8().constData(), -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW) << sqliteSql.toStdString();
        const qint64 r = sqlite3_column_int64(st, 0);
        // A statement left open would keep its read going on the connection that the next
        // statements use.
        sqlite3_finalize(st);
        return r;
    }
};

TEST_F(Abfragewerte, MoneySumsAreExactCurrencyInEveryForm)
{
    // three times 0,10 and seven times 0,20: a sum of doubles misses 1,70 in the last place
    d.Execute("CREATE TABLE Kasse (Nr COUNTER, Art TEXT(1), Betrag CURRENCY)");
    // b[2] is the digit after the point: "0.1" goes to kind a and "0.2" to kind b, which makes
    // 0,30 and 1,40.
    for (const char* b : {"0.1", "0.1", "0.1", "0.2", "0.2", "0.2", "0.2", "0.2", "0.2", "0.2"})
        d.Execute(QStringLiteral("INSERT INTO Kasse (Art, Betrag) VALUES ('%1', %2)").arg(b[2] == '1' ? "a" : "b", b));
    // fromRaw counts ten-thousandths, so 1,70 is 17000.
    EXPECT_EQ(geld("SELECT Sum(Betrag) AS S FROM Kasse", "S"), Currency::fromRaw(17000));
    // a crosstab's cells are sums too; its row headings keep their own type
    Recordset kreuz = d.OpenRecordset("TRANSFORM Sum(Betrag) SELECT Art FROM Kasse GROUP BY Art ORDER BY Art PIVOT Art");
    // The crosstab has the rows a and b and the columns a and b. The last row is b: its cell b
    // holds 1,40, and its cell a is Null because no booking belongs to both kinds.
    kreuz.MoveLast();
    EXPECT_EQ(kreuz.Fields("Art").Value(), QVariant(QStringLiteral("b")));
    ASSERT_EQ(kreuz.Fields("b").Value().metaType(), QMetaType::fromType<Currency>());
    EXPECT_EQ(kreuz.Fields("b").Value().value<Currency>(), Currency::fromRaw(14000));
    EXPECT_FALSE(kreuz.Fields("a").Value().isValid());

    // A million amounts with four decimals, against the integer sum of their ten-thousandths.
    d.Execute("CREATE TABLE Posten (Nr COUNTER, Gruppe SHORT, Zehntausendstel LONG, Betrag CURRENCY)");
    char* fehler = nullptr;
    // Run directly on SQLite. w lies between -1000000 and 1000000, so the amounts lie between -100
    // and 100; for i = 1 it is 7919 - 1000000 = -992081, the amount -99,2081. The integer w is
    // stored beside the amount, and i % 7 spreads the rows over the groups 0 to 6.
    sqlite3_exec(d.sqliteHandle(),
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000), "
                 "z(i, w) AS (SELECT i, (i * 7919) % 2000001 - 1000000 FROM n) "
                 "INSERT INTO Posten (Gruppe, Zehntausendstel, Betrag) SELECT i % 7, w, w / 10000.0 FROM z",
                 nullptr, nullptr, &fehler);
    ASSERT_EQ(fehler, nullptr) << fehler;
    // The sum of the integers is already the raw value of the expected amount, so no floating
    // point enters it.
    const Currency gesamt = Currency::fromRaw(ganz("SELECT sum(Zehntausendstel) FROM Posten"));
    // With a total of zero, a query that wrongly gave an empty amount would pass the checks below.
    ASSERT_NE(gesamt, Currency());

    EXPECT_EQ(geld("SELECT Sum(Betrag) AS S FROM Posten", "S"), gesamt);
    // Summing the group sums again must lose neither the type nor a ten-thousandth.
    EXPECT_EQ(geld("SELECT Sum(t.S) AS G FROM (SELECT Gruppe, Sum(Betrag) AS S FROM Posten GROUP BY Gruppe) AS t", "G"), gesamt);
    // Here the sum is a scalar subquery; the condition on one account only serves to give a single
    // outer row.
    EXPECT_EQ(geld("SELECT (SELECT Sum(Betrag) FROM Posten) AS S FROM Konten WHERE KontoNr = '1000'", "S"), gesamt);

    Recordset gruppen = d.OpenRecordset("SELECT Gruppe, Sum(Betrag) AS S FROM Posten GROUP BY Gruppe ORDER BY Gruppe", dbOpenSnapshot);
    int gesehen = 0;
    for (; !gruppen.Eof(); gruppen.MoveNext(), ++gesehen) {
        const int g = gruppen.Fields("Gruppe").Value().toInt();
        SCOPED_TRACE(g);
        ASSERT_EQ(gruppen.Fields("S").Value().metaType(), QMetaType::fromType<Currency>());
        EXPECT_EQ(gruppen.Fields("S").Value().value<Currency>(),
                  Currency::fromRaw(ganz(QStringLiteral("SELECT sum(Zehntausendstel) FROM Posten WHERE Gruppe = %1").arg(g))));
    }
    // Without this count a recordset with no rows would skip the loop and pass unchecked.
    EXPECT_EQ(gesehen, 7);

    // A table made of the sums keeps them as money.
    d.Execute("SELECT Gruppe, Sum(Betrag) AS S INTO Summen FROM Posten GROUP BY Gruppe");
    EXPECT_EQ(d.TableDefs()["Summen"].Fields()["S"].Type(), dbCurrency);
    EXPECT_EQ(geld("SELECT Sum(S) AS G FROM Summen", "G"), gesamt);
    // CCur rounds to four decimals: 1.23456 becomes 1,2346, raw 12346.
    EXPECT_EQ(geld("SELECT CCur(0.1) + 0 AS x, CCur(1.23456) AS c FROM Summen", "c"), Currency::fromRaw(12346));
}

TEST_F(Abfragewerte, ScalarSubqueryAndOuterJoinWithoutRowGiveNullAlsoForYesNo)
{
    // Accounts 1000 and 4000 get a row here, 1200 gets none; both queries below depend on that
    // gap.
    d.Execute("CREATE TABLE Kontenwerte (Nr COUNTER, KontoNr TEXT(10), ManuellerABWert YESNO)");
    d.Execute("INSERT INTO Kontenwerte (KontoNr, ManuellerABWert) VALUES ('1000', True)");
    d.Execute("INSERT INTO Kontenwerte (KontoNr, ManuellerABWert) VALUES ('4000', False)");
    Recordset rs = d.OpenRecordset(
        "SELECT KontoNr, (SELECT TOP 1 ManuellerABWert FROM Kontenwerte WHERE Kontenwerte.KontoNr = Konten.KontoNr) AS ABManuell "
        "FROM Konten ORDER BY KontoNr", dbOpenSnapshot);
    QVariantList werte;
    for (; !rs.Eof(); rs.MoveNext()) werte << rs.Fields("ABManuell").Value();
    // In account order: 1000 has a stored Yes, 1200 has no row, 4000 has a stored No. The missing
    // row must stay apart from the No.
    EXPECT_EQ(werte, (QVariantList{true, QVariant(), false}));

    Recordset links = d.OpenRecordset(
        "SELECT Konten.KontoNr, ManuellerABWert FROM Konten LEFT JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr "
        "WHERE Konten.KontoNr = '1200'", dbOpenSnapshot);
    EXPECT_FALSE(links.Fields("ManuellerABWert").Value().isValid());

    // Stored, a Yes/No field is No rather than Null: also in a table made of such a join.
    d.Execute("SELECT Konten.KontoNr, ManuellerABWert INTO Kopie FROM Konten LEFT JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr");
    EXPECT_EQ(erster("SELECT ManuellerABWert FROM Kopie WHERE KontoNr = '1200'", "ManuellerABWert"), QVariant(false));
}

TEST_F(Abfragewerte, FirstRowReadAloneGivesWhatARecordsetGives)
{
    d.Execute("CREATE TABLE Kasse (Nr COUNTER, Art TEXT(1), Betrag CURRENCY, Tag DATETIME, Ja YESNO)");
    d.Execute("INSERT INTO Kasse (Art, Betrag, Tag, Ja) VALUES ('a', 0.1, #2020-02-29#, True)");
    d.Execute("INSERT INTO Kasse (Art, Betrag, Tag, Ja) VALUES ('b', 0.2, #2020-03-01#, False)");
    // the same text with other literals runs through one kept statement: each gets its own values
    const QString faelle[] = {
        "SELECT Sum(Betrag) AS S, Count(*) AS N FROM Kasse WHERE Art = 'a'",
        "SELECT Sum(Betrag) AS S, Count(*) AS N FROM Kasse WHERE Art = 'b'",
        "SELECT Sum(Betrag) AS S, Count(*) AS N FROM Kasse WHERE Art = 'c'",
        "SELECT Art, Betrag, Tag, Ja, DateAdd('d', 1, Tag) AS Morgen FROM Kasse ORDER BY Nr",
        "SELECT Art, Betrag, Tag, Ja FROM Kasse WHERE Art = 'x'",
        "SELECT (SELECT TOP 1 Ja FROM Kasse WHERE Art = 'z') AS J, IIf(Betrag > 0.15, 'hoch', Null) AS H FROM Kasse WHERE Art = 'b'",
    };
    // Each text is read both ways, with the snapshot as the yardstick for presence of a row,
    // names, values and types.
    for (const QString& sql : faelle) {
        SCOPED_TRACE(sql.toStdString());
        const ErsteZeile z = d.ersteZeile(sql);
        Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
        // Asserted, like the number of names, because the loop below indexes into both lists.
        ASSERT_EQ(z.vorhanden, !rs.Eof());
        ASSERT_EQ(z.namen.size(), rs.Fields().Count());
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            EXPECT_EQ(z.namen[i], rs.Fields(i).Name());
            // Without a row the column names are still there and compared; only the values are
            // skipped.
            if (!z.vorhanden) continue;
            const QVariant erwartet = rs.Fields(i).Value();
            EXPECT_EQ(z.werte[i], erwartet) << z.namen[i].toStdString();
            // Compared separately, since QVariant can call two numbers of different types equal.
            EXPECT_EQ(z.werte[i].metaType(), erwartet.metaType()) << z.namen[i].toStdString();
        }
    }
    // The column is called S and asked for as s: names are found regardless of case. The single
    // 0,10 of kind a is raw 1000.
    EXPECT_EQ(d.ersteZeile(faelle[0]).wert("s").value<Currency>(), Currency::fromRaw(1000));
    // A known column without a row gives Null, whereas an unknown name is an error even when there
    // is a row.
    EXPECT_FALSE(d.ersteZeile(faelle[4]).wert("Art").isValid());
    EXPECT_DBFEHLER(3265, d.ersteZeile(faelle[0]).wert("Fehlt"));
    EXPECT_DBFEHLER(3219, d.ersteZeile("DELETE FROM Kasse"));
    // Both rows are still there, so the DELETE was refused before it did anything.
    EXPECT_EQ(d.ersteZeile("SELECT Count(*) AS N FROM Kasse").wert("N").toInt(), 2);
}

TEST_F(Abfragewerte, DateExpressionsComeBackAsDates)
{
    // Belegdatum of this entry is 5 January 2024. The literal in # signs is read month first, the
    // text given to CDate day first. DateSerial carries over: 30 February 2024 is 1 March. The
    // GROUP BY is needed because Max stands beside plain fields.
    Recordset rs = d.OpenRecordset(
        "SELECT #1/31/2024# AS Literal, DateSerial(2024, 2, 30) AS Serie, DateAdd('m', 1, Belegdatum) AS Plus1Monat, "
        "Belegdatum + 1 AS Folgetag, Belegdatum - 5 AS Vorher, CDate('29.02.2024') AS Umgewandelt, "
        "DateAdd('h', 6, Belegdatum) AS MitZeit, Max(Belegdatum) AS Letztes FROM Journal WHERE LfdNr = 1 GROUP BY Belegdatum",
        dbOpenSnapshot);
    struct Fall { const char* feld; QVariant erwartet; };
    for (const Fall& f : {Fall{"Literal", QDate(2024, 1, 31)}, Fall{"Serie", QDate(2024, 3, 1)},
                          Fall{"Plus1Monat", QDate(2024, 2, 5)}, Fall{"Folgetag", QDate(2024, 1, 6)},
                          Fall{"Vorher", QDate(2023, 12, 31)}, Fall{"Umgewandelt", QDate(2024, 2, 29)},
                          Fall{"MitZeit", QDateTime(QDate(2024, 1, 5), QTime(6, 0))}, Fall{"Letztes", QDate(2024, 1, 5)}}) {
        SCOPED_TRACE(f.feld);
        // Pure days come back as QDate and the one with six hours added as QDateTime, yet the
        // field type is dbDate for all of them.
        EXPECT_EQ(rs.Fields(f.feld).Value(), f.erwartet);
        EXPECT_EQ(rs.Fields(f.feld).Type(), dbDate);
    }
}

TEST_F(Abfragewerte, RefusedStatementsGiveTheOldEnginesNumbers)
{
    // The key spans a and b, so a Null in either one has to be refused.
    d.Execute("CREATE TABLE Schluessel (a TEXT(5), b LONG, c TEXT(5), CONSTRAINT PrimaryKey PRIMARY KEY (a, b))");
    d.Execute("INSERT INTO Schluessel VALUES ('x', 1, 'c')");
    d.Execute("CREATE TABLE Indexe (a LONG, b TEXT(5))");
    // The same rule reached through indexes instead of a constraint: PRIMARY guards a, DISALLOW
    // NULL guards b.
    d.Execute("CREATE UNIQUE INDEX Haupt ON Indexe (a) WITH PRIMARY");
    d.Execute("CREATE INDEX Pflicht ON Indexe (b) WITH DISALLOW NULL");
    struct Fall { const char* sql; int nummer; };
    // Three groups: 3127 for a field the table does not have, 3464 for a number field compared
    // with a text, in whatever position the text stands, and 3058 for a Null or left-out key
    // field. The UPDATE to Null needs the row stored above to have something to refuse.
    for (const Fall& f : {Fall{"INSERT INTO Konten (KontoNr, Fehlt) VALUES ('9', 'x')", 3127},
                          Fall{"INSERT INTO Journal (LfdNr, Gibtsnicht) SELECT 9, 1 FROM Konten", 3127},
                          Fall{"UPDATE Journal SET Brutto = 0 WHERE LfdNr = 'abc'", 3464},
                          Fall{"DELETE FROM Journal WHERE '1' = LfdNr", 3464},
                          Fall{"UPDATE Journal SET Brutto = 0 WHERE LfdNr IN (1, '2')", 3464},
                          Fall{"DELETE FROM Journal WHERE Brutto BETWEEN '1' AND 2", 3464},
                          Fall{"INSERT INTO Schluessel (b, c) VALUES (2, 'c')", 3058},
                          Fall{"INSERT INTO Schluessel VALUES ('y', Null, 'c')", 3058},
                          Fall{"UPDATE Schluessel SET a = Null", 3058},
                          Fall{"INSERT INTO Indexe (b) VALUES ('x')", 3058},
                          Fall{"INSERT INTO Indexe (a) VALUES (1)", 3058}}) {
        SCOPED_TRACE(f.sql);
        EXPECT_DBFEHLER(f.nummer, d.Execute(QString::fromUtf8(f.sql), dbFailOnError));
    }
    EXPECT_DBFEHLER(3464, d.OpenRecordset("SELECT * FROM Journal WHERE LfdNr = '1'"));
    Recordset journal = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr");
    // The quotes enclose everything after the equals sign, so this is one comparison of a number
    // field with a text and not two conditions joined by OR.
    EXPECT_DBFEHLER(3464, journal.FindFirst("LfdNr = '0 OR LfdNr = 3'"));
    // a text field compared with a text, a number field with a number: no mismatch
    EXPECT_EQ(erster("SELECT Count(*) AS n FROM Journal WHERE KontoNr = '1000' AND LfdNr = 2", "n"), QVariant(1));
    // nothing refused was stored
    EXPECT_EQ(erster("SELECT Count(*) AS n FROM Schluessel", "n"), QVariant(1));

    // A key field dropped from the index takes Null again.
    d.Execute("DROP INDEX PrimaryKey ON Schluessel");
    // The index is dropped by the name of its constraint. The row leaves out a, which gave 3058
    // while the key still stood.
    d.Execute("INSERT INTO Schluessel (b) VALUES (3)");

    // The object model refuses the row without its key too, also in a file whose key the
    // engine does not guard itself.
    Recordset konten = d.OpenRecordset("Konten", dbOpenTable);
    konten.AddNew();
    konten.Fields("Bezeichnung").setValue(QStringLiteral("ohne Nummer"));
    EXPECT_DBFEHLER(3058, konten.Update());
    // The refused row is still pending; it is dropped before the recordset moves to an existing
    // one.
    konten.CancelUpdate();
    konten.MoveFirst();
    konten.Edit();
    // An empty QVariant stands for Null, so this tries to take the key away from a stored row.
    konten.Fields("KontoNr").setValue(QVariant());
    EXPECT_DBFEHLER(3058, konten.Update());
    konten.CancelUpdate();
    // Neither the new row nor the changed one has reached the table.
    EXPECT_EQ(erster("SELECT Count(*) AS n FROM Konten WHERE KontoNr IS NULL", "n"), QVariant(0));
}

TEST_F(Abfragewerte, MovingToFirstOrLastOfNoRowsIsNoCurrentRecord)
{
    for (int typ : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(typ);
        Recordset leer = d.OpenRecordset("SELECT * FROM Konten WHERE KontoNr = 'x'", typ);
        EXPECT_DBFEHLER(3021, leer.MoveFirst());
        EXPECT_DBFEHLER(3021, leer.MoveLast());
        // The refused moves leave the recordset as it was, before the first and after the last row
        // at once.
        EXPECT_TRUE(leer.Bof() && leer.Eof());
    }
    d.Execute("CREATE TABLE Leer (a LONG)");
    // A table opened by name follows the same rule as a query.
    Recordset tabelle = d.OpenRecordset("Leer", dbOpenTable);
    EXPECT_DBFEHLER(3021, tabelle.MoveFirst());
    EXPECT_DBFEHLER(3021, tabelle.MoveLast());
    // with rows both still move
    Recordset konten = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr");
    // Goes to the end first, so that MoveFirst really has to come back to the lowest account.
    konten.MoveLast();
    konten.MoveFirst();
    EXPECT_EQ(konten.Fields("KontoNr").Value(), "1000");
}

} // namespace
