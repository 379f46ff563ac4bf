// The positions editor on the sample client, driven by keys and clicks: a share without its key
// keeps the row, a key and an account chosen together are written together, text rows keep
// what was typed.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "abrechnung/window/abrgpositionen.h"
#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/konvertierung.h"
#include "support/fensterpruefung.h"
#include "support/modalschleife.h"
#include "support/testfolder.h"
#include "support/warten.h"
#include "support/pfade.h"

using abrechnung::AbrgPositionen;
using abrechnung::Positionsablage;

namespace {

class AbrgPositionenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mandantZuruecksetzen();
        programmZuruecksetzen();
        zeitraumZuruecksetzen();
        programm().Arbeitsbereich = &db::workspace();
        programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ordner.file(QStringLiteral("TORV001.MDB"))));
        QFile::setPermissions(ordner.file(QStringLiteral("TORV001.MDB")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
    }
    void TearDown() override
    {
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        mandantZuruecksetzen();
        setTorvalaIniPfad(QString());
    }
    void zeigen(AbrgPositionen& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    QVariant wert(const QString& sql)
    {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        const QVariant w = rs.Eof() ? QVariant() : rs.Fields(0).Value();
        rs.Close();
        return w;
    }
    void tippen(QWidget* w, const QString& text)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    TestFolder ordner;
    ui::ScriptedScope antworten;
};

int zeileMitText(const QTableWidget* t, const QString& text)
{
    for (int z = 0; z < t->rowCount(); ++z)
        if (t->item(z, 1) && t->item(z, 1)->text() == text) return z;
    return -1;
}

} // namespace

TEST_F(AbrgPositionenTest, ShareWithoutKeyKeepsTheRowAccountsMoveAtOnce)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Abrechnungspositionen bearbeiten Jahresabrechnung"));
    ASSERT_EQ(d.TDBGrid1->rowCount(), 10);
    const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Instandhaltung"));
    ASSERT_GE(z, 0);
    d.TDBGrid1->setFocus();
    d.TDBGrid1->setCurrentCell(z, 1);
    const qint32 nr = d.zeilen()[std::size_t(z)].Nr;
    const QString wo = QStringLiteral(" FROM Abrechnungspositionen WHERE Nr = %1").arg(nr);

    // Half the costs to the tenants: the owners' share follows; without a tenant key the row stays.
    tippen(d.TDBNumber1[0], QStringLiteral("50"));
    EXPECT_EQ(d.TDBNumber1[1]->Text(), QStringLiteral("50 %"));
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte().front(), QStringLiteral("Der Umlageschlüssel für den Mieteranteil fehlt noch!\r\rBitte ergänzen Sie die Eingabe."));
    EXPECT_EQ(d.aktuelleZeile(), z);
    EXPECT_EQ(QApplication::focusWidget(), d.TDBCombo1[0]->editFeld());
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil") + wo).toDouble(), 0.0);
    // A click on another row is refused alike, and the highlight stays on the row the fields show.
    const int andere = z > 0 ? z - 1 : z + 1;
    QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(andere, 1)).center());
    QTest::qWait(20);
    EXPECT_EQ(antworten->texte().size(), 2);
    EXPECT_EQ(d.aktuelleZeile(), z);
    EXPECT_EQ(d.TDBGrid1->currentRow(), z);
    const QModelIndexList markiert = d.TDBGrid1->selectionModel()->selectedRows();
    ASSERT_EQ(markiert.size(), 1);
    EXPECT_EQ(markiert.front().row(), z);
    // Nor can another tab be chosen while the row fails its checks.
    QTest::mouseClick(d.C1Tab1, Qt::LeftButton, {}, d.C1Tab1->tabRect(1).center());
    EXPECT_EQ(d.aktuellerTab(), 0);
    EXPECT_EQ(antworten->texte().size(), 3);

    // Down on the empty key opens the list; the first key is chosen from it.
    QTest::keyClick(d.TDBCombo1[0]->editFeld(), Qt::Key_Down);
    ASSERT_TRUE(d.TDBCombo1[0]->IsOpen());
    QTableView* liste = d.TDBCombo1[0]->liste()->ansicht();
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_EQ(d.TDBCombo1[0]->Text(), QStringLiteral("Stromverbrauch"));

    // An unassigned expense account moves to the position by double-click and is written at once.
    QListWidget* frei = d.KontenListen[1];
    ASSERT_GT(frei->count(), 0);
    const QString konto = frei->item(0)->text().section(u' ', 0, 0);
    const QString kontoWo = QStringLiteral(" FROM Konten WHERE KontoNr = '%1'").arg(konto);
    const QPoint stelle = frei->visualItemRect(frei->item(0)).center();
    QTest::mouseClick(frei->viewport(), Qt::LeftButton, {}, stelle);
    QTest::mouseDClick(frei->viewport(), Qt::LeftButton, {}, stelle);
    EXPECT_EQ(d.KontenListen[0]->findItems(konto, Qt::MatchStartsWith).size(), 1);
    EXPECT_TRUE(frei->findItems(konto, Qt::MatchStartsWith).isEmpty());
    EXPECT_EQ(wert(QStringLiteral("SELECT Abrechnungsposition") + kontoWo).toInt(), nr);

    // Leaving the row writes the key with its code and both shares.
    d.TDBGrid1->setFocus();
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(d.aktuelleZeile(), z);
    EXPECT_EQ(antworten->texte().size(), 3);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieterschlüssel1") + wo).toString(), QStringLiteral("Stromverbrauch"));
    EXPECT_EQ(wert(QStringLiteral("SELECT ArtMieterschlüssel1") + wo).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil") + wo).toDouble(), 50.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Eigentümeranteil") + wo).toDouble(), 50.0);

    // Back on the row, the account leaves it again with the remove button.
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(d.aktuelleZeile(), z);
    QListWidget* summe = d.KontenListen[0];
    summe->setCurrentRow(int(summe->row(summe->findItems(konto, Qt::MatchStartsWith).front())));
    QTest::mouseClick(d.Command1[5], Qt::LeftButton);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Abrechnungsposition") + kontoWo)));
    ASSERT_EQ(frei->findItems(konto, Qt::MatchStartsWith).size(), 1);
    EXPECT_EQ(frei->currentItem()->text().section(u' ', 0, 0), konto);
    // A picture of the editor on request:
    //   TORVALA_BILDSCHIRMFOTO=/tmp/positionen.png build/tests/abrechnung/window/test_abrechnung_window --gtest_filter=*AtOnce
    if (const QString bild = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !bild.isEmpty()) { EXPECT_TRUE(d.grab().save(bild)); }
}

