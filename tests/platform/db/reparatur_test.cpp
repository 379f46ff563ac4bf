// The repair of a table none of whose rows can be read any more.
#include "dbtest.h"

#include <QFile>

#include <sqlite3.h>

using namespace db;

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

    sqlite3* con = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &con), SQLITE_OK);
    sqlite3_exec(con, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    auto zahl = [con](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(con, sql, -1, &st, nullptr);
        const qint64 z = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return z;
    };
    const qint64 wurzel = zahl("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'Journal'");
    const qint64 seite = zahl("PRAGMA page_size");
    sqlite3_close(con);
    ASSERT_GT(wurzel, 1);

    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((wurzel - 1) * seite));
    f.write(QByteArray(int(seite), '\xA5'));
    f.close();

    workspace().RepairDatabase(datei);
    Database heil = workspace().OpenDatabase(datei);
    EXPECT_EQ(heil.TableDefs()["Konten"].RecordCount(), 3);
    EXPECT_EQ(heil.TableDefs()["Journal"].RecordCount(), 0);
}
