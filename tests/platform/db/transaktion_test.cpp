// The scoped transaction: what survives a commit, a scope left early, a nested guard and a
// commit the engine refuses.
#include "dbtest.h"

#include "platform/db/transaktion.h"

#include <sqlite3.h>
#include <stdexcept>

using namespace db;
using dbtest::beispielDatei;

namespace {

class TransaktionTest : public dbtest::BeispielTest {
protected:
    QString bezeichnung(const QString& nr)
    {
        Recordset r = d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '" + nr + "'");
        return r.Fields(0).Value().toString();
    }
    void setzen(const QString& nr, const QString& text)
    {
        d.Execute("UPDATE Konten SET Bezeichnung = '" + text + "' WHERE KontoNr = '" + nr + "'", dbFailOnError);
    }
};

} // namespace

TEST_F(TransaktionTest, CommitKeepsAndLeavingTheScopeUndoes)
{
    {
        Transaktion t;
        setzen("1000", "behalten");
        t.commit();
        EXPECT_FALSE(t.offen());
    }
    EXPECT_EQ(bezeichnung("1000"), "behalten");

    try {
        Transaktion t;
        setzen("1000", "verworfen");
        setzen("1200", "verworfen");
        throw std::runtime_error("Abbruch");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(bezeichnung("1000"), "behalten");
    EXPECT_EQ(bezeichnung("1200"), "Mieter");
    EXPECT_EQ(workspace().transaktionsTiefe(), 0);

    Transaktion t;
    t.rollback();
    EXPECT_EQ(workspace().transaktionsTiefe(), 0);
    EXPECT_DBFEHLER(errKeineTransaktion, t.commit());
}

TEST_F(TransaktionTest, InnerGuardUndoesOnlyItsOwnWrites)
{
    {
        Transaktion aussen;
        setzen("1000", "aussen");
        {
            Transaktion innen;
            setzen("1200", "innen");
            EXPECT_EQ(workspace().transaktionsTiefe(), 2);
        }
        EXPECT_EQ(workspace().transaktionsTiefe(), 1);
        {
            Transaktion innen;
            setzen("4000", "innen");
            innen.commit();
        }
        aussen.commit();
    }
    EXPECT_EQ(bezeichnung("1000"), "aussen");
    EXPECT_EQ(bezeichnung("1200"), "Mieter");
    EXPECT_EQ(bezeichnung("4000"), "innen");

    // An inner level begun by hand and never ended takes the outer guard down with it.
    {
        Transaktion aussen;
        setzen("1000", "halb");
        workspace().BeginTrans();
        setzen("1200", "halb");
        EXPECT_DBFEHLER(errKeineTransaktion, aussen.commit());
        EXPECT_EQ(workspace().transaktionsTiefe(), 0);
    }
    EXPECT_EQ(bezeichnung("1000"), "aussen");
    EXPECT_EQ(bezeichnung("1200"), "Mieter");
}

TEST_F(TransaktionTest, RefusedCommitIsRolledBack)
{
    // A deferred foreign key is checked when the outermost level commits, so the commit fails.
    sqlite3* con = d.sqliteHandle();
    ASSERT_EQ(sqlite3_exec(con,
                           "PRAGMA foreign_keys = ON;"
                           "CREATE TABLE Eltern (Nr INTEGER PRIMARY KEY);"
                           "CREATE TABLE Kinder (Nr INTEGER REFERENCES Eltern(Nr) DEFERRABLE INITIALLY DEFERRED);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Transaktion t;
        setzen("1000", "verworfen");
        ASSERT_EQ(sqlite3_exec(con, "INSERT INTO Kinder VALUES (7)", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_THROW(t.commit(), Fehler);
        EXPECT_FALSE(t.offen());
        EXPECT_EQ(workspace().transaktionsTiefe(), 0);
    }
    EXPECT_EQ(bezeichnung("1000"), "Bank");
    EXPECT_EQ(sqlite3_get_autocommit(con), 1);
}

// A short run of reads sees one state of the file, and never ends a transaction it did not begin.
TEST_F(TransaktionTest, ReadsInALesestandSeeOneStateOfTheFile)
{
    d.Execute("CREATE TABLE Zaehler (Nr LONG)");
    auto anzahl = [&] { return d.ersteZeile("SELECT Count(*) AS n FROM Zaehler").wert("n").toInt(); };
    {
        const Lesestand stand(d);
        EXPECT_EQ(anzahl(), 0);
        dbtest::roh(d.Name(), "INSERT INTO Zaehler (Nr) VALUES (1)");   // another workstation
        EXPECT_EQ(anzahl(), 0);
        {
            const Lesestand innen(d);
            EXPECT_EQ(anzahl(), 0);
        }
        EXPECT_EQ(anzahl(), 0);   // the inner one ended nothing
    }
    EXPECT_EQ(anzahl(), 1);

    workspace().BeginTrans();
    d.Execute("INSERT INTO Zaehler (Nr) VALUES (2)");
    {
        const Lesestand stand(d);
        EXPECT_EQ(anzahl(), 2);
    }
    workspace().Rollback();
    EXPECT_EQ(anzahl(), 1);
    EXPECT_EQ(workspace().transaktionsTiefe(), 0);

    // Over a database that is not open it does nothing.
    const Lesestand keiner{Database()};
}
