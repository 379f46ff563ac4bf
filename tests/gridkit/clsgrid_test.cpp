// The bound grid wrapper: filter-bar conditions run against the rows, header sort with the sort
// stored in the layout, type-ahead.
#include "fixture.h"
#include "gridkit/clsgrid.h"
#include "gridkit/gridprozeduren.h"
#include "platform/ui/tasten.h"
#include "platform/ui/twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

namespace {

// Every test creates its clsGrid as a local variable, so the wrapper is gone before the grid, the
// data control and the recordset declared here are destroyed.
class ClsGridTest : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        sql("CREATE TABLE Journal (LfdNr LONG, Belegdatum DATETIME, Buchungstext TEXT(50), Brutto CURRENCY, EA BIT)");
        // Each string is a complete VALUES list. The numbers 1, 10, 100 and 105 share a first
        // digit while 2 does not, three rows share one date, and one text holds an apostrophe and
        // another a leading star, so that prefix search, date comparison and quoting each have
        // rows to find and rows to leave out.
        const char* zeilen[] = {
            "1, #12-31-2020#, 'Miete Januar', 100, False",
            "10, #01-15-2021#, 'O''Brien Hausgeld', 250.5, True",
            "100, #12-31-2020#, 'Müller', 10, False",
            "105, #02-01-2021#, '*Stern', 5, True",
            "2, #12-31-2020#, 'Mahnung', 50, True",
        };
        for (const char* z : zeilen)
            sql(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Buchungstext, Brutto, EA) VALUES (") +
                QString::fromUtf8(z) + QLatin1Char(')'));
    }

    // The owner: queries with the wrapper's filter and sort and hands the new rows back.
    void binden(const QString& where = QString())
    {
        // `where` has to bring its own leading " WHERE ". The sort field goes into ORDER BY
        // unquoted, so it may also be an expression such as IIF(EA, Brutto, 0). Ausgabe is
        // computed: 250.5 for number 10, where EA is true, and 0 for number 100.
        rs = oeffnen(QStringLiteral("SELECT LfdNr, Belegdatum, Buchungstext, Brutto, EA, IIF(EA, Brutto, 0) AS Ausgabe "
                                    "FROM Journal") + where + QStringLiteral(" ORDER BY ") + sortFeld + QLatin1Char(' ') + sortRichtung);
        data.setRecordset(rs);
        grid.setDataSource(&data);
    }
    // Runs a condition straight against the table instead of reading the grid, so a test sees
    // whether the wrapper's text is valid SQL and which rows it really selects. An empty condition
    // drops the WHERE altogether.
    QList<int> nummern(const QString& bedingung)
    {
        QList<int> r;
        db::Recordset q = oeffnen(QStringLiteral("SELECT LfdNr FROM Journal") +
                                  (bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung) +
                                  QStringLiteral(" ORDER BY LfdNr"));
        while (!q.Eof()) {
            r << q.Fields(0).Value().toInt();
            q.MoveNext();
        }
        return r;
    }
    // Gives the column's index, which stays the same when the user moves the column; the display
    // position is Order(). The result is -1 if no column has this DataField, also after a test has
    // emptied it.
    int spalte(const QString& feld)
    {
        for (int i = 0; i < grid.spaltenAnzahl(); ++i)
            if (grid.spalte(i)->DataField() == feld) return i;
        return -1;
    }
    // The window must be active, because the tests find the filter cell through
    // QApplication::focusWidget(). A failing ASSERT leaves only this helper, not the test that
    // called it.
    void zeigen()
    {
        grid.resize(700, 300);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    // Clicks into a column's filter cell and types over what stands there; the posted filter
    // change has run afterwards.
    void filtern(const QString& feld, const QString& text)
    {
        QLineEdit* e = grid.filterFeld(spalte(feld));
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(e, Qt::LeftButton);
        // Typing goes to whatever edit holds the focus after the click, as a user's keys would,
        // and not blindly to the field looked up before.
        e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        // Selecting everything first makes the new text replace the old one. For an empty text
        // there is no key to type, so Delete has to remove the selection.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        else QTest::keyClicks(e, text);
        QTest::qWait(30);
    }

    // A click on a column's heading, above its filter cell.
    void kopfKlicken(int spalte)
    {
        QHeaderView* k = grid.kopf();
        // sectionViewportPosition takes the column's index and returns its place on screen, so the
        // click still hits the right heading after columns have been moved.
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(spalte) + 5, 5));
        QTest::qWait(10);
    }
    // Drags a column's heading onto the place of the column now at display position `ziel`.
    void spalteZiehen(int spalte, int ziel)
    {
        QHeaderView* k = grid.kopf();
        QWidget* vp = k->viewport();
        // Pressed in the middle of the heading, because QHeaderView takes a press close to a
        // section's edge as the start of a resize.
        const QPoint von(k->sectionViewportPosition(spalte) + k->sectionSize(spalte) / 2, 5);
        // `ziel` counts display positions, while sectionViewportPosition wants a column index,
        // hence the translation.
        const int zielSpalte = k->logicalIndex(ziel);
        const QPoint nach(k->sectionViewportPosition(zielSpalte) + 3, 5);
        QTest::mousePress(vp, Qt::LeftButton, {}, von);
        const int schritte = 8;
        // The header recognises a drag only by mouse moves between press and release. From x = 300
        // to 60 the steps are 270, 240 and so on down to 60; multiplying before dividing makes the
        // last step land exactly on the target.
        for (int i = 1; i <= schritte; ++i) QTest::mouseMove(vp, von + (nach - von) * i / schritte);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, nach);
        QTest::qWait(20);
    }
    void zelleKlicken(int zeile, int spalte)
    {
        QTableView* v = grid.ansicht();
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the view itself.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(zeile, spalte)).center());
        QTest::qWait(10);
    }

    // Members are destroyed in reverse order: the grid goes before the data control it is bound
    // to.
    ui::Data data;
    ui::TDBGrid grid;
    db::Recordset rs;
    // The sort that the next binden() puts into its query. A test playing the owner copies the
    // wrapper's sort into these two before it binds again.
    QString sortFeld = QStringLiteral("LfdNr"), sortRichtung = QStringLiteral("ASC");
};

