// One window holding one of each control. With TORVALA_SCREENSHOT=<file.png> it is saved as a
// picture (run under Xvfb with QT_QPA_PLATFORM=xcb to see it as a user would).
#include "platform/ui/eingaben.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

TEST(Schaufenster, EveryControlInOneWindow)
{
    // Declared before the window because the grid and the combo are both given its address: locals
    // go in reverse order, so the array outlives them.
    XArrayDB a;
    // Rows run from 1 to 12 and columns from 0 to 3, both ends included, as the loop below fills
    // them.
    a.ReDim(1, 12, 0, 3);
    const char* arten[] = {"B", "A", "E", "V"};
    for (int i = 1; i <= 12; ++i) {
        a.setValue(i, 0, 1000 + i * 10);
        // The remainder starts at 1, so rows 1 to 4 get A, E, V, B and the pattern then repeats.
        a.setValue(i, 1, QString::fromLatin1(arten[i % 4]));
        a.setValue(i, 2, QStringLiteral("Konto %1").arg(i));
        // Each third row is negative, row 3 holding -370.35, which gives the red style for "-"
        // further down something to match.
        a.setValue(i, 3, (i % 3 == 0 ? -1 : 1) * i * 123.45);
    }

    C1Elastic fenster;
    fenster.setWindowTitle("Torvala 2.0 – Steuerelemente");
    fenster.setCaption("Bereit");
    fenster.resize(980, 640);
    auto* l = new QGridLayout(&fenster);

    auto* tab = new C1Tab(&fenster);
    tab->setCaption("Liste|Eingaben");
    l->addWidget(tab, 0, 0, 1, 2);

    auto* grid = new TDBGrid(tab->widget(0));
    (new QVBoxLayout(tab->widget(0)))->addWidget(grid);
    grid->setArray(&a);
    const char* titel[] = {"Konto", "Art", "Bezeichnung", "Saldo"};
    for (int i = 0; i < 4; ++i) grid->Columns()[i].setCaption(QString::fromLatin1(titel[i]));
    grid->Columns()[1].ValueItems.Add("B", "Bestand");
    grid->Columns()[1].ValueItems.Add("A", "Aufwand");
    grid->Columns()[1].ValueItems.Add("E", "Erlös");
    grid->Columns()[1].ValueItems.Add("V", "Vorsteuer");
    grid->Columns()[1].ValueItems.Translate = true;
    grid->Columns()[2].setWidth(3000);
    grid->Columns()[3].NumberFormat = "#,##0.00";
    Style rot;
    rot.ForeColor = QColor(255, 0, 0);
    grid->Columns()[3].AddRegexCellStyle(0, rot, "-");
    // A fixed text, not a total: the twelve balances add up to 2222.10.
    grid->Columns()[3].setFooterText("1.234,56");
    grid->Columns()[0].HeadingStyle = "Aufsteigend";
    grid->setCaption("Kontenliste");
    grid->setFilterBar(true);
    grid->setColumnFooters(true);
    grid->FooterStyle.BackColor = QColor(255, 255, 0);
    grid->setAlternatingRowStyle(true);
    grid->Refresh();

    auto* form = new QFormLayout(tab->widget(1));
    // The inputs are made without a parent; addRow puts them on the form's page, which then owns
    // and deletes them.
    auto* zahl = new TDBNumber;
    zahl->setDisplayFormat("#,##0.00");
    zahl->setValue(1234.5);
    form->addRow("Betrag", zahl);
    auto* datum = new TDBDate;
    datum->setValue(QDate(2024, 12, 31));
    form->addRow("Belegdatum", datum);
    auto* text = new TDBText;
    text->setText("Miete Dezember");
    form->addRow("Buchungstext", text);
    auto* combo = new TDBCombo;
    combo->setArray(&a);
    // The bound value is looked up in column 0 and the name shown comes from column 2, so 1030
    // stands for row 3, "Konto 3".
    combo->BoundColumn = "0";
    combo->ListField = "2";
    combo->setBoundText(1030);
    form->addRow("Konto", combo);
    auto* opt = new SSDBOptSet;
    opt->setTitle("Rechenart");
    opt->AddOption("Brutto", "B");
    opt->AddOption("Br + USt", "U");
    opt->AddOption("Netto", "N");
    opt->AddOption("Ne + USt", "S");
    opt->setValue("N");
    form->addRow(opt);
    auto* haken = new Vx3dCheck;
    haken->setCaption("Ausgabe aus Rücklage");
    haken->setValue(1);
    form->addRow(haken);
    auto* kalender = new TDBCalendar;
    kalender->setValue(QDate(2024, 12, 31));
    form->addRow("Kalender", kalender);

    auto* bar = new SSDBData(&fenster);
    bar->setCaption("Buchung Nummer 1");
    l->addWidget(bar, 1, 0, 1, 2);

    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    // Row 1 stores "A"; reading "Aufwand" proves both that the value list translates and that the
    // row number counts from 1 like the array's.
    EXPECT_EQ(grid->Columns()[1].CellText(1), "Aufwand");
    const QString datei = qEnvironmentVariable("TORVALA_SCREENSHOT");
    if (!datei.isEmpty()) {
        fenster.grab().save(datei);
        tab->setCurrTab(1);
        // Lets the page just switched to be laid out and painted before it is grabbed.
        QApplication::processEvents();
        QString zweite = datei;
        // The second picture goes beside the first: liste.png is followed by liste-eingaben.png.
        zweite.replace(".png", "-eingaben.png");
        fenster.grab().save(zweite);
    }
}
