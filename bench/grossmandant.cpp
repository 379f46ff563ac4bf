/*
 * Generates a synthetic journal database, turns it into a fuller client copy for benchmarks, and
 * opens that copy as the program's current client. The files lie in the working directory and are
 * reused by later runs, so the costly generation happens once per row count. A bare journal comes
 * first; the copy adds accounts, opening balances, indexes and derived tables, and only then is it
 * fit to be opened as the client through the global `mandant()`. Helpers beside this path read the
 * common command line switches, print the query plans of a traced run and add tables from the
 * schema script.
 */
#include "grossmandant.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStringList>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/mandant.h"
#include "core/schema.h"
#include "platform/db/abgeleitet.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"

#include <cstdio>
#include "support/pfade.h"

namespace bench {

namespace {

// The Journal shape of the client schema, in the engine's dialect.
const char* kJournal = R"(CREATE TABLE Journal (
  LfdNr LONG, Belegdatum DATETIME, Belegnummer TEXT(10), Buchungstext TEXT(100),
  Ausgangskonto TEXT(10), Gegenkonto TEXT(10), UStKonto TEXT(10), UStProzent DOUBLE,
  Brutto CURRENCY, Netto CURRENCY, UStBetrag CURRENCY, EA BIT, Rechenart TEXT(1),
  Vorlagennummer SHORT, Buchungsart TEXT(2), ObjektNr LONG, WohnungNr LONG,
  [Rücklagenausgabe] BIT, Neubuchung BIT, Korrekturbuchung BIT, OPKontoNr TEXT(10),
  OPVorgangsNr TEXT(20), OPVorgangsDatum DATETIME, OPFaelligDatum DATETIME, OPKontoArt TEXT(1),
  OPVorgangsArt TEXT(1), OPZahlungsArt TEXT(1), OPHausVorgang TEXT(2), OPVorgangsNrIntern TEXT(20)))";

// Accepts the three success codes in use here: SQLITE_OK from prepare and exec, SQLITE_DONE and
// SQLITE_ROW from step. Anything else throws with the connection's last message, so call it before
// another call on `con` replaces that message.
void pruefen(int rc, sqlite3* con)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(con));
}

} // namespace

