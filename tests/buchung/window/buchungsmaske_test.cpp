// The booking window driven by keys: a booking typed field by field, saved, corrected; two
// workstations typing at once.
#include "support/modalfenster.h"
#include "mandantfixture.h"

#include "buchung/window/buchungsmaske.h"
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "abrechnung/abrechnung.h"
#include "core/einstellungsdatei.h"
#include "platform/vb/zahlenschreibweise.h"
#include "reports/druckparameter.h"
#include "support/druckdialog.h"
#include "support/golden.h"
#include "core/belegkreislauf.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/rechner.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbcombo.h"
#include "platform/meldung/meldung.h"
#include "support/zweiterarbeitsplatz.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>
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
// The edit part of an account combo.
QLineEdit* konto(Buchungsmaske& m, const char* name) { return m.findChild<ui::TDBCombo*>(QString::fromLatin1(name))->editFeld(); }

// Enter in the focused field; the combos move on by a posted Tab.
void enter()
{
    QWidget* vorher = QApplication::focusWidget();
    QTest::keyClick(vorher, Qt::Key_Return);
    QElapsedTimer uhr;
    uhr.start();
    while (QApplication::focusWidget() == vorher && uhr.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
void tippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

// Types a booking into the open entry as a user does: text, then Enter to the next field; Enter
// in the gross amount (the save field) saves.
// belegMitTab: leaves the document number with Tab, for when Enter there would save.
void buchungTippen(Buchungsmaske& m, const QString& beleg, const QString& brutto, const QString& datum = QStringLiteral("03.04.2020"),
                   const char* ausgang = "1200", const char* gegen = "8400", bool belegMitTab = false)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "TDBDate1"));
    QTest::keyClicks(f, datum);
    enter();
    f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "BelegNummer"));
    feld(m, "BelegNummer")->selectAll();
    tippen(beleg);
    if (belegMitTab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else enter();
    enter();   // template number: none
    tippen(QStringLiteral("Miete April"));
    enter();
    enter();   // side: Einnahme
    ASSERT_EQ(QApplication::focusWidget(), konto(m, "KontoAusgang"))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "kein Fokus");
    tippen(QString::fromLatin1(ausgang));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), konto(m, "KontoGegen"));
    tippen(QString::fromLatin1(gegen));   // brings its VAT account and rate
    enter();
    enter();   // VAT account as proposed
    enter();   // kind: Brutto
    ASSERT_EQ(QApplication::focusWidget(), feld(m, "TDBNumber1_0"));
    feld(m, "TDBNumber1_0")->selectAll();
    tippen(brutto);
}

class BuchungsmaskeTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Layouts and settings the window writes stay in the test's folder.
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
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
    EXPECT_EQ(QApplication::focusWidget(), konto(m, "KontoAusgang"));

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

// Both the corrected booking and its reversal are correction bookings: neither can be changed,
// and with "Belegorientiert" neither reversed again, by tool key, grid key or double click.
TEST_F(BuchungsmaskeTest, KorrekturbuchungIstGegenAendernUndZweiteUmkehrGesperrt)
{
    mandant().MandantOptionen.Belegorientiert = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false, "", "", "", "B-7"});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false});
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    EXPECT_TRUE(m.tool(QStringLiteral("Ändern"))->isEnabled());
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(grid, Qt::Key_Delete);   // the reversal 3 of booking 1
    ASSERT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 3);
    ASSERT_EQ(m.aktuelleLfdNr(), 3);
    antworten->meldungen.clear();
    for (int zeile : {0, 2}) {   // the corrected booking and its reversal
        grid->setCurrentCell(zeile, 1);
        EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->isEnabled()) << zeile;
        EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->isEnabled()) << zeile;
        QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(zeile, 1)).center());
        EXPECT_FALSE(m.eingabemodus()) << zeile;
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClick(grid, Qt::Key_K, Qt::AltModifier);
    }
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 3);
    // The booking beside them is free.
    grid->setCurrentCell(1, 1);
    EXPECT_TRUE(m.tool(QStringLiteral("Ändern"))->isEnabled());
    EXPECT_TRUE(m.tool(QStringLiteral("Korrektur"))->isEnabled());
    // Without "Belegorientiert" a correction booking can still be corrected (deleted), not changed.
    mandant().MandantOptionen.Belegorientiert = false;
    grid->setCurrentCell(2, 1);
    EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->isEnabled());
    EXPECT_TRUE(m.tool(QStringLiteral("Korrektur"))->isEnabled());
}