// The six percentages are number inputs of 0 to 100 or empty, shown as "30 %" without arrows: a
// letter or 150 is refused with the range message once the focus has moved, and neither is
// stored nor changes the partner.
TEST_F(AbrgPositionenTest, PercentagesTakeZeroToHundredOrNothing)
{
    const auto boxen = echteModalschleife(*antworten);
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Instandhaltung"));
    ASSERT_GE(z, 0);
    d.TDBGrid1->setFocus();
    d.TDBGrid1->setCurrentCell(z, 1);
    for (ui::TDBNumber* n : d.TDBNumber1) {
        EXPECT_EQ(n->buttonSymbols(), QAbstractSpinBox::NoButtons) << n->objectName().toStdString();
        EXPECT_EQ(n->DisplayFormat(), QStringLiteral("##0.## %"));
    }
    ui::TDBNumber* mieter = d.TDBNumber1[0];
    ui::TDBNumber* eigentuemer = d.TDBNumber1[1];
    auto verlassen = [&](const QString& text) {
        antworten->clear();
        boxen->zaehlerLeeren();
        QTest::mouseClick(mieter->editFeld(), Qt::LeftButton);
        QTest::keyClick(mieter->editFeld(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(mieter->editFeld(), Qt::Key_Delete);
        // Letters are not taken by keys; pasted, they are refused when the field is left.
        else if (!text.at(0).isDigit() && text.at(0) != u'-') {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(mieter->editFeld(), Qt::Key_V, Qt::ControlModifier);
        } else QTest::keyClicks(mieter->editFeld(), text);
        // Left by a click into the position's text, as the user would.
        QTest::mouseClick(d.TDBText1[0], Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_BALD(boxen->offen == 0);
    };

    verlassen(QStringLiteral("33,5"));
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_EQ(mieter->Text(), QStringLiteral("33,5 %"));
    EXPECT_EQ(eigentuemer->Text(), QStringLiteral("66,5 %"));
    for (const char* falsch : {"150", "abc", "-5"}) {
        SCOPED_TRACE(falsch);
        verlassen(QString::fromUtf8(falsch));
        ASSERT_EQ(antworten->texte().size(), 1) << antworten->texte().join(" | ").toStdString();
        EXPECT_TRUE(antworten->texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
        EXPECT_TRUE(antworten->texte()[0].contains(QStringLiteral("Eingabefeld: Mieter%")));
        EXPECT_TRUE(antworten->texte()[0].contains(QStringLiteral("Maximalwert: 100")));
        EXPECT_BALD(mieter->editFeld()->hasFocus());
        // The entry stays for correcting; the partner keeps its value.
        EXPECT_EQ(mieter->Text(), QString::fromUtf8(falsch));
        EXPECT_EQ(eigentuemer->Text(), QStringLiteral("66,5 %"));
    }
    // Emptied, the share empties its partner too.
    verlassen(QString());
    EXPECT_TRUE(antworten->texte().isEmpty());
    EXPECT_EQ(eigentuemer->Text(), QString());
    // Leaving the row stores what was taken, never a refused entry.
    verlassen(QStringLiteral("40"));
    EXPECT_EQ(eigentuemer->Text(), QStringLiteral("60 %"));
    d.TDBCombo1[0]->setFocus();
    QTest::keyClick(d.TDBCombo1[0]->editFeld(), Qt::Key_Down);
    ASSERT_TRUE(d.TDBCombo1[0]->IsOpen());
    QTest::keyClick(d.TDBCombo1[0]->liste()->ansicht(), Qt::Key_Down);
    QTest::keyClick(d.TDBCombo1[0]->liste()->ansicht(), Qt::Key_Return);
    const qint32 nr = d.zeilen()[std::size_t(z)].Nr;
    d.TDBGrid1->setFocus();
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(d.aktuelleZeile(), z);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil FROM Abrechnungspositionen WHERE Nr = %1").arg(nr)).toDouble(), 40.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Eigentümeranteil FROM Abrechnungspositionen WHERE Nr = %1").arg(nr)).toDouble(), 60.0);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

// The key lists show the key and its note under headings, in a list 3.1 times as wide as the box.
TEST_F(AbrgPositionenTest, KeyListsShowKeyAndNote)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    for (ui::TDBCombo* c : d.TDBCombo1) {
        SCOPED_TRACE(c->objectName().toStdString());
        ASSERT_EQ(c->Columns().Count(), 2);
        EXPECT_EQ(c->Columns().Item(0).Caption(), QStringLiteral("Schlüssel"));
        EXPECT_EQ(c->Columns().Item(1).Caption(), QStringLiteral("Hinweis"));
        c->setFocus();
        QTest::keyClick(c->editFeld(), Qt::Key_F4);
        ASSERT_TRUE(c->IsOpen());
        QTableView* v = c->liste()->ansicht();
        EXPECT_NEAR(c->liste()->width(), 3.1 * c->width(), 2);
        EXPECT_NEAR(v->columnWidth(0), 1.2 * c->width(), 2);
        EXPECT_NEAR(v->columnWidth(1), 1.7 * c->width(), 2);
        EXPECT_TRUE(c->liste()->kopf()->isVisible());
        int strom = -1;
        for (int r = 0; r < v->model()->rowCount() && strom < 0; ++r)
            if (v->model()->index(r, 0).data().toString() == QStringLiteral("Stromverbrauch")) strom = r;
        ASSERT_GE(strom, 0);
        EXPECT_FALSE(v->model()->index(strom, 1).data().toString().isEmpty());
        // The first entry is the empty key, described as "<ohne>".
        EXPECT_EQ(v->model()->index(0, 0).data().toString(), QString());
        EXPECT_EQ(v->model()->index(0, 1).data().toString(), QStringLiteral("<ohne>"));
        QTest::keyClick(v, Qt::Key_Escape);
        EXPECT_FALSE(c->IsOpen());
    }
    // Closed, each box shows its key whole, and no key as nothing.
    EXPECT_EQ(fensterpruefung::abgeschnitteneEingaben(&d), QStringList());
    int ohne = 0;
    for (ui::TDBCombo* c : d.TDBCombo1)
        if (c->isVisible() && c->ListIndex() == 0) {
            ++ohne;
            EXPECT_EQ(c->editFeld()->text(), QString()) << c->objectName().toStdString();
        }
    EXPECT_GT(ohne, 0);
}

// New, move and delete by their buttons: rows are numbered without gaps and accounts stay with
// their position's contents.
TEST_F(AbrgPositionenTest, NewMoveAndDeleteByTheirButtons)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const int vorher = d.TDBGrid1->rowCount();
    const int letzteZeile = d.zeilen().back().Zeile;
    QTest::mouseClick(d.Command1[1], Qt::LeftButton);
    ASSERT_EQ(d.TDBGrid1->rowCount(), vorher + 1);
    EXPECT_EQ(d.aktuelleZeile(), vorher);
    EXPECT_EQ(QApplication::focusWidget(), d.TDBText1[0]);
    const qint32 neu = d.zeilen().back().Nr;
    EXPECT_EQ(d.zeilen().back().Zeile, letzteZeile + 1);
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Neue Abrechnungsposition"));
    tippen(d.TDBText1[0], QStringLiteral("Gartenpflege"));
    // The list follows the new name at once.
    EXPECT_EQ(d.TDBGrid1->item(vorher, 1)->text(), QStringLiteral("Gartenpflege"));

    // An account joins it; up: the typed text is written first, then the new contents and the
    // account trade places with the row above.
    const qint32 oben = d.zeilen()[std::size_t(vorher - 1)].Nr;
    QListWidget* frei = d.KontenListen[1];
    ASSERT_GT(frei->count(), 0);
    const QString konto = frei->item(0)->text().section(u' ', 0, 0);
    const QString kontoWo = QStringLiteral(" FROM Konten WHERE KontoNr = '%1'").arg(konto);
    QTest::mouseClick(frei->viewport(), Qt::LeftButton, {}, frei->visualItemRect(frei->item(0)).center());
    QTest::mouseClick(d.Command1[6], Qt::LeftButton);
    ASSERT_EQ(wert(QStringLiteral("SELECT Abrechnungsposition") + kontoWo).toInt(), neu);
    QTest::mouseClick(d.Command1[4], Qt::LeftButton);
    EXPECT_EQ(d.aktuelleZeile(), vorher - 1);
    EXPECT_EQ(d.TDBGrid1->item(vorher - 1, 1)->text(), QStringLiteral("Gartenpflege"));
    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Nr = %1").arg(oben)).toString(), QStringLiteral("Gartenpflege"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Abrechnungsposition") + kontoWo).toInt(), oben);

    // Delete asks; No keeps the row, Yes removes it, frees its accounts and closes the gap.
    antworten->antworten = {ui::vbNo, ui::vbYes};
    QTest::mouseClick(d.Command1[2], Qt::LeftButton);
    EXPECT_EQ(d.TDBGrid1->rowCount(), vorher + 1);
    QTest::mouseClick(d.Command1[2], Qt::LeftButton);
    EXPECT_EQ(antworten->texte(), QStringList(2, QStringLiteral("Möchten Sie die aktuelle Abrechnungsposition löschen?")));
    ASSERT_EQ(d.TDBGrid1->rowCount(), vorher);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Abrechnungsposition") + kontoWo)));
    QList<int> zeilen;
    for (const auto& p : d.zeilen()) zeilen << p.Zeile;
    QList<int> erwartet;
    for (int i = 1; i <= vorher; ++i) erwartet << i;
    EXPECT_EQ(zeilen, erwartet);

    // Up on the first row and down on the last move nothing, but the row's edits are saved all
    // the same, checks first.
    antworten->clear();
    d.TDBGrid1->setCurrentCell(0, 1);
    const qint32 erste = d.zeilen().front().Nr;
    tippen(d.TDBText1[0], QStringLiteral("Ganz oben"));
    QTest::mouseClick(d.Command1[4], Qt::LeftButton);
    EXPECT_EQ(d.aktuelleZeile(), 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Nr = %1").arg(erste)).toString(), QStringLiteral("Ganz oben"));
    d.TDBGrid1->setCurrentCell(vorher - 1, 1);
    tippen(d.TDBNumber1[0], QStringLiteral("50"));
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    EXPECT_EQ(antworten->texte(), QStringList{QStringLiteral("Der Umlageschlüssel für den Mieteranteil fehlt noch!\r\rBitte ergänzen Sie die Eingabe.")});
    EXPECT_EQ(d.aktuelleZeile(), vorher - 1);
}

