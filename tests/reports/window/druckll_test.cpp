// The print dialog driven with real clicks and keys while it is shown.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "reports/fixture.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "reports/druckauswahl.h"
#include "reports/window/druckll.h"
#include "support/modalfenster.h"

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

// The report stored as the last one chosen is selected again among names that differ in case,
// however the list orders them.
TEST_F(Dialog, TheStoredReportIsSelectedWhateverTheCaseOfTheNames)
{
    ordner.write("jour2.LST", "[Description]\nText=Klein geschrieben\n[Report]\nArt=Liste\n");
    ordner.write("JOUR3.LST", "[Description]\nText=Groß geschrieben\n[Report]\nArt=Liste\n");
    for (const char* datei : {"Jour3.LST", "jour2.LST", "JOUR3.LST", "Jour1.LST"}) {
        SCOPED_TRACE(datei);
        EinstellungSchreiben(QStringLiteral("VorgabeRPTJour"), QString::fromUtf8(datei));
        oeffnen("Jour", [&](DruckLL& d) {
            EXPECT_EQ(d.List1->count(), 4);
            ASSERT_NE(d.List1->currentItem(), nullptr);
            EXPECT_EQ(dateiVonZeile(d.List1->currentItem()->text()), QString::fromUtf8(datei));
            QTest::keyClick(d.List1, Qt::Key_Escape);
        });
    }
}

TEST_F(Dialog, ALongDescriptionCanBeReadWhole)
{
    const QString lang = QStringLiteral("Journal mit allen Buchungen des Zeitraums, nach Belegdatum und Belegnummer geordnet, mit Summen");
    ordner.write("Jour4.LST", ("[Description]\nText=" + lang + "\n[Report]\nArt=Liste\n").toUtf8());
    oeffnen("Jour", [&lang](DruckLL& d) {
        QListWidgetItem* e = d.List1->findItems(QStringLiteral("Jour4.LST"), Qt::MatchStartsWith).value(0);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->text(), "Jour4.LST : " + lang);
        // Whole in its tool tip, and the list scrolls to its end rather than cutting it.
        EXPECT_EQ(e->toolTip(), e->text());
        const int breite = d.List1->fontMetrics().horizontalAdvance(e->text());
        if (breite > d.List1->viewport()->width()) { EXPECT_GT(d.List1->horizontalScrollBar()->maximum(), 0); }
        EXPECT_EQ(d.List1->textElideMode(), Qt::ElideNone);
        if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) d.grab().save(foto);
        QTest::keyClick(d.List1, Qt::Key_Escape);
    });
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
        QTest::mouseClick(d.Exportdatei, Qt::LeftButton);
        QTest::keyClicks(d.Exportdatei, "Journal");
        QTest::mouseClick(d.commask[1], Qt::LeftButton);
    });
    EXPECT_EQ(DruckParameter().Ausgabeziel, 8);
    EXPECT_EQ(DruckParameter().Exportformat, "XLS");
    EXPECT_EQ(DruckParameter().Exportdatei, "Journal.XLSX");
    EXPECT_EQ(DruckParameter().Exportpfad, programm().ProgrammVerzeichnis);
}

// The export file chosen through its file dialog: the field shows the file the export writes, a
// name typed without an extension with the format's (".XLSX" for Excel), and where that is another
// name than the one typed, a file already under it is replaced only when the user says so.
TEST_F(Dialog, TheExportFilesDialogGivesTheNameTheExportWrites)
{
    ordner.write("Alt.v2.PDF", "alt");
    const struct {
        int format;           // PDF, XML, RTF, Excel
        const char* getippt;
        int antwort;          // to the question whether to replace; 0: none asked
        const char* feld;     // the field after the dialog
    } faelle[] = {
        {3, "Tabelle", 0, "Tabelle.XLSX"},
        {0, "Bericht", 0, "Bericht.PDF"},
        {3, "Alt.xls", 0, "Alt.xlsx"},
        {0, "Alt.v2", ui::vbNo, "Alt.PDF"},   // the format changed, the name kept
        {0, "Alt.v2", ui::vbYes, "Alt.v2.PDF"},
    };
    oeffnen("Jour", [&](DruckLL& d) {
        klick(d.Art[3]);
        for (const auto& fall : faelle) {
            SCOPED_TRACE(fall.getippt);
            klick(d.DateiArt[fall.format]);
            nutzer().antworten = fall.antwort ? std::vector<int>{fall.antwort} : std::vector<int>{};
            const size_t vorher = nutzer().meldungen.size();
            const QString ziel = ordner.file(QString::fromLatin1(fall.getippt));
            imFenster<QFileDialog>([&](QFileDialog* dlg) {
                auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!name) return dlg->reject();
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, ziel);
                QTest::keyClick(name, Qt::Key_Return);
            });
            QTest::mouseClick(d.commask[4], Qt::LeftButton);
            EXPECT_EQ(nutzer().meldungen.size() - vorher, fall.antwort ? 1u : 0u);
            EXPECT_EQ(d.Exportdatei->text(), ordner.file(QString::fromLatin1(fall.feld)));
        }
        QTest::mouseClick(d.commask[0], Qt::LeftButton);
    });
    EXPECT_EQ(ordner.read("Alt.v2.PDF"), QByteArray("alt"));
}

