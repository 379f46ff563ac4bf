// Engine and runtime errors share one base and one message form.
#include "platform/db/fehler.h"
#include "platform/vb/laufzeitfehler.h"

#include <functional>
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
