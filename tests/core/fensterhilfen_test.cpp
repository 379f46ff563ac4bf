// Window helpers that need no window.
#include "core/fensterhilfen.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "support/testfolder.h"

#include <gtest/gtest.h>

namespace {
// The state is shared by the whole process. It is reset on entry and again on leaving, since a
// test installs functions that refer to its own local variables.
struct Zustand {
    Zustand() { fensterhilfenZustandZuruecksetzen(); }
    ~Zustand() { fensterhilfenZustandZuruecksetzen(); }
};
} // namespace

TEST(FeldnameKlammern, BracketsTheFieldPartOrTheWholeName)
{
    // With a dot, only the part behind it is bracketed, even if the part before it has a blank.
    // Without a dot, the whole name is bracketed if it contains a blank.
    const std::pair<const char*, const char*> faelle[] = {
        {"Konten.KontoNr", "Konten.[KontoNr]"},
        {"Buchungs Text", "[Buchungs Text]"},
        {"Suchname", "Suchname"},
        {"Meine Konten.KontoNr", "Meine Konten.[KontoNr]"},
        {"", ""},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(FeldnameKlammern(ein), aus) << ein;
}

TEST(BuchungsjahrVonDatum, FollowsADeviatingFiscalYear)
{
    Zustand z;
    bool abweichend = false;
    // Captured by reference, so changing the flag later takes effect without installing the
    // function again.
    fensterhilfenZustand().GeschaeftsjahrAbweichend = [&] { return abweichend; };
    fensterhilfenZustand().GeschaeftsjahrStartmonat = [] { return 7; };
    EXPECT_EQ(BuchungsjahrVonDatum(QDate(2024, 3, 15)), 2024);
    EXPECT_EQ(BuchungsjahrVonDatum(QDate(2024, 7, 15)), 2024);
    abweichend = true;
    // The year starting in July 2023 still runs in March 2024, so the result is 2023. With the
    // flag off, the start month had no effect.
    EXPECT_EQ(BuchungsjahrVonDatum(QDate(2024, 3, 15)), 2023);
    EXPECT_EQ(BuchungsjahrVonDatum(QDateTime(QDate(2024, 7, 15), QTime(10, 0))), 2024);
    EXPECT_EQ(BuchungsjahrVonDatum(QVariant()), 0);
    EXPECT_EQ(BuchungsjahrVonDatum(QString("kein Datum")), 0);
}

TEST(RecordsetVollstaendigLaden, MakesTheRowCountExact)
{
    TestFolder ordner;
    db::Database dbs = db::workspace().CreateDatabase(ordner.file("t.mdb"));
    dbs.Execute("CREATE TABLE Konten (Nr LONG)");
    // An empty recordset has no row to move to and must come through without an error.
    db::Recordset leer = dbs.OpenRecordset("SELECT * FROM Konten", db::dbOpenDynaset);
    RecordsetVollstaendigLaden(leer);
    EXPECT_EQ(leer.RecordCount(), 0);
    EXPECT_TRUE(leer.Eof());
    leer.Close();
    for (int i = 1; i <= 25; ++i) dbs.Execute(QStringLiteral("INSERT INTO Konten (Nr) VALUES (%1)").arg(i));
    db::Recordset rs = dbs.OpenRecordset("SELECT * FROM Konten ORDER BY Nr", db::dbOpenDynaset);
    RecordsetVollstaendigLaden(rs);
    EXPECT_EQ(rs.RecordCount(), 25);
    // Loading all rows must leave the recordset on the first one.
    EXPECT_EQ(rs.Fields("Nr").Value().toInt(), 1);
    rs.Close();
    dbs.Close();
}
