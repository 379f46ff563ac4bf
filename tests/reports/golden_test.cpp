// The sample client printed through the engine with the shipped report files; the text of the
// pages is compared with stored files, so a change of layout shows in review.
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "reports/druckauswahl.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"
#include "support/golden.h"

using namespace berichte;
using namespace druck;

namespace {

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
    // The journal with its debit and credit sides, as the posting library words it.
    const QString sql = "SELECT IIF(EA, Netto, Brutto) AS Sollbetrag, IIF(EA, Brutto, Netto) as Habenbetrag, "
                        "IIF(EA, Gegenkonto, Ausgangskonto) AS SollKto, IIF(NOT EA, Gegenkonto, Ausgangskonto) AS HabenKto, "
                        "Journal.* FROM Journal WHERE Journal.LfdNr <= 60 ORDER BY Journal.LfdNr";
    EXPECT_TRUE(gleichGoldenerDatei(drucken("Jour", sql, true), kErwartet + "journal.txt"));
}

