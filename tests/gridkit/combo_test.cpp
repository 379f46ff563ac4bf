// The combo and drop-down wrappers over an account list of their own.
#include "fixture.h"
#include "gridkit/clstdbcombo.h"
#include "gridkit/clstdbdropdown.h"
#include "gridkit/gridprozeduren.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/vb/currency.h"

#include <QDate>

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Has no WHERE and no ORDER BY, so a test can compare ListenSQL() with this text and see what a
// wrapper added to it.
const QString kKontenSQL = QStringLiteral("SELECT KontoNr, Bezeichnung, Kontoart FROM Konten");

// The data control and the combo are fresh for each test. The tests create their wrapper as a
// local, so it is destroyed while the combo and the data it was given still exist.
class ComboTest : public GridkitTest {
protected:
    // The base set-up comes first, before the first statement is sent to the database.
    void SetUp() override
    {
        GridkitTest::SetUp();
        sql("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(40), Kontoart TEXT(1))");
        sql("CREATE UNIQUE INDEX PrimaryKey ON Konten (KontoNr) WITH PRIMARY");
        // Accounts 1000 to 1390 in steps of ten. The letter restarts after Z: 1000 and 1260 are
        // both Konto A, while Konto Z is 1250 alone. The first eight, 1000 to 1070, are of kind B
        // and the other 32 of kind A; the expected row counts rest on this split.
        for (int i = 0; i < 40; ++i)
            sql(QStringLiteral("INSERT INTO Konten VALUES ('%1', 'Konto %2', '%3')")
                    .arg(1000 + i * 10)
                    .arg(QChar(char16_t('A' + i % 26)))
                    .arg(i < 8 ? QStringLiteral("B") : QStringLiteral("A")));
    }
    // Binds a wrapper to the shared combo under the layout name KontoCombo, sorted ascending by
    // KontoNr. An empty condition means the list has no fixed restriction.
    void einrichten(clsTDBCombo& w, const QString& bedingung = QString())
    {
        w.theCombo(&data, kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"), QStringLiteral("KontoCombo"), 1,
                   QStringLiteral("KontoNr"), QStringLiteral("KontoNr"), QStringLiteral("Konto"), &combo, QString(),
                   bedingung, false, true, QColor(Qt::white), QColor(Qt::yellow));
    }
    // Declared before the combo, so it is destroyed after it.
    ui::Data data;
    ui::TDBCombo combo;
};

} // namespace

TEST_F(ComboTest, ListQueryWithAndWithoutFixedConditionAndRowsShown)
{
    clsTDBCombo ohne;
    einrichten(ohne);
    // The starting sort is not part of ListenSQL(); it shows up in the heading style checked
    // below.
    EXPECT_EQ(ohne.ListenSQL(), kKontenSQL);
    EXPECT_EQ(ohne.Zeilenanzahl(), 40);
    // The list shows at most 15 rows at once, however many the query returns; 40 rows give 15.
    EXPECT_EQ(combo.MaxDropDownItems, 15);
    EXPECT_TRUE(combo.Columns().Item("Bezeichnung")->Visible());
    EXPECT_EQ(combo.Columns().Item("KontoNr")->HeadingStyle, QStringLiteral("Aufsteigend"));

    clsTDBCombo mit;
    einrichten(mit, QStringLiteral("Kontoart = 'B'"));
    // The fixed condition is put in brackets after WHERE, so an OR inside it would stay together.
    EXPECT_EQ(mit.ListenSQL(), kKontenSQL + QStringLiteral(" WHERE (Kontoart = 'B')"));
    EXPECT_EQ(mit.Zeilenanzahl(), 8);
    // Eight rows are fewer than the limit of 15, so the list is just as long as its content.
    EXPECT_EQ(combo.MaxDropDownItems, 8);

    // An empty selection also drops the fixed condition given at set-up: the query is the bare one
    // again and the list returns to 15 rows.
    mit.theComboNeuSelektion(QString());
    EXPECT_EQ(mit.ListenSQL(), kKontenSQL);
    EXPECT_EQ(combo.MaxDropDownItems, 15);
}

