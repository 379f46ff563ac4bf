// The chooser's "Drucken": the client list as the grid shows it, through the report road.
#include "clients/window/mandantwechselform.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "reports/druckparameter.h"
#include "support/druckdialog.h"
#include "support/golden.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include "support/pfade.h"

namespace {

TEST(Mandantenliste, PrintsTheRowsInTheGridsOrder)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("Müller"));
    u.mandantAnlegen(2, 2021, QStringLiteral("Bauer"));
    u.mandantAnlegen(5, 2022, QStringLiteral("Becker"));
    u.oeffnen(1);
    MandantenlisteEinlesen();
    // The report layout has to lie in the program folder before printing starts.
    ASSERT_TRUE(QFile::copy(testpfade::quelle(u"/data/Reports/Mandant1.LST"), programm().ProgrammVerzeichnis + "Mandant1.LST"));
    // A fixed output date keeps the printed text the same from day to day, as it is compared with
    // a stored file. The print parameters are global and are reset for the same reason.
    programm().ReportAusgabeDatum = QDate(2026, 3, 15);
    DruckParameter() = DruckParameterTyp{};

    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;

    MandantWechselForm f;
    f.setActArt(0);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // By search name, descending: the print follows the grid.
    QHeaderView* h = f.TDBGrid1->horizontalHeader();
    // The list starts ascending by number. The first click sorts by search name ascending and the
    // second turns that round, giving Müller, Becker, Bauer.
    const QPoint kopf(h->sectionViewportPosition(1) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
    ASSERT_TRUE(f.Command1[2]->isEnabled());
    // Cancelled in the print dialog: nothing printed.
    dialog.abbrechen = true;
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_TRUE(ausgabe.leer());
    dialog.abbrechen = false;
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    // The dialog was asked twice, the cancelled time included, with the same base name. Only the
    // second run printed, so the stored text holds a single list.
    EXPECT_EQ(dialog.basisnamen, (QStringList{QStringLiteral("Mandant"), QStringLiteral("Mandant")}));
    EXPECT_TRUE(gleichGoldenerDatei(ausgabe.text(), testpfade::quelle(u"/tests/clients/window/erwartet/mandantenliste.txt")));
    EXPECT_TRUE(f.isVisible());
}

} // namespace
