// The booking window driven by keys: a booking typed field by field, saved, corrected; two
// workstations typing at once.
#include "mandantfixture.h"

#include "buchung/window/buchungsmaske.h"
#include "core/belegkreislauf.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/zweiterprozess.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <iostream>

using buchung::Buchungsmaske;

namespace {

const QString kHelfer = QStringLiteral("ZweiterPlatz.Helfer");

void kontenAnlegen(db::Database& d)
{
    for (const char* sql : {"INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1200', 'Bank', 'B')",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, UStProzent) VALUES ('1776', 'USt 19%', 'M', 19)",
                            "INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, AutomatikUSt) VALUES ('8400', 'Erlöse', 'E', '1776')",
                            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2020, 500, 0)"})
        d.Execute(QString::fromUtf8(sql), db::dbFailOnError);
}

QLineEdit* feld(Buchungsmaske& m, const char* name) { return m.findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Types a booking into the open entry as a user does: text, then Enter to the next field; Enter
// in the gross amount (the save field) saves.
void buchungTippen(Buchungsmaske& m, const QString& beleg, const QString& brutto)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "TDBDate1"));
    QTest::keyClicks(f, QStringLiteral("03.04.2020"));
    QTest::keyClick(f, Qt::Key_Return);
    f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "BelegNummer"));
    feld(m, "BelegNummer")->selectAll();
    QTest::keyClicks(f, beleg);
    QTest::keyClick(f, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // template number: none
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Miete April"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // side: Einnahme
    ASSERT_EQ(QApplication::focusWidget(), feld(m, "KontoAusgang"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8400"));   // brings VAT 1776 at 19 %
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // VAT account as proposed
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // kind: Brutto
    ASSERT_EQ(QApplication::focusWidget(), feld(m, "TDBNumber1_0"));
    feld(m, "TDBNumber1_0")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), brutto);
}

class BuchungsmaskeTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        kontenAnlegen(datenbank());
        belegkreislaufZuruecksetzen();
        programm().ProgrammOptionen.BuchungsMaskeKopierfeld = {true, false, true, false, true, false, false, false, false, true, false};
        programm().ProgrammOptionen.BuchungUStSeitePruefen = true;
        mandant().MandantOptionen.Beleghoch = true;
        mandant().MandantOptionen.AktuellerBelegkreislauf = 0;
    }
    void zeigen(Buchungsmaske& m)
    {
        m.resize(1000, 700);
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }
    ui::ScriptedScope antworten;
};

} // namespace

TEST_F(BuchungsmaskeTest, BuchungMitEnterGetipptUndMitF9GespeichertLandetImJournal)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(feld(m, "BelegNummer")->text(), QStringLiteral("00000001"));   // next number of circle 0
    EXPECT_EQ(m.tool(QStringLiteral("Neu"))->text(), QStringLiteral("Speichern<F9>"));
    EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->isVisible());

    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"));
    EXPECT_EQ(feld(m, "TDBNumber1_1")->text(), QStringLiteral("19,00"));
    EXPECT_EQ(feld(m, "TDBNumber1_2")->text(), QStringLiteral("100,00"));
    // Balance of the bank beside the booking: opening 500, this booking 119 on the debit side.
    auto* bank = m.findChild<QTableWidget*>(QStringLiteral("KontoGrid0"));
    ASSERT_TRUE(bank->item(2, 0));
    EXPECT_EQ(bank->item(2, 0)->text(), QStringLiteral("619,00"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal")).toString(), QStringLiteral("Miete April"));
    EXPECT_EQ(wert(QStringLiteral("SELECT UStKonto FROM Journal")).toString(), QStringLiteral("1776"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT UStBetrag FROM Journal"))), geld(19));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Netto FROM Journal"))), geld(100));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[0], QStringLiteral("0010"));   // 10 after 1, as numbers
    EXPECT_EQ(m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"))->rowCount(), 1);

    // The next booking sees the first one in the bank's previous balance.
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_EQ(feld(m, "BelegNummer")->text(), QStringLiteral("0011"));
    buchungTippen(m, QStringLiteral("0011"), QStringLiteral("10"));
    // A picture of the window with a booking in entry: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) m.grab().save(foto);
    ASSERT_TRUE(bank->item(0, 0));
    EXPECT_EQ(bank->item(0, 0)->text(), QStringLiteral("619,00"));
    EXPECT_EQ(bank->item(2, 0)->text(), QStringLiteral("629,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // Enter in the save field saves
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
}

TEST_F(BuchungsmaskeTest, AbgelehnteBuchungBleibtInEingabeUndAbbruchEntferntNurDieEigeneZeile)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);   // nothing typed: accounts missing
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte()[0], QStringLiteral("Das Konto für das Ausgangskonto fehlt!\r\rBitte korrigieren Sie die Eingabe."));
    EXPECT_TRUE(m.eingabemodus());
    EXPECT_EQ(QApplication::focusWidget(), feld(m, "KontoAusgang"));

    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Neubuchung) VALUES (900, True)"));   // someone else's
    m.befehl(QStringLiteral("Schließen"));   // "Abbruch"
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT LfdNr FROM Journal")).toInt(), 900);
}

