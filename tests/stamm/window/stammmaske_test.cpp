// The master data window driven by keys and clicks on the shown window, one kind per test.
#include "maskenfixture.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "platform/vb/zahlenschreibweise.h"
#include "gridkit/dienste.h"
#include "mainwindow/umgebung.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/anpassen.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "openitems/window/opbrieftext.h"
#include "support/druckdialog.h"
#include "reports/window/emailversand.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "stamm/window/stammmaske.h"
#include "stamm/window/werkzeug.h"
#include "support/fensterpruefung.h"
#include "support/modalfenster.h"
#include "support/warten.h"
#include "gridkit/suchlistef5.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

// Takes one account through its whole life by keys: created, another one renumbered with
// everything that refers to it, then deleted. Each step is checked twice, in the window (mode,
// captions, current row) and by queries on the client's tables, since a window that looks right
// may still have stored nothing. Questions are answered from the scripted list in antworten, which
// also records the texts shown; an empty record therefore proves that a save went through without
// a message.
TEST_F(StammMaskeTest, AccountIsCreatedChangedWithItsReferencesAndDeletedByKeys)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Konten"));
    EXPECT_EQ(m.zeilenAnzahl(), 4);

    // F9 has two meanings here: while browsing it starts a new record, and while a record is open
    // it saves it. The check of neueingabe() makes sure that the F9 further down is the saving
    // one.
    QTest::keyClick(&m, Qt::Key_F9);
    ASSERT_TRUE(m.neueingabe());
    // A tool keeps its name when the mode changes and only its caption follows, so "Neu" still
    // finds the tool that now saves, and "Schließen" the one that now cancels.
    EXPECT_EQ(m.tool(QStringLiteral("Neu"))->Caption, QStringLiteral("Speichern<F9>"));
    EXPECT_EQ(m.tool(QStringLiteral("Schließen"))->Caption, QStringLiteral("Abbruch"));
    EXPECT_FALSE(m.tool(QStringLiteral("Löschen"))->Visible);
    // tippen selects the whole text before typing, so a number already proposed in the field is
    // replaced and not extended.
    tippen(eingabe(m, "KontoNr"), QStringLiteral("4100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter goes on to the next field and does not save. The focus has to be certain here, because
    // the name is typed into whatever widget holds it.
    ASSERT_EQ(QApplication::focusWidget(), m.feld(QStringLiteral("Bezeichnung")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Strom"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    // No account type was entered: "B" is what the window itself gives a new account.
    EXPECT_EQ(wert(QStringLiteral("SELECT Kontoart FROM Konten WHERE KontoNr = '4100'")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(m.tool(QStringLiteral("Löschen"))->Visible);

    // Renumber 4000: the booking, the template and the opening balances follow.
    m.liste()->setFocus();
    // Rows are found again by their key, never by a remembered index: the account just added may
    // have moved the others.
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    EXPECT_FALSE(m.neueingabe());
    tippen(eingabe(m, "KontoNr"), QStringLiteral("4010"));
    // The changed key raises a question before anything is written, and Yes lets the change go
    // through to the referring tables.
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Journal WHERE Gegenkonto = '4010'")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Buchungsvorlagen WHERE Gegenkonto = '4010'")), 1);
    // The account has two opening balance rows, and both must carry the new number; a single one
    // left behind would still belong to 4000.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Kontenwerte WHERE KontoNr = '4010'")), 2);
    EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("4010"));

    // Delete with its key in the list: the new account goes after the question.
    m.zeileSetzen(zeileVon(m, QStringLiteral("4100")));
    // The renumbering has left its question in the record. Without clearing it, value(0) below
    // would be that older text and not the question about deleting.
    antworten->clear();
    antworten->antworten = {ui::vbYes};
    QTest::keyClick(m.liste(), Qt::Key_Delete);
    EXPECT_EQ(antworten->texte().value(0), QStringLiteral("Möchten Sie das folgende Konto wirklich löschen?\r\rKonto: 4100   Bezeichnung: Strom"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '4100'")), 0);
    // Four accounts at the start, one added and one deleted; the renumbering changed a row and
    // added none.
    EXPECT_EQ(m.zeilenAnzahl(), 4);
    foto(m, QStringLiteral("konten"));
}

// The page shows one year at a time, and its heading, the opening balance input and the sums must
// move together when the year changes. The second half checks what happens to a balance that was
// typed but not yet saved when the user leaves its year.
TEST_F(StammMaskeTest, AccountYearValuesFollowTheYearButtonsAndTheTypedOpeningBalance)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    auto* tabs = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&2-Jahreswerte 2020"));
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_0"));
    // The row count is asserted before any cell is read, because item() gives a null pointer for a
    // cell that does not exist, and the next line uses the result directly.
    ASSERT_EQ(grid->rowCount(), 14);
    EXPECT_EQ(grid->item(12, 1)->text(), QStringLiteral("120,00"));   // opening 20 and the net 100 of the booking
    tabs->setCurrentIndex(1);
    // Command1_0 steps one year back and Command1_1 one year forward; the window starts in 2020,
    // so this click leads to 2019.
    QTest::mouseClick(m.findChild<QPushButton*>(QStringLiteral("Command1_0")), Qt::LeftButton);
    EXPECT_EQ(m.wertejahr(), 2019);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&2-Jahreswerte 2019"));
    // The input shows the debit balance of the year on display: 10,00 for 2019, where 2020 had 20.
    EXPECT_EQ(m.findChild<ui::TDBNumber*>(QStringLiteral("ABWert_0"))->editFeld()->text(), QStringLiteral("10,00"));

    // Typed in an edit, the balance goes into the year it was typed for before the year moves.
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    auto* ab = m.findChild<ui::TDBNumber*>(QStringLiteral("ABWert_0"))->editFeld();
    tippen(ab, QStringLiteral("55"));
    // The sums are worked out again while the user types, before the input is left or anything is
    // stored. No booking falls into 2019, so the typed 55 alone gives 55,00.
    EXPECT_EQ(grid->item(12, 1)->text(), QStringLiteral("55,00"));
    QTest::mouseClick(m.findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
    EXPECT_EQ(m.wertejahr(), 2020);
    // Read while the account is still open for the change: stepping from 2019 to 2020 has itself
    // written the 55 to the 2019 row. The query stands before the Esc, so the value cannot come
    // from a later save.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT ABSoll FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2019"))),
              vb::Currency::fromDouble(55));
    QTest::keyClick(&m, Qt::Key_Escape);
    EXPECT_FALSE(m.eingabemodus());
    foto(m, QStringLiteral("konten_jahreswerte"));
}

// An opening balance of eight and nine digits typed on the year values' page at the size a main
// window of 1024 x 703 gives the window: the sums show whole, never their first digits with "…".
TEST_F(StammMaskeTest, TheYearValuesShowLargeSumsWhole)
{
    // The size is set by hand and not through zeigen, whose larger 1100 x 760 would give the
    // columns more room than the case to be checked.
    StammMaske m(stamm::ArtKonten);
    m.resize(1024, 587);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    // The page is brought to the front first, so that its columns are laid out at their real width
    // before the amounts are measured.
    QTableWidget* grid = jahreswerteZeigen(m);
    ASSERT_TRUE(grid);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // One amount has a sign and eight digits, the other nine digits; the second grows past a
    // thousand million once the year's booking of 100 is added to it.
    for (const char* ab : {"-98765432,10", "999999999,99"}) {
        SCOPED_TRACE(ab);
        tippen(m.findChild<ui::TDBNumber*>(QStringLiteral("ABWert_0"))->editFeld(), QString::fromUtf8(ab));
        // Lets the pending layout and paint work run, so the widths measured below belong to the
        // new sums.
        QApplication::processEvents();
        // Guards against a check that passes for nothing: with the old 120,00 still in the cell no
        // amount would be cut. The first sum, -98765432,10 plus 100, has 12 characters without
        // grouping points and 14 with them, so 13 is reached only in the grouped form.
        ASSERT_GE(grid->item(12, 1)->text().size(), 13);
        // Compared with an empty list, so that a failure prints the amounts that were cut.
        EXPECT_EQ(fensterpruefung::abgeschnitteneBetraege(&m), QStringList());
    }
    QTest::keyClick(&m, Qt::Key_Escape);
}

// Twelve schedule rows made, cancelled, made again and saved: twelve rows.
TEST_F(StammMaskeTest, TemplateScheduleRowsAreWrittenOnlyWithTheTemplate)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("2")));
    auto* knopf = m.findChild<QPushButton*>(QStringLiteral("Command1_4"));
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    // While browsing, the button that makes the twelve rows is locked; it can be clicked only once
    // the template is open for a change.
    EXPECT_FALSE(knopf->isEnabled());
    for (int runde = 0; runde < 2; ++runde) {
        QTest::keyClick(m.liste(), Qt::Key_Return);
        ASSERT_TRUE(m.eingabemodus());
        m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
        // Two answers, because the button is clicked twice and the second click meets rows that
        // are already there.
        antworten->antworten = {ui::vbYes, ui::vbYes};
        QTest::mouseClick(knopf, Qt::LeftButton);
        QTest::mouseClick(knopf, Qt::LeftButton);
        // The second click replaces the rows of the first. Had it added to them, there would be 24
        // and the new-row line, 25 in all.
        EXPECT_EQ(grid->rowCount(), 13);   // twelve and the line for a new row
        if (runde == 0) {
            QTest::keyClick(&m, Qt::Key_Escape);
            EXPECT_FALSE(m.eingabemodus());
            EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 0);
            // With the change cancelled the new-row line goes as well, so the grid is empty and
            // not down to one line.
            EXPECT_EQ(grid->rowCount(), 0);
        }
    }
    // The template is still open from the second round, so this F9 saves; had the round ended it,
    // the key would start a new template.
    QTest::keyClick(&m, Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 12);
    // Twelve and no longer thirteen, as the line for a new row is shown only during a change.
    EXPECT_EQ(grid->rowCount(), 12);
    foto(m, QStringLiteral("vorlagen"));
}