// With the deletion lock and without "Belegorientiert" the tool "Korrektur" is not offered: its
// key and Delete in the grid do nothing.
TEST_F(BuchungsmaskeTest, KorrekturVerstecktBeiLoeschsperreOhneBelegorientierung)
{
    programm().ProgrammOptionen.LoeschsperreStammdaten = true;
    mandant().MandantOptionen.Belegorientiert = false;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    Buchungsmaske m;
    zeigen(m);
    EXPECT_FALSE(m.tool(QStringLiteral("Korrektur"))->isVisible());
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(antworten->meldungen.empty());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 1);
}

// A change keeps the booking's kind; only a click on "Freie Buchung" writes it, as "FR" or an
// empty text. A new booking takes over "FR" only.
TEST_F(BuchungsmaskeTest, BuchungsartBleibtBeimAendernUndNurFreieBuchungSchreibtSie)
{
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    programm().ProgrammOptionen.BuchungsMaskeKopierfeld[8] = true;
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 50, 50, 0, false});
    buchen({2, QDate(2020, 4, 4), "1200", "8400", "", 60, 60, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungsart = 'SO' WHERE LfdNr = 1"));
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungsart = 'FR' WHERE LfdNr = 2"));
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    auto* frei = m.findChild<QCheckBox*>(QStringLiteral("FreieBuchung"));
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = 1")).toString(), QStringLiteral("SO"));

    // Ticked and unticked again: the kind is the empty text, not Null.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
    QTest::mouseClick(frei, Qt::LeftButton);
    QTest::mouseClick(frei, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    const QVariant art = wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = 1"));
    EXPECT_TRUE(art.isValid() && !art.isNull());
    EXPECT_EQ(art.toString(), QString());

    // New bookings copy "FR", and nothing else.
    for (int zeile : {1, 0}) {
        grid->setCurrentCell(zeile, 1);
        QTest::keyClick(grid, Qt::Key_F9);
        ASSERT_TRUE(m.eingabemodus());
        EXPECT_EQ(frei->isChecked(), zeile == 1);
        buchungTippen(m, QStringLiteral("N%1").arg(zeile), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
        EXPECT_EQ(wert(QStringLiteral("SELECT Buchungsart FROM Journal WHERE LfdNr = (SELECT MAX(LfdNr) FROM Journal)")).toString(),
                  zeile == 1 ? QStringLiteral("FR") : QString());
    }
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
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag));
    programm().ProgrammVerzeichnis = auftrag + QStringLiteral("/");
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

namespace {


void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Whether `w` gets the focus back (after a modal dialog the window is activated again later).
bool fokusAuf(QWidget* w)
{
    QElapsedTimer uhr;
    uhr.start();
    while (QApplication::focusWidget() != w && uhr.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return QApplication::focusWidget() == w;
}

// The F5 list as a user leaves it: on the row whose field holds `wert`, or cancelled (empty).
struct Suchliste {
    QList<gridkit::SuchlisteAufruf> aufrufe;
    QString feld, wert;
    Suchliste()
    {
        gridkit::dienste().suchliste = [this](const gridkit::SuchlisteAufruf& a) {
            aufrufe << a;
            if (wert.isEmpty()) return QVariant();
            for (a.RecSet->MoveFirst(); !a.RecSet->Eof(); a.RecSet->MoveNext())
                if (a.RecSet->Fields(feld).Value().toString() == wert) return QVariant(a.RecSet->Bookmark());
            return QVariant();
        };
    }
    ~Suchliste() { gridkit::dienste().suchliste = nullptr; }
};

} // namespace

// The journal searched through the search dialog (F3), a row picked from the F5 list and a
// period chosen; a cancelled search changes nothing.
TEST_F(BuchungsmaskeTest, SucheSuchlisteUndZeitraumImJournal)
{
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 10, 10, 0, false});
    buchen({2, QDate(2020, 4, 9), "1200", "8400", "", 20, 20, 0, false});
    buchen({3, QDate(2020, 5, 2), "1200", "8400", "", 30, 30, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Miete ' & LfdNr WHERE LfdNr <> 2"));
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_EQ(grid->rowCount(), 3);
    grid->setFocus();

    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) {
        const auto treffer = d->List1->findItems(QStringLiteral("Journal.Buchungstext"), Qt::MatchExactly);
        ASSERT_EQ(treffer.size(), 1);
        QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, d->List1->visualItemRect(treffer[0]).center());
        klick(d->Text1);
        tippen(QStringLiteral("miete"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    });
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(m.suche().suchsql, QStringLiteral("Journal.[Buchungstext] LIKE '*miete*' "));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(fokusAuf(grid));

    imFenster<gridkit::datsuche>([](gridkit::datsuche* d) { QTest::keyClick(d->Text1, Qt::Key_Escape); });
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(m.suche().suchsql, QStringLiteral("Journal.[Buchungstext] LIKE '*miete*' "));
    EXPECT_EQ(grid->rowCount(), 2);

    // F5: the list gets the journal with period and search, stands on the current row; the
    // row chosen there becomes current.
    Suchliste liste;
    liste.feld = QStringLiteral("LfdNr");
    liste.wert = QStringLiteral("1");
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_F5);
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].SuchFeld, QStringLiteral("LfdNr"));
    EXPECT_EQ(liste.aufrufe[0].StammArt, 2);
    EXPECT_EQ(liste.aufrufe[0].VorgabeSuchRec, QStringLiteral("3"));
    EXPECT_TRUE(liste.aufrufe[0].AufrufSuchVorgabe.endsWith(QStringLiteral(" AND (Journal.[Buchungstext] LIKE '*miete*' )")))
        << liste.aufrufe[0].AufrufSuchVorgabe.toStdString();
    EXPECT_EQ(m.aktuelleLfdNr(), 1);
    liste.wert.clear();   // cancelled: the row stays
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(m.aktuelleLfdNr(), 1);

    // The period: April of the fiscal year (code 4) leaves the May booking out.
    auto* zeitraumWahl = m.findChild<QComboBox*>(QStringLiteral("Zeitraum"));
    zeitraumWahl->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(zeitraumWahl, Qt::Key_Down);
    EXPECT_EQ(mandant().MandantOptionen.AktuellerZeitraum, 4);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
}