TEST_F(ComboTest, ListWidthAddsVisibleColumnsUntilTheLimit)
{
    clsTDBCombo w;
    einrichten(w);
    auto spalten = combo.Columns();
    const double breiten[] = {1500, 2000, 2000};
    for (int i = 0; i < 3; ++i) spalten.Item(i).setWidth(breiten[i]);
    // The list may take 0.9 of the width passed in, so 5000 / 0.9 makes the limit 5000. The
    // division is rounded to float, hence the tolerance in the checks.
    w.theComboResize(QFont(), float(5000 / 0.9));
    EXPECT_NEAR(w.MaximaleListenbreite(), 5000, 0.5);
    EXPECT_NEAR(combo.DropdownWidth, 5000, 0.5);   // 3500, then 5500 crosses; + 350 cut to 5000
    spalten.Item(0).setWidth(1000);
    spalten.Item(1).setWidth(1200);
    spalten.Item(2).setVisible(false);
    // Recomputes the width from the current columns under the limit already set, with no new
    // resize. 1000 + 1200 = 2200, plus 350 gives 2550; the hidden third column adds nothing.
    w.listenbreiteSetzen();
    EXPECT_NEAR(combo.DropdownWidth, 2550, 0.5);
}

// Without a stored layout the list's columns show their entries whole, no column wider than the
// list may be; a column the user sized keeps its width.
TEST_F(ComboTest, ColumnsWithoutLayoutShowTheirEntriesWhole)
{
    // Far longer than the other names, which are of the form Konto A, so this entry decides how
    // wide the column has to be.
    const QString lang = QStringLiteral("Bank Sparkasse Musterstadt Girokonto");
    // Changed before a wrapper is set up, so the list already holds the long entry when its
    // columns are measured.
    sql(QStringLiteral("UPDATE Konten SET Bezeichnung = '%1' WHERE KontoNr = '1000'").arg(lang));
    QTableView* v = combo.liste()->ansicht();
    // Sums the visible columns, the same ones that count towards the width of the list.
    auto breiteSumme = [&] {
        double summe = 0;
        for (int i = 0; i < combo.liste()->spaltenAnzahl(); ++i)
            if (combo.liste()->spalte(i)->Visible()) summe += combo.liste()->spalte(i)->Width();
        return summe;
    };
    {
        // The inner block ends this wrapper before the second one takes over the same combo.
        clsTDBCombo eng;
        einrichten(eng);
        eng.theComboResize(QFont(), 2500);   // a list of at most 2250 twips
        // The entry needs more than the list may have, so the column stops at 0.9 x 2500 = 2250.
        // The tolerance of 15 twips is one pixel at 96 dpi, as the column is drawn in whole
        // pixels.
        EXPECT_NEAR(combo.Columns().Item("Bezeichnung")->Width(), 2250, 15);
        EXPECT_NEAR(combo.DropdownWidth, 2250, 0.5);
    }
    // Drops the columns fitted to the narrow list, so the second wrapper starts without their
    // widths.
    combo.ClearFields();
    clsTDBCombo w;
    einrichten(w);
    // The limit is now 27000, wide enough that the entries and not the limit set the widths.
    w.theComboResize(QFont(), 30000);
    ui::Column* name = combo.Columns().Item("Bezeichnung");
    // Compared in pixels on the view itself, because the text is measured with the view's font.
    EXPECT_GE(v->columnWidth(name->ColIndex()), v->fontMetrics().horizontalAdvance(lang));
    for (int z = 0; z < v->model()->rowCount(); ++z)
        EXPECT_LE(v->fontMetrics().horizontalAdvance(v->model()->index(z, 0).data().toString()), v->columnWidth(0));
    EXPECT_NEAR(combo.DropdownWidth, breiteSumme() + 350, 0.5);

    // Setting the width alone is not enough for the test: Combo_ColResize() is what tells the
    // wrapper that the user sized a column. The next resize must then leave the 900 alone instead
    // of fitting the column to its longest entry again.
    name->setWidth(900);
    w.Combo_ColResize();
    w.theComboResize(QFont(), 30000);
    EXPECT_NEAR(name->Width(), 900, 0.5);
    EXPECT_NEAR(combo.DropdownWidth, breiteSumme() + 350, 0.5);
}

