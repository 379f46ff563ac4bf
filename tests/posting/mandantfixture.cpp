/*
 * Gives each test a client database of its own, built from the schema script, and the helpers to
 * fill it and look into it. SetUp resets the shared state behind mandant(), programm() and
 * zeitraum(), creates the file, opens it as the main database and sets a calendar year; TearDown
 * ends open transactions and closes a linked database. buchen writes one journal row through
 * ausfuehren, while verbindungAnlegen creates a second database and registers it in mandant().
 * verweigern and roh go straight to the SQLite connection, to force errors or run statements as
 * they stand.
 */
#include "mandantfixture.h"

#include "core/programm.h"
#include "core/schema.h"
#include "core/zeitraum.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "posting/kontensummen.h"
#include "support/pfade.h"

void MandantTest::SetUp()
{
    // These objects outlive a single test, so anything the last one left would reach the next.
    mandantZuruecksetzen();
    programmZuruecksetzen();
    zeitraumZuruecksetzen();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    // As at the program's start: the open builds the month sums beside the journal.
    posting::kontensummenAnmelden();
    programm().DatenVerzeichnis = ordner.path() + QStringLiteral("/");
    mandant().MandantDatei = QStringLiteral("TORV001.MDB");
    {
        db::Database d = db::workspace().CreateDatabase(ordner.file(QStringLiteral("TORV001.MDB")));
        SkriptAusfuehren(d, testpfade::quelle(u"/data/schema.sql"));
        // Closed here because HauptdatenbankOeffnen opens the same file again below.
        d.Close();
    }
    ASSERT_TRUE(HauptdatenbankOeffnen());
    mandant().AktuelleMandantNr = 1;
    mandant().AktuellesBuchungsjahr = 2020;
    fiskaljahrAb(1);
}

void MandantTest::TearDown()
{
    while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
    // A test that closes the link itself must also reset the handle, as this check then skips it.
    if (mandant().VerbindungsDB) mandant().VerbindungsDB.Close();
    mandantZuruecksetzen();
}

void MandantTest::fiskaljahrAb(int startmonat)
{
    mandant().GeschaeftsjahrAbweichend = startmonat > 1;
    mandant().GeschaeftsjahrStartmonat = startmonat;
    // A call also re-reads the month locks and sets the period back to code 0, so a test picks its
    // own period afterwards.
    MonatSperreLesen();
    ZeitraumSetzen(0);
}

void MandantTest::ausfuehren(const QString& sql)
{
    datenbank().Execute(sql, db::dbFailOnError);
}

QVariant MandantTest::wert(const QString& sql)
{
    db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
    // Without a row the result is an invalid QVariant, whose toInt() is 0, so a missing row and a
    // stored 0 look alike there.
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

void MandantTest::buchen(const JournalZeile& z)
{
    using db::sql::literal;
    auto text = [](const QString& s) { return s.isEmpty() ? QStringLiteral("Null") : literal(s); };
    // Padding gives mid() a character at each of the three places: KR is stored as K, R and a
    // blank.
    const QString art = z.OPArt.leftJustified(3, QLatin1Char(' '));
    auto buchstabe = [&](int i) { return z.OPArt.isEmpty() ? QStringLiteral("Null") : literal(art.mid(i, 1)); };
    // %2 stands twice, so Belegdatum also becomes OPVorgangsDatum. The arg() calls fill %1, then
    // %2 to %9, then %10 to %16; a new column has to keep the lists in step.
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, "
                              "UStKonto, Brutto, Netto, UStBetrag, EA, OPKontoNr, OPVorgangsNr, OPVorgangsDatum, OPFaelligDatum, "
                              "OPKontoArt, OPVorgangsArt, OPZahlungsArt) VALUES (%1, %2, %3, 'Test', %4, %5, %6, %7, %8, %9, %10, "
                              "%11, %12, %2, %13, %14, %15, %16)")
                   .arg(z.LfdNr)
                   .arg(literal(z.Belegdatum), text(z.Belegnummer), text(z.Ausgangskonto), text(z.Gegenkonto),
                        text(z.UStKonto), literal(z.Brutto), literal(z.Netto), literal(z.UStBetrag))
                   .arg(z.EA ? QStringLiteral("True") : QStringLiteral("False"), text(z.OPKontoNr), text(z.OPVorgangsNr),
                        z.OPArt.isEmpty() ? QStringLiteral("Null") : literal(z.Belegdatum.addDays(14)), buchstabe(0),
                        buchstabe(1), buchstabe(2)));
}

db::Database MandantTest::verbindungAnlegen(int art)
{
    const QString datei = ordner.file(art == 1 ? QStringLiteral("QXBU001.MDB") : QStringLiteral("QXKA001.MDB"));
    db::Database d = db::workspace().CreateDatabase(datei);
    QString journal = QStringLiteral("CREATE TABLE Journal (LfdNr LONG, Belegdatum DATETIME, Belegnummer TEXT(10), "
                                     "Buchungstext TEXT(100), Ausgangskonto TEXT(10), Gegenkonto TEXT(10), UStKonto TEXT(10), "
                                     "Brutto CURRENCY, Netto CURRENCY, UStBetrag CURRENCY, EA BIT, OPKontoNr TEXT(10), "
                                     "OPVorgangsNr TEXT(20), OPKontoArt TEXT(1), OPVorgangsArt TEXT(1), OPZahlungsArt TEXT(1)");
    // 1 adds the flag here and the table of parts below; any other art gets neither.
    if (art == 1) journal += QStringLiteral(", Splittbuchung BIT");
    d.Execute(journal + QStringLiteral(")"), db::dbFailOnError);
    if (art == 1)
        d.Execute(QStringLiteral("CREATE TABLE Splittbuchungen (LfdNr LONG, KontoNr TEXT(10), Soll CURRENCY, Haben CURRENCY, "
                                 "Buchungstext TEXT(100))"),
                  db::dbFailOnError);
    d.Execute(QStringLiteral("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(50), Kontoart TEXT(1), "
                             "Auswertungsart TEXT(1), Auswertungsseite TEXT(1))"),
              db::dbFailOnError);
    QString werte = QStringLiteral("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY");
    for (int m = 1; m <= 12; ++m)
        werte += QStringLiteral(", Monat%1Soll CURRENCY, Monat%1Haben CURRENCY").arg(m, 2, 10, QLatin1Char('0'));
    d.Execute(werte + QStringLiteral(")"), db::dbFailOnError);
    mandant().VerbindungsDB = d;
    mandant().Verbindungsart = art;
    return d;
}

#include <sqlite3.h>

void verweigern(db::Database& d, const QString& name, const QString& ereignis, const QString& wann)
{
    // ABORT undoes the failing statement but leaves the transaction open, so the code under test
    // has to roll back itself.
    const QString sql = QStringLiteral("CREATE TRIGGER %1 %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'verweigert'); END")
                            .arg(name, ereignis, wann);
    ASSERT_EQ(sqlite3_exec(d.sqliteHandle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

void roh(db::Database& d, const QString& sql)
{
    char* fehler = nullptr;
    const int rc = sqlite3_exec(d.sqliteHandle(), sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    // The message is copied and released before the check, because a failing ASSERT_EQ returns at
    // once.
    const QString text = fehler ? QString::fromUtf8(fehler) : QString();
    sqlite3_free(fehler);
    ASSERT_EQ(rc, SQLITE_OK) << text.toStdString();
}