// One filter case: the texts are typed in the order given, `bedingung` is the exact text expected
// from FilterSuchText, and `zeilen` lists the matching numbers in ascending order, as nummern()
// returns them.
struct FilterFall {
    const char* name;
    std::vector<std::pair<const char*, const char*>> texte;   // column, typed text
    const char* bedingung;
    QList<int> zeilen;
};

} // namespace

// No owner is connected here, so the grid keeps its rows while the conditions change; the rows are
// checked through nummern() alone.
TEST_F(ClsGridTest, FilterBarConditionsByFieldTypeSelectTheRightRows)
{
    binden();
    grid.setFilterBar(true);
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung);
    // Ausgabe is no field of the table, so Journal.[Ausgabe] could not be queried. The condition
    // uses the expression from DefaultValue in its place.
    grid.spalte(spalte("Ausgabe"))->DefaultValue = QStringLiteral("IIF(EA, Brutto, 0)");

    // Text that is no date, or only blanks, gives no condition and so all six rows. Typing 5 for
    // Ausgabe finds 105 with 5 and 2 with 50, but not 10 with 250.5. A typed star is put in
    // brackets to stand for itself. For money the grouping dot goes and the comma becomes a point:
    // 1.350,2 turns into 1350.2 and finds 1350.25.
    const std::vector<FilterFall> faelle = {
        {"long", {{"LfdNr", "10"}}, "(Journal.[LfdNr] LIKE '10*')", {10, 100, 105, 106}},
        {"two columns", {{"LfdNr", "10"}, {"Buchungstext", "M"}}, "(Journal.[LfdNr] LIKE '10*' AND Journal.[Buchungstext] LIKE 'M*')", {100}},
        {"German date", {{"Belegdatum", "31.12.2020"}}, "(Journal.[Belegdatum] = #12-31-2020#)", {1, 2, 100}},
        {"no date", {{"Belegdatum", "gestern"}}, "", {1, 2, 10, 100, 105, 106}},
        {"computed column", {{"Ausgabe", "5"}}, "(IIF(EA, Brutto, 0) LIKE '5*')", {2, 105}},
        {"apostrophe", {{"Buchungstext", "O'Brien"}}, "(Journal.[Buchungstext] LIKE 'O''Brien*')", {10}},
        {"wildcard typed", {{"Buchungstext", "*"}}, "(Journal.[Buchungstext] LIKE '[*]*')", {105}},
        {"Boolean true", {{"EA", "1"}}, "(Journal.[EA] = -1)", {2, 10, 105, 106}},
        {"Boolean false", {{"EA", "0"}}, "(Journal.[EA] = 0)", {1, 100}},
        {"blank only", {{"Buchungstext", "   "}}, "", {1, 2, 10, 100, 105, 106}},
        {"money, decimal comma", {{"Brutto", "250,5"}}, "(Journal.[Brutto] LIKE '250.5*')", {10}},
        {"money, grouped", {{"Brutto", "1.350,2"}}, "(Journal.[Brutto] LIKE '1350.2*')", {106}},
    };
    // Adds the one amount above a thousand for the grouped case. The expected lists above already
    // count number 106, so it must be in the table before the loop starts.
    sql("INSERT INTO Journal (LfdNr, Belegdatum, Buchungstext, Brutto, EA) VALUES (106, #03-01-2021#, 'Heizöl', 1350.25, True)");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Filter texts of several columns are joined with AND, so what the previous case left
        // behind would narrow this one.
        for (int i = 0; i < grid.spaltenAnzahl(); ++i) grid.spalte(i)->setFilterText(QString());
        QSignalSpy sortiert(&w, &clsGrid::GridNeuSortieren);
        for (const auto& [feld, text] : f.texte) filtern(QString::fromUtf8(feld), QString::fromUtf8(text));
        // Only a minimum is checked, because the text is typed key by key and may be reported more
        // than once.
        EXPECT_GE(sortiert.size(), 1);
        EXPECT_EQ(w.FilterSuchText(), QString::fromUtf8(f.bedingung));
        // The search field is the column typed into last: in the case with two columns that is
        // Buchungstext, not LfdNr.
        EXPECT_EQ(w.GridSuchFeld(), QString::fromUtf8(f.texte.back().first));
        EXPECT_EQ(nummern(w.FilterSuchText()), f.zeilen);
    }
}