// Follows the chain from contra account to VAT account to rate to amounts: choosing the first sets
// the second, and a gross amount typed afterwards is split with the rate that came with it.
TEST_F(StammMaskeTest, TemplateAmountsFollowTheVatAccountOfTheContraAccount)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    auto* gegen = qobject_cast<QComboBox*>(m.feld(QStringLiteral("Gegenkonto")));
    gegen->setFocus();
    // The template already stands on 4000, and choosing the same entry again would change nothing.
    // Going away and back makes the choice a real change, which is what brings in the VAT account.
    QTest::keyClick(gegen, Qt::Key_Up);   // to another account and back: 4000 brings 1576 at 19 %
    QTest::keyClick(gegen, Qt::Key_Down);
    // The account number is the entry's data; the text shown in the box may hold more than the
    // number.
    EXPECT_EQ(gegen->currentData().toString(), QStringLiteral("4000"));
    EXPECT_EQ(qobject_cast<QComboBox*>(m.feld(QStringLiteral("UStKonto")))->currentData().toString(), QStringLiteral("1576"));
    // Gross 119 at 19 % is 119 / 1.19 = 100 net, which leaves 19 for the tax.
    tippen(eingabe(m, "Brutto"), QStringLiteral("119"));
    EXPECT_EQ(eingabe(m, "UStBetrag")->text(), QStringLiteral("19,00"));
    EXPECT_EQ(eingabe(m, "Netto")->text(), QStringLiteral("100,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    // The split must reach the table too: net amount and VAT account were never typed, so only the
    // window can have filled them.
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Netto FROM Buchungsvorlagen WHERE Nr = 1"))), vb::Currency::fromDouble(100));
    EXPECT_EQ(wert(QStringLiteral("SELECT UStKonto FROM Buchungsvorlagen WHERE Nr = 1")).toString(), QStringLiteral("1576"));
}

// A new template's amounts and tax rate write their decimals with a comma, in the input that has
// the focus and in the others, and after a rate comes from the VAT account.
TEST_F(StammMaskeTest, ANewTemplatesAmountsAndRateShowTheDecimalComma)
{
    // Runs one input after the other through its two forms, with and without the focus. An amount
    // looks the same in both, whereas the rate drops its percent sign and closing zeros while it
    // is being edited.
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    QLineEdit* brutto = eingabe(m, "Brutto");
    QLineEdit* satz = eingabe(m, "UStProzent");
    EXPECT_EQ(brutto->text(), QStringLiteral("0,00"));
    QTest::mouseClick(brutto, Qt::LeftButton);
    ASSERT_TRUE(brutto->hasFocus());
    // Gaining the focus must not rewrite the amount: it reads 0,00 before and after the click.
    EXPECT_EQ(brutto->text(), QStringLiteral("0,00"));
    EXPECT_EQ(eingabe(m, "Netto")->text(), QStringLiteral("0,00"));

    auto* ust = qobject_cast<QComboBox*>(m.feld(QStringLiteral("UStKonto")));
    ASSERT_NE(ust, nullptr);
    ust->setFocus();
    // Steps down until the entry with 1576 is reached. The number of entries bounds the loop, so a
    // missing account ends in the failed assertion below and not in an endless loop.
    for (int i = 0; i < ust->count() && ust->currentData().toString() != u"1576"; ++i) QTest::keyClick(ust, Qt::Key_Down);
    ASSERT_EQ(ust->currentData().toString(), QStringLiteral("1576"));
    // The rate was taken from the chosen account and is shown in its full form, because the focus
    // is still in the VAT account box.
    EXPECT_EQ(satz->text(), QStringLiteral("19,00 %"));
    QTest::mouseClick(satz, Qt::LeftButton);
    ASSERT_TRUE(satz->hasFocus());
    // The same 19 in its editing form: no percent sign and no empty decimals for the user to type
    // around.
    EXPECT_EQ(satz->text(), QStringLiteral("19"));
    satz->selectAll();
    QTest::keyClicks(satz, QStringLiteral("16,5"));
    // The click into the gross input takes the focus from the rate, and that makes the typed 16,5
    // appear as 16,50 %.
    QTest::mouseClick(brutto, Qt::LeftButton);
    EXPECT_EQ(satz->text(), QStringLiteral("16,50 %"));
    brutto->selectAll();
    // Gross 116,5 at 16,5 % is 116.5 / 1.165 = 100 net and 16,50 tax, so the amounts use the rate
    // typed by hand and not the 19 of the account.
    QTest::keyClicks(brutto, QStringLiteral("116,5"));
    QTest::mouseClick(satz, Qt::LeftButton);
    EXPECT_EQ(satz->text(), QStringLiteral("16,5"));
    EXPECT_EQ(brutto->text(), QStringLiteral("116,50"));
    EXPECT_EQ(eingabe(m, "UStBetrag")->text(), QStringLiteral("16,50"));
    EXPECT_EQ(eingabe(m, "Netto")->text(), QStringLiteral("100,00"));
    // Gives the new template up; nothing of it is to be stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// F8 on a new template's gross amount showing 0,00: the figures typed replace it, and the sum is
// what is stored.
TEST_F(StammMaskeTest, ANewTemplatesGrossTypedIntoTheCalculatorIsStored)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_F9);
    ASSERT_TRUE(m.eingabemodus());
    // The text serves as the mark by which the stored row is found at the end, as the number given
    // to the new template is not known here.
    tippen(eingabe(m, "Buchungstext"), QStringLiteral("Rechner"));
    auto* brutto = qobject_cast<ui::TDBNumber*>(m.feld(QStringLiteral("Brutto")));
    QTest::mouseClick(brutto->editFeld(), Qt::LeftButton);
    // The starting point matters: the calculator must drop a shown 0,00 and not append the digits
    // to it.
    ASSERT_EQ(brutto->editFeld()->text(), QStringLiteral("0,00"));
    QTest::keyClick(brutto->editFeld(), Qt::Key_F8);
    auto* rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The keys below go to the focused line, so it has to be the calculator's own and not still
    // the amount input.
    ASSERT_TRUE(rechnung && brutto->rechner()->isAncestorOf(rechnung));
    QTest::keyClicks(rechnung, QStringLiteral("119"));
    // Enter closes the sum and hands the result to the amount input, which shows it in its usual
    // form.
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_EQ(brutto->editFeld()->text(), QStringLiteral("119,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(alsGeld(wert(QStringLiteral("SELECT Brutto FROM Buchungsvorlagen WHERE Buchungstext = 'Rechner'"))),
              vb::Currency::fromDouble(119));
}

// Walks through the first use of the bank code list, when no bank database has been chosen yet:
// the window asks, lets the user pick the file, opens the list on it and fills the fields from the
// chosen record. File dialog and search list are replaced by functions, so no window has to be
// operated.
TEST_F(StammMaskeTest, PersonAccountTakesItsBankFromTheBankCodeList)
{
    const QString pfad = ordner.file(QStringLiteral("QXDTA.MDB"));
    {
        // A small database with the one table and the two columns the list needs. It is closed
        // again before the window opens the same file.
        db::Database d = db::workspace().CreateDatabase(pfad);
        d.Execute(QStringLiteral("CREATE TABLE Bankverbindung (BLZ TEXT(8), Bank TEXT(50))"), db::dbFailOnError);
        d.Execute(QStringLiteral("INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('37010050', 'Postbank Köln')"), db::dbFailOnError);
        d.Close();
    }
    int gewaehlt = 0;
    // Stands in for the search list: it counts its calls, checks the column searched and answers
    // with the bookmark of the first record, as a user choosing that row would.
    gridkit::dienste().suchliste = [&](const gridkit::SuchlisteAufruf& a) -> QVariant {
        ++gewaehlt;
        EXPECT_EQ(a.SuchFeld, QStringLiteral("BLZ"));
        a.RecSet->MoveFirst();
        return a.RecSet->Bookmark();
    };
    // Stands in for the file dialog and always returns the database made above; the title shows
    // that it was asked for the right purpose.
    stamm::setDateiAuswahl([&](QWidget*, const QString& titel, const QString&, const QString&) {
        EXPECT_EQ(titel, QStringLiteral("Suchliste Bankverbindungen einstellen"));
        return pfad;
    });
    StammMaske m(stamm::ArtPersonenkonten);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // The arrow button is a child of the bank code field, which is why it is looked up inside that
    // field and not in the window.
    auto* knopf = m.feld(QStringLiteral("BankBLZ"))->findChild<QToolButton*>(QStringLiteral("BLZListe"));
    // No to the question ends it there: the list must not open, so its counter stays at zero.
    antworten->antworten = {ui::vbNo};
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(gewaehlt, 0);
    EXPECT_EQ(antworten->meldungen.front().titel, QStringLiteral("QX-DTA-Verbindung"));
    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(gewaehlt, 1);
    // One choice fills two inputs: the code, which was searched, and the bank's name from the same
    // record.
    EXPECT_EQ(eingabe(m, "BankBLZ")->text(), QStringLiteral("37010050"));
    EXPECT_EQ(eingabe(m, "BankName")->text(), QStringLiteral("Postbank Köln"));
    // The chosen path is kept in the settings, under the name that later lookups read.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("QX-DTA-Datenbank")), pfad);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(wert(QStringLiteral("SELECT BankName FROM Personenkonten WHERE OPKontoNr = '10001'")).toString(), QStringLiteral("Postbank Köln"));
    foto(m, QStringLiteral("personenkonten"));
    // Both replacements are kept outside the window and refer to variables of this test, so they
    // are taken back before those variables go.
    gridkit::dienste().suchliste = {};
    stamm::setDateiAuswahl({});
}

// The bank code list's arrow is part of the bank code field: Enter and Tab go on to the account
// number, as from any other field.
TEST_F(StammMaskeTest, EnterAndTabInTheBankCodeGoOnToTheAccountNumber)
{
    StammMaske m(stamm::ArtPersonenkonten);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // Both keys are tried from the same start: the focus is put back into the bank code for each,
    // since the first key has moved it on.
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(taste);
        QWidget* blz = m.feld(QStringLiteral("BankBLZ"));
        blz->setFocus();
        QTest::keyClick(blz, taste);
        // Compared with the account number field itself, so a stop on the arrow button in between
        // fails here.
        EXPECT_EQ(QApplication::focusWidget(), m.feld(QStringLiteral("BankKontoNr")));
    }
}

// Page 1 of the person accounts shows every input whole at the size a work window gets in the
// main window, down to the bank and payment fields.
TEST_F(StammMaskeTest, PersonAccountPageOneShowsEveryInputAtTheWindowsSize)
{
    StammMaske m(stamm::ArtPersonenkonten);
    m.resize(1000, 640);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    const char* felder[] = {"OPKontoNr", "Suchname", "Adresse1", "Adresse5", "Email", "Ansprechpartner", "Mieter", "Behörde",
                            "UStAusweisung", "Mahnsperre", "Mahnstufe", "BankBLZ", "BankKontoNr", "BankEmpfaenger", "BankName",
                            "Zahlungsart"};
    for (const char* name : felder) {
        QWidget* w = m.feld(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        // isVisible() stays true for a widget that its parent cuts off. The visible region does
        // not: only when it covers the whole rectangle is the input shown entirely.
        EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << name;
    }
    // The list beside it shows the account numbers whole.
    QTableView* liste = m.liste()->ansicht();
    // For the first row the text's width plus 6 pixels must fit into its column; hidden columns
    // are passed over.
    for (int s = 0; s < liste->model()->columnCount(); ++s) {
        if (liste->isColumnHidden(s)) continue;
        const QString t = liste->model()->index(0, s).data().toString();
        EXPECT_LE(liste->fontMetrics().horizontalAdvance(t) + 6, liste->columnWidth(s)) << t.toStdString();
    }
    // The button for the account type is found by its object name; it is not among the names asked
    // for through feld.
    QWidget* art = m.findChild<QWidget*>(QStringLiteral("OPKontoArt0"));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->visibleRegion().boundingRect(), art->rect());
    foto(m, QStringLiteral("personenkonten_seite1"));
}

