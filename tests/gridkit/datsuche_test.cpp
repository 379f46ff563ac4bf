// The search dialog driven by keys and mouse: each tab's condition, cancel, switching off,
// saved queries and the refused free condition.
#include "core/mandant.h"
#include "gridkit/datsuche.h"
#include "platform/db/fehler.h"
#include "platform/ui/steuerelemente.h"
#include "suchfenster.h"
#include "support/fensterpruefung.h"
#include "support/warten.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

using gridkit::datsuche;
using gridkit::SuchSatz;

namespace {

// Tests hand suchen() a step that works the open dialog, then check the SuchSatz it filled and run
// the condition against the real table. A step has to end by closing the dialog, with F9, Escape
// or a button.
class DatsucheTest : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        sql("CREATE TABLE Buchung (Nr LONG, Text TEXT(40), Betrag CURRENCY, Datum DATETIME)");
        // The rows sit next to the limits used below: 12.5 against 12.49, and 31 December 2024
        // against the following day. The first two share the word Miete, and the third has an
        // apostrophe to be quoted.
        sql("INSERT INTO Buchung VALUES (1, 'Miete Januar', 12.5, #01-15-2024#)");
        sql("INSERT INTO Buchung VALUES (2, 'Miete Februar', 800, #12-31-2024#)");
        sql("INSERT INTO Buchung VALUES (3, 'O''Brien', 12.49, #01-01-2025#)");
        // Saved queries are kept here together with the table they belong to.
        sql("CREATE TABLE Filtervorlagen (Nummer LONG, Suchname TEXT(50), SQLBefehl TEXT(255), Tabelle TEXT(50))");
        einstellungenAnlegen(datenbank);
        // Folge is computed and belongs to no table, so the dialog must leave it out of its
        // fields.
        quelle = oeffnen(QStringLiteral("SELECT Nr, Text, Betrag, Datum, Nr + 1 AS Folge FROM Buchung"));
    }
    // Runs a condition as the WHERE of a query and returns the matching Nr in order. This shows
    // that the text is valid SQL and that it selects the right rows.
    QList<int> zeilen(const QString& bedingung)
    {
        QList<int> nr;
        db::Recordset rs = oeffnen(QStringLiteral("SELECT Nr FROM Buchung WHERE ") + bedingung + QStringLiteral(" ORDER BY Nr"));
        for (; !rs.Eof(); rs.MoveNext()) nr << rs(0).Value().toInt();
        return nr;
    }
    // The step is registered before the call because SucheAufrufen() opens the dialog, and the
    // tests read the result as soon as it returns.
    void suchen(SuchSatz& s, std::function<void(datsuche*)> schritt)
    {
        imFenster<datsuche>(std::move(schritt));
        gridkit::SucheAufrufen(s, quelle, QFont(), QStringLiteral("Buchungen"));
    }
    static void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void eintragKlicken(QListWidget* l, int zeile)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(zeile)).center());
    }
    static void reiter(datsuche* d, int i)
    {
        QTabBar* leiste = d->VSIndexTab1->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(i).center());
    }
    // Types into whatever has the focus, as a user does: the first key may open a cell editor.
    static void tippen(const QString& text)
    {
        // The focus widget is asked for again at every character: once the first key has opened a
        // cell editor, the rest must go there. Characters outside Latin-1 cannot be typed this
        // way, since toLatin1() yields 0 for them.
        for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void taste(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // The cell must already have an item, as its position on screen is taken from it.
    static void zelleKlicken(QTableWidget* g, int zeile, int spalte)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(zeile, spalte)).center());
    }
    db::Recordset quelle;
};

} // namespace