// Two workstations on one client. A row shows what the file holds when it becomes current, and
// leaving it writes only the inputs typed here, only while the row is still as shown: what the
// other user stored meanwhile stays.
TEST_F(AbrgPositionenTest, ARowShowsWhatIsStoredAndWritesOnlyWhatWasTyped)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    for (const int modus : {2, 3}) {
        SCOPED_TRACE(modus == 2 ? "pessimistic" : "optimistic");
        programm().SatzsperreModus = modus;
        mandant().Hauptdatenbank.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET [Text] = 'Gartenpflege', Mieteranteil = 100, Eigentümeranteil = 0,"
                                                        " TextMieterschlüssel1 = Null WHERE Nr = 23"),
                                         db::dbFailOnError);
        AbrgPositionen d(mandant().Hauptdatenbank, 0);
        zeigen(d);
        const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Gartenpflege"));
        ASSERT_GT(z, 0);
        anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET [Text] = 'Gartenpflege B', Mieteranteil = 50, Eigentümeranteil = 50,"
                                       " Eigentümerschlüssel1 = 'Wohnfläche' WHERE Nr = 23"),
                        db::dbFailOnError);
        QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
        ASSERT_EQ(d.aktuelleZeile(), z);
        EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Gartenpflege B"));
        EXPECT_EQ(d.TDBGrid1->item(z, 1)->text(), QStringLiteral("Gartenpflege B"));
        EXPECT_EQ(d.TDBNumber1[0]->Text(), QStringLiteral("50 %"));
        EXPECT_EQ(d.TDBNumber1[1]->Text(), QStringLiteral("50 %"));
        EXPECT_EQ(d.TDBCombo1[2]->Text(), QStringLiteral("Wohnfläche"));

        // While the row is shown here, the other user changes its shares once more: the key text
        // typed here over the row as it was shown is refused, as the engine refuses a bound edit
        // over a row changed since it was read, and the list shows the row as stored.
        anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Mieteranteil = 40, Eigentümeranteil = 60 WHERE Nr = 23"), db::dbFailOnError);
        tippen(d.TDBText1[1], QStringLiteral("A-Text"));
        d.TDBGrid1->setFocus();
        QTest::keyClick(d.TDBGrid1, Qt::Key_Up);
        EXPECT_EQ(d.aktuelleZeile(), z - 1);
        const QString wo = QStringLiteral(" FROM Abrechnungspositionen WHERE Nr = 23");
        EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT TextMieterschlüssel1") + wo)));
        EXPECT_EQ(d.zeilen()[std::size_t(z)][QStringLiteral("Mieteranteil")].toDouble(), 40.0);
        // Back on the row, which shows the other user's shares, the key text typed again is written beside them.
        QTest::keyClick(d.TDBGrid1, Qt::Key_Down);
        ASSERT_EQ(d.aktuelleZeile(), z);
        EXPECT_EQ(d.TDBNumber1[0]->Text(), QStringLiteral("40 %"));
        tippen(d.TDBText1[1], QStringLiteral("A-Text"));
        d.TDBGrid1->setFocus();
        QTest::keyClick(d.TDBGrid1, Qt::Key_Up);
        EXPECT_EQ(wert(QStringLiteral("SELECT TextMieterschlüssel1") + wo).toString(), QStringLiteral("A-Text"));
        EXPECT_EQ(wert(QStringLiteral("SELECT [Text]") + wo).toString(), QStringLiteral("Gartenpflege B"));
        EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil") + wo).toDouble(), 40.0);
        EXPECT_EQ(wert(QStringLiteral("SELECT Eigentümeranteil") + wo).toDouble(), 60.0);
        EXPECT_EQ(wert(QStringLiteral("SELECT Eigentümerschlüssel1") + wo).toString(), QStringLiteral("Wohnfläche"));
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
    }
}

