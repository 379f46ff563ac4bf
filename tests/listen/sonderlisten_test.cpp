// The groupings of the invoice book and the special flat lists, run on the sample client.
#include "listen/sonderlisten.h"

#include <QFile>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "listen/abfrage.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "support/testfolder.h"
#include "support/pfade.h"

using namespace listen;

namespace {

// Runs each special list as a real query on a copy of the sample client. The tests call liste,
// which builds mode, special choice, sort and SQL in turn and hands back the open rows, with m and
// s describing the choice.
class Sonderlisten : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Client, program and period are global state, so each test starts by clearing what an
        // earlier one left.
        mandantZuruecksetzen();
        programmZuruecksetzen();
        zeitraumZuruecksetzen();
        FesteListenSetzen();
        programm().Arbeitsbereich = &db::workspace();
        programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
        ASSERT_TRUE(QFile::copy(testpfade::programm(u"/BeispielTorvala.MDB"), ordner.file("TORV001.MDB")));
        // QFile::copy carries the source's permissions over, so a write-protected sample would
        // otherwise give a copy that cannot be written.
        QFile::setPermissions(ordner.file("TORV001.MDB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        mandant().MandantDatei = QStringLiteral("TORV001.MDB");
        // Takes no path: folder, file name and workspace have to be set in the global state before
        // this call.
        ASSERT_TRUE(HauptdatenbankOeffnen());
        mandant().AktuellesBuchungsjahr = 2026;
    }
    // Runs before the member ordner is destroyed, so the client is reset while its folder object
    // still exists.
    void TearDown() override { mandantZuruecksetzen(); }

    // The rows of choice k, read to the end; the mode as the choice left it in `m`.
    db::Recordset liste(int nr, int k, ListenModus& m, Sonderliste& s, bool mitZahlungen = false)
    {
        // Starts from a fresh mode on each call, so a test can reuse m without the last choice
        // showing through. sonderlisteAnwenden then changes it, which is why the sort field and
        // the query are taken from m only afterwards.
        m = listenModus(nr);
        s = sonderlisteAnwenden(m, k);
        Selektion sel;
        sel.kaestchen0 = mitZahlungen;
        Sortierzustand sort;
        sort.sortFeld = m.SortFeld;
        sort.erwSortierung = s.sortierung;
        // The extended sort is switched on only when the choice brings one.
        sort.erwAn = !s.sortierung.isEmpty();
        const Abfrage a = abfrageBilden(m, sel, sort);
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(a.sql, db::dbOpenSnapshot);
        return rs;
    }
    static vb::Currency spaltensumme(db::Recordset& rs, const QString& feld)
    {
        vb::Currency s;
        // An empty list sums to zero; moving to the first row needs at least one row.
        if (rs.Bof() && rs.Eof()) return s;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Fields(feld).Value();
            // Null amounts are skipped, as CCur has no value to convert for them.
            if (v.isValid() && !v.isNull()) s += vb::CCur(v);
        }
        return s;
    }

    TestFolder ordner;
};

TEST_F(Sonderlisten, EveryChoiceGivesItsOwnTitleReportAndRows)
{
    struct Fall {
        int nr, k;
        const char* titel;
        const char* report;
        bool suchen;
    };
    for (const Fall& f : {Fall{1106, 1, "OP-RechnungsbuchGruppiert1", "G1OPRG", false}, Fall{1106, 2, "OP-RechnungsbuchGruppiert2", "G2OPRG", false},
                          Fall{1106, 3, "OP-RechnungsbuchGruppiert3", "G3OPRG", false}, Fall{1301, 1, "WohnungSonderliste1", "S1Wohnung", true},
                          Fall{1301, 2, "WohnungSonderliste2", "S2Wohnung", true}, Fall{1301, 3, "WohnungSonderliste3", "S3Wohnung", true},
                          Fall{1301, 4, "WohnungSonderliste4", "S4Wohnung", false}, Fall{1301, 5, "WohnungSonderliste5", "S5Wohnung", true},
                          Fall{1301, 6, "WohnungSonderliste6", "S5Wohnung", true}, Fall{1301, 7, "WohnungSonderliste7", "S7Wohnung", true},
                          Fall{1301, 9, "WohnungSonderliste9", "S7Wohnung", true}}) {
        // Puts list and choice in one number for the failure message: 1106 with choice 2 reads
        // 110602.
        SCOPED_TRACE(f.nr * 100 + f.k);
        ListenModus m;
        Sonderliste s;
        db::Recordset rs = liste(f.nr, f.k, m, s);
        EXPECT_EQ(m.Titel, QString::fromUtf8(f.titel));
        EXPECT_EQ(m.ReportName, QString::fromUtf8(f.report));
        EXPECT_EQ(s.suchen, f.suchen);
        EXPECT_FALSE(rs.Bof() && rs.Eof());
    }
}