// Works in two phases: the engine creates table and indexes in its own dialect, then a raw SQLite
// connection fills them through one prepared statement.
void grossmandantErzeugen(const QString& datei, int zeilen, int konten, int jahre)
{
    QFile::remove(datei);
    QFile::remove(datei + "-wal");
    QFile::remove(datei + "-shm");
    {
        db::Database d = db::workspace().CreateDatabase(datei);
        d.Execute(kJournal);
        d.Execute("CREATE UNIQUE INDEX PrimaryKey ON Journal (LfdNr) WITH PRIMARY");
        d.Execute("CREATE INDEX Belegdatum ON Journal (Belegdatum)");
        // Covers the sums per account and period, so they never touch the table's rows.
        d.Execute("CREATE INDEX KontoSummen ON Journal (Ausgangskonto, Belegdatum, EA, Brutto)");
        d.Close();
    }
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &con);
    db::sql::funktionenRegistrieren(con);
    pruefen(sqlite3_exec(con, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr), con);
    sqlite3_stmt* st = nullptr;
    pruefen(sqlite3_prepare_v2(con,
                               "INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto,"
                               " UStKonto, UStProzent, Brutto, Netto, UStBetrag, EA, Rechenart, Vorlagennummer, Buchungsart,"
                               " ObjektNr, WohnungNr, [Rücklagenausgabe], Neubuchung, Korrekturbuchung)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 'B', 0, '', ?13, ?14, 0, 0, 0)",
                               -1, &st, nullptr),
           con);
    // The fixed seed gives the same rows on each run, which keeps timings comparable. The draws
    // run in the order account, contra account, amount; one more draw in between would change all
    // later rows.
    QRandomGenerator zufall(4711);
    const QDate anfang(2015, 1, 1);
    const int tage = anfang.daysTo(anfang.addYears(jahre));
    for (int i = 1; i <= zeilen; ++i) {
        // Spreads the rows evenly, with dates that never fall as `i` rises. The product needs 64
        // bits: ten years are 3653 days, and times 600 000 rows that is 2 191 800 000, beyond a
        // 32-bit int.
        const QDate datum = anfang.addDays(qint64(i) * tage / zeilen);
        const QByteArray d = datum.toString(Qt::ISODate).toUtf8();
        // Numbers run in tens from 1000, so 500 accounts end at 5990. `kopieVorbereiten` numbers
        // its accounts the same way, and the two must stay in step for bookings to find their
        // account.
        const QByteArray konto = QByteArray::number(1000 + int(zufall.bounded(konten)) * 10);
        const QByteArray gegen = QByteArray::number(1000 + int(zufall.bounded(konten)) * 10);
        const QByteArray beleg = QByteArray::number(i % 100000);
        const QByteArray text = "Buchung " + QByteArray::number(i) + " Miete Wohnung " + QByteArray::number(i % 300);
        // The upper bound is exclusive: 100 to 500 099 cents, that is 1.00 to 5000.99.
        const qint64 cent = 100 + zufall.bounded(500000);
        const double brutto = cent / 100.0;
        const bool ust = i % 3 == 0;
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, beleg.constData(), int(beleg.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, konto.constData(), int(konto.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, gegen.constData(), int(gegen.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, ust ? "1776" : "", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 8, ust ? 19.0 : 0.0);
        sqlite3_bind_double(st, 9, brutto);
        sqlite3_bind_double(st, 10, ust ? std::round(brutto / 1.19 * 100) / 100 : brutto);
        // The tax is what remains after the rounded net amount, so both add up to the gross
        // amount: 10.00 gives 8.40 net and 1.60 tax.
        sqlite3_bind_double(st, 11, ust ? brutto - std::round(brutto / 1.19 * 100) / 100 : 0.0);
        // Odd rows get -1, the Jet value for True, even rows 0.
        sqlite3_bind_int(st, 12, i % 2 ? -1 : 0);
        sqlite3_bind_int(st, 13, 1 + i % 40);
        sqlite3_bind_int(st, 14, 1 + i % 300);
        pruefen(sqlite3_step(st), con);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The switch to WAL has to follow COMMIT; it is stored in the file and holds for later
    // connections.
    pruefen(sqlite3_exec(con, "COMMIT; ANALYZE; PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), con);
    sqlite3_close(con);
}

// Only the row count is part of the name (300000 gives GROSS300000.MDB). After a change to the
// generator, existing files must be deleted by hand or the old rows are used on.
QString grossmandant(int zeilen)
{
    const QString datei = QDir::current().filePath(QStringLiteral("GROSS%1.MDB").arg(zeilen));
    if (!QFileInfo::exists(datei)) grossmandantErzeugen(datei, zeilen);
    return datei;
}

// An existing copy is recognised by its name alone and gets just its derived tables set up again.
// Two variants of `art` on the same source therefore need different values of `endung`.
QString kopieVorbereiten(const QString& quelle, const Kopie& art)
{
    const QString datei = quelle + art.endung;
    // The tables the program derives from the journal, as the client's open builds them (the
    // builders the benchmark announced).
    auto abgeleitete = [&] {
        db::Database d = db::workspace().OpenDatabase(datei);
        db::abgeleiteteEinrichten(d.sqliteHandle());
        d.Close();
    };
    if (QFile::exists(datei)) {
        abgeleitete();
        return datei;
    }
    // Made under another name and renamed when complete: a run stopped halfway leaves no copy
    // that a later run would take for finished.
    const QString neu = datei + QStringLiteral(".neu");
    for (const QString& f : {neu, neu + QStringLiteral("-wal"), neu + QStringLiteral("-shm"), datei + QStringLiteral("-wal"),
                             datei + QStringLiteral("-shm")})
        QFile::remove(f);
    QFile::copy(quelle, neu);
    db::Database d = db::workspace().OpenDatabase(neu);
    if (art.ohneSummenIndex)
        sqlite3_exec(d.sqliteHandle(), "DROP INDEX IF EXISTS \"Journal.KontoSummen\"; DROP INDEX IF EXISTS KontoSummen", nullptr,
                     nullptr, nullptr);
    d.Execute("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(50), Kontoart TEXT(1), AutomatikUSt TEXT(10), "
              "UStProzent DOUBLE, QXVerbindung BIT, Ausblenden BIT, Saldierung BIT, MitNullSaldo BIT)");
    d.Execute("CREATE UNIQUE INDEX PrimaryKey ON Konten (KontoNr) WITH PRIMARY");
    d.Execute("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY, "
              "ManuellerABWert BIT, Planzahl TEXT(255))");
    d.Execute("CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr) WITH PRIMARY");
    // With `qxVerbindung` unset the column is left out of the INSERT, which is a different case
    // from writing False.
    auto konto = [&](const QString& nr, const QString& bezeichnung, const QString& kontoart) {
        if (art.qxVerbindung)
            d.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung) VALUES ('%1', '%2', '%3', %4)")
                          .arg(nr, bezeichnung, kontoart, *art.qxVerbindung ? QStringLiteral("True") : QStringLiteral("False")));
        else
            d.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('%1', '%2', '%3')").arg(nr, bezeichnung, kontoart));
    };
    db::workspace().BeginTrans();
    for (int i = 0; i < art.konten; ++i) {
        const QString nr = QString::number(1000 + i * 10);
        // The kinds are dealt out in rotation, so `kontoarten` must not be empty.
        konto(nr, QStringLiteral("Konto ") + nr, art.kontoarten.at(i % art.kontoarten.size()));
        // Every second account gets an opening balance, e.g. `i` = 4 gives account 1040 a debit of
        // 12; the others have no row in Kontenwerte at all.
        if (i % 2 == 0)
            d.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('%1', 2020, %2, 0)")
                          .arg(nr)
                          .arg(i * 3));
    }
    // 1776 is no multiple of ten, so it cannot collide with a number from the loop under the
    // unique index.
    konto(QStringLiteral("1776"), QStringLiteral("Umsatzsteuer"), QStringLiteral("M"));
    if (art.ustEroeffnungHaben != 0)
        d.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1776', 2020, 0, %1)")
                      .arg(art.ustEroeffnungHaben, 0, 'f', 2));
    db::workspace().CommitTrans();
    QStringList indizes{QStringLiteral("CREATE INDEX Ausgangskonto ON Journal (Ausgangskonto, Belegdatum)"),
                        QStringLiteral("CREATE INDEX Gegenkonto ON Journal (Gegenkonto, Belegdatum)"),
                        QStringLiteral("CREATE INDEX UStKonto ON Journal (UStKonto, Belegdatum)")};
    if (art.opKontoIndex) indizes << QStringLiteral("CREATE INDEX OPKontoNr ON Journal (OPKontoNr, Belegdatum)");
    for (const QString& sql : indizes) d.Execute(sql);
    // Has to follow the inserts and indexes above, since the statistics taken over from the source
    // know nothing of them.
    sqlite3_exec(d.sqliteHandle(), "ANALYZE", nullptr, nullptr, nullptr);
    // Must be closed before the rename, which moves the main file only and would leave a remaining
    // -wal behind.
    d.Close();
    QFile::rename(neu, datei);
    abgeleitete();
    return datei;
}

