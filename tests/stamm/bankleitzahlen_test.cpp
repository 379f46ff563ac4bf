/*
 * Opens the bank list out of a separate database file and checks both the rows and the messages
 * that come back. The tests build real files in the fixture's folder, call bankverbindungenOeffnen
 * and look at the recordset, at the SQL text it hands out, or at the boxes collected in antworten.
 * The converter set through setBankdateiUmwandler outlives a single call, so the fixture clears it
 * again.
 */
#include "stamm/bankleitzahlen.h"

#include "platform/db/workspace.h"
#include "stammfixture.h"

#include <QFile>

using namespace stamm;

class Bankleitzahlen : public StammTest {
protected:
    QString bankdatei(const QString& name)
    {
        const QString pfad = ordner.file(name);
        db::Database d = db::workspace().CreateDatabase(pfad);
        d.Execute(QStringLiteral("CREATE TABLE Bankverbindung (BLZ TEXT(8), Bank TEXT(50))"), db::dbFailOnError);
        d.Execute(QStringLiteral("INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('10010010', 'Postbank')"), db::dbFailOnError);
        // Closed before the path is returned, so the code under test opens a finished file of its
        // own accord.
        d.Close();
        return pfad;
    }
    void TearDown() override
    {
        // The converter installed in the second test captures locals by reference. Left in place,
        // it would point at dead variables once that test body has returned.
        setBankdateiUmwandler({});
        StammTest::TearDown();
    }
};

TEST_F(Bankleitzahlen, ListIsReadFromTheSiblingFileAndAQuoteInThePathStaysText)
{
    const QString pfad = bankdatei(QStringLiteral("O'Neil QXDTA.MDB"));
    QString sql;
    db::Recordset rs = bankverbindungenOeffnen(pfad, &sql);
    ASSERT_FALSE(rs.isNothing());
    EXPECT_EQ(rs.Fields(QStringLiteral("Bank")).Value().toString(), QStringLiteral("Postbank"));
    // Inside the SQL literal the quote is doubled: O'Neil has to arrive as O''Neil, or the literal
    // would end after the O.
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Bankverbindung IN '") + QString(pfad).replace(u'\'', QStringLiteral("''")) + u'\'');
    EXPECT_TRUE(antworten->texte().isEmpty());

    bankdateiMerken(pfad);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QX-DTA-Datenbank")), pfad);
}

TEST_F(Bankleitzahlen, MissingOrForeignFileIsReported)
{
    EXPECT_TRUE(bankverbindungenOeffnen(ordner.file(QStringLiteral("FEHLT.MDB"))).isNothing());
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->texte().front().startsWith(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: ")));

    // A file of the old program's own format goes to the reader when one is set.
    const QString fremd = ordner.file(QStringLiteral("QXDTA.MDB"));
    QFile f(fremd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: 4 bytes plus the 15 characters of the text make 19.
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    f.close();
    antworten->clear();
    EXPECT_TRUE(bankverbindungenOeffnen(fremd).isNothing());
    EXPECT_EQ(antworten->meldungen.size(), 1u);

    const QString kopie = bankdatei(QStringLiteral("kopie.db"));
    setBankdateiUmwandler([&](const QString& pfad) { return pfad == fremd ? kopie : QString(); });
    antworten->clear();
    db::Recordset rs = bankverbindungenOeffnen(fremd);
    ASSERT_FALSE(rs.isNothing());
    EXPECT_EQ(rs.Fields(QStringLiteral("BLZ")).Value().toString(), QStringLiteral("10010010"));
}
