// The F5 search list driven by keys and mouse: the chosen row moves the caller's recordset,
// a key the caller lacks and Esc give Null, the F3 text, the filter bar and saved queries
// narrow the rows.
#include "core/einstellungsdatei.h"
#include "gridkit/suchlistef5.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "suchfenster.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

using gridkit::SuchlisteF5;

namespace {

// The accounts table and the caller's recordset differ by one row on purpose: the list offers all
// five accounts, the caller's recordset leaves out 1030. This lets a test choose a row that the
// caller cannot be moved to.
class SuchlisteTest : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        sql("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(40), Saldo CURRENCY)");
        // Exactly two names contain "Miet", so a search for that text has a known result, and
        // O'Brien brings a quote into the data.
        const char* zeilen[][2] = {{"1000", "Kasse"}, {"1010", "Bank"}, {"1020", "Mieteingang"},
                                   {"1030", "Mietkaution"}, {"1040", "O'Brien"}};
        int i = 0;
        // Quotes are doubled because the name goes into an SQL literal. The balance follows the
        // row order: 1000 gets 100, 1010 gets 200, 1020 gets 300, 1030 gets 400 and 1040 gets 500.
        // The tests with saved conditions count on these values.
        for (const auto& z : zeilen)
            sql(QStringLiteral("INSERT INTO Konten VALUES ('%1', '%2', %3)")
                    .arg(QString::fromUtf8(z[0]), QString::fromUtf8(z[1]).replace("'", "''"))
                    .arg(++i * 100));
        // SQLBefehl holds a bare condition without WHERE, and Tabelle names the table it applies
        // to. "Saldo > 300" fits 1030 and 1040, while 1020 with exactly 300 just misses it.
        sql("CREATE TABLE Filtervorlagen (Nummer LONG, Suchname TEXT(50), SQLBefehl TEXT(255), Tabelle TEXT(50))");
        sql("INSERT INTO Filtervorlagen VALUES (1, 'Große Salden', 'Saldo > 300', 'Konten')");
        // Belongs to another table and names a field that Konten lacks, so it must not be offered
        // in the list of accounts.
        sql("INSERT INTO Filtervorlagen VALUES (2, 'Fremd', 'Nr = 1', 'Journal')");
        aufrufer = oeffnen("SELECT KontoNr, Bezeichnung FROM Konten WHERE KontoNr <> '1030' ORDER BY KontoNr");
        // The caller starts on 1000, so a later move to 1040 shows as a real change of position.
        aufrufer.MoveFirst();
    }
    // SuchlisteZeigen returns only after the list is closed, so the step is registered before the
    // call and has to close the list itself, by Return, a double click or Esc. The result is the
    // bookmark of the row found in the caller's recordset, or an invalid QVariant if nothing was
    // chosen or found.
    QVariant zeigen(std::function<void(SuchlisteF5*)> schritt, const QString& vorgabe = QString(),
                    const QString& f3 = QString())
    {
        imFenster<SuchlisteF5>([schritt](SuchlisteF5* l) {
            // Pending events are worked off first, so that the step meets a list that has finished
            // opening.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            schritt(l);
        });
        gridkit::SuchlisteAufruf a;
        a.RecSet = &aufrufer;
        a.SuchFeld = QStringLiteral("KontoNr");
        // The trailing blank is kept in the finished statement, which is why the expected text in
        // the F3 test has two blanks before WHERE.
        a.SQLText = QStringLiteral("SELECT * FROM Konten ");
        a.VorgabeSuchRec = vorgabe;
        a.F3SuchText = f3;
        a.StammArt = 1;
        return gridkit::SuchlisteZeigen(a);
    }
    // Reads the account numbers in the list's current order. It walks a clone so that the list's
    // own current row stays where it is.
    static QStringList konten(SuchlisteF5* l)
    {
        QStringList k;
        db::Recordset rs = l->Data1->Recordset().Clone();
        // Bof and Eof together mean there are no rows; the move is skipped then and the result is
        // an empty list.
        if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) k << rs("KontoNr").Value().toString();
        return k;
    }
    // Counts rows from 0 as the view shows them. visualRect gives viewport coordinates, so the
    // click goes to the viewport and not to the view, and the row has to be scrolled into sight.
    static void zeileKlicken(SuchlisteF5* l, int zeile)
    {
        QTableView* v = l->TDBGrid1->ansicht();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(zeile, 0)).center());
    }
    // Keeps its position between several calls of zeigen within one test, so a later check can
    // tell that a failed choice did not move it.
    db::Recordset aufrufer;
};

} // namespace