// In an entry: F5 in a field without a list of its own picks a template, F5 in an account
// combo its own list of the allowed kinds, F6 the values the field already has, F2 the
// calculator whose result goes into the gross amount.
TEST_F(BuchungsmaskeTest, SuchlistenWertelisteUndRechnerInDerEingabe)
{
    ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, Gegenkonto, UStKonto, UStProzent, Rechenart, EA) "
                              "VALUES (5, 'Hausgeld', '8400', '1776', 19, 'B', False)"));
    buchen({1, QDate(2020, 4, 3), "1200", "8400", "", 10, 10, 0, false});
    ausfuehren(QStringLiteral("UPDATE Journal SET Buchungstext = 'Garage April'"));
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    Suchliste liste;
    liste.feld = QStringLiteral("Nr");
    liste.wert = QStringLiteral("5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);   // in the date field
    ASSERT_EQ(liste.aufrufe.size(), 1);
    EXPECT_EQ(liste.aufrufe[0].StammArt, 3);
    EXPECT_EQ(liste.aufrufe[0].SuchFeld, QStringLiteral("Nr"));
    EXPECT_EQ(feld(m, "VorlageNr")->text(), QStringLiteral("5"));
    EXPECT_EQ(feld(m, "VorlageText")->text(), QStringLiteral("Hausgeld"));
    EXPECT_EQ(konto(m, "KontoGegen")->text(), QStringLiteral("8400 Erlöse"));
    EXPECT_EQ(konto(m, "KontoUSt")->text(), QStringLiteral("1776 USt 19%"));

    konto(m, "KontoAusgang")->setFocus();
    liste.feld = QStringLiteral("KontoNr");
    liste.wert = QStringLiteral("1200");
    QTest::keyClick(konto(m, "KontoAusgang"), Qt::Key_F5);
    ASSERT_EQ(liste.aufrufe.size(), 2);   // the combo's own list, not the templates
    EXPECT_EQ(liste.aufrufe[1].StammArt, 1);
    EXPECT_EQ(liste.aufrufe[1].AufrufSuchVorgabe, QStringLiteral("Kontoart IN('B') AND (NOT QXVerbindung)"));
    EXPECT_EQ(konto(m, "KontoAusgang")->text(), QStringLiteral("1200 Bank"));

    QLineEdit* text = feld(m, "VorlageText");
    text->setFocus();
    imFenster<gridkit::F6Kopie>([](gridkit::F6Kopie*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    QTest::keyClick(text, Qt::Key_F6);
    EXPECT_EQ(text->text(), QStringLiteral("Garage April"));
    EXPECT_TRUE(fokusAuf(text));

    QLineEdit* brutto = feld(m, "TDBNumber1_0");
    brutto->setFocus();
    brutto->selectAll();
    imFenster<gridkit::Rechner>([](gridkit::Rechner* r) {
        QTest::keyClicks(r->Text1, QStringLiteral("100+19"));
        klick(r->CommandUebernehmen);
    });
    QTest::keyClick(brutto, Qt::Key_F2);
    EXPECT_EQ(brutto->text(), QStringLiteral("119"));   // as the calculator typed it
    EXPECT_EQ(feld(m, "TDBNumber1_1")->text(), QStringLiteral("19,00"));
    EXPECT_EQ(feld(m, "TDBNumber1_2")->text(), QStringLiteral("100,00"));
}

// The options dialog shows the options in memory; "OK" writes them with the number circles,
// "Abbruch" writes nothing; the save field chosen there saves on Enter in the document number.
TEST_F(BuchungsmaskeTest, OptionenSchreibenBeiOKUndNichtsBeiAbbruch)
{
    auto& po = programm().ProgrammOptionen;
    po.VorlagenSpeicherung = 5;   // not one of the three: "Nein"
    po.MaximalZeilenSuchlisten = 15;
    po.MaximalBreiteSuchlisten = 0.8f;
    Buchungsmaske m;
    zeigen(m);
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    imFenster<buchung::BuchungsOptionen>([](buchung::BuchungsOptionen* d) {
        // Keys go to the active window, as a user's would.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_TRUE(d->Vorlage[0]->isChecked());
        EXPECT_EQ(d->TDBNumber1[1]->value(), 80);
        EXPECT_EQ(d->Combo3->currentText(), QStringLiteral("Brutto"));
        EXPECT_EQ(d->Kopierfelder->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d->Kopierfelder->item(1)->checkState(), Qt::Unchecked);
        // A choice is clicked on its mark, not somewhere right of its caption.
        QTest::mouseClick(d->Vorlage[2], Qt::LeftButton, {}, QPoint(6, d->Vorlage[2]->height() / 2));
        EXPECT_TRUE(d->Vorlage[2]->isChecked());
        klick(d->bKreis[3]);
        d->bKreis[3]->selectAll();
        tippen(QStringLiteral("A-100"));
        QTest::keyClick(d->bKreis[3], Qt::Key_Return);   // Enter moves on
        EXPECT_EQ(QApplication::focusWidget(), d->bKreis[4]);
        klick(d->bKreis[5]);
        d->bKreis[5]->selectAll();
        tippen(QStringLiteral("123456789"));   // one more than the number field holds
        EXPECT_EQ(d->bKreis[5]->text(), QStringLiteral("12345678"));
        d->TDBNumber1[1]->setFocus();
        d->TDBNumber1[1]->selectAll();
        tippen(QStringLiteral("25"));
        d->Combo3->setFocus();
        tippen(QStringLiteral("Belegn"));
        EXPECT_EQ(d->Combo3->currentText(), QStringLiteral("Belegnummer"));
        klick(d->Command1[1]);
    });
    QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(po.VorlagenSpeicherung, 2);
    EXPECT_FLOAT_EQ(po.MaximalBreiteSuchlisten, 0.25f);
    const QString app = QStringLiteral("Torvala für Windows");
    EXPECT_EQ(INILesen(app, QStringLiteral("AlleMandanten"), QStringLiteral("MaximalBreiteSuchlisten"), QString()), QStringLiteral("25"));
    EXPECT_EQ(INILesen(app, QStringLiteral("Buchungsmaske"), QStringLiteral("Speicherfeld"), QString()), QStringLiteral("Belegnummer"));
    EXPECT_EQ(belegkreislauf().Belegkreislaeufe[3], QStringLiteral("A-100"));
    const QString kreise = EinstellungLesen(QStringLiteral("BelegKreislauf2020"));
    EXPECT_TRUE(kreise.startsWith(QStringLiteral("00000000;00000000;00000000;A-100;00000000;12345678;"))) << kreise.toStdString();

    imFenster<buchung::BuchungsOptionen>([](buchung::BuchungsOptionen* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        klick(d->bKreis[4]);
        tippen(QStringLiteral("X-9"));
        QTest::keyClick(d->bKreis[4], Qt::Key_Escape);
    });
    QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("BelegKreislauf2020")), kreise);
    QApplication::setActiveWindow(&m);

    // The document number is the save field now: Enter there saves, Enter in the gross amount
    // moves on.
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    ASSERT_TRUE(fokusAuf(feld(m, "TDBDate1")));
    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"), QStringLiteral("03.04.2020"), "1200", "8400", true);
    enter();
    EXPECT_TRUE(m.eingabemodus());
    feld(m, "BelegNummer")->setFocus();
    QTest::keyClick(feld(m, "BelegNummer"), Qt::Key_Return);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE Neubuchung = False")).toInt(), 1);
}