// Another workstation deletes a position and numbers the rest anew, and renames one. A row that
// becomes current here shows all its columns as stored; the deleted one leaves the list when
// reached, and the row after it takes its place.
TEST_F(AbrgPositionenTest, ARowBecomingCurrentShowsItsStoredNumberAndADeletedOneLeavesTheList)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const int vorher = d.TDBGrid1->rowCount();
    ASSERT_EQ(d.TDBGrid1->item(1, 0)->text(), QStringLiteral("210"));
    ASSERT_EQ(d.TDBGrid1->item(1, 1)->text(), QStringLiteral("Müllabfuhr"));
    anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = NULL WHERE Abrechnungsposition = 21"), db::dbFailOnError);
    anderer.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Nr = 21"), db::dbFailOnError);
    anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = (Zeile - 200) / 10 WHERE Art = 'A' AND Nr > 21"), db::dbFailOnError);
    anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = 1 WHERE Nr = 20"), db::dbFailOnError);
    anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET [Text] = 'Treppenhaus' WHERE Nr = 22"), db::dbFailOnError);

    auto klicken = [&](int z) { QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center()); };
    klicken(2);
    EXPECT_EQ(d.TDBGrid1->item(2, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(d.TDBGrid1->item(2, 1)->text(), QStringLiteral("Treppenhaus"));
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Treppenhaus"));
    klicken(1);
    ASSERT_EQ(d.TDBGrid1->rowCount(), vorher - 1);
    ASSERT_EQ(int(d.zeilen().size()), vorher - 1);
    EXPECT_EQ(d.aktuelleZeile(), 1);
    EXPECT_EQ(d.TDBGrid1->currentRow(), 1);
    EXPECT_EQ(d.TDBGrid1->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(d.TDBGrid1->item(1, 1)->text(), QStringLiteral("Treppenhaus"));
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Treppenhaus"));
    for (const auto& p : d.zeilen()) EXPECT_NE(p.Nr, 21);
    d.TDBGrid1->setFocus();
    QTest::keyClick(d.TDBGrid1, Qt::Key_Up);
    EXPECT_EQ(d.TDBGrid1->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Wasser und Abwasser"));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

// Another workstation moves the position shown here down (its contents and accounts change places
// with the next): "Löschen" and "Nach unten" here take nothing, and the editor shows the rows as
// stored, whereupon they act on what the user now sees.
TEST_F(AbrgPositionenTest, DeleteAndMoveTakeOnlyThePositionTheEditorShows)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    // Nr 20 and 21 trade texts and accounts; `zwanzig` is the text 20 gets.
    const auto tauschen = [&](const char* zwanzig, const char* einundzwanzig) {
        anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET [Text] = IIF(Nr = 20, '%1', '%2') WHERE Nr IN (20, 21)")
                            .arg(QString::fromUtf8(zwanzig), QString::fromUtf8(einundzwanzig)),
                        db::dbFailOnError);
        for (const char* u : {"-1 WHERE Abrechnungsposition = 20", "20 WHERE Abrechnungsposition = 21", "21 WHERE Abrechnungsposition = -1"})
            anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = ") + QString::fromUtf8(u), db::dbFailOnError);
    };
    const QString stand = QStringLiteral("SELECT COUNT(*) & '|' & MIN([Text]) FROM Abrechnungspositionen WHERE Nr = 20");
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    ASSERT_EQ(d.TDBText1[0]->text(), QStringLiteral("Wasser und Abwasser"));
    tauschen("Müllabfuhr", "Wasser und Abwasser");
    antworten->antworten = {ui::vbYes};
    QTest::mouseClick(d.Command1[2], Qt::LeftButton);
    EXPECT_EQ(wert(stand).toString(), QStringLiteral("1|Müllabfuhr"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '4010'")).toInt(), 20);
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Müllabfuhr"));
    EXPECT_EQ(d.TDBGrid1->item(1, 1)->text(), QStringLiteral("Wasser und Abwasser"));

    tauschen("Wasser und Abwasser", "Müllabfuhr");
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    EXPECT_EQ(wert(stand).toString(), QStringLiteral("1|Wasser und Abwasser"));
    EXPECT_EQ(d.aktuelleZeile(), 0);
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Wasser und Abwasser"));
    // Now as shown, the row moves.
    QTest::mouseClick(d.Command1[3], Qt::LeftButton);
    EXPECT_EQ(wert(stand).toString(), QStringLiteral("1|Müllabfuhr"));
    EXPECT_EQ(d.aktuelleZeile(), 1);
    EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Wasser und Abwasser"));
    EXPECT_EQ(antworten->texte(), QStringList{QStringLiteral("Möchten Sie die aktuelle Abrechnungsposition löschen?")});
}

// Another workstation adds two positions of the same name, ticks Heizkosten on the second, and
// then moves the first down while this editor shows it: the contents of the two trade places
// under their numbers, and the ticked position, which this user never saw, stands where the
// unticked one stood. Delete, a key text typed, an account added, and a move whose neighbour is
// no longer the row shown touch neither row; the editor shows the rows as stored, no message.
TEST_F(AbrgPositionenTest, TwoSameNamedPositionsMovedByTheOtherUserTakeNothingHere)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    const QString neu = QStringLiteral("Neue Abrechnungsposition");
    const QString stand = QStringLiteral("SELECT COUNT(*) & '|' & SUM(IIF(Heizkosten, Nr, 0)) & '|' & SUM(IIF(ISNULL(TextMieterschlüssel1), 0, 1))"
                                         " FROM Abrechnungspositionen WHERE [Text] = 'Neue Abrechnungsposition'");
    struct Fall {
        const char* name;
        bool davor;   // the row above the two is current here, not the first of them
        std::function<void(AbrgPositionen&)> tun;
    };
    const Fall faelle[] = {
        {"Löschen", false,
         [&](AbrgPositionen& d) {
             antworten->antworten = {ui::vbYes};
             QTest::mouseClick(d.Command1[2], Qt::LeftButton);
         }},
        {"a key text typed", false,
         [&](AbrgPositionen& d) {
             tippen(d.TDBText1[1], QStringLiteral("A-Text"));
             QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(0, 1)).center());
         }},
        {"an account added", false,
         [&](AbrgPositionen& d) {
             QListWidget* frei = d.KontenListen[1];
             ASSERT_GT(frei->count(), 0);
             QTest::mouseClick(frei->viewport(), Qt::LeftButton, {}, frei->visualItemRect(frei->item(0)).center());
             QTest::mouseClick(d.Command1[6], Qt::LeftButton);
         }},
        {"Nach unten onto them", true, [&](AbrgPositionen& d) { QTest::mouseClick(d.Command1[3], Qt::LeftButton); }},
    };
    for (const int modus : {2, 3})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            anderer.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE [Text] = 'Neue Abrechnungsposition'"), db::dbFailOnError);
            anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = Null WHERE Abrechnungsposition NOT IN (SELECT Nr FROM Abrechnungspositionen)"),
                            db::dbFailOnError);
            for (const char* heizkosten : {"False", "True"})
                anderer.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen ([Text], Zeile, Art, Heizkosten) SELECT 'Neue Abrechnungsposition',"
                                               " MAX(Zeile) + 1, 'A', %1 FROM Abrechnungspositionen WHERE Art = 'A'")
                                    .arg(QString::fromUtf8(heizkosten)),
                                db::dbFailOnError);
            const qint32 y = wert(QStringLiteral("SELECT MAX(Nr) FROM Abrechnungspositionen")).toInt(), x = y - 1;
            QStringList konten;
            for (const auto& e : Positionsablage(anderer, 0).konten(2, 0, QStringLiteral("A"))) konten << e.kontoNr;
            AbrgPositionen d(mandant().Hauptdatenbank, 0);
            zeigen(d);
            const int z = d.TDBGrid1->rowCount() - 2;
            ASSERT_EQ(d.zeilen()[std::size_t(z)].Nr, x);
            const int hier = f.davor ? z - 1 : z;
            QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(hier, 1)).center());
            ASSERT_EQ(d.aktuelleZeile(), hier);
            EXPECT_EQ(d.Vx3dCheck1[0]->isChecked(), false);
            const QString oben = d.TDBGrid1->item(z - 1, 1)->text();
            const qint32 obenNr = d.zeilen()[std::size_t(z - 1)].Nr;

            // The other user moves the first of the two down: contents and accounts trade places.
            anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Heizkosten = (Nr = %1) WHERE Nr IN (%1, %2)").arg(x).arg(y), db::dbFailOnError);
            f.tun(d);
            QTest::qWait(20);

            EXPECT_EQ(wert(stand).toString(), QStringLiteral("2|%1|0").arg(x));
            EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Nr = %1").arg(obenNr)).toString(), oben);
            for (const QString& k : konten)
                EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(k)))) << k.toStdString();
            // The editor shows the rows as stored.
            EXPECT_EQ(int(d.zeilen().size()), z + 2);
            if (d.TDBGrid1->rowCount() != z + 2 || int(d.zeilen().size()) != z + 2) {
                ADD_FAILURE() << "rows " << d.TDBGrid1->rowCount();
                continue;
            }
            EXPECT_EQ(d.TDBGrid1->item(z, 1)->text(), neu);
            EXPECT_EQ(d.TDBGrid1->item(z + 1, 1)->text(), neu);
            EXPECT_TRUE(vb::CBool(d.zeilen()[std::size_t(z)][QStringLiteral("Heizkosten")]));
            if (!f.davor && d.aktuelleZeile() == z) {
                EXPECT_TRUE(d.Vx3dCheck1[0]->isChecked());
            }
            const QStringList gefragt = QString::fromUtf8(f.name) == u"Löschen"
                                            ? QStringList{QStringLiteral("Möchten Sie die aktuelle Abrechnungsposition löschen?")}
                                            : QStringList{};
            EXPECT_EQ(antworten->texte(), gefragt);
        }
}

