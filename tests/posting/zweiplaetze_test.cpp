// Two workstations posting into one client at the same moment: both are this test executable,
// started again, posting reversals through the program's own posting code.
#include "mandantfixture.h"

#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/korrektur.h"
#include "posting/opverbuchen.h"
#include "support/zweiterarbeitsplatz.h"

#include <iostream>

namespace {

const QString kHelfer = QStringLiteral("ZweiPlaetze.Helfer");

// Task "von:bis:ordner": reverses the bookings von..bis of the client in ordner once told "los".
TEST(ZweiPlaetze, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const int von = auftrag.section(':', 0, 0).toInt();
    const int bis = auftrag.section(':', 1, 1).toInt();
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag.section(':', 2)));

    ZweiterProzess::bereitMeldenUndWarten();
    int gebucht = 0;
    QStringList meldungen;
    for (int lfd = von; lfd <= bis; ++lfd) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd),
                                                                   db::dbOpenDynaset);
        ui::ScriptedScope user;
        if (KorrekturbuchungErstellen(rs)) ++gebucht;
        meldungen << user->texte();
    }
    std::cout << "gebucht " << gebucht << "\n" << meldungen.join(QStringLiteral("\n")).toStdString() << std::endl;
    mandantZuruecksetzen();
}

class ZweiPlaetzeTest : public MandantTest {};

} // namespace

TEST_F(ZweiPlaetzeTest, JederBuchtZweihundertZugleichUndAlleKommenAn)
{
    for (int lfd = 1; lfd <= 400; ++lfd) {
        const QString vorgang = QStringLiteral("R%1").arg(lfd);
        buchen({lfd, QDate(2020, 6, 3), "1000", "4400", "", 119, 119, 0, false, "10001", vorgang, "KRN", vorgang});
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenDynaset);
        BuchungsPaar p;
        BuchungLesen(2, p, nullptr, &rs, nullptr);
        ASSERT_TRUE(OPVerbuchen(p, nullptr, 1, true));
    }
    ASSERT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 400);

    ZweiterProzess a(kHelfer, QStringLiteral("1:200:") + ordner.path());
    ZweiterProzess b(kHelfer, QStringLiteral("201:400:") + ordner.path());
    ASSERT_TRUE(a.bereit());
    ASSERT_TRUE(b.bereit());
    a.senden("los");
    b.senden("los");
    const QByteArray ausA = a.abwarten();
    const QByteArray ausB = b.abwarten();
    EXPECT_TRUE(ausA.contains("gebucht 200\n")) << ausA.right(2000).toStdString();
    EXPECT_TRUE(ausB.contains("gebucht 200\n")) << ausB.right(2000).toStdString();

    // Every booking reversed once, each copy under its own number, every open item settled.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 800);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung = True")).toInt(), 800);
    EXPECT_EQ(wert(QStringLiteral("SELECT MAX(LfdNr) FROM Journal")).toInt(), 800);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 0);
}