// The list beside the record opens at its first column with every column in its room: the
// person accounts' names beside the numbers, the open items' numbers from their first character.
TEST_F(StammMaskeTest, ListBesideTheRecordShowsItsColumnsFromTheFirst)
{
    // Both kinds have columns of quite different content, and the same rule is checked for each:
    // no sideways scrolling, no column wider than the list, and at least two columns beginning
    // inside it.
    for (int art : {stamm::ArtPersonenkonten, stamm::ArtOPVorgang}) {
        SCOPED_TRACE(art);
        StammMaske m(art);
        zeigen(m);
        // The columns get their final widths after the window is shown, so the event loop runs
        // briefly before they are measured.
        QTest::qWait(20);
        QTableView* liste = m.liste()->ansicht();
        ASSERT_GT(liste->model()->rowCount(), 0);
        EXPECT_EQ(liste->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(fensterpruefung::ziffernAusserSicht(&m), QStringList());
        int gezeigt = 0;
        for (int s = 0; s < liste->model()->columnCount(); ++s) {
            if (liste->isColumnHidden(s)) continue;
            EXPECT_LE(liste->columnWidth(s), liste->viewport()->width()) << liste->model()->headerData(s, Qt::Horizontal).toString().toStdString();
            // A column counts as shown when its left edge lies inside the viewport, even if its
            // end is cut.
            if (liste->columnViewportPosition(s) < liste->viewport()->width()) ++gezeigt;
        }
        EXPECT_GE(gezeigt, 2);
    }
}

// Without the setting OPVorgangEdit the window only displays open items. The lock is checked at
// the tools and at the Enter key, because Enter in the list starts a change for other kinds.
TEST_F(StammMaskeTest, OpenItemsAreShownWithTheirNamesAndStayLockedWithoutTheSetting)
{
    StammMaske m(stamm::ArtOPVorgang);
    zeigen(m);
    EXPECT_EQ(m.findChild<QLabel*>(QStringLiteral("OPInfo_0"))->text(), QStringLiteral("10001 Meier"));
    // An account without a name to show is marked by this text and not by an empty label.
    EXPECT_EQ(m.findChild<QLabel*>(QStringLiteral("OPInfo_1"))->text(), QStringLiteral("<fehlt>"));
    EXPECT_FALSE(m.tool(QStringLiteral("Neu"))->Enabled);
    EXPECT_FALSE(m.tool(QStringLiteral("Ändern"))->Enabled);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    EXPECT_FALSE(m.eingabemodus());
    foto(m, QStringLiteral("opvorgang"));
}

TEST_F(StammMaskeTest, ClientRecordRefusesAStartMonthOutsideTheYearAndRunsWithTheSavedOne)
{
    // The window edits the client's own record, so there has to be one before it opens.
    ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus Nord', 2020)"));
    StammMaske m(stamm::ArtMandant);
    zeigen(m);
    // There is just this one record: the list stays hidden, and the keys go to the window itself.
    EXPECT_FALSE(m.liste()->isVisible());
    // For this kind the tool does not exist at all, unlike for accounts, where it exists and is
    // merely hidden during an entry.
    EXPECT_EQ(m.tool(QStringLiteral("Löschen")), nullptr);
    EXPECT_FALSE(m.tool(QStringLiteral("Neu"))->Enabled);
    QTest::keyClick(&m, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString() << m.tool(QStringLiteral("Ändern"))->Enabled;
    // "Neu" was locked while browsing, as no second client record can be added, but during a
    // change the same tool saves and must be usable.
    EXPECT_TRUE(m.tool(QStringLiteral("Neu"))->Enabled);
    // Clicked near the left edge, where the box of a check field lies; its middle may fall beside
    // box and text when the field is wide.
    QTest::mouseClick(m.feld(QStringLiteral("AbweichendesGeschäftsjahr")), Qt::LeftButton, {}, QPoint(5, 5));
    tippen(eingabe(m, "AbweichenderMonat"), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    // Month 1 is refused: the record stays open, the reason is given, and the focus returns to the
    // month so that it can be typed again at once.
    EXPECT_TRUE(m.eingabemodus());
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Der Startmonat eines abweichenden Geschäftsjahres")));
    EXPECT_EQ(QApplication::focusWidget(), m.feld(QStringLiteral("AbweichenderMonat")));
    tippen(eingabe(m, "AbweichenderMonat"), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    // The saved month must also reach the client data in memory, with which the rest of the
    // program works, and not just the table.
    EXPECT_EQ(mandant().GeschaeftsjahrStartmonat, 4);
    EXPECT_EQ(wert(QStringLiteral("SELECT AbweichenderMonat FROM Mandant")).toInt(), 4);
    foto(m, QStringLiteral("mandant"));
}

TEST_F(StammMaskeTest, PersonAccountIsCopiedFromThePopUpWithANewKeyAndCounter)
{
    QStringList gezeigt;
    // Stands in for the pop-up menu: it keeps the entries offered and answers as if the ninth had
    // been chosen. The answer counts from 1 and the list from 0, so entry 9 is gezeigt[8].
    gridkit::dienste().popupAuswahl = [&](const QStringList& eintraege, bool, QWidget*, const QString&, int, int, int) {
        gezeigt = eintraege;
        return 9;   // "Neuen Datensatz kopieren"
    };
    StammMaske m(stamm::ArtPersonenkonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("10001")));
    auto* tabs = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"));
    // The signal is sent directly, since only the way from the menu to the copy matters here and
    // not the click that opens the menu.
    emit tabs->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(gezeigt.value(8), QStringLiteral("Neuen Datensatz kopieren;Neu;"));
    ASSERT_TRUE(m.neueingabe());
    // The copy must arrive with a number of its own, proposed by the window; the name is taken
    // over from the person copied.
    const QString neu = eingabe(m, "OPKontoNr")->text();
    EXPECT_NE(neu, QStringLiteral("10001"));
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Meier"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personenkonten WHERE Suchname = 'Meier'")), 2);
    // Two persons and the copy give three different address numbers. Had the copy kept the number
    // of its source, there would be only two. The inner SELECT DISTINCT is needed because the
    // database's Count takes no DISTINCT.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT AdressNr FROM Personenkonten)")), 3);
    gridkit::dienste().popupAuswahl = {};
}

// Closing offers to save, but a changed key would also have to be carried into the referring
// tables. Even after a Yes the window therefore answers with a second message and stores nothing.
TEST_F(StammMaskeTest, ClosingWhileAKeyIsChangedWritesNothing)
{
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        // The inner block ends the window's life before the tables are read, so a write made as
        // late as its destruction would be noticed too.
        m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
        QTest::keyClick(m.liste(), Qt::Key_Return);
        tippen(eingabe(m, "KontoNr"), QStringLiteral("4010"));
        antworten->antworten = {ui::vbYes};
        m.close();
        EXPECT_EQ(antworten->texte().value(0), QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"));
        EXPECT_TRUE(antworten->texte().value(1).startsWith(QStringLiteral("Beim Schließen des Fensters und gleichzeitiger Änderung der")));
    }
    // Neither half may have happened: no account with the new number, and the booking still on the
    // old one.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '4010'")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Journal WHERE Gegenkonto = '4000'")), 1);
}

TEST_F(StammMaskeTest, TemplateNumberMovesWithItsScheduleAndF5FindsARow)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));
    // Moves template 1 on to number 2. A template 2 exists already, and since a template 1 is
    // still found below, the two have changed places.
    werkzeugKlicken(m, QStringLiteral("Nr + 1"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Buchungstext FROM Buchungsvorlagen WHERE Nr = 2")).toString(), QStringLiteral("Reparatur"));
    // Template 2 had no schedule before, so these two rows are the ones that came along with the
    // moved template.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 2")), 2);
    // The current row follows the record to its new number and does not stay on the old one.
    EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("2"));

    // Stands in for the search list: it moves the recordset it was given and returns the bookmark,
    // which the window then has to follow in its own rows.
    gridkit::dienste().suchliste = [&](const gridkit::SuchlisteAufruf& a) -> QVariant {
        a.RecSet->FindFirst(QStringLiteral("Nr = 1"));
        return a.RecSet->Bookmark();
    };
    QTest::keyClick(m.liste(), Qt::Key_F5);
    EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("1"));
    gridkit::dienste().suchliste = {};
}

// The search list moves the window's own rows to the record chosen there: the record page shows it
// as after a click in the list, by the mouse or by a letter typed in the search list.
TEST_F(StammMaskeTest, TheRecordChosenInTheSearchListIsShown)
{
    // Both ways of choosing end with Enter in the search list and must have the same effect on the
    // window behind it.
    for (const bool getippt : {false, true}) {
        SCOPED_TRACE(getippt ? "Buchstabe" : "Klick");
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        const QString erstes = eingabe(m, "KontoNr")->text();
        QString gewaehlt;
        // Must be prepared before F5, since the search list keeps the key press busy until it
        // closes. The key chosen is kept in a variable, as the list is gone when the window is
        // checked.
        imFenster<gridkit::SuchlisteF5>([&](gridkit::SuchlisteF5* l) {
            QTableView* v = l->TDBGrid1->ansicht();
            // The last row is taken because it is surely not the one shown on opening, which would
            // make a missing move invisible.
            const int letzte = v->model()->rowCount() - 1;
            gewaehlt = v->model()->index(letzte, 0).data().toString();
            if (getippt) {
                // Typing one character is enough: the last account is 8400 and no other number
                // starts with 8.
                QTest::keyClicks(v, gewaehlt.left(1));
            } else {
                // The click goes to the viewport, because that is the widget which receives the
                // mouse in a table view.
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(letzte, 0)).center());
            }
            ASSERT_EQ(v->currentIndex().row(), letzte);
            QTest::keyClick(v, Qt::Key_Return);
        });
        QTest::keyClick(m.liste(), Qt::Key_F5);
        // Still empty if the search list never opened; the comparisons below would then say
        // nothing.
        ASSERT_FALSE(gewaehlt.isEmpty());
        ASSERT_NE(gewaehlt, erstes);
        // List and record page are checked separately: the row can move while the inputs still
        // show the former account.
        EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), gewaehlt);
        EXPECT_EQ(eingabe(m, "KontoNr")->text(), gewaehlt);
        EXPECT_EQ(eingabe(m, "Bezeichnung")->text(),
                  wert(QStringLiteral("SELECT Bezeichnung FROM Konten WHERE KontoNr = '%1'").arg(gewaehlt)).toString());
    }
}

TEST_F(StammMaskeTest, ClientYearsCanBeChangedOnlyWhileNoOtherWorkWindowIsOpen)
{
    ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus Nord', 2020)"));
    QMdiArea flaeche;
    // Created with new and without a later delete, because the area takes the window over together
    // with the frame it puts around it.
    auto* m = new StammMaske(stamm::ArtMandant);
    flaeche.addSubWindow(m);
    QMdiSubWindow* anderes = flaeche.addSubWindow(new QWidget);
    flaeche.resize(1200, 800);
    flaeche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flaeche));
    // First with the other window open, then with it closed. The same master data window serves
    // both rounds, so the lock must be decided anew at each start of a change and not once on
    // opening.
    for (bool offen : {true, false}) {
        SCOPED_TRACE(offen);
        if (!offen) anderes->close();
        // The window's parent is its frame in the area. It is activated again, as the other frame
        // was added last and closing it also moves the activation.
        flaeche.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m->parentWidget()));
        QTest::keyClick(m, Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(m->eingabemodus());
        EXPECT_EQ(m->feld(QStringLiteral("Buchungsjahr"))->isEnabled(), !offen);
        EXPECT_EQ(m->feld(QStringLiteral("AbweichenderMonat"))->isEnabled(), !offen);
        // The lock concerns the year fields alone; the rest of the record stays open to change
        // either way.
        EXPECT_TRUE(m->feld(QStringLiteral("Suchname"))->isEnabled());
        QTest::keyClick(m, Qt::Key_Escape);
        EXPECT_FALSE(m->eingabemodus());
    }
}

