// Several workstations on one tab of settlement positions at the same moment: some write the
// positions' key texts, others move the positions up and down. All are this test executable,
// started again, working through the positions editor's own functions.
#include "fixture.h"

#include "abrechnung/positionen.h"
#include "core/programm.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "support/zweiterarbeitsplatz.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <iostream>
#include <memory>
#include <vector>

using abrechnung::Positionsablage;
using abrechnung::Positionssatz;

namespace {

const QString kHelfer = QStringLiteral("PositionenZugleich.Helfer");
constexpr int kPositionen = 10;
constexpr int kSchreiber = 3;
constexpr int kSchieber = 2;
constexpr int kSekunden = 3;

QString name(int i) { return QStringLiteral("Position %1").arg(i, 2, 10, QLatin1Char('0')); }
int nummerIm(const QVariant& text) { return text.toString().right(2).toInt(); }

} // namespace

// Task "rolle:k:modus:ordner". Writer k types a key text into the positions it owns (number
// modulo the writers), as the editor writes a row that is left; a mover moves any position shown
// up or down. Each works for a few seconds after "los" and prints what it did: a writer the last
// text written to each of its positions.
TEST(PositionenZugleich, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    const QString rolle = auftrag.section(':', 0, 0);
    const int k = auftrag.section(':', 1, 1).toInt();
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag.section(':', 3)));
    programm().SatzsperreModus = auftrag.section(':', 2, 2).toInt();
    Positionsablage ablage(mandant().Hauptdatenbank, 0);
    QRandomGenerator zufall(quint32(k * 7 + (rolle == u"schieben" ? 100 : 0)));
    ui::ScriptedScope user;
    const QString feld = QStringLiteral("TextMieterschlüssel1");

    ZweiterProzess::bereitMeldenUndWarten();
    int versuche = 0, erledigt = 0, fehler = 0;
    QHash<int, QString> letzte;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < kSekunden * 1000) {
        ++versuche;
        try {
            const std::vector<Positionssatz> liste = ablage.zeilen(0);
            if (liste.size() < 2) continue;
            if (rolle == u"schreiben") {
                std::vector<Positionssatz> meine;
                for (const Positionssatz& p : liste)
                    if (nummerIm(p[QStringLiteral("Text")]) % kSchreiber == k) meine.push_back(p);
                if (meine.empty()) continue;
                const Positionssatz& gezeigt = meine[std::size_t(zufall.bounded(int(meine.size())))];
                Positionssatz p = gezeigt;
                const QString text = QStringLiteral("%1-%2").arg(k).arg(versuche);
                p.felder[feld] = text;
                if (ablage.speichern(gezeigt, p, {feld}) == Satzschreiben::geschrieben) {
                    letzte[nummerIm(gezeigt[QStringLiteral("Text")])] = text;
                    ++erledigt;
                }
            } else {
                const int i = int(zufall.bounded(int(liste.size())));
                const bool hoch = zufall.bounded(2) == 0;
                const int j = hoch ? i - 1 : i + 1;
                if (j < 0 || j >= int(liste.size())) continue;
                if (ablage.verschieben(0, liste[std::size_t(i)], liste[std::size_t(j)], hoch) == Satzschreiben::geschrieben) ++erledigt;
            }
        } catch (const vb::NummerFehler& f) {
            ++fehler;
            std::cout << "fehler " << f.nummer << " " << f.beschreibung.toStdString() << "\n";
        }
    }
    std::cout << "ergebnis " << erledigt << " " << versuche << " " << fehler << "\n";
    for (auto it = letzte.cbegin(); it != letzte.cend(); ++it) std::cout << "letzte " << it.key() << " " << it.value().toStdString() << "\n";
    for (const QString& m : user->texte()) std::cout << "| " << QString(m).replace('\r', ' ').toStdString() << "\n";
    std::cout << std::flush;
    mandantZuruecksetzen();
}

namespace {

class PositionenZugleichTest : public AbrechnungTest, public ::testing::WithParamInterface<int> {};

} // namespace