// Another workstation adds two empty positions, gives the second an account, and then moves the
// first down while this editor shows it: the two trade their accounts, and the one shown here
// without an account now has one this user never saw. The accounts an editor shows under a
// position are part of what it showed: delete, an account added, a key text typed, and a move of
// it or onto it touch neither position nor any account; the editor shows what is stored, no
// message but the delete question.
TEST_F(AbrgPositionenTest, TwoPositionsAlikeButForTheirAccountsMovedByTheOtherUserTakeNothingHere)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    struct Fall {
        const char* name;
        bool davor;   // the row above the two is current here, not the first of them
        std::function<void(AbrgPositionen&)> tun;
    };
    const Fall faelle[] = {
        {"Löschen", false,
         [&](AbrgPositionen& d) {
             antworten->antworten = {ui::vbYes};
             QTest::mouseClick(d.Command1[2], Qt::LeftButton);
         }},
        {"Hinzufügen", false,
         [&](AbrgPositionen& d) {
             QListWidget* frei = d.KontenListen[1];
             ASSERT_GT(frei->count(), 0);
             QTest::mouseClick(frei->viewport(), Qt::LeftButton, {}, frei->visualItemRect(frei->item(0)).center());
             QTest::mouseClick(d.Command1[6], Qt::LeftButton);
         }},
        {"a key text typed", false,
         [&](AbrgPositionen& d) {
             tippen(d.TDBText1[1], QStringLiteral("A-Text"));
             QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(0, 1)).center());
         }},
        {"Nach unten", false, [&](AbrgPositionen& d) { QTest::mouseClick(d.Command1[3], Qt::LeftButton); }},
        {"Nach unten onto them", true, [&](AbrgPositionen& d) { QTest::mouseClick(d.Command1[3], Qt::LeftButton); }},
    };
    const auto kontoBei = [&](const QString& k) { return wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(k)); };
    for (const int modus : {2, 3})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            anderer.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE [Text] = 'Neue Abrechnungsposition'"), db::dbFailOnError);
            anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = Null WHERE Abrechnungsposition NOT IN (SELECT Nr FROM Abrechnungspositionen)"),
                            db::dbFailOnError);
            for (int i = 0; i < 2; ++i)
                anderer.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen ([Text], Zeile, Art) SELECT 'Neue Abrechnungsposition', MAX(Zeile) + 1, 'A'"
                                               " FROM Abrechnungspositionen WHERE Art = 'A'"),
                                db::dbFailOnError);
            const qint32 y = wert(QStringLiteral("SELECT MAX(Nr) FROM Abrechnungspositionen")).toInt(), x = y - 1;
            QStringList frei;
            for (const auto& e : Positionsablage(anderer, 0).konten(2, 0, QStringLiteral("A"))) frei << e.kontoNr;
            ASSERT_GE(frei.size(), 2);
            const QString k = frei.takeFirst();
            anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = %1 WHERE KontoNr = '%2'").arg(y).arg(k), db::dbFailOnError);

            AbrgPositionen d(mandant().Hauptdatenbank, 0);
            zeigen(d);
            const int z = d.TDBGrid1->rowCount() - 2;
            ASSERT_EQ(d.zeilen()[std::size_t(z)].Nr, x);
            const int hier = f.davor ? z - 1 : z;
            QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(hier, 1)).center());
            ASSERT_EQ(d.aktuelleZeile(), hier);
            if (!f.davor) {
                ASSERT_EQ(d.KontenListen[0]->count(), 0);
            }
            const QString oben = d.TDBGrid1->item(z - 1, 1)->text();
            const qint32 obenNr = d.zeilen()[std::size_t(z - 1)].Nr;

            // The other user moves the first of the two down: their fields are alike, their
            // accounts trade places.
            for (const QString& u : {QStringLiteral("-1 WHERE Abrechnungsposition = %1").arg(x), QStringLiteral("%1 WHERE Abrechnungsposition = %2").arg(x).arg(y),
                                     QStringLiteral("%1 WHERE Abrechnungsposition = -1").arg(y)})
                anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = ") + u, db::dbFailOnError);
            f.tun(d);
            QTest::qWait(20);

            EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) & '|' & SUM(IIF(ISNULL(TextMieterschlüssel1), 0, 1)) FROM Abrechnungspositionen WHERE Nr IN (%1, %2)"
                                          " AND [Text] = 'Neue Abrechnungsposition'")
                               .arg(x)
                               .arg(y))
                          .toString(),
                      QStringLiteral("2|0"));
            EXPECT_EQ(kontoBei(k).toInt(), x);
            for (const QString& andere : frei) EXPECT_TRUE(vb::IsNull(kontoBei(andere))) << andere.toStdString();
            EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Nr = %1").arg(obenNr)).toString(), oben);
            // The editor shows what is stored: the position shown here now has the account.
            EXPECT_EQ(int(d.zeilen().size()), z + 2);
            if (!f.davor && d.aktuelleZeile() == z) {
                EXPECT_EQ(d.KontenListen[0]->count(), 1);
                if (d.KontenListen[0]->count() > 0) {
                    EXPECT_TRUE(d.KontenListen[0]->item(0)->text().startsWith(k));
                }
            }
            const QStringList gefragt = QString::fromUtf8(f.name) == u"Löschen"
                                            ? QStringList{QStringLiteral("Möchten Sie die aktuelle Abrechnungsposition löschen?")}
                                            : QStringList{};
            EXPECT_EQ(antworten->texte(), gefragt);
        }
}

// Another workstation deletes a position and numbers the rest anew while a row's text is typed
// here: leaving the row writes the text, and the list then shows every row as stored, without
// the deleted one and with the numbers the file holds; the row clicked is current and marked.
TEST_F(AbrgPositionenTest, AfterAWriteTheListShowsTheRowsAsStored)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const auto klicken = [&](int z) { QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center()); };
    ASSERT_GE(d.TDBGrid1->rowCount(), 6);
    klicken(5);
    ASSERT_EQ(d.aktuelleZeile(), 5);
    const qint32 geschrieben = d.zeilen()[5].Nr, weg = d.zeilen()[1].Nr;
    const QString geklickt = d.TDBGrid1->item(3, 1)->text();
    anderer.Execute(QStringLiteral("UPDATE Konten SET Abrechnungsposition = NULL WHERE Abrechnungsposition = %1").arg(weg), db::dbFailOnError);
    anderer.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Nr = %1").arg(weg), db::dbFailOnError);
    int zeile = 0;
    for (const auto& p : Positionsablage(anderer, 0).zeilen(0))
        anderer.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = %1 WHERE Nr = %2").arg(++zeile).arg(p.Nr), db::dbFailOnError);

    d.TDBText1[0]->setFocus();
    QTest::keyClick(d.TDBText1[0], Qt::Key_End);
    QTest::keyClicks(d.TDBText1[0], QStringLiteral(" A"));
    const QString text = d.TDBText1[0]->text();
    klicken(3);
    QTest::qWait(20);

    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Nr = %1").arg(geschrieben)).toString(), text);
    QStringList gespeichert, gezeigt;
    for (const auto& p : Positionsablage(anderer, 0).zeilen(0)) gespeichert << QString::number(p.Zeile) + QStringLiteral("|") + p[QStringLiteral("Text")].toString();
    for (int z = 0; z < d.TDBGrid1->rowCount(); ++z) gezeigt << d.TDBGrid1->item(z, 0)->text() + QStringLiteral("|") + d.TDBGrid1->item(z, 1)->text();
    EXPECT_EQ(gezeigt, gespeichert);
    ASSERT_EQ(int(d.zeilen().size()), d.TDBGrid1->rowCount());
    ASSERT_GE(d.aktuelleZeile(), 0);
    EXPECT_EQ(d.TDBText1[0]->text(), geklickt);
    EXPECT_EQ(d.TDBGrid1->item(d.aktuelleZeile(), 1)->text(), geklickt);
    EXPECT_EQ(d.TDBGrid1->currentRow(), d.aktuelleZeile());
    const QModelIndexList markiert = d.TDBGrid1->selectionModel()->selectedRows();
    ASSERT_EQ(markiert.size(), 1);
    EXPECT_EQ(markiert.front().row(), d.aktuelleZeile());
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

