// The Jet dialect run on SQLite: a small fixture built with translated Jet DDL and a case table
// of Jet texts with their expected rows.

#include "platform/db/jetsql.h"
#include "platform/vb/currency.h"

#include "dbtest.h"
#include "support/testfolder.h"

#include <QDate>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db::sql;

namespace {

class Verbindung {
public:
    Verbindung(const QString& datei = QStringLiteral(":memory:"))
    {
        sqlite3_open(datei.toUtf8().constData(), &db);
        funktionenRegistrieren(db);
    }
    ~Verbindung() { sqlite3_close(db); }

    // Runs SQLite SQL; returns the SQLite error message or an empty text.
    QString roh(const QString& sql)
    {
        char* fehler = nullptr;
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
        QString f = fehler ? QString::fromUtf8(fehler) : QString();
        sqlite3_free(fehler);
        return f;
    }

    // Translates and runs one Jet action statement; throws db::Fehler on an error.
    void jet(const QString& text, bool mitSchema = true)
    {
        SqliteSchema schema(db);
        const Uebersetzung u = uebersetzen(text, mitSchema ? &schema : nullptr);
        for (const auto& e : u.externeDateien)
            roh(QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(e.datei, e.alias));
        QStringList alle = {u.sql};
        alle << u.danach;
        for (const auto& sql : alle) {
            const QString f = roh(sql);
            if (!f.isEmpty()) {
                if (auto j = jetFehler(f.toUtf8().constData())) throw *j;
                throw db::Fehler(3000, f + QStringLiteral(" in ") + sql, true);
            }
        }
    }

    // Rows of a query as texts "a|b|c"; Null as "Null", numbers as SQLite gives them.
    QStringList zeilen(const QString& sql)
    {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw db::Fehler(3000, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" in ") + sql, true);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList werte;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: werte << QStringLiteral("Null"); break;
                case SQLITE_INTEGER: werte << QString::number(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: werte << QString::number(sqlite3_column_double(st, i), 'g', 15); break;
                default: werte << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
            }
            r << werte.join('|');
        }
        const QString fehler = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        if (!fehler.isEmpty()) {
            if (auto j = jetFehler(fehler.toUtf8().constData())) throw *j;
            throw db::Fehler(3000, fehler + QStringLiteral(" in ") + sql, true);
        }
        return r;
    }

    QStringList abfrage(const QString& jetText, bool mitSchema = true)
    {
        SqliteSchema schema(db);
        const Uebersetzung u = uebersetzen(jetText, mitSchema ? &schema : nullptr);
        for (const auto& e : u.externeDateien)
            roh(QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(e.datei, e.alias));
        if (u.kreuztabelle) {
            QList<QVariant> werte;
            for (const auto& z : zeilen(u.kreuztabelle->wertAbfrage)) werte << (z == "Null" ? QVariant() : QVariant(z));
            return zeilen(u.kreuztabelle->bauen(werte));
        }
        return zeilen(u.sql);
    }

    sqlite3* db = nullptr;
};

// The fixture: a few tables of the client schema, cut down, made with Jet DDL.
void fixtureAnlegen(Verbindung& v)
{
    const QStringList ddl = {
        "CREATE TABLE Konten (KontoNr TEXT(10) CONSTRAINT PrimaryKey PRIMARY KEY, Bezeichnung TEXT(50), "
        "Kontoart TEXT(1), Saldierung YESNO, Auswertungsart TEXT(1), Auswertungsseite TEXT(1))",
        "CREATE TABLE Kontenwerte (Nr COUNTER, KontoNr TEXT(10) NOT NULL, Buchungsjahr SHORT, ABSoll CURRENCY, "
        "ABHaben CURRENCY, ManuellerABWert YESNO, CONSTRAINT PrimaryKey PRIMARY KEY (Nr))",
        "CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr DESC)",
        "CREATE TABLE Journal (LfdNr COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, Belegdatum DATETIME, "
        "Ausgangskonto TEXT(10), Gegenkonto TEXT(10), UStKonto TEXT(10), Brutto CURRENCY, Netto CURRENCY, "
        "UStBetrag CURRENCY, EA BIT, OPKontoNr TEXT(10), OPKontoArt TEXT(1), OPVorgangsArt TEXT(1), "
        "OPZahlungsArt TEXT(1), Buchungstext TEXT(50))",
        "CREATE TABLE Personenkonten (AdressNr COUNTER, OPKontoNr TEXT(10), Suchname TEXT(30), Adresse1 TEXT(40), "
        "Telefon1 TEXT(20), OPKontoArt TEXT(1))",
        "CREATE UNIQUE INDEX OPKontoNr ON Personenkonten (OPKontoNr) WITH PRIMARY",
        "CREATE TABLE Namen (Nr LONG, Name TEXT(20), x DOUBLE)",
        "CREATE TABLE Wohnung (Nr COUNTER, WohnungNr TEXT(10), Suchname TEXT(30), [Lage im Objekt] TEXT(30), Größe DOUBLE)",
        "CREATE TABLE Zusatzwerte (Nr COUNTER, Art TEXT(1), Bezeichnung TEXT(30))",
        "CREATE TABLE ZusatzwerteWohnung (ZusatzwerteNr LONG, WohnungNr LONG, Wert DOUBLE)",
        "CREATE TABLE Geld (Betrag CURRENCY)",
    };
    for (const auto& s : ddl) v.jet(s);
    const QStringList daten = {
        "INSERT INTO Konten VALUES ('1000', 'Bank', 'B', True, 'B', 'A')",
        "INSERT INTO Konten VALUES ('4000', 'Miete', 'e', False, 'G', 'E')",
        "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Kasse', 'b')",
        "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1000', 2024, 100.5, Null)",
        "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4000', 2024, 0, 20)",
        "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1000', 2025, 7, 0)",
        // EA false: debit Ausgangskonto (Brutto), credit Gegenkonto (Netto), VAT UStKonto
        "INSERT INTO Journal (Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA, Buchungstext) "
        "VALUES (#01-15-2024#, '1000', '4000', '1776', 119, 100, 19, False, 'Miete Jan')",
        "INSERT INTO Journal (Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA, Buchungstext) "
        "VALUES (#1/31/2024#, '1000', '4000', Null, 50.25, 50.25, 0, True, 'Rückgabe')",
        "INSERT INTO Journal (Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, EA, OPKontoNr, OPKontoArt, "
        "OPVorgangsArt, OPZahlungsArt) VALUES (#2/1/2024#, '1200', '1000', 10, 10, 0, 0, 'K1', 'K', 'R', 'N')",
        "INSERT INTO Journal (Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, UStBetrag, EA, OPKontoNr, OPKontoArt, "
        "OPVorgangsArt, OPZahlungsArt) VALUES (#3-1-2024#, '1000', '1200', 4, 4, 0, 0, 'K1', 'K', 'R', 'Z')",
        "INSERT INTO Personenkonten (OPKontoNr, Suchname, Adresse1, OPKontoArt) VALUES ('K1', 'Müller', 'Weg 1', 'K')",
        "INSERT INTO Personenkonten (OPKontoNr, Suchname, Telefon1, OPKontoArt) VALUES ('L1', 'Bäcker', '0711', 'L')",
        "INSERT INTO Namen VALUES (1, 'Bauer', 0)",
        "INSERT INTO Namen VALUES (2, 'bäcker', 1.5)",
        "INSERT INTO Namen VALUES (3, 'Abt', 2)",
        "INSERT INTO Namen VALUES (4, 'apfel', 3)",
        "INSERT INTO Namen VALUES (5, 'Ärger', 4)",
        "INSERT INTO Namen VALUES (6, 'Zeder', 5)",
        "INSERT INTO Namen VALUES (7, Null, 6)",
        "INSERT INTO Namen VALUES (8, 'Haus 12', -2.5)",
        "INSERT INTO Wohnung (WohnungNr, Suchname, [Lage im Objekt], Größe) VALUES ('W1', 'EG links', 'Erdgeschoss', 55.5)",
        "INSERT INTO Wohnung (WohnungNr, Suchname, [Lage im Objekt], Größe) VALUES ('W2', 'OG', 'Obergeschoss', 70)",
        "INSERT INTO Zusatzwerte (Art, Bezeichnung) VALUES ('U', 'Personen')",
        "INSERT INTO Zusatzwerte (Art, Bezeichnung) VALUES ('U', 'Aufzug')",
        "INSERT INTO Zusatzwerte (Art, Bezeichnung) VALUES ('X', 'Anderes')",
        "INSERT INTO ZusatzwerteWohnung VALUES (1, 1, 2)",
        "INSERT INTO ZusatzwerteWohnung VALUES (2, 1, 1)",
        "INSERT INTO ZusatzwerteWohnung VALUES (1, 2, 3)",
        "INSERT INTO ZusatzwerteWohnung VALUES (3, 2, 9)",
    };
    for (const auto& s : daten) v.jet(s);
    v.roh("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000) INSERT INTO Geld SELECT 0.01 FROM c");
}

