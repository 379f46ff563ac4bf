// The month sums kept beside the journal against the journal's own sums for the same account and
// months, through every kind of write and the rows they cannot sum exactly.
#include "mandantfixture.h"

#include <sqlite3.h>

#include <QMap>

#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "posting/journalsql.h"
#include "posting/kontensummen.h"

namespace {

struct Summen {
    vb::Currency soll, haben;
    bool operator==(const Summen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Summen& s)
{
    return o << s.soll.toDouble() << " / " << s.haben.toDouble();
}

class KontensummenTest : public MandantTest {
protected:
    // What the journal says, through the engine.
    Summen ausJournal(const QString& k, const QDate& von, const QDate& bis)
    {
        Summen s;
        posting::summenLesen(datenbank(),
                             JournalSQL(4, k, false, 0) + QStringLiteral(" WHERE (") + posting::sqlText(k)
                                 + QStringLiteral(" IN (Ausgangskonto, Gegenkonto, UStKonto)) AND (Belegdatum BETWEEN ")
                                 + db::sql::literal(von) + QStringLiteral(" AND ") + db::sql::literal(bis) + QStringLiteral(")"),
                             s.soll, s.haben);
        return s;
    }

    // Every account and month range of the fixture read both ways.
    void vergleichen(const QStringList& konten, const QStringList& abgelehnt = {})
    {
        const QList<QPair<QDate, QDate>> bereiche = {{QDate(2020, 1, 1), QDate(2020, 1, 31)},
                                                      {QDate(2020, 1, 1), QDate(2020, 3, 31)},
                                                      {QDate(2020, 2, 1), QDate(2020, 12, 31)},
                                                      {QDate(2019, 1, 1), QDate(2021, 12, 31)}};
        for (const QString& k : konten)
            for (const auto& [von, bis] : bereiche) {
                SCOPED_TRACE(QStringLiteral("%1 %2..%3").arg(k, von.toString(Qt::ISODate), bis.toString(Qt::ISODate)).toStdString());
                Summen t;
                const bool gelesen = posting::kontensummenLesen(datenbank(), k, von, bis, t.soll, t.haben);
                // A row the sums cannot place exactly makes them decline at least the ranges holding it.
                if (!abgelehnt.contains(k)) { EXPECT_TRUE(gelesen); }
                else if (von.year() == 2019) { EXPECT_FALSE(gelesen); }
                if (gelesen) { EXPECT_EQ(t, ausJournal(k, von, bis)); }
            }
        // Every account of the chart at once, by month: all or nothing, each account once, every
        // month in its place.
        for (const auto& [von, bis] : bereiche) {
            SCOPED_TRACE(QStringLiteral("alle %1..%2").arg(von.toString(Qt::ISODate), bis.toString(Qt::ISODate)).toStdString());
            QMap<QString, QList<posting::Monatssumme>> alle;
            const int monate = (bis.year() - von.year()) * 12 + bis.month() - von.month() + 1;
            const bool gelesen = posting::kontensummenJeMonat(
                datenbank(), von, bis, [&](const QString& k, std::span<const posting::Monatssumme> m) {
                    EXPECT_FALSE(alle.contains(k)) << k.toStdString();
                    EXPECT_EQ(qsizetype(m.size()), monate);
                    alle[k] = QList<posting::Monatssumme>(m.begin(), m.end());
                });
            if (abgelehnt.isEmpty()) { EXPECT_TRUE(gelesen); }
            else if (von.year() == 2019) { EXPECT_FALSE(gelesen); }
            if (!gelesen) { EXPECT_TRUE(alle.isEmpty()); }
            else
                for (const QString& k : konten)
                    for (int i = 0; i < monate; ++i) {
                        const QDate erster = von.addMonths(i);
                        const posting::Monatssumme m = alle.value(k.toUpper()).value(i);
                        EXPECT_EQ((Summen{m[0], m[1]}), ausJournal(k, erster, erster.addMonths(1).addDays(-1)))
                            << k.toStdString() << " " << erster.toString(Qt::ISODate).toStdString();
                    }
        }
    }

    void SetUp() override
    {
        MandantTest::SetUp();
        // The chart spells one account otherwise than some bookings do.
        for (const char* k : {"1000", "4400", "1776", "ABC", "8400"})
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('%1', 'Konto', 'B')").arg(QLatin1String(k)));
    }

    void buchung(int nr, const QString& datum, const QString& aus, const QString& gegen, const QString& ust, const QString& brutto,
                 const QString& netto, const QString& ustBetrag, const QString& ea)
    {
        ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, "
                                  "UStBetrag, EA) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                       .arg(QString::number(nr), datum, aus, gegen, ust, brutto, netto, ustBetrag, ea));
    }