// Tab runs through the inputs as the form has them, line by line, each side's second key after
// its first key's split and the owner's first key after the owner's share; the account lists
// follow the last split.
TEST_F(AbrgPositionenTest, TabGoesThroughTheInputsInTheFormsOrder)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Instandhaltung"));
    ASSERT_GE(z, 0);
    QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
    ASSERT_EQ(d.aktuelleZeile(), z);
    QTest::mouseClick(d.TDBText1[0], Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), d.TDBText1[0]);
    const auto name = [](QWidget* w) {
        // A key list takes the focus in its edit part.
        for (QWidget* x = w; x; x = x->parentWidget())
            if (!x->objectName().isEmpty() && !x->objectName().startsWith(QStringLiteral("qt_"))) return x->objectName();
        return QString();
    };
    QStringList folge{name(QApplication::focusWidget())};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(5);
        const QString n = name(QApplication::focusWidget());
        if (n == folge.front()) break;
        folge << n;
    }
    const QStringList erwartet{QStringLiteral("TDBText1_0"),   QStringLiteral("TDBNumber1_0"), QStringLiteral("TDBCombo1_0"),  QStringLiteral("TDBText1_1"),
                               QStringLiteral("TDBNumber1_2"), QStringLiteral("TDBCombo1_1"),  QStringLiteral("TDBText1_2"),   QStringLiteral("TDBNumber1_3"),
                               QStringLiteral("TDBNumber1_1"), QStringLiteral("TDBCombo1_2"),  QStringLiteral("TDBText1_3"),   QStringLiteral("TDBNumber1_4"),
                               QStringLiteral("TDBCombo1_3"),  QStringLiteral("TDBText1_4"),   QStringLiteral("TDBNumber1_5"), QStringLiteral("TDBGrid2_1"),
                               QStringLiteral("Command1_5"),   QStringLiteral("Command1_6"),   QStringLiteral("TDBGrid2_2"),   QStringLiteral("Vx3dCheck1_0"),
                               QStringLiteral("Vx3dCheck1_1"), QStringLiteral("Vx3dCheck1_2"), QStringLiteral("Command1_1"),   QStringLiteral("Command1_2"),
                               QStringLiteral("Command1_3"),   QStringLiteral("Command1_4"),   QStringLiteral("Command1_0"),   QStringLiteral("C1Tab1"),
                               QStringLiteral("TDBGrid1")};
    EXPECT_EQ(folge, erwartet);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

// Enter moves on as Tab from the tab strip, the position list, a key list, the texts and the
// account lists, each time it is pressed: from the tab strip to the list, on to the text; from a
// key list to its text; from each text to the next input; from the last split to the account list
// and on to its button.
TEST_F(AbrgPositionenTest, EnterMovesOnAsTabFromTheTabStripTheListsAndTheKeys)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    const auto feld = [&d] {
        for (QWidget* w = QApplication::focusWidget(); w && w != &d; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"))) return w->objectName();
        return QString();
    };
    const struct {
        QWidget* von;
        QStringList weiter;
    } faelle[] = {
        {d.C1Tab1, {QStringLiteral("TDBGrid1"), QStringLiteral("TDBText1_0")}},
        {d.TDBCombo1[0]->editFeld(), {QStringLiteral("TDBText1_1")}},
        {d.TDBText1[0], {QStringLiteral("TDBNumber1_0"), QStringLiteral("TDBCombo1_0")}},
        {d.TDBText1[1], {QStringLiteral("TDBNumber1_2")}},
        {d.TDBText1[2], {QStringLiteral("TDBNumber1_3")}},
        {d.TDBText1[3], {QStringLiteral("TDBNumber1_4")}},
        {d.TDBText1[4], {QStringLiteral("TDBNumber1_5")}},
        {d.TDBNumber1[5], {QStringLiteral("TDBGrid2_1"), QStringLiteral("Command1_5")}},
    };
    for (const auto& f : faelle) {
        f.von->setFocus(Qt::TabFocusReason);
        const QString start = feld();
        QStringList gesehen;
        for (qsizetype i = 0; i < f.weiter.size(); ++i) {
            QWidget* vorher = QApplication::focusWidget();
            QTest::keyClick(vorher, Qt::Key_Return);
            // A list moves on by a posted Tab: until the focus has gone, or plainly stays.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != vorher; }, 2000)) << feld().toStdString();
            gesehen << feld();
        }
        EXPECT_EQ(gesehen, f.weiter) << start.toStdString();
    }
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

// Another workstation deletes the position shown here while the user types into its text: leaving
// the row writes nothing, and the list shows the rows as stored, without the typed text or the
// deleted row; the row clicked becomes current.
TEST_F(AbrgPositionenTest, ARowDeletedMeanwhileLeavesTheListWhenItsWriteIsRefused)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    for (const int modus : {2, 3}) {
        SCOPED_TRACE(modus == 2 ? "pessimistic" : "optimistic");
        programm().SatzsperreModus = modus;
        AbrgPositionen d(mandant().Hauptdatenbank, 0);
        zeigen(d);
        const int vorher = d.TDBGrid1->rowCount();
        const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Gartenpflege"));
        ASSERT_GT(z, 1);
        QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
        ASSERT_EQ(d.aktuelleZeile(), z);
        const db::Recordset geloescht = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Nr = 23"), db::dbOpenSnapshot);
        QVariantMap alt;
        for (int i = 0; i < geloescht.Fields().Count(); ++i) alt.insert(geloescht.Fields(i).Name(), geloescht.Fields(i).Value());
        anderer.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Nr = 23"), db::dbFailOnError);

        d.TDBText1[0]->setFocus();
        QTest::keyClick(d.TDBText1[0], Qt::Key_End);
        QTest::keyClicks(d.TDBText1[0], QStringLiteral(" A"));
        EXPECT_EQ(d.TDBGrid1->item(z, 1)->text(), QStringLiteral("Gartenpflege A"));
        const QString geklickt = d.TDBGrid1->item(z - 2, 1)->text();
        QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z - 2, 1)).center());
        QTest::qWait(20);

        EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Abrechnungspositionen WHERE Nr = 23 OR [Text] = 'Gartenpflege A'")).toInt(), 0);
        ASSERT_EQ(d.TDBGrid1->rowCount(), vorher - 1);
        EXPECT_EQ(zeileMitText(d.TDBGrid1, QStringLiteral("Gartenpflege A")), -1);
        EXPECT_EQ(zeileMitText(d.TDBGrid1, QStringLiteral("Gartenpflege")), -1);
        for (const auto& p : d.zeilen()) EXPECT_NE(p.Nr, 23);
        EXPECT_EQ(d.TDBText1[0]->text(), geklickt);
        EXPECT_EQ(d.TDBGrid1->item(d.aktuelleZeile(), 1)->text(), geklickt);
        EXPECT_EQ(d.TDBGrid1->currentRow(), d.aktuelleZeile());
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();

        QStringList namen, werte;
        for (auto it = alt.cbegin(); it != alt.cend(); ++it) {
            namen << QStringLiteral("[") + it.key() + QStringLiteral("]");
            werte << db::sql::literal(it.value());
        }
        mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen (%1) VALUES (%2)").arg(namen.join(u','), werte.join(u',')),
                                         db::dbFailOnError);
    }
}

