// The repair of a damaged client file: what it keeps, what it drops and what it reports.
#include "dbtest.h"
#include "platform/db/reparatur.h"

#include <QFile>

#include <sqlite3.h>

using namespace db;

namespace {

// Overwrites the first page of a table's tree, so that every read of it fails at once.
void wurzelZerstoeren(const QString& datei, const char* tabelle)
{
    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
    sqlite3_exec(con, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    auto zahl = [con](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(con, sql.toUtf8().constData(), -1, &st, nullptr);
        const qint64 z = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return z;
    };
    const qint64 wurzel =
        zahl(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(QLatin1String(tabelle)));
    const qint64 seite = zahl(QStringLiteral("PRAGMA page_size"));
    sqlite3_close(con);
    ASSERT_GT(wurzel, 1);

    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((wurzel - 1) * seite));
    f.write(QByteArray(int(seite), '\xA5'));
}

const GeretteteTabelle* tabelle(const Reparaturbericht& b, const char* name)
{
    for (const GeretteteTabelle& t : b.tabellen)
        if (t.name == QLatin1String(name)) return &t;
    return nullptr;
}

} // namespace

// The journal's first page is destroyed: every read of it fails at once. The rescue skips ahead
// further after each failed try and gives up after its tries without running past the largest
// row number; the other tables are kept whole.
TEST(Reparatur, TabelleOhneLesbareSeiteWirdAufgegeben)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    QStringList werte;
    for (int i = 0; i < 400; ++i) werte << QStringLiteral("(%1, 'Text %1 %2')").arg(i + 10).arg(QString(30, 'x'));
    dbtest::roh(datei, "INSERT INTO Journal (LfdNr, Buchungstext) VALUES " + werte.join(","));
    wurzelZerstoeren(datei, "Journal");

    workspace().RepairDatabase(datei);
    Database heil = workspace().OpenDatabase(datei);
    EXPECT_EQ(heil.TableDefs()["Konten"].RecordCount(), 3);
    EXPECT_EQ(heil.TableDefs()["Journal"].RecordCount(), 0);
}

// A row read without its key (a unique index lets Null through) is dropped, not kept as an empty
// booking; the report names each table with its rows, the damaged ones and the dropped rows.
TEST(Reparatur, BerichtJeTabelleOhneZeilenOhneSchluessel)
{
    TestFolder ordner;
    const QString datei = dbtest::beispielDatei(ordner);
    {
        const Reparaturbericht heil = reparieren(datei);
        EXPECT_FALSE(heil.verlust());
        ASSERT_TRUE(tabelle(heil, "Journal"));
        EXPECT_EQ(tabelle(heil, "Journal")->zeilen, 3);
    }
    {
        // A file made before the engine guarded its keys itself lets such rows in.
        Database d = workspace().OpenDatabase(datei);
        d.Execute("INSERT INTO Journal (LfdNr) VALUES (Null)", dbFailOnError);
        d.Execute("INSERT INTO OPVorgang (Betrag) VALUES (5)", dbFailOnError);
    }
    wurzelZerstoeren(datei, "Konten");

    const Reparaturbericht b = reparieren(datei);
    EXPECT_TRUE(b.verlust());
    struct Erwartet {
        const char* name;
        qint64 zeilen, ohneSchluessel;
        bool beschaedigt;
    } erwartet[] = {
        {"Personenkonten", 5, 0, false},
        {"OPVorgang", 6, 1, false},
        {"Konten", 0, 0, true},
        {"Journal", 3, 1, false},
    };
    ASSERT_EQ(b.tabellen.size(), qsizetype(std::size(erwartet)));
    for (const Erwartet& e : erwartet) {
        SCOPED_TRACE(e.name);
        const GeretteteTabelle* t = tabelle(b, e.name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->zeilen, e.zeilen);
        EXPECT_EQ(t->ohneSchluessel, e.ohneSchluessel);
        EXPECT_EQ(t->beschaedigt, e.beschaedigt);
    }
    Database d = workspace().OpenDatabase(datei);
    EXPECT_EQ(d.OpenRecordset("SELECT count(*) FROM Journal WHERE LfdNr IS NULL").Fields(0).Value().toInt(), 0);
    EXPECT_EQ(d.OpenRecordset("SELECT count(*) FROM OPVorgang").Fields(0).Value().toInt(), 6);
}
