// The sort dialog and the value list (F6), driven by keys and mouse.
#include "gridkit/f6kopie.h"
#include "gridkit/sortierung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "suchfenster.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using gridkit::F6Kopie;
using gridkit::Sortierung;

namespace {

// The five rows give the value list its awkward cases: Bank occurs twice, one Bezeichnung is only
// blanks and one is Null. The recordset also carries a memo and a computed column for the field
// list of the sort dialog.
class DialogeTest : public GridkitTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because sql() and oeffnen() work on the database it
        // creates.
        GridkitTest::SetUp();
        sql("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(40), Saldo CURRENCY, Aktiv BIT, Notiz MEMO)");
        sql("INSERT INTO Konten VALUES ('1000', 'Kasse', 10, True, 'x')");
        sql("INSERT INTO Konten VALUES ('1010', 'Bank', 12.5, True, 'x')");
        sql("INSERT INTO Konten VALUES ('1020', 'Bank', 30, False, Null)");
        sql("INSERT INTO Konten VALUES ('1030', '  ', 30, False, 'y')");
        sql("INSERT INTO Konten VALUES ('1040', Null, 40, False, 'x')");
        rs = oeffnen("SELECT KontoNr, Bezeichnung, Saldo, Aktiv, Notiz, Saldo * 2 AS Doppelt FROM Konten");
    }
    // Takes the row's rectangle in viewport coordinates and clicks its centre. The row must exist,
    // since item() returns null past the end.
    static void eintragKlicken(QListWidget* l, int zeile)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(zeile)).center());
    }
    static QStringList zeilen(QListWidget* l)
    {
        QStringList z;
        for (int i = 0; i < l->count(); ++i) z << l->item(i)->text();
        return z;
    }
    // The step is handed over before the dialog opens, since SortierungWaehlen only returns once
    // the step has pressed a button that ends the dialog.
    std::optional<QString> sortieren(const QString& aktuell, std::function<void(Sortierung*)> schritt)
    {
        imFenster<Sortierung>(std::move(schritt));
        return gridkit::SortierungWaehlen(rs, QFont(), aktuell);
    }
    db::Recordset rs;
};

} // namespace

TEST_F(DialogeTest, SortIsBuiltFromTheFieldListAndCancelKeepsTheOldText)
{
    QStringList felder, sortierung;
    // The start text differs from the field list in case and ends in a blank. It must still match
    // KontoNr, and it is shown trimmed but otherwise as written.
    const auto neu = sortieren("konten.[kontonr] DESC ", [&](Sortierung* d) {
        felder = zeilen(d->List1_0);
        sortierung = zeilen(d->List1_1);
        // The option button sets the direction for the fields added after it; entries already in
        // the sort list keep theirs, as the mixed DESC and ASC in the result shows.
        QTest::mouseClick(d->Option1_1, Qt::LeftButton);
        eintragKlicken(d->List1_0, 0);
        QTest::keyClick(d->List1_0, Qt::Key_Return);   // Bezeichnung DESC
        QTest::mouseClick(d->Option1_0, Qt::LeftButton);
        // Bezeichnung has left the list by now, so Saldo is row 0 and Aktiv row 1. Once Aktiv is
        // moved too, only Saldo remains and the selection falls back to row 0.
        eintragKlicken(d->List1_0, 1);                 // the last: Aktiv
        QTest::mouseClick(d->Command1_3, Qt::LeftButton);
        EXPECT_EQ(d->List1_0->currentRow(), 0);        // the new last entry
        EXPECT_EQ(d->Hilfstext->text(), "Gewähltes Datenfeld der Sortierung hinzufügen");
        QTest::mouseClick(d->Command1_1, Qt::LeftButton);
    });
    // no memo, no computed column; the sorted field is gone whatever its case
    EXPECT_EQ(felder, (QStringList{"Konten.[Bezeichnung]", "Konten.[Saldo]", "Konten.[Aktiv]"}));
    EXPECT_EQ(sortierung, QStringList{"konten.[kontonr] DESC"});
    ASSERT_TRUE(neu);
    EXPECT_EQ(*neu, "konten.[kontonr] DESC, Konten.[Bezeichnung] DESC, Konten.[Aktiv] ASC");
    // The text must also work as it stands behind ORDER BY.
    EXPECT_NO_THROW(oeffnen("SELECT * FROM Konten ORDER BY " + *neu));

    Sortierung* offen = nullptr;
    imFenster<Sortierung>([&](Sortierung* d) {
        // Remembering the window proves that the step ran in the very dialog whose state is read
        // after exec().
        offen = d;
        d->List1_1->setFocus();
        // Delete works on the sort list before Esc cancels; the text must come back as it was
        // passed in, less its outer blanks.
        QTest::keyClick(d->List1_1, Qt::Key_Delete);
        QTest::keyClick(d->List1_1, Qt::Key_Escape);
    });
    Sortierung d;
    d.Einstellung(rs, QFont(), QStringLiteral(" Konten.[Saldo] ASC "));
    d.exec();
    EXPECT_EQ(offen, &d);
    EXPECT_TRUE(d.SortAbbruch());
    EXPECT_EQ(d.ErweiterteSortierung(), "Konten.[Saldo] ASC");

    const auto leer = sortieren("Konten.[Saldo] ASC, Konten.[Aktiv] DESC", [](Sortierung* d) {
        QTest::mouseClick(d->Command1_2, Qt::LeftButton);
        EXPECT_EQ(d->List1_1->count(), 0);
        // Four columns can be sorted and two are in use at the start, so two are offered, and
        // emptying the sort list leaves it at two.
        EXPECT_EQ(d->List1_0->count(), 2);   // removed fields do not come back
        QTest::mouseClick(d->Command1_1, Qt::LeftButton);
    });
    // An emptied sort is still an accepted result: the optional holds a value, and that value is
    // the empty string.
    ASSERT_TRUE(leer);
    EXPECT_EQ(*leer, QString());
}