TEST_F(ComboTest, TypedNumberNotInTheListIsMarked)
{
    clsTDBCombo w;
    einrichten(w);
    // With completion off, the text after a key is what was typed plus the marker, without a
    // suggested entry mixed in.
    combo.LimitToList = true;
    combo.AutoCompletion = false;
    // Focus and key events need a window that is on screen.
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.editFeld()->setFocus();
    // Account numbers run from 1000 to 1390, so 1 still begins an entry but 19 begins none.
    QTest::keyClicks(combo.editFeld(), QStringLiteral("19"));
    EXPECT_EQ(combo.Text(), QStringLiteral("19 <nicht vorhanden>"));
    // The caret stands behind the two typed characters and before the marker, so the next key
    // continues the number.
    EXPECT_EQ(combo.SelStart(), 2);
    // The text is now 195 and still unknown; the marker must be replaced, not added a second time.
    QTest::keyClicks(combo.editFeld(), QStringLiteral("5"));
    EXPECT_EQ(combo.Text().count(QStringLiteral("<nicht vorhanden>")), 1);

    // Emptying the text clears the value once the key is released.
    combo.setBoundText(QStringLiteral("1000"));
    // Makes sure there is a value to lose; otherwise the empty value at the end would prove
    // nothing.
    ASSERT_EQ(combo.BoundText().toString(), QStringLiteral("1000"));
    // Select all and Backspace empty the field with one key. keyClick also sends the release,
    // which is the moment the value is cleared.
    QTest::keyClick(combo.editFeld(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(combo.editFeld(), Qt::Key_Backspace);
    EXPECT_EQ(combo.BoundText().toString(), QString());
}

TEST_F(ComboTest, EnterSavesOnlyInTheStorageFieldCombo)
{
    // The combo in a form, a second field after it.
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    // Created before the wrapper, which is therefore destroyed first; the form then deletes both
    // fields.
    ui::TDBCombo* feld = new ui::TDBCombo(&form);
    auto* danach = new QLineEdit(&form);
    l->addWidget(feld);
    l->addWidget(danach);
    clsTDBCombo w;
    w.theCombo(&data, kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"), QStringLiteral("KontoCombo"), 1,
               QStringLiteral("KontoNr"), QStringLiteral("KontoNr"), QStringLiteral("Konto"), feld);
    // Written with a small k here and as UStKonto below: the two names have to match regardless of
    // case.
    feld->setDataField(QStringLiteral("UStkonto"));
    form.show();
    form.activateWindow();
    // QApplication::focusWidget() reports a widget only while one of the application's windows is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QSignalSpy speichern(&w, &clsTDBCombo::ComboSpeicherfeld);
    // Sets the focus back before each Enter, since the first one moves it to the next field. The
    // short wait lets pending events run before the focus is checked.
    auto enter = [&] {
        feld->editFeld()->setFocus();
        QTest::keyClick(feld->editFeld(), Qt::Key_Return);
        QTest::qWait(20);
    };
    enter();   // another field's combo: Enter moves on
    // No storage field has been named yet, so the signal must not come.
    EXPECT_EQ(speichern.size(), 0);
    EXPECT_EQ(QApplication::focusWidget(), danach);
    // From here on the wrapper's storage field is the one this combo is bound to, which turns
    // Enter from moving on into saving.
    w.theComboNeuesSpeicherfeld(QStringLiteral("UStKonto"));
    enter();   // the storage field's combo: Enter saves and stays
    EXPECT_EQ(speichern.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), feld->editFeld());
}

TEST_F(ComboTest, HeaderSortReordersTheListAndKeepsTheLayout)
{
    clsTDBCombo w;
    einrichten(w);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    const int bez = combo.Columns().Item("Bezeichnung")->ColIndex();
    // Clicks the heading of Bezeichnung in the open list. F4 is pressed only if the list is
    // closed, so the helper works whether or not the previous sort left it open.
    auto kopfKlicken = [&] {
        if (!combo.IsOpen()) {
            combo.editFeld()->setFocus();
            QTest::keyClick(combo.editFeld(), Qt::Key_F4);
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(combo.liste()));
        QHeaderView* kopf = combo.liste()->kopf();
        // The position is taken in the header's viewport, five pixels inside the left edge of the
        // section.
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(bez) + 5, 5));
    };
    kopfKlicken();
    // A click on a column other than the sorted one starts ascending; a second click on the same
    // column turns the direction round.
    EXPECT_EQ(w.SortFeld(), QStringLiteral("Bezeichnung"));
    EXPECT_EQ(w.SortRichtung(), QStringLiteral("ASC"));
    kopfKlicken();
    EXPECT_EQ(w.SortRichtung(), QStringLiteral("DESC"));
    EXPECT_EQ(combo.Columns().Item("Bezeichnung")->HeadingStyle, QStringLiteral("Absteigend"));
    // Konto Z occurs once and is the highest name, so the recordset stands on the first row of the
    // descending list.
    EXPECT_EQ(data.Recordset().Fields("Bezeichnung").Value().toString(), QStringLiteral("Konto Z"));

    // A second combo on the same layout reads that sort back.
    ui::TDBCombo neu;
    // The starting values differ from the stored sort, and the flag starts as true, so the checks
    // below pass only if LayoutLaden() overwrites all three.
    QString sf = QStringLiteral("KontoNr"), sr = QStringLiteral("ASC");
    bool nichtGeladen = true;
    LayoutLaden(&neu, QStringLiteral("KontoCombo"), sf, sr, nichtGeladen);
    EXPECT_FALSE(nichtGeladen);
    EXPECT_EQ(sf, QStringLiteral("Bezeichnung"));
    EXPECT_EQ(sr, QStringLiteral("DESC"));
}

