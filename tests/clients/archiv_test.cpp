/*
 * Runs the year archiving of an accounting client against a small seeded database and reads the
 * results back through SQL. The fixture fills TORV001.MDB and opens client 1. Each test then calls
 * ArchivErstellen(2019), which leaves one database under Archiv and another under Betriebsprüfung,
 * and compares tables, derived amounts and messages with values worked out from the seeded rows.
 * The expected numbers all hang on those rows, so changing one booking or opening balance shifts
 * the results in several tests.
 */
#include "clients/archiv.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Both paths are relative to u.datenPfad(). The two databases share a file name and differ only in
// their folder.
const QString kArchiv = QStringLiteral("Archiv/Jahr2019TORV001.MDB");
const QString kPruefung = QStringLiteral("Betriebsprüfung/Jahr2019TORV001.MDB");

// A client whose fiscal year starts in July: the fiscal year 2019 runs from 1.7.2019 to 30.6.2020.
class Archivierung : public ::testing::Test {
protected:
    void SetUp() override
    {
        u.mandantAnlegen(1, 2020, QStringLiteral("Juli"), QVariant(), true, 7);
        // Each account stands for one case: 1200 has an opening balance and bookings, 4000 a zero
        // opening and bookings, 1776 is booked as a tax account but has no Kontenwerte row, 8000
        // has a row but no bookings, and 9999 has neither. The persons differ in their openings:
        // 5, Null, and a debit of 0 beside a Null credit. Booking 4 falls on the last day of the
        // fiscal year, so the upper date limit must be inclusive.
        const char* sql[] = {
            "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1200', 'Bank')",
            "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('4000', 'Mieten')",
            "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('1776', 'Umsatzsteuer')",
            "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('8000', 'Ruhend')",
            "INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('9999', 'Ohne Werte')",
            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2019, 1000, 0)",
            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1200', 2018, 7, 0)",
            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4000', 2019, 0, 0)",
            "INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('8000', 2019, 0, 0)",
            "INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, ABSoll, ABHaben) VALUES ('10001', 'Mieter', 'K', 5, 0)",
            "INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, ABSoll, ABHaben) VALUES ('10002', 'Ohne AB', 'K', NULL, NULL)",
            "INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, ABSoll, ABHaben) VALUES ('10003', 'Null AB', 'L', 0, NULL)",
            // Outside the fiscal year on both sides.
            "INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA) VALUES (1, #2019-06-30#, '1200', '4000', 1, 1, False)",
            "INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, Brutto, Netto, EA) VALUES (9, #2020-07-01#, '1200', '4000', 2, 2, False)",
            "INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, "
            "UStProzent, EA, OPKontoNr, OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt) VALUES (2, #2019-07-15#, 'B1', 'Miete Juli', "
            "'1200', '4000', '1776', 119, 100, 19, 19, False, '10001', 'V1', 'K', 'R', 'N')",
            "INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, EA, OPKontoNr, "
            "OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt) VALUES (3, #2019-08-10#, 'B2', 'Erstattung', '1200', '4000', 50, 50, True, "
            "'10001', 'V1', 'K', 'R', 'Z')",
            "INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, EA) VALUES (4, "
            "#2020-06-30#, 'B3', 'Miete Juni', '1200', '4000', 10, 10, False)",
        };
        for (const char* s : sql) u.ausfuehren(QStringLiteral("TORV001.MDB"), QString::fromUtf8(s));
        // Opened last, so every test starts with the seeded rows in place and
        // mandant().Hauptdatenbank usable.
        u.oeffnen(1);
    }

    QVariant wert(const QString& datei, const QString& sql) const { return u.abfragen(datei, sql); }
    // Goes through double so that amounts compare with plain literals whatever numeric type the
    // query yields.
    double zahl(const QString& datei, const QString& sql) const { return wert(datei, sql).toDouble(); }
    // Lists the tables of a database without the system ones, sorted without regard to case. A
    // list compared with this one has to be sorted the same way first.
    QStringList tabellen(const QString& datei) const
    {
        db::Database d = db::workspace().OpenDatabase(u.datenPfad() + datei);
        QStringList l;
        db::TableDefCollection t = d.TableDefs();
        for (int i = 0; i < t.Count(); ++i)
            if (!(t.Item(i).Attributes() & db::dbSystemObject)) l << t.Item(i).Name();
        d.Close();
        l.sort(Qt::CaseInsensitive);
        return l;
    }

    // GoogleTest constructs the fixture anew for each test, so SetUp always works on a new
    // instance.
    MandantUmgebung u;
};

} // namespace

