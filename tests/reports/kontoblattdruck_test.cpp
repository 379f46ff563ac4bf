// Account sheets as a grouped run: per account its journal rows after the head, with balances.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/typen.h"
#include "reports/reportausgabe.h"

using namespace berichte;
using namespace druck;

namespace {

class Kontoblattdruck : public BerichtTest {
protected:
    // Inserts the empty account, fills the print parameters for the calendar year 2026 and runs
    // the report over three accounts, then returns the filtered call log. The insert happens on
    // each call, so a second call within one test would insert account 2000 again.
    QStringList drucken(bool nurBebuchte)
    {
        // The middle account has no bookings.
        datenbank().Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('2000', 'Ohne Buchungen', 'B')"));
        auto& dp = DruckParameter();
        dp.Kontoblattdruck = true;
        dp.NurBebuchteKonten = nurBebuchte;
        dp.KontoblattSortierung = QStringLiteral("Belegdatum, Journal.LfdNr");
        dp.KontoblattVonDatum = QDate(2026, 1, 1);
        dp.KontoblattBisDatum = QDate(2026, 12, 31);
        dp.KontoblattFilter = QStringLiteral("Belegdatum <= #12/31/2026#");
        dp.Reportdatei = QStringLiteral("Konto1.LST");
        dp.Projektart = LL_PROJECT_LIST;
        dp.Ausgabeziel = ZielVorschau;
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT * FROM Konten WHERE KontoNr IN ('1200', '2000', '4400') ORDER BY KontoNr"), db::dbOpenSnapshot);
        // Element 0 is only a placeholder; real variables are counted from index 1.
        ReportVariablen v{ReportVariable{}};
        EXPECT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                                 nullptr, nullptr, QString()),
                  Ausgabeergebnis::Abgeschlossen);
        // An entry matches by a part of its text, so "Print" also lets PrintFieldsEnd through.
        return aufrufe({"Print", "V Kontoblatt.AusgabeEnde", "V KontoNr=", "PrintResetObjectStates"});
    }
};

}  // namespace

TEST_F(Kontoblattdruck, AnAccountWithoutBookingsIsLeftOutOnlyWhenAsked)
{
    const QStringList alle = drucken(false);
    // One reset for each printed account: 1200, 2000 and 4400.
    EXPECT_EQ(alle.count("PrintResetObjectStates"), 3);
    // The empty account: head, end flag, table end, no row.
    const int kopf = alle.indexOf("V KontoNr=2000");
    // A missing head gives -1, and the slice below would then start at the wrong place.
    ASSERT_GE(kopf, 0);
    EXPECT_EQ(alle.mid(kopf, 5), (QStringList{"V KontoNr=2000", "Print", "V Kontoblatt.AusgabeEnde=T", "PrintFieldsEnd", "PrintResetObjectStates"}))
        << alle.join(" | ").toStdString();
    // The period's sums of an account reach the report.
    EXPECT_FALSE(fake.definiert.value("Kontoblatt.JVZNeuSoll").isEmpty());
}

TEST_F(Kontoblattdruck, OnlyBookedAccounts)
{
    const QStringList gebucht = drucken(true);
    EXPECT_EQ(gebucht.count("PrintResetObjectStates"), 2);
    EXPECT_FALSE(gebucht.contains("V KontoNr=2000"));
    // The pattern takes PrintFields alone or with a value but not PrintFieldsEnd, so table ends
    // cannot pass for rows.
    EXPECT_GT(gebucht.filter(QRegularExpression("^PrintFields( |$)")).size(), 2);
}
