/*
 * Checks the variables that reports receive besides their rows, and the row that a printed letter
 * leaves in the history table. The variable functions append to a list whose index 0 is a
 * placeholder, so the tests work with positions and with size() - 1 as the number of variables.
 * The history tests fill the shared DruckParameter(), call BriefhistorieSpeichern() and then
 * compare its result with the table. The last one also deletes rows through a second connection
 * and watches what happens to the archived file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/programm.h"
#include "fixture.h"
#include "platform/db/dao.h"
#include "platform/db/workspace.h"
#include "platform/print/typen.h"
#include "reports/briefhistorie.h"
#include "reports/variablen.h"

using namespace druck;

using Variablen = BerichtTest;

TEST_F(Variablen, ClientRowDateAndCurrencyAfterTheCallersOwn)
{
    // Read from the table, so the expected count follows its structure: the 9 existing entries,
    // one variable per field, then date and currency.
    const int felder = datenbank().OpenRecordset("Mandant", db::dbOpenTable).Fields().Count();
    ReportVariablen v(10);   // upper bound 9
    v[9] = {"Eigene", "bleibt", LL_TEXT};
    MandantVariablenAnfuegen(v);
    ASSERT_EQ(v.size() - 1, 9 + felder + 2);
    EXPECT_EQ(v[9].Wert, "bleibt");
    EXPECT_EQ(v[10].Name, "Mandant.MandantNr");
    EXPECT_EQ(v[10].Typ, LL_NUMERIC);
    // Gives an empty variable when the name is missing, so the comparison fails instead of reading
    // past the end.
    auto suche = [&v](const QString& n) {
        for (const auto& e : v)
            if (e.Name == n) return e;
        return ReportVariable{};
    };
    EXPECT_EQ(suche("Mandant.Suchname").Wert, "WEG Lindenstraße 12, Kassel");
    EXPECT_EQ(suche("Mandant.Bemerkung").Typ, LL_TEXT);   // a memo
    EXPECT_EQ(suche("Mandant.AbweichendesGeschäftsjahr").Typ, LL_BOOLEAN);
    // A Boolean goes over as a German word, not as a number.
    EXPECT_EQ(suche("Mandant.AbweichendesGeschäftsjahr").Wert, "Falsch");
    EXPECT_EQ(v[9 + felder + 1].Name, "Allgemeines.AusgabeReportDatum");
    // Numbers are passed as text with a leading blank in place of a sign; the comparison depends
    // on it.
    EXPECT_EQ(v[9 + felder + 1].Wert, " 46096");   // 15.03.2026
    EXPECT_EQ(v.last().Name, "Mandant.Hauptwährung");
    EXPECT_EQ(v.last().Wert, "EUR");

    // The date is taken from the program's setting at the time of the call, so a new list gets the
    // new day. It stands just before the currency, at size() - 2.
    programm().ReportAusgabeDatum = QDate(2024, 1, 1);
    ReportVariablen w{ReportVariable{}};
    MandantVariablenAnfuegen(w);
    EXPECT_EQ(w[w.size() - 2].Wert, " 45292");
}

TEST_F(Variablen, BuildingAndPeriods)
{
    ReportVariablen v{ReportVariable{}};
    GebaeudeVariablenAnfuegen(v, 1);
    // Number of variables for one building, used below to find the same field in the second block.
    const int felder = int(v.size()) - 1;
    EXPECT_EQ(v[1].Name, "Gebäude.Nr");
    EXPECT_EQ(v[3].Wert, "Lindenstraße 12");
    GebaeudeVariablenAnfuegen(v, 99);   // no such building: names and types, no values
    ASSERT_EQ(v.size() - 1, 2 * felder);
    EXPECT_EQ(v[felder + 3].Name, "Gebäude.Suchname");
    EXPECT_EQ(v[felder + 3].Wert, QVariant());

    ReportVariablen p{ReportVariable{}};
    AusgabeMonateVariablenAnfuegen(p, 2024, 1, 12, "Januar", "Dezember");
    // A missing start date becomes an empty text, but its variable is still defined, so the
    // positions after it do not shift.
    AusgabeZeitraumVariablenAnfuegen(p, QVariant(), QDate(2024, 3, 15), "1. Quartal");
    // The placeholder, five variables for the months and three for the period.
    ASSERT_EQ(p.size(), 9);
    EXPECT_EQ(p[1].Wert, " 2024");
    EXPECT_EQ(p[1].Typ, LL_NUMERIC);
    EXPECT_EQ(p[5].Wert, "Dezember");
    EXPECT_EQ(p[6].Name, "Allgemeines.AusgabeVonDatum");
    EXPECT_EQ(p[6].Wert, "");
    EXPECT_EQ(p[7].Wert, " 45366");
    EXPECT_EQ(p[8].Wert, "1. Quartal");
}

TEST_F(Variablen, LetterHistoryRow)
{
    auto& dp = DruckParameter();
    const QString vorschau = ordner.write("Historie_H20240315143005.LL", "%PDF-");
    struct Fall {
        const char* art;
        bool mitDatei;
        bool geschrieben;
        const char* gebaeude;
        const char* wohnung;
    };
    // A flat letter stores the flat and leaves the building empty; the other kinds do the reverse,
    // although both numbers are set in the parameters.
    const Fall faelle[] = {
        {"W", true, true, "", "3"},
        {"w", true, true, "1", ""},   // only "W" itself is a flat letter
        {"M", true, true, "1", ""},
        {"M", false, false, "", ""},   // the archived run left no file of its own
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE((f.art + QString::number(f.mitDatei)).toStdString());
        // Emptied for each case, so that a row found afterwards can only come from this call.
        datenbank().Execute("DELETE FROM Briefhistorie", db::dbFailOnError);
        dp.HistorieArt = f.art;
        // Longer than the column: 60 characters go in and 50 are stored, without an error.
        dp.HistorieKategorie = QString(60, 'K');
        dp.HistorieVerfasser = "Sommer";
        dp.HistorieBemerkung = "Erhöhung Miete ab 01.04.2024";
        dp.HistorieGebaeudeNr = 1;
        dp.HistorieWohnungNr = 3;
        dp.HistorieAdressNr = 5;
        dp.Vorschaudatei = f.mitDatei ? vorschau : QString();
        EXPECT_EQ(BriefhistorieSpeichern(), f.geschrieben);
        db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Briefhistorie", db::dbOpenSnapshot);
        ASSERT_EQ(!rs.Eof(), f.geschrieben);
        // Without a row there are no fields to compare.
        if (!f.geschrieben) continue;
        EXPECT_EQ(rs.Fields("Kategorie").Value().toString(), QString(50, 'K'));
        // Only the file name is stored, not its folder.
        EXPECT_EQ(rs.Fields("Reportdatei").Value().toString(), "Historie_H20240315143005.LL");
        // The day is the report date, not the one in the name of the file.
        EXPECT_EQ(rs.Fields("Datum").Value().toDate(), QDate(2026, 3, 15));
        EXPECT_EQ(rs.Fields("GebäudeNr").Value().toString(), f.gebaeude);
        EXPECT_EQ(rs.Fields("WohnungNr").Value().toString(), f.wohnung);
    }
}

// A letter is kept in the history only while the flat and person, or the building, it went to are
// stored: another workstation (a second connection) may have deleted one since the letter's window
// read it. Nothing is written then, no row names what is gone, and the archived copy the run put
// into the history folder goes again (its name alone: a link laid there goes, not what it points
// at); a preview elsewhere is not the archive's and stays.
TEST_F(Variablen, LetterHistoryNamesNoRowDeletedThere)
{
    auto& dp = DruckParameter();
    const QString historie = programm().ProgrammVerzeichnis + QStringLiteral("Historie");
    ASSERT_TRUE(QDir().mkpath(historie));
    const QString kopie = historie + QStringLiteral("/H20240315143005.LL");
    const QString fremd = ordner.write("fremd.LL", "fremd");
    // Opens the same database a second time to play the other workstation.
    db::Database dort = db::workspace().OpenDatabase(datenbank().Name());
    // What lies at the preview path: a file in the history folder, a link there to a file outside
    // it, or a file outside it with nothing in the folder.
    enum Ablage { Archiv, Verweis, Woanders };
    struct Fall {
        const char* name;
        const char* art;
        const char* loeschen;   // there, before the row is written
        bool geschrieben;
        Ablage ablage = Archiv;
    };
    const Fall faelle[] = {
        {"flat letter, flat deleted", "W", "DELETE * FROM Wohnung WHERE Nr = 10", false},
        {"flat letter, person deleted", "W", "DELETE * FROM Personenkonten WHERE AdressNr = 26", false},
        {"flat letter", "W", nullptr, true},
        {"building letter, building deleted", "M", "DELETE * FROM Objekt WHERE Nr = 2", false},
        {"building letter", "M", nullptr, true},
        {"flat deleted, the archived name a link", "W", "DELETE * FROM Wohnung WHERE Nr = 10", false, Verweis},
        {"flat deleted, a preview outside the history folder", "W", "DELETE * FROM Wohnung WHERE Nr = 10", false, Woanders},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Building 2 with flat 10 and Nora Neu, as this workstation read them.
        for (const char* sql : {"DELETE FROM Briefhistorie", "DELETE FROM Objekt WHERE Nr = 2", "DELETE FROM Wohnung WHERE Nr = 10",
                                "DELETE FROM Personenkonten WHERE AdressNr = 26",
                                "INSERT INTO Objekt (Nr, [GebäudeNr], Suchname) VALUES (2, '00002', 'Haus Zwei')",
                                "INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr) VALUES (10, '00010', 2)",
                                "INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00026', 26, 'Neu, Nora')"})
            datenbank().Execute(sql, db::dbFailOnError);
        // Removes what the previous case left; a link could not be created over an existing name.
        QFile::remove(kopie);
        if (f.ablage == Verweis) ASSERT_TRUE(QFile::link(fremd, kopie));
        else if (f.ablage == Archiv) {
            QFile k(kopie);
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
            k.write("%PDF-");
        }
        dp.Vorschaudatei = f.ablage == Woanders ? fremd : kopie;
        dp.HistorieArt = f.art;
        dp.HistorieGebaeudeNr = 2;
        dp.HistorieWohnungNr = 10;
        dp.HistorieAdressNr = 26;
        // Comes after the parameters are set and before the row is written, the moment at which
        // another workstation can interfere.
        if (f.loeschen) dort.Execute(f.loeschen, db::dbFailOnError);
        EXPECT_EQ(BriefhistorieSpeichern(), f.geschrieben);
        db::Recordset rs = datenbank().OpenRecordset("SELECT Count(*) FROM Briefhistorie", db::dbOpenSnapshot);
        EXPECT_EQ(rs.Fields(0).Value().toInt(), f.geschrieben ? 1 : 0);
        const QFileInfo archiv(kopie);
        // exists() follows a link and is false when the target is gone, so the link itself is
        // asked for too. A copy may remain only if the row was written.
        EXPECT_EQ(archiv.exists() || archiv.isSymLink(), f.geschrieben && f.ablage != Woanders);
        // Must hold in all cases, above all when the link to this file was removed.
        EXPECT_TRUE(QFileInfo(fremd).isFile());
    }
    QFile::remove(kopie);
    dort.Close();
}
