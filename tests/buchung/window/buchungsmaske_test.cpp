// The booking window driven by keys: a booking typed field by field, saved, corrected; two
// workstations typing at once.
#include "mandantfixture.h"

#include "buchung/window/buchungsmaske.h"
#include "core/belegkreislauf.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "gridkit/datsuche.h"
#include "gridkit/dienste.h"
#include "gridkit/f6kopie.h"
#include "gridkit/rechner.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbcombo.h"
#include "platform/meldung/meldung.h"
#include "support/zweiterprozess.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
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
void buchungTippen(Buchungsmaske& m, const QString& beleg, const QString& brutto, const QString& datum = QStringLiteral("03.04.2020"),
                   const char* ausgang = "1200", const char* gegen = "8400")
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "TDBDate1"));
    QTest::keyClicks(f, datum);
    enter();
    f = QApplication::focusWidget();
    ASSERT_EQ(f, feld(m, "BelegNummer"));
    feld(m, "BelegNummer")->selectAll();
    tippen(beleg);
    enter();
    enter();   // template number: none
    tippen(QStringLiteral("Miete April"));
    enter();
    enter();   // side: Einnahme
    ASSERT_EQ(QApplication::focusWidget(), konto(m, "KontoAusgang"));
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
    programm().ProgrammVerzeichnis = auftrag + QStringLiteral("/");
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

namespace {

// Runs `schritt` with the modal window of type T once it is shown; call before what shows it.
template <typename T>
void imFenster(std::function<void(T*)> schritt)
{
    auto* uhr = new QElapsedTimer;
    uhr->start();
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, uhr, schritt] {
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            t->stop();
            QTest::qWaitForWindowExposed(w);
            QTest::qWait(30);
            schritt(w);
            t->deleteLater();
            delete uhr;
        } else if (uhr->elapsed() > 5000) {
            t->stop();
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
            t->deleteLater();
            delete uhr;
        }
    });
    t->start();
}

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