namespace {

// A building with one flat let to one tenant.
void mieterAnlegen(MandantTest& t, db::Database& d)
{
    for (const char* sql : {"INSERT INTO Objekt ([GebäudeNr], Suchname) VALUES ('1', 'Haus Linde')",
                            "INSERT INTO Objekt ([GebäudeNr], Suchname) VALUES ('2', 'Haus Eiche')",
                            "INSERT INTO Wohnung (ObjektNr, WohnungNr, Suchname) VALUES (2, '1', 'EG links')",
                            "INSERT INTO Personenkonten (OPKontoNr, Suchname) VALUES ('10001', 'Meier')",
                            "INSERT INTO Belegung (WohnungNr, Art, AdressNr, Leerstand) VALUES (1, 'M', 1, False)"})
        d.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    Q_UNUSED(t);
}

} // namespace

// A booking given its open item through "OP?" (F7): the flat brings its building, the tenant is
// offered, the item number and dates are proposed; saved, the item is posted and the booking,
// typed without a template, becomes one after the question.
TEST_F(BuchungsmaskeTest, BuchungMitOPAngabenWirdGebuchtUndAlsVorlageGespeichert)
{
    mieterAnlegen(*this, datenbank());
    programm().ProgrammOptionen.VorlagenSpeicherung = 2;
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    Buchungsmaske m;
    zeigen(m);
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("0010"), QStringLiteral("119"));
    imFenster<buchung::BuchungOPAngaben>([](buchung::BuchungOPAngaben* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("OP-Angaben bearbeiten"));
        EXPECT_TRUE(d->Option1[1]->isChecked());   // no open item yet
        klick(d->Option1[0]);
        EXPECT_EQ(d->SSDBOptSet1[0]->checkedId(), 0);   // Miete
        EXPECT_EQ(d->SSDBOptSet1[1]->checkedId(), 0);   // a new item
        EXPECT_FALSE(d->Command1[1]->isEnabled());
        d->TDBCombo1[1]->setFocus();
        QTest::keyClick(d->TDBCombo1[1], Qt::Key_Down);
        EXPECT_EQ(d->TDBCombo1[0]->currentText(), QStringLiteral("Haus Eiche"));   // the flat's building
        d->TDBCombo1[2]->setFocus();
        QTest::keyClick(d->TDBCombo1[2], Qt::Key_Down);
        EXPECT_EQ(d->TDBCombo1[2]->currentText(), QStringLiteral("10001 Meier"));
        EXPECT_EQ(d->TDBCombo1[3]->currentText(), QStringLiteral("MI-2020/04"));
        EXPECT_EQ(d->TDBDate1[0]->text(), QStringLiteral("03.04.2020"));
        ASSERT_TRUE(d->Command1[1]->isEnabled());
        klick(d->Command1[1]);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_FALSE(m.findChild<QComboBox*>(QStringLiteral("Wohnung"))->isEnabled());   // the item's flat
    EXPECT_EQ(m.findChild<QComboBox*>(QStringLiteral("Wohnung"))->currentText(), QStringLiteral("1 EG links"));

    antworten->antworten = {ui::vbYes};
    QTest::keyClick(feld(m, "TDBNumber1_0"), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(antworten->texte(), QStringList{QStringLiteral("Soll diese Buchung als Vorlage gespeichert werden?")});
    EXPECT_EQ(wert(QStringLiteral("SELECT OPKontoNr & '|' & OPVorgangsNr & '|' & OPKontoArt & OPVorgangsArt & OPZahlungsArt & '|' & "
                                  "OPHausVorgang & '|' & OPVorgangsNrIntern & '|' & ObjektNr & '|' & WohnungNr FROM Journal"))
                  .toString(),
              QStringLiteral("10001|MI-2020/04|KRN|MI|MI-2020/04|2|1"));
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Betrag FROM OPVorgang WHERE OPKontoNr = '10001' AND VorgangsNr = 'MI-2020/04'"))),
              geld(119));
    EXPECT_EQ(wert(QStringLiteral("SELECT Nr & '|' & Buchungstext & '|' & Gegenkonto & '|' & UStKonto & '|' & UStProzent & '|' & "
                                  "Rechenart & '|' & IIF(ISNULL(Ausgangskonto), '-', Ausgangskonto) FROM Buchungsvorlagen"))
                  .toString(),
              QStringLiteral("1|Miete April|8400|1776|19|B|-"));

    // Outside an entry the dialog only shows the item.
    imFenster<buchung::BuchungOPAngaben>([](buchung::BuchungOPAngaben* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("OP-Angaben anzeigen"));
        EXPECT_FALSE(d->Command1[1]->isVisible());
        EXPECT_EQ(d->Command1[0]->text(), QStringLiteral("Schließen"));
        EXPECT_FALSE(d->TDBCombo1[2]->isEnabled());
        EXPECT_EQ(d->TDBCombo1[2]->currentText(), QStringLiteral("10001 Meier"));
        klick(d->Command1[0]);
    });
    QTest::keyClick(m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1")), Qt::Key_F7);
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM OPVorgang")).toInt(), 1);
}

