// The positions editor on the sample client, driven by keys and clicks: a share without its key
// keeps the row, a key and an account chosen together are written together, text rows keep
// what was typed.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "abrechnung/window/abrgpositionen.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "support/testfolder.h"

using abrechnung::AbrgPositionen;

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
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_PROGRAM_DIR "/BeispielTorvala.MDB"), ordner.file(QStringLiteral("TORV001.MDB"))));
        QFile::setPermissions(ordner.file(QStringLiteral("TORV001.MDB")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        ASSERT_TRUE(HauptdatenbankOeffnen());
    }
    void TearDown() override
    {
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        mandantZuruecksetzen();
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

TEST_F(AbrgPositionenTest, ShareWithoutKeyKeepsTheRowKeyAndAccountAreWrittenTogether)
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

    // Half the costs to the tenants: the owners' share follows; without a tenant key the row stays.
    tippen(d.TDBNumber1[0], QStringLiteral("50"));
    EXPECT_EQ(d.TDBNumber1[1]->text(), QStringLiteral("50"));
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(antworten->texte().size(), 1);
    EXPECT_EQ(antworten->texte().front(), QStringLiteral("Der Umlageschlüssel für den Mieteranteil fehlt noch!\r\rBitte ergänzen Sie die Eingabe."));
    EXPECT_EQ(d.aktuelleZeile(), z);
    EXPECT_EQ(QApplication::focusWidget(), d.TDBCombo1[0]);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil FROM Abrechnungspositionen WHERE Nr = %1").arg(nr)).toDouble(), 0.0);

    // The key by arrow key, an unassigned expense account with the add button; then leaving the row.
    QTest::keyClick(d.TDBCombo1[0], Qt::Key_Down);
    EXPECT_EQ(d.TDBCombo1[0]->currentText(), QStringLiteral("Stromverbrauch"));
    QListWidget* frei = d.KontenListen[1];
    ASSERT_GT(frei->count(), 0);
    const QString konto = frei->item(0)->text().section(u' ', 0, 0);
    frei->setCurrentRow(0);
    QTest::mouseClick(d.Command1[6], Qt::LeftButton);
    EXPECT_EQ(d.KontenListen[0]->findItems(konto, Qt::MatchStartsWith).size(), 1);
    // Not yet written: the account moves with the row.
    EXPECT_NE(wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(konto)).toInt(), nr);
    d.TDBGrid1->setFocus();
    QTest::keyClick(d.TDBGrid1, z > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(d.aktuelleZeile(), z);
    EXPECT_EQ(antworten->texte().size(), 1);
    const QString wo = QStringLiteral(" FROM Abrechnungspositionen WHERE Nr = %1").arg(nr);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieterschlüssel1") + wo).toString(), QStringLiteral("Stromverbrauch"));
    EXPECT_EQ(wert(QStringLiteral("SELECT ArtMieterschlüssel1") + wo).toInt(), 2);
    EXPECT_EQ(wert(QStringLiteral("SELECT Mieteranteil") + wo).toDouble(), 50.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Eigentümeranteil") + wo).toDouble(), 50.0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Abrechnungsposition FROM Konten WHERE KontoNr = '%1'").arg(konto)).toInt(), nr);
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
    d.Texte->setFocus();
    d.Texte->setCurrentCell(9, 1);
    QTest::keyClick(d.Texte, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, d.Texte);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Ihr Ergebnis 'laut Beschluss'"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(wert(QStringLiteral("SELECT [Text] FROM Abrechnungspositionen WHERE Art = 'TSE'")).toString(),
              QStringLiteral("Ihr Ergebnis 'laut Beschluss'"));
    // Esc closes the editor.
    QTest::keyClick(d.Texte, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(antworten->texte().isEmpty());
}
