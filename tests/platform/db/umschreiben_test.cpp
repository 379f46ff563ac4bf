// The translator's rewrites change plans, never results: each query runs translated with and
// without them on rows full of Nulls, and both must give the same values, type for type.

#include "platform/db/jetsql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db::sql;

namespace {

class Umschreiben : public ::testing::Test {
protected:
    sqlite3* db = nullptr;

    void SetUp() override
    {
        sqlite3_open(":memory:", &db);
        funktionenRegistrieren(db);
        jet("CREATE TABLE K (Nr TEXT(10))");
        jet("CREATE TABLE J (LfdNr LONG, A TEXT(10), G TEXT(10), U TEXT(10), EA BIT, Brutto CURRENCY, Netto CURRENCY, "
            "Wert DOUBLE, Datum DATETIME, Text TEXT(20))");
        for (const char* i : {"CREATE INDEX A ON J (A, Datum)", "CREATE INDEX G ON J (G, Datum)", "CREATE INDEX U ON J (U)"})
            jet(QString::fromLatin1(i));
        for (const char* k : {"'1'", "'2'", "'3'", "Null"}) jet(QStringLiteral("INSERT INTO K (Nr) VALUES (%1)").arg(QLatin1String(k)));
        // Nulls in every account, amount and date; one row names an account twice.
        const char* zeilen[] = {
            "1, '1', '2', '3', True, 10.5, 8.8, 0.1, #1/5/2020#, 'x'",
            "2, '2', '1', Null, False, 20, 20, 0.2, #2/5/2020#, Null",
            "3, Null, '1', '1', True, Null, 3, Null, #3/5/2020#, 'y'",
            "4, '3', Null, Null, False, 4.25, Null, 0.3, Null, 'z'",
            "5, '1', '1', '2', False, 7, 7, 0.7, #1/20/2020#, ''",
            "6, Null, Null, Null, False, 1, 1, 1, #1/1/2020#, Null",
            "7, '2', '3', '1', True, -2.5, -2, 2.5, #12/31/2019#, 'w'",
        };
        for (const char* z : zeilen)
            jet(QStringLiteral("INSERT INTO J (LfdNr, A, G, U, EA, Brutto, Netto, Wert, Datum, Text) VALUES (%1)").arg(QLatin1String(z)));
    }
    void TearDown() override { sqlite3_close(db); }

    void jet(const QString& text)
    {
        SqliteSchema s(db);
        const Uebersetzung u = uebersetzen(text, &s);
        QStringList alle = {u.sql};
        alle << u.danach;
        for (const auto& sql : alle) {
            char* f = nullptr;
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &f);
            ASSERT_EQ(f, nullptr) << f << " in " << sql.toStdString();
        }
    }

    QString sql(const QString& text, bool umschreiben)
    {
        SqliteSchema s(db);
        return uebersetzen(text, &s, umschreiben).sql;
    }

    // Every value with its SQLite type, so 0 and Null or 1 and 1.0 never pass for each other.
    QStringList werte(const QString& sql)
    {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
            return r;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const int t = sqlite3_column_type(st, i);
                const QByteArray b(reinterpret_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                r << QString::number(t) + ':' + QString::fromUtf8(t == SQLITE_FLOAT ? QByteArray::number(sqlite3_column_double(st, i), 'g', 17) : b);
            }
        sqlite3_finalize(st);
        return r;
    }

    QString plan(const QString& sql)
    {
        QString r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + '\n';
        sqlite3_finalize(st);
        return r;
    }
};

const QString kSoll = QStringLiteral("IIF(A = %1, IIF(EA, 0, Brutto), IIF(G = %1, IIF(EA, Netto, 0), IIF(U = %1, IIF(EA, Brutto - Netto, 0))))");

struct Fall {
    const char* jet;
    bool umgeschrieben;   // the rewrite applies (the SQL changes)
};