struct Fall {
    const char* name;
    const char* jet;
    QStringList erwartet;
    bool nurMitSchema = false;
};

// The account sums of the journal builders, for account K = '1000'.
const QString D = "IIF(Ausgangskonto = '1000', IIF(EA, 0, Brutto), IIF(Gegenkonto = '1000', IIF(EA, Netto, 0), IIF(UStKonto = '1000', IIF(EA, UStBetrag, 0))))";
const QString C = "IIF(Ausgangskonto = '1000', IIF(EA, Brutto, 0), IIF(Gegenkonto = '1000', IIF(EA, 0, Netto), IIF(UStKonto = '1000', IIF(EA, 0, UStBetrag))))";
const QString P = "IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN ('KRN', 'LRZ', 'KGZ', 'LGN', 'LAN', 'KAZ'), Brutto, 0))";
const QString G = "IIF(Ausgangskonto = '1000', Gegenkonto + IIF(ISNULL(UStKonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), IIF(Gegenkonto = '1000', Ausgangskonto + IIF(ISNULL(UStkonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), IIF(UStkonto = '1000', Ausgangskonto + ',' + Gegenkonto, '')))";

std::vector<Fall> faelle()
{
    static const QByteArray d = D.toUtf8(), c = C.toUtf8(), p = P.toUtf8(), g = G.toUtf8();
    static const QByteArray monate = ("SELECT Format(Month(Belegdatum), '00') as Monat, Year(Belegdatum) as Jahr, SUM(" + D + ") AS Sollbetrag, SUM(" + C
                                      + ") AS Habenbetrag FROM Journal WHERE (Belegdatum BETWEEN #01-01-2024# AND #12-31-2024#) AND ('1000' IN(Ausgangskonto, Gegenkonto, UStKonto)) GROUP BY Month(Belegdatum), Year(Belegdatum)").toUtf8();
    static const QByteArray summen = ("SELECT SUM(" + D + ") AS Sollbetrag, SUM(" + C + ") AS Habenbetrag FROM Journal").toUtf8();
    static const QByteArray konto = ("SELECT " + D + " AS Sollbetrag, " + C + " AS Habenbetrag, " + G + " AS Gegenkonten, Journal.* FROM Journal WHERE LfdNr <= 3").toUtf8();
    static const QByteArray op = ("SELECT OPKontoNr, (SELECT Suchname FROM Personenkonten WHERE Personenkonten.OPKontoNr = Journal.OPKontoNr) AS Suchname, SUM(" + P
                                  + ") AS Sollbetrag FROM Journal WHERE (Belegdatum BETWEEN #01-01-2024# AND #12-31-2024#) AND OPZahlungsart = 'N' GROUP BY OPKontoNr ORDER BY OPKontoNr").toUtf8();
    static const QByteArray liste = QString("SELECT Konten.KontoNr, (SELECT SUM(IIF(Ausgangskonto = Konten.KontoNr, IIF(EA, 0, Brutto), IIF(Gegenkonto = Konten.KontoNr, IIF(EA, Netto, 0), IIF(UStKonto = Konten.KontoNr, IIF(EA, UStBetrag, 0))))) FROM Journal WHERE (Belegdatum BETWEEN #01-01-2024# AND #01-31-2024#)) AS Monat01Soll, "
                                     "(SELECT TOP 1 ABSoll FROM Kontenwerte WHERE Konten.KontoNr = Kontenwerte.KontoNr AND Buchungsjahr = 2024) AS ABSoll FROM Konten ORDER BY Konten.KontoNr").toUtf8();
    return {
        // collation and LIKE
        {"sortiert ohne Gross/Klein, Umlaut nach Grundbuchstabe", "SELECT Name FROM Namen ORDER BY Name",
         {"Null", "Abt", "apfel", "Ärger", "bäcker", "Bauer", "Haus 12", "Zeder"}},
        {"LIKE b*", "SELECT Name FROM Namen WHERE Name LIKE 'b*' ORDER BY Nr", {"Bauer", "bäcker"}},
        {"LIKE ? und #", "SELECT Name FROM Namen WHERE Name LIKE '?pfel' OR Name LIKE '*#' ORDER BY Nr", {"apfel", "Haus 12"}},
        {"LIKE Bereich und verneint", "SELECT Name FROM Namen WHERE Name LIKE '[a-b]*' AND Name NOT LIKE '[!a]*' ORDER BY Nr", {"Abt", "apfel"}},
        {"LIKE Umlaut ohne Gross/Klein", "SELECT Name FROM Namen WHERE Name LIKE 'ä*'", {"Ärger"}},
        {"LIKE-Bereich in Sortierfolge", "SELECT Name FROM Namen WHERE Name LIKE '[a-b]*' ORDER BY Nr", {"Bauer", "bäcker", "Abt", "apfel", "Ärger"}},
        {"= ohne Gross/Klein", "SELECT Nr FROM Namen WHERE Name = 'BAUER' OR Name = 'ärger' ORDER BY Nr", {"1", "5"}},
        {"Ausdruck vergleicht ohne Gross/Klein", "SELECT Nr FROM Namen WHERE TRIM(Name) = 'ABT'", {"3"}},
        {"DISTINCT ohne Gross/Klein", "SELECT DISTINCT Kontoart FROM Konten WHERE Kontoart IN ('B', 'b')", {"B"}},
        {"GROUP BY ohne Gross/Klein", "SELECT UCase(Kontoart), Count(*) FROM Konten GROUP BY Kontoart ORDER BY Kontoart", {"B|2", "E|1"}},
        // values and operators
        {"Summe 10000 x 0,01", "SELECT SUM(Betrag) FROM Geld", {"100"}},
        {"IIF ohne Sonst ist Null", "SELECT IIF(x > 1, 1), IIF(x > 1, 1, 2) FROM Namen WHERE Nr = 1", {"Null|2"}},
        {"+ und & mit Null", "SELECT '' + Null, '' & Null, 'a' & 1.5, 'a' + 'b', 1 + 2, '1' + 2 FROM Namen WHERE Nr = 1", {"Null||a1,5|ab|3|3"}},
        {"& auf Feldern", "SELECT Gegenkonto & UStKonto, UStKonto & OPKontoNr, Brutto & EA FROM Journal WHERE LfdNr IN (1, 2) ORDER BY LfdNr",
         {"40001776|1776|1190", "4000|Null|50,25-1"}},
        {"+ auf Textfeldern mit Null", "SELECT Gegenkonto + ',' + UStKonto FROM Journal ORDER BY LfdNr", {"4000,1776", "Null", "Null", "Null"}},
        {"Mod, \\, ^, /", "SELECT 7 Mod 3, 7 \\ 2, 2 ^ 3, 7 / 2, -2 ^ 2 FROM Namen WHERE Nr = 1", {"1|3|8|3.5|-4"}},
        {"Mod und \\ runden auf Long", "SELECT 2147483647 Mod 10, -7 Mod 3, 7 Mod -3, -7 \\ 2, 2.5 Mod 10, 3.5 \\ 1, -2147483648 \\ 1 FROM Namen WHERE Nr = 1",
         {"7|-1|1|-3|2|4|-2147483648"}},
        {"Format mit Prozentzeichen", "SELECT Format(5, '0.00%%%') FROM Namen WHERE Nr = 1", {"5000000,00%%%"}},
        {"TRUE/FALSE sind -1/0", "SELECT True, False, Saldierung, 1 > 0, NOT Saldierung FROM Konten WHERE KontoNr = '1000'", {"-1|0|-1|-1|0"}},
        {"Boolesches Feld als Bedingung", "SELECT KontoNr FROM Konten WHERE (Konten.Saldierung)", {"1000"}},
        {"NOT Boolesches Feld", "SELECT KontoNr FROM Konten WHERE NOT Saldierung ORDER BY KontoNr", {"1200", "4000"}},
        {"Vergleich mit TRUE", "SELECT KontoNr FROM Konten WHERE Saldierung = TRUE", {"1000"}},
        {"Datumsliterale, BETWEEN inklusive", "SELECT LfdNr FROM Journal WHERE Belegdatum BETWEEN #01-15-2024# AND #2/1/2024# ORDER BY LfdNr", {"1", "2", "3"}},
        {"IN-Liste und Wert IN Spalten", "SELECT LfdNr FROM Journal WHERE '1776' IN (Ausgangskonto, Gegenkonto, UStKonto) OR Ausgangskonto IN ('1200')", {"1", "3"}},
        {"verkettete Felder IN Liste", "SELECT LfdNr FROM Journal WHERE OPKontoArt + OPVorgangsArt + OPZahlungsArt IN ('krn', 'LRZ')", {"3"}},
        {"IS NULL / IS NOT NULL", "SELECT Count(*) FROM Journal WHERE UStKonto IS NULL AND OPKontoNr IS NOT NULL", {"2"}},
        {"eckige Namen mit Leerzeichen", "SELECT [Lage im Objekt] FROM Wohnung WHERE [Wohnung].[WohnungNr] = 'W2'", {"Obergeschoss"}},
        {"Namen ohne Gross/Klein mit Umlaut", "SELECT [lage IM objekt], GRÖßE FROM wohnung ORDER BY GRÖßE DESC", {"Obergeschoss|70", "Erdgeschoss|55.5"}, true},
        // SELECT forms
        {"TOP n", "SELECT TOP 2 Nr FROM Namen ORDER BY x DESC", {"7", "6"}},
        {"TOP n PERCENT", "SELECT TOP 30 PERCENT Nr FROM Namen ORDER BY Nr", {"1", "2", "3"}},
        {"Tabelle.* und Alias", "SELECT N.* FROM Namen AS N WHERE N.Nr = 3", {"3|Abt|2"}},
        {"alte Komma-Join-Form ist der Join allein",
         "SELECT Konten.KontoNr, Buchungsjahr FROM Konten, Kontenwerte, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr ORDER BY Konten.KontoNr, Buchungsjahr",
         {"1000|2024", "1000|2025", "4000|2024"}},
        {"LEFT JOIN", "SELECT Konten.KontoNr, ABSoll FROM Konten LEFT JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr AND Buchungsjahr = 2024 ORDER BY Konten.KontoNr",
         {"1000|100.5", "1200|Null", "4000|0"}},
        {"RIGHT JOIN, geklammert", "SELECT Count(*) FROM (Kontenwerte RIGHT JOIN Konten ON Konten.KontoNr = Kontenwerte.KontoNr) INNER JOIN Journal ON Journal.Ausgangskonto = Konten.KontoNr",
         {"7"}},
        {"WHERE, GROUP BY, HAVING", "SELECT Ausgangskonto, Sum(Brutto) FROM Journal GROUP BY Ausgangskonto HAVING Sum(Brutto) > 5 ORDER BY Ausgangskonto",
         {"1000|173.25", "1200|10"}},
        {"UNION und UNION ALL", "SELECT KontoNr FROM Konten WHERE KontoNr < '2000' UNION SELECT Ausgangskonto FROM Journal UNION ALL SELECT '1000' FROM Namen WHERE Nr = 1 ORDER BY 1",
         {"1000", "1000", "1200"}},
        {"UNION sortiert nach Tabelle.Feld", "SELECT Konten.KontoNr FROM Konten UNION SELECT Kontenwerte.KontoNr FROM Kontenwerte ORDER BY Konten.KontoNr DESC",
         {"4000", "1200", "1000"}},
        {"korrelierte Unterabfrage mit TOP 1 ORDER BY", "SELECT KontoNr, (SELECT TOP 1 Buchungsjahr FROM Kontenwerte WHERE Kontenwerte.KontoNr = Konten.KontoNr ORDER BY Buchungsjahr DESC) FROM Konten ORDER BY KontoNr",
         {"1000|2025", "1200|Null", "4000|2024"}},
        {"IN Unterabfrage und EXISTS", "SELECT KontoNr FROM Konten WHERE KontoNr IN (SELECT KontoNr FROM Kontenwerte) AND NOT EXISTS (SELECT * FROM Journal WHERE Ausgangskonto = Konten.KontoNr) ",
         {"4000"}},
        {"abgeleitete Tabelle", "SELECT Sum(t.s) FROM (SELECT Brutto AS s FROM Journal WHERE EA = False) AS t", {"133"}},
        // functions
        {"Textfunktionen", "SELECT Left(Name, 2), Right(Name, 3), Mid(Name, 2, 2), Mid(Name, 3), Len(Name), InStr(Name, 'U'), InStr(3, Name, 'A', 0), UCase(Name), LCase(Name) FROM Namen WHERE Nr = 1",
         {"Ba|uer|au|uer|5|3|0|BAUER|bauer"}},
        {"Textfunktionen mit Grenzen", "SELECT Right(Name, 10), '[' & Left$(Name, 0) & ']', Mid(Name, 9), Right(Name, Nr - 1), Left(Name, Nr) FROM Namen WHERE Nr = 1",
         {"Bauer|[]|||B"}},
        {"Trim und Chr", "SELECT '[' & Trim$('  a  ') & LTrim(' b') & RTrim$('c ') & ']', Asc(Chr(65)), Len(Chr(13)) FROM Namen WHERE Nr = 1", {"[abc]|65|1"}},
        {"Umwandlungen", "SELECT Str(x), Val('12abc'), CStr(x), CDbl('2.5'), CCur(1.23456), CLng(2.5), CInt(3.5), Int(x), Fix(x), Abs(x), Round(x, 0) FROM Namen WHERE Nr = 8",
         {"-2.5|12|-2,5|2.5|1.2346|2|4|-3|-2|2.5|-2"}},
        {"Datumsfunktionen", "SELECT Year(Belegdatum), Month(Belegdatum), Day(Belegdatum), DateSerial(2024, 13, 1), DateAdd('m', 1, #1/31/2024#), DateDiff('d', #1/1/2024#, Belegdatum), IsDate(Belegdatum), IsDate('x') FROM Journal WHERE LfdNr = 1",
         {"2024|1|15|2025-01-01|2024-02-29|14|-1|0"}},
        {"Datum als Text", "SELECT 'ab ' + Str(Belegdatum), 'am ' & Belegdatum, CStr(Belegdatum) FROM Journal WHERE LfdNr = 1",
         {"ab 15.01.2024|am 15.01.2024|15.01.2024"}, true},
        {"Now und Date", "SELECT Year(Now()) > 2000, Len(Date()), Len(Now()) >= 10, Month(DateAdd('m', 1, Date())) <> Month(Date()) FROM Namen WHERE Nr = 1",
         {"-1|10|-1|-1"}},
        {"Format, ISNULL, NZ", "SELECT Format(Month(Belegdatum), '00'), Format(Brutto, '#,##0.00'), Format(Belegdatum, 'dd.mm.yyyy'), ISNULL(UStKonto), Nz(UStKonto, '-') FROM Journal WHERE LfdNr = 2",
         {"01|50,25|31.01.2024|-1|-"}},
        {"Aggregate", "SELECT Count(*), Count(Name), Min(Name), Max(Name), Avg(x), First(Name), Last(Name) FROM Namen WHERE Nr <= 7",
         {"7|6|Abt|Zeder|3.07142857142857|Bauer|Null"}},
        // the system's own texts, unchanged
        {"Summen eines Kontos", summen.constData(), {"123|60.25"}},
        {"Kontoblatt eines Kontos", konto.constData(),
         {"119|0|4000,1776|1|2024-01-15|1000|4000|1776|119|100|19|0|Null|Null|Null|Null|Miete Jan",
          "0|50.25|4000|2|2024-01-31|1000|4000|Null|50.25|50.25|0|-1|Null|Null|Null|Null|Rückgabe",
          "0|10|1200|3|2024-02-01|1200|1000|Null|10|10|0|0|K1|K|R|N|Null"}},
        {"Monatssummen eines Kontos", monate.constData(), {"01|2024|119|50.25", "02|2024|0|10", "03|2024|4|0"}},
        {"offene Posten je Person", op.constData(), {"K1|Müller|10"}},
        {"Kontenliste mit Monatsspalte und Eröffnungssaldo", liste.constData(), {"1000|119|100.5", "1200|Null|Null", "4000|50.25|0"}},
        {"Salden mit der alten Join-Form",
         "SELECT Konten.KontoNr, IIF(ISNULL(ABSoll), 0, ABSoll) - IIF(ISNULL(ABHaben), 0, ABHaben) AS ABSaldo, IIF(ISNULL(Kontoart) OR TRIM(Kontoart) = '', 'Sonstiges', IIF(Kontoart = 'B', 'Bestand', IIF(Kontoart = 'E', 'Erlös', 'Sonstiges'))) AS KontoartText, "
         "IIF(Auswertungsart + Auswertungsseite = 'BA', 'Bilanz-Aktiva', IIF(Auswertungsart + Auswertungsseite = 'GE', 'GuV-Erlös', 'Ohne')) AS KontoauswertungText "
         "FROM Konten, Kontenwerte, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr WHERE Buchungsjahr = 2024 ORDER BY Konten.KontoNr",
         {"1000|100.5|Bestand|Bilanz-Aktiva", "4000|-20|Erlös|GuV-Erlös"}},
        {"Personenliste mit chr(13)",
         "SELECT (IIF(ISNULL(OPKontoNr), '', OPKontoNr) + chr(13) + IIF(ISNULL(Suchname), '', Suchname)) AS Spalte1, (IIF(ISNULL(Adresse1), '', Adresse1) + chr(13) + IIF(ISNULL(Telefon1), '', Telefon1)) AS Spalte2, "
         "(IIF(OPKontoArt = 'K', 'Kunde', IIF(OPKontoArt = 'L', 'Lieferant', 'Beides'))) AS OPKontoArtText FROM Personenkonten ORDER BY OPKontoNr",
         {"K1\rMüller|Weg 1\r|Kunde", "L1\rBäcker|\r0711|Lieferant"}},
        {"Kreuztabelle", "TRANSFORM Sum(ZusatzwerteWohnung.Wert) SELECT Wohnung.WohnungNr, Wohnung.Suchname FROM Zusatzwerte, ZusatzwerteWohnung, Wohnung "
                         "WHERE Zusatzwerte.Art = 'U' AND Zusatzwerte.Nr = ZusatzwerteNr AND ZusatzwerteWohnung.WohnungNr = Wohnung.Nr "
                         "GROUP BY Wohnung.Nr, Wohnung.WohnungNr, Wohnung.Suchname ORDER BY Wohnung.WohnungNr ASC PIVOT Zusatzwerte.Bezeichnung",
         {"W1|EG links|1|2", "W2|OG|Null|3"}},
    };
}