TEST_F(Archivierung, JahresarchivMitAbgeleitetenTabellen)
{
    // Has to exist before the archiving starts, since the messages raised during the run are read
    // from it afterwards.
    ui::ScriptedScope s;
    ASSERT_TRUE(ArchivErstellen(2019));
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
    EXPECT_TRUE(s->meldungen[0].text.endsWith(u.datenPfad() + kPruefung));
    // The client is open again and unchanged.
    ASSERT_TRUE(mandant().Hauptdatenbank);
    // Bookings 1, 2, 3, 4 and 9: the source keeps those outside the year too.
    EXPECT_EQ(wert(QStringLiteral("TORV001.MDB"), QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 5);

    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT COUNT(*) FROM Journal")).toInt(), 3);
    // Bookings 1 and 9 lie one day before and one day after the fiscal year, so the range 2-4
    // shows that both limits are cut exactly.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT MIN(LfdNr) & '-' & MAX(LfdNr) FROM Journal")).toString(), QStringLiteral("2-4"));
    // The rows of 1200, 4000 and 8000 for 2019; the 2018 row of 1200 is left behind.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT COUNT(*) FROM Kontenwerte")).toInt(), 3);
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT Buchungsjahr FROM Mandant")).toInt(), 2019);
    EXPECT_TRUE(tabellen(kArchiv).contains(QStringLiteral("Personenkonten")));

    // Bookings: debit and credit by the direction of each.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT COUNT(*) FROM Buchungsprotokoll")).toInt(), 3);
    // Booking 2 has EA False, so the Ausgangskonto 1200 is debited with the gross 119 and the
    // Gegenkonto 4000 credited with the net 100, the tax of 19 standing apart on the credit side.
    // OPArt joins the three codes K, R and N.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT SollKto & '/' & Sollbetrag & '/' & HabenKto & '/' & Habenbetrag & '/' & "
                                           "UmsatzsteuerBetragHaben & '/' & OPVorgNr & '/' & OPArt FROM Buchungsprotokoll WHERE LfdNr = 2"))
                  .toString(),
              QStringLiteral("1200/119/4000/100/19/V1/KRN"));
    // EA True swaps the sides: 4000 is debited and 1200 credited with 50.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT SollKto & '/' & Sollbetrag & '/' & HabenKto FROM Buchungsprotokoll WHERE LfdNr = 3")).toString(),
              QStringLiteral("4000/50/1200"));

    // Turnover by fiscal month: July is month 01, August 02, June 12.
    struct Monat {
        const char* konto;
        // An SQL expression that folds several columns into one text, so one query checks a whole
        // row. Access SQL joins Null as empty text with &, hence the IIF where Null must be told
        // from 0.
        const char* spalten;
        const char* erwartet;
    } monate[] = {
        {"1200", "Monat01Soll & '/' & Monat01Haben & '/' & Monat02Soll & '/' & Monat02Haben & '/' & Monat12Soll & '/' & Monat05Soll", "119/0/0/50/10/0"},
        {"4000", "Monat01Haben & '/' & Monat02Soll & '/' & Monat12Haben", "100/50/10"},
        {"1776", "Monat01Haben & '/' & IIF(ISNULL(Monat02Soll), 'Null', Monat02Soll)", "19/Null"},
        {"8000", "Monat01Soll & '/' & Monat12Haben", "0/0"},
        {"9999", "IIF(ISNULL(Monat01Soll), 'Null', 'Wert')", "Null"},
    };
    // Months without bookings show 0 for accounts that have a Kontenwerte row for the year, such
    // as 8000, and Null for those without one. So 1776 has 19 in month 01 but Null in month 02,
    // and 9999 is Null from the start.
    for (const auto& m : monate)
        EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT %1 FROM KontenmitMonatsverkehrszahlen WHERE KontoNr = '%2'")
                                     .arg(QString::fromUtf8(m.spalten), QString::fromUtf8(m.konto)))
                      .toString(),
                  QString::fromUtf8(m.erwartet))
            << m.konto;

    // The account sheet of 1200 runs from the opening balance.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT COUNT(*) FROM KontoblattBuchungen WHERE AusgabeKontoNr = '1200'")).toInt(), 3);
    // An account without bookings gets no sheet rows, whether or not it has an opening row.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT COUNT(*) FROM KontoblattBuchungen WHERE AusgabeKontoNr IN ('8000', '9999')")).toInt(), 0);
    // Opening 1000 plus the debit of 119 gives 1119. The tax account is listed among the contra
    // accounts.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT Vorsaldo & '/' & Neusaldo & '/' & Gegenkonten FROM KontoblattBuchungen "
                                           "WHERE AusgabeKontoNr = '1200' AND Beleg = 'B1'"))
                  .toString(),
              QStringLiteral("1000/1119/4000,1776"));
    // 1119 less the 50 credited by B2 is 1069, and the 10 debited by B3 makes 1079.
    EXPECT_EQ(zahl(kArchiv, QStringLiteral("SELECT Neusaldo FROM KontoblattBuchungen WHERE AusgabeKontoNr = '1200' AND Beleg = 'B3'")), 1079);
    // Seen from the tax account, both other accounts of the booking are its contra accounts.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT Gegenkonten FROM KontoblattBuchungen WHERE AusgabeKontoNr = '1776'")).toString(),
              QStringLiteral("1200,4000"));
    // Double entry must balance over all sheets: 119 against 100 + 19, then 50 against 50 and 10
    // against 10.
    EXPECT_EQ(zahl(kArchiv, QStringLiteral("SELECT SUM(Soll) - SUM(Haben) FROM KontoblattBuchungen")), 0);

    // Person accounts: invoice on the debit, payment on the credit side; months without bookings
    // start as 0, or Null where the opening debit is Null.
    for (const auto& [konto, erwartet] : {std::pair{"10001", "119/50/0/0"}, std::pair{"10002", "Null/Null/Null/Null"},
                                          std::pair{"10003", "0/0/0/0"}})
        EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT IIF(ISNULL(Monat01Soll), 'Null', Monat01Soll) & '/' & IIF(ISNULL(Monat02Haben), "
                                               "'Null', Monat02Haben) & '/' & IIF(ISNULL(Monat03Soll), 'Null', Monat03Soll) & '/' & "
                                               "IIF(ISNULL(Monat12Haben), 'Null', Monat12Haben) FROM PersonenkontenmitMonatsverkehrszahlen "
                                               "WHERE OPKontoNr = '%1'")
                                    .arg(QString::fromUtf8(konto)))
                      .toString(),
                  QString::fromUtf8(erwartet))
            << konto;
    // Opening 5 plus the invoice of 119 gives 124.
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT Vorsaldo & '/' & Neusaldo & '/' & Sachkonten FROM PersonenkontoblattBuchungen WHERE Beleg = 'B1'"))
                  .toString(),
              QStringLiteral("5/124/1200,4000,1776"));
    // The payment of 50 lowers the 124 to 74.
    EXPECT_EQ(zahl(kArchiv, QStringLiteral("SELECT Neusaldo FROM PersonenkontoblattBuchungen WHERE Beleg = 'B2'")), 74);
}