// Year values are kept under the account number, so another year cannot be shown while the number
// in the input differs from the stored one. The button asks first: No leaves number and year
// alone, Yes saves the account and then changes the year within the same change.
TEST_F(StammMaskeTest, YearButtonSavesAChangedAccountNumberFirstOrKeepsTheYear)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    QTest::keyClick(m.liste(), Qt::Key_Return);
    tippen(eingabe(m, "KontoNr"), QStringLiteral("4010"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    auto* zurueck = m.findChild<QPushButton*>(QStringLiteral("Command1_0"));
    // Answered No: the year stays at 2020 and the new number is not stored.
    antworten->antworten = {ui::vbNo};
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_TRUE(antworten->texte().value(0).startsWith(QStringLiteral("Die Konto-Nr wurde geändert!")));
    EXPECT_EQ(m.wertejahr(), 2020);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '4010'")), 0);
    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(m.wertejahr(), 2019);
    // The save in between does not end the change: the window remains open for input, now on
    // account 4010.
    EXPECT_TRUE(m.eingabemodus());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Journal WHERE Gegenkonto = '4010'")), 1);
    // The change goes on with the account held: another workstation cannot open it.
    {
        // A second connection to the same file plays the other workstation. Its Edit() must throw,
        // which shows that the account was locked again after the save in between.
        db::Database andere = db::workspace().OpenDatabase(datenbank().Name());
        db::Recordset r = andere.OpenRecordset(QStringLiteral("SELECT * FROM Konten WHERE KontoNr = '4010'"), db::dbOpenDynaset);
        EXPECT_THROW(r.Edit(), db::Fehler);
        andere.Close();
    }
    // Saved again without a further question: the key is the stored one now.
    antworten->clear();
    // The number in the input now equals the stored one, so the question about a changed key must
    // not come a second time.
    QTest::keyClick(&m, Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

TEST_F(StammMaskeTest, StatusBandNamesTheFocusedInput)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    m.feld(QStringLiteral("KontoNr"))->setFocus();
    // Enter leads from the number to the name, so this key press also produces the name's text in
    // the band.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    m.feld(QStringLiteral("Saldierung"))->setFocus();
    m.feld(QStringLiteral("UStProzent"))->setFocus();
    // All texts shown so far are searched and not just the last, because the focus has passed
    // through several fields by now.
    const QStringList texte = antworten->statusTexte;
    EXPECT_TRUE(texte.contains(QStringLiteral("Eingabefeld Konto-Nr")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Eingabefeld Bezeichnung")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Saldierung beim Jahreswechsel ein/aus")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Eingabe Umsatzsteuer-Prozentsatz für ein Vor-/Mehrwertsteuerkonto")));
}

// An account's opening balance inputs are not fields of its record; reached by Tab they name
// themselves in the status band as the record's inputs do.
TEST_F(StammMaskeTest, StatusBandNamesTheOpeningBalanceInputsReachedByTab)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    auto* soll = m.findChild<ui::TDBNumber*>(QStringLiteral("ABWert_0"));
    ASSERT_TRUE(soll);
    // From the input before it, as the user comes.
    soll->setFocus(Qt::TabFocusReason);
    // Steps back out of the first input. The loop below can then enter it with a real Tab, and the
    // assertion that follows makes sure the focus has left it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_FALSE(soll->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == soll);
    const struct {
        const char* name;
        const char* text;
    } faelle[] = {
        {"ABWert_0", "Eingabe Anfangsbestand Soll"},
        {"ABWert_1", "Eingabe Anfangsbestand Haben"},
        {"ABManuell", "AB-Wert als manuell auffassen (fixieren) ein/aus"},
    };
    // The table is in tab order: each Tab must land on the next entry, so a changed order fails as
    // well as a wrong text.
    for (const auto& f : faelle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* w = m.findChild<QWidget*>(QString::fromUtf8(f.name));
        // A number input may pass the focus to the edit line inside it, so a focused child counts
        // as the input itself.
        ASSERT_TRUE(w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget())) << f.name;
        EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QString::fromUtf8(f.text)) << f.name;
    }
}

// The opening balances are reached by their labels' access keys, Alt+S and Alt+H, for an account
// as for a person account, once the record is being changed.
TEST_F(StammMaskeTest, TheOpeningBalancesAreReachedByTheirAccessKeys)
{
    // The two kinds name their inputs differently, ABWert_0 and ABWert_1 for an account and ABSoll
    // and ABHaben for a person account, but share the same two keys.
    for (const auto art : {stamm::ArtKonten, stamm::ArtPersonenkonten}) {
        SCOPED_TRACE(int(art));
        StammMaske m(art);
        zeigen(m);
        m.zeileSetzen(0);
        QTest::keyClick(m.liste(), Qt::Key_Return);
        ASSERT_TRUE(m.eingabemodus());
        // The page has to be in front: an access key works only while its label is visible.
        m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
        const bool konten = art == stamm::ArtKonten;
        const struct {
            Qt::Key taste;
            const char* feld;
        } faelle[] = {{Qt::Key_S, konten ? "ABWert_0" : "ABSoll"}, {Qt::Key_H, konten ? "ABWert_1" : "ABHaben"}};
        for (const auto& f : faelle) {
            SCOPED_TRACE(f.feld);
            auto* w = m.findChild<QWidget*>(QString::fromUtf8(f.feld));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible() && w->isEnabled());
            QTest::keyClick(QApplication::focusWidget(), f.taste, Qt::AltModifier);
            // Waits up to two seconds for the focus, which may arrive only after the key press has
            // been handled.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w == QApplication::focusWidget() || w->isAncestorOf(QApplication::focusWidget()); }, 2000));
        }
    }
}

// The year page's buttons say their tooltips in the status band when they get the focus, by the
// mouse or by Tab.
TEST_F(StammMaskeTest, StatusBandNamesTheYearPagesButtons)
{
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    auto* zurueck = m.findChild<QPushButton*>(QStringLiteral("Command1_0"));
    auto* vor = m.findChild<QPushButton*>(QStringLiteral("Command1_1"));
    ASSERT_TRUE(zurueck && vor && zurueck->isVisible());
    // The click leaves the focus on the button, whose text then appears in the band; the Tab after
    // it does the same for the neighbouring button.
    QTest::mouseClick(zurueck, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), zurueck);
    EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QStringLiteral("Anzeigejahr um 1 Jahr vermindern"));
    QTest::keyClick(zurueck, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), vor);
    EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1), QStringLiteral("Anzeigejahr um 1 Jahr erhöhen"));
}

// A proposed number is selected when its field gets the focus, so typing replaces it.
TEST_F(StammMaskeTest, TypingReplacesTheProposedNumber)
{
    for (const auto art : {stamm::ArtKonten, stamm::ArtPersonenkonten}) {
        StammMaske m(art);
        zeigen(m);
        QTest::keyClick(&m, Qt::Key_F9);
        ASSERT_TRUE(m.neueingabe());
        // The key field has another name for each kind, and the name is also put into the failure
        // message.
        const char* feld = art == stamm::ArtKonten ? "KontoNr" : "OPKontoNr";
        QLineEdit* nr = eingabe(m, feld);
        ASSERT_EQ(QApplication::focusWidget(), nr);
        ASSERT_FALSE(nr->text().isEmpty());   // the proposal
        // Typed without selecting first, and so not through tippen: the digits replace the
        // proposal only if the field has selected its text by itself.
        QTest::keyClicks(nr, QStringLiteral("4020"));
        EXPECT_EQ(nr->text(), QStringLiteral("4020")) << feld;
        // Back into the field from the next one: the whole text again.
        QTest::keyClick(nr, Qt::Key_Return);
        // Leaves the field and comes back, as the selection must be made at every entry and not
        // just when the record opens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), nr);
        EXPECT_EQ(nr->selectedText(), QStringLiteral("4020"));
        m.close();
    }
}

// A person's chart, open-item split, dunning, letter and e-mail all start from the current person.
TEST_F(StammMaskeTest, PersonAccountHandsItsPersonToChartListsLetterAndMail)
{
    struct Grafik {
        QList<QList<QVariant>> werte;
        QString speicher, auswahl, titel;
        bool mitAuswahl = false;
    };
    QList<Grafik> grafiken;
    QList<std::tuple<int, QString, QString>> listen;
    stamm::Stammanbindung an;
    an.grafik = [&](const QList<QList<QVariant>>& w, const QString& s, bool m, const QString& a, const QString& t) {
        grafiken.append({w, s, a, t, m});
    };
    an.personenliste = [&](int nr, const QString& kto, const QString& info) { listen.append({nr, kto, info}); };
    // The connection belongs to the class and not to one window. It is set before the window is
    // made and taken back at the end, since its functions refer to variables of this test.
    stamm::StammMaske::setAnbindung(an);

    StammMaske m(stamm::ArtPersonenkonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("10001")));

    werkzeugKlicken(m, QStringLiteral("OPAufteilung"));
    werkzeugKlicken(m, QStringLiteral("OPMahn"));
    // The split is asked for again after the dunning, so the tool must work more than once in the
    // same window.
    werkzeugKlicken(m, QStringLiteral("OPAufteilung"));
    ASSERT_EQ(listen.size(), 3);
    // Split and dunning go through the same function and differ in the number passed; the person's
    // number and name are the same for both.
    EXPECT_EQ(listen[0], std::make_tuple(1105, QStringLiteral("10001"), QStringLiteral("Meier")));
    EXPECT_EQ(listen[1], std::make_tuple(1202, QStringLiteral("10001"), QStringLiteral("Meier")));

    // The chart: the categories are the months, the two series debit and credit.
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    auto* knopf = m.findChild<QPushButton*>(QStringLiteral("Command1_3"));
    ASSERT_TRUE(knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    ASSERT_EQ(grafiken.size(), 1);
    const Grafik& g = grafiken[0];
    EXPECT_EQ(g.titel, QStringLiteral("10001 Meier  Jahr:  2020"));
    EXPECT_EQ(g.speicher, m.windowTitle());
    EXPECT_TRUE(g.mitAuswahl);
    EXPECT_EQ(g.auswahl, QStringLiteral("Alle;Soll;Haben"));
    // Three rows of thirteen: the first holds the headings and the other two the series. Column 0
    // is the name of the row, so the months have the indices 1 to 12.
    ASSERT_EQ(g.werte.size(), 3);
    ASSERT_EQ(g.werte[0].size(), 13);
    EXPECT_EQ(g.werte[0][1].toString(), QStringLiteral("Januar"));
    EXPECT_EQ(g.werte[0][12].toString(), QStringLiteral("Dezember"));
    EXPECT_EQ(g.werte[1][0].toString(), QStringLiteral("Soll"));
    EXPECT_EQ(g.werte[2][0].toString(), QStringLiteral("Haben"));

    // The e-mail window starts on the person's stored address.
    ausfuehren(QStringLiteral("UPDATE Personenkonten SET Email = 'meier@example.org' WHERE OPKontoNr = '10001'"));
    // The address was written past the window, so the list is read again with this person as the
    // current one.
    m.listeErmitteln(QStringLiteral("10001"));
    QString adresse;
    // The address is read inside the handler, while the e-mail window exists; reject() then closes
    // it without sending.
    imFenster<berichte::EmailVersand>([&](berichte::EmailVersand* e) {
        adresse = e->MskText0->text();
        e->reject();
    });
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(0);
    QTest::mouseClick(m.findChild<QPushButton*>(QStringLiteral("Command1_5")), Qt::LeftButton);
    EXPECT_EQ(adresse, QStringLiteral("meier@example.org"));
    // Emptied between the two ways, since the second comparison would otherwise pass on the
    // address left from the first.
    adresse.clear();
    imFenster<berichte::EmailVersand>([&](berichte::EmailVersand* e) {
        adresse = e->MskText0->text();
        e->reject();
    });
    werkzeugKlicken(m, QStringLiteral("EMail"));
    EXPECT_EQ(adresse, QStringLiteral("meier@example.org"));

    // The letter: closed without printing nothing prints; with "Drucken" the letter print of
    // this person opens with the letter reports.
    {
        drucktest::Druckdialog dialog;
        // The print dialog is to cancel, because only its opening and its settings matter and
        // nothing need be printed.
        dialog.abbrechen = true;
        imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeugKlicken(*d, QStringLiteral("Schließen")); });
        werkzeugKlicken(m, QStringLiteral("OPBrief"));
        // Closing the letter window must not lead to printing, so the dialog has not been asked
        // for a report yet.
        EXPECT_TRUE(dialog.basisnamen.isEmpty());
        imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeugKlicken(*d, QStringLiteral("Drucken")); });
        werkzeugKlicken(m, QStringLiteral("OPBrief"));
        // One entry in total, from the second round alone: "Drucken" has opened the print dialog
        // once, for the letter reports.
        EXPECT_EQ(dialog.basisnamen, QStringList{QStringLiteral("OPBrf")});
        ASSERT_EQ(dialog.vorgefunden.size(), 1);
        EXPECT_TRUE(dialog.vorgefunden[0].AlleReportarten);
        EXPECT_EQ(dialog.vorgefunden[0].ProjektartVorgabe, 3);
    }

    // A person who is neither tenant nor owner has no split or dunning.
    m.zeileSetzen(zeileVon(m, QStringLiteral("10002")));
    // The tools are set again for every current row. This person loses two of them but keeps the
    // letter, which is open to anyone.
    EXPECT_FALSE(m.tool(QStringLiteral("OPAufteilung"))->Enabled);
    EXPECT_FALSE(m.tool(QStringLiteral("OPMahn"))->Enabled);
    EXPECT_TRUE(m.tool(QStringLiteral("OPBrief"))->Enabled);
    stamm::StammMaske::setAnbindung({});
}