TEST_F(ComboTest, AccountComboShowsNumberAndName)
{
    // Opened as a table, the recordset kind that can seek through an index such as the PrimaryKey
    // made in SetUp().
    mandant().KontenTabelle = datenbank.OpenRecordset(QStringLiteral("Konten"), db::dbOpenTable);
    ui::TDBCombo k;
    k.setText(QStringLiteral("1020"));
    KontoAnzeigen(&k);
    // 1020 is the third account, hence the letter C.
    EXPECT_EQ(k.Text(), QStringLiteral("1020 Konto C"));
    // Adding the name is display only and must not make the field count as edited.
    EXPECT_FALSE(k.DataChanged());
    k.setText(QStringLiteral("1999"));
    KontoAnzeigen(&k);
    // There is no account 1999, so the text is left as typed.
    EXPECT_EQ(k.Text(), QStringLiteral("1999"));
}

TEST_F(ComboTest, DropDownSizeFollowsItsRules)
{
    ui::TDBGrid grid;
    ui::TDBDropDown dd;
    clsTDBDropDown w;
    w.theCombo(&data, kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"), QStringLiteral("KontoDD"), 1,
               QStringLiteral("KontoNr"), QString(), &grid, &dd);
    EXPECT_EQ(w.Zeilenanzahl(), 40);
    // Together far above the limit, and the first column is also wider than one column may be.
    dd.spalte(0)->setWidth(8000);
    dd.spalte(1)->setWidth(3000);
    dd.spalte(2)->setVisible(false);
    // The drop-down may take 0.95 of the width passed in, so 10000 gives a limit of 9500.
    w.theComboResize(QFont(), 10000);
    EXPECT_NEAR(dd.spalte(0)->Width(), 7600, 1);   // capped at 0.8 x 9500
    EXPECT_NEAR(dd.Width(), 9500, 20);             // 7600 + 3000 crosses 9500
    dd.spalte(0)->setWidth(3000);
    dd.spalte(1)->setWidth(2000);
    w.theComboResize(QFont(), 10000);
    // 3000 + 2000 stays below the limit, so 350 is added as for the combo. The tolerance allows
    // for a window sized in whole pixels.
    EXPECT_NEAR(dd.Width(), 5350, 20);
    const int zeile = dd.ansicht()->verticalHeader()->defaultSectionSize();
    // Its 40 rows are cut to 15 before the 2.5 extra rows are added.
    EXPECT_EQ(dd.height(), int(17.5 * zeile));     // (15 + 2.5) rows

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The drop-down opens at the grid, which therefore has to be on screen first.
    dd.Open(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dd));
    QHeaderView* kopf = dd.kopf();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(w.SortFeld(), QStringLiteral("Bezeichnung"));
    // The sort by heading is also stored under the layout name given to theCombo().
    EXPECT_TRUE(dd.Layouts().contains(QStringLiteral("KontoDD")));
}

