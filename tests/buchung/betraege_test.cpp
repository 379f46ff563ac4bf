/*
 * Runs the amount arithmetic of a booking through a table: each row gives gross, VAT and net, the
 * field that was changed, the kind of calculation and the rate, and betraegeBerechnen changes the
 * three amounts in place before they are compared. A second test covers which amount fields a kind
 * opens for entry and how kinds map to letters.
 */
#include "buchung/betraege.h"

#include <gtest/gtest.h>

using namespace buchung;

namespace {
// Amounts come from strings so that values like 6.54 are exact. The parse result is dereferenced
// unchecked, so a table entry has to be a number with a decimal point.
vb::Currency g(const char* s) { return *vb::Currency::parseInvariant(QString::fromLatin1(s)); }

struct Fall {
    const char* name;
    int art;
    int geaendert;
    double rate;
    const char *brutto, *ust, *netto;      // before
    const char *eBrutto, *eUst, *eNetto;   // after, computed by hand
};

class BetraegeTabelle : public ::testing::TestWithParam<Fall> {};
} // namespace

TEST_P(BetraegeTabelle, Rechnet)
{
    const Fall& f = GetParam();
    Betraege b{g(f.brutto), g(f.ust), g(f.netto)};
    betraegeBerechnen(b, f.geaendert, f.art, f.rate);
    EXPECT_EQ(b.Brutto, g(f.eBrutto)) << f.name;
    EXPECT_EQ(b.UStBetrag, g(f.eUst)) << f.name;
    EXPECT_EQ(b.Netto, g(f.eNetto)) << f.name;
    // Net + VAT = gross is not expected once the VAT itself was typed: "rate 0, VAT typed" ends
    // with gross 50, VAT 0 and net 1.
    if ((f.art == RechenartB || f.art == RechenartN) && f.geaendert != FeldUSt) { EXPECT_EQ(b.Netto + b.UStBetrag, b.Brutto) << f.name; }
}

// U gets net as gross less VAT (100 - 7 = 93), S gets gross as net plus VAT (20 + 5 = 25). With
// gross 0 for U, or net 0 for S, the amounts stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Faelle, BetraegeTabelle,
    ::testing::Values(
        Fall{"B 119 @19", RechenartB, FeldBrutto, 19, "119", "0", "0", "119", "19", "100"},
        Fall{"N 100 @19", RechenartN, FeldNetto, 19, "0", "0", "100", "119", "19", "100"},
        // 7/107 of 100 is 6.5421…: whole cents, net from the rounded VAT
        Fall{"B 100 @7", RechenartB, FeldBrutto, 7, "100", "0", "0", "100", "6.54", "93.46"},
        Fall{"B refund", RechenartB, FeldBrutto, 7, "-100", "0", "0", "-100", "-6.54", "-93.46"},
        // half a cent is rounded away from zero, not to even: 0.50 @19 net → 0.095 VAT
        Fall{"N half cent", RechenartN, FeldNetto, 19, "0", "0", "0.5", "0.6", "0.1", "0.5"},
        // 45 × 10,7 % is 4,815 exactly; its double is a hair below and must not round down
        Fall{"N decimal half", RechenartN, FeldNetto, 10.7, "0", "0", "45", "49.82", "4.82", "45"},
        Fall{"N decimal half refund", RechenartN, FeldNetto, 10.7, "0", "0", "-45", "-49.82", "-4.82", "-45"},
        Fall{"nothing chosen is B", RechenartKeine, FeldKeins, 19, "119", "0", "0", "119", "19", "100"},
        Fall{"rate 0, B", RechenartB, FeldBrutto, 0, "50", "3", "1", "50", "0", "50"},
        Fall{"negative rate is 0", RechenartB, FeldBrutto, -5, "50", "3", "1", "50", "0", "50"},
        Fall{"rate 0, kind N by -1", RechenartN, FeldKeins, 0, "50", "3", "20", "20", "0", "20"},
        Fall{"rate 0, VAT typed", RechenartB, FeldUSt, 0, "50", "3", "1", "50", "0", "1"},
        Fall{"rate 0, U keeps VAT", RechenartU, FeldUSt, 0, "100", "7", "0", "100", "7", "93"},
        Fall{"U with gross 0", RechenartU, FeldUSt, 19, "0", "7", "12", "0", "7", "12"},
        Fall{"S", RechenartS, FeldUSt, 19, "0", "5", "20", "25", "5", "20"},
        Fall{"S with net 0", RechenartS, FeldUSt, 19, "9", "5", "0", "9", "5", "0"},
        Fall{"unknown kind", 7, FeldKeins, 19, "9", "5", "1", "9", "5", "1"}));

TEST(Betraege, FreigabeUndCodes)
{
    // The flags stand for gross, VAT, net. bekannt is an output: it starts false and is true
    // before the call with 4, so both checks show that it gets written.
    bool bekannt = false;
    EXPECT_EQ(betragsfelderFreigabe(RechenartKeine, bekannt), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(betragsfelderFreigabe(RechenartU, bekannt), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(betragsfelderFreigabe(RechenartN, bekannt), (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(betragsfelderFreigabe(RechenartS, bekannt), (std::array<bool, 3>{false, true, true}));
    EXPECT_TRUE(bekannt);
    betragsfelderFreigabe(4, bekannt);
    EXPECT_FALSE(bekannt);
    EXPECT_EQ(rechenartIndex(QStringLiteral("n")), RechenartN);
    EXPECT_EQ(rechenartIndex(QString()), RechenartKeine);
    EXPECT_EQ(rechenartCode(RechenartS), QStringLiteral("S"));
}