// Covers the last argument of theGrid: when it is true, a filter change is reported through
// GridNeuSelektieren and GridNeuSortieren stays silent.
TEST_F(ClsGridTest, HiddenColumnsDoNotFilterAndExtendedSortRaisesNeuSelektieren)
{
    binden();
    grid.setFilterBar(true);
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung, QString(), QString(), true);
    QSignalSpy selektiert(&w, &clsGrid::GridNeuSelektieren);
    QSignalSpy sortiert(&w, &clsGrid::GridNeuSortieren);
    filtern("LfdNr", "1");
    EXPECT_EQ(w.FilterSuchText(), QStringLiteral("(Journal.[LfdNr] LIKE '1*')"));
    // The 1 typed into LfdNr is not cleared. Hiding the column is enough to take its part out of
    // the next condition.
    grid.spalte(spalte("LfdNr"))->setVisible(false);
    filtern("Buchungstext", "M");
    EXPECT_EQ(w.FilterSuchText(), QStringLiteral("(Journal.[Buchungstext] LIKE 'M*')"));
    // One report at least for each of the two texts typed.
    EXPECT_GE(selektiert.size(), 2);
    EXPECT_EQ(sortiert.size(), 0);
}

TEST_F(ClsGridTest, HeaderClicksToggleTheDirectionAndTheLayoutKeepsTheSort)
{
    QString sf = sortFeld, sr = sortRichtung;
    bool nichtGeladen = false;
    // Nothing is stored under this name yet, so the call reports that through nichtGeladen. It
    // also ties the name to the grid: the sorts below are stored under Journal without naming it
    // again.
    LayoutLaden(&grid, QStringLiteral("Journal"), sf, sr, nichtGeladen);
    EXPECT_TRUE(nichtGeladen);
    EXPECT_EQ(sf, QStringLiteral("LfdNr"));   // the caller's default stays
    binden();
    // Without cell tips the layout would not be stored, and the reading back at the end would find
    // nothing.
    grid.CellTips = 1;
    zeigen();
    grid.setWidth(9600);
    clsGrid w;
    w.theGrid(&grid, rs, sf, sr);
    // Plays the owner: take over the wrapper's sort, query again, and hand over the new recordset
    // through theGridRs. HoldFields comes before the rebinding because the columns' settings, such
    // as the expression put into DefaultValue below, have to outlast the new data source.
    QObject::connect(&w, &clsGrid::GridNeuSortieren, &w, [&] {
        sortFeld = w.GridSortFeld();
        sortRichtung = w.GridSortRichtung();
        grid.HoldFields();
        binden();
        w.theGridRs(rs);
    });
    const int text = spalte("Buchungstext"), nr = spalte("LfdNr"), aus = spalte("Ausgabe");
    grid.spalte(aus)->DefaultValue = QStringLiteral("IIF(EA, Brutto, 0)");

    struct Klick { int spalte; const char* feld; const char* richtung; const char* stil; };
    // The clicks build on each other, starting from LfdNr ASC, so their order matters. A click on
    // the column already sorted turns the direction; a click on another column takes the current
    // direction along.
    const Klick klicks[] = {
        {text, "Buchungstext", "ASC", "Aufsteigend"},    // another column keeps ASC
        {text, "Buchungstext", "DESC", "Absteigend"},    // the same column toggles
        {nr, "LfdNr", "DESC", "Absteigend"},             // another column keeps DESC
        {nr, "LfdNr", "ASC", "Aufsteigend"},
        {aus, "IIF(EA, Brutto, 0)", "ASC", "Aufsteigend"},   // computed: by its expression
        {aus, "IIF(EA, Brutto, 0)", "DESC", "Absteigend"},
    };
    for (const auto& k : klicks) {
        kopfKlicken(k.spalte);
        EXPECT_EQ(w.GridSortFeld(), QString::fromUtf8(k.feld));
        EXPECT_EQ(w.GridSortRichtung(), QString::fromUtf8(k.richtung));
        EXPECT_EQ(grid.spalte(k.spalte)->HeadingStyle, QString::fromUtf8(k.stil));
        // Only the sorted column may show a direction; the one sorted before has to fall back to
        // the plain heading style.
        for (int i = 0; i < grid.spaltenAnzahl(); ++i)
            if (i != k.spalte) { EXPECT_EQ(grid.spalte(i)->HeadingStyle, QStringLiteral("Heading")); }
    }
    // The rows follow the sort of the owner's query: the highest outlay first.
    EXPECT_EQ(data.Recordset().Fields("LfdNr").Value().toInt(), 10);
    // Storing the layout notes the grid's width in twips, set to 9600 above, behind a semicolon in
    // the first column's DefaultValue.
    EXPECT_EQ(grid.spalte(0)->DefaultValue, QStringLiteral("; 9600"));

    // A grid opened later reads the stored sort back from the layout.
    ui::TDBGrid neu;
    // Both start with values that differ from the stored sort, so the checks below pass only if
    // loading really overwrites them.
    QString sf2 = QStringLiteral("LfdNr"), sr2 = QStringLiteral("ASC");
    LayoutLaden(&neu, QStringLiteral("Journal"), sf2, sr2, nichtGeladen);
    EXPECT_FALSE(nichtGeladen);
    EXPECT_EQ(sf2, QStringLiteral("IIF(EA, Brutto, 0)"));
    EXPECT_EQ(sr2, QStringLiteral("DESC"));
    EXPECT_TRUE(neu.Styles().contains(QStringLiteral("Aufsteigend")));
    // The styles for the sort arrows must exist in the new grid as well, complete with their
    // pictures, though no wrapper was ever attached to it.
    EXPECT_EQ(neu.Styles().Item(QStringLiteral("Absteigend"))->ForegroundPicture,
              programm().GrafikVerzeichnis + QStringLiteral("SortAbsteigend.bmp"));
}