TEST_F(Umschreiben, GleicheErgebnisseMitUndOhne)
{
    auto soll = [](const char* k) { return kSoll.arg(QLatin1String(k)); };
    const QList<QPair<QString, bool>> faelle = {
        // the account list's sum: the IIf tests go into the WHERE and are spread over the indexes
        {"SELECT SUM(" + soll("'1'") + ") AS S FROM J WHERE Datum BETWEEN #1/1/2020# AND #12/31/2020#", true},
        {"SELECT SUM(" + soll("'1'") + ") AS S, COUNT(" + soll("'1'") + ") AS N FROM J", true},
        // an account no row names: Null, and COUNT 0, exactly as without the rewrite
        {"SELECT SUM(" + soll("'9'") + ") AS S, COUNT(" + soll("'9'") + ") AS N, MIN(" + soll("'9'") + ") AS M FROM J", true},
        {"SELECT AVG(" + soll("'2'") + "), MAX(" + soll("'2'") + ") FROM J WHERE NOT ISNULL(Datum)", true},
        // the IN form of the account test and the added OR are one and the same
        {"SELECT SUM(" + soll("'1'") + ") FROM J WHERE ('1' IN (A, G, U)) AND (Datum BETWEEN #1/1/2020# AND #1/31/2020#)", true},
        // a then-branch that is Null leaves only the else-branch's tests
        {"SELECT SUM(IIF(A = '1', Null, IIF(G = '1', Brutto))) FROM J", true},
        {"SELECT SUM(IIF(A = '1' AND NOT ISNULL(Text), Brutto, IIF(G = '2', Netto, Null))) FROM J", true},
        // a test that is Null counts as false in IIf and in WHERE alike
        {"SELECT SUM(IIF(Text = 'x', Brutto)), COUNT(IIF(Text <> 'x', 1)) FROM J", true},
        {"SELECT SUM(IIF(A = G, Brutto)) FROM J", true},
        // correlated with the outer table, as the month columns are
        {"SELECT Nr, (SELECT SUM(IIF(A = K.Nr, Brutto, IIF(G = K.Nr, Netto, IIF(U = K.Nr, Wert)))) FROM J "
         "WHERE Datum BETWEEN #1/1/2020# AND #6/30/2020#) AS S FROM K ORDER BY Nr",
         true},
        // an OR of indexed fields spread by itself
        {"SELECT SUM(Brutto), COUNT(*) FROM J WHERE (A = '1' OR G = '1') AND Datum >= #1/1/2020#", true},
        {"SELECT SUM(Brutto) FROM J WHERE (A = '2' OR G = '1' OR U = '1') AND NOT (EA)", true},
        // not rewritten: a value that is never Null, COUNT(*), groups, rows in order, a WHERE
        // that might fail, an OR over a field without index, too many branches
        {"SELECT SUM(IIF(A = '1', Brutto, 0)) FROM J", false},
        {"SELECT SUM(IIF(A = '1', Brutto)), COUNT(*) FROM J", false},
        {"SELECT A, SUM(IIF(G = '1', Brutto)) FROM J GROUP BY A ORDER BY A", false},
        {"SELECT LfdNr FROM J WHERE (A = '1' OR G = '1') AND Datum >= #1/1/2020# ORDER BY LfdNr", false},
        {"SELECT SUM(IIF(A = '1', Brutto)) FROM J WHERE CLng(Netto) > 1", false},
        {"SELECT SUM(IIF(CLng(A) = 1, Brutto)) FROM J", false},
        {"SELECT SUM(Brutto) FROM J WHERE (A = '1' OR Text = 'x') AND EA", false},
        {"SELECT SUM(Brutto) FROM J WHERE (A = '1' OR A = '2' OR G = '1' OR G = '2' OR U = '1') AND EA", false},
        {"SELECT SUM(Brutto) FROM J WHERE (A = G OR G = '1') AND EA", false},
    };
    for (const auto& [jetText, umgeschrieben] : faelle) {
        SCOPED_TRACE(jetText.toStdString());
        const QString mit = sql(jetText, true), ohne = sql(jetText, false);
        EXPECT_EQ(mit != ohne, umgeschrieben) << mit.toStdString();
        const QStringList a = werte(mit), b = werte(ohne);
        EXPECT_FALSE(b.isEmpty());
        EXPECT_EQ(a, b) << mit.toStdString();
    }
}

TEST_F(Umschreiben, EinIndexbereichJeKonto)
{
    // What the rewrites are for: one index range per account field, the date inside each.
    const QString text = "SELECT SUM(" + kSoll.arg(QLatin1String("'1'")) + ") FROM J WHERE Datum BETWEEN #1/1/2020# AND #12/31/2020#";
    const QString mit = plan(sql(text, true));
    EXPECT_TRUE(mit.contains(QLatin1String("MULTI-INDEX OR"))) << mit.toStdString();
    EXPECT_TRUE(mit.contains(QLatin1String("INDEX J.A (A=? AND Datum>? AND Datum<?)"))) << mit.toStdString();
    EXPECT_FALSE(plan(sql(text, false)).contains(QLatin1String("MULTI-INDEX OR")));
}

} // namespace