TEST_F(SuchlisteTest, ChosenRowMovesTheCallerAndAMissingKeyOrEscGivesNull)
{
    // Filled inside the step and checked after the call, because the window is open only while the
    // step runs.
    QString titel;
    QString ersteZeile;
    const QVariant bm = zeigen(
        [&](SuchlisteF5* l) {
            titel = l->windowTitle();
            // A picture of the list for review: TORVALA_BILDSCHIRMFOTO_F5=<file.png>.
            if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO_F5"); !foto.isEmpty()) l->grab().save(foto);
            ersteZeile = l->Data1->Recordset()("KontoNr").Value().toString();   // the preset row
            // Row 4 is 1040, which is a different row from the preset 1020, so the result must
            // come from the click and not from the preset.
            zeileKlicken(l, 4);
            QTest::keyClick(l->TDBGrid1->ansicht(), Qt::Key_Return);
        },
        QStringLiteral("1020"));
    EXPECT_EQ(titel, "Suchliste Konten");
    EXPECT_EQ(ersteZeile, "1020");
    ASSERT_TRUE(bm.isValid());
    EXPECT_EQ(aufrufer("KontoNr").Value().toString(), "1040");
    // The returned bookmark is one of the caller's recordset, not of the list's own, so the caller
    // can use it directly.
    EXPECT_EQ(aufrufer.Bookmark(), bm.toByteArray());

    // 1030 is not among the caller's rows: Null, and the caller stays on 1040
    const QVariant fehlt = zeigen([&](SuchlisteF5* l) {
        zeileKlicken(l, 3);
        QTest::mouseDClick(l->TDBGrid1->ansicht()->viewport(), Qt::LeftButton, {},
                           l->TDBGrid1->ansicht()->visualRect(l->TDBGrid1->ansicht()->model()->index(3, 0)).center());
    });
    EXPECT_FALSE(fehlt.isValid());
    EXPECT_EQ(aufrufer("KontoNr").Value().toString(), "1040");

    // Row 1 is 1010, which the caller does have, so the missing result can only come from Esc.
    const QVariant abbruch = zeigen([&](SuchlisteF5* l) {
        zeileKlicken(l, 1);
        QTest::keyClick(l->TDBGrid1->ansicht(), Qt::Key_Escape);
    });
    EXPECT_FALSE(abbruch.isValid());
    EXPECT_EQ(aufrufer("KontoNr").Value().toString(), "1040");
    // the settings section is named after the caption
    EXPECT_EQ(INILesen(QString(), "Suchliste Konten", "SuchlisteSpalte", "x"), QString());
}

// The record bar names the row the list opens on, with or without a preset row.
TEST_F(SuchlisteTest, TheRecordBarNamesTheRowTheListOpensOn)
{
    // An empty preset opens the list on its first row, 1000 Kasse; "1020" opens it on Mieteingang.
    for (const char* vorgabe : {"", "1020"}) {
        SCOPED_TRACE(vorgabe);
        QString leiste, zeile;
        imFenster<SuchlisteF5>([&](SuchlisteF5* l) {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            leiste = l->SSDBData1->Caption();
            zeile = l->Data1->Recordset()("Bezeichnung").Value().toString();
            QTest::keyClick(l->TDBGrid1->ansicht(), Qt::Key_Escape);
        });
        // The call is built here and not through zeigen because it also needs Videofeld, the field
        // whose value the record bar shows.
        gridkit::SuchlisteAufruf a;
        a.RecSet = &aufrufer;
        a.SuchFeld = QStringLiteral("KontoNr");
        a.SQLText = QStringLiteral("SELECT * FROM Konten ");
        a.VorgabeSuchRec = QString::fromUtf8(vorgabe);
        a.Videofeld = QStringLiteral("Bezeichnung");
        a.StammArt = 1;
        gridkit::SuchlisteZeigen(a);
        // The first character of the empty text is the terminating zero, so the condition is false
        // for it and Kasse is expected.
        EXPECT_EQ(zeile, *vorgabe ? QStringLiteral("Mieteingang") : QStringLiteral("Kasse"));
        EXPECT_EQ(leiste, zeile);
    }
}