TEST_F(ClsGridTest, HeaderClicksThatMustNotSortChangeNothing)
{
    binden();
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung);
    QSignalSpy sortiert(&w, &clsGrid::GridNeuSortieren);
    // The indexes are looked up first, because spalte("EA") would return -1 once the DataField of
    // that column has been emptied.
    const int text = spalte("Buchungstext"), brutto = spalte("Brutto"), ea = spalte("EA");
    // Three separate reasons not to sort: the column forbids it, the grid is in design mode, the
    // column has no field. Design mode is switched off again before the third click, so that only
    // the missing field can stop it.
    grid.spalte(text)->HeaderClickSort = false;
    kopfKlicken(text);
    grid.DesignMode = true;
    kopfKlicken(brutto);
    grid.DesignMode = false;
    grid.spalte(ea)->setDataField(QString());
    kopfKlicken(ea);
    EXPECT_EQ(sortiert.size(), 0);
    EXPECT_EQ(w.GridSortFeld(), QStringLiteral("LfdNr"));
    EXPECT_EQ(w.GridSortRichtung(), QStringLiteral("ASC"));
    // The same click on a column that may sort does.
    kopfKlicken(brutto);
    // Brutto was refused in design mode a moment ago. Exactly one signal now shows that the
    // earlier clicks were not merely delayed.
    EXPECT_EQ(sortiert.size(), 1);
    EXPECT_EQ(w.GridSortFeld(), QStringLiteral("Brutto"));
}

TEST_F(ClsGridTest, MovingColumnsSavesTheLayoutOnlyWithCellTips)
{
    QString sf = sortFeld, sr = sortRichtung;
    bool nichtGeladen = false;
    LayoutLaden(&grid, QStringLiteral("OhneTipps"), sf, sr, nichtGeladen);
    binden();
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sf, sr);
    const int text = spalte("Buchungstext");
    // The column itself still moves when cell tips are off; only the storing is left out.
    grid.CellTips = 0;
    spalteZiehen(text, 0);
    EXPECT_EQ(grid.spalte(text)->Order(), 0);
    EXPECT_FALSE(grid.Layouts().contains(QStringLiteral("OhneTipps")));
    grid.CellTips = 1;
    spalteZiehen(spalte("Brutto"), 0);
    EXPECT_EQ(grid.spalte(spalte("Brutto"))->Order(), 0);
    ASSERT_TRUE(grid.Layouts().contains(QStringLiteral("OhneTipps")));

    // The stored layout has the columns in their new order.
    ui::TDBGrid neu;
    LayoutLaden(&neu, QStringLiteral("OhneTipps"), sf, sr, nichtGeladen);
    EXPECT_FALSE(nichtGeladen);
    EXPECT_EQ(neu.Columns().Item(QStringLiteral("Brutto"))->Order(), 0);
    // Buchungstext was first at 0 and was pushed to 1 when Brutto was dragged in front of it. The
    // stored layout thus also holds the first move, which had not been stored by itself.
    EXPECT_EQ(neu.Columns().Item(QStringLiteral("Buchungstext"))->Order(), 1);
}