TEST_F(StammMaskeTest, AccountChartIsOfferedWhileBrowsingOnly)
{
    QList<QString> titel;
    QList<QList<QVariant>> werte;
    stamm::Stammanbindung an;
    // Keeps title and values only; the other arguments are checked for the person account.
    an.grafik = [&](const QList<QList<QVariant>>& w, const QString&, bool, const QString&, const QString& t) {
        titel << t;
        werte = w;
    };
    stamm::StammMaske::setAnbindung(an);
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("4000")));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    auto* knopf = m.findChild<QPushButton*>(QStringLiteral("Command1_3"));
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(titel, QStringList{QStringLiteral("4000 Reparaturen  Jahr:  2020")});
    // The repair of 5 March 2020 (net 100 on the expense account's debit side) is March's only
    // value; the opening balance is no month.
    ASSERT_EQ(werte.size(), 3);
    // Goes through both series and twelve months, 24 values. Only debit in March (r = 1, mon = 3)
    // is 100; the others must be zero, so an opening balance of 20 slipping into a month is
    // noticed.
    for (int r = 1; r <= 2; ++r)
        for (int mon = 1; mon <= 12; ++mon)
            EXPECT_EQ(werte[r][mon].value<vb::Currency>(), vb::Currency::fromInt(r == 1 && mon == 3 ? 100 : 0)) << r << ' ' << mon;
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // During a change the typed values may differ from the stored ones, and the chart is locked
    // until the change ends.
    EXPECT_FALSE(knopf->isEnabled());
    QTest::keyClick(&m, Qt::Key_Escape);
    EXPECT_TRUE(knopf->isEnabled());
    stamm::StammMaske::setAnbindung({});
    // A window made while no chart function is connected offers no chart, even when just browsing.
    StammMaske ohne(stamm::ArtKonten);
    EXPECT_FALSE(ohne.findChild<QPushButton*>(QStringLiteral("Command1_3"))->isEnabled());
}

TEST_F(StammMaskeTest, FocusedInputIsYellowWhenTheOptionIsOn)
{
    // A reference to the program's own option, not a copy: the assignments below act on the open
    // window at once, and the former value is put back at the end.
    auto& option = programm().ProgrammOptionen.EingabefelderHervorheben;
    const bool vorher = option;
    option = true;
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    m.feld(QStringLiteral("KontoNr"))->setFocus();
    const QColor gelb(255, 255, 0);
    // The colour is read from the field's palette as its background for input, and so without
    // judging pixels.
    EXPECT_EQ(m.feld(QStringLiteral("KontoNr"))->palette().color(QPalette::Base), gelb);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m.feld(QStringLiteral("Bezeichnung"))->palette().color(QPalette::Base), gelb);
    // The colour must move with the focus: the field just left has its usual background again.
    EXPECT_NE(m.feld(QStringLiteral("KontoNr"))->palette().color(QPalette::Base), gelb);
    option = false;
    // The option is read at every change of focus, so switching it off takes effect without
    // opening the window anew.
    m.feld(QStringLiteral("KontoNr"))->setFocus();
    EXPECT_NE(m.feld(QStringLiteral("KontoNr"))->palette().color(QPalette::Base), gelb);
    option = vorher;
}

// The list is the grid framework's: a click on a heading sorts and is kept in the saved layout,
// the filter bar narrows the list, and the print follows both.
TEST_F(StammMaskeTest, ListSortsByHeadingFiltersByItsBarAndKeepsTheLayout)
{
    const QString programmOrdner = programm().ProgrammVerzeichnis;
    // The saved list layout goes into the program folder. Pointing it at the test's own folder
    // keeps the real one unchanged and gives a start without any saved order.
    programm().ProgrammVerzeichnis = ordner.path() + u'/';
    // The keys in the order the list shows them, which makes sorting and filtering visible in a
    // single comparison.
    auto reihe = [](StammMaske& m) {
        QStringList r;
        for (int z = 0; z < m.zeilenAnzahl(); ++z) r << m.zeilenSchluessel(z);
        return r;
    };
    auto kopfKlicken = [](StammMaske& m, const QString& feld) {
        ui::TDBGrid* g = m.liste();
        QHeaderView* k = g->kopf();
        // The column is looked up by its field name, so the click still hits the right heading
        // when columns are arranged differently.
        const int spalte = g->Columns().Item(feld)->ColIndex();
        // Five pixels inside the heading's left edge: far enough from the border not to be taken
        // for a change of width.
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(spalte) + 5, 5));
        QTest::qWait(10);
    };
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        EXPECT_EQ(reihe(m), (QStringList{"1200", "1576", "4000", "8400"}));
        EXPECT_TRUE(m.liste()->FilterBar());
        kopfKlicken(m, QStringLiteral("Bezeichnung"));
        EXPECT_EQ(reihe(m), (QStringList{"1200", "8400", "4000", "1576"}));   // Bank, Erlöse, Reparaturen, Vorsteuer
        kopfKlicken(m, QStringLiteral("Bezeichnung"));
        // The second click on the same heading turns the order round: exactly the former row read
        // backwards.
        EXPECT_EQ(reihe(m), (QStringList{"1576", "4000", "8400", "1200"}));
        EXPECT_EQ(m.liste()->Columns().Item(QStringLiteral("Bezeichnung"))->HeadingStyle, QStringLiteral("Absteigend"));

        // The filter bar: "Re" under the name leaves the repairs; the record shown follows.
        QLineEdit* e = m.liste()->filterFeld(m.liste()->Columns().Item(QStringLiteral("Bezeichnung"))->ColIndex());
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Re"));
        QTest::qWait(30);
        EXPECT_EQ(reihe(m), QStringList{"4000"});
        // The account shown before may have been filtered out, so the record page has to move to
        // the one row that is left.
        EXPECT_EQ(eingabe(m, "KontoNr")->text(), QStringLiteral("4000"));
        foto(m, QStringLiteral("konten_filter"));
        // Enter in the filter bar does not open the record for editing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(m.eingabemodus());
        // The filter is emptied by keys in its own input. Del must act on the text there and not
        // reach the list, where it would ask to delete an account.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::qWait(30);
        EXPECT_EQ(m.zeilenAnzahl(), 4);
    }
    // Opened again, the list comes in the saved order.
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    // The descending order of the last click is back, and with four rows, so no filter came along
    // with it.
    EXPECT_EQ(reihe(m), (QStringList{"1576", "4000", "8400", "1200"}));
    programm().ProgrammVerzeichnis = programmOrdner;
}

// A month typed into an open schedule cell is saved with the template by F9; only Del with Shift,
// Ctrl or Alt deletes a schedule row, the keypad's Del (NumLock off) none.
TEST_F(StammMaskeTest, ScheduleSavesAnOpenCellWithF9AndDeletesOnlyOnDelWithAModifier)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));   // schedule 1 January and 15 July
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    // Clicks a cell and returns its editor, which holds the focus while editing. The result is
    // null when no edit line opened, so callers check it first.
    auto zelle = [&](int z, int s) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(z, s)).center());
        QTest::qWait(10);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    };
    // Enter has to reach the list, and after a save the focus may still be in the schedule; hence
    // the focus is set first.
    auto bearbeiten = [&] {
        m.liste()->setFocus();
        QTest::keyClick(m.liste(), Qt::Key_Return);
        return m.eingabemodus();
    };
    const QString plan = QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1");
    ASSERT_TRUE(bearbeiten());
    QLineEdit* editor = zelle(1, 0);
    ASSERT_TRUE(editor && grid->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("8"));
    // Sent to the cell's editor while it is open: the 8 has not been confirmed by Enter or Tab,
    // and saving must take it along.
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    // The day is part of the condition, so it is the 15 July row that became August and not a new
    // row.
    EXPECT_EQ(anzahl(plan + QStringLiteral(" AND Monat = 8 AND Tag = 15")), 1);

    ASSERT_TRUE(bearbeiten());
    editor = zelle(0, 0);
    ASSERT_NE(editor, nullptr);
    // Esc in the editor closes the editor alone and the template stays open for the change, so the
    // next keys go to the grid itself.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_F9);
    // Counted after saving: neither the keypad's Del nor the plain one has removed a row, though
    // the template was being changed.
    EXPECT_EQ(anzahl(plan), 2);
    ASSERT_TRUE(bearbeiten());
    QTest::keyClick(zelle(0, 0), Qt::Key_Escape);
    // The keypad flag does no harm once Shift is held. The cursor is on row 0, so January goes and
    // the August row remains.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(anzahl(plan), 1);
    EXPECT_EQ(anzahl(plan + QStringLiteral(" AND Monat = 8")), 1);
}

// A plain Del takes the schedule rows selected by their row selectors, and only while the template
// is edited; Shift+Del with several selected takes the current row alone.
TEST_F(StammMaskeTest, SchedulePlainDelTakesTheRowsSelectedByTheirRowSelectors)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));   // schedule 1 January and 15 July
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    QHeaderView* kopf = grid->verticalHeader();
    ASSERT_TRUE(kopf->isVisible());
    // Clicks the middle of a row's selector in the vertical heading; with Ctrl passed in, the row
    // is added to those already chosen.
    auto waehlen = [&](int z, Qt::KeyboardModifiers mod = {}) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, mod, QPoint(kopf->width() / 2, kopf->sectionViewportPosition(z) + kopf->sectionSize(z) / 2));
        QTest::qWait(10);
    };
    auto bearbeiten = [&] {
        m.liste()->setFocus();
        QTest::keyClick(m.liste(), Qt::Key_Return);
        return m.eingabemodus();
    };
    const QString plan = QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1");

    // Browsing: the grid deletes nothing.
    waehlen(1);
    // A row is selected and the key pressed, yet outside a change the grid must keep both rows.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->rowCount(), 2);

    // The keys go where the user's keys go: choosing rows opens no cell's editor.
    ASSERT_TRUE(bearbeiten());
    waehlen(0);
    waehlen(1, Qt::ControlModifier);
    // The focus must be on the grid and not in a cell's editor, where Del would take characters
    // and not rows.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Both rows are selected, and the one clicked last, 15 July, is the current one. Shift+Del
    // takes only that, so January remains.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(anzahl(plan), 1);
    EXPECT_EQ(anzahl(plan + QStringLiteral(" AND Monat = 1")), 1);

    ASSERT_TRUE(bearbeiten());
    waehlen(0);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Plain Del works here where it had no effect on a mere cell cursor: this time the row was
    // chosen by its selector.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(anzahl(plan), 0);
}