class JetSql : public ::testing::Test {
protected:
    void SetUp() override { fixtureAnlegen(v); }
    Verbindung v;
};

TEST_F(JetSql, FaelleMitUndOhneSchema)
{
    for (const auto& f : faelle()) {
        for (bool mitSchema : {true, false}) {
            if (f.nurMitSchema && !mitSchema) continue;
            SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(f.name, mitSchema ? "mit Schema" : "ohne Schema").toStdString());
            try {
                EXPECT_EQ(v.abfrage(QString::fromUtf8(f.jet), mitSchema), f.erwartet);
            } catch (const db::Fehler& e) {
                ADD_FAILURE() << e.nummer << " " << e.beschreibung.toStdString() << "\n  "
                              << uebersetzen(QString::fromUtf8(f.jet)).sql.toStdString();
            }
        }
    }
}

TEST_F(JetSql, KreuztabelleSpaltenAusDenDaten)
{
    const auto u = uebersetzen("TRANSFORM Sum(Wert) SELECT WohnungNr FROM ZusatzwerteWohnung GROUP BY WohnungNr PIVOT ZusatzwerteNr");
    ASSERT_TRUE(u.kreuztabelle);
    EXPECT_EQ(u.art, Anweisungsart::Kreuztabelle);
    EXPECT_EQ(v.zeilen(u.kreuztabelle->wertAbfrage), QStringList({"1", "2", "3"}));
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = u.kreuztabelle->bauen({1, 2, 3}).toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(v.db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(v.db);
    QStringList namen;
    for (int i = 0; i < sqlite3_column_count(st); ++i) namen << sqlite3_column_name(st, i);
    sqlite3_finalize(st);
    EXPECT_EQ(namen, QStringList({"WohnungNr", "1", "2", "3"}));
    EXPECT_EQ(v.zeilen(QString::fromUtf8(sql)), QStringList({"1|2|1|Null", "2|3|Null|9"}));

    // Count(*) counts per column as well; a fixed column list needs no look at the data
    const auto z = uebersetzen("TRANSFORM Count(*) SELECT WohnungNr FROM ZusatzwerteWohnung GROUP BY WohnungNr PIVOT ZusatzwerteNr IN (3, 1)");
    ASSERT_TRUE(z.kreuztabelle);
    EXPECT_EQ(v.zeilen(z.kreuztabelle->wertAbfrage), QStringList({"3", "1"}));
    EXPECT_EQ(v.zeilen(z.kreuztabelle->bauen({3, 1})), QStringList({"1|0|1", "2|1|1"}));
}

TEST_F(JetSql, AenderndeAnweisungen)
{
    // the multi-table UPDATE of the year change
    v.jet("UPDATE Kontenwerte, Konten, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr "
          "SET ABSoll = 0, ABHaben = 0 WHERE Konten.Saldierung = FALSE AND Buchungsjahr = 2024");
    EXPECT_EQ(v.abfrage("SELECT KontoNr, ABSoll, ABHaben FROM Kontenwerte ORDER BY KontoNr, Buchungsjahr"),
              QStringList({"1000|100.5|Null", "1000|7|0", "4000|0|0"}));

    // the same without schema: the first table named is written
    v.jet("UPDATE Kontenwerte, Konten, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr "
          "SET ABSoll = 1 WHERE Konten.Saldierung = TRUE AND Buchungsjahr = 2025", false);
    EXPECT_EQ(v.abfrage("SELECT ABSoll FROM Kontenwerte WHERE Buchungsjahr = 2025"), QStringList({"1"}));

    v.jet("UPDATE Namen SET x = x * 2, Name = Name & '!' WHERE Nr IN (1, 2)");
    EXPECT_EQ(v.abfrage("SELECT Name, x FROM Namen WHERE Nr <= 2 ORDER BY Nr"), QStringList({"Bauer!|0", "bäcker!|3"}));

    v.jet("DELETE FROM Namen WHERE Name LIKE '*!'");
    EXPECT_EQ(v.abfrage("SELECT Count(*) FROM Namen"), QStringList({"6"}));

    v.jet("INSERT INTO Namen (Nr, Name) SELECT LfdNr + 100, Buchungstext FROM Journal WHERE Buchungstext IS NOT NULL");
    EXPECT_EQ(v.abfrage("SELECT Name FROM Namen WHERE Nr > 100 ORDER BY Nr"), QStringList({"Miete Jan", "Rückgabe"}));

    v.jet("SELECT Nr, Name INTO Kopie FROM Namen WHERE Nr > 100");
    EXPECT_EQ(v.abfrage("SELECT Count(*) FROM Kopie"), QStringList({"2"}));

    // SELECT ... INTO: the new table's fields take the storage types of their sources, rows
    // come in the order asked for
    v.jet("SELECT LfdNr, Belegdatum, IIF(EA, Netto, Brutto) AS Sollbetrag, (OPKontoArt + OPVorgangsArt) AS OPArt, EA, "
          "Buchungstext INTO Protokoll FROM Journal ORDER BY Belegdatum DESC");
    EXPECT_EQ(v.zeilen("SELECT name, type FROM pragma_table_info('Protokoll')"),
              QStringList({"LfdNr|LONG", "Belegdatum|DATETIME", "Sollbetrag|CURRENCY", "OPArt|TEXT(255)", "EA|BIT", "Buchungstext|TEXT(50)"}));
    EXPECT_EQ(v.zeilen("SELECT LfdNr, OPArt FROM Protokoll ORDER BY rowid"), QStringList({"4|KR", "3|KR", "2|Null", "1|Null"}));
    v.jet("SELECT Journal.* INTO Journalkopie FROM Journal");
    EXPECT_EQ(v.zeilen("SELECT type FROM pragma_table_info('Journalkopie') WHERE name IN ('LfdNr', 'Brutto', 'OPKontoNr')"),
              QStringList({"LONG", "CURRENCY", "TEXT(10)"}));
    EXPECT_THROW(v.jet("UPDATE Journalkopie SET OPKontoNr = 'elf Zeichen' WHERE LfdNr = 1"), db::Fehler);

    v.jet("DELETE * FROM Kopie");
    EXPECT_EQ(v.abfrage("SELECT Count(*) FROM Kopie"), QStringList({"0"}));

    // a join in DELETE deletes from the table named before FROM
    v.jet("DELETE Journal.* FROM Journal INNER JOIN Konten ON Journal.Ausgangskonto = Konten.KontoNr WHERE Konten.Kontoart = 'B' AND Konten.KontoNr > '1000'");
    EXPECT_EQ(v.abfrage("SELECT LfdNr FROM Journal ORDER BY LfdNr"), QStringList({"1", "2", "4"}));
}

// A derived table or a subquery inside a statement over several tables opens scopes of its own
// while the statement's scope is in use: the statement still writes the table it names.
TEST_F(JetSql, MehrereTabellenMitUnterabfragen)
{
    v.jet("DELETE Konten.* FROM Konten, (SELECT KontoNr FROM Konten WHERE Bezeichnung = 'Kasse') AS x WHERE Konten.KontoNr = x.KontoNr");
    EXPECT_EQ(v.abfrage("SELECT KontoNr FROM Konten ORDER BY KontoNr"), QStringList({"1000", "4000"}));
    v.jet("DELETE Kontenwerte.* FROM Kontenwerte LEFT JOIN (SELECT KontoNr FROM Konten WHERE Kontoart = 'e') AS x "
          "ON Kontenwerte.KontoNr = x.KontoNr WHERE x.KontoNr IS NOT NULL");
    EXPECT_EQ(v.abfrage("SELECT KontoNr FROM Kontenwerte ORDER BY Nr"), QStringList({"1000", "1000"}));

    v.jet("UPDATE Konten LEFT JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr "
          "SET Konten.Bezeichnung = (SELECT Max(Buchungsjahr) FROM Kontenwerte) WHERE Kontenwerte.Nr IS NULL");
    EXPECT_EQ(v.abfrage("SELECT KontoNr, Bezeichnung FROM Konten ORDER BY KontoNr"), QStringList({"1000|Bank", "4000|2025"}));
    v.jet("UPDATE Konten, (SELECT KontoNr FROM Kontenwerte WHERE Buchungsjahr = 2024) AS x SET Konten.Bezeichnung = 'Bank 24' "
          "WHERE Konten.KontoNr = x.KontoNr");
    EXPECT_EQ(v.abfrage("SELECT Bezeichnung FROM Konten WHERE KontoNr = '1000'"), QStringList({"Bank 24"}));
}

TEST_F(JetSql, SpeicherungNachTypen)
{
    // the declared types the object model reads back
    EXPECT_EQ(v.zeilen("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('Konten')"),
              QStringList({"KontoNr|TEXT(10)|0|Null", "Bezeichnung|TEXT(50)|0|Null", "Kontoart|TEXT(1)|0|Null",
                           "Saldierung|BIT|1|0", "Auswertungsart|TEXT(1)|0|Null", "Auswertungsseite|TEXT(1)|0|Null"}));
    EXPECT_EQ(v.zeilen("SELECT name, type, pk FROM pragma_table_info('Kontenwerte') WHERE name IN ('Nr', 'Buchungsjahr', 'ABSoll')"),
              QStringList({"Nr|INTEGER|1", "Buchungsjahr|SHORT|0", "ABSoll|CURRENCY|0"}));

    // several tables have their own "PrimaryKey"
    EXPECT_EQ(v.zeilen("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '*.PrimaryKey' ORDER BY name"),
              QStringList({"Journal.PrimaryKey", "Konten.PrimaryKey", "Kontenwerte.PrimaryKey"}));
    EXPECT_EQ(v.zeilen("SELECT name, \"desc\" FROM pragma_index_xinfo('Kontenwerte.Buchen') WHERE key"),
              QStringList({"KontoNr|0", "Buchungsjahr|1"}));

    // Booleans are never Null, counters count on
    v.jet("INSERT INTO Konten (KontoNr) VALUES ('9000')");
    EXPECT_EQ(v.abfrage("SELECT Saldierung FROM Konten WHERE KontoNr = '9000'"), QStringList({"0"}));
    v.jet("INSERT INTO Journal (Buchungstext) VALUES ('x')");
    EXPECT_EQ(v.abfrage("SELECT Max(LfdNr) FROM Journal"), QStringList({"5"}));

    // added Boolean field: existing rows get 0
    v.jet("ALTER TABLE Personenkonten ADD COLUMN UStAusweisung YESNO");
    EXPECT_EQ(v.abfrage("SELECT UStAusweisung FROM Personenkonten"), QStringList({"0", "0"}));

    // an added text field keeps its size; indexes go and come by their names per table
    v.jet("ALTER TABLE Namen ADD Kurz TEXT(3)");
    EXPECT_THROW(v.jet("UPDATE Namen SET Kurz = 'vier' WHERE Nr = 1"), db::Fehler);
    v.jet("CREATE INDEX Kurz ON Namen (Kurz) WITH IGNORE NULL");
    EXPECT_EQ(v.zeilen("SELECT name, partial FROM pragma_index_list('Namen')"), QStringList({"Namen.Kurz|1"}));
    v.jet("DROP INDEX Kurz ON Namen");
    v.jet("ALTER TABLE Namen DROP COLUMN Kurz");
    v.jet("DROP TABLE Geld");
    EXPECT_EQ(v.zeilen("SELECT count(*) FROM sqlite_master WHERE name IN ('Geld', 'Namen.Kurz')"), QStringList({"0"}));
}

TEST_F(JetSql, FehlerDerSpeicherung)
{
    // an over-long text is refused with 3163, never cut
    try {
        v.jet("INSERT INTO Konten (KontoNr, Kontoart) VALUES ('5000', 'AB')");
        FAIL() << "no error";
    } catch (const db::Fehler& e) {
        EXPECT_EQ(e.nummer, 3163);
    }
    QString feld;
    auto f = jetFehler("CHECK constraint failed: jetlaenge:Kontoart", &feld);
    ASSERT_TRUE(f);
    EXPECT_EQ(feld, "Kontoart");
    EXPECT_EQ(v.abfrage("SELECT Count(*) FROM Konten WHERE KontoNr = '5000'"), QStringList({"0"}));

    // keys are unique without regard to case
    const QString dup = v.roh(uebersetzen("INSERT INTO Personenkonten (OPKontoNr) VALUES ('k1')").sql);
    EXPECT_TRUE(dup.contains("UNIQUE constraint failed")) << dup.toStdString();

    // a Jet function error comes back with its number; Format of a value no date or number of
    // the runtime can hold overflows
    const std::vector<std::pair<const char*, int>> funktionsfehler = {
        {"SELECT CInt('abc') FROM Namen", 3464},
        {"SELECT Format(3000000 + Nr, 'dd.mm.yyyy') FROM Namen", 6},
        {"SELECT Format(x * 1e308 * 10, '#,##0.00000') FROM Namen WHERE Nr = 2", 6},
        // Mod and \ take the old engine's Long: what does not fit overflows instead of wrapping
        {"SELECT 1E30 Mod -1 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 1E30 \\ -1 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 5555555555555555555555553 Mod 7 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 2147483648 Mod 7 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 7 Mod -2147483649 FROM Namen WHERE Nr = 1", 6},
        {"SELECT -2147483648 \\ -1 FROM Namen WHERE Nr = 1", 6},
        {"SELECT x * 1e308 * 10 Mod 2 FROM Namen WHERE Nr = 2", 6},
        {"SELECT 7 Mod 0.4 FROM Namen WHERE Nr = 1", 11},
        // a Double beyond its range overflows in every operator instead of giving infinity
        {"SELECT 1E308+1E308 FROM Namen WHERE Nr = 1", 6},
        {"SELECT -1E308-1E308 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 1E308*10 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 2^2000 FROM Namen WHERE Nr = 1", 6},
        {"SELECT 1E308/1E-308 FROM Namen WHERE Nr = 1", 6},
        {"SELECT x * 1e308 * 10 FROM Namen WHERE Nr = 2", 6},
        {"SELECT Nr FROM Namen WHERE x + 1E308 + 1E308 > 0", 6},
        {"SELECT '1E308' + 1E308 FROM Namen WHERE Nr = 1", 6},
        // so do days beyond any date, and DateAdd refuses a count no date range holds
        {"SELECT #01-01-2024# + 1e300 FROM Namen WHERE Nr = 1", 6},
        {"SELECT #01-01-2024# - 1e300 FROM Namen WHERE Nr = 1", 6},
        {"SELECT DateAdd('d', 1e300, #01-01-2024#) FROM Namen WHERE Nr = 1", 5},
        // a text longer than a value holds is the runtime's error, found before it is made
        {"SELECT Space(2000000000) FROM Namen WHERE Nr = 1", 14},
        {"SELECT Nr FROM Namen WHERE Len(Space(1000000001)) > 0", 14},
        {"SELECT Space(-1) FROM Namen WHERE Nr = 1", 5},
    };
    for (const auto& [text, nummer] : funktionsfehler) {
        SCOPED_TRACE(text);
        try {
            v.abfrage(QString::fromUtf8(text));
            ADD_FAILURE() << "no error";
        } catch (const db::Fehler& e) {
            EXPECT_EQ(e.nummer, nummer) << e.beschreibung.toStdString();
            EXPECT_TRUE(dbtest::deutsch(e.beschreibung)) << e.beschreibung.toStdString();
            if (nummer == 14) { EXPECT_EQ(e.beschreibung, QStringLiteral("Nicht genügend Zeichenfolgenspeicher")); }
        }
    }
    EXPECT_EQ(v.abfrage("SELECT '[' & Space(3) & ']', Len(Space(100000)) FROM Namen WHERE Nr = 1"), QStringList({"[   ]|100000"}));
}

// The old engine's numeric functions with the runtime's errors; SQLite's own functions are no
// part of the query language.
TEST_F(JetSql, ZahlenfunktionenUndIhreFehler)
{
    EXPECT_EQ(v.abfrage("SELECT Log(100), Exp(1), Sqr(16), Atn(1), Sin(0), Cos(0), Tan(0), Log(Exp(2)), Sqr(Null) FROM Namen WHERE Nr = 2"),
              QStringList({"4.60517018598809|2.71828182845905|4|0.785398163397448|0|1|0|2|Null"}));
    EXPECT_EQ(v.abfrage("SELECT Nr FROM Namen WHERE Log(Nr) > 1.9 AND Sqr(Nr) < 3"), QStringList({"7", "8"}));
    v.roh("CREATE TABLE Gross (x DOUBLE)");
    v.roh("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 854) INSERT INTO Gross SELECT 1E308 FROM c");
    const std::vector<std::pair<const char*, int>> faelle = {
        {"SELECT Log(0) FROM Namen WHERE Nr = 1", 5},
        {"SELECT Log(-1) FROM Namen WHERE Nr = 1", 5},
        {"SELECT Sqr(-1) FROM Namen WHERE Nr = 1", 5},
        {"SELECT (-2)^0.5 FROM Namen WHERE Nr = 1", 5},
        {"SELECT Exp(1000) FROM Namen WHERE Nr = 1", 6},
        {"SELECT Avg(1E308) FROM Namen", 6},
        {"SELECT Avg(x) FROM Gross", 6},
        {"SELECT Sum(x) FROM Gross", 6},
        {"SELECT StDev(Nr * 1E307) FROM Namen", 6},
        {"SELECT Var(Nr * 1E307) FROM Namen", 6},
        {"SELECT Log('abc') FROM Namen WHERE Nr = 1", 3464},
        {"SELECT fts3_tokenizer('simple') FROM Namen", 3085},
        {"SELECT hex(fts3_tokenizer('simple')) FROM Namen", 3085},
        {"SELECT sqlite_version() FROM Namen", 3085},
        {"SELECT Nr FROM Namen WHERE sqlite_version() > ''", 3085},
        {"SELECT load_extension('x') FROM Namen", 3085},
        {"SELECT Coalesce(Name, '') FROM Namen", 3085},
        {"SELECT jet_amp(Name, Name) FROM Namen", 3085},
        {"SELECT Wochentag(Nr) FROM Namen", 3085},
    };
    for (const auto& [text, nummer] : faelle) {
        SCOPED_TRACE(text);
        try {
            v.abfrage(QString::fromUtf8(text));
            ADD_FAILURE() << "no error";
        } catch (const db::Fehler& e) {
            EXPECT_EQ(e.nummer, nummer) << e.beschreibung.toStdString();
            EXPECT_TRUE(dbtest::deutsch(e.beschreibung)) << e.beschreibung.toStdString();
        }
    }
    // the message names the function as the user wrote it
    try {
        v.abfrage("SELECT Nr FROM Namen WHERE sqlite_Version() > ''");
        ADD_FAILURE() << "no error";
    } catch (const db::Fehler& e) {
        EXPECT_EQ(e.beschreibung, QStringLiteral("Undefinierte Funktion 'sqlite_Version' in Ausdruck."));
    }
    EXPECT_EQ(v.abfrage("SELECT StDev(Nr), Var(Nr) FROM Namen WHERE Nr <= 3"), QStringList({"1|1"}));
}

// A chain of & over many fields, as the full-text search writes it, stays within SQLite's
// parser: Null only when every operand is Null, dates as the runtime writes them.
TEST_F(JetSql, LangeVerkettungen)
{
    for (int anzahl : {31, 60, 127, 128, 200}) {
        SCOPED_TRACE(anzahl);
        QStringList spalten, felder;
        for (int i = 1; i <= anzahl; ++i) {
            spalten << QStringLiteral("F%1 TEXT(20)").arg(i);
            felder << QStringLiteral("[F%1]").arg(i);
        }
        const QString breit = QStringLiteral("Breit%1").arg(anzahl);
        v.jet("CREATE TABLE " + breit + " (Nr LONG, Tag DATETIME, " + spalten.join(", ") + ")");
        v.jet("INSERT INTO " + breit + " (Nr) VALUES (1)");
        v.jet(QStringLiteral("INSERT INTO %1 (Nr, Tag, F%2) VALUES (2, #03-04-2024#, 'Dach')").arg(breit).arg(anzahl));
        v.jet("INSERT INTO " + breit + " (Nr, F1, F2) VALUES (3, 'Da', 'ch')");
        const QString kette = felder.join(" & ");
        EXPECT_EQ(v.abfrage("SELECT Nr, " + kette + " FROM " + breit + " ORDER BY Nr"), QStringList({"1|Null", "2|Dach", "3|Dach"}));
        EXPECT_EQ(v.abfrage("SELECT Nr FROM " + breit + " WHERE (" + kette + ") LIKE '*Dach*' ORDER BY Nr"), QStringList({"2", "3"}));
        // parentheses within the chain, a date among the operands
        EXPECT_EQ(v.abfrage("SELECT (Tag & (" + kette + ")) & Nr FROM " + breit + " WHERE Nr = 2"), QStringList({"04.03.2024Dach2"}));
        // next to a text literal the result is never Null
        QStringList mitLiteral = felder;
        mitLiteral.insert(anzahl / 2, "'|'");
        EXPECT_EQ(v.abfrage("SELECT Nr, (" + mitLiteral.join(" & ") + ") FROM " + breit + " ORDER BY Nr"), QStringList({"1||", "2||Dach", "3|Dach|"}));
        EXPECT_EQ(v.abfrage("SELECT Nr FROM " + breit + " WHERE (" + mitLiteral.join(" & ") + ") LIKE '*ch|*'"), QStringList({"3"}));
    }
}

TEST(JetFehler, SqliteMeldungenAufNummern)
{
    const std::vector<std::tuple<const char*, int, QString>> faelle = {
        {"CHECK constraint failed: jetlaenge:Kontoart", 3163, "Kontoart"},
        {"UNIQUE constraint failed: index 'Konten.PrimaryKey'", 3022, ""},
        {"NOT NULL constraint failed: Kontenwerte.KontoNr", 3314, "KontoNr"},
        {"no such table: Kontenwerde", 3078, ""},
        {"no such column: Saldo", 3061, ""},
        {"no such function: Wochentag", 3085, ""},
        {"jet:3464:Datentypen in Kriterienausdruck unverträglich.", 3464, ""},
        {"table \"Kopie\" already exists", 3010, ""},
        {"index Konten.PrimaryKey already exists", 3375, ""},
        {"table Konten has no column named Saldo", 3127, ""},
        {"misuse of aggregate function jet_sum()", 3096, ""},
    };
    for (const auto& [meldung, nummer, feld] : faelle) {
        SCOPED_TRACE(meldung);
        QString f;
        auto e = jetFehler(meldung, &f);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->nummer, nummer);
        EXPECT_EQ(f, feld);
        EXPECT_TRUE(dbtest::deutsch(e->beschreibung)) << e->beschreibung.toStdString();
    }
    EXPECT_FALSE(jetFehler("disk I/O error"));
}