// Collects the statements `lauf` executes on `con`, with their bound values filled in, and
// afterwards prints each with its query plan. The callback is a plain C function pointer and
// cannot capture, hence the static list; calls must not be nested.
void plaeneZeigen(sqlite3* con, const std::function<void()>& lauf)
{
    static QStringList gesehen;
    gesehen.clear();
    sqlite3_trace_v2(
        con, SQLITE_TRACE_STMT,
        [](unsigned, void*, void* p, void*) {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            if (sql) gesehen << QString::fromUtf8(sql);
            sqlite3_free(sql);
            return 0;
        },
        nullptr);
    lauf();
    // Tracing ends before the plans are queried; otherwise the EXPLAIN statements would be
    // appended to the list while the loop walks it.
    sqlite3_trace_v2(con, 0, nullptr, nullptr);
    for (const QString& sql : gesehen) {
        std::printf("%s\n", qPrintable(sql));
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(con, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) std::printf("  %s\n", sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
}

// `eigene` sees every argument, including those handled here. Fewer than five runs are raised to
// five, so `--laeufe=3` gives 5.
Aufruf aufrufLesen(int argc, char** argv, int zeilen, const std::function<void(const QByteArray&)>& eigene)
{
    Aufruf r;
    r.zeilen = zeilen;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a.startsWith("--zeilen=")) r.zeilen = a.mid(9).toInt();
        if (a.startsWith("--laeufe=")) r.laeufe = std::max(5, a.mid(9).toInt());
        if (eigene) eigene(a);
    }
    return r;
}

// Needs a file with Kontenwerte and its index Buchen, as `kopieVorbereiten` makes it. The year
// 2020 matches the opening balances written there.
void mandantOeffnen(const QString& datei, bool mitMmap)
{
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(datei);
    if (mitMmap) sqlite3_exec(m.Hauptdatenbank.sqliteHandle(), "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    m.KontenwerteTabelle = m.Hauptdatenbank.OpenRecordset(QStringLiteral("Kontenwerte"), db::dbOpenTable);
    m.KontenwerteTabelle.setIndex(QStringLiteral("Buchen"));
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
}

// The recordset is closed before the database it reads from, and empty objects replace both so
// that the global client keeps no closed handles.
void mandantSchliessen()
{
    auto& m = mandant();
    m.KontenwerteTabelle.Close();
    m.KontenwerteTabelle = db::Recordset();
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
}

void schemaErgaenzen(const QString& datei)
{
    QFile f(testpfade::quelle(u"/data/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return;
    db::Database d = db::workspace().OpenDatabase(datei);
    // Captures the table a statement concerns, for an index the one after ON: `CREATE UNIQUE INDEX
    // Buchen ON Kontenwerte` yields Kontenwerte. Other kinds of statement do not match and are
    // skipped.
    const QRegularExpression ziel(QStringLiteral(R"(^CREATE\s+(?:UNIQUE\s+)?(?:TABLE\s+|INDEX\s+\S+\s+ON\s+)(\w+))"),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList vorhanden;
    // Read once before the loop and not updated in it; if a newly created table were added, its
    // own CREATE INDEX statements would be skipped.
    for (int i = 0; i < d.TableDefs().Count(); ++i) vorhanden << d.TableDefs().Item(i).Name().toLower();
    for (const QString& a : SkriptAnweisungen(QString::fromUtf8(f.readAll()))) {
        const QRegularExpressionMatch m = ziel.match(a);
        if (m.hasMatch() && !vorhanden.contains(m.captured(1).toLower())) d.Execute(a, db::dbFailOnError);
    }
    d.Close();
}

} // namespace bench