// The schedule's new-row line becomes a row only by what is typed into it: its editor opened and
// left untouched (after Ctrl+Del on the last row, or a click on the line) and saved by F9, by a
// row change or by the save tool adds no posting on 1 January.
TEST_F(StammMaskeTest, ScheduleNewRowLineLeftUntouchedAddsNoRow)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));   // schedule 1 January and 15 July
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    // Unlike a plain setCurrentCell, a real click opens the editor of the cell while the template
    // is being changed, and an untouched open editor is the very case to check.
    auto klicken = [&](int z, int s) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(z, s)).center());
        QTest::qWait(10);
    };
    auto bearbeiten = [&] {
        m.liste()->setFocus();
        QTest::keyClick(m.liste(), Qt::Key_Return);
        return m.eingabemodus();
    };
    const QString plan = QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1");

    // Ctrl+Del on the last row leaves the cursor on the new-row line, its editor open.
    ASSERT_TRUE(bearbeiten());
    klicken(1, 0);
    // Esc is sent only if an editor of the grid has the focus. Without one the key would cancel
    // the whole change.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && grid->isAncestorOf(e)) QTest::keyClick(e, Qt::Key_Escape);
    // Removes the second row; one row and the new-row line are left, and the cursor moves on to
    // that line.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Sent to the widget with the focus, the editor just opened on the new-row line. Saving from
    // there must not turn the empty line into a row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus());
    EXPECT_EQ(anzahl(plan), 1);

    // A click on the new-row line, then on a row above, then F9.
    ASSERT_TRUE(bearbeiten());
    // With one row left, index 1 is the new-row line; clicking row 0 next leaves it again without
    // any input.
    klicken(1, 1);
    klicken(0, 1);
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && grid->isAncestorOf(e)) QTest::keyClick(e, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(anzahl(plan), 1);

    // A day typed into the new-row line is a row, completed with month 1.
    ASSERT_TRUE(bearbeiten());
    klicken(1, 1);
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(e && grid->isAncestorOf(e));
    // Column 1 is the day. The month is left open and is filled in as 1 on saving, which gives 9
    // January.
    QTest::keyClicks(e, QStringLiteral("9"));
    QTest::keyClick(e, Qt::Key_F9);
    EXPECT_EQ(anzahl(plan), 2);
    EXPECT_EQ(anzahl(plan + QStringLiteral(" AND Monat = 1 AND Tag = 9")), 1);
}

// Another user changes names while the list is open: the row the user moves to shows the name its
// record shows, and Ctrl+R reads the list again, every row as the client file holds it.
TEST_F(StammMaskeTest, ListRowsShowWhatAnotherUserChangedOnTheRowShownAndAfterCtrlR)
{
    StammMaske m(stamm::ArtPersonenkonten);
    zeigen(m);
    ui::TDBGrid* g = m.liste();
    const int spalte = g->Columns().Item(QStringLiteral("Suchname"))->ColIndex();
    // The name as the list shows it for a person, found by key. A person not in the list gives an
    // empty text, so the comparison fails without reading an invalid row.
    auto gezeigt = [&](const QString& konto) {
        const int z = zeileVon(m, konto);
        return z < 0 ? QString() : g->ansicht()->model()->index(z, spalte).data().toString();
    };
    ASSERT_EQ(gezeigt(QStringLiteral("10001")), QStringLiteral("Meier"));
    ASSERT_EQ(gezeigt(QStringLiteral("10002")), QStringLiteral("Schulz"));

    // A second connection stands for the other user. It is closed again before the window goes on,
    // so both changes are complete by then.
    db::Database andere = db::workspace().OpenDatabase(datenbank().Name());
    andere.Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = 'Meier, Max' WHERE OPKontoNr = '10001'"));
    andere.Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = 'Schulz, Tom' WHERE OPKontoNr = '10002'"));
    andere.Close();

    // A click on Schulz: the record and its row in the list show the new name.
    const QRect r = g->ansicht()->visualRect(g->ansicht()->model()->index(zeileVon(m, QStringLiteral("10002")), spalte));
    QTest::mouseClick(g->ansicht()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::qWait(10);
    ASSERT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("10002"));
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Schulz, Tom"));
    // Entering the row has read the record again, and the list must show the same new name as the
    // input beside it.
    EXPECT_EQ(gezeigt(QStringLiteral("10002")), QStringLiteral("Schulz, Tom"));
    foto(m, QStringLiteral("adressen_anderer_benutzer"));

    // Ctrl+R: every row as the file holds it, on the record shown.
    QTest::keyClick(g->ansicht(), Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(10);
    // This row was not entered since the change; only reading the whole list again brings in its
    // new name.
    EXPECT_EQ(gezeigt(QStringLiteral("10001")), QStringLiteral("Meier, Max"));
    EXPECT_EQ(gezeigt(QStringLiteral("10002")), QStringLiteral("Schulz, Tom"));
    // Reading again must leave the user where he was, on the same person.
    EXPECT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), QStringLiteral("10002"));
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Schulz, Tom"));

    // Changed again while the row stays current: "Ändern" reads the record again, and its row
    // with it; while the change is open the record is this workstation's; "Abbruch" frees it and
    // reads it again.
    auto aendern = [&](const char* name) {
        db::Database zweite = db::workspace().OpenDatabase(datenbank().Name());
        int nr = 0;
        vb::weiterBeiFehler(
            [&] {
                zweite.Execute(QStringLiteral("UPDATE Personenkonten SET Suchname = '%1' WHERE OPKontoNr = '10002'").arg(QString::fromUtf8(name)));
            },
            [&](const vb::NummerFehler& f) { nr = f.nummer; });
        zweite.Close();
        return nr;
    };
    EXPECT_EQ(aendern("Schulz, Thomas"), 0);
    g->ansicht()->setFocus();
    QTest::keyClick(g->ansicht(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // Starting the change reads the record afresh. Without that the user would edit the name as it
    // was when the row was entered.
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Schulz, Thomas"));
    EXPECT_EQ(gezeigt(QStringLiteral("10002")), QStringLiteral("Schulz, Thomas"));
    // While the change is open the update from outside fails with this number, and the name in the
    // file stays "Schulz, Thomas".
    EXPECT_EQ(aendern("Schulz, T."), 3260);
    m.befehl(QStringLiteral("Schließen"));
    ASSERT_FALSE(m.eingabemodus());
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Schulz, Thomas"));
    // The same update succeeds after the cancel, which proves that the record was freed; the
    // window does not know of it yet.
    EXPECT_EQ(aendern("Schulz, T."), 0);
    QTest::keyClick(g->ansicht(), Qt::Key_Return);
    m.befehl(QStringLiteral("Schließen"));
    ASSERT_FALSE(m.eingabemodus());
    // Opening and cancelling a change is enough to bring the name up to date, in the input and in
    // the list's row.
    EXPECT_EQ(eingabe(m, "Suchname")->text(), QStringLiteral("Schulz, T."));
    EXPECT_EQ(gezeigt(QStringLiteral("10002")), QStringLiteral("Schulz, T."));
}

// In the schedule, F6 takes the value of the row above and Left/Right open a cell at its start or end.
TEST_F(StammMaskeTest, ScheduleCopiesTheRowAboveWithF6AndOpensCellsWithTheArrows)
{
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    m.zeileSetzen(zeileVon(m, QStringLiteral("1")));   // schedule 1 January and 15 July (booked)
    auto* grid = m.findChild<QTableWidget*>(QStringLiteral("TDBGrid2_1"));
    m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->setCurrentIndex(1);
    // A click on a cell, as the user does: while editing, the cell opens its editor.
    auto zelle = [&](int z, int s) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(z, s)).center());
        QTest::qWait(10);
        return QApplication::focusWidget();
    };
    // Sent to whatever has the focus after the click. Outside a change F6 must copy nothing, so
    // the 15 stays.
    QTest::keyClick(zelle(1, 1), Qt::Key_F6);   // browsing: nothing
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("15"));
    EXPECT_EQ(antworten->statusTexte.last(), QStringLiteral("Dauerbuchungsangaben"));

    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    // The top row has none above: its month stays.
    QWidget* editor = zelle(0, 0);
    ASSERT_TRUE(grid->isAncestorOf(editor));
    // The first row has nothing above it to copy, and the key must neither empty the cell nor end
    // its editor.
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Month and day of the second row take those of the first; the band names the column's field.
    const std::pair<int, const char*> spalten[] = {{0, "Monat"}, {1, "Tag"}};
    // The row 15 July becomes 1 January in two steps: 7 takes the 1 above it as month, then 15
    // takes the 1 above it as day.
    for (const auto& [spalte, feld] : spalten) {
        SCOPED_TRACE(feld);
        editor = zelle(1, spalte);
        ASSERT_TRUE(grid->isAncestorOf(editor));
        EXPECT_EQ(antworten->statusTexte.last(), QStringLiteral("Eingabe Spalte: ") + QString::fromLatin1(feld));
        QTest::keyClick(editor, Qt::Key_F6);
        // Tab confirms the copied value and goes on to the next column, so the cell's text can be
        // read from the grid afterwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(10);
        EXPECT_EQ(grid->item(1, spalte)->text(), QStringLiteral("1"));
        // The user goes on in the next cell.
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), spalte + 1);
    }
    // After the day the cursor stands in the third column, whose field name the band shows now.
    EXPECT_EQ(antworten->statusTexte.last(), QStringLiteral("Eingabe Spalte: Status"));
    QTest::keyClick(&m, Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    // Both rows now say 1 January. Two equal entries are allowed, and both are stored.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 1 AND Monat = 1 AND Tag = 1")), 2);

    // Right and Left open a filled cell with the caret after or before its text; the keypad's
    // arrows are the same keys.
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    const struct {
        Qt::Key taste;
        Qt::KeyboardModifiers mod;
        int stelle;
    } pfeile[] = {{Qt::Key_Right, {}, 1}, {Qt::Key_Left, {}, 0}, {Qt::Key_Right, Qt::KeypadModifier, 1}, {Qt::Key_Left, Qt::KeypadModifier, 0}};
    for (auto [taste, mod, stelle] : pfeile) {
        SCOPED_TRACE(::testing::Message() << taste << (mod != Qt::NoModifier ? " (Ziffernblock)" : ""));
        QTest::keyClick(grid, taste, mod);
        // The arrow opens the cell it stands on and does not move to the neighbouring one.
        EXPECT_EQ(grid->currentColumn(), 0);
        QTest::qWait(10);
        auto* offen = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(offen, nullptr);
        EXPECT_EQ(offen->text(), QStringLiteral("1"));
        EXPECT_EQ(offen->cursorPosition(), stelle);
        // A selected text would be lost at the first key typed, so the cell must open with nothing
        // selected.
        EXPECT_FALSE(offen->hasSelectedText());
        QTest::keyClick(offen, Qt::Key_Escape);
        grid->setFocus();
    }
}

// The year values of an account and of a person account show whole and say what they are when clicked.
TEST_F(StammMaskeTest, YearValuesNameThemselvesInTheStatusBand)
{
    // Both kinds are checked in the same way: the last row's lower edge must lie within the grid's
    // view, and a click on a value must name the page in the status band.
    for (const auto art : {stamm::ArtKonten, stamm::ArtPersonenkonten}) {
        StammMaske m(art);
        zeigen(m);
        QTableWidget* grid = jahreswerteZeigen(m);
        ASSERT_NE(grid, nullptr);
        // The whole year down to its last row is in view as the page opens, also in the room the
        // window has inside the main window at 1024 x 703.
        m.resize(1024, 530);
        QTest::qWait(20);
        const int letzte = grid->rowCount() - 1;
        // The lower edge of the last row is its top plus its height; if that is within the
        // viewport, no scrolling is needed to see it.
        EXPECT_LE(grid->rowViewportPosition(letzte) + grid->rowHeight(letzte), grid->viewport()->height()) << m.width() << "x" << m.height();
        // Emptied before the click, so that the text found afterwards can only come from it.
        antworten->clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        ASSERT_FALSE(antworten->statusTexte.isEmpty());
        EXPECT_EQ(antworten->statusTexte.last(), QStringLiteral("Info der Jahres-Buchungswerte"));
    }
}