// Another window squeezing the grid is no reason to store its columns; a layout stored at one
// width is read back in proportion at another.
TEST_F(ClsGridTest, ALayoutIsStoredOnlyByTheUserAndReadBackInProportion)
{
    QString sf = sortFeld, sr = sortRichtung;
    bool nichtGeladen = false;
    LayoutLaden(&grid, QStringLiteral("Gequetscht"), sf, sr, nichtGeladen);
    binden();
    grid.CellTips = 1;
    zeigen();
    // Six columns of 100 pixels fit into the 700 of the window, so there is no shortage of room
    // before the squeeze.
    for (int i = 0; i < grid.spaltenAnzahl(); ++i) grid.spalte(i)->setWidth(ui::pixelZuTwipsX(100));
    // With these two settings the columns follow the grid's width, so the resizing below changes
    // column widths without the user touching a heading.
    grid.SpringMode = true;
    grid.setExtendRightColumn(true);
    clsGrid w;
    w.theGrid(&grid, rs, sf, sr);
    grid.resize(250, 300);   // squeezed by another window
    QTest::qWait(20);
    grid.resize(700, 300);
    QTest::qWait(20);
    EXPECT_FALSE(grid.Layouts().contains(QStringLiteral("Gequetscht")));

    // Stored by a sort while 700 pixels wide, read back into a grid twice as wide.
    kopfKlicken(spalte("Buchungstext"));
    ASSERT_TRUE(grid.Layouts().contains(QStringLiteral("Gequetscht")));
    const int text = spalte("Buchungstext");
    // Read after the click, so it is the width the column had when the layout was stored.
    const double gespeichert = grid.spalte(text)->Width();
    ui::TDBGrid neu;
    LayoutLaden(&neu, QStringLiteral("Gequetscht"), sf, sr, nichtGeladen);
    ASSERT_FALSE(nichtGeladen);
    neu.resize(1400, 300);
    neu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&neu));
    // 1400 pixels against 700 is a factor of two: a column stored at 100 pixels should come back
    // at about 200. Three pixels are allowed for rounding.
    EXPECT_NEAR(neu.spalte(text)->Width(), 2 * gespeichert, ui::pixelZuTwipsX(3));
}