// The copies are the program's number input: a letter is not typed, a count beyond the input's
// range is said in the program's words with its bounds and keeps the dialog open, and the count
// corrected is the printer's.
TEST_F(Dialog, TheCopiesAreTheProgramsNumberInput)
{
    const size_t vorher = nutzer().meldungen.size();
    bool nochOffen = false;
    oeffnen("Jour", [&](DruckLL& d) {
        auto* kopien = qobject_cast<ui::TDBNumber*>(d.findChild<QWidget*>(QStringLiteral("Kopien")));
        if (!kopien) {
            ADD_FAILURE() << "Kopien is no number input";
            QTest::mouseClick(d.commask[0], Qt::LeftButton);
            return;
        }
        klick(d.Art[1]);
        kopien->setFocus();
        QTest::keyClick(kopien, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kopien, "2x");
        EXPECT_EQ(kopien->Text(), "2");
        QTest::keyClicks(kopien, "000");
        QTest::mouseClick(d.commask[1], Qt::LeftButton);
        nochOffen = d.isVisible();
        ASSERT_EQ(nutzer().meldungen.size(), vorher + 1);
        const QString text = nutzer().meldungen.back().text;
        EXPECT_TRUE(text.contains("Eingabefeld: Kopien\rIhre Eingabe: 2000\r\rMinimalwert: 0\rMaximalwert: 999")) << text.toStdString();
        EXPECT_EQ(d.focusWidget(), kopien) << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "-")
                                          << " aktiv " << (QApplication::activeWindow() == &d);
        QTest::keyClick(kopien, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kopien, "3");
        QTest::keyClick(kopien, Qt::Key_Return);
    });
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(nutzer().meldungen.size(), vorher + 1);
    EXPECT_EQ(DruckParameter().Ausgabeziel, 1);
    EXPECT_EQ(DruckParameter().Kopien, 3);
}

// Without a stored place the dialog takes three quarters of the main window, centred on it; with
// "ModaleFensterPositionen" it opens where the user left it, kept under its caption.
TEST_F(Dialog, OpensAtThreeQuartersOfTheMainWindowOrWhereItWasLeft)
{
    setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
    QWidget haupt;
    haupt.setGeometry(60, 40, 1400, 900);
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    gridkit::dienste().hauptfenster = [&haupt] { return &haupt; };
    const QRect h = haupt.frameGeometry();
    const QRect gelassen(90, 70, 1000, 640);
    for (const bool gemerkt : {false, true}) {
        SCOPED_TRACE(gemerkt);
        programm().ProgrammOptionen.ModaleFensterPositionen = gemerkt;
        oeffnen("Jour", [&](DruckLL& d) {
            if (!gemerkt) {
                EXPECT_EQ(d.size(), QSize(h.width() * 3 / 4, h.height() * 3 / 4));
                EXPECT_LE((d.frameGeometry().center() - h.center()).manhattanLength(), 8);
            } else {
                EXPECT_EQ(d.geometry(), gelassen);
            }
            d.setGeometry(gelassen);
            QTest::mouseClick(d.commask[0], Qt::LeftButton);
        });
    }
    EXPECT_FALSE(INILesen(QString(), QStringLiteral("Druckausgabe"), QStringLiteral("Position"), QString()).isEmpty());
    programm().ProgrammOptionen.ModaleFensterPositionen = false;
    gridkit::dienste().hauptfenster = nullptr;
    setTorvalaIniPfad(QString());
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

// A letter's caller offers the history: the dialog shows its presets, and what the user keeps
// with the box ticked is what the entry gets.
TEST_F(Dialog, LetterHistoryShowsTheCallersPresetsAndTakesTheUsersChoice)
{
    auto& dp = DruckParameter();
    for (const bool ankreuzen : {true, false}) {
        SCOPED_TRACE(ankreuzen);
        dp.Briefhistorie = true;
        dp.HistorieBemerkung = "Erhöhung Nebenkosten ab 01.07.2026";
        dp.HistorieKategorie = "Mahnung";
        dp.HistorieVerfasser.clear();
        oeffnen("Jour", [ankreuzen](DruckLL& d) {
            ASSERT_TRUE(d.C1Elastic4->isVisible());
            EXPECT_EQ(d.HistorieBemerkung->text(), "Erhöhung Nebenkosten ab 01.07.2026");
            EXPECT_EQ(d.HistorieKategorie->currentText(), "Mahnung");
            EXPECT_FALSE(d.HistorieBemerkung->isEnabled());
            // A remark longer than its field is read from its start, not from its end.
            EXPECT_EQ(d.HistorieBemerkung->cursorPosition(), 0);
            // For looking at it: TORVALA_BILDSCHIRMFOTOS=<folder>.
            if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty() && ankreuzen)
                d.grab().save(fotos + QStringLiteral("/DruckLL_Briefhistorie.png"));
            if (ankreuzen) {
                klick(d.HistorieSpeichern);
                EXPECT_TRUE(d.HistorieVerfasser->isEnabled());
                d.HistorieVerfasser->setFocus();
                QTest::keyClicks(d.HistorieVerfasser, "Sommer");
            }
            QTest::mouseClick(d.commask[1], Qt::LeftButton);
        });
        EXPECT_EQ(dp.Briefhistorie, ankreuzen);
        if (ankreuzen) {
            EXPECT_EQ(dp.HistorieBemerkung, "Erhöhung Nebenkosten ab 01.07.2026");
            EXPECT_EQ(dp.HistorieKategorie, "Mahnung");
            EXPECT_EQ(dp.HistorieVerfasser, "Sommer");
        }
    }
}