// Tab passes the year values and a template's tax rate; a click still reaches them.
TEST_F(StammMaskeTest, TabPassesTheYearValuesAndATemplatesTaxRate)
{
    // Presses Tab up to 60 times from a given start and returns false as soon as the focus is on
    // the unwanted widget or inside it.
    const auto tabDurch = [](QWidget* start, QWidget* nie) {
        start->setFocus();
        QTest::qWait(10);
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (nie->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == nie) return false;
        }
        return true;
    };
    for (const auto art : {stamm::ArtKonten, stamm::ArtPersonenkonten}) {
        SCOPED_TRACE(art);
        StammMaske m(art);
        zeigen(m);
        QTableWidget* grid = jahreswerteZeigen(m);
        ASSERT_NE(grid, nullptr);
        auto* jahrZurueck = m.findChild<QPushButton*>(QStringLiteral("Command1_0"));
        ASSERT_NE(jahrZurueck, nullptr);
        // Starts on the button of the same page, so the round passes the place where the grid
        // would have its turn.
        EXPECT_TRUE(tabDurch(jahrZurueck, grid));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        EXPECT_TRUE(grid->hasFocus());
    }
    StammMaske m(stamm::ArtVorlagen);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_Return);
    ASSERT_TRUE(m.eingabemodus());
    QWidget* ust = m.feld(QStringLiteral("UStKonto"));
    auto* satz = qobject_cast<ui::TDBNumber*>(m.feld(QStringLiteral("UStProzent")));
    ASSERT_NE(satz, nullptr);
    ust->setFocus();
    QTest::qWait(10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The rate lies between the VAT account and the gross amount on the way, and Tab goes straight
    // across it.
    EXPECT_TRUE(m.feld(QStringLiteral("Brutto"))->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m.feld(QStringLiteral("Brutto")));
    // The way back must skip the rate too, so it is tried separately with Shift.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(ust->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == ust);
    EXPECT_TRUE(tabDurch(ust, satz));
    // Passed by Tab does not mean locked: the click still puts the caret into the rate so that it
    // can be changed.
    QTest::mouseClick(satz->editFeld(), Qt::LeftButton);
    EXPECT_TRUE(satz->editFeld()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Fonts: the program font on every control, or with "VariableFontGröße" a size that follows the window.
TEST_F(StammMaskeTest, FontsTakeTheProgramFontOrFollowTheWindowSize)
{
    auto& p = programm();
    // Font and option belong to the whole program, so both are kept here and put back at the end
    // for the tests that follow.
    const Schrift vorher = p.ProgrammSchrift;
    const bool variabel = p.ProgrammOptionen.VariableFontGroesse;
    p.ProgrammSchrift.Groesse = 11;
    p.ProgrammOptionen.VariableFontGroesse = false;
    {
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        EXPECT_DOUBLE_EQ(m.feld(QStringLiteral("Bezeichnung"))->font().pointSizeF(), 11);
        // Doubling the width must change nothing while the size is fixed at 11.
        m.resize(2000, 760);
        QTest::qWait(10);
        EXPECT_DOUBLE_EQ(m.feld(QStringLiteral("Bezeichnung"))->font().pointSizeF(), 11);
    }
    p.ProgrammOptionen.VariableFontGroesse = true;
    {
        StammMaske m(stamm::ArtKonten);
        // At a width of 1000 the size equals the program font's 11, which makes this the base for
        // the two sizes below.
        m.resize(1000, 760);
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        QTest::qWait(0);
        const auto groesse = [&] { return m.feld(QStringLiteral("Bezeichnung"))->font().pointSizeF(); };
        EXPECT_DOUBLE_EQ(groesse(), 11);
        m.resize(1500, 1140);
        // Both sides have grown by half, from 1000 x 760 to 1500 x 1140, and the font with them:
        // 11 * 1.5 = 16.5.
        EXPECT_BALD_EQ(groesse(), 16.5);
        m.resize(800, 760);
        // The height is back at its first value, so the narrower width alone makes the font
        // smaller than 11. The result is 8.5 and not the plain product 11 * 0.8 = 8.8.
        EXPECT_BALD_EQ(groesse(), 8.5);
    }
    p.ProgrammSchrift = vorher;
    p.ProgrammOptionen.VariableFontGroesse = variabel;
}

namespace {

// A right click on the window's band, as the window system delivers it, and the entries of its
// menu and sub-menus chosen with the mouse one after the other.
void bandMenue(StammMaske& m, const QStringList& pfad)
{
    QToolBar* tb = m.symbolleiste()->toolBarOf(QStringLiteral("mitb"));
    ASSERT_NE(tb, nullptr);
    // Shared between the queued function and this one, so the counter stays valid whichever of the
    // two ends last.
    auto gewaehlt = std::make_shared<int>(0);
    QTimer::singleShot(0, [pfad, gewaehlt] {
        for (const QString& text : pfad) {
            QMenu* menu = nullptr;
            QAction* eintrag = nullptr;
            // Waits until the topmost menu is visible and holds the wanted entry. After a click on
            // a sub-menu the former menu may still be on top for a moment, and it lacks that
            // entry.
            const bool da = QTest::qWaitFor([&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu || !menu->isVisible()) return false;
                for (QAction* a : menu->actions())
                    if (a->text() == text) eintrag = a;
                return eintrag != nullptr;
            });
            if (!da) break;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(eintrag).center());
            ++*gewaehlt;
        }
        // Closes a menu left open, above all when an entry was not found; otherwise the right
        // click would never come back.
        if (QWidget* offen = QApplication::activePopupWidget()) offen->close();
    });
    // Close to the right end of the band at half its height, to hit the band and not one of its
    // tools.
    const QPoint p = tb->mapTo(&m, QPoint(tb->width() - 4, tb->height() / 2));
    // Sent to the window and not to the tool bar widget, because only then does Qt turn the right
    // click into a request for the context menu.
    QTest::mouseClick(m.windowHandle(), Qt::RightButton, {}, p);
    QTest::qWait(50);
    EXPECT_EQ(*gewaehlt, pfad.size()) << pfad.join(u'/').toStdString();
}

} // namespace