// A booking of the year stored while its accounts and person were there, all gone since: the year
// archive takes it as it is stored.
TEST_F(Archivierung, ABookingNamingRowsGoneSinceIsArchived)
{
    // The order matters: the booking goes in while account 8000 and person 10003 still exist, and
    // the Kontenwerte row is deleted before its account. The date 2019-09-01 lies inside the
    // fiscal year, so the booking belongs in the archive. dbFailOnError makes a rejected statement
    // raise an error instead of passing unnoticed.
    for (const char* sql : {"INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Ausgangskonto, Gegenkonto, Brutto, Netto, EA, OPKontoNr, "
                            "OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt) VALUES (5, #2019-09-01#, 'B4', '1200', '8000', 30, 30, "
                            "False, '10003', 'V4', 'L', 'R', 'N')",
                            "DELETE * FROM Kontenwerte WHERE KontoNr = '8000'", "DELETE * FROM Konten WHERE KontoNr = '8000'",
                            "DELETE * FROM Personenkonten WHERE OPKontoNr = '10003'"})
        mandant().Hauptdatenbank.Execute(QString::fromUtf8(sql), db::dbFailOnError);
    ui::ScriptedScope s;
    ASSERT_TRUE(ArchivErstellen(2019));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
    EXPECT_EQ(wert(kArchiv, QStringLiteral("SELECT Gegenkonto & '/' & OPKontoNr FROM Journal WHERE LfdNr = 5")).toString(), QStringLiteral("8000/10003"));
}

