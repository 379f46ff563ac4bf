// Several workstations on one list of consumption points at the same moment: some give points
// their flats, others move the points up and down. All are this test executable, started again,
// working through the program's own functions.
#include "verbrauch/verbrauchsstellen.h"

#include "mandantfixture.h"
#include "core/programm.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "support/zweiterarbeitsplatz.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <iostream>
#include <memory>
#include <vector>

using namespace verbrauch;

namespace {

const QString kHelfer = QStringLiteral("VerbrauchsstellenZugleich.Helfer");
constexpr int kStellen = 12;
constexpr int kSchreiber = 3;
constexpr int kSchieber = 2;
constexpr int kSekunden = 3;
// Each writer gives its points flats of its own block of the file's flats, one after the other.
constexpr int kWohnungen = 60;
int wohnungFuer(int schreiber, int versuch) { return (schreiber + 1) * 1000 + versuch % kWohnungen; }

QString name(int i) { return QStringLiteral("Zähler %1").arg(i, 2, 10, QLatin1Char('0')); }
int nummerIm(const QString& bezeichnung) { return bezeichnung.right(2).toInt(); }

} // namespace

// Task "rolle:k:modus:ordner". Writer k gives the points it owns (number modulo the writers)
// flats of its own numbering, as a user clicks a flat for the point shown; a mover moves any
// point shown up or down. Each works for a few seconds after "los", and prints what it did:
// a writer the last flat written to each of its points.
TEST(VerbrauchsstellenZugleich, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString rolle = auftrag.section(':', 0, 0);
    const int k = auftrag.section(':', 1, 1).toInt();
    const int modus = auftrag.section(':', 2, 2).toInt();
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag.section(':', 3)));
    programm().SatzsperreModus = modus;
    db::Database& d = mandant().Hauptdatenbank;
    QRandomGenerator zufall(quint32(k * 7 + (rolle == u"schieben" ? 100 : 0)));
    ui::ScriptedScope user;

    ZweiterProzess::bereitMeldenUndWarten();
    int versuche = 0, erledigt = 0, fehler = 0;
    QHash<QString, int> letzte;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < kSekunden * 1000) {
        ++versuche;
        try {
            const QList<Stelle> liste = Stellen(d, false);
            if (liste.size() < 2) continue;
            if (rolle == u"schreiben") {
                QList<Stelle> meine;
                for (const Stelle& s : liste)
                    if (nummerIm(s.Bezeichnung) % kSchreiber == k) meine << s;
                if (meine.isEmpty()) continue;
                const Stelle s = meine[int(zufall.bounded(meine.size()))];
                const int wohnung = wohnungFuer(k, versuche);
                if (WohnungZuordnen(d, s, wohnung) == Satzschreiben::geschrieben) {
                    letzte[s.Bezeichnung] = wohnung;
                    ++erledigt;
                }
            } else {
                const int i = int(zufall.bounded(liste.size()));
                const bool hoch = zufall.bounded(2) == 0;
                const int j = hoch ? i - 1 : i + 1;
                if (j < 0 || j >= liste.size()) continue;
                if (StelleVerschieben(d, false, liste[i], liste[j], hoch) > 0) ++erledigt;
            }
        } catch (const vb::NummerFehler& f) {
            ++fehler;
            std::cout << "fehler " << f.nummer << " " << f.beschreibung.toStdString() << "\n";
        }
    }
    std::cout << "ergebnis " << erledigt << " " << versuche << " " << fehler << "\n";
    for (auto it = letzte.cbegin(); it != letzte.cend(); ++it) std::cout << "letzte " << nummerIm(it.key()) << " " << it.value() << "\n";
    for (const QString& m : user->texte()) std::cout << "| " << QString(m).replace('\r', ' ').toStdString() << "\n";
    std::cout << std::flush;
    mandantZuruecksetzen();
}

namespace {

class VerbrauchsstellenZugleichTest : public MandantTest, public ::testing::WithParamInterface<int> {};

} // namespace

// Every flat reported as written is the point's flat at the end, whatever moves carried the
// point meanwhile; every point is still there once, with its readings.
TEST_P(VerbrauchsstellenZugleichTest, EveryWrittenFlatStaysWithItsPointAndNoPointIsLost)
{
    const int modus = GetParam();
    for (int k = 0; k < kSchreiber; ++k)
        for (int v = 0; v < kWohnungen; ++v)
            ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, WohnungNr) VALUES (%1, '%1')").arg(wohnungFuer(k, v)));
    for (int i = 1; i <= kStellen; ++i) {
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, GültigfürAlleWohnungen, Zeitschlüssel, Kategorie)"
                                  " VALUES (%1, %2, 0, False, False, 'H')")
                       .arg(i)
                       .arg(db::sql::literal(name(i))));
        ausfuehren(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, Zeitschlüssel, Verbrauch) VALUES (%1, False, %1)").arg(i));
    }
    std::vector<std::unique_ptr<ZweiterProzess>> plaetze;
    for (int k = 0; k < kSchreiber; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(kHelfer, QStringLiteral("schreiben:%1:%2:").arg(k).arg(modus) + ordner.path()));
    for (int k = 0; k < kSchieber; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(kHelfer, QStringLiteral("schieben:%1:%2:").arg(k).arg(modus) + ordner.path()));
    for (auto& p : plaetze) ASSERT_TRUE(p->bereit()) << p->bisher().toStdString();
    for (auto& p : plaetze) p->senden("los");

    QHash<int, int> letzte;   // point number in its name → the flat last written to it
    int geschrieben = 0, verschoben = 0;
    for (int p = 0; p < int(plaetze.size()); ++p) {
        const QString aus = QString::fromUtf8(plaetze[std::size_t(p)]->abwarten());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ergebnis (\\d+) (\\d+) (\\d+)\n")).match(aus);
        ASSERT_TRUE(m.hasMatch()) << aus.right(2000).toStdString();
        EXPECT_EQ(m.captured(3).toInt(), 0) << aus.right(2000).toStdString();
        (p < kSchreiber ? geschrieben : verschoben) += m.captured(1).toInt();
        for (const QRegularExpressionMatch& l : QRegularExpression(QStringLiteral("letzte (\\d+) (\\d+)\n")).globalMatch(aus))
            letzte.insert(l.captured(1).toInt(), l.captured(2).toInt());
        // Moves and writes refused over another workstation's are refused without a word.
        EXPECT_FALSE(aus.contains(QStringLiteral("\n| "))) << aus.right(2000).toStdString();
    }
    EXPECT_GT(geschrieben, 0);
    EXPECT_GT(verschoben, 0);

    const QList<Stelle> stellen = Stellen(datenbank(), false);
    ASSERT_EQ(stellen.size(), kStellen);
    QSet<QString> namen;
    for (const Stelle& s : stellen) {
        namen.insert(s.Bezeichnung);
        const int i = nummerIm(s.Bezeichnung);
        if (letzte.contains(i)) {
            EXPECT_EQ(s.WohnungNr, letzte.value(i)) << s.Bezeichnung.toStdString();
        }
        // The point's reading came along with every move.
        EXPECT_EQ(wert(QStringLiteral("SELECT SUM(Verbrauch) FROM Verbrauchswerte WHERE VerbrauchsstellenNr = %1").arg(s.Nr)).toInt(), i)
            << s.Bezeichnung.toStdString();
    }
    EXPECT_EQ(namen.size(), kStellen);
}

INSTANTIATE_TEST_SUITE_P(Sperrmodus, VerbrauchsstellenZugleichTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 2 ? std::string("Satzsperre") : std::string("OhneSatzsperre"); });