// The bookings' list keeps its design size; each of its nine columns shows its heading and its
// entries whole, the list scrolling sideways for them.
TEST_F(SuchlisteTest, BookingListShowsEveryColumnWhole)
{
    // The table has ten columns and the list is expected to show nine, so the loop below has to
    // pass over a hidden one.
    sql("CREATE TABLE Journal (LfdNr LONG, Belegdatum DATETIME, Belegnummer TEXT(20), OPKontoNr TEXT(10), "
        "OPHausVorgang TEXT(2), Buchungstext TEXT(100), Ausgangskonto TEXT(10), Brutto CURRENCY, Gegenkonto TEXT(10), "
        "Netto CURRENCY)");
    sql("INSERT INTO Journal VALUES (1, #04/03/2020#, 'R-2020/0010', '10001', 'MI', 'Miete April Haus Linde', '1200', "
        "-11250.5, '8400', -9454.2)");
    db::Recordset journal = oeffnen("SELECT * FROM Journal");
    QSize groesse;
    QStringList zuSchmal;
    int sichtbar = 0;
    imFenster<SuchlisteF5>([&](SuchlisteF5* l) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        groesse = l->size();
        QTableView* v = l->TDBGrid1->ansicht();
        for (int s = 0; s < v->model()->columnCount(); ++s) {
            if (v->isColumnHidden(s)) continue;
            ++sichtbar;
            const QString kopf = v->model()->headerData(s, Qt::Horizontal).toString();
            const QString wert = v->model()->index(0, s).data().toString();
            // The column must hold the wider of heading and entry, each measured in the font of
            // the part that draws it.
            const int noetig = std::max(v->horizontalHeader()->fontMetrics().horizontalAdvance(kopf),
                                        v->fontMetrics().horizontalAdvance(wert));
            // A text exactly as wide as its column counts as too narrow already, since it would
            // leave no room at the edges.
            if (noetig >= v->columnWidth(s)) zuSchmal << kopf + QStringLiteral(": ") + wert;
        }
        QTest::keyClick(v, Qt::Key_Escape);
    });
    gridkit::SuchlisteAufruf a;
    a.RecSet = &journal;
    a.SuchFeld = QStringLiteral("LfdNr");
    a.SQLText = QStringLiteral("SELECT * FROM Journal");
    a.StammArt = 2;
    EXPECT_FALSE(gridkit::SuchlisteZeigen(a).isValid());
    EXPECT_EQ(groesse, QSize(362, 388));
    EXPECT_EQ(sichtbar, 9);
    // Comparing with an empty list makes a failure print the heading and entry of each column that
    // is too narrow.
    EXPECT_EQ(zuSchmal, QStringList());
}