TEST_F(DatsucheTest, FieldSearchByKeysAndTheFieldIsPreselectedNextTime)
{
    SuchSatz s;
    suchen(s, [](datsuche* d) {
        EXPECT_EQ(d->List1->count(), 4);   // the computed field is not listed
        // A picture of the dialog for review: TORVALA_BILDSCHIRMFOTO_SUCHE=<file.png>.
        if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO_SUCHE"); !foto.isEmpty()) d->grab().save(foto);
        EXPECT_EQ(d->VSIndexTab1->CurrTab(), 0);
        // Row 1 is the field Text; the list follows the order of the query and counts from 0.
        eintragKlicken(d->List1, 1);
        klick(d->Text1);
        tippen("miete");
        taste(Qt::Key_Return);   // moves on, presses nothing
        EXPECT_TRUE(d->isVisible());
        taste(Qt::Key_F9);
    });
    EXPECT_EQ(s.SuchArt, 0);
    // On this tab the value is the row of the chosen field, which the next dialog selects again.
    EXPECT_EQ(s.Suchunterart, 1);
    EXPECT_EQ(s.Suchwert.toString(), "miete");
    // The text is wrapped in asterisks to match anywhere in the field. Upper and lower case do not
    // matter: miete finds both Miete rows.
    EXPECT_EQ(s.suchsql, "Buchung.[Text] LIKE '*miete*' ");
    EXPECT_FALSE(s.SuchVolltextForm);
    EXPECT_EQ(zeilen(s.suchsql), (QList<int>{1, 2}));

    // next time: text shown again, field preselected; full text with an apostrophe
    suchen(s, [](datsuche* d) {
        EXPECT_EQ(d->Text1->text(), "miete");
        EXPECT_EQ(d->List1->currentRow(), 1);
        d->Text1->clear();
        klick(d->Text1);
        tippen("O'B");
        // Switches to full text, so the field selected in the list no longer limits the search.
        klick(d->Vx3dCheck1);
        klick(d->OK);
    });
    EXPECT_TRUE(s.SuchVolltextForm);
    // The table's four fields are joined into one string and searched together; the apostrophe is
    // doubled so that it does not end the literal.
    EXPECT_EQ(s.suchsql, "(Buchung.[Nr] & Buchung.[Text] & Buchung.[Betrag] & Buchung.[Datum]) LIKE '*O''B*' ");
    EXPECT_EQ(zeilen(s.suchsql), (QList<int>{3}));
}

TEST_F(DatsucheTest, CancelLeavesTheRecordAndEmptyOkSwitchesTheSearchOff)
{
    SuchSatz s;
    s.SuchArt = 2;
    s.Suchunterart = 2;
    s.Suchwert = QStringLiteral("Nr > 1");
    s.suchsql = QStringLiteral("Nr > 1");
    // A copy to compare with after the cancel and to restore for the last part.
    const SuchSatz vorher = s;
    suchen(s, [](datsuche* d) {
        // SuchArt is also the tab the dialog opens on, here with the free condition filled in
        // again.
        EXPECT_EQ(d->VSIndexTab1->CurrTab(), 2);
        EXPECT_EQ(d->Text2->toPlainText(), "Nr > 1");
        d->Text2->clear();
        klick(d->Text2);
        tippen("Nr = 3");
        taste(Qt::Key_Escape);
    });
    // The edited text was not accepted, so these fields keep the values they had before the
    // dialog.
    EXPECT_EQ(s.SuchArt, vorher.SuchArt);
    EXPECT_EQ(s.Suchwert, vorher.Suchwert);
    EXPECT_EQ(s.suchsql, vorher.suchsql);
    EXPECT_EQ(s.Suchunterart, vorher.Suchunterart);

    SuchSatz aus;   // SuchArt -1: comes back 0 after a cancel
    suchen(aus, [](datsuche* d) { klick(d->Abbruch); });
    EXPECT_EQ(aus.SuchArt, 0);
    EXPECT_TRUE(aus.suchsql.isEmpty());

    // The record still holds the free condition. OK on the first tab without a text drops it and
    // sets SuchArt to -1, unlike the cancel above, which turned -1 into 0.
    suchen(s, [](datsuche* d) {
        reiter(d, 0);
        klick(d->OK);   // no text: no condition
    });
    EXPECT_EQ(s.SuchArt, -1);
    EXPECT_EQ(s.Suchunterart, 0);
    EXPECT_EQ(s.Suchwert.toString(), QString());
    EXPECT_TRUE(s.suchsql.isEmpty());

    // The previous dialog emptied the record, so a condition is put back for the button to switch
    // off.
    s = vorher;
    suchen(s, [](datsuche* d) { klick(d->SucheAus); });
    EXPECT_EQ(s.SuchArt, -1);
    EXPECT_TRUE(s.suchsql.isEmpty());
}