// The report date is the program's date input: a day that does not exist is said in the program's
// words and keeps the dialog open; a real one becomes the report date.
TEST_F(Dialog, AReportDateThatIsNoDateIsRefusedWithItsMessage)
{
    programm().ReportAusgabeDatum = QDate(2026, 3, 15);
    bool nochOffen = false;
    const size_t vorher = nutzer().meldungen.size();
    oeffnen("Jour", [&nochOffen, vorher, this](DruckLL& d) {
        EXPECT_EQ(d.Reportdatum->Text(), "15.03.2026");
        d.Reportdatum->setFocus();
        QTest::keyClick(d.Reportdatum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.Reportdatum, "31.02.2026");
        QTest::mouseClick(d.commask[1], Qt::LeftButton);
        nochOffen = d.isVisible();
        ASSERT_EQ(nutzer().meldungen.size(), vorher + 1);
        const QString text = nutzer().meldungen.back().text;
        EXPECT_TRUE(text.startsWith("Die Eingabe liegt nicht im festgelegten Bereich!")) << text.toStdString();
        EXPECT_TRUE(text.contains("Ihre Eingabe: 31.02.2026"));
        // Enter does not close either; the message was said once for this entry.
        d.Reportdatum->setFocus();
        QTest::keyClick(d.Reportdatum, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(nutzer().meldungen.size(), vorher + 1);
        QTest::keyClick(d.Reportdatum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.Reportdatum, "01.04.2026");
        QTest::keyClick(d.Reportdatum, Qt::Key_Return);
    });
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(programm().ReportAusgabeDatum, QDate(2026, 4, 1));
}

// The report date's label carries no key and no colon; each output option's key selects it, from
// wherever the focus is, each time: "&Drucker" keeps Alt+D.
TEST_F(Dialog, EachOutputOptionsKeySelectsIt)
{
    oeffnen("Jour", [](DruckLL& d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QLabel* datum = nullptr;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy() == d.Reportdatum) datum = l;
        ASSERT_NE(datum, nullptr);
        EXPECT_EQ(datum->text(), "Reportdatum");
        const struct {
            Qt::Key taste;
            int option;
        } faelle[] = {{Qt::Key_D, 1}, {Qt::Key_A, 3}, {Qt::Key_B, 0}, {Qt::Key_D, 1}};
        for (const auto& f : faelle) {
            SCOPED_TRACE(d.Art[f.option]->text().toStdString());
            for (QWidget* von : {static_cast<QWidget*>(d.Reportdatum), static_cast<QWidget*>(d.List1)}) {
                von->setFocus();
                QTest::keyClick(von, f.taste, Qt::AltModifier);
                QTest::qWait(250);   // a button's key clicks it after a moment, as the mouse does
                EXPECT_TRUE(d.Art[f.option]->isChecked());
                EXPECT_EQ(QApplication::focusWidget(), d.Art[f.option]);
            }
        }
        EXPECT_TRUE(d.Kopien->isEnabled());   // the printer's copies, as a click on the option gives
        QTest::mouseClick(d.commask[0], Qt::LeftButton);
    });
}