// At its default size the status line shows each of its texts whole in the program's font: the
// rows' help as the list opens and when a row is clicked, the search entry of each filter cell
// clicked, and the saved queries' help when their list is clicked and after Entf.
TEST_F(SuchlisteTest, EveryStatusTextShowsWholeAtTheDefaultSize)
{
    QStringList gesehen, geschnitten;
    QSize groesse;
    imFenster<SuchlisteF5>([&](SuchlisteF5* l) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        groesse = l->size();
        // Notes the current status text and, if it does not fit, its measured width beside the
        // room available. It is called after each action, once the events that action caused have
        // been handled.
        const auto ansehen = [&] {
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            const QString t = l->Statusbar->Caption();
            gesehen << t;
            // The line draws its text four pixels inside its edges.
            const int noetig = l->Statusbar->fontMetrics().horizontalAdvance(t), raum = l->Statusbar->contentsRect().width() - 8;
            if (noetig > raum) geschnitten << QStringLiteral("%1 (%2 von %3 Pixeln)").arg(t).arg(noetig).arg(raum);
        };
        ansehen();
        QTableView* v = l->TDBGrid1->ansicht();
        zeileKlicken(l, 1);
        ansehen();
        for (int s = 0; s < v->model()->columnCount(); ++s) {
            QLineEdit* zelle = l->TDBGrid1->filterFeld(s);
            // Columns that are hidden or have no visible filter cell are passed over, as they
            // cannot be clicked.
            if (v->isColumnHidden(s) || !zelle || !zelle->isVisible()) continue;
            QTest::mouseClick(zelle, Qt::LeftButton, {}, QPoint(4, zelle->height() / 2));
            ansehen();
        }
        QTest::mouseClick(l->TDBCombo1->editFeld(), Qt::LeftButton, {}, QPoint(4, l->TDBCombo1->editFeld()->height() / 2));
        ansehen();
        QTest::keyClick(l->TDBCombo1->editFeld(), Qt::Key_Delete);
        ansehen();
        QTest::keyClick(l->TDBCombo1->editFeld(), Qt::Key_Escape);
    });
    // The call holds only a pointer to this font, so the font has to live until the list is
    // closed.
    const QFont programmschrift(QStringLiteral("Tahoma"), 10);
    gridkit::SuchlisteAufruf a;
    a.RecSet = &aufrufer;
    a.SuchFeld = QStringLiteral("KontoNr");
    a.SQLText = QStringLiteral("SELECT * FROM Konten ");
    a.StammArt = 1;
    a.Ft = &programmschrift;
    EXPECT_FALSE(gridkit::SuchlisteZeigen(a).isValid());
    // Repeats are dropped and the first occurrences keep their order. The text at opening equals
    // the one after the row click, and the one at the click on the combo equals the one after
    // Entf, which leaves four texts.
    gesehen.removeDuplicates();
    EXPECT_EQ(gesehen, (QStringList{QStringLiteral("Vorhandene Daten, Auswahl per<Enter>/Doppelklick"), QStringLiteral("Sucheingabe für: KontoNr"),
                                    QStringLiteral("Sucheingabe für: Bezeichnung"),
                                    QStringLiteral("Auswahl einer gespeicherten Suchanfrage, Löschen(Entf)")}));
    // The width may grow beyond 362 to make room for the texts, but the height is fixed.
    EXPECT_GE(groesse.width(), 362);
    EXPECT_EQ(groesse.height(), 388);
    EXPECT_EQ(geschnitten, QStringList());
}

TEST_F(SuchlisteTest, F3TextFilterBarAndSavedQueryNarrowTheRows)
{
    QStringList anfangs, gefiltert, gespeichert, geleert;
    QString statement;
    QStringList angeboten;
    const QVariant bm = zeigen(
        [&](SuchlisteF5* l) {
            anfangs = konten(l);
            statement = l->statement();
            // the filter bar: typed into the account number's cell
            QLineEdit* zelle = l->TDBGrid1->filterFeld(0);
            ASSERT_TRUE(zelle);
            zelle->setFocus();
            // Of the rows 1020 and 1030 left by the F3 text, only 1020 begins with 102.
            QTest::keyClicks(zelle, "102");
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            gefiltert = konten(l);
            // The cell is emptied again so that the saved query is tried on the F3 rows alone.
            zelle->clear();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            // the saved query chosen in the combo
            for (db::Recordset v = l->Data2->Recordset().Clone(); !v.Eof(); v.MoveNext()) angeboten << v("Suchname").Value().toString();
            // The combo is bound to the condition, not to the name. Together with "Miet" only 1030
            // remains: 1020 has exactly 300, and 1040 has 500 but does not contain the text.
            l->TDBCombo1->setBoundText(QStringLiteral("Saldo > 300"));
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            gespeichert = konten(l);
            l->TDBCombo1->setFocus();
            QTest::keyClick(l->TDBCombo1->editFeld(), Qt::Key_Delete);
            // Read without handling further events, so Entf must have restored the rows by the
            // time the key press returns.
            geleert = konten(l);
            QTest::keyClick(l->TDBCombo1->editFeld(), Qt::Key_Escape);
        },
        QString(), QStringLiteral("Miet"));
    EXPECT_FALSE(bm.isValid());
    // The F3 text is searched in the number and name joined together, with * as the wildcard on
    // both sides.
    EXPECT_EQ(statement, "SELECT * FROM Konten  WHERE  ((KontoNr & Bezeichnung) LIKE '*Miet*') ORDER BY KontoNr ASC");
    EXPECT_EQ(anfangs, (QStringList{"1020", "1030"}));
    EXPECT_EQ(gefiltert, (QStringList{"1020"}));
    EXPECT_EQ(gespeichert, (QStringList{"1030"}));
    EXPECT_EQ(geleert, (QStringList{"1020", "1030"}));
    EXPECT_EQ(angeboten, QStringList{"Große Salden"});   // only the queries of table Konten
}