TEST_F(JetSql, SyntaxfehlerMitNummern)
{
    const std::vector<std::pair<const char*, int>> faelle = {
        {"SELECT * FROM Namen; SELECT * FROM Konten", 3142},
        {"SELECT * FROM Namen; DROP TABLE Konten", 3142},
        {"SELECT * FROM Namen WHERE", 3075},
        {"SELECT * FROM Namen WHERE (Nr = 1", 3075},
        {"SELECT * FROM Namen WHERE Name = 'offen", 3075},
        {"SELECT * FROM WHERE Nr = 1", 3131},
        {"SELECT Nr FROM Namen INNER JOIN Konten", 3131},
        {"INSERT INTO Namen VALUES 1", 3134},
        {"UPDATE Namen Nr = 1", 3144},
        {"GRANT ALL", 3129},
        {"CREATE TABLE T (a TEXT(5)", 3290},
        {"CREATE TABLE T (a TEXT, CONSTRAINT k PRIMARY (a))", 3289},
        {"CREATE TABLE T (a WUNSCHTYP)", 3259},
        {"SELECT * FROM Namen WHERE Belegdatum = #13-45-2024#", 3075},
        {"SELECT * FROM Namen WHERE Brutto = =", 3075},
        {"DELETE Namen WHERE Nr = 1", 3128},
        {"ALTER TABLE Namen", 3293},
        {"DROP Namen", 3295},
        {"CREATE INDEX ON Namen (Nr)", 3284},
        {"SELECT Left(Name) FROM Namen", 3075},
    };
    for (const auto& [text, nummer] : faelle) {
        SCOPED_TRACE(text);
        try {
            uebersetzen(QString::fromUtf8(text));
            ADD_FAILURE() << "translated";
        } catch (const db::Fehler& e) {
            EXPECT_EQ(e.nummer, nummer) << e.beschreibung.toStdString();
            EXPECT_TRUE(dbtest::deutsch(e.beschreibung)) << e.beschreibung.toStdString();
        }
    }
    // deep nesting is refused, not a crash
    EXPECT_THROW(uebersetzen("SELECT * FROM Namen WHERE " + QString(100000, '(') + "1"), db::Fehler);
    EXPECT_THROW(uebersetzen("SELECT * FROM Namen WHERE " + QString(100000, '-') + "1"), db::Fehler);
    EXPECT_NO_THROW(uebersetzen("SELECT * FROM Namen WHERE " + QString(20, '(') + "1" + QString(20, ')')));
    // nested subqueries and derived tables translate, each read once
    QString tief = "SELECT Nr FROM Namen";
    for (int i = 0; i < 15; ++i) tief = "SELECT n FROM (SELECT (" + tief + ") AS n FROM Namen) AS t";
    EXPECT_NO_THROW(uebersetzen(tief));
    // a closing ";" alone is fine
    EXPECT_NO_THROW(uebersetzen("SELECT * FROM Namen;"));
}