namespace {

// The sample client as the active client in a program folder with the shipped report files,
// and the print road answered as a user who picks the voucher and the preview.
class BelegdruckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mandantZuruecksetzen();
        programmZuruecksetzen();
        zeitraumZuruecksetzen();
        FesteListenSetzen();
        vb::setZahlenschreibweise({});
        programm().Arbeitsbereich = &db::workspace();
        programm().ProgrammVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
        programm().ReportAusgabeDatum = QDate(2026, 3, 15);
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_PROGRAM_DIR "/BeispielTorvala.MDB"), ordner.file("TORV001.MDB")));
        QFile::setPermissions(ordner.file("TORV001.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QDir reports(QStringLiteral(TORVALA_SOURCE_DIR "/data/Reports"));
        for (const QString& d : reports.entryList(QDir::Files)) QFile::copy(reports.filePath(d), ordner.file(d));
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
        mandant().AktuelleMandantNr = 0;
        mandant().AktuellesBuchungsjahr = 2026;
        MonatSperreLesen();
        ZeitraumSetzen(0);
        BelegkreislaufLesenSchreiben(false);
        DruckParameter() = DruckParameterTyp{};
    }
    void TearDown() override
    {
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        mandantZuruecksetzen();
    }
    QVariant wert(const QString& sql)
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }
    TestFolder ordner;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog druckdialog;
    ui::ScriptedScope antworten;
};

} // namespace