TEST_F(DialogeTest, ValueListWritesTheChosenValueAndLeavesTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("mein Text"));
    ui::TDBText feld;
    feld.setDataField(QStringLiteral("Bezeichnung"));
    feld.show();
    QStringList angeboten;
    imFenster<F6Kopie>([&](F6Kopie* f) {
        EXPECT_EQ(f->windowTitle(), "Feldinhalt kopieren");
        // Reading through a clone leaves the list's own record position alone for the click that
        // follows.
        for (db::Recordset r = f->Data1->Recordset().Clone(); !r.Eof(); r.MoveNext()) angeboten << r(0).Value().toString();
        QTableView* v = f->TDBGrid1->ansicht();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
        QTest::keyClick(v, Qt::Key_Return);
    });
    gridkit::FeldwerteKopieren(&feld, rs);
    EXPECT_EQ(angeboten, (QStringList{"Bank", "Kasse"}));   // once each, sorted, no blank or Null
    EXPECT_EQ(feld.text(), "Kasse");
    EXPECT_TRUE(feld.DataChanged());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "mein Text");

    // Esc: nothing chosen
    imFenster<F6Kopie>([](F6Kopie* f) { QTest::keyClick(f->TDBGrid1->ansicht(), Qt::Key_Escape); });
    gridkit::FeldwerteKopieren(&feld, rs);
    EXPECT_EQ(feld.text(), "Kasse");

    // a number goes back as its value; a double click chooses
    ui::TDBNumber zahl;
    zahl.setDataField(QStringLiteral("Saldo"));
    zahl.show();
    imFenster<F6Kopie>([](F6Kopie* f) {
        QTableView* v = f->TDBGrid1->ansicht();
        // The distinct amounts in order are 10, 12.5, 30 and 40, so row 1 is 12.5.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    });
    gridkit::FeldwerteKopieren(&zahl, rs);
    EXPECT_DOUBLE_EQ(zahl.Value().toDouble(), 12.5);

    // a Yes/No field and a field the recordset lacks show nothing
    ui::TDBText aktiv, fremd;
    aktiv.setDataField(QStringLiteral("Aktiv"));
    fremd.setDataField(QStringLiteral("Gibtsnicht"));
    bool gezeigt = false;
    // If a list did open, the call below would block in its modal loop. The timer fires there,
    // notes the window and closes it, so the test fails instead of hanging.
    QTimer::singleShot(300, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            gezeigt = true;
            w->close();
        }
    });
    gridkit::FeldwerteKopieren(&aktiv, rs);
    gridkit::FeldwerteKopieren(&fremd, rs);
    // Waits longer than the timer's 300 ms, so it has fired before the flag is read and before the
    // captured variable goes out of scope.
    QTest::qWait(400);
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(aktiv.text(), QString());
}