TEST(JetLiteral, WerteAlsJetText)
{
    EXPECT_EQ(literal(QVariant()), "Null");
    EXPECT_EQ(literal(QString("O'Brien")), "'O''Brien'");
    EXPECT_EQ(literal(QDate(2024, 1, 31)), "#1-31-2024#");
    EXPECT_EQ(literal(QDateTime(QDate(2024, 1, 31), QTime(13, 5, 0))), "#1-31-2024 13:05:00#");
    EXPECT_EQ(literal(12.5), "12.5");
    EXPECT_EQ(literal(-3), "-3");
    EXPECT_EQ(literal(QTime(7, 30)), "#07:30:00#");
    EXPECT_TRUE(uebersetzen("SELECT " + literal(QTime(7, 30))).sql.contains("'1899-12-30T07:30:00'"));
    EXPECT_EQ(literal(std::nan("")), "Null");
    EXPECT_EQ(literal(true), "True");
    EXPECT_EQ(literal(false), "False");
    EXPECT_EQ(literal(QVariant::fromValue(vb::Currency::fromRaw(12345678))), "1234.5678");
}

TEST(JetLiteral, RundreiseDurchDieDatenbank)
{
    Verbindung v;
    v.jet("CREATE TABLE T (s TEXT(20), d DATETIME, z DOUBLE, b YESNO, c CURRENCY)");
    v.jet("INSERT INTO T VALUES (" + literal(QString("O'Brien; DROP")) + ", " + literal(QDate(2024, 2, 29)) + ", "
          + literal(-0.125) + ", " + literal(true) + ", " + literal(QVariant::fromValue(vb::Currency::fromRaw(10001))) + ")");
    EXPECT_EQ(v.abfrage("SELECT s, d, z, b, c FROM T"), QStringList({"O'Brien; DROP|2024-02-29|-0.125|-1|1.0001"}));
}

