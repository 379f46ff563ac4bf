// Dunning letters: one per person with items in the list, each with its items.
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/print/textausgabe.h"
#include "platform/print/typen.h"
#include "reports/mahnbriefe.h"
#include "reports/variablen.h"
#include "support/golden.h"

using namespace berichte;
using namespace druck;

namespace {

// Five persons: 00001 and 00002 have paid everything, the others owe.
const QString kListe = QStringLiteral("SELECT OPVorgang.*, Personenkonten.Suchname FROM OPVorgang LEFT JOIN Personenkonten ON "
                                      "OPVorgang.OPKontoNr = Personenkonten.OPKontoNr WHERE OPVorgang.OPKontoNr IN "
                                      "('00001', '00002', '00008', '00009', '00015') ORDER BY OPVorgang.OPKontoNr, FaelligDatum");
// Applied on top of the list: kListe brings in every item of the five persons, and this condition
// decides which of them are printed and so who gets a letter.
const QString kBedingung = QStringLiteral("OPVorgang.Rest <> 0");

class Mahnbriefe : public BerichtTest {
protected:
    // Sets the parameters, builds the variables behind the placeholder at index 0 and prints the
    // whole list. With 14 days and the report date 15.03.2026 the deadline in the texts becomes
    // 29.03.2026.
    Mahnergebnis drucken(const QString& bedingung = kBedingung)
    {
        auto& dp = DruckParameter();
        dp.Reportdatei = programm().ProgrammVerzeichnis + QStringLiteral("OPMahn1.LST");
        dp.Projektart = LL_PROJECT_LIST;
        dp.Ausgabeziel = ZielVorschau;
        ReportVariablen v{ReportVariable{}};
        MandantVariablenAnfuegen(v);
        MahnVariablenAnfuegen(v, 14);
        liste = datenbank().OpenRecordset(kListe, db::dbOpenDynaset);
        return MahnbriefeAusgeben(liste, bedingung, v, nullptr);
    }
    // A member rather than a local of drucken(), because the list is needed again after the
    // letters, when the levels are raised from it.
    db::Recordset liste;
};

}  // namespace

TEST_F(Mahnbriefe, ThreeOfFivePersonsGetALetterWithTheirItems)
{
    // Replaces the recorder by a job that lays out a real document, since the text of the letters
    // is compared here and not the sequence of calls.
    setDruckJob(&job);
    const Mahnergebnis e = drucken();
    EXPECT_EQ(e.ausgabe, Ausgabeergebnis::Abgeschlossen);
    EXPECT_FALSE(Mahnmodus());
    const QString text = dokumentText(job.letztesDokument());
    // Each letter carries this label once, so counting it counts the letters.
    EXPECT_EQ(text.count(QStringLiteral("Konto: ")), 3);
    EXPECT_TRUE(gleichGoldenerDatei(text, kErwartet + "mahnbriefe.txt"));
}

