#include "core/mitteilungen.h"
#include "mandantfixture.h"

#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/buchungsjahr.h"
#include "posting/buchungsjahrwechsel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class SaldierungTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        fiskaljahrAb(4);
        ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr, ErstesBuchungsjahr) VALUES (1, 'Haus am See', 2020, 2020)"));
        struct Konto {
            const char* nr;
            bool saldierung, mitNull, qx;
        } const konten[] = {{"0800", true, false, false}, {"1000", true, false, false}, {"1200", true, true, false},
                            {"1300", true, false, false}, {"1400", true, false, false}, {"1500", true, false, true},
                            {"4400", false, false, false}};
        for (const auto& k : konten)
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Saldierung, MitNullSaldo, QXVerbindung) VALUES ('%1', %2, %3, %4)")
                           .arg(QString::fromLatin1(k.nr), k.saldierung ? "True" : "False", k.mitNull ? "True" : "False",
                                k.qx ? "True" : "False"));
        werte("0800", 2020, 1000, 0, false);
        werte("1300", 2020, 0, 0, false);
        werte("1400", 2020, 10, 0, false);
        werte("1400", 2021, 5, 0, true);
        werte("4400", 2021, 50, 0, true);
        // Fiscal year 2020 runs from April 2020 to March 2021.
        buchen({1, QDate(2020, 3, 31), "0800", "4400", "", 999, 999, 0, false});   // fiscal year 2019
        buchen({2, QDate(2020, 5, 4), "0800", "4400", "", 300, 300, 0, false});
        buchen({3, QDate(2021, 2, 10), "0800", "1000", "", 1500, 1500, 0, true});
        buchen({4, QDate(2021, 4, 1), "0800", "1000", "", 40, 40, 0, false});     // fiscal year 2021
        buchen({5, QDate(2020, 6, 1), "1500", "4400", "", 77, 77, 0, false});
    }

    void werte(const char* konto, int jahr, double soll, double haben, bool manuell)
    {
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, ManuellerABWert) VALUES ('%1', %2, %3, %4, %5)")
                       .arg(QString::fromLatin1(konto)).arg(jahr).arg(soll).arg(haben).arg(manuell ? "True" : "False"));
    }

    // "Konto: Soll/Haben" of every row of a year, in account order.
    QStringList jahr(int j)
    {
        QStringList l;
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT KontoNr, ABSoll, ABHaben FROM Kontenwerte WHERE Buchungsjahr = %1 ORDER BY KontoNr").arg(j),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << QStringLiteral("%1: %2/%3").arg(rs(0).Value().toString(), alsGeld(rs(1).Value()).toString(),
                                               alsGeld(rs(2).Value()).toString());
        return l;
    }

    std::array<bool, 13> nurMonat(int m)
    {
        std::array<bool, 13> g{};
        g[m] = true;
        return g;
    }
};

} // namespace

TEST_F(SaldierungTest, ZweiJahreVortragen)
{
    ui::ScriptedScope user;
    ASSERT_TRUE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    EXPECT_TRUE(user->meldungen.empty());
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("0;0;1;0;0;0;0;0;0;0;0;0;"));
    EXPECT_EQ(jahr(2021), (QStringList{
                              "0800: 0/200",     // 1000 + 300 − 1500
                              "1000: 1500/0",    // no values stored for 2020, still carried
                              "1200: 0/0",       // MitNullSaldo
                              "1400: 5/0",       // ManuellerABWert keeps the typed values
                              "4400: 0/0",       // a result account starts at 0 even when typed by hand
                          }));

    mandant().AktuellesBuchungsjahr = 2021;
    ASSERT_TRUE(posting::SaldierungDurchfuehren(2021, {}));
    EXPECT_EQ(jahr(2022), (QStringList{"0800: 0/160", "1000: 1460/0", "1200: 0/0", "1400: 5/0"}));
    EXPECT_EQ(user->statusTexte.value(0), QStringLiteral("Bitte warten! Saldierung läuft..."));
}

TEST_F(SaldierungTest, FehlerLaesstDasJahrUnveraendert)
{
    const QStringList vorher = jahr(2021);
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("1;0;0;0;0;0;0;0;0;0;0;0;")));
    verweigern(datenbank(), QStringLiteral("kein_1200"), QStringLiteral("BEFORE INSERT ON Kontenwerte"),
               QStringLiteral("NEW.KontoNr = '1200'"));
    ui::ScriptedScope user;
    EXPECT_FALSE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    ASSERT_EQ(user->meldungen.size(), 1u);
    const QString text = user->meldungen[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\rNr: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\rDas Buchungsjahr wird nicht erhöht!")));
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(jahr(2021), vorher);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("1;0;0;0;0;0;0;0;0;0;0;0;"));
    EXPECT_TRUE(zeitraum().MonatSperren[1]);
}