TEST(JetExtern, TabelleInAndererDatei)
{
    TestFolder ordner;
    const QString datei = ordner.file("QXBU001.MDB");
    {
        Verbindung andere(datei);
        andere.jet("CREATE TABLE Bankverbindung (Nr COUNTER, Bank TEXT(30))");
        andere.jet("INSERT INTO Bankverbindung (Bank) VALUES ('Sparkasse')");
    }
    Verbindung v;
    const auto u = uebersetzen("SELECT * FROM Bankverbindung IN '" + datei + "'");
    ASSERT_EQ(u.externeDateien.size(), 1);
    EXPECT_EQ(u.externeDateien[0].datei, datei);
    EXPECT_EQ(v.abfrage("SELECT Bank FROM Bankverbindung IN '" + datei + "' WHERE Bankverbindung.Nr = 1"), QStringList({"Sparkasse"}));
}

TEST(JetBedingung, KriteriumAllein)
{
    Verbindung v;
    fixtureAnlegen(v);
    SqliteSchema schema(v.db);
    for (const auto& [krit, erwartet] : std::vector<std::pair<QString, QStringList>>{
             {"[Name] LIKE 'b*'", {"1", "2"}}, {"LEFT(Namen.[Name],1) = 'a'", {"3", "4"}}, {"Nr = 7", {"7"}}}) {
        SCOPED_TRACE(krit.toStdString());
        EXPECT_EQ(v.zeilen("SELECT Nr FROM Namen WHERE " + bedingungUebersetzen(krit, &schema) + " ORDER BY Nr"), erwartet);
    }
    EXPECT_EQ(v.zeilen("SELECT Nr FROM Wohnung WHERE " + bedingungUebersetzen("GRÖßE > 60 AND [lage im objekt] + '' = 'obergeschoss'", &schema, {"wohnung"})),
              QStringList({"2"}));
    EXPECT_THROW(bedingungUebersetzen("Nr = "), db::Fehler);
}

} // namespace
