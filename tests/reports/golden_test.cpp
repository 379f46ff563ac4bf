// The sample client printed through the engine with the shipped report files; the text of the
// pages is compared with stored files, so a change of layout shows in review.
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "posting/journalsql.h"
#include "reports/belegdruck.h"
#include "reports/druckauswahl.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "support/golden.h"

using namespace berichte;
using namespace druck;

namespace {

const QString kErwartet = QStringLiteral(TORVALA_SOURCE_DIR "/tests/reports/erwartet/");

class Golden : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        setDruckJob(&job);
    }

    QString drucken(const QString& basis, const QString& sql, bool mitTabelle, int ziel = ZielVorschau)
    {
        auto& dp = DruckParameter();
        dp.Reportdatei = programm().ProgrammVerzeichnis + basis + "1.LST";
        dp.Projektart = LL_PROJECT_LIST;
        dp.Ausgabeziel = ziel;
        dp.FeldnamenMitTabelle = mitTabelle;
        ReportVariablen v{ReportVariable{}};
        MandantVariablenAnfuegen(v);
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
        EXPECT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien, nullptr,
                                 nullptr, QString()),
                  Ausgabeergebnis::Abgeschlossen);
        return dokumentText(job.letztesDokument());
    }
};

}  // namespace

TEST_F(Golden, AccountList)
{
    EXPECT_TRUE(gleichGoldenerDatei(drucken("Konto", "SELECT * FROM Konten ORDER BY Bezeichnung", true), kErwartet + "kontenliste.txt"));
}

TEST_F(Golden, Journal)
{
    const QString sql = JournalSQL(2, QString(), false, 0) + " WHERE Journal.LfdNr <= 60 ORDER BY Journal.LfdNr";
    EXPECT_TRUE(gleichGoldenerDatei(drucken("Jour", sql, true), kErwartet + "journal.txt"));
}

TEST_F(Golden, VoucherThroughThePrintDialogAndAsPdf)
{
    for (int ziel : {ZielVorschau, ZielExport}) {
        SCOPED_TRACE(ziel);
        setAuswahldialog([this, ziel](const QString& basis) {
            auto& dp = DruckParameter();
            DruckParameterDialogStart();
            EXPECT_EQ(basis, "BelegdruckJournal");
            dp.Reportdatei = programm().ProgrammVerzeichnis + basis + "1.LST";
            dp.Projektart = LL_PROJECT_LIST;
            dp.Ausgabeziel = ziel;
            dp.Exportformat = "PDF";
            dp.Exportpfad = ordner.path() + "/";
            dp.Exportdatei = "Beleg.PDF";
            return false;
        });
        db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Journal WHERE LfdNr = 12", db::dbOpenDynaset);
        BelegDrucken(rs, nullptr, false);
        if (ziel == ZielVorschau) {
            EXPECT_TRUE(gleichGoldenerDatei(dokumentText(job.letztesDokument()), kErwartet + "buchungsbeleg.txt"));
        } else {
            const QString text = programmAusgabe("pdftotext", {"-layout", ordner.file("Beleg.PDF"), "-"});
            EXPECT_TRUE(text.contains("Buchungsbeleg")) << text.toStdString();
            EXPECT_TRUE(text.contains("Seite 1 von 1"));
            EXPECT_TRUE(text.contains("WEG Lindenstraße 12 · 34117 Kassel"));
        }
    }
}

TEST_F(Golden, VoucherBaseNamesBySource)
{
    EXPECT_EQ(belegBasisname(false, 1), "BelegdruckJournal");
    EXPECT_EQ(belegBasisname(true, 1), "QXBuchBelegdruckJournal");
    EXPECT_EQ(belegBasisname(true, 2), "QXKasseBelegdruckJournal");
}
