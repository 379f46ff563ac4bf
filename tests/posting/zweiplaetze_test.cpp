// Two workstations posting into one client at the same moment: both are this test executable,
// started again, posting reversals through the program's own posting code.
#include "mandantfixture.h"

#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/ablage.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/korrektur.h"
#include "platform/db/jetsql.h"
#include "posting/journalsql.h"
#include "posting/kontensummen.h"
#include "posting/opverbuchen.h"
#include "support/zweiterarbeitsplatz.h"

#include <QFile>
#include <QRegularExpression>
#include <iostream>
#include <memory>
#include <vector>

namespace {

const QString kHelfer = QStringLiteral("ZweiPlaetze.Helfer");

// The journal mode stored in the file's header: 1 rollback journal, 2 write-ahead log.
int journalart(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.read(20).at(18) : 0;
}

// Task "von:bis:ablage:ordner": reverses the bookings von..bis of the client in ordner once told
// "los", taking the folder for a share when ablage is "netz". Prints how many it posted and every
// message it was shown.
TEST(ZweiPlaetze, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const int von = auftrag.section(':', 0, 0).toInt();
    const int bis = auftrag.section(':', 1, 1).toInt();
    if (auftrag.section(':', 2, 2) == "netz") db::setAblageart(db::Ablageart::Netz);
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag.section(':', 3)));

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
    std::cout << "gebucht " << gebucht << "\n";
    for (const QString& m : meldungen) std::cout << "| " << QString(m).replace('\r', ' ').toStdString() << "\n";
    std::cout << std::flush;
    mandantZuruecksetzen();
}

struct Fall {
    int plaetze;
    db::Ablageart ablage;
};

// Several workstations at once, on this computer's disk (write-ahead log) and, forced, on a
// share (rollback journal). Every booking is posted or refused with the lock message (3260);
// nothing posted is lost, each number is taken once, and the month sums agree with the journal.
class ZweiPlaetzeTest : public MandantTest, public ::testing::WithParamInterface<Fall> {
protected:
    void SetUp() override
    {
        db::setAblageart(GetParam().ablage);
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('10001', 1, 'Kunde')"));
    }
    void TearDown() override
    {
        MandantTest::TearDown();
        db::setAblageart(db::Ablageart::Erkennen);
    }
};

} // namespace

TEST_P(ZweiPlaetzeTest, AlleBuchenZugleichUndKeineBuchungGehtVerloren)
{
    const Fall fall = GetParam();
    const int n = 400;
    ASSERT_TRUE(posting::kontensummenEinrichten(datenbank()));
    for (int lfd = 1; lfd <= n; ++lfd) {
        const QString vorgang = QStringLiteral("R%1").arg(lfd);
        buchen({lfd, QDate(2020, 6, 3), "1000", "4400", "", 119, 119, 0, false, "10001", vorgang, "KRN", vorgang});
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = %1").arg(lfd), db::dbOpenDynaset);
        BuchungsPaar p;
        BuchungLesen(2, p, nullptr, &rs, nullptr);
        ASSERT_TRUE(OPVerbuchen(p, nullptr, 1, true));
    }
    ASSERT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), n);
    EXPECT_EQ(journalart(ordner.file("TORV001.MDB")), fall.ablage == db::Ablageart::Netz ? 1 : 2);

    std::vector<std::unique_ptr<ZweiterProzess>> plaetze;
    const int je = n / fall.plaetze;
    for (int i = 0; i < fall.plaetze; ++i) {
        plaetze.push_back(std::make_unique<ZweiterProzess>(
            kHelfer, QStringLiteral("%1:%2:%3:").arg(i * je + 1).arg((i + 1) * je).arg(fall.ablage == db::Ablageart::Netz ? "netz" : "lokal")
                         + ordner.path()));
        ASSERT_TRUE(plaetze.back()->bereit());
    }
    for (auto& p : plaetze) p->senden("los");
    int gebucht = 0;
    for (auto& p : plaetze) {
        const QString aus = QString::fromUtf8(p->abwarten());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("gebucht (\\d+)\n")).match(aus);
        ASSERT_TRUE(m.hasMatch()) << aus.right(2000).toStdString();
        const int hier = m.captured(1).toInt();
        gebucht += hier;
        // Whatever was not posted was refused with the reversal's message, once per booking; a
        // message before it names the lock.
        const QStringList meldungen = aus.split('\n').filter(QRegularExpression(QStringLiteral("^\\| ")));
        const QString umkehr = QStringLiteral("| Die Korrekturbuchung wird wegen Buchungsfehler nicht durchgeführt!");
        EXPECT_EQ(meldungen.count(umkehr), je - hier) << aus.right(2000).toStdString();
        for (const QString& meldung : meldungen)
            if (meldung != umkehr) { EXPECT_TRUE(meldung.contains(QStringLiteral("3260"))) << meldung.toStdString(); }
    }
    EXPECT_GT(gebucht, 0);

    // Each reversal under its own number, its booking marked, its open item settled.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), n + gebucht);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT LfdNr FROM Journal)")).toInt(), n + gebucht);
    EXPECT_EQ(wert(QStringLiteral("SELECT MAX(LfdNr) FROM Journal")).toInt(), n + gebucht);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung = True")).toInt(), 2 * gebucht);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), n - gebucht);
    // The month sums the triggers kept in every workstation's transactions.
    const QDate von(2000, 1, 1), bis(2099, 12, 31);
    for (const QString& konto : {QStringLiteral("1000"), QStringLiteral("4400")}) {
        vb::Currency soll, haben, journalSoll, journalHaben;
        ASSERT_TRUE(posting::kontensummenLesen(datenbank(), konto, von, bis, soll, haben));
        posting::summenLesen(datenbank(),
                             JournalSQL(4, konto, false, 0) + QStringLiteral(" WHERE (") + posting::sqlText(konto)
                                 + QStringLiteral(" IN (Ausgangskonto, Gegenkonto, UStKonto)) AND (Belegdatum BETWEEN ")
                                 + db::sql::literal(von) + QStringLiteral(" AND ") + db::sql::literal(bis) + QStringLiteral(")"),
                             journalSoll, journalHaben);
        EXPECT_EQ(soll, journalSoll) << konto.toStdString();
        EXPECT_EQ(haben, journalHaben) << konto.toStdString();
    }
    EXPECT_EQ(journalart(ordner.file("TORV001.MDB")), fall.ablage == db::Ablageart::Netz ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Plaetze, ZweiPlaetzeTest,
                         ::testing::Values(Fall{2, db::Ablageart::Lokal}, Fall{2, db::Ablageart::Netz}, Fall{4, db::Ablageart::Netz}),
                         [](const auto& info) {
                             return std::to_string(info.param.plaetze) + (info.param.ablage == db::Ablageart::Netz ? "ImNetz" : "Lokal");
                         });
