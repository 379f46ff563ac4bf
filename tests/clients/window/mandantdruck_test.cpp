// The chooser's "Drucken": the client list as the grid shows it, through the report road.
#include "clients/window/mandantwechselform.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/print/job.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "support/druckfixture.h"
#include "support/golden.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Mandantenliste, PrintsTheRowsInTheGridsOrder)
{
    MandantUmgebung u;
    u.mandantAnlegen(1, 2020, QStringLiteral("Müller"));
    u.mandantAnlegen(2, 2021, QStringLiteral("Bauer"));
    u.mandantAnlegen(5, 2022, QStringLiteral("Becker"));
    u.oeffnen(1);
    MandantenlisteEinlesen();
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORVALA_SOURCE_DIR "/data/Reports/Mandant1.LST"), programm().ProgrammVerzeichnis + "Mandant1.LST"));
    programm().ReportAusgabeDatum = QDate(2026, 3, 15);
    DruckParameter() = DruckParameterTyp{};

    druck::Job job;
    druck::Engine* alt = setDruckJob(&job);
    drucktest::Flaeche<druck::Druckflaeche> flaeche;
    QStringList gefragt;
    int abbrechen = 1;
    berichte::setAuswahldialog([&](const QString& basis) {
        gefragt << basis;
        if (abbrechen-- > 0) return true;
        auto& dp = DruckParameter();
        DruckParameterDialogStart();
        dp.Reportdatei = programm().ProgrammVerzeichnis + basis + QStringLiteral("1.LST");
        dp.Projektart = druck::LL_PROJECT_LIST;
        dp.Ausgabeziel = druck::ZielVorschau;
        return false;
    });

    MandantWechselForm f;
    f.setActArt(0);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // By search name, descending: the print follows the grid.
    QHeaderView* h = f.TDBGrid1->horizontalHeader();
    const QPoint kopf(h->sectionViewportPosition(1) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
    ASSERT_TRUE(f.Command1[2]->isEnabled());
    // Cancelled in the print dialog: nothing printed.
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(job.letztesDokument().seiten.size(), 0);
    QTest::mouseClick(f.Command1[2], Qt::LeftButton);
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("Mandant"), QStringLiteral("Mandant")}));
    EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(job.letztesDokument()),
                                    QStringLiteral(TORVALA_SOURCE_DIR "/tests/clients/window/erwartet/mandantenliste.txt")));
    EXPECT_TRUE(f.isVisible());
    berichte::setAuswahldialog(nullptr);
    setDruckJob(alt);
}

} // namespace