// The other workstation holds the row or has deleted it: leaving the row skips its write without
// a message and moves on; the file keeps what the other user left. A text row alike.
TEST_F(AbrgPositionenTest, AWriteRefusedByALockOrToADeletedRowIsSkippedWithoutAMessage)
{
    db::Database anderer = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    const QString wo = QStringLiteral(" FROM Abrechnungspositionen WHERE Nr = 23");
    for (const int modus : {2, 3})
        for (const bool geloescht : {false, true}) {
            SCOPED_TRACE(std::string(geloescht ? "deleted" : "held") + (modus == 2 ? " (pessimistic)" : " (optimistic)"));
            programm().SatzsperreModus = modus;
            antworten->clear();
            AbrgPositionen d(mandant().Hauptdatenbank, 0);
            zeigen(d);
            const int z = zeileMitText(d.TDBGrid1, QStringLiteral("Gartenpflege"));
            ASSERT_GT(z, 0);
            QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
            ASSERT_EQ(d.aktuelleZeile(), z);
            db::Recordset ihrer;
            if (geloescht) {
                anderer.Execute(QStringLiteral("DELETE") + wo, db::dbFailOnError);
            } else {
                ihrer = anderer.OpenRecordset(QStringLiteral("SELECT *") + wo, db::dbOpenDynaset, 0, db::dbPessimistic);
                ihrer.Edit();
            }
            tippen(d.TDBText1[1], QStringLiteral("A-Text"));
            d.TDBGrid1->setFocus();
            QTest::keyClick(d.TDBGrid1, Qt::Key_Up);
            EXPECT_EQ(d.aktuelleZeile(), z - 1);
            EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
            EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*)") + wo).toInt(), geloescht ? 0 : 1);
            EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT TextMieterschlüssel1") + wo)));
            if (geloescht) {
                mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen (Nr, Zeile, Art, [Text], Eigentümeranteil, Mieteranteil,"
                                                                " Mieterschlüssel1, ArtMieterschlüssel1) VALUES (23, 230, 'A', 'Gartenpflege', 0, 100, 'Wohnfläche', 0)"),
                                                 db::dbFailOnError);
                continue;
            }
            // A text row the other user holds keeps its text; the grid goes on without a message.
            ihrer.CancelUpdate();
            ihrer = anderer.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Art = 'KAM'"), db::dbOpenDynaset, 0, db::dbPessimistic);
            ihrer.Edit();
            QTest::mouseClick(d.C1Tab1, Qt::LeftButton, {}, d.C1Tab1->tabRect(4).center());
            ASSERT_EQ(d.aktuellerTab(), 4);
            d.Texte->setFocus();
            d.Texte->setCurrentCell(0, 1);
            QTest::keyClick(d.Texte, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, d.Texte);
            QTest::keyClicks(editor, QStringLiteral("Kosten"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
            EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = 'KAM'"))));
            ihrer.CancelUpdate();
        }
}

// The editor opens with the focus in the position list, in the reserve overview on the tab
// strip: a letter finds a position, Right moves along the tabs only from the tab strip.
TEST_F(AbrgPositionenTest, TheEditorOpensWithTheFocusInThePositionListOrOnTheTabStrip)
{
    for (const int art : {0, 1, 2}) {
        SCOPED_TRACE(art);
        AbrgPositionen d(mandant().Hauptdatenbank, art);
        zeigen(d);
        const int tab = d.aktuellerTab();
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        QTest::keyClick(fokus, Qt::Key_H);
        QTest::keyClick(fokus, Qt::Key_Right);
        QTest::qWait(20);
        if (art == 2) {
            EXPECT_EQ(fokus, d.C1Tab1);
            EXPECT_EQ(d.aktuellerTab(), 4);
            EXPECT_TRUE(d.Texte->isVisible());
        } else {
            EXPECT_EQ(fokus, d.TDBGrid1);
            EXPECT_EQ(d.aktuellerTab(), tab);
            EXPECT_EQ(d.TDBText1[0]->text(), QStringLiteral("Hausmeister"));
            EXPECT_EQ(d.TDBGrid1->item(d.aktuelleZeile(), 1)->text(), QStringLiteral("Hausmeister"));
        }
        EXPECT_TRUE(antworten->texte().isEmpty());
    }
}

// A row made current, by a click or by the arrow keys, shows its texts from their start, however
// long: "Entnahmen aus der Erhaltungsrücklage", not its end.
TEST_F(AbrgPositionenTest, ARowsTextsShowFromTheirStart)
{
    AbrgPositionen d(mandant().Hauptdatenbank, 2);
    zeigen(d);
    const QString lang = QStringLiteral("Entnahmen aus der Erhaltungsrücklage");
    const int z = zeileMitText(d.TDBGrid1, lang);
    ASSERT_GE(z, 0);
    QLineEdit* text = d.TDBText1[0];
    ASSERT_TRUE(text->isVisible());
    const auto vomAnfang = [&](const char* wie) {
        SCOPED_TRACE(wie);
        ASSERT_EQ(d.aktuelleZeile(), z);
        ASSERT_EQ(text->text(), lang);
        ASSERT_GT(text->fontMetrics().horizontalAdvance(lang), text->contentsRect().width() - 4);
        EXPECT_EQ(text->cursorPosition(), 0);
    };
    QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
    vomAnfang("Klick");
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Down : Qt::Key_Up);
    vomAnfang("Pfeiltasten");
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
}