// Alt+F9 saves the booking and prints its voucher; F8 prints the voucher of the current row.
TEST_F(BelegdruckTest, AltF9SpeichertUndDrucktDenBelegF8DrucktErneut)
{
    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("T17"), QStringLiteral("238"), QStringLiteral("05.03.2026"), "1200", "4040");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::AltModifier);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    ASSERT_EQ(druckdialog.basisnamen, QStringList{QStringLiteral("BelegdruckJournal")});
    const QString text = ausgabe.text();
    EXPECT_TRUE(gleichGoldenerDatei(text, QStringLiteral(TORVALA_SOURCE_DIR "/tests/buchung/window/erwartet/belegdruck.txt")));

    QTest::keyClick(m.findChild<QTableWidget*>(QStringLiteral("TDBGrid1")), Qt::Key_F8);
    EXPECT_EQ(druckdialog.basisnamen.size(), 2);
    EXPECT_EQ(ausgabe.text(), text);
}

namespace {

// The booking window as a child of a frame whose menu bar has the main window's "&Buchen" and
// "&Optionen": their access keys are the window's own tools while it has the focus.
struct Hauptrahmen {
    QMainWindow rahmen;
    QMenu* buchen = nullptr;
    QMenu* optionen = nullptr;
    int geoeffnet = 0;
    Hauptrahmen()
    {
        buchen = rahmen.menuBar()->addMenu(QStringLiteral("&Buchen"));
        buchen->addAction(QStringLiteral("Buchen / Bearbeiten"));
        optionen = rahmen.menuBar()->addMenu(QStringLiteral("&Optionen"));
        optionen->addAction(QStringLiteral("Allgemeines"));
        for (QMenu* m : {buchen, optionen}) QObject::connect(m, &QMenu::aboutToShow, [this] { ++geoeffnet; });
    }
};

} // namespace