TEST_F(ClsGridTest, TypeAheadMovesToTheNextRowStartingWithTheLetters)
{
    sql("CREATE TABLE Namen (Nr LONG, Suchname TEXT(30))");
    const char* namen[] = {"Bauer", "becker", "Braun", "O'Neil", "Otto"};
    for (int i = 0; i < 5; ++i)
        sql(QStringLiteral("INSERT INTO Namen VALUES (%1, '%2')").arg(i + 1).arg(QString::fromUtf8(namen[i]).replace("'", "''")));
    rs = oeffnen(QStringLiteral("SELECT Nr, Suchname FROM Namen ORDER BY Nr"));
    data.setRecordset(rs);
    grid.setDataSource(&data);
    // Type-ahead works only while the grid does not allow editing; the end of this test shows the
    // other case.
    grid.setAllowUpdate(false);
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, QStringLiteral("Nr"), QStringLiteral("ASC"));
    // Makes Suchname the current column, since the search runs in the column the cursor is in.
    zelleKlicken(0, 1);
    // Returns the name in the row that is current right after the key. Nothing waits here, so the
    // move has to happen within the key event itself.
    auto tippen = [&](char c) {
        QTest::keyClick(grid.ansicht(), c);
        return grid.spalte(1)->Text();
    };
    // First letter only: a new letter starts from the top, the same letter moves on and wraps.
    EXPECT_EQ(tippen('b'), QStringLiteral("Bauer"));
    EXPECT_EQ(tippen('b'), QStringLiteral("becker"));
    EXPECT_EQ(tippen('b'), QStringLiteral("Braun"));
    EXPECT_EQ(tippen('b'), QStringLiteral("Bauer"));
    EXPECT_EQ(tippen('o'), QStringLiteral("O'Neil"));
    EXPECT_EQ(tippen('x'), QStringLiteral("O'Neil"));
    // Searching by first letter keeps nothing between keys; the buffer is used only for whole
    // prefixes.
    EXPECT_EQ(w.Tipppuffer(), QString());

    // Whole prefix: b, r finds Braun; x matches nothing, stays and empties the buffer.
    programm().ProgrammOptionen.ErweiterteBuchstabensuche = true;
    EXPECT_EQ(tippen('b'), QStringLiteral("Bauer"));
    EXPECT_EQ(tippen('r'), QStringLiteral("Braun"));
    EXPECT_EQ(w.Tipppuffer(), QStringLiteral("br"));
    EXPECT_EQ(tippen('x'), QStringLiteral("Braun"));
    EXPECT_EQ(w.Tipppuffer(), QString());
    // An apostrophe typed is searched as such.
    EXPECT_EQ(tippen('o'), QStringLiteral("O'Neil"));
    EXPECT_EQ(tippen('\''), QStringLiteral("O'Neil"));
    EXPECT_EQ(w.Tipppuffer(), QStringLiteral("o'"));
    // Without regard to case.
    EXPECT_EQ(tippen('B'), QStringLiteral("O'Neil"));
    // The B before this one made "o'B", which matches nothing and only emptied the buffer. This B
    // starts afresh and finds Bauer, and the E then makes "BE", which finds becker.
    EXPECT_EQ(tippen('B'), QStringLiteral("Bauer"));
    EXPECT_EQ(tippen('E'), QStringLiteral("becker"));

    // A grid that allows editing does not search: the letter goes into the cell.
    grid.setAllowUpdate(true);
    zelleKlicken(0, 1);
    // Compared with its own earlier value and not with an empty text, because the searches above
    // may have left letters in the buffer.
    const QString puffer = w.Tipppuffer();
    tippen('o');
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(w.Tipppuffer(), puffer);
    // Leaves the cell without keeping the typed letter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(ClsGridTest, TextTypedIntoTheFilterBarReachesTheOwnerAfterTheEvent)
{
    binden();
    grid.setFilterBar(true);
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung);
    QString abgefragt;
    // Plays the owner of a filtered list: each change runs a new query and rebinds the grid while
    // the user is still typing, which is what could cost the filter cell its focus.
    QObject::connect(&w, &clsGrid::GridNeuSortieren, &w, [&] {
        abgefragt = w.FilterSuchText();
        grid.HoldFields();
        binden(abgefragt.isEmpty() ? QString() : QStringLiteral(" WHERE ") + abgefragt);
        w.theGridRs(rs);
    });
    // Records status texts and messages for as long as it lives, so it must exist before the click
    // whose status text is checked.
    ui::ScriptedScope benutzer;
    QTest::mouseClick(grid.filterFeld(spalte("Buchungstext")), Qt::LeftButton);
    // The click alone, before any key, makes the column current and announces the search in it.
    EXPECT_EQ(grid.Col(), spalte("Buchungstext"));
    EXPECT_EQ(benutzer->statusTexte.value(benutzer->statusTexte.size() - 1), QStringLiteral("Sucheingabe für: Buchungstext"));
    // Key by key, each answered by a new query: the cursor stays in the cell behind the text.
    for (const char* taste : {"O", "'"}) {
        // The focus is looked up again for every key, because the rebinding after the previous one
        // may have changed it.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(taste));
        QTest::qWait(30);
    }
    EXPECT_EQ(abgefragt, QStringLiteral("(Journal.[Buchungstext] LIKE 'O''*')"));
    EXPECT_EQ(w.GridSuchFeld(), QStringLiteral("Buchungstext"));
    EXPECT_EQ(data.Recordset().Fields("LfdNr").Value().toInt(), 10);
    EXPECT_EQ(QApplication::focusWidget(), grid.filterFeld(spalte("Buchungstext")));
    EXPECT_EQ(grid.filterFeld(spalte("Buchungstext"))->text(), QStringLiteral("O'"));

    // A filter that finds nothing: the next cell clicked is current all the same.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QTest::qWait(30);
    EXPECT_EQ(grid.ApproxCount(), 0);
    QTest::mouseClick(grid.filterFeld(spalte("LfdNr")), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::qWait(30);
    EXPECT_EQ(w.GridSuchFeld(), QStringLiteral("LfdNr"));
    // Buchungstext was typed first, yet LfdNr leads: the conditions stand in the order of the
    // columns, not of the typing.
    EXPECT_EQ(abgefragt, QStringLiteral("(Journal.[LfdNr] LIKE '1*' AND Journal.[Buchungstext] LIKE 'O''x*')"));
}