TEST_F(Sonderlisten, InvoiceBookGroupsAddUpToTheSameTotals)
{
    ListenModus m;
    Sonderliste s;
    vb::Currency soll[3], haben[3];
    for (int k = 1; k <= 3; ++k) {
        // Payments are included, so all three groupings cover the same invoices and payments and
        // must reach equal totals.
        db::Recordset rs = liste(1106, k, m, s, true);
        soll[k - 1] = spaltensumme(rs, QStringLiteral("Sollbetrag"));
        haben[k - 1] = spaltensumme(rs, QStringLiteral("Habenbetrag"));
    }
    // Without these two checks, three empty or all-zero groupings would pass as equal.
    EXPECT_NE(soll[0], vb::Currency());
    EXPECT_NE(haben[0], vb::Currency());
    EXPECT_EQ(soll[0], soll[1]);
    EXPECT_EQ(soll[0], soll[2]);
    EXPECT_EQ(haben[0], haben[1]);
    EXPECT_EQ(haben[0], haben[2]);
    // By month the groups come in calendar order.
    db::Recordset monate = liste(1106, 1, m, s, true);
    int vorher = 0;
    for (; !monate.Eof(); monate.MoveNext()) {
        // Year and month form one rising number, so December 2025 (202512) comes before January
        // 2026 (202601). The strict comparison below also rules out a month that appears twice.
        const int monat = monate.Fields(QStringLiteral("Jahr")).Value().toInt() * 100 + monate.Fields(QStringLiteral("Monat")).Value().toInt();
        EXPECT_GT(monat, vorher);
        vorher = monat;
    }
}

TEST_F(Sonderlisten, OwnersWithoutEndDateAndTheCrossTableOfExtraValues)
{
    ListenModus m;
    Sonderliste s;
    // An empty result would pass this loop; that choice 1 has rows is checked by the test of every
    // choice.
    db::Recordset eigentuemer = liste(1301, 1, m, s);
    for (; !eigentuemer.Eof(); eigentuemer.MoveNext()) {
        const QVariant bis = eigentuemer.Fields(QStringLiteral("Belegung.Bis")).Value();
        EXPECT_TRUE(!bis.isValid() || bis.isNull());
        EXPECT_EQ(eigentuemer.Fields(QStringLiteral("Belegung.Art")).Value().toString(), QStringLiteral("E"));
    }
    // Has to be read before the next call of liste, which overwrites s.
    EXPECT_EQ(s.sortierung, QStringLiteral("Objekt.GebäudeNr ASC, Wohnung.WohnungNr ASC"));

    db::Recordset kreuz = liste(1301, 4, m, s);
    QStringList namen;
    // In the cross table the kinds of extra value are column headings, so the field names are
    // searched and not the rows.
    for (int i = 0; i < kreuz.Fields().Count(); ++i) namen << kreuz.Fields(i).Name();
    EXPECT_TRUE(namen.contains(QStringLiteral("Kabelanschlüsse"))) << namen.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(s.drucken);

    // Back to none: the plain list with its own title and no extended sort.
    liste(1301, 0, m, s);
    EXPECT_EQ(m.Titel, QStringLiteral("Wohnungs-Liste"));
    EXPECT_TRUE(s.sortierung.isEmpty());
}

TEST_F(Sonderlisten, HistoriesShowTheNewestPeriodFirstWithinAFlat)
{
    ListenModus m;
    Sonderliste s;
    db::Recordset rs = liste(1301, 9, m, s);
    QString flat;
    QDate vorher;
    int zeilen = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++zeilen) {
        const QString w = rs.Fields(QStringLiteral("Wohnung.WohnungNr")).Value().toString();
        const QDate von = rs.Fields(QStringLiteral("Von")).Value().toDate();
        // Dates are compared only between neighbouring rows of one flat, and the comparison starts
        // anew when the flat changes. Equal start dates are allowed.
        if (w == flat) { EXPECT_LE(von, vorher) << w.toStdString(); }
        flat = w;
        vorher = von;
    }
    // Makes an empty history fail, since the loop alone would accept it.
    EXPECT_GT(zeilen, 0);
}

} // namespace
