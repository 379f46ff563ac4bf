#include "mandantfixture.h"

#include "buchung/vorlage.h"
#include "support/zweiterarbeitsplatz.h"

#include <QSet>
#include <iostream>

using namespace buchung;

namespace {

class VorlageTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Kontoart, UStProzent) VALUES ('1776', 'M', 19)"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Kontoart, UStProzent) VALUES ('1771', 'M', 7)"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Kontoart, AutomatikUSt) VALUES ('8400', 'E', '1776')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Kontoart) VALUES ('4100', 'A')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Kontoart, AutomatikUSt) VALUES ('1200', 'B', '1771')"));
        ausfuehren(QStringLiteral(
            "INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, UStProzent, Brutto, Netto, "
            "UStBetrag, Rechenart, EA, FreieBuchung) VALUES (12, 'Miete', Null, '8400', '1776', 19, 0, 100, 19, 'N', True, True)"));
    }
    static Eingabe getippt()
    {
        Eingabe e;
        e.Buchungstext = QStringLiteral("eigener Text");
        e.KontoAusgang = QStringLiteral("1200");
        e.KontoGegen = QStringLiteral("4100");
        e.betraege = {geld(50), geld(0), geld(50)};
        return e;
    }
};

} // namespace

TEST_F(VorlageTest, EinsetzenOhneUndMitLeereingaben)
{
    const std::optional<Vorlage> v = vorlageLesen(12);
    ASSERT_TRUE(v);
    EXPECT_FALSE(vorlageLesen(13));

    Eingabe e = getippt();
    vorlageEinsetzen(*v, e, false);
    EXPECT_EQ(e.Buchungstext, QStringLiteral("Miete"));
    EXPECT_EQ(e.KontoAusgang, QStringLiteral("1200"));   // template has none: typed one stays, open
    EXPECT_FALSE(e.KontoAusgangGesperrt);
    EXPECT_EQ(e.KontoGegen, QStringLiteral("8400"));     // from the template: locked
    EXPECT_TRUE(e.KontoGegenGesperrt);
    EXPECT_EQ(e.KontoUSt, QStringLiteral("1776"));
    EXPECT_EQ(e.UStProzent, 19.0);
    EXPECT_EQ(e.rechenart, RechenartN);
    EXPECT_TRUE(e.EA);
    EXPECT_TRUE(e.FreieBuchung);
    // Gross 0 in the template keeps nothing of it: kind N recomputes from the net 100 at 19 %.
    EXPECT_EQ(e.betraege.Netto, geld(100));
    EXPECT_EQ(e.betraege.UStBetrag, geld(19));
    EXPECT_EQ(e.betraege.Brutto, geld(119));

    e = getippt();
    vorlageEinsetzen(*v, e, true);
    EXPECT_TRUE(e.KontoAusgang.isEmpty());
    EXPECT_FALSE(e.KontoAusgangGesperrt);
}

TEST_F(VorlageTest, LeereFelderDerVorlageBehaltenEingabe)
{
    Vorlage v;
    v.Rechenart = QStringLiteral("X");   // unknown kind leaves the entry's kind
    Eingabe e = getippt();
    e.rechenart = RechenartB;
    vorlageEinsetzen(v, e, false);
    EXPECT_EQ(e.Buchungstext, QStringLiteral("eigener Text"));
    EXPECT_EQ(e.KontoGegen, QStringLiteral("4100"));
    EXPECT_EQ(e.rechenart, RechenartB);
    EXPECT_EQ(e.betraege.Brutto, geld(50));   // gross 0 in the template, option off: kept
    EXPECT_TRUE(e.KontoUSt.isEmpty());
    EXPECT_EQ(e.betraege.Netto, geld(50));    // no VAT account: rate 0

    e = getippt();
    vorlageEinsetzen(v, e, true);
    EXPECT_EQ(e.betraege.Brutto, geld(0));
}

TEST_F(VorlageTest, UStKommtVomAufwandsOderErloeskonto)
{
    const auto erloes = ustVonKonto(QStringLiteral("8400"));
    ASSERT_TRUE(erloes);
    EXPECT_EQ(erloes->UStKonto, QStringLiteral("1776"));
    EXPECT_EQ(erloes->UStProzent, 19.0);
    const auto aufwand = ustVonKonto(QStringLiteral("4100"));   // expense without VAT clears it
    ASSERT_TRUE(aufwand);
    EXPECT_TRUE(aufwand->UStKonto.isEmpty());
    EXPECT_EQ(aufwand->UStProzent, 0.0);
    EXPECT_FALSE(ustVonKonto(QStringLiteral("1200")));   // a bank account brings nothing
    EXPECT_FALSE(ustVonKonto(QStringLiteral("0000")));
    EXPECT_EQ(ustProzentVonKonto(QStringLiteral("1771")), 7.0);
    EXPECT_EQ(ustProzentVonKonto(QStringLiteral("x")), 0.0);
}

// Task "ordner|name": another workstation saves the templates "name 1" to "name 25" one after
// the other, as fast as it can, and names each one it could not save.
TEST(VorlagenLaeufer, Helfer)
{
    const QStringList auftrag = ZweiterProzess::auftrag().split(u'|');
    if (auftrag.size() != 2) GTEST_SKIP() << "runs only as the second process";
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag[0]));
    ZweiterProzess::bereitMeldenUndWarten();
    for (int i = 1; i <= 25; ++i) {
        const QString text = auftrag[1] + QStringLiteral(" %1").arg(i);
        if (!vorlageAnlegen({{QStringLiteral("Buchungstext"), text}, {QStringLiteral("EA"), false}}))
            std::cout << "verloren " << text.toStdString() << std::endl;
    }
    mandantZuruecksetzen();
}

// Two workstations saving bookings as templates at the same moment: each template is kept, under
// a number of its own after the highest one there was.
TEST_F(VorlageTest, ZweiArbeitsplaetzeZugleichBehaltenJedeVorlage)
{
    ZweiterProzess a(QStringLiteral("VorlagenLaeufer.Helfer"), ordner.path() + QStringLiteral("|A"));
    ZweiterProzess b(QStringLiteral("VorlagenLaeufer.Helfer"), ordner.path() + QStringLiteral("|B"));
    ASSERT_TRUE(a.bereit()) << a.bisher().toStdString();
    ASSERT_TRUE(b.bereit()) << b.bisher().toStdString();
    a.senden("los");
    b.senden("los");
    for (ZweiterProzess* p : {&a, &b}) EXPECT_FALSE(p->abwarten().contains("verloren"));
    QSet<QString> texte;
    db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT Nr, Buchungstext FROM Buchungsvorlagen WHERE Nr <> 12 ORDER BY Nr"),
                                                 db::dbOpenSnapshot);
    int nr = 12;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs.Fields(0).Value().toInt(), ++nr);
        texte.insert(rs.Fields(1).Value().toString());
    }
    EXPECT_EQ(texte.size(), 50);
    EXPECT_EQ(nr, 62);
}