TEST_F(ClsGridTest, MarkingAllAsksEveryTenThousandRows)
{
    sql("CREATE TABLE Viele (Nr LONG)");
    sql("INSERT INTO Viele VALUES (1)");
    // Each pass doubles the table with numbers that do not repeat: 1, 2, 4 rows and so on. The
    // last pass, with n = 16384, gives 32768 rows, which the DELETE then cuts to exactly 25000.
    for (int n = 1; n < 25000; n *= 2) sql(QStringLiteral("INSERT INTO Viele SELECT Nr + %1 FROM Viele").arg(n));
    sql("DELETE FROM Viele WHERE Nr > 25000");
    rs = oeffnen(QStringLiteral("SELECT Nr FROM Viele"));
    data.setRecordset(rs);
    grid.setDataSource(&data);
    grid.setMultiSelect(2);
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, QStringLiteral("Nr"), QStringLiteral("ASC"));
    ui::ScriptedScope benutzer;
    // Yes at 10000 and No at 20000, so the marking has to stop with 5000 rows still to go.
    benutzer->antworten = {ui::vbYes, ui::vbNo};
    // The corner button of a QTableView has a private class, so it is found as the view's button
    // child.
    auto* ecke = grid.ansicht()->findChild<QAbstractButton*>();
    ASSERT_NE(ecke, nullptr);
    QTest::mouseClick(ecke, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(benutzer->texte(), (QStringList{"Es sind bereits 10000 Datensätze markiert. Soll weiter markiert werden?",
                                             "Es sind bereits 20000 Datensätze markiert. Soll weiter markiert werden?"}));
    EXPECT_EQ(benutzer->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion);
    // Answering No ends the marking but keeps what is marked so far.
    EXPECT_EQ(grid.SelBookmarks().Count(), 20000);
    // A second click clears the marks.
    QTest::mouseClick(ecke, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
    // Without multiple selection the corner does nothing.
    grid.setMultiSelect(0);
    QTest::mouseClick(ecke, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
    // Still the two questions from the first click: neither clearing nor a click without multiple
    // selection asks anything.
    EXPECT_EQ(benutzer->meldungen.size(), 2u);
}

TEST_F(ClsGridTest, UpFromTheFirstRowEntersTheFilterBarAndDownLeavesIt)
{
    binden();
    grid.setFilterBar(true);
    grid.setAllowUpdate(false);
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung);
    const int text = spalte("Buchungstext");
    // A heading broken over two lines; the status text checked below must come out on one line,
    // without the break.
    grid.spalte(text)->setCaption(QStringLiteral("Buchungs\r\ntext"));
    ui::ScriptedScope benutzer;
    // Up from a later row only moves up.
    zelleKlicken(1, text);
    QTest::keyClick(grid.ansicht(), Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_FALSE(grid.FilterActive());

    // The cursor is on the first row now, and only from there does Up lead into the filter bar.
    QTest::keyClick(grid.ansicht(), Qt::Key_Up);
    EXPECT_TRUE(grid.FilterActive());
    EXPECT_EQ(QApplication::focusWidget(), grid.filterFeld(text));
    // The style is 6 while the filter bar is active and has to be back at 3 after leaving it.
    EXPECT_EQ(grid.MarqueeStyle(), 6);
    EXPECT_EQ(grid.SelBookmarks().Count(), 1);   // the current row stays marked
    EXPECT_EQ(benutzer->statusTexte.last(), QStringLiteral("Sucheingabe für: Buchungstext"));

    // Typing in the filter bar does not search.
    QTest::keyClick(QApplication::focusWidget(), 'm');
    // The letter belongs to the filter cell, so neither the type-ahead buffer nor the current row
    // may change.
    EXPECT_EQ(w.Tipppuffer(), QString());
    EXPECT_EQ(grid.Row(), 0);

    // Down goes back to the rows and is swallowed: the cursor stays on the first row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_FALSE(grid.FilterActive());
    EXPECT_EQ(QApplication::focusWidget(), grid.ansicht());
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.MarqueeStyle(), 3);
    EXPECT_EQ(benutzer->statusTexte.last(), QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick"));
}

TEST_F(ClsGridTest, TipsWhereTheMouseRests)
{
    binden();
    grid.setColumnFooters(true);
    grid.CellTips = 1;
    zeigen();
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung, QStringLiteral("Journal"));
    const int text = spalte("Buchungstext"), nr = spalte("LfdNr");
    grid.spalte(text)->setFooterText(QStringLiteral("12,00"));
    QTableView* v = grid.ansicht();
    QHeaderView* kopf = grid.kopf();
    QWidget* ecke = v->findChild<QAbstractButton*>();
    ASSERT_NE(ecke, nullptr);
    QWidget* fuss = nullptr;
    // The footer is recognised by its place: a visible direct child of the grid that begins at or
    // below the lower edge of the view.
    for (QWidget* k : grid.findChildren<QWidget*>())
        if (k->parentWidget() == &grid && k->isVisible() && k->geometry().top() >= v->geometry().bottom()) fuss = k;
    ASSERT_NE(fuss, nullptr);
    // Carries a heading's x position over to the footer by way of screen coordinates, because the
    // two widgets need not share the same left edge.
    auto fussPunkt = [&](int s) { return QPoint(fuss->mapFromGlobal(kopf->viewport()->mapToGlobal(QPoint(kopf->sectionViewportPosition(s) + 5, 0))).x(), fuss->height() / 2); };
    // Close to the lower edge of the viewport, where the five rows no longer reach.
    const QPoint unterDenZeilen(10, v->viewport()->height() - 3);

    // `punkt` is in the coordinates of `ziel`, the widget that receives the event. An empty `text`
    // means that no tip may appear.
    struct Tipp { const char* wo; QWidget* ziel; QPoint punkt; int multiSelect; const char* text; };
    const Tipp tipps[] = {
        {"corner, no multi-select", ecke, ecke->rect().center(), 0, ""},
        {"corner", ecke, ecke->rect().center(), 2, "Klicken Sie hier, um alle Zeilen\r\nzu markieren bzw. die Markierung aufzuheben"},
        {"record selector", v->verticalHeader()->viewport(), QPoint(5, v->rowViewportPosition(2) + 3), 0,
         "Klicken Sie hier, um diese Zeile\r\nzu aktivieren bzw. auszuwählen"},
        {"heading", kopf->viewport(), QPoint(kopf->sectionViewportPosition(text) + 5, 5), 0,
         "Klicken Sie hier, um nach: Buchungstext zu sortieren\r\nAktuelle Sortierung: LfdNr"},
        {"footer", fuss, fussPunkt(text), 0, "Summe für die Spalte: Buchungstext\r\nWert: 12,00"},
        {"footer without sum", fuss, fussPunkt(nr), 0, ""},
        {"below the rows", v->viewport(), unterDenZeilen, 2, ""},
    };
    for (const Tipp& t : tipps) {
        SCOPED_TRACE(t.wo);
        grid.setMultiSelect(t.multiSelect);
        // Qt hides a tip with a delay. Without waiting for it to vanish, a case expecting no tip
        // would still read the text of the case before.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
        // Sends the tip event directly instead of letting the mouse rest, so the result can be
        // read as soon as sendEvent returns.
        QHelpEvent e(QEvent::ToolTip, t.punkt, t.ziel->mapToGlobal(t.punkt));
        QApplication::sendEvent(t.ziel, &e);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(t.text));
    }
    QToolTip::hideText();
}

