// Footer sums, the table pop-up, the print preview's page set-up.
#include "fixture.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/tabellendruck.h"
#include "platform/ui/druckinfo.h"
#include "platform/ui/xarraydb.h"

#include <QApplication>
#include <QTimer>

// Checks grid helpers against live controls: footer sums from a recordset or an XArrayDB, the
// table pop-up with its result, and the page set-up kept after a print preview. The sum tests fill
// a source, bind a grid to it, switch the footers on, call the sum routine and read the footer
// texts back from the columns. The pop-up and preview tests lean on program-wide state instead:
// the options in programm(), the hook in dienste() and one INI entry. That state has to be set
// before the call it influences.
class SummenTest : public GridkitTest {};

TEST_F(SummenTest, RecordsetFooterSumsAreExactToTheCentAndZeroIsEmpty)
{
    sql("CREATE TABLE Werte (Gruppe LONG, Betrag CURRENCY, Anteil DOUBLE, Faktor SINGLE)");
    const char* zeilen[] = {"1, 0.1, 0.5, 1.5", "1, 0.1, 0.25, 2", "1, 0.1, 0, 3", "1, 1234.56, 0, 4",
                            "2, 10.01, 1, 1", "2, -10.01, -1, 1"};
    for (const char* z : zeilen) sql(QStringLiteral("INSERT INTO Werte VALUES (") + QString::fromUtf8(z) + QLatin1Char(')'));
    struct Fall { int gruppe; const char* betrag; const char* anteil; };
    // Group 1 adds 0.1 three times and 1234.56 to 1234.86, and 0.5 + 0.25 to 0.75. Group 2 cancels
    // out (10.01 - 10.01 and 1 - 1), and a zero sum must give an empty footer, not 0,00.
    const Fall faelle[] = {{1, "1.234,86", "0,75"}, {2, "", ""}};
    for (const Fall& f : faelle) {
        db::Recordset rs = oeffnen(QStringLiteral("SELECT * FROM Werte WHERE Gruppe = %1").arg(f.gruppe));
        ui::Data data;
        data.setRecordset(rs);
        ui::TDBGrid grid;
        grid.setDataSource(&data);
        for (const char* s : {"Betrag", "Anteil", "Faktor"}) grid.Columns().Item(s)->NumberFormat = QStringLiteral("#,##0.00");
        // The old text is planted so that the empty footer expected later shows it was cleared,
        // not merely never written.
        grid.Columns().Item("Faktor")->setFooterText(QStringLiteral("alt"));
        SpaltenSummenRecordset(rs, &grid);
        EXPECT_EQ(grid.Columns().Item("Betrag")->FooterText(), QString()) << "footers off";
        grid.setColumnFooters(true);
        SpaltenSummenRecordset(rs, &grid);
        EXPECT_EQ(grid.Columns().Item("Betrag")->FooterText(), QString::fromUtf8(f.betrag));
        EXPECT_EQ(grid.Columns().Item("Anteil")->FooterText(), QString::fromUtf8(f.anteil));
        EXPECT_EQ(grid.Columns().Item("Faktor")->FooterText(), QString());   // single fields are not summed
        EXPECT_EQ(grid.Columns().Item("Gruppe")->FooterText(), QString());
    }
}

TEST_F(SummenTest, ArrayFooterSumsShowZeroOnlyWhenHighlighted)
{
    ui::XArrayDB a;
    a.ReDim(1, 3, 0, 1);
    a.setDefaultColumnType(0, ui::xtypText);
    a.setDefaultColumnType(1, ui::xtypBetrag);
    // Added as doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17. The footer can only count as zero
    // below if the sum is kept exact or rounded before it is compared.
    const double betraege[] = {0.1, 0.2, -0.3};
    for (int z = 1; z <= 3; ++z) {
        a.setValue(z, 0, QStringLiteral("Zeile"));
        a.setValue(z, 1, betraege[z - 1]);
    }
    ui::TDBGrid grid;
    grid.setArray(&a);
    grid.setColumnFooters(true);
    grid.Columns()[1].NumberFormat = QStringLiteral("#,##0.00");
    SpaltenSummenArray(&a, &grid, false);
    EXPECT_EQ(grid.Columns()[1].FooterText(), QString());
    EXPECT_FALSE(grid.Columns()[1].FooterBackColor.isValid());
    SpaltenSummenArray(&a, &grid, true);
    EXPECT_EQ(grid.Columns()[1].FooterText(), QStringLiteral("0,00"));
    EXPECT_EQ(grid.Columns()[0].FooterText(), QString());
    EXPECT_EQ(grid.Columns()[1].FooterBackColor, QColor(0, 255, 0));   // the last column lights up
    EXPECT_FALSE(grid.Columns()[0].FooterBackColor.isValid());
    // An emptied cell adds nothing: 0.1 - 0.3 leaves -0.20, which is shown even without
    // highlighting because it is not zero.
    a.setValue(2, 1, QVariant());
    SpaltenSummenArray(&a, &grid, false);
    EXPECT_EQ(grid.Columns()[1].FooterText(), QStringLiteral("-0,20"));
}