TEST_F(ComboTest, F3HandsTheTypedWordToTheSearchListAndCancelRestoresIt)
{
    clsTDBCombo w;
    einrichten(w, QStringLiteral("Kontoart = 'A'"));
    gridkit::SuchlisteAufruf aufruf;
    QVariant antwort;
    gridkit::dienste().suchliste = [&](const gridkit::SuchlisteAufruf& a) {
        aufruf = a;
        return antwort;
    };
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.editFeld()->setFocus();
    combo.setText(QStringLiteral("Konto <nicht vorhanden>"));
    // Puts the caret behind the five letters of Konto, where typing would have left it before the
    // marker.
    combo.setSelStart(5);
    QTest::keyClick(combo.editFeld(), Qt::Key_F3);
    // The marker is display text and must not reach the search list as part of the word.
    EXPECT_EQ(aufruf.F3SuchText, QStringLiteral("Konto"));
    EXPECT_EQ(aufruf.VorgabeSuchRec, QString());
    // The query is passed without its WHERE; the fixed condition travels separately in
    // AufrufSuchVorgabe.
    EXPECT_EQ(aufruf.SQLText, kKontenSQL);
    EXPECT_EQ(aufruf.AufrufSuchVorgabe, QStringLiteral("Kontoart = 'A'"));
    EXPECT_EQ(aufruf.SuchFeld, QStringLiteral("KontoNr"));
    EXPECT_EQ(aufruf.StammArt, 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("Konto <nicht vorhanden>"));   // cancelled: the text stays

    // A chosen row becomes the combo's value.
    db::Recordset rs = data.Recordset().Clone();
    // The search runs on a clone, so the list's own current record does not move, yet the clone's
    // bookmark is valid in the list. Account 1100 is of kind A and so within the fixed condition.
    rs.FindFirst(QStringLiteral("KontoNr = '1100'"));
    antwort = rs.Bookmark();
    QTest::keyClick(combo.editFeld(), Qt::Key_F5);
    // F5 opens the same search list as F3 but passes no typed word.
    EXPECT_EQ(aufruf.F3SuchText, QString());
    EXPECT_EQ(combo.BoundText().toString(), QStringLiteral("1100"));
}

TEST_F(ComboTest, DropDownKeysOpenCloseAndSearch)
{
    sql("CREATE TABLE Buchung (Nr LONG, Konto TEXT(10))");
    sql("INSERT INTO Buchung VALUES (1, '1000')");
    ui::Data buchungen;
    buchungen.setRecordset(oeffnen(QStringLiteral("SELECT Nr, Konto FROM Buchung")));
    ui::TDBGrid grid;
    grid.setDataSource(&buchungen);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ui::TDBDropDown dd;
    clsTDBDropDown w;
    w.theCombo(&data, kKontenSQL, QStringLiteral("KontoNr"), QStringLiteral("ASC"), QStringLiteral("KontoDD"), 1,
               QStringLiteral("KontoNr"), QString(), &grid, &dd);
    // The owner routes the keys of its grid to the wrapper; a key it consumed goes no further.
    QObject::connect(&grid, &ui::TDBGrid::KeyDown, &w, &clsTDBDropDown::theComboKeyDown);
    QTableView* v = grid.ansicht();
    // Makes the Konto cell the current one; the keys that follow apply to it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    QTest::keyClick(v, Qt::Key_F4);
    EXPECT_TRUE(dd.IsOpen());
    // Opening the list leaves the cell's value as it was.
    EXPECT_EQ(grid.spalte(1)->Text(), QStringLiteral("1000"));
    // The open list has the focus, so the key is sent to whatever widget holds it and not to the
    // grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);   // in the open list
    EXPECT_FALSE(dd.IsOpen());
    // Closing hands the focus back to the grid's view, so the user can go on in the same cell.
    EXPECT_EQ(QApplication::focusWidget(), v);

    int aufrufe = 0;
    // The cell's value goes along as the record to start from. The empty QVariant returned is a
    // cancel.
    gridkit::dienste().suchliste = [&](const gridkit::SuchlisteAufruf& a) {
        ++aufrufe;
        EXPECT_EQ(a.SuchFeld, QStringLiteral("KontoNr"));
        EXPECT_EQ(a.VorgabeSuchRec, QStringLiteral("1000"));
        return QVariant();
    };
    // F5 goes straight to the search list and leaves the drop-down closed.
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_EQ(aufrufe, 1);
    EXPECT_FALSE(dd.IsOpen());
    EXPECT_EQ(grid.spalte(1)->Text(), QStringLiteral("1000"));   // cancelled: the cell stays
}