TEST_F(BelegdruckTest, AltOUndAltBSindWerkzeugeDesFensters)
{
    Hauptrahmen h;
    auto* m = new Buchungsmaske;
    h.rahmen.setCentralWidget(m);
    h.rahmen.resize(1100, 800);
    h.rahmen.show();
    QApplication::setActiveWindow(&h.rahmen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.rahmen));
    auto* grid = m->findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(druckdialog.basisnamen, QStringList{QStringLiteral("BelegdruckJournal")});
    bool optionenOffen = false;
    imFenster<buchung::BuchungsOptionen>([&](buchung::BuchungsOptionen* d) {
        optionenOffen = true;
        klick(d->Command1[0]);
    });
    QApplication::setActiveWindow(&h.rahmen);
    QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(optionenOffen);
    EXPECT_EQ(h.geoeffnet, 0);
}

// A booking marked "Ausgabe aus Rücklage" on the sample client is an expense of the reserve in
// the owners' reserve statement.
TEST_F(BelegdruckTest, RuecklagenausgabeErscheintInDerRuecklagenuebersicht)
{
    auto entnahmen = [] {
        abrechnung::Abrechnung a;
        a.Daten(2);
        a.AbrechnungsJahr = 2026;
        a.PeriodeVon = QDate(2026, 1, 1);
        a.PeriodeBis = QDate(2026, 12, 31);
        a.TabAktuell.fill(false);
        a.AuswahlListenFuellen(false);
        a.AuswahlZeile[0] = 0;
        a.AbrechnungAktualisieren(0);
        const abrechnung::Feld& f = a.Ergebnis[0];
        for (int z = 0; z <= f.obersteZeile(); ++z)
            if (f.wert(z, f.obersteSpalte()).toString() == u"RL7") return f.wert(z, 4);
        return QVariant();
    };
    EXPECT_EQ(alsGeld(entnahmen()), geld(5712));   // the sample's roof repair
    programm().ProgrammOptionen.NeuEingabeFortsetzen = false;
    ZahlenformateSetzen();
    Buchungsmaske m;
    m.resize(1000, 700);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    buchungTippen(m, QStringLiteral("R-1"), QStringLiteral("1000"), QStringLiteral("15.09.2026"), "1210", "4200");
    auto* gebaeude = m.findChild<QComboBox*>(QStringLiteral("Gebäude"));
    gebaeude->setFocus();
    QTest::keyClick(gebaeude, Qt::Key_Home);
    QTest::keyClick(gebaeude, Qt::Key_Down);   // the first building
    auto* ruecklage = m.findChild<QCheckBox*>(QStringLiteral("Rücklagenausgabe"));
    ASSERT_TRUE(ruecklage && ruecklage->isEnabled());
    QTest::mouseClick(ruecklage, Qt::LeftButton);
    QTest::mouseClick(m.findChild<QRadioButton*>(QStringLiteral("SSDBOptSet1_0_1")), Qt::LeftButton);   // Ausgabe
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Journal WHERE [Rücklagenausgabe] = True AND ObjektNr = 1")).toInt(), 2);
    EXPECT_EQ(alsGeld(entnahmen()), geld(6712));
}
