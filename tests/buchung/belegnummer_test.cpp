/*
 * Checks how voucher numbers are compared and counted, and how the number circles built on them
 * advance. The plain functions are tested first on literal strings. The fixture tests then work on
 * a client database, where the circles exist both as a copy in memory and as one
 * semicolon-separated setting. A save has to keep the two in step, so the tests look at both after
 * advancing.
 */
#include "mandantfixture.h"

#include "buchung/belegnummer.h"
#include "core/belegkreislauf.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"

using namespace buchung;

TEST(Belegnummer, Vergleich)
{
    // The expected results fit digits compared by value and anything else as text: "0009" and "9"
    // are greater in neither direction, while "A10" stays behind "A9" because '1' sorts before
    // '9'.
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
    // Counting keeps the width and whatever precedes the digits, so the carry in "0099" gives
    // "0100" and "R-19" gives "R-20".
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
    // Asking for the next numbers doesn't use them up: circle 3 still holds zeros further down.
    EXPECT_EQ(naechsteBelegnummern().value(3), QStringLiteral("00000001"));
    EXPECT_EQ(belegnummerKuerzen(QStringLiteral("123456789")), QStringLiteral("12345678"));

    // Advancing depends on both options: Beleghoch permits it, and AktuellerBelegkreislauf picks
    // the circle that moves.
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
    // 11 is above the stored 10, so only the switched-off option can cause this refusal.
    EXPECT_FALSE(belegkreislaufFortschreiben(QStringLiteral("11")));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[5], QStringLiteral("10"));
}

// Two workstations number bookings from one circle: a save here advances the circle from what
// is stored, never from the copy read when this booking began, and leaves the circles another
// workstation changed meanwhile as it stored them.
TEST_F(BelegkreislaufTest, FortschreibenGehtVomGespeichertenAusUndLaesstFremdeKreise)
{
    mandant().MandantOptionen.Beleghoch = true;
    mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("BelegKreislauf2020"), QStringLiteral("00000005;A-01;;;;;;;;;")));
    // Loads 00000005 and A-01 into memory, the copy that the second connection's update then makes
    // stale.
    ASSERT_TRUE(BelegkreislaufLesenSchreiben(false));

    db::Database anderer = db::workspace().OpenDatabase(datenbank().Name());
    anderer.Execute(QStringLiteral("UPDATE Einstellungen SET Wert = '00000009;A-07;;;;;;;;;' WHERE Einstellung = 'BelegKreislauf2020'"),
                    db::dbFailOnError);
    const auto gespeichert = [&] { return EinstellungLesen(QStringLiteral("BelegKreislauf2020")); };

    // Behind the stored circle: nothing goes back, the other circle stays, the copy here follows.
    EXPECT_FALSE(belegkreislaufFortschreiben(QStringLiteral("00000006")));
    EXPECT_EQ(gespeichert(), QStringLiteral("00000009;A-07;;;;;;;;;"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("00000009"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[1], QStringLiteral("A-07"));

    // The copy here still holds A-07, so writing it back whole would undo this A-08.
    anderer.Execute(QStringLiteral("UPDATE Einstellungen SET Wert = '00000009;A-08;;;;;;;;;' WHERE Einstellung = 'BelegKreislauf2020'"),
                    db::dbFailOnError);
    EXPECT_TRUE(belegkreislaufFortschreiben(QStringLiteral("00000010")));
    EXPECT_TRUE(gespeichert().startsWith(QStringLiteral("00000010;A-08;"))) << gespeichert().toStdString();
}
