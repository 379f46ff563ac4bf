// Engine and runtime errors share one base and one message form.
#include "dbtest.h"
#include "platform/db/fehler.h"
#include "platform/vb/laufzeitfehler.h"

#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

TEST(Fehlerbasis, BeideArtenMitNummerUndMeldungszeilen)
{
    const std::function<void()> wuerfe[] = {[] { throw db::Fehler(3022); }, [] { vb::fehlerAusloesen(6); }};
    const std::pair<int, QString> erwartet[] = {{3022, db::Fehler(3022).beschreibung}, {6, QStringLiteral("Überlauf")}};
    for (size_t i = 0; i < std::size(wuerfe); ++i) {
        try {
            wuerfe[i]();
            ADD_FAILURE() << "nothing thrown";
        } catch (const vb::NummerFehler& f) {
            EXPECT_EQ(f.nummer, erwartet[i].first);
            EXPECT_EQ(vb::fehlerZeilen(f), QStringLiteral("Nr: ") + QString::number(erwartet[i].first)
                                               + QStringLiteral("\rBeschreibung: ") + erwartet[i].second);
        }
    }
    EXPECT_STREQ(vb::Laufzeitfehler(13).what(), "Laufzeitfehler 13: Typen unverträglich");
}

// Continuing after a failing step passes over engine and runtime errors only: a fault of another
// kind still ends the program's course.
TEST(Fehlerbasis, WeiterBeiFehlerUebergehtNurNummerFehler)
{
    int schritte = 0;
    EXPECT_TRUE(vb::weiterBeiFehler([&] { ++schritte; }));
    EXPECT_FALSE(vb::weiterBeiFehler([&] { ++schritte; throw db::Fehler(3021); }));
    EXPECT_FALSE(vb::weiterBeiFehler([&] { ++schritte; vb::fehlerAusloesen(13); }));
    EXPECT_EQ(schritte, 3);

    int nummer = 0;
    EXPECT_FALSE(vb::weiterBeiFehler([] { throw db::Fehler(3260); }, [&](const vb::NummerFehler& f) { nummer = f.nummer; }));
    EXPECT_EQ(nummer, 3260);
    EXPECT_TRUE(vb::weiterBeiFehler([] {}, [&](const vb::NummerFehler&) { nummer = -1; }));
    EXPECT_EQ(nummer, 3260);

    EXPECT_THROW(vb::weiterBeiFehler([] { throw std::runtime_error("Fehler im Programm"); }), std::runtime_error);
}

// A German user reads the engine's descriptions in German; the number stays the old engine's.
TEST(Fehlerbasis, BeschreibungenDerEngineSindDeutsch)
{
    for (int nr = 3000; nr < 4000; ++nr) {
        const db::Fehler f(nr, QStringLiteral("x"));
        EXPECT_EQ(f.nummer, nr);
        EXPECT_TRUE(dbtest::deutsch(f.beschreibung)) << nr << " " << f.beschreibung.toStdString();
    }
}
