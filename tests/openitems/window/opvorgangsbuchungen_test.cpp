// The bookings of one open item, shown and left with keys.
#include <QLabel>
#include <QTest>

#include "mandantfixture.h"
#include "openitems/window/opvorgangsbuchungen.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/tdbgrid.h"

using namespace openitems;

namespace {

// Invoice R-1 of customer 10001: its payment was entered before the invoice. Around it: the
// same number for another customer, a credit note of the same number, a booking without a
// person account, and a number with a quote.
class OPVorgangsBuchungenTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (1, '10001', 'Meier')"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (2, '10002', 'Schulz')"));
        const QDate d(2020, 3, 1);
        buchen({1, d.addDays(5), "1200", "10001", {}, 100, 100, 0, true, "10001", "R-1", "KRZ", "B2"});
        buchen({2, d, "10001", "8400", {}, 119, 100, 19, false, "10001", "R-1", "KRN", "B1"});
        buchen({3, d, "10002", "8400", {}, 50, 50, 0, false, "10002", "R-1", "KRN", "B3"});
        buchen({4, d, "8400", "10001", {}, 10, 10, 0, false, "10001", "R-1", "KGN", "B4"});
        buchen({5, d, "1200", "8400", {}, 7, 7, 0, false, {}, "R-1", {}, "B5"});
        buchen({6, d, "10001", "8400", {}, 3, 3, 0, false, "10001", "O'Neil", "KRN", "B6"});
    }
    std::vector<int> lfdNr(OPVorgangsBuchungen& f)
    {
        std::vector<int> n;
        db::Recordset rs = f.Data1->Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return n;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) n.push_back(rs.Fields(QStringLiteral("LfdNr")).Value().toInt());
        return n;
    }
    ui::ScriptedScope antworten;
};

}  // namespace

TEST_F(OPVorgangsBuchungenTest, ListsTheItemsBookingsInOrderOfEntryAndClosesWithEsc)
{
    OPVorgangsBuchungen f;
    f.Daten(QStringLiteral("R-1"), QStringLiteral("10001"), QStringLiteral("KR"), QFont());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Buchungsaufteilung für: Kunden-Rechnung: R-1  OP-Kto: 10001"));
    EXPECT_EQ(lfdNr(f), (std::vector<int>{1, 2}));
    // The sums of the amount columns stand in the footers.
    QStringList fuesse;
    for (int i = 0; i < f.TDBGrid1->spaltenAnzahl(); ++i)
        if (f.TDBGrid1->spalte(i)->Visible() && !f.TDBGrid1->spalte(i)->FooterText().isEmpty())
            fuesse << f.TDBGrid1->spalte(i)->DataField() + u'=' + f.TDBGrid1->spalte(i)->FooterText();
    EXPECT_EQ(fuesse.join(u' '), QStringLiteral("Sollbetrag=119 Habenbetrag=100"));   // the invoice and its payment

    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Statusband->text(), QStringLiteral("Blättern in den ermittelten Buchungen, Abbruch<ESC>"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(OPVorgangsBuchungenTest, KindAndQuotedValuesSelect)
{
    const struct {
        const char* nr;
        const char* konto;
        const char* art;
        std::vector<int> zeilen;
        const char* titel;
    } faelle[] = {
        {"R-1", "10001", "KG", {4}, "Kunden-Gutschrift: R-1  OP-Kto: 10001"},
        {"R-1", "10002", "KR", {3}, "Kunden-Rechnung: R-1  OP-Kto: 10002"},
        {"O'Neil", "10001", "KR", {6}, "Kunden-Rechnung: O'Neil  OP-Kto: 10001"},
        {"R-1", "", "XY", {}, ": R-1  OP-Kto: "},   // a kind not in the table has no text
    };
    for (const auto& f : faelle) {
        OPVorgangsBuchungen w;
        w.Daten(QString::fromUtf8(f.nr), QString::fromUtf8(f.konto), QString::fromUtf8(f.art), QFont());
        EXPECT_EQ(lfdNr(w), f.zeilen) << f.nr << ' ' << f.art;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Buchungsaufteilung für: ") + QString::fromUtf8(f.titel));
    }
}