TEST_F(SaldierungTest, FehlerhafteSummenabfrageRolltAllesZurueck)
{
    // A booking of account 1300 whose amount the sums cannot add; 0800 and 1000 are carried before it.
    buchen({6, QDate(2020, 6, 1), "1300", "4400", "", 10, 10, 0, false});
    roh(datenbank(), QStringLiteral("UPDATE Journal SET Brutto = 'kein Betrag' WHERE LfdNr = 6"));
    const QStringList vorher = jahr(2021);
    ui::ScriptedScope user;
    EXPECT_FALSE(posting::SaldierungDurchfuehren(2020, nurMonat(3)));
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Beim Saldieren sind Fehler aufgetreten!\r\rNr: ")));
    EXPECT_EQ(db::workspace().transaktionsTiefe(), 0);
    EXPECT_EQ(jahr(2021), vorher);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QString());
    EXPECT_FALSE(zeitraum().MonatSperren[3]);
    EXPECT_EQ(user->hourglassDepth, 0);
}

TEST_F(SaldierungTest, SperrenDieNichtGespeichertWerdenKoennenWerdenGemeldet)
{
    verweigern(datenbank(), QStringLiteral("keine_sperre"), QStringLiteral("BEFORE INSERT ON Einstellungen"),
               QStringLiteral("NEW.Einstellung = 'MonatSperre2020'"));
    ui::ScriptedScope user;
    BuchungsjahrWechsel dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.monat[2], Qt::LeftButton, {}, QPoint(8, dlg.monat[2]->height() / 2));
    ASSERT_TRUE(dlg.monat[2]->isChecked());
    QTest::mouseClick(dlg.Commask[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(QStringLiteral("Die Monatssperren konnten nicht gespeichert werden!\r\rNr: ")))
        << user->meldungen[0].text.toStdString();
    EXPECT_EQ(user->meldungen[0].buttons, ui::vbOKOnly);
    EXPECT_FALSE(zeitraum().MonatSperren[3]);   // what is stored
}

TEST_F(SaldierungTest, DialogErhoehtUndSetztZurueck)
{
    ui::ScriptedScope user;
    int anzeige = 0;
    QObject hoerer;
    QObject::connect(&mitteilungen(), &Mitteilungen::buchungsjahrGewechselt, &hoerer, [&](int j) { anzeige = j; });
    BuchungsjahrWechsel dlg;
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2021"));
    EXPECT_FALSE(dlg.Commask[2]->isEnabled());
    EXPECT_EQ(dlg.monat[0]->text(), QStringLiteral("April"));
    EXPECT_EQ(dlg.monat[11]->text(), QStringLiteral("März"));
    EXPECT_EQ(dlg.Vx3dLabel1[4]->text(), QStringLiteral("04.2020 - 03.2021"));

    dlg.monat[2]->setChecked(true);
    dlg.Commask_Click(1);   // without carry-forward
    EXPECT_EQ(EinstellungLesen(QStringLiteral("MonatSperre2020")), QStringLiteral("0;0;1;0;0;0;0;0;0;0;0;0;"));
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2021);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsjahr FROM Mandant")).toInt(), 2021);
    EXPECT_EQ(anzeige, 2021);
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2022"));
    EXPECT_EQ(dlg.Commask[2]->text(), QStringLiteral("Zurücksetzen auf: 2020"));
    EXPECT_TRUE(dlg.Commask[2]->isEnabled());
    EXPECT_FALSE(dlg.monat[2]->isChecked());   // the locks of 2021
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2021, 4, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2022, 3, 31));
    EXPECT_TRUE(jahr(2022).isEmpty());

    dlg.Commask_Click(2);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2020);
    EXPECT_TRUE(dlg.monat[2]->isChecked());

    // A failing carry-forward keeps the year.
    verweigern(datenbank(), QStringLiteral("nie"), QStringLiteral("BEFORE INSERT ON Kontenwerte"), QStringLiteral("1"));
    dlg.Vx3dCheck1->setChecked(true);
    dlg.Commask_Click(1);
    EXPECT_EQ(mandant().AktuellesBuchungsjahr, 2020);
    EXPECT_EQ(dlg.Commask[1]->text(), QStringLiteral("Erhöhen auf: 2021"));
}