TEST_F(BuchungsmaskeTest, KorrekturBelegorientiertFuegtGeneralumkehrHinzu)
{
    mandant().MandantOptionen.Belegorientiert = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_EQ(grid->rowCount(), 1);
    grid->setFocus();
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(grid, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_EQ(antworten->meldungen[0].text, QStringLiteral("Möchten Sie eine Korrekturbuchung als Generalumkehr durchführen?"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Korrekturbuchung = True")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Journal WHERE LfdNr = 2")).toString(),
              QStringLiteral("Generalumkehr zu Beleg-Nr: B-7"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Journal WHERE LfdNr = 2"))), geld(-50));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(m.aktuelleLfdNr(), 2);   // the grid stands on the reversal
}

TEST_F(BuchungsmaskeTest, GesperrterMonatVerbietetAendernUndKorrektur)
{
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("MonatSperre2020"), QStringLiteral("0;0;0;1;0;0;0;0;0;0;0;0;")));
    MonatSperreLesen();
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);   // "Ändern"
    EXPECT_FALSE(m.eingabemodus());
    QTest::keyClick(grid, Qt::Key_Delete);   // "Korrektur": no question is asked
    ASSERT_EQ(antworten->texte().size(), 2);
    EXPECT_EQ(antworten->texte()[1], QStringLiteral("Der Buchungsmonat ist abgeschlossen!\rEs ist daher keine Änderung mehr möglich!"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
}

// Task "ordner": opens the window on the client in ordner, starts a new booking, says "bereit",
// and types and saves it when told.
TEST(ZweiterPlatz, Helfer)
{
    const QString auftrag = ZweiterProzess::auftrag();
    if (auftrag.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    mandantZuruecksetzen();
    programmZuruecksetzen();
    zeitraumZuruecksetzen();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    programm().DatenVerzeichnis = auftrag + QStringLiteral("/");
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    ASSERT_TRUE(HauptdatenbankOeffnen());
    mandant().AktuelleMandantNr = 1;
    mandant().AktuellesBuchungsjahr = 2020;
    MonatSperreLesen();
    ZeitraumSetzen(0);
    ui::ScriptedScope antworten;
    {
        Buchungsmaske m;
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(&m, Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        ZweiterProzess::bereitMeldenUndWarten();
        buchungTippen(m, QStringLiteral("Z-2"), QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        std::cout << "gespeichert " << !m.eingabemodus() << " " << antworten->texte().join(u'|').toStdString() << std::endl;
    }
    mandantZuruecksetzen();
}

TEST_F(BuchungsmaskeTest, ZweiArbeitsplaetzeBuchenZugleich)
{
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(&m, Qt::Key_F9);   // our new row exists now
    ASSERT_TRUE(m.eingabemodus());
    ZweiterProzess anderer(kHelfer, ordner.path());   // theirs too
    ASSERT_TRUE(anderer.bereit());

    buchungTippen(m, QStringLiteral("Z-1"), QStringLiteral("10"));
    anderer.senden("los");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    const QByteArray aus = anderer.abwarten();
    EXPECT_TRUE(aus.contains("gespeichert 1 \n")) << aus.right(2000).toStdString();
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();

    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(DISTINCT LfdNr) FROM Journal")).toInt(), 2);
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT SUM(Brutto) FROM Journal"))), geld(30));
}