TEST_F(DatsucheTest, FromToCellsTypedInTheGrid)
{
    SuchSatz s;
    suchen(s, [this](datsuche* d) {
        reiter(d, 1);
        QTableWidget* g = d->TDBGrid1;
        // One row for each listed field. Column 1 holds the from value and column 2 the to value.
        ASSERT_EQ(g->rowCount(), 4);
        zelleKlicken(g, 2, 1);   // Betrag from
        tippen("12,5");
        taste(Qt::Key_Return);
        ASSERT_BALD_EQ(g->currentColumn(), 2);   // on to its to cell, as Tab goes
        zelleKlicken(g, 3, 2);   // Datum to
        // A two-digit year is completed on leaving the cell.
        tippen("31.12.24");
        taste(Qt::Key_Return);
        EXPECT_BALD_EQ(g->item(3, 2)->text(), QStringLiteral("31.12.2024"));   // shown as a date
        zelleKlicken(g, 1, 1);
        tippen("M");
        taste(Qt::Key_F9);   // still being edited: counts
    });
    EXPECT_EQ(s.SuchArt, 1);
    // A from value becomes >= and a to value <=, joined by AND in the order of the rows, not of
    // typing. The decimal comma turns into a point, and the date is written month first between #
    // signs.
    EXPECT_EQ(s.suchsql, "Buchung.[Text] >= 'M' AND Buchung.[Betrag] >= 12.5 AND Buchung.[Datum] <= #12-31-2024#");
    // Holds the cells as displayed, from;to for each row with @ after it. Nr is empty and gives
    // ;@, while Betrag with a from value alone gives 12,5;@. The next dialog refills its grid from
    // this.
    EXPECT_EQ(s.Suchwert.toString(), ";@M;@12,5;@;31.12.2024@");
    // Both limits are inclusive: row 1 has exactly 12.5 and row 2 exactly 31 December. Row 3 fails
    // on 12.49 and on its date.
    EXPECT_EQ(zeilen(s.suchsql), (QList<int>{1, 2}));

    suchen(s, [](datsuche* d) {
        EXPECT_EQ(d->VSIndexTab1->CurrTab(), 1);
        EXPECT_EQ(d->TDBGrid1->item(2, 1)->text(), "12,5");
        EXPECT_EQ(d->TDBGrid1->item(3, 2)->text(), "31.12.2024");
        taste(Qt::Key_Escape);
    });
    EXPECT_EQ(s.SuchArt, 1);
}

// Left and Right on a filled from or to cell open it with the caret before or after its text.
TEST_F(DatsucheTest, ArrowsOpenAFromToCellAtTheirEnd)
{
    SuchSatz s;
    suchen(s, [](datsuche* d) {
        reiter(d, 1);
        QTableWidget* g = d->TDBGrid1;
        zelleKlicken(g, 2, 1);
        tippen("12,5");
        taste(Qt::Key_Return);
        // The two passes build on each other: Left puts the 9 in front, 12,5 to 912,5, and Right
        // puts one behind, 912,5 to 912,59.
        for (const Qt::Key pfeil : {Qt::Key_Left, Qt::Key_Right}) {
            ASSERT_BALD_EQ(g->currentColumn(), 2);   // Enter has moved on
            zelleKlicken(g, 2, 1);
            taste(pfeil);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // The focus widget counts as the editor only if it is a line edit inside the grid.
            // Leaving the loop with break still reaches the Escape below, which closes the dialog.
            if (!editor || !g->viewport()->isAncestorOf(editor)) {
                ADD_FAILURE() << "kein Editor";
                break;
            }
            // With the text selected, the 9 would replace it instead of being added.
            EXPECT_FALSE(editor->hasSelectedText());
            EXPECT_EQ(editor->cursorPosition(), pfeil == Qt::Key_Left ? 0 : int(editor->text().size()));
            tippen("9");
            taste(Qt::Key_Return);
        }
        EXPECT_BALD_EQ(g->item(2, 1)->text(), QStringLiteral("912,59"));
        taste(Qt::Key_Escape);
    });
}

// The from-to tab is hidden when the dialog opens on the first tab: its columns share out the
// grid once it is chosen, not the size it had while hidden.
TEST_F(DatsucheTest, FromToColumnsShareTheGridWhenTheirTabIsChosen)
{
    SuchSatz s;
    suchen(s, [](datsuche* d) {
        EXPECT_EQ(d->VSIndexTab1->CurrTab(), 0);
        reiter(d, 1);
        // Gives the layout a moment to settle after the tab has become visible.
        QTest::qWait(20);
        QTableWidget* g = d->TDBGrid1;
        ASSERT_TRUE(g->isVisible());
        EXPECT_EQ(fensterpruefung::abgeschnitteneKoepfe(d), QStringList());
        int summe = 0;
        for (int i = 0; i < 4; ++i) summe += g->columnWidth(i);
        // The columns fill the viewport exactly, with no gap at the right and nothing to scroll
        // to.
        EXPECT_EQ(summe, g->viewport()->width());
        EXPECT_GE(g->columnWidth(0), 2 * g->columnWidth(1));
        taste(Qt::Key_Escape);
    });
}