// Sorting the open drop-down finds its row again by the cell's value: typed text enters the
// criterion only as a value of the list field's type.
TEST_F(ComboTest, DropDownSortFindsTheCellValueAsAValueOnly)
{
    sql("CREATE TABLE Liste (LfdNr LONG, Name TEXT(20), Betrag CURRENCY)");
    for (int i = 1; i <= 9; ++i)
        sql(QStringLiteral("INSERT INTO Liste VALUES (%1, 'Name %2', %3)").arg(i).arg(QChar(char16_t('J' - i))).arg(i * 1.25));
    sql("CREATE TABLE Buchung (Nr LONG, Bezug TEXT(30))");
    // Put unchanged into a criterion on LfdNr, this text would become a second condition and find
    // row 7.
    sql("INSERT INTO Buchung VALUES (1, '0 OR LfdNr = 7')");
    sql("INSERT INTO Buchung VALUES (2, '4')");
    ui::Data buchungen;
    buchungen.setRecordset(oeffnen(QStringLiteral("SELECT Nr, Bezug FROM Buchung ORDER BY Nr")));
    ui::TDBGrid grid;
    grid.setDataSource(&buchungen);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ui::Data liste;
    ui::TDBDropDown dd;
    clsTDBDropDown w;
    w.theCombo(&liste, QStringLiteral("SELECT LfdNr, Name, Betrag FROM Liste"), QStringLiteral("LfdNr"), QStringLiteral("ASC"),
               QStringLiteral("ListeDD"), 1, QStringLiteral("LfdNr"), QString(), &grid, &dd);
    for (int i = 0; i < dd.spaltenAnzahl(); ++i) {   // a list of no stored layout
        dd.spalte(i)->setVisible(true);
        dd.spalte(i)->setWidth(1500);
    }

    // Goes to the Bezug cell of a row, opens the list, sorts it by the first heading and returns
    // the LfdNr the list then stands on. It closes the list again so that the next call can start
    // from the grid.
    auto nachSortierung = [&](int zeile) {
        QTableView* v = grid.ansicht();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(zeile, 1)).center());
        dd.Open(&grid);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dd));
        QHeaderView* kopf = dd.ansicht()->horizontalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(0) + 5, kopf->height() / 2));
        const QVariant nr = liste.Recordset().Fields(QStringLiteral("LfdNr")).Value();
        dd.Close();
        return nr;
    };
    // The list begins ascending, so this click turns it to descending. The text is no number, so
    // it must not lead to row 7.
    EXPECT_NE(nachSortierung(0), QVariant(7));
    EXPECT_EQ(w.SortRichtung(), QStringLiteral("DESC"));
    // Sorted ascending, the first row would be 1; standing on 4 shows that the cell's value was
    // looked up after the sort.
    EXPECT_EQ(nachSortierung(1), QVariant(4));
    EXPECT_EQ(w.SortRichtung(), QStringLiteral("ASC"));

    // the typed text as a value of each field type; none where it is no such value
    using C = clsTDBDropDown;
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("0 OR LfdNr = 7"), db::dbLong), QVariant());
    // Numbers are read in German notation, with a comma as the decimal sign.
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("12,5"), db::dbDouble), QVariant(12.5));
    // The point groups thousands. The raw value counts ten-thousandths: 1234.50 x 10000 =
    // 12345000.
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("1.234,50"), db::dbCurrency).value<vb::Currency>(), vb::Currency::fromRaw(12345000));
    // The day comes first, so this is the 5th of March.
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("5.3.2024"), db::dbDate).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("Montag"), db::dbDate), QVariant());
    // Text comes back unchanged; the apostrophe is not doubled at this stage.
    EXPECT_EQ(C::alsFeldwert(QStringLiteral("O'Brien"), db::dbText), QVariant(QStringLiteral("O'Brien")));
}