    const QStringList konten = {"1000", "4400", "1776", "abc", "8400"};
};

TEST_F(KontensummenTest, GleichDemJournalBeiJederArtZuSchreiben)
{
    // Set up on an empty journal, then kept by the triggers alone.
    ASSERT_TRUE(posting::kontensummenEinrichten(datenbank()));
    db::workspace().BeginTrans();
    buchung(1, "#1/15/2020#", "'1000'", "'4400'", "'1776'", "119", "100", "19", "False");
    buchung(2, "#1/31/2020#", "'1000'", "'4400'", "''", "50.5", "50.5", "0", "True");
    buchung(3, "#2/1/2020#", "'4400'", "'4400'", "'4400'", "10", "8", "2", "False");        // one account thrice: once
    buchung(4, "#3/31/2020#", "'abc'", "'ABC'", "Null", "7.25", "7.25", "0", "True");       // equal but for case
    buchung(5, "#4/2/2020#", "'8400'", "Null", "'1776'", "Null", "3", "1.1", "False");      // Null amount, no Gegenkonto
    buchung(6, "#12/31/2020#", "Null", "'8400'", "'1000'", "20", "0.0001", "19.9999", "True");
    buchung(7, "#6/30/2019#", "'1000'", "'1776'", "Null", "-4.5", "-4.5", "0", "False");
    buchung(8, "#1/1/2021#", "'ABC'", "'1000'", "'1776'", "99.99", "84.03", "15.96", "False");
    db::workspace().CommitTrans();
    vergleichen(konten);

    // Changed accounts, amounts and months; a deleted row; a rolled-back booking.
    ausfuehren("UPDATE Journal SET Gegenkonto = '8400', Belegdatum = #3/1/2020# WHERE LfdNr = 1");
    ausfuehren("UPDATE Journal SET Brutto = 60, EA = False WHERE LfdNr = 2");
    ausfuehren("UPDATE Journal SET UStKonto = '1000' WHERE LfdNr = 3");
    ausfuehren("DELETE FROM Journal WHERE LfdNr = 7");
    db::workspace().BeginTrans();
    buchung(9, "#2/2/2020#", "'1776'", "'4400'", "Null", "1000", "1000", "0", "False");
    db::workspace().Rollback();
    vergleichen(konten);
    EXPECT_EQ(ausJournal("1776", QDate(2020, 2, 1), QDate(2020, 2, 29)), Summen{});
}

TEST_F(KontensummenTest, ZeilenDieNichtGenauZuSummierenSindLesenDasJournal)
{
    buchung(1, "#1/15/2020#", "'1000'", "'4400'", "Null", "10", "10", "0", "False");
    buchung(2, "#1/20/2020 10:30:00#", "'8400'", "'4400'", "Null", "5", "5", "0", "False");   // a time of day
    buchung(3, "#2/3/2020#", "'1776'", "'1000'", "Null", "1", "1", "0", "False");
    vergleichen(konten, {"8400", "4400"});   // kept by the triggers
    // Built anew over the rows already there, as a repair or an old copy's open does.
    roh(datenbank(), "DROP TRIGGER torvala_abgeleitet_kontensummen_einfuegen; DROP TRIGGER torvala_abgeleitet_kontensummen_loeschen;"
                     " DROP TRIGGER torvala_abgeleitet_kontensummen_aendern; DROP TABLE torvala_abgeleitet_kontensummen");
    ASSERT_TRUE(posting::kontensummenEinrichten(datenbank()));
    vergleichen(konten, {"8400", "4400"});
    roh(datenbank(), "UPDATE Journal SET Brutto = 0.123456 WHERE LfdNr = 3");                  // five decimals
    vergleichen(konten, {"8400", "4400", "1776"});
    roh(datenbank(), "DELETE FROM Journal WHERE LfdNr IN (2, 3)");
    vergleichen(konten);

    // Only whole months are read from the sums.
    vb::Currency s, h;
    EXPECT_FALSE(posting::kontensummenLesen(datenbank(), "1000", QDate(2020, 1, 2), QDate(2020, 1, 31), s, h));
    EXPECT_FALSE(posting::kontensummenLesen(datenbank(), "1000", QDate(2020, 1, 1), QDate(2020, 1, 30), s, h));
    const auto nichts = [](const QString&, std::span<const posting::Monatssumme>) { ADD_FAILURE(); };
    EXPECT_FALSE(posting::kontensummenJeMonat(datenbank(), QDate(2020, 1, 2), QDate(2020, 1, 31), nichts));
    EXPECT_FALSE(posting::kontensummenJeMonat(datenbank(), QDate(2020, 1, 1), QDate(2020, 1, 30), nichts));
}

int abgeleitete(const QString& datei)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'torvala_abgeleitet%'", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(con);
    return n;
}

TEST_F(KontensummenTest, KopienBehaltenSieReparaturUndOeffnenBauenSieNeu)
{
    buchung(1, "#1/15/2020#", "'1000'", "'4400'", "'1776'", "119", "100", "19", "False");
    vergleichen(konten);
    const QString datei = ordner.file(QStringLiteral("TORV001.MDB"));
    const int tabellen = datenbank().TableDefs().Count();
    EXPECT_EQ(abgeleitete(datei), 4);   // the table and its three triggers
    datenbank().Close();

    // Copies and compaction take them along: the first balance after reads them at once.
    const QString kopie = ordner.file(QStringLiteral("KOPIE.MDB")), seiten = ordner.file(QStringLiteral("SEITEN.MDB"));
    db::workspace().CompactDatabase(datei, kopie);
    db::workspace().KopieErstellen(datei, seiten);
    db::workspace().KomprimierenAnOrt(datei, ordner.file(QStringLiteral("TEMP.MDB")));
    for (const QString& f : {kopie, seiten, datei}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(abgeleitete(f), 4);
        mandant().Hauptdatenbank = db::workspace().OpenDatabase(f);
        EXPECT_EQ(datenbank().TableDefs().Count(), tabellen);
        buchung(2, "#2/3/2020#", "'1000'", "'8400'", "Null", "7", "7", "0", "True");
        vergleichen(konten);
        datenbank().Close();
    }

    // Sums that no longer match the journal, as a damaged file may hold them: the repair builds
    // them from the rows it keeps.
    mandant().Hauptdatenbank = db::workspace().OpenDatabase(datei);
    roh(datenbank(), "UPDATE torvala_abgeleitet_kontensummen SET Soll = Soll + 10000");
    datenbank().Close();
    db::workspace().RepairDatabase(datei);
    EXPECT_EQ(abgeleitete(datei), 4);
    mandant().Hauptdatenbank = db::workspace().OpenDatabase(datei);
    EXPECT_EQ(datenbank().TableDefs().Count(), tabellen);
    vergleichen(konten);
    datenbank().Close();

    // A copy from before the sums: a balance reads the journal and leaves the file as it is; the
    // client's open builds them, saying so in the status band, and the next open says nothing.
    mandant().Hauptdatenbank = db::workspace().OpenDatabase(kopie);
    roh(datenbank(), "DROP TRIGGER torvala_abgeleitet_kontensummen_einfuegen; DROP TRIGGER torvala_abgeleitet_kontensummen_loeschen;"
                     " DROP TRIGGER torvala_abgeleitet_kontensummen_aendern; DROP TABLE torvala_abgeleitet_kontensummen");
    Summen s;
    EXPECT_FALSE(posting::kontensummenLesen(datenbank(), QStringLiteral("1000"), QDate(2020, 1, 1), QDate(2020, 12, 31), s.soll, s.haben));
    EXPECT_EQ(abgeleitete(kopie), 0);
    datenbank().Close();
    mandant().MandantDatei = QStringLiteral("KOPIE.MDB");
    {
        ui::ScriptedScope antworten;
        ASSERT_TRUE(HauptdatenbankOeffnen());
        EXPECT_EQ(antworten->statusTexte,
                  (QStringList{QStringLiteral("Bitte warten! Die Monatssummen der Konten werden aufgebaut..."), QString()}));
    }
    EXPECT_EQ(abgeleitete(kopie), 4);
    vergleichen(konten);
    {
        ui::ScriptedScope antworten;
        ASSERT_TRUE(HauptdatenbankOeffnen());
        EXPECT_TRUE(antworten->statusTexte.isEmpty());
    }
}

// The connection keeps the read prepared between balances; it never outlives the table it reads
// nor the connection it was prepared on, and a read never builds the table.
TEST_F(KontensummenTest, DerGehalteneAbrufFolgtTabelleUndVerbindung)
{
    buchung(1, "#1/15/2020#", "'1000'", "'4400'", "'1776'", "119", "100", "19", "False");
    vergleichen(konten);
    const QString datei = ordner.file(QStringLiteral("TORV001.MDB"));
    roh(datenbank(), "DROP TRIGGER torvala_abgeleitet_kontensummen_einfuegen; DROP TRIGGER torvala_abgeleitet_kontensummen_loeschen;"
                     " DROP TRIGGER torvala_abgeleitet_kontensummen_aendern; DROP TABLE torvala_abgeleitet_kontensummen");
    ASSERT_EQ(abgeleitete(datei), 0);
    buchung(2, "#2/3/2020#", "'1000'", "'8400'", "Null", "7", "7", "0", "True");
    Summen s;
    EXPECT_FALSE(posting::kontensummenLesen(datenbank(), QStringLiteral("1000"), QDate(2020, 1, 1), QDate(2020, 12, 31), s.soll, s.haben));
    EXPECT_EQ(abgeleitete(datei), 0);
    ASSERT_TRUE(posting::kontensummenEinrichten(datenbank()));
    vergleichen(konten);   // with the row written while they were gone
    EXPECT_EQ(abgeleitete(datei), 4);

    // Closed, and another file opened: read through a connection of its own.
    datenbank().Close();
    const QString kopie = ordner.file(QStringLiteral("KOPIE.MDB"));
    db::workspace().CompactDatabase(datei, kopie);
    mandant().Hauptdatenbank = db::workspace().OpenDatabase(kopie);
    buchung(3, "#3/3/2020#", "'1000'", "'4400'", "Null", "5", "5", "0", "False");
    vergleichen(konten);
}

} // namespace
