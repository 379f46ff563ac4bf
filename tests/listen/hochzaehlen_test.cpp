/*
 * Tests belegnummernVergeben, which gives a list of journal rows consecutive document numbers from
 * a start number and reports how many it gave, the last one, the next free one and the rows it did
 * not find. Before each test the fixture books four rows, and the tests read the stored numbers
 * back by LfdNr.
 */
#include "listen/hochzaehlen.h"

#include "mandantfixture.h"
#include "platform/db/fehler.h"

using namespace listen;

namespace {

class Hochzaehlen : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // All four begin as "alt", so a row left alone can be told from a renumbered one.
        for (int i = 1; i <= 4; ++i) buchen({i, QDate(2020, 1, i), "1000", "8000", {}, 10, 10, 0, false, {}, {}, {}, "alt"});
    }
    QString beleg(int lfdNr) { return wert(QStringLiteral("SELECT Belegnummer FROM Journal WHERE LfdNr = %1").arg(lfdNr)).toString(); }
};

TEST_F(Hochzaehlen, MarkedRowsTakeNumbersInTheOrderOfMarking)
{
    const Hochzaehlergebnis e = belegnummernVergeben(datenbank(), {3, 1, 4}, QStringLiteral("20-0098"));
    EXPECT_EQ(beleg(3), QStringLiteral("20-0098"));
    // Counting on keeps the prefix and the width: 20-0099 is followed by 20-0100, and below A-099
    // by A-100.
    EXPECT_EQ(beleg(1), QStringLiteral("20-0099"));
    EXPECT_EQ(beleg(4), QStringLiteral("20-0100"));
    EXPECT_EQ(beleg(2), QStringLiteral("alt"));
    EXPECT_EQ(e.vergeben, 3);
    EXPECT_EQ(e.letzte, QStringLiteral("20-0100"));
    EXPECT_EQ(e.naechste, QStringLiteral("20-0101"));

    const Hochzaehlergebnis eins = belegnummernVergeben(datenbank(), {2}, QStringLiteral("A-099"));
    EXPECT_EQ(beleg(2), QStringLiteral("A-099"));
    EXPECT_EQ(eins.naechste, QStringLiteral("A-100"));
}

TEST_F(Hochzaehlen, ARowDeletedMeanwhileTakesNoNumber)
{
    ausfuehren(QStringLiteral("DELETE FROM Journal WHERE LfdNr = 2"));
    const Hochzaehlergebnis e = belegnummernVergeben(datenbank(), {1, 2, 3}, QStringLiteral("7"));
    EXPECT_EQ(beleg(1), QStringLiteral("7"));
    // The missing row 2 uses up no number, so row 3 gets 8 and not 9.
    EXPECT_EQ(beleg(3), QStringLiteral("8"));
    EXPECT_EQ(e.fehlend, QList<qint32>{2});
    EXPECT_EQ(e.vergeben, 2);
}

TEST_F(Hochzaehlen, ARowThatCannotBeWrittenLeavesEveryNumberAsItWas)
{
    // Another workstation holds the third row: nothing is renumbered, not even the first two.
    verweigern(datenbank(), QStringLiteral("zeile_fest"), QStringLiteral("BEFORE UPDATE ON Journal"), QStringLiteral("OLD.LfdNr = 3"));
    EXPECT_THROW(belegnummernVergeben(datenbank(), {1, 2, 3}, QStringLiteral("7")), db::Fehler);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(beleg(i), QStringLiteral("alt")) << i;
}

} // namespace