// Every key text reported as written is the position's at the end, whatever moves carried the
// position meanwhile; every position is still there once, with its account.
TEST_P(PositionenZugleichTest, EveryWrittenTextStaysWithItsPositionAndNoPositionIsLost)
{
    const int modus = GetParam();
    for (int i = 1; i <= kPositionen; ++i) {
        position(i, i, QStringLiteral("A"), name(i));
        konto(QStringLiteral("40%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("A"), i);
    }
    std::vector<std::unique_ptr<ZweiterProzess>> plaetze;
    for (int k = 0; k < kSchreiber; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(kHelfer, QStringLiteral("schreiben:%1:%2:").arg(k).arg(modus) + ordner.path()));
    for (int k = 0; k < kSchieber; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(kHelfer, QStringLiteral("schieben:%1:%2:").arg(k).arg(modus) + ordner.path()));
    for (auto& p : plaetze) ASSERT_TRUE(p->bereit()) << p->bisher().toStdString();
    for (auto& p : plaetze) p->senden("los");

    QHash<int, QString> letzte;   // position number in its text → the key text last written to it
    int geschrieben = 0, verschoben = 0;
    for (int p = 0; p < int(plaetze.size()); ++p) {
        const QString aus = QString::fromUtf8(plaetze[std::size_t(p)]->abwarten());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ergebnis (\\d+) (\\d+) (\\d+)\n")).match(aus);
        ASSERT_TRUE(m.hasMatch()) << aus.right(2000).toStdString();
        EXPECT_EQ(m.captured(3).toInt(), 0) << aus.right(2000).toStdString();
        (p < kSchreiber ? geschrieben : verschoben) += m.captured(1).toInt();
        for (const QRegularExpressionMatch& l : QRegularExpression(QStringLiteral("letzte (\\d+) (\\S+)\n")).globalMatch(aus))
            letzte.insert(l.captured(1).toInt(), l.captured(2));
        // What is refused over another workstation's work is refused without a word.
        EXPECT_FALSE(aus.contains(QStringLiteral("\n| "))) << aus.right(2000).toStdString();
    }
    EXPECT_GT(geschrieben, 0);
    EXPECT_GT(verschoben, 0);

    const auto zeilen = Positionsablage(datenbank(), 0).zeilen(0);
    ASSERT_EQ(int(zeilen.size()), kPositionen);
    QSet<QString> texte;
    for (const Positionssatz& p : zeilen) {
        const QString text = p[QStringLiteral("Text")].toString();
        texte.insert(text);
        const int i = nummerIm(text);
        if (letzte.contains(i)) {
            EXPECT_EQ(p[QStringLiteral("TextMieterschlüssel1")].toString(), letzte.value(i)) << text.toStdString();
        }
        // The position's account came along with every move.
        EXPECT_EQ(wert(QStringLiteral("SELECT KontoNr FROM Konten WHERE Abrechnungsposition = %1").arg(p.Nr)).toString(),
                  QStringLiteral("40%1").arg(i, 2, 10, QLatin1Char('0')))
            << text.toStdString();
    }
    EXPECT_EQ(texte.size(), kPositionen);
}

// Another workstation adding positions: "Neu" a few times as fast as it can once told to.
TEST(PositionenNeu, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag));
    Positionsablage ablage(mandant().Hauptdatenbank, 0);
    ui::ScriptedScope user;
    ZweiterProzess::bereitMeldenUndWarten();
    int neu = 0;
    for (int i = 0; i < 10; ++i) {
        try {
            ablage.neu(0);
            ++neu;
        } catch (const vb::NummerFehler& f) {
            std::cout << "fehler " << f.nummer << " " << f.beschreibung.toStdString() << "\n";
        }
    }
    std::cout << "neu " << neu << std::endl;
    mandantZuruecksetzen();
}

// Three workstations adding positions to one tab at the same moment: each new position takes a
// line of its own after the last, none shares its number with another.
TEST_F(AbrechnungTest, PositionsAddedAtOnceByThreeWorkstationsTakeLinesOfTheirOwn)
{
    position(1, 1, QStringLiteral("A"), QStringLiteral("Hausmeister"));
    std::vector<std::unique_ptr<ZweiterProzess>> plaetze;
    for (int k = 0; k < 3; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(QStringLiteral("PositionenNeu.Helfer"), ordner.path()));
    for (auto& p : plaetze) ASSERT_TRUE(p->bereit()) << p->bisher().toStdString();
    for (auto& p : plaetze) p->senden("los");
    for (auto& p : plaetze) {
        const QByteArray aus = p->abwarten();
        EXPECT_TRUE(aus.contains("neu 10\n")) << aus.right(2000).toStdString();
    }
    QList<int> zeilen;
    for (const Positionssatz& p : Positionsablage(datenbank(), 0).zeilen(0)) zeilen << p.Zeile;
    QList<int> erwartet;
    for (int z = 1; z <= 31; ++z) erwartet << z;
    EXPECT_EQ(zeilen, erwartet);
}

INSTANTIATE_TEST_SUITE_P(Sperrmodus, PositionenZugleichTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 2 ? std::string("Satzsperre") : std::string("OhneSatzsperre"); });