TEST_F(SuchlisteTest, ASavedQueryThatLeavesItsConditionIsNotRun)
{
    // Put between parentheses, this text would become (1=1) OR (1=1), which is true for every row
    // and no longer a single condition.
    sql("INSERT INTO Filtervorlagen VALUES (3, 'Boese', '1=1) OR (1=1', 'Konten')");
    // Collects the messages raised while the list is open, so it has to exist before zeigen is
    // called.
    ui::ScriptedScope antworten;
    QStringList vorher, nachher;
    zeigen([&](SuchlisteF5* l) {
        vorher = konten(l);
        l->TDBCombo1->setBoundText(QStringLiteral("1=1) OR (1=1"));
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        nachher = konten(l);
        QTest::keyClick(l->TDBGrid1->ansicht(), Qt::Key_Escape);
    });
    EXPECT_EQ(vorher, nachher);
    // Stops the test here if the count is wrong, because the next check reads the first message.
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith("Fehler bei der Datenermittlung!\r\rFehler: 3075"));
}

// The saved queries are a drop-down list: typing there writes nothing that a later query would
// run as its condition, and the second of two queries of one name, once chosen, stays chosen when
// the list is left.
TEST_F(SuchlisteTest, TheSavedQueryListTakesNoTypingAndKeepsItsChoice)
{
    // Two queries share a name but differ in their result: number 3 gives 1030 and 1040, number 4
    // only 1000, as 1010 with exactly 200 misses "Saldo < 200". The rows therefore tell which one
    // is in force.
    sql("INSERT INTO Filtervorlagen VALUES (3, 'Gleich', 'Saldo > 300', 'Konten')");
    sql("INSERT INTO Filtervorlagen VALUES (4, 'Gleich', 'Saldo < 200', 'Konten')");
    ui::ScriptedScope antworten;
    QStringList vorher, getippt, gewaehlt;
    QString text;
    zeigen([&](SuchlisteF5* l) {
        vorher = konten(l);
        // A click on the heading of the second column sorts the list and so makes it query again
        // with whatever condition the combo holds at that moment.
        auto sortieren = [&] {
            QHeaderView* kopf = l->TDBGrid1->ansicht()->horizontalHeader();
            QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(1) + 5, kopf->height() / 2));
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        };
        QLineEdit* e = l->TDBCombo1->editFeld();
        QTest::mouseClick(e, Qt::LeftButton);
        // Selects the whole text first, so that the typing would replace it if the field took any.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, "xyz");
        text = l->TDBCombo1->Text();
        // Leaving the field comes before sorting, so that a typed text would have had its chance
        // to be taken over.
        QTest::keyClick(e, Qt::Key_Tab);
        sortieren();
        getippt = konten(l);
        // The second "Gleich" chosen in the opened list, the list left.
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_F4);
        ASSERT_TRUE(l->TDBCombo1->IsOpen());
        QTableView* liste = l->TDBCombo1->liste()->ansicht();
        int zweite = -1;
        // Looks for the row by its number, since the name would also match the other query. The
        // row found in the data source is then used as the row of the view.
        for (int z = 0; z < liste->model()->rowCount(); ++z)
            if (l->TDBCombo1->liste()->datenquelle()->wert(z, l->TDBCombo1->liste()->datenquelle()->feldIndex("Nummer")).toInt() == 4) zweite = z;
        ASSERT_GE(zweite, 0);
        liste->setCurrentIndex(liste->model()->index(zweite, 0));
        QTest::keyClick(liste, Qt::Key_Return);
        // The choice has to survive leaving the list; the sorting that follows shows whether query
        // 4 is still the one applied.
        QTest::keyClick(e, Qt::Key_Tab);
        sortieren();
        gewaehlt = konten(l);
        QTest::keyClick(l->TDBGrid1->ansicht(), Qt::Key_Escape);
    });
    EXPECT_EQ(text, QStringLiteral("Keine Suchanfrage ausgewählt"));
    // The click on the heading may have changed the order, so both lists are sorted and only their
    // content is compared.
    getippt.sort();
    vorher.sort();
    EXPECT_EQ(getippt, vorher);
    EXPECT_EQ(gewaehlt, (QStringList{"1000"}));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty collection.
    EXPECT_TRUE(antworten->meldungen.empty()) << antworten->meldungen.front().text.toStdString();
}
