// The voucher of a sample booking through the print dialog: its pages as text and as PDF.
#include <gtest/gtest.h>

#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "reports/fixture.h"
#include "reports/belegdruck.h"
#include "support/druckdialog.h"
#include "support/golden.h"

using namespace berichte;
using namespace druck;

namespace {

// Fixture for voucher tests: the base SetUp runs first, then its job is handed to the print layer;
// the surface is a member so that it lives through the whole test body.
class Golden : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        setDruckJob(&job);
    }
    drucktest::Flaeche<druck::Druckflaeche> druckflaeche;
};

}  // namespace

TEST_F(Golden, VoucherThroughThePrintDialogAndAsPdf)
{
    // Each round has its own dialog and recordset. The preview's pages are read from the job and
    // compared with the golden text, the export's PDF is read back from the folder.
    for (int ziel : {ZielVorschau, ZielExport}) {
        SCOPED_TRACE(ziel);
        drucktest::Druckdialog dialog(ziel);
        dialog.weitereWahl = [this](DruckParameterTyp& dp) {
            dp.Exportformat = "PDF";
            dp.Exportpfad = ordner.path() + "/";
            dp.Exportdatei = "Beleg.PDF";
        };
        db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Journal WHERE LfdNr = 12", db::dbOpenDynaset);
        BelegDrucken(rs, nullptr, false);
        EXPECT_EQ(dialog.basisnamen, QStringList{"BelegdruckJournal"});
        if (ziel == ZielVorschau) {
            EXPECT_TRUE(gleichGoldenerDatei(dokumentText(job.letztesDokument()), kErwartet + "buchungsbeleg.txt"));
        } else {
            // The trailing "-" makes pdftotext write to standard output, and "-layout" keeps text
            // that stands side by side on one line.
            const QString text = programmAusgabe("pdftotext", {"-layout", ordner.file("Beleg.PDF"), "-"});
            EXPECT_TRUE(text.contains("Buchungsbeleg")) << text.toStdString();
            EXPECT_TRUE(text.contains("Seite 1 von 1"));
            EXPECT_TRUE(text.contains("WEG Lindenstraße 12 · 34117 Kassel"));
        }
    }
}

TEST_F(Golden, VoucherBaseNamesBySource)
{
    // The number tells sources apart only with the flag set: 1 gives the prefix QXBuch, 2 gives
    // QXKasse.
    EXPECT_EQ(reportwunsch(belegReport(false, 1)).basisname, "BelegdruckJournal");
    EXPECT_EQ(reportwunsch(belegReport(true, 1)).basisname, "QXBuchBelegdruckJournal");
    EXPECT_EQ(reportwunsch(belegReport(true, 2)).basisname, "QXKasseBelegdruckJournal");
}