TEST_F(SummenTest, TablePopupEntriesAndChoice)
{
    programm().ProgrammOptionen.ErweiterteBuchstabensuche = true;
    EXPECT_EQ(TabellenPopupEintraege(true, true, 1, false),
              (QStringList{"Tabellen-Designer aufrufen;Generator;", "Design-Modus;Gestalten;;1", "Tabelle ausdrucken;Drucken",
                           "Erweiterte Buchstabensuche;Suchen;;1", "", "Abbruch;Ende"}));
    EXPECT_EQ(TabellenPopupEintraege(false, true, 0, true),
              (QStringList{"Tabellen-Designer aufrufen;Generator;1", "Design-Modus;Gestalten;1;0", "", "Abbruch;Ende"}));
    EXPECT_EQ(TabellenPopup(nullptr, false, true, 0, false), 0);   // no main window: nothing chosen
    QString titel;
    // The hook answers in place of a menu. Returning the number of entries picks the last one, and
    // TabellenPopup must pass that number on as its result.
    gridkit::dienste().popupAuswahl = [&](const QStringList& e, bool, QWidget*, const QString& t, int, int, int) {
        titel = t;
        return int(e.size());
    };
    EXPECT_EQ(TabellenPopup(nullptr, false, true, 0, false), 4);
    EXPECT_EQ(titel, QStringLiteral("Tabellen-Funktionen"));
}

TEST_F(SummenTest, PrintPreviewKeepsThePageSetUpProgramWide)
{
    programm().ReportAusgabeDatum = QDate(2024, 3, 5);
    ui::TDBGrid grid;
    // The preview is modal and blocks TabelleDrucken, so its closing has to be queued before the
    // call. The timer then fires inside the preview's own event loop.
    QTimer::singleShot(300, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    TabelleDrucken(&grid, QStringLiteral("Kontenliste"));
    const ui::PrintInfo& p = grid.PrintInfo();
    EXPECT_EQ(p.PreviewCaption, QStringLiteral("Kontenliste"));
    EXPECT_EQ(p.PageHeader, QStringLiteral("Kontenliste\\t\\t05.03.2024 Seite:\\p"));
    EXPECT_EQ(p.MenuText(31), QStringLiteral("Einlesen aus gespeicherter Tabelle"));
    const QString gespeichert = INILesen(QString(), "AlleMandanten", "TabellenDruckSeitenaufbau", QString());
    EXPECT_EQ(gespeichert.split(';').size(), 6) << gespeichert.toStdString();

    // The third field is no number on purpose. The grid gets the stored text unchanged, but
    // closing the preview writes the set-up anew, and the x comes back as 0.
    INISchreiben(QString(), "AlleMandanten", "TabellenDruckSeitenaufbau", QStringLiteral("10;20;x;40;1;Drucker A"));
    ui::TDBGrid zweites;
    QTimer::singleShot(300, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    TabelleDrucken(&zweites, QStringLiteral("Journal"));
    EXPECT_EQ(zweites.PrintInfo().SettingsText, QStringLiteral("10;20;x;40;1;Drucker A"));
    EXPECT_EQ(INILesen(QString(), "AlleMandanten", "TabellenDruckSeitenaufbau", QString()),
              QStringLiteral("10;20;0;40;1;Drucker A"));
}
