#pragma once
// A small client file built straight through SQLite, in the storage form of the engine, so the
// object model is tested apart from the SQL translator.
#include <QString>
#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "support/testfolder.h"

namespace dbtest {

// Personenkonten (counter AdressNr, index OPKontoNr), OPVorgang (three-field PrimaryKey),
// Konten (PrimaryKey on KontoNr) and Journal; a few rows each.
QString beispielDatei(const TestFolder& ordner, const QString& name = QStringLiteral("TORV001.MDB"));
// Raw SQL on a file, bypassing the object model.
void roh(const QString& datei, const QString& sql);
// Whether an engine error text reads German: none of the English words the old engine's texts
// are made of.
bool deutsch(const QString& text);

// The small client opened fresh for each test; a test left inside a transaction is rolled back.
class BeispielTest : public ::testing::Test {
protected:
    TestFolder ordner;
    db::Database d;
    void SetUp() override { d = db::workspace().OpenDatabase(beispielDatei(ordner)); }
    void TearDown() override
    {
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        d.Close();
    }
};

// Expects the engine error with that number from the statement.
#define EXPECT_DBFEHLER(nr, anweisung)                                                             \
    do {                                                                                           \
        try {                                                                                      \
            anweisung;                                                                             \
            ADD_FAILURE() << "expected engine error " << (nr);                                    \
        } catch (const db::Fehler& f__) {                                                          \
            EXPECT_EQ(f__.nummer, (nr)) << f__.beschreibung.toStdString();                        \
        }                                                                                          \
    } while (0)

} // namespace dbtest
