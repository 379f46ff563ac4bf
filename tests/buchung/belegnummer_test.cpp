#include "mandantfixture.h"

#include "buchung/belegnummer.h"
#include "core/belegkreislauf.h"

using namespace buchung;

TEST(Belegnummer, Vergleich)
{
    struct {
        const char *neu, *alt;
        bool groesser;
    } const faelle[] = {
        {"10", "9", true}, {"0010", "0009", true}, {"9", "10", false}, {"0009", "9", false}, {"9", "0009", false},
        {"B1", "A9", true}, {"A10", "A9", false}, {"1", "", true}, {"", "0", false}, {"R-100", "R-099", true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(belegnummerGroesser(QString::fromLatin1(f.neu), QString::fromLatin1(f.alt)), f.groesser) << f.neu << " " << f.alt;
}

TEST(Belegnummer, Zaehlen)
{
    EXPECT_EQ(belegnummerZaehlen(QStringLiteral("0099"), true), QStringLiteral("0100"));
    EXPECT_EQ(belegnummerZaehlen(QStringLiteral("0100"), false), QStringLiteral("0099"));
    EXPECT_EQ(belegnummerZaehlen(QStringLiteral("R-19"), true), QStringLiteral("R-20"));
}

class BelegkreislaufTest : public MandantTest {};

TEST_F(BelegkreislaufTest, NurVorwaertsUndNurMitHochzaehlen)
{
    belegkreislaufZuruecksetzen();
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("00000000"));   // empty circles: field size of zeros
    EXPECT_EQ(naechsteBelegnummern().value(3), QStringLiteral("00000001"));
    EXPECT_EQ(belegnummerKuerzen(QStringLiteral("123456789")), QStringLiteral("12345678"));

    mandant().MandantOptionen.Beleghoch = true;
    mandant().MandantOptionen.AktuellerBelegkreislauf = 5;
    belegkreislauf().Belegkreislaeufe[5] = QStringLiteral("9");
    EXPECT_TRUE(belegkreislaufFortschreiben(QStringLiteral("10")));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[5], QStringLiteral("10"));
    EXPECT_FALSE(belegkreislaufFortschreiben(QStringLiteral("7")));   // never back
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[5], QStringLiteral("10"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[3], QStringLiteral("00000000"));   // only the active circle moves

    // Stored at once: a fresh read sees it.
    belegkreislaufZuruecksetzen();
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[5], QStringLiteral("10"));

    mandant().MandantOptionen.Beleghoch = false;
    EXPECT_FALSE(belegkreislaufFortschreiben(QStringLiteral("11")));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[5], QStringLiteral("10"));
}