TEST_F(Archivierung, BetriebspruefungHatGenauIhreTabellen)
{
    ui::ScriptedScope s;
    ASSERT_TRUE(ArchivErstellen(2019));
    QStringList erwartet = BetriebspruefungTabellen();
    // Sorted like the result of tabellen(), so the comparison checks the set of tables exactly,
    // neither one missing nor one extra, and not their order.
    erwartet.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tabellen(kPruefung), erwartet);
    // All five accounts, including 9999, which has neither values nor bookings.
    EXPECT_EQ(wert(kPruefung, QStringLiteral("SELECT COUNT(*) FROM Kontenplan")).toInt(), 5);
    EXPECT_EQ(wert(kPruefung, QStringLiteral("SELECT COUNT(*) FROM Buchungsprotokoll")).toInt(), 3);
    // 119 + 50 + 10, the debit sides of the three bookings of the year.
    EXPECT_EQ(zahl(kPruefung, QStringLiteral("SELECT SUM(Sollbetrag) FROM Buchungsprotokoll")), 179);
    EXPECT_EQ(wert(kPruefung, QStringLiteral("SELECT Buchungsjahr FROM Mandant")).toInt(), 2019);
    // Once the run has succeeded, no file beginning with Neu may remain beside the finished
    // database.
    EXPECT_TRUE(QDir(u.datenPfad() + QStringLiteral("Betriebsprüfung")).entryList({QStringLiteral("Neu*")}, QDir::Files).isEmpty());
}

// Archives once successfully, then makes the second run fail and checks that the earlier result
// survives, the error is reported and the client is open again.
TEST_F(Archivierung, EinFehlschlagEndetNichtMitDerErfolgsmeldung)
{
    ui::ScriptedScope s;
    ASSERT_TRUE(ArchivErstellen(2019));
    // The bytes of the good first result, against which the file is compared after the failed run.
    const QByteArray vorher = u.datenOrdner.read(kPruefung);
    // The second pass's folder become a link to where it was: refused, so the second pass fails.
    const QString ordner = u.datenPfad() + QStringLiteral("Betriebsprüfung");
    ASSERT_TRUE(QDir().rename(ordner, ordner + QStringLiteral("-echt")));
    ASSERT_EQ(::symlink(QFile::encodeName(ordner + QStringLiteral("-echt")).constData(), QFile::encodeName(ordner).constData()), 0);
    // Drops the success message of the first run, which would otherwise trip the check below.
    s->clear();
    EXPECT_FALSE(ArchivErstellen(2019));
    for (const auto& m : s->meldungen) EXPECT_FALSE(m.text.contains(QStringLiteral("Die Archivierungsfunktion ist beendet!")));
    ASSERT_FALSE(s->meldungen.empty());
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!")));
    // Read through the link, this is still the file of the first run, so the failed run has
    // neither replaced nor altered it.
    EXPECT_EQ(u.datenOrdner.read(kPruefung), vorher);
    // Hidden entries are listed as well, so any partial file left behind in the real folder would
    // show up.
    EXPECT_EQ(QDir(ordner + QStringLiteral("-echt")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Jahr2019TORV001.MDB")});
    // The client's database must be open again after a failure too, not only after a successful
    // run.
    EXPECT_TRUE(mandant().Hauptdatenbank);
}