TEST_F(ClsGridTest, RightClickOffersTheTableFunctions)
{
    binden();
    grid.setLayoutName(QStringLiteral("Journal"));
    zeigen();
    grid.setWidth(9000);
    clsGrid w;
    w.theGrid(&grid, rs, sortFeld, sortRichtung, QStringLiteral("Journal"));
    // The entry the replaced menu will choose: 1 opens the designer, 2 switches design mode, 3
    // prints, 4 turns on the search by whole prefix.
    int wahl = 0;
    QStringList eintraege;
    // Stands in for the menu: it keeps the entries offered and answers at once, so no real popup
    // waits for input.
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString&, int, int, int) {
        eintraege = e;
        return wahl;
    };
    QString designerTitel;
    // The designer can be called for three kinds of control; from a grid, the other two pointers
    // must be null.
    gridkit::dienste().tabellenDesigner = [&](ui::TDBGrid* g, ui::TDBCombo* c, ui::TDBDropDown* d, const QString& t) {
        EXPECT_EQ(g, &grid);
        EXPECT_EQ(c, nullptr);
        EXPECT_EQ(d, nullptr);
        designerTitel = t;
    };
    QTableView* v = grid.ansicht();
    auto rechtsKlick = [&](int auswahl) {
        // Has to be set before the click, because the menu is asked while the click is being
        // handled.
        wahl = auswahl;
        QTest::mouseClick(v->viewport(), Qt::RightButton, {}, v->visualRect(v->model()->index(1, 1)).center());
        QTest::qWait(10);
    };
    grid.CellTips = 0;
    rechtsKlick(1);
    EXPECT_EQ(eintraege.value(0), QStringLiteral("Tabellen-Designer aufrufen;Generator;1"));   // locked without cell tips
    EXPECT_EQ(eintraege.value(1), QStringLiteral("Design-Modus;Gestalten;1;0"));
    // The replaced menu returns its choice even for a locked entry, so the designer is reached
    // here although cell tips are off.
    EXPECT_EQ(designerTitel, QStringLiteral("Journal"));
    EXPECT_EQ(grid.spalte(0)->DefaultValue, QStringLiteral("; 9000"));
    grid.CellTips = 1;
    rechtsKlick(2);
    // The third part is empty now, so the entry is no longer locked. The last part shows design
    // mode and is still 0, because the entries are built before the choice takes effect; the next
    // menu shows 1.
    EXPECT_EQ(eintraege.value(1), QStringLiteral("Design-Modus;Gestalten;;0"));
    EXPECT_TRUE(grid.DesignMode);
    rechtsKlick(4);
    EXPECT_EQ(eintraege.value(1), QStringLiteral("Design-Modus;Gestalten;;1"));
    EXPECT_TRUE(programm().ProgrammOptionen.ErweiterteBuchstabensuche);

    // Print: the preview carries the print title.
    QString titel;
    // The preview is modal and holds up the click until it is closed, so the timer must be started
    // beforehand. It fires while the dialog is open, notes the title and closes it; if no dialog
    // is up, the title stays empty and the check below fails.
    QTimer::singleShot(100, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            titel = d->windowTitle();
            d->close();
        }
    });
    rechtsKlick(3);
    EXPECT_EQ(titel, QStringLiteral("Journal"));
}