TEST_F(DatsucheTest, BuilderAndSavedQueriesThroughTheFilterTab)
{
    ui::ScriptedScope antworten;
    // The answer to the prompt for a name, queued before the dialog asks for it.
    antworten->eingaben.push_back(QStringLiteral("Große Mieten"));
    SuchSatz s;
    suchen(s, [](datsuche* d) {
        reiter(d, 2);
        // Without a value there is nothing to add, and without a condition nothing to save.
        EXPECT_FALSE(d->commaskHinzufuegen->isEnabled());
        EXPECT_FALSE(d->commaskSpeichern->isEnabled());
        eintragKlicken(d->List2, 1);
        d->Relation->setCurrentIndex(d->Relation->findText("Like"));
        klick(d->TDBText1);
        tippen("Miete*");
        EXPECT_TRUE(d->commaskHinzufuegen->isEnabled());
        klick(d->commaskHinzufuegen);
        eintragKlicken(d->List2, 2);
        d->Relation->setCurrentIndex(d->Relation->findText(">"));
        // Empties the field first, so the number is not typed onto the previous Miete*.
        d->TDBText1->clear();
        klick(d->TDBText1);
        tippen("12,5");
        klick(d->commaskHinzufuegen);
        // The first condition stands bare; the next is joined by AND and put in brackets. The
        // field type decides the form of the value: text in quotes, the amount with a decimal
        // point.
        EXPECT_EQ(d->Text2->toPlainText(), "Buchung.[Text] Like 'Miete*' AND (Buchung.[Betrag] > 12.5)");
        EXPECT_TRUE(d->commaskSpeichern->isEnabled());
        klick(d->commaskSpeichern);
        // The saved query joins the entry that is there from the start, and the selection stays on
        // that first entry.
        EXPECT_EQ(d->Suchanfrage->count(), 2);
        EXPECT_EQ(d->Suchanfrage->currentIndex(), 0);
        taste(Qt::Key_F9);
    });
    EXPECT_EQ(s.SuchArt, 2);
    EXPECT_EQ(s.Suchunterart, 2);
    // The comparison is strict, so row 1 with exactly 12.5 is left out.
    EXPECT_EQ(zeilen(s.suchsql), (QList<int>{2}));
    ASSERT_EQ(antworten->eingabePrompts.size(), 1);
    EXPECT_EQ(antworten->eingabePrompts[0], "Bitte geben Sie einen Suchnamen für die neue Suchanfrage ein:");

    // reused and deleted in a later dialog; only offered for its own table
    SuchSatz t;
    // A new SuchSatz, so what this dialog offers comes from the stored table and not from the last
    // search.
    suchen(t, [](datsuche* d) {
        reiter(d, 2);
        ASSERT_EQ(d->Suchanfrage->count(), 2);
        EXPECT_EQ(d->Suchanfrage->itemText(1), "Große Mieten");
        d->Suchanfrage->setFocus();
        taste(Qt::Key_Down);   // chooses the saved query
        EXPECT_EQ(d->Text2->toPlainText(), "Buchung.[Text] Like 'Miete*' AND (Buchung.[Betrag] > 12.5)");
        // A saved query can be deleted, but there is nothing new in it to save.
        EXPECT_TRUE(d->commaskLoeschen->isEnabled());
        EXPECT_FALSE(d->commaskSpeichern->isEnabled());
        klick(d->commaskLoeschen);
        EXPECT_EQ(d->Suchanfrage->count(), 1);
        EXPECT_TRUE(d->Text2->toPlainText().isEmpty());
        taste(Qt::Key_Escape);
    });
    // Deleting takes effect at once: the dialog was left with Escape, yet the table is empty.
    db::Recordset rest = oeffnen("SELECT * FROM Filtervorlagen");
    EXPECT_TRUE(rest.Eof());
}

TEST_F(DatsucheTest, FreeConditionWithASecondStatementIsRefused)
{
    ui::ScriptedScope antworten;
    SuchSatz s;
    // Noted inside the step and checked after the dialog has closed.
    bool nochOffen = false;
    suchen(s, [&](datsuche* d) {
        reiter(d, 2);
        klick(d->Text2);
        // The semicolon starts a second statement, which a search condition must not contain.
        tippen("Nr = 1; DELETE * FROM Buchung");
        taste(Qt::Key_F9);
        // F9 would have closed the dialog if the condition had been accepted.
        nochOffen = d->isVisible();
        d->Text2->clear();
        klick(d->Text2);
        tippen("Nr = 1");
        taste(Qt::Key_F9);
    });
    EXPECT_TRUE(nochOffen);
    // A single message: the corrected condition goes through without another.
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith("Der SQL-Befehl ist keine gültige Suchbedingung!"));
    EXPECT_EQ(s.suchsql, "Nr = 1");
    // All three rows are still there, so the DELETE was not run while the text was being checked.
    EXPECT_EQ(zeilen("Nr > 0").size(), 3);
}