TEST_F(AbrgPositionenTest, TabsOfTheKindAndTextRowsKeepTheirApostrophes)
{
    AbrgPositionen plan(mandant().Hauptdatenbank, 1);
    EXPECT_FALSE(plan.C1Tab1->isTabEnabled(2));
    EXPECT_FALSE(plan.C1Tab1->isTabEnabled(3));
    EXPECT_EQ(plan.C1Tab1->tabText(0), QStringLiteral("Ausgaben(WiPlan)"));
    AbrgPositionen ruecklage(mandant().Hauptdatenbank, 2);
    EXPECT_EQ(ruecklage.aktuellerTab(), 3);
    EXPECT_EQ(ruecklage.TDBGrid1->rowCount(), 8);
    // Reserve rows are described by their code: the sample lists RL7 first.
    EXPECT_EQ(ruecklage.TDBGrid1->item(0, 0)->text(), QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"));

    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    QTest::mouseClick(d.C1Tab1, Qt::LeftButton, {}, d.C1Tab1->tabRect(4).center());
    ASSERT_EQ(d.aktuellerTab(), 4);
    ASSERT_EQ(d.Texte->rowCount(), 16);
    EXPECT_EQ(d.Texte->item(9, 0)->text(), QStringLiteral("Ergebniszeile Eigentümer"));
    // Only the texts: no label of the position inputs or account lists, and every description whole.
    QTest::qWait(20);
    for (QLabel* l : d.findChildren<QLabel*>()) EXPECT_FALSE(l->isVisible()) << l->text().toStdString();
    // Description and text take 55 % and 30 % of the grid's width, also when the window is resized.
    const int vorher = d.width();
    for (int breite : {0, 900, vorher}) {
        if (breite > 0) {
            d.resize(breite, d.height());
            QTest::qWait(20);
        }
        EXPECT_NEAR(d.Texte->columnWidth(0), 0.55 * d.Texte->width(), 1);
        EXPECT_NEAR(d.Texte->columnWidth(1), 0.30 * d.Texte->width(), 1);
    }
    const QFontMetrics masse(d.Texte->font());
    for (int z = 0; z < d.Texte->rowCount(); ++z)
        EXPECT_LE(masse.horizontalAdvance(d.Texte->item(z, 0)->text()) + 6, d.Texte->columnWidth(0)) << z;
    d.Texte->setFocus();
    d.Texte->setCurrentCell(9, 1);
    QTest::keyClick(d.Texte, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, d.Texte);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Ihr Ergebnis 'laut Beschluss'"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the grid commits the edit queued
    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = 'TSE'")).toString(),
              QStringLiteral("Ihr Ergebnis 'laut Beschluss'"));
    // A text longer than its field is cut as it is typed: nothing to refuse afterwards.
    const int laenge = mandant().Hauptdatenbank.TableDefs().Item(QStringLiteral("Abrechnungspositionen")).Fields().Item(QStringLiteral("Text")).Size();
    ASSERT_GT(laenge, 0);
    QTest::keyClick(d.Texte, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString(laenge + 5, u'x'));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = 'TSE'")).toString(), QString(laenge, u'x'));
    // Esc closes the editor.
    QTest::keyClick(d.Texte, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(antworten->texte().isEmpty());
}

// A text taken from a text input's F4 edit window is the position's text as if typed: the list
// shows it and the file keeps it when the editor is closed; the key texts alike.
TEST_F(AbrgPositionenTest, TextTakenFromTheEditWindowIsStored)
{
    struct Fall {
        Qt::Key taste;       // the label's access key
        int feld;            // TDBText1 index
        const char* spalte;  // its field
    };
    const Fall faelle[] = {{Qt::Key_T, 0, "[Text]"}, {Qt::Key_C, 1, "TextMieterschlüssel1"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.spalte);
        AbrgPositionen d(mandant().Hauptdatenbank, 0);
        zeigen(d);
        const int z = d.aktuelleZeile();
        ASSERT_GE(z, 0);
        const qint32 nr = d.zeilen()[std::size_t(z)].Nr;
        const QString sql = QStringLiteral("SELECT %1 FROM Abrechnungspositionen WHERE Nr = %2").arg(QString::fromUtf8(fall.spalte)).arg(nr);
        const QString vorher = vb::IsNull(wert(sql)) ? QString() : wert(sql).toString();
        ui::TDBText* feld = d.TDBText1[std::size_t(fall.feld)];
        QTest::keyClick(QApplication::focusWidget(), fall.taste, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), feld);
        QTest::keyClick(feld, Qt::Key_F4);
        QWidget* aufklapp = feld->aufklappFeld();
        ASSERT_TRUE(aufklapp && aufklapp->isVisible());
        QWidget* text = QApplication::focusWidget();
        ASSERT_TRUE(aufklapp->isAncestorOf(text));
        QTest::keyClicks(text, QStringLiteral(" F4X"));
        QTest::keyClick(text, Qt::Key_Return);
        ASSERT_EQ(feld->text(), vorher + QStringLiteral(" F4X"));
        if (fall.feld == 0) { EXPECT_EQ(d.TDBGrid1->item(z, 1)->text(), vorher + QStringLiteral(" F4X")); }
        QTest::mouseClick(d.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(wert(sql).toString(), vorher + QStringLiteral(" F4X"));
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();
    }
}

// A free key named as a time key ("Personen"): a row shows the key of its own kind, keeps it when
// the key list is only passed through, and a key chosen from the list is written with its kind,
// however the list is left.
TEST_F(AbrgPositionenTest, AKeyIsKnownByItsNameAndItsKind)
{
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Zusatzwerte (Bezeichnung, Art) VALUES ('Personen', 'U')"), db::dbFailOnError);
    const QString wo = QStringLiteral(" FROM Abrechnungspositionen WHERE [Text] = '%1'");
    ASSERT_EQ(wert(QStringLiteral("SELECT ArtMieterschlüssel1") + wo.arg(QStringLiteral("Müllabfuhr"))).toInt(), -2);
    AbrgPositionen d(mandant().Hauptdatenbank, 0);
    zeigen(d);
    ui::TDBCombo* schluessel = d.TDBCombo1[0];
    auto hinweis = [&] {
        return schluessel->Columns().Item(1).CellValue(schluessel->Bookmark()).toString();
    };
    auto zurZeile = [&](const QString& text) {
        const int z = zeileMitText(d.TDBGrid1, text);
        ASSERT_GE(z, 0);
        QTest::mouseClick(d.TDBGrid1->viewport(), Qt::LeftButton, {}, d.TDBGrid1->visualItemRect(d.TDBGrid1->item(z, 1)).center());
        ASSERT_EQ(d.aktuelleZeile(), z);
    };
    auto weiter = [&] {
        d.TDBGrid1->setFocus();
        QTest::keyClick(d.TDBGrid1, d.aktuelleZeile() > 0 ? Qt::Key_Up : Qt::Key_Down);
    };

    // Shown as stored, passed through by Tab, the row left.
    zurZeile(QStringLiteral("Müllabfuhr"));
    EXPECT_EQ(schluessel->Text(), QStringLiteral("Personen"));
    EXPECT_EQ(hinweis(), QStringLiteral("Belegungstage zeitabhängig"));
    QTest::mouseClick(schluessel->editFeld(), Qt::LeftButton);
    QTest::keyClick(schluessel->editFeld(), Qt::Key_Tab);
    weiter();
    EXPECT_EQ(wert(QStringLiteral("SELECT ArtMieterschlüssel1") + wo.arg(QStringLiteral("Müllabfuhr"))).toInt(), -2);
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(" | ").toStdString();

    // The time key chosen on another row from the opened list, left by Tab.
    zurZeile(QStringLiteral("Gartenpflege"));
    QTest::mouseClick(schluessel->editFeld(), Qt::LeftButton);
    QTest::keyClick(schluessel->editFeld(), Qt::Key_F4);
    ASSERT_TRUE(schluessel->IsOpen());
    QTableView* liste = schluessel->liste()->ansicht();
    int zeitschluessel = -1;
    for (int z = 0; z < liste->model()->rowCount(); ++z)
        if (liste->model()->index(z, 1).data().toString() == u"Belegungstage zeitabhängig") zeitschluessel = z;
    ASSERT_GT(zeitschluessel, 0);
    liste->setCurrentIndex(liste->model()->index(zeitschluessel, 0));
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_EQ(hinweis(), QStringLiteral("Belegungstage zeitabhängig"));
    QTest::keyClick(schluessel->editFeld(), Qt::Key_Tab);
    EXPECT_EQ(hinweis(), QStringLiteral("Belegungstage zeitabhängig"));
    weiter();
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieterschlüssel1") + wo.arg(QStringLiteral("Gartenpflege"))).toString(), QStringLiteral("Personen"));
    EXPECT_EQ(wert(QStringLiteral("SELECT ArtMieterschlüssel1") + wo.arg(QStringLiteral("Gartenpflege"))).toInt(), -2);
}