TEST_F(StammMaskeTest, ToolLayoutOfEachKindIsSavedOnClosingAndLoadedOnTheNextOpening)
{
    // The layout file is written on closing and named after the kind of record, so a second window
    // of the same kind starts with it and another kind does not.
    const QString datei = programmordner.filePath(QStringLiteral("MenuPersonenkontoV2Maske.cb2"));
    {
        StammMaske m(stamm::ArtPersonenkonten);
        zeigen(m);
        EXPECT_EQ(m.menudatei(), QStringLiteral("MenuPersonenkontoV2Maske.cb2"));
        bandMenue(m, {QStringLiteral("Textanzeige"), QStringLiteral("Unten")});
        EXPECT_EQ(m.tool(QStringLiteral("Neu"))->CaptionPosition, toolbar::ddCPBelow);
        // The customise dialog takes "Ändern" off the band.
        toolbar::AnpassenDialog anpassen(m.symbolleiste());
        toolbar::Band* mitb = m.symbolleiste()->Bands(QStringLiteral("mitb"));
        // The dialog removes a tool by its position in the band, so the position is looked up by
        // name first.
        for (int i = 0; i < mitb->Tools.Count(); ++i)
            if (mitb->Tools.Item(i)->Name == u"Ändern") anpassen.toolEntfernen(QStringLiteral("mitb"), i);
        ASSERT_EQ(m.tool(QStringLiteral("Ändern")), nullptr);
        m.close();
    }
    ASSERT_TRUE(QFileInfo::exists(datei));
    // The file name without "V2" must not appear beside the one in use.
    EXPECT_FALSE(QFileInfo::exists(programmordner.filePath(QStringLiteral("MenuPersonenkontoMaske.cb2"))));
    {
        StammMaske m(stamm::ArtPersonenkonten);
        zeigen(m);
        EXPECT_EQ(m.tool(QStringLiteral("Ändern")), nullptr);
        EXPECT_EQ(m.tool(QStringLiteral("Neu"))->CaptionPosition, toolbar::ddCPBelow);
        // Keys and the list hand over by tool name: without the tool they do nothing.
        m.zeileSetzen(0);
        // Alt+E and Enter both stand for "Ändern", which is no longer on the band, so neither may
        // open the record.
        QTest::keyClick(m.liste(), Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(m.liste(), Qt::Key_Return);
        EXPECT_FALSE(m.eingabemodus());
        // Still works, as "Neu" has kept its place: taking one tool off must not disable the keys
        // of the others.
        QTest::keyClick(m.liste(), Qt::Key_F9);
        EXPECT_TRUE(m.neueingabe());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
    }
    {
        // The accounts keep their own layout.
        StammMaske m(stamm::ArtKonten);
        zeigen(m);
        ASSERT_NE(m.tool(QStringLiteral("Ändern")), nullptr);
        EXPECT_NE(m.tool(QStringLiteral("Neu"))->CaptionPosition, toolbar::ddCPBelow);
    }
}

TEST_F(StammMaskeTest, FixedToolLayoutIsNotSaved)
{
    // With the option on, changes to the band last only as long as the window. With it off,
    // further below, closing writes the file even though nothing was changed.
    programm().ProgrammOptionen.IconFensterFixierenAktuell = true;
    {
        StammMaske m(stamm::ArtVorlagen);
        zeigen(m);
        bandMenue(m, {QStringLiteral("Textanzeige"), QStringLiteral("Unten")});
        m.close();
    }
    // The folder must hold no file at all, so a layout stored under any other name is noticed too.
    EXPECT_TRUE(QDir(programmordner.path()).entryList(QDir::Files).isEmpty());
    programm().ProgrammOptionen.IconFensterFixierenAktuell = false;
    {
        StammMaske m(stamm::ArtVorlagen);
        zeigen(m);
        // The captions are back in their usual place, which shows that the change made above was
        // not kept anywhere.
        EXPECT_NE(m.tool(QStringLiteral("Neu"))->CaptionPosition, toolbar::ddCPBelow);
        m.close();
    }
    EXPECT_TRUE(QFileInfo::exists(programmordner.filePath(QStringLiteral("MenuVorlagenMaske.cb2"))));
}

// The lock has to hold on every way to a deletion: the tool, Alt+L, Del in the list and the entry
// of the pop-up menu.
TEST_F(StammMaskeTest, DeleteLockHidesTheToolAndLeavesItsKeysAndMenuEntryWithoutEffect)
{
    programm().ProgrammOptionen.LoeschsperreStammdaten = true;
    QStringList gezeigt;
    // Answers as if the tenth entry had been chosen, which is gezeigt[9]. The entry is still
    // offered, so it is the command behind it that must refuse.
    gridkit::dienste().popupAuswahl = [&](const QStringList& eintraege, bool, QWidget*, const QString&, int, int, int) {
        gezeigt = eintraege;
        return 10;   // "Aktuellen Datensatz löschen"
    };
    StammMaske m(stamm::ArtKonten);
    zeigen(m);
    ASSERT_NE(m.tool(QStringLiteral("Löschen")), nullptr);
    EXPECT_FALSE(m.tool(QStringLiteral("Löschen"))->Visible);
    // Checks the buttons really placed on the bar as well, since the tool's own flag says nothing
    // about what is drawn.
    for (QAction* a : m.symbolleiste()->toolBarOf(QStringLiteral("mitb"))->actions())
        EXPECT_FALSE(a->objectName() == u"Löschen" && a->isVisible());
    m.zeileSetzen(zeileVon(m, QStringLiteral("1200")));
    QTest::keyClick(m.liste(), Qt::Key_L, Qt::AltModifier);
    QTest::keyClick(m.liste(), Qt::Key_Delete);
    QTabBar* reiter = m.findChild<QTabWidget*>(QStringLiteral("TabOne1"))->tabBar();
    // A right click through the window, so the menu request reaches the tab strip as it does for
    // the user.
    QTest::mouseClick(m.windowHandle(), Qt::RightButton, {}, reiter->mapTo(&m, reiter->rect().center()));
    EXPECT_EQ(gezeigt.value(9), QStringLiteral("Aktuellen Datensatz löschen;Löschen;1"));
    // Not even the question was asked, so the deletion stopped at the lock and not at an
    // unanswered question.
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '1200'")), 1);
    programm().ProgrammOptionen.LoeschsperreStammdaten = false;
}

TEST_F(StammMaskeTest, InputsOutsideTheirRangeAreNamedAndTheStoredValueStays)
{
    ausfuehren(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('OPVorgangEdit', '1')"));
    // The database reads such a date as month, day, year: this is 1 March 2020.
    ausfuehren(QStringLiteral("UPDATE OPVorgang SET VorgangsDatum = #3-1-2020#"));
    const QString CR = QStringLiteral("\r");
    // Builds the full text of the refusal, so that every case states just its field, the input and
    // the two limits.
    auto meldung = [&](const QString& feld, const QString& eingabe, const QString& min, const QString& max) {
        return QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!") + CR + CR + QStringLiteral("Eingabefeld: ") + feld + CR
               + QStringLiteral("Ihre Eingabe: ") + eingabe + CR + CR + QStringLiteral("Minimalwert: ") + min + CR
               + QStringLiteral("Maximalwert: ") + max + CR + CR + QStringLiteral("Bitte korrigieren Sie die Eingabe.");
    };
    // One case names the kind of record, the field, what is typed, the message expected and a
    // query that counts rows only if the refused value was stored.
    struct Fall {
        int art;
        const char* feld;
        const char* eingabe;
        QString text;
        const char* abfrage;   // the stored value, unchanged after the refusal
    };
    // Covers a rate, an amount and a date above their upper limit and a number below its lower
    // one. The limits appear in the message in the same form as the values of the field.
    const Fall faelle[] = {
        {stamm::ArtVorlagen, "UStProzent", "150", meldung(QStringLiteral("USt in %"), QStringLiteral("150"), QStringLiteral("0"), QStringLiteral("100")),
         "SELECT Count(*) FROM Buchungsvorlagen WHERE UStProzent > 100"},
        {stamm::ArtVorlagen, "Brutto", "1000000000", meldung(QStringLiteral("Brutto"), QStringLiteral("1000000000"),
                                                           QStringLiteral("-999999999,99"), QStringLiteral("999999999,99")),
         "SELECT Count(*) FROM Buchungsvorlagen WHERE Brutto > 0"},
        {stamm::ArtOPVorgang, "VorgangsDatum", "31.12.2200", meldung(QStringLiteral("Vom"), QStringLiteral("31.12.2200"),
                                                                   QStringLiteral("01.01.1900"), QStringLiteral("31.12.2100")),
         "SELECT Count(*) FROM OPVorgang WHERE VorgangsDatum <> #3-1-2020#"},
        {stamm::ArtPersonenkonten, "Mahnstufe", "-1", meldung(QStringLiteral("Mahnstufe"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("32767")),
         "SELECT Count(*) FROM Personenkonten WHERE Mahnstufe < 0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        antworten->clear();
        StammMaske m(f.art);
        zeigen(m);
        m.zeileSetzen(0);
        QTest::keyClick(m.liste(), Qt::Key_Return);
        ASSERT_TRUE(m.eingabemodus());
        QLineEdit* e = eingabe(m, f.feld);
        ASSERT_NE(e, nullptr);
        tippen(e, QString::fromUtf8(f.eingabe));
        // Enter takes the input: refused, the message names it (once the key is done) and the
        // focus stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The message comes after the key press has been handled, so it is waited for; a check at
        // once could still find nothing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !antworten->texte().isEmpty(); }, 2000));
        EXPECT_EQ(antworten->texte().value(0), f.text);
        EXPECT_EQ(QApplication::focusWidget(), m.feld(QString::fromUtf8(f.feld)));
        // Saving with the refused input in place writes nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_TRUE(m.eingabemodus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return antworten->texte().size() >= 2; }, 2000));
        // Exactly two, one for Enter and one for F9: the save must not repeat the message or add
        // another.
        EXPECT_EQ(antworten->texte().size(), 2);
        EXPECT_EQ(antworten->texte().value(1), f.text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(m.eingabemodus());
        // Esc has thrown the input away; the query looks for the refused value in the table and
        // must find none.
        EXPECT_EQ(anzahl(QString::fromUtf8(f.abfrage)), 0);
    }
}

TEST_F(StammMaskeTest, KeypadPlusAndMinusMoveAnOpenItemDateByADay)
{
    ausfuehren(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('OPVorgangEdit', '1')"));
    ausfuehren(QStringLiteral("UPDATE OPVorgang SET VorgangsDatum = #3-1-2020#"));
    StammMaske m(stamm::ArtOPVorgang);
    zeigen(m);
    QTest::keyClick(m.liste(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(m.eingabemodus());
    QWidget* vom = m.feld(QStringLiteral("VorgangsDatum"));
    vom->setFocus();
    QTest::keyClick(vom, Qt::Key_Plus, Qt::KeypadModifier);
    // Two days forward and one back leave one day: from 1 March to 2 March 2020.
    QTest::keyClick(vom, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(vom, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(eingabe(m, "VorgangsDatum")->text(), QStringLiteral("02.03.2020"));
    // An empty date is left alone.
    QWidget* faellig = m.feld(QStringLiteral("FaelligDatum"));
    faellig->setFocus();
    // Plus on an empty date must not bring in a date such as today's; the query at the end finds
    // the field without a value.
    QTest::keyClick(faellig, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(faellig, Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_FALSE(m.eingabemodus()) << antworten->texte().join(u'|').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT VorgangsDatum FROM OPVorgang")).toDate(), QDate(2020, 3, 2));
    EXPECT_FALSE(wert(QStringLiteral("SELECT FaelligDatum FROM OPVorgang")).isValid());
}

// Closed by Esc, from its list or from a field it was changing, the window leaves the status band
// empty ("Bereit").
TEST_F(StammMaskeTest, ClosingClearsTheStatusBand)
{
    ausfuehren(QStringLiteral("INSERT INTO Mandant (MandantNr, Suchname, Buchungsjahr) VALUES (1, 'Haus Nord', 2020)"));
    // Runs through all five kinds closed from the browsing state and, with a field name given,
    // through closing after a change was begun.
    const struct {
        stamm::MaskenArt art;
        const char* feld;   // changed before Esc; none: Esc from the list
    } faelle[] = {{stamm::ArtKonten, nullptr}, {stamm::ArtPersonenkonten, nullptr}, {stamm::ArtMandant, "Bemerkung"},
                  {stamm::ArtVorlagen, nullptr}, {stamm::ArtOPVorgang, nullptr}, {stamm::ArtPersonenkonten, "Suchname"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::to_string(int(fall.art)) + (fall.feld ? fall.feld : ""));
        // Held by a pointer and freed at the end of the round, so the window can still be asked
        // after closing whether it is visible.
        auto m = std::make_unique<StammMaske>(fall.art);
        zeigen(*m);
        if (fall.feld) {
            QTest::keyClick(m.get(), Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(m->eingabemodus());
            QWidget* feld = m->feld(QString::fromLatin1(fall.feld));
            ASSERT_NE(feld, nullptr);
            QTest::mouseClick(feld, Qt::LeftButton);
            QApplication::processEvents();
            // "Eingabefeld" has 11 letters, and just this beginning is compared because the rest
            // names the field.
            ASSERT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1).left(11), QStringLiteral("Eingabefeld"));
            // The first Esc ends the change, the second closes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(m->eingabemodus());
        } else {
            m->liste()->setFocus();
            QApplication::processEvents();
            ASSERT_FALSE(antworten->statusTexte.isEmpty());
            // The band must hold a text before the window closes; otherwise finding it empty
            // afterwards would prove nothing.
            ASSERT_FALSE(antworten->statusTexte.last().isEmpty());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(m->isVisible());
        // The default tells two cases apart: an empty text means that the band was cleared,
        // "<keiner>" that no text was recorded at all.
        EXPECT_EQ(antworten->statusTexte.value(antworten->statusTexte.size() - 1, QStringLiteral("<keiner>")), QString());
    }
}

// The narrow account list beside the record: a click on a name whose end lies beyond the list's
// edge chooses the account and leaves the list where it is, the account numbers whole; a click
// on a row cut at the lower edge brings it into view.
TEST_F(StammMaskeTest, AClickInTheListKeepsTheNumbersWhole)
{
    // Forty more accounts, 1400 to 1439, with long names: enough rows to run past the lower edge
    // and names wide enough to be cut at the side.
    for (int n = 0; n < 40; ++n)
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('%1', 'Forderungen Hausgeld Objekt %1', 'B')")
                       .arg(1400 + n));
    StammMaske m(stamm::ArtKonten);
    // As large as the work area of a main window of 1024 x 703.
    m.resize(1024, 587);
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QTest::qWait(20);
    QTableView* liste = m.liste()->ansicht();
    QScrollBar* seitlich = liste->horizontalScrollBar();
    ASSERT_EQ(seitlich->value(), 0);
    // The column is found by its heading and not by a fixed number; -1 stays if there is none and
    // fails below.
    int name = -1;
    for (int s = 0; s < liste->model()->columnCount(); ++s)
        if (liste->model()->headerData(s, Qt::Horizontal).toString() == u"Bezeichnung") name = s;
    ASSERT_GE(name, 0);
    // The splitter drawn so that the list ends inside the name column.
    {
        auto* teiler = m.findChild<QSplitter*>();
        ASSERT_TRUE(teiler);
        const QRect name0 = liste->visualRect(liste->model()->index(0, name));
        // The distance that puts the list's edge in the middle of the name column. With the column
        // starting at 60, 200 wide, and a list of 120, it is 60 + 100 - 120 = 40 more; a negative
        // result makes the list narrower.
        const int mehr = name0.left() + name0.width() / 2 - liste->viewport()->width();
        QList<int> groessen = teiler->sizes();
        // What the list gains the record page loses, so the sum stays the same and the splitter
        // takes the sizes as given.
        groessen[0] += mehr;
        groessen[1] -= mehr;
        teiler->setSizes(groessen);
        QTest::qWait(50);
    }
    // Longer than the double-click time, so the next click counts as a new one and any delayed
    // scrolling has already happened when the position is read.
    const auto warten = [] { QTest::qWait(QApplication::doubleClickInterval() + 200); };
    // A name cell whose end the list cuts.
    int z = 3;
    QRect zelle = liste->visualRect(liste->model()->index(z, name));
    // Both edges are checked first: the cell must start inside the list and end outside it, or the
    // click would not test the sideways movement.
    ASSERT_LT(zelle.left(), liste->viewport()->width());
    ASSERT_GE(zelle.right(), liste->viewport()->width());
    // Ten pixels into the part of the name that is visible.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(zelle.left() + 10, zelle.center().y()));
    warten();
    EXPECT_EQ(liste->currentIndex().row(), z);
    EXPECT_EQ(seitlich->value(), 0);
    EXPECT_EQ(fensterpruefung::ziffernAusserSicht(&m), QStringList());
    // The last row the list shows in part, clicked.
    z = liste->rowAt(liste->viewport()->height() - 1);
    // If the lowest row happens to end exactly at the edge, the window loses half a row's height,
    // so that a row is cut and the case below really exists.
    if (liste->visualRect(liste->model()->index(z, name)).bottom() <= liste->viewport()->height() - 1) {
        m.resize(m.width(), m.height() - liste->rowHeight(z) / 2);
        QTest::qWait(50);
        z = liste->rowAt(liste->viewport()->height() - 1);
    }
    ASSERT_GT(z, 0);
    zelle = liste->visualRect(liste->model()->index(z, name));
    ASSERT_GT(zelle.bottom(), liste->viewport()->height() - 1);
    // Two pixels above the lower edge, which is inside the visible part of the cut row; its middle
    // might lie outside the list.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(zelle.left() + 10, liste->viewport()->height() - 2));
    warten();
    EXPECT_EQ(liste->currentIndex().row(), z);
    // The row must have been scrolled up until its lower edge is in view, without any movement to
    // the side.
    EXPECT_LT(liste->visualRect(liste->currentIndex()).bottom(), liste->viewport()->height());
    EXPECT_EQ(seitlich->value(), 0);
}