// A person never dunned gets the first level's texts, as the level this run gives; each letter
// carries the level after the person's, the texts ending with the fourth.
TEST_F(Mahnbriefe, TheFirstLetterOfAPersonNeverDunnedCarriesTheFirstLevelsTexts)
{
    const QString person = QStringLiteral("SELECT OPVorgang.*, Personenkonten.Suchname FROM OPVorgang LEFT JOIN Personenkonten ON "
                                          "OPVorgang.OPKontoNr = Personenkonten.OPKontoNr WHERE OPVorgang.OPKontoNr = '00009' "
                                          "ORDER BY FaelligDatum");
    // Stores the given level for the person and prints a list holding this person only, so the
    // variables defined last belong to that letter. The level is put into the SQL as it stands,
    // which makes "Null" the SQL value and not a text.
    auto stufeDrucken = [&](const QString& stufe) {
        datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Mahnstufe = %1 WHERE OPKontoNr = '00009'").arg(stufe));
        auto& dp = DruckParameter();
        dp.Reportdatei = programm().ProgrammVerzeichnis + QStringLiteral("OPMahn1.LST");
        dp.Projektart = LL_PROJECT_LIST;
        dp.Ausgabeziel = ZielVorschau;
        ReportVariablen v{ReportVariable{}};
        MandantVariablenAnfuegen(v);
        MahnVariablenAnfuegen(v, 14);
        liste = datenbank().OpenRecordset(person, db::dbOpenDynaset);
        return MahnbriefeAusgeben(liste, kBedingung, v, nullptr).ausgabe;
    };
    // Pairs of stored level and printed level. The printed one is one higher, with Null counting
    // as 0 and 4 as the ceiling: 1 gives 2, 3 gives 4, and 7 would give 8 but stays at 4.
    const QList<QPair<QString, QString>> faelle{{"Null", "1"}, {"0", "1"}, {"1", "2"}, {"3", "4"}, {"7", "4"}};
    for (const auto& [stufe, brief] : faelle) {
        // Without this a value left by the previous case could satisfy the check.
        fake.definiert.clear();
        EXPECT_EQ(stufeDrucken(stufe), Ausgabeergebnis::Abgeschlossen);
        EXPECT_EQ(fake.definiert.value("Mahnung.Mahnstufe"), brief) << stufe.toStdString();
    }
    // The cases above read the recorder's variables; the text of the letter needs the job that
    // lays out a document.
    setDruckJob(&job);
    EXPECT_EQ(stufeDrucken(QStringLiteral("Null")), Ausgabeergebnis::Abgeschlossen);
    const druck::Dokument& d = job.letztesDokument();
    EXPECT_TRUE(d.gekuerzt.isEmpty());
    EXPECT_TRUE(gleichGoldenerDatei(dokumentText(d), kErwartet + "mahnbrief_erster.txt"));
}

TEST_F(Mahnbriefe, EachPersonIsOneGroupOfRows)
{
    drucken();
    // Two persons without rows are left out before anything of them is printed.
    const QStringList ablauf = aufrufe({"Print", "V Mahnung.AusgabeEnde=T", "V Mahnung.AusgabeBeginn", "PrintResetObjectStates"});
    const QStringList eine{"V Mahnung.AusgabeBeginn=T", "Print", "V Mahnung.AusgabeBeginn=F"};
    // Five persons less the two who have paid: each remaining group closes its table once and
    // resets the objects once.
    EXPECT_EQ(ablauf.count("PrintResetObjectStates"), 3);
    EXPECT_EQ(ablauf.count("PrintFieldsEnd"), 3);
    // Every open item of the three once; the end flag comes after the last row.
    db::Recordset offen = datenbank().OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM OPVorgang WHERE OPKontoNr IN ('00001', '00002', '00008', '00009', '00015') AND Rest <> 0"),
        db::dbOpenSnapshot);
    // The expected number is counted in the database, so it follows the test data. The pattern
    // leaves out PrintFieldsEnd, which is not a row.
    EXPECT_EQ(ablauf.filter(QRegularExpression("^PrintFields( |$)")).size(), offen.Fields(0).Value().toInt());
    const int ende = ablauf.indexOf("V Mahnung.AusgabeEnde=T");
    // indexOf gives -1 when the flag is missing; the entries before and after it are read by index
    // next.
    ASSERT_GT(ende, 0);
    EXPECT_TRUE(ablauf[ende - 1].startsWith("PrintFields")) << ablauf.join(" | ").toStdString();
    EXPECT_EQ(ablauf[ende + 1], "PrintFieldsEnd");
    // The texts of the levels with the deadline: report date 15.03.2026 + 14 days.
    EXPECT_TRUE(fake.definiert.value("OPMahnVorlage.EinleitungMahnstufe1").contains("29.03.2026"));
    // The name of the placeholder must be gone from the text, in whatever case it was written.
    EXPECT_FALSE(fake.definiert.value("OPMahnVorlage.EinleitungMahnstufe1").contains("Zahlungsfrist", Qt::CaseInsensitive));
}

