/*
 * Tests the raising of dunning levels: mahnposten reads account and item number from an open list,
 * and mahnstufenErhoehen raises those items and their persons by one level, all or none. The
 * fixture mixes Null, 0 and 3 as starting levels.
 */
#include "listen/mahnlauf.h"

#include "listen/listenmodus.h"
#include "mandantfixture.h"
#include "platform/db/fehler.h"

using namespace listen;

namespace {

class Mahnlauf : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, Mahnstufe, Mahnsperre) VALUES ('10001', 'A', Null, False)"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, Mahnstufe, Mahnsperre) VALUES ('10002', 'B', 3, False)"));
        // Each text is a closed tuple; chopped(1) takes off its bracket so that two more values
        // fit in: ('10001','V1',Null) becomes ('10001','V1',Null, 'K', 'R').
        for (const char* o : {"('10001','V1',Null)", "('10001','V2',3)", "('10002','V3',0)", "('10002','V9',0)"})
            ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, Mahnstufe, OPKontoArt, Vorgangsart) VALUES ") +
                       QString::fromUtf8(o).chopped(1) + QStringLiteral(", 'K', 'R')"));
    }
    // Null reads as 0 here, so a test for Null has to use wert directly.
    int stufe(const QString& sql) { return wert(sql).toInt(); }
};

TEST_F(Mahnlauf, PersonsAndListedItemsGoOneLevelUp)
{
    // V9 is left out to show that an unlisted item stays at 0 although its person is dunned. The
    // sort makes V3 the third entry.
    db::Recordset liste = datenbank().OpenRecordset(
        listenModus(1105).GrundSQL + QStringLiteral(" WHERE VorgangsNr IN ('V1','V2','V3') ORDER BY VorgangsNr"), db::dbOpenDynaset);
    const QList<Mahnposten> posten = mahnposten(liste);
    ASSERT_EQ(posten.size(), 3);
    EXPECT_EQ(posten[2].opKontoNr, QStringLiteral("10002"));
    mahnstufenErhoehen(datenbank(), posten);
    // Null counts as 0, and a person with two listed items still rises once: 1, not 2.
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10001'")), 1);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10002'")), 4);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM OPVorgang WHERE VorgangsNr = 'V1'")), 1);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM OPVorgang WHERE VorgangsNr = 'V2'")), 4);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM OPVorgang WHERE VorgangsNr = 'V3'")), 1);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM OPVorgang WHERE VorgangsNr = 'V9'")), 0);
}

TEST_F(Mahnlauf, AFailingRowRaisesNothing)
{
    verweigern(datenbank(), QStringLiteral("v3_fest"), QStringLiteral("BEFORE UPDATE ON OPVorgang"), QStringLiteral("OLD.VorgangsNr = 'V3'"));
    // V3 stands last, so the rows before it must be left or put back as they were.
    EXPECT_THROW(mahnstufenErhoehen(datenbank(), {{"10001", "V1"}, {"10001", "V2"}, {"10002", "V3"}}), db::Fehler);
    EXPECT_TRUE(wert(QStringLiteral("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10001'")).isNull());
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10002'")), 3);
    EXPECT_EQ(stufe(QStringLiteral("SELECT Mahnstufe FROM OPVorgang WHERE VorgangsNr = 'V2'")), 3);
}

} // namespace
