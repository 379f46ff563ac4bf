// The print dialog driven with real clicks and keys while it is shown.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "reports/fixture.h"
#include "platform/meldung/meldung.h"
#include "reports/druckauswahl.h"
#include "reports/window/druckll.h"

using namespace berichte;

namespace {

class Dialog : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        druckdialogInstallieren();
        ordner.write("Jour3.LST", "[Description]\nText=Journal kurz\n[Report]\nArt=Liste\n");
        programm().ProgrammOptionen.ReportZielSpeichern = true;
        DruckParameter().ProjektartVorgabe = 2;
    }
    // Runs the dialog for the base name; `bedienen` works on the shown window.
    bool oeffnen(const QString& basis, std::function<void(DruckLL&)> bedienen)
    {
        QTimer::singleShot(0, [bedienen] {
            auto* d = qobject_cast<DruckLL*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            bedienen(*d);
        });
        return ReportAuswahlDialog(basis);
    }
    ui::ScriptedResponder& nutzer() { return static_cast<ui::ScriptedResponder&>(ui::responder()); }
};

// Option buttons take a click on their mark, not anywhere in their width.
void klick(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

QStringList zeilen(const DruckLL& d)
{
    QStringList z;
    for (int i = 0; i < d.List1->count(); ++i) z << d.List1->item(i)->text();
    return z;
}

}  // namespace

TEST_F(Dialog, ListsTheReportsOfTheBaseNameAndNumbersANewOne)
{
    const bool abbruch = oeffnen("Jour", [](DruckLL& d) {
        EXPECT_EQ(d.VideoSoftElastic2->title(), "Reportdateien  (Dateimaske: Jour*.)");
        EXPECT_EQ(zeilen(d), (QStringList{"Jour1.LST : Journal mit Soll- und Habenkonten", "Jour3.LST : Journal kurz"}));
        EXPECT_EQ(d.commask[3]->text(), "Neuer Report");
        QTest::mouseClick(d.commask[3], Qt::LeftButton);
    });
    EXPECT_FALSE(abbruch);
    const auto& dp = DruckParameter();
    EXPECT_EQ(dp.Dialogaktion, 3);
    EXPECT_TRUE(dp.Design);
    EXPECT_EQ(dp.Reportdatei, programm().ProgrammVerzeichnis + "Jour2.LST");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTJour"), "Jour2.LST");
}

TEST_F(Dialog, DeleteKeyRemovesTheFileWithItsCompanions)
{
    ordner.write("Jour3.LSV", "");
    nutzer().antworten = {ui::vbYes};
    oeffnen("Jour", [](DruckLL& d) {
        d.List1->setCurrentRow(1);
        QTest::keyClick(d.List1, Qt::Key_Delete);
        EXPECT_EQ(zeilen(d), QStringList{"Jour1.LST : Journal mit Soll- und Habenkonten"});
        EXPECT_EQ(d.List1->currentRow(), 0);
        QTest::keyClick(d.List1, Qt::Key_Escape);
    });
    ASSERT_FALSE(nutzer().meldungen.empty());
    EXPECT_EQ(nutzer().meldungen.back().text, "Möchten Sie diese Reportdatei löschen?\r\r" + ordner.file("Jour3.LST"));
    EXPECT_EQ(nutzer().meldungen.back().titel, "Reportdatei löschen");
    EXPECT_FALSE(QFile::exists(ordner.file("Jour3.LST")));
    EXPECT_FALSE(QFile::exists(ordner.file("Jour3.LSV")));
}

TEST_F(Dialog, DestinationAndCopiesAreStoredPerBaseName)
{
    oeffnen("Jour", [](DruckLL& d) {
        d.List1->setCurrentRow(1);
        klick(d.Art[1]);
        EXPECT_TRUE(d.Kopien->isEnabled());
        EXPECT_FALSE(d.Exportdatei->isEnabled());
        d.Kopien->selectAll();
        QTest::keyClicks(d.Kopien, "3");
        QTest::mouseClick(d.commask[1], Qt::LeftButton);
    });
    EXPECT_EQ(DruckParameter().Ausgabeziel, 1);
    EXPECT_EQ(DruckParameter().Kopien, 3);
    EXPECT_EQ(DruckParameter().Reportdatei, programm().ProgrammVerzeichnis + "Jour3.LST");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenJour"), "1,3,,,,,");
    // Another base name keeps its own settings; the same one comes back with them.
    oeffnen("Konto", [](DruckLL& d) {
        EXPECT_TRUE(d.Art[0]->isChecked());
        QTest::keyClick(d.List1, Qt::Key_Return);
    });
    EXPECT_EQ(DruckParameter().Ausgabeziel, 2);
    oeffnen("Jour", [](DruckLL& d) {
        EXPECT_TRUE(d.Art[1]->isChecked());
        EXPECT_EQ(d.Kopien->text(), "3");
        EXPECT_EQ(d.List1->currentItem()->text(), "Jour3.LST : Journal kurz");
        klick(d.Art[3]);
        klick(d.DateiArt[3]);
        QTest::keyClicks(d.Exportdatei, "Journal");
        QTest::mouseClick(d.commask[1], Qt::LeftButton);
    });
    EXPECT_EQ(DruckParameter().Ausgabeziel, 8);
    EXPECT_EQ(DruckParameter().Exportformat, "XLS");
    EXPECT_EQ(DruckParameter().Exportdatei, "Journal.XLSX");
    EXPECT_EQ(DruckParameter().Exportpfad, programm().ProgrammVerzeichnis);
}

TEST_F(Dialog, CancelLeavesNoOneShotMemberSet)
{
    auto& dp = DruckParameter();
    dp.AlsEMailSenden = true;
    dp.Briefhistorie = true;
    dp.FeldnamenMitTabelle = true;
    const bool abbruch = oeffnen("Jour", [](DruckLL& d) {
        EXPECT_TRUE(d.C1Elastic4->isVisible());   // the caller offered a history entry
        QTest::mouseClick(d.commask[0], Qt::LeftButton);
    });
    EXPECT_TRUE(abbruch);
    EXPECT_FALSE(dp.AlsEMailSenden || dp.Briefhistorie || dp.FeldnamenMitTabelle);
    EXPECT_TRUE(dp.Reportdatei.isEmpty());
}