TEST_F(Mahnbriefe, NoPersonInTheListEndsWithoutLetters)
{
    auto& dp = DruckParameter();
    // Switched on beforehand, so that the check below can see the run clear it even when it fails.
    dp.Briefhistorie = true;
    // The number matches no account, so the recordset is empty from the start.
    const QString leer = QStringLiteral("SELECT OPVorgang.* FROM OPVorgang WHERE OPKontoNr = 'gibt es nicht'");
    liste = datenbank().OpenRecordset(leer, db::dbOpenDynaset);
    const Mahnergebnis e = MahnbriefeAusgeben(liste, kBedingung, {ReportVariable{}}, nullptr);
    EXPECT_EQ(e.ausgabe, Ausgabeergebnis::Fehler);
    EXPECT_FALSE(Mahnmodus());
    EXPECT_FALSE(dp.Briefhistorie);
    EXPECT_FALSE(fake.log.contains("Print"));
}

TEST_F(Mahnbriefe, LevelsRiseByOneAfterwards)
{
    // Starts the person at Null to show that a first dunning leads to 1.
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Mahnstufe = Null WHERE OPKontoNr = '00009'"));
    Mahnergebnis e = drucken();
    // Works on the result of the run and on the same recordset, so it has to come after printing
    // and while the list is still open.
    MahnstufenErhoehen(e.personen, liste);
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT OPKontoNr, Mahnstufe FROM Personenkonten WHERE OPKontoNr IN ('00001', '00008', '00009', '00015') ORDER BY OPKontoNr"),
        db::dbOpenSnapshot);
    QStringList stufen;
    for (; !rs.Eof(); rs.MoveNext()) stufen << rs.Fields(0).Value().toString() + "=" + rs.Fields(1).Value().toString();
    // Every person of the list and every item of it, whatever the letters showed.
    EXPECT_EQ(stufen, (QStringList{"00001=1", "00008=3", "00009=1", "00015=2"}));
    // The lowest level among the items of 00001 is 1 although this person got no letter, so
    // raising the levels does not depend on an open amount.
    rs = datenbank().OpenRecordset(QStringLiteral("SELECT Min(Mahnstufe) FROM OPVorgang WHERE OPKontoNr = '00001'"), db::dbOpenSnapshot);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
}

TEST_F(Mahnbriefe, DeadlineInAnySpellingIsTheReportDatePlusTheDays)
{
    // Report date 15.03.2026.
    const QList<QPair<QString, int>> faelle{{"<Zahlungsfrist>", 20}, {"<ZAHLUNGSFRIST>", 20}, {"<zahlungsFrist>", 0}};
    // 20 days from 15.03. pass the end of March: 15 + 20 = 35, less 31 gives 04.04. With 0 days
    // the report date itself appears.
    const QStringList erwartet{"bis 04.04.2026, nicht 04.04.2026.", "bis 04.04.2026, nicht 04.04.2026.", "bis 15.03.2026, nicht 15.03.2026."};
    for (int i = 0; i < faelle.size(); ++i) {
        const QString m = faelle[i].first;
        // arg() fills both %1 with the placeholder, so each text holds it twice and a replacement
        // that stops after the first would show.
        datenbank().Execute(QStringLiteral("UPDATE Briefvorlagen SET [Text] = 'bis %1, nicht %1.' WHERE Kategorie = 'Mahnung' AND "
                                           "Suchname = 'EinleitungMahnstufe2'").arg(m));
        ReportVariablen v{ReportVariable{}};
        MahnVariablenAnfuegen(v, faelle[i].second);
        // Stays empty if the variable is not found, which then fails the comparison.
        QString text;
        for (const ReportVariable& r : v)
            if (r.Name == u"OPMahnVorlage.EinleitungMahnstufe2") text = r.Wert.toString();
        EXPECT_EQ(text, erwartet[i]) << m.toStdString();
    }
}
