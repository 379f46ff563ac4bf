// The posting queries on a large client with the client's indexes, each against the best query
// one would write by hand for SQLite returning the same columns (checked equal before timing):
// the account list with twelve monthly debit and credit columns, the balance of every account,
// the balance of the heaviest account as the booking window asks for it at every keystroke, and
// the trial balance against `ledger bal` on the same journal in ledger's format (where ledger is
// installed). The ratios are printed at the end.
//   bench/bench_posting [--zeilen=<n>] [--mit-mmap] [--plaene] [--ohne-ledger]
//   --plaene prints each statement the engine hands SQLite for one balance, with its plan.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "grossmandant.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/kontenliste.h"
#include "posting/kontensummen.h"
#include "posting/kontosaldo.h"
#include "platform/db/abgeleitet.h"

namespace {

// The loops over accounts and the prepared copy of the client in main share this number, so the
// balances asked for and the size of the account plan stay in step.
constexpr int kKonten = 500;

QString g_datei[2];   // [0] the client's indexes only, [1] with the account indexes
bool g_mitMmap = false;   // the file mapped for reading, on every connection of both sides
bool g_ohneLedger = false;

// Account numbers run in steps of ten: 0 gives 1000, 1 gives 1010 and 499 gives 5990. The heaviest
// account, 1776, is therefore not among them and has to be asked for separately.
QString konto(int i) { return QString::number(1000 + i * 10); }

void mandantOeffnen(const QString& datei) { bench::mandantOeffnen(datei, g_mitMmap); }
using bench::mandantSchliessen;

// ---- the account list -------------------------------------------------------------------------

using Tabelle = std::vector<std::vector<QVariant>>;   // rows of the month and opening columns

// The engine's account list: every month column and the opening values, by account.
Tabelle kontenlisteEngine()
{
    // The engine's path goes through its own recordset layer, so the time measured includes
    // building the statement, translating it and fetching the values by field name, not just
    // SQLite's work.
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(KontenListeSQL(2020, QString(), false, true), db::dbOpenSnapshot);
    Tabelle t;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<QVariant> z;
        // The order of the pushes is a contract with kontenlisteHand: account, text, debit and
        // credit for January to December, then three opening values, 29 entries a row. gleich
        // compares by position.
        z.push_back(rs(QStringLiteral("KontoNr")).Value());
        z.push_back(rs(QStringLiteral("KontoartText")).Value());
        for (int m = 1; m <= 12; ++m) {
            z.push_back(rs(FeldnameMonatSoll(m)).Value());
            z.push_back(rs(FeldnameMonatHaben(m)).Value());
        }
        for (const char* f : {"ABManuell", "ABSoll", "ABHaben"}) z.push_back(rs(QString::fromLatin1(f)).Value());
        t.push_back(std::move(z));
    }
    return t;
}

// First or last day of a month in 2020 as ISO text. The last day is found by going one month on
// and one day back, so February gives 2020-03-01 less a day, 2020-02-29, and December crosses the
// year's end to 2020-12-31.
QString monatsgrenze(int m, bool ende)
{
    const QDate von(2020, m, 1);
    return (ende ? von.addMonths(1).addDays(-1) : von).toString(Qt::ISODate);
}

// Stands in both hand queries directly after k.*, which fixes its position in the result. Null and
// blank types have to become 'Sonstiges' here too, since gleich compares the texts.
const char* kKontoartText =
    "CASE WHEN Kontoart IS NULL OR trim(Kontoart) = '' THEN 'Sonstiges' WHEN Kontoart = 'B' THEN 'Bestand'"
    " WHEN Kontoart = 'A' THEN 'Aufwand' WHEN Kontoart = 'E' THEN 'Erlös' WHEN Kontoart = 'V' THEN 'Vorsteuer'"
    " WHEN Kontoart = 'M' THEN 'Mehrwertsteuer' ELSE 'Sonstiges' END AS KontoartText";

// Scalar subqueries instead of a join: an account without values for 2020 keeps its row and gets
// Nulls, and LIMIT 1 keeps a second row for the year from multiplying the account.
const char* kAB =
    ", (SELECT ManuellerABWert FROM Kontenwerte w WHERE w.KontoNr = k.KontoNr AND w.Buchungsjahr = 2020 LIMIT 1)"
    ", (SELECT ABSoll FROM Kontenwerte w WHERE w.KontoNr = k.KontoNr AND w.Buchungsjahr = 2020 LIMIT 1)"
    ", (SELECT ABHaben FROM Kontenwerte w WHERE w.KontoNr = k.KontoNr AND w.Buchungsjahr = 2020 LIMIT 1)";

// By hand, the same columns with the best plan: per month one index range per account field,
// the date range inside each account condition.
QByteArray kontenlisteHandSql()
{
    // The type texts contain an umlaut and are read as UTF-8; the opening columns further down are
    // plain ASCII, for which Latin-1 is enough.
    QString sql = QStringLiteral("SELECT k.*, ") + QString::fromUtf8(kKontoartText);
    for (int m = 1; m <= 12; ++m) {
        const QString d = QStringLiteral("Belegdatum BETWEEN '%1' AND '%2'").arg(monatsgrenze(m, false), monatsgrenze(m, true));
        // The date range is repeated inside each OR branch, so that SQLite can serve each branch
        // from an index on that account and the date. With the date outside the brackets, a branch
        // would be offered the account alone.
        const QString wo = QStringLiteral(" FROM Journal WHERE (Ausgangskonto = k.KontoNr AND %1) OR (Gegenkonto = k.KontoNr AND %1)"
                                          " OR (UStKonto = k.KontoNr AND %1))").arg(d);
        // Debit column. The outer CASE takes the first field that names the account, so a row
        // naming it twice counts once. With EA set and amounts 119, 100 and 19, Ausgangskonto gets
        // 0 here, Gegenkonto 100 and UStKonto 19.
        sql += QStringLiteral(", (SELECT SUM(CASE WHEN Ausgangskonto = k.KontoNr THEN CASE WHEN EA THEN 0 ELSE Brutto END"
                              " WHEN Gegenkonto = k.KontoNr THEN CASE WHEN EA THEN Netto ELSE 0 END"
                              " WHEN UStKonto = k.KontoNr THEN CASE WHEN EA THEN UStBetrag ELSE 0 END END)") + wo;
        // Credit column, the mirror of the debit one: the same row with EA set puts 119 on
        // Ausgangskonto and 0 on the other two. A month without bookings gives Null in both
        // columns, because SUM over no rows is Null.
        sql += QStringLiteral(", (SELECT SUM(CASE WHEN Ausgangskonto = k.KontoNr THEN CASE WHEN EA THEN Brutto ELSE 0 END"
                              " WHEN Gegenkonto = k.KontoNr THEN CASE WHEN EA THEN 0 ELSE Netto END"
                              " WHEN UStKonto = k.KontoNr THEN CASE WHEN EA THEN 0 ELSE UStBetrag END END)") + wo;
    }
    return (sql + QString::fromLatin1(kAB) + QStringLiteral(" FROM Konten k")).toUtf8();
}

// By hand, the same columns from one pass over the year: each row once per account it names,
// pivoted by month.
QByteArray kontenlistePivotSql()
{
    const QString jahr = QStringLiteral("Belegdatum BETWEEN '2020-01-01' AND '2020-12-31'");
    // The three branches of the union turn a booking into one row per account. The conditions on
    // Gegenkonto and UStKonto drop an account already named by an earlier field, which repeats the
    // first-match rule of the CASE in kontenlisteHandSql; without them such a row would count
    // twice.
    QString sql = QStringLiteral(
                      "WITH b AS (SELECT Ausgangskonto AS kto, substr(Belegdatum, 6, 2) AS m, CASE WHEN EA THEN 0 ELSE Brutto END AS s,"
                      " CASE WHEN EA THEN Brutto ELSE 0 END AS h FROM Journal WHERE %1"
                      " UNION ALL SELECT Gegenkonto, substr(Belegdatum, 6, 2), CASE WHEN EA THEN Netto ELSE 0 END,"
                      " CASE WHEN EA THEN 0 ELSE Netto END FROM Journal WHERE %1 AND Gegenkonto <> Ausgangskonto"
                      " UNION ALL SELECT UStKonto, substr(Belegdatum, 6, 2), CASE WHEN EA THEN UStBetrag ELSE 0 END,"
                      " CASE WHEN EA THEN 0 ELSE UStBetrag END FROM Journal WHERE %1 AND UStKonto NOT IN (Ausgangskonto, Gegenkonto)),"
                      " p AS (SELECT kto")
                      .arg(jahr);
    for (int m = 1; m <= 12; ++m) {
        // Two digits, because the value is compared with the text substr cuts from the date: March
        // has to be '03', not '3'. The same digits name the columns s03 and h03.
        const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        // The CASE has no ELSE on purpose: a month without rows then sums nothing but Nulls and
        // stays Null, as in the other two versions. ELSE 0 would turn it into zero and gleich
        // would report a difference.
        sql += QStringLiteral(", SUM(CASE WHEN m = '%1' THEN s END) AS s%1, SUM(CASE WHEN m = '%1' THEN h END) AS h%1").arg(mm);
    }
    sql += QStringLiteral(" FROM b GROUP BY kto) SELECT k.*, ") + QString::fromUtf8(kKontoartText);
    for (int m = 1; m <= 12; ++m) sql += QStringLiteral(", p.s%1, p.h%1").arg(m, 2, 10, QLatin1Char('0'));
    // The left join keeps accounts that have no booking in the year; their 24 month columns come
    // out Null.
    return (sql + QString::fromLatin1(kAB) + QStringLiteral(" FROM Konten k LEFT JOIN p ON p.kto = k.KontoNr")).toUtf8();
}

// Opens a plain SQLite connection for the hand queries, past the engine's layer. It is read-only,
// so the baselines cannot change the file that the engine is measured on. The caller closes it,
// after finalizing its statements.
sqlite3* roh(const QString& datei)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);   // the columns' collation
    // A negative cache size counts in KiB, so this is 64 MiB of pages.
    sqlite3_exec(con, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    // Allows up to 1 GiB of the file to be mapped, matching the option that mandantOeffnen gets
    // for the engine's side.
    if (g_mitMmap) sqlite3_exec(con, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    return con;
}

// Columns 0 (account), the text, the 24 months and the three opening values, as the engine's.
Tabelle kontenlisteHand(sqlite3* con, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(con));
        std::exit(1);
    }
    // The number of columns k.* yields. The text therefore sits at index 9, the months at 10 to 33
    // and the opening values at 34 to 36. If Konten gains or loses a column, this has to change
    // with it, or the values move into the wrong places.
    constexpr int kKontenSpalten = 9;
    Tabelle t;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> z;
        z.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        z.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, kKontenSpalten))));
        // Null has to stay apart from 0.0, which sqlite3_column_double would return for it; an
        // invalid QVariant marks it, and gleich relies on that.
        for (int i = kKontenSpalten + 1; i < sqlite3_column_count(st); ++i)
            z.push_back(sqlite3_column_type(st, i) == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(st, i)));
        t.push_back(std::move(z));
    }
    sqlite3_finalize(st);
    return t;
}

// Same accounts, texts, Nulls and amounts to the cent fraction the field keeps.
bool gleich(const Tabelle& a, const Tabelle& b, const char* was)
{
    // None of the hand queries has an ORDER BY, so both sides are sorted by account number before
    // they are compared row by row. The tables are taken by value, which leaves the caller's order
    // untouched.
    auto schluessel = [](Tabelle t) {
        std::sort(t.begin(), t.end(), [](const auto& x, const auto& y) { return x[0].toString() < y[0].toString(); });
        return t;
    };
    const Tabelle x = schluessel(a), y = schluessel(b);
    // The flag also steers both loops: a different row count skips them, and the first difference
    // ends them, so at most one cell is printed.
    bool ok = x.size() == y.size();
    for (size_t i = 0; ok && i < x.size(); ++i) {
        ok = x[i].size() == y[i].size() && x[i][0].toString() == y[i][0].toString() && x[i][1].toString() == y[i][1].toString();
        for (size_t j = 2; ok && j < x[i].size(); ++j) {
            // The engine may deliver a Null as a Null variant or as an invalid one, the hand side
            // just as an invalid one. Two Nulls are equal, but a Null and a zero are not.
            const bool nx = vb::IsNull(x[i][j]) || !x[i][j].isValid(), ny = !y[i][j].isValid();
            // The hand side sums in floating point, so both values are brought to Currency first.
            // Compared as doubles, sums that differ in the last binary digit would count as
            // different.
            ok = nx == ny && (nx || vb::CCur(x[i][j]) == vb::Currency::fromDouble(y[i][j].toDouble()));
            if (!ok)
                std::fprintf(stderr, "%s: Konto %s Spalte %zu: %s / %s\n", was, qPrintable(x[i][0].toString()), j,
                             qPrintable(x[i][j].toString()), qPrintable(y[i][j].toString()));
        }
    }
    if (!ok) std::fprintf(stderr, "%s: Ergebnisse verschieden\n", was);
    return ok;
}

// Opening and closing the client stay outside the loop and so outside the measured time. The
// statement itself is built anew in each pass, since kontenlisteEngine does that.
void BM_KontenListeSQL(benchmark::State& s)
{
    mandantOeffnen(g_datei[1]);
    for (auto _ : s) {
        const Tabelle t = kontenlisteEngine();
        s.counters["Konten"] = double(t.size());
    }
    mandantSchliessen();
}

void BM_KontenListeHand(benchmark::State& s)
{
    sqlite3* con = roh(g_datei[1]);
    // Argument 0 takes the query with one index range per account and month, argument 1 the single
    // pass with the pivot. The text is built once, before the clock runs; preparing it is timed
    // with each pass.
    const QByteArray sql = s.range(0) ? kontenlistePivotSql() : kontenlisteHandSql();
    for (auto _ : s) benchmark::DoNotOptimize(kontenlisteHand(con, sql).size());
    sqlite3_close(con);
}

// ---- balances ---------------------------------------------------------------------------------

struct Saldo {
    QDate datum, bis;   // opening date of the period and its end
};

// Asks the engine for one balance and folds the six amounts it fills into debit less credit, the
// same sign SaldoHand uses, so the two results can be compared directly.
vb::Currency saldoEngine(const QString& k, const Saldo& z)
{
    vb::Currency as, ah, vs, vh, so, ha;
    // The account and the period are handed over a second time as SQL conditions. They have to
    // describe the same account and dates as the plain arguments.
    KontoSaldoErmitteln(k, z.datum, z.bis, as, ah, vs, vh, so, ha, false,
                        QStringLiteral("('%1' IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(k),
                        QStringLiteral("Belegdatum BETWEEN %1 AND %2").arg(SQLDatum(z.datum), SQLDatum(z.bis)), false, 0);
    return as - ah + vs - vh + so - ha;
}

// By hand: the opening values, then the carry-forward and the period with one bound statement
// each, the date inside each account condition. With `mitSummen` the carry-forward, whole months,
// comes from the month sums the engine keeps beside the journal, as a hand query on that file
// would take it.
class SaldoHand {
public:
    // Prepares the statements once for the object's lifetime. Whether m_monate is set is also the
    // switch for the carry-forward: if it stays null, the journal is summed instead.
    explicit SaldoHand(sqlite3* con, bool mitSummen = false)
    {
        if (mitSummen)
            sqlite3_prepare_v2(con,
                               "SELECT sum(Soll) - sum(Haben) FROM torvala_abgeleitet_kontensummen"
                               " WHERE Konto = ?1 AND Monat BETWEEN ?2 AND ?3",
                               -1, &m_monate, nullptr);
        const char* summe =
            "SELECT SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Brutto END"
            " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN Netto ELSE 0 END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN UStBetrag ELSE 0 END END)"
            " - SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN Brutto ELSE 0 END"
            " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Netto END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN 0 ELSE UStBetrag END END)"
            " FROM Journal WHERE (Ausgangskonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3) OR (Gegenkonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)"
            " OR (UStKonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)";
        sqlite3_prepare_v2(con, "SELECT ABSoll - ABHaben FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = 2020", -1, &m_ab, nullptr);
        sqlite3_prepare_v2(con, summe, -1, &m_summe, nullptr);
    }
    // Finalizing must happen before the connection is closed, as sqlite3_close refuses with
    // SQLITE_BUSY while statements are open. The callers therefore keep the object in an inner
    // block. Finalizing a null m_monate does nothing.
    ~SaldoHand()
    {
        sqlite3_finalize(m_ab);
        sqlite3_finalize(m_summe);
        sqlite3_finalize(m_monate);
    }
    // Adds three parts: the opening values, the carry-forward from 1 January to the day before the
    // period, and the period. For kHalbjahr these are 2020-01-01 to 2020-06-30 and 2020-07-01 to
    // 2020-12-31. An account without opening values starts from zero.
    vb::Currency operator()(const QString& konto, const Saldo& z)
    {
        const QByteArray k = konto.toUtf8();
        vb::Currency r;
        sqlite3_bind_text(m_ab, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(m_ab) == SQLITE_ROW) r = vb::Currency::fromDouble(sqlite3_column_double(m_ab, 0));
        sqlite3_reset(m_ab);
        // The month sums know whole months only, so this branch is right just for a period that
        // begins on the first of a month. Both periods used here do.
        r = r + (m_monate ? monate(k, QDate(2020, 1, 1), z.datum.addDays(-1)) : lauf(k, QDate(2020, 1, 1), z.datum.addDays(-1)))
            + lauf(k, z.datum, z.bis);
        return r;
    }

private:
    // Sums the journal for one account over an inclusive range of dates, with the shared statement
    // m_summe.
    vb::Currency lauf(const QByteArray& k, const QDate& von, const QDate& bis)
    {
        // A period starting on 1 January has no carry-forward: its end would be 31 December of the
        // year before, and the result is zero without a query.
        if (bis < von) return {};
        const QByteArray a = von.toString(Qt::ISODate).toUtf8(), b = bis.toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite keep its own copy. The bindings outlive the reset, while
        // the byte arrays are gone when the method returns.
        sqlite3_bind_text(m_summe, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_summe, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_summe, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        vb::Currency r;
        // An aggregate without GROUP BY returns one row even if no booking matches; its Null reads
        // as 0.0 and gives a zero balance.
        if (sqlite3_step(m_summe) == SQLITE_ROW) r = vb::Currency::fromDouble(sqlite3_column_double(m_summe, 0));
        // Ends the read and frees the statement for the next account; binding to a statement that
        // is still being stepped fails with SQLITE_MISUSE.
        sqlite3_reset(m_summe);
        return r;
    }
    vb::Currency monate(const QByteArray& k, const QDate& von, const QDate& bis)
    {
        if (bis < von) return {};
        // The months are compared as text, which works because year and two-digit month sort like
        // the dates. For kTastendruck the range is 2020-01 to 2020-11.
        const QByteArray a = von.toString(QStringLiteral("yyyy-MM")).toUtf8(), b = bis.toString(QStringLiteral("yyyy-MM")).toUtf8();
        sqlite3_bind_text(m_monate, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_monate, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_monate, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        vb::Currency r;
        // The sums are read as integers and taken as Currency's raw value, so this path has no
        // rounding through double, unlike lauf.
        if (sqlite3_step(m_monate) == SQLITE_ROW) r = vb::Currency::fromRaw(sqlite3_column_int64(m_monate, 0));
        sqlite3_reset(m_monate);
        return r;
    }
    sqlite3_stmt* m_ab = nullptr;
    sqlite3_stmt* m_summe = nullptr;
    sqlite3_stmt* m_monate = nullptr;
};

// Splits the year in the middle, so carry-forward and period both cover six months of bookings.
const Saldo kHalbjahr{QDate(2020, 7, 1), QDate(2020, 12, 31)};
// The booking window: the balance before the booking's month and the month itself.
const Saldo kTastendruck{QDate(2020, 12, 1), QDate(2020, 12, 31)};
const QString kSchwerstesKonto = QStringLiteral("1776");   // the VAT account, a third of all rows

void BM_KontoSaldoErmitteln(benchmark::State& s)
{
    mandantOeffnen(g_datei[1]);
    for (auto _ : s) {
        vb::Currency gesamt;
        // One pass is the balance of all 500 accounts, so the reported time is for the whole set
        // and not for a single balance.
        for (int i = 0; i < kKonten; ++i) gesamt = gesamt + saldoEngine(konto(i), kHalbjahr);
        benchmark::DoNotOptimize(gesamt);
    }
    mandantSchliessen();
}

void BM_KontoSaldoHand(benchmark::State& s)
{
    sqlite3* con = roh(g_datei[1]);
    {
        // The argument picks the source of the carry-forward: 0 the journal, 1 the month sums.
        // Preparing the statements is not timed here, whereas preparation done inside saldoEngine
        // is.
        SaldoHand hand(con, s.range(0));
        for (auto _ : s) {
            vb::Currency gesamt;
            for (int i = 0; i < kKonten; ++i) gesamt = gesamt + hand(konto(i), kHalbjahr);
            benchmark::DoNotOptimize(gesamt);
        }
    }
    sqlite3_close(con);
}

void BM_SaldoJeTastendruck(benchmark::State& s)
{
    mandantOeffnen(g_datei[1]);
    for (auto _ : s) benchmark::DoNotOptimize(saldoEngine(kSchwerstesKonto, kTastendruck));
    mandantSchliessen();
}

void BM_SaldoJeTastendruckHand(benchmark::State& s)
{
    sqlite3* con = roh(g_datei[1]);
    {
        SaldoHand hand(con, s.range(0));
        for (auto _ : s) benchmark::DoNotOptimize(hand(kSchwerstesKonto, kTastendruck));
    }
    sqlite3_close(con);
}

// Every statement one balance hands SQLite, with SQLite's plan for it.
void planZeigen(const QString& k, const Saldo& z)
{
    mandantOeffnen(g_datei[1]);
    vb::Currency saldo;
    bench::plaeneZeigen(mandant().Hauptdatenbank.sqliteHandle(), [&] { saldo = saldoEngine(k, z); });
    std::printf("Saldo %s: %s\n", qPrintable(k), qPrintable(QString::number(saldo.toDouble(), 'f', 2)));
    mandantSchliessen();
}

// ---- trial balance ----------------------------------------------------------------------------

// Debit less credit of every account over the whole journal, each row on every account it names.
std::map<QString, vb::Currency> summenbilanzEngine()
{
    std::map<QString, vb::Currency> r;
    const char* teile[] = {
        "SELECT Ausgangskonto AS Konto, SUM(IIF(EA, -Brutto, Brutto)) AS Saldo FROM Journal GROUP BY Ausgangskonto",
        "SELECT Gegenkonto AS Konto, SUM(IIF(EA, Netto, -Netto)) AS Saldo FROM Journal GROUP BY Gegenkonto",
        "SELECT UStKonto AS Konto, SUM(IIF(EA, UStBetrag, -UStBetrag)) AS Saldo FROM Journal WHERE UStKonto <> '' GROUP BY UStKonto",
    };
    for (const char* sql : teile) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QString::fromLatin1(sql), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // The map creates a missing account with a zero balance, so it does not matter which
            // of the three queries meets the account first.
            vb::Currency& c = r[rs.Fields(0).Value().toString()];
            c = c + vb::CCur(rs.Fields(1).Value());
        }
    }
    return r;
}

// QString::number ignores the locale, so the amount has a decimal point and no group separators,
// as the journal file needs.
QString ledgerBetrag(double d) { return QString::number(d, 'f', 2); }

// The journal in ledger's text format: one transaction per booking.
QString ledgerExport(const QString& datei)
{
    const QString ziel = datei + QStringLiteral(".ledger");
    // The export is kept beside the database and reused on later runs.
    if (QFile::exists(ziel)) return ziel;
    sqlite3* con = roh(datei);
    // Written under another name and renamed once complete, so that an export broken off halfway
    // is not taken for a finished one next time.
    QFile f(ziel + QStringLiteral(".neu"));
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    QTextStream out(&f);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con,
                       "SELECT Belegdatum, LfdNr, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA FROM Journal ORDER BY LfdNr",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        const double v = sqlite3_column_int(st, 8) ? -1 : 1;   // income: the first account is credited
        // Rounding to cents comes before the tax is derived, so that the postings match the two
        // decimals printed.
        const double brutto = std::round(sqlite3_column_double(st, 5) * 100) / 100;
        const double netto = std::round(sqlite3_column_double(st, 6) * 100) / 100;
        out << text(0).left(10).replace(u'-', u'/') << " Buchung " << sqlite3_column_int(st, 1) << '\n';
        out << "    Konten:" << text(2) << "  " << ledgerBetrag(v * brutto) << '\n';
        out << "    Konten:" << text(3) << "  " << ledgerBetrag(-v * netto) << '\n';
        // The tax is taken as gross less net rather than from UStBetrag, because ledger rejects a
        // transaction that does not add up to zero. With EA set, 119 and 100 give -119.00, 100.00
        // and 19.00.
        if (!text(4).isEmpty()) out << "    Konten:" << text(4) << "  " << ledgerBetrag(-v * (brutto - netto)) << '\n';
        out << '\n';
    }
    sqlite3_finalize(st);
    sqlite3_close(con);
    out.flush();
    f.close();
    QFile::rename(f.fileName(), ziel);
    return ziel;
}

// Runs ledger once and reads its balances back. The time covers starting the process, parsing the
// journal and writing the report, but not the parsing of the output below.
std::map<QString, vb::Currency> ledgerBal(const QString& ledger, const QString& datei, double* ms)
{
    QProcess p;
    QElapsedTimer uhr;
    uhr.start();
    // Flat output without a total gives one line per account, with a tab between name and amount,
    // which the split below depends on.
    p.start(ledger, {QStringLiteral("-f"), datei, QStringLiteral("bal"), QStringLiteral("--flat"), QStringLiteral("--no-total"),
                     QStringLiteral("--balance-format"), QStringLiteral("%(account)\t%(display_total)\n")});
    p.waitForFinished(-1);
    *ms = double(uhr.nsecsElapsed()) / 1e6;
    std::map<QString, vb::Currency> r;
    for (const QByteArray& zeile : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> t = zeile.split('\t');
        // Takes lines of exactly two fields and cuts the seven characters of the prefix:
        // "Konten:1010" becomes 1010, the key summenbilanzEngine uses. The empty piece after the
        // last line break drops out here.
        if (t.size() == 2 && t[0].startsWith("Konten:")) r[QString::fromUtf8(t[0].mid(7))] = vb::Currency::fromDouble(t[1].toDouble());
    }
    return r;
}

// Best of three whole runs each: the engine's trial balance against `ledger bal`.
void summenbilanzGegenLedger(std::map<std::string, double>& zeiten)
{
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (g_ohneLedger) return;
    if (ledger.isEmpty()) {
        std::printf("ledger ist nicht installiert: Summenbilanz gegen ledger übersprungen\n");
        return;
    }
    const QString datei = ledgerExport(g_datei[1]);
    // Start values above any real time, so the first run replaces them.
    double ledgerMs = 1e300, engineMs = 1e300;
    std::map<QString, vb::Currency> ausLedger, ausEngine;
    for (int i = 0; i < 3; ++i) {
        double ms = 0;
        ausLedger = ledgerBal(ledger, datei, &ms);
        ledgerMs = std::min(ledgerMs, ms);
    }
    mandantOeffnen(g_datei[1]);
    for (int i = 0; i < 3; ++i) {
        // The engine's clock starts with the client already open and covers the three queries and
        // the reading of their rows.
        QElapsedTimer uhr;
        uhr.start();
        ausEngine = summenbilanzEngine();
        engineMs = std::min(engineMs, double(uhr.nsecsElapsed()) / 1e6);
    }
    mandantSchliessen();
    // ledger leaves out accounts whose balance is zero
    for (auto it = ausEngine.begin(); it != ausEngine.end();)
        it = it->second == vb::Currency() ? ausEngine.erase(it) : std::next(it);
    // A difference is reported but does not stop the run; the times are stored all the same.
    if (ausEngine != ausLedger) std::fprintf(stderr, "Summenbilanz: Engine und ledger verschieden (%zu / %zu Konten)\n", ausEngine.size(), ausLedger.size());
    zeiten["Summenbilanz Engine"] = engineMs;
    zeiten["ledger bal"] = ledgerMs;
}

// A fixed number of passes, since one takes long on a large client. The keystroke benchmarks below
// run for at least a second instead, as a single balance is short.
BENCHMARK(BM_KontenListeSQL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KontenListeHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KontoSaldoErmitteln)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KontoSaldoHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaldoJeTastendruck)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaldoJeTastendruckHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What writers pay for the month sums: 2 000 bookings through the engine in one transaction,
// rolled back, on the large client with and without them; the two in turns.
QString g_ohneSummen;

// The rollback leaves the journal as it was, so the same booking numbers can be inserted again in
// the next run and both files keep their size.
void buchen(db::Database& d)
{
    db::workspace().BeginTrans();
    // Days stay between 1 and 28, and the accounts are spread over the whole plan: 7 and 500 share
    // no factor, so 500 bookings in a row reach each Gegenkonto once. Booking 1 is dated 2
    // December, goes from 1010 to 1070 and has EA set.
    for (int i = 0; i < 2000; ++i)
        d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA)"
                                 " VALUES (%1, #12/%2/2020#, '%3', '%4', '1776', 119, 100, 19, %5)")
                      .arg(2000000 + i)
                      .arg(1 + i % 28)
                      .arg(konto(i % kKonten), konto((i * 7) % kKonten), i % 2 ? QStringLiteral("True") : QStringLiteral("False")));
    db::workspace().Rollback();
}

bench::Vergleich buchenVergleichen(int laeufe)
{
    db::Database mit = db::workspace().OpenDatabase(g_datei[1]);
    db::Database ohne = db::workspace().OpenDatabase(g_ohneSummen);
    const bench::Vergleich v = bench::imWechsel(laeufe, [&] { buchen(mit); }, [&] { buchen(ohne); });
    mit.Close();
    ohne.Close();
    return v;
}

// Prints like the console reporter and also keeps the times by name, from which main forms the
// ratios at the end.
class Berichter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> zeiten;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            // The library appends its settings to the name: "BM_KontenListeHand/0/iterations:5" is
            // stored as "BM_KontenListeHand/0". The argument stays, as it tells the variants
            // apart. A name without a suffix is left whole.
            for (const char* zusatz : {"/iterations", "/min_time"}) name = name.substr(0, name.find(zusatz));
            // Time per pass in the benchmark's own unit; all of them are registered in
            // milliseconds, so the values can be divided by each other.
            zeiten[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    bool plaene = false;
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 1000000, [&](const QByteArray& a) {
        if (a == "--mit-mmap") g_mitMmap = true;
        if (a == "--ohne-ledger") g_ohneLedger = true;
        if (a == "--plaene") plaene = true;
    });
    const int zeilen = aufruf.zeilen, laeufe = aufruf.laeufe;
    std::printf("Großer Mandant mit %d Journalzeilen …\n", zeilen);
    // Preparing the large client can take a while; the flush shows the message before that, even
    // when the output is buffered.
    std::fflush(stdout);
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    const QString quelle = bench::grossmandant(zeilen);
    bench::Kopie kopie;
    kopie.endung = QStringLiteral(".idx.MDB");
    kopie.konten = kKonten;
    // The engine benchmark's own covering index would hide what the client's indexes give.
    kopie.ohneSummenIndex = true;
    g_datei[1] = bench::kopieVorbereiten(quelle, kopie);

    if (plaene) {
        planZeigen(kSchwerstesKonto, kTastendruck);
        return 0;
    }

    // Results first: each engine path against its baselines, once, before anything is timed.
    {
        mandantOeffnen(g_datei[1]);
        const Tabelle engine = kontenlisteEngine();
        sqlite3* con = roh(g_datei[1]);
        // Both comparisons are stored before they are judged, so the line below can name each
        // result even if the first one fails.
        const bool hand = gleich(engine, kontenlisteHand(con, kontenlisteHandSql()), "Kontenliste/Hand");
        const bool pivot = gleich(engine, kontenlisteHand(con, kontenlistePivotSql()), "Kontenliste/Pivot");
        bool saldo = true;
        for (bool mitSummen : {false, true}) {
            if (mitSummen) {
                // The SaldoHand of the first round is destroyed at the end of its loop body, so no
                // statement holds the connection any more when it is closed here.
                sqlite3_close(con);
                con = roh(g_datei[1]);
            }
            SaldoHand h(con, mitSummen);
            // One step past the last account stands for the heaviest one, which konto does not
            // produce: 501 accounts, each with both periods. After the first difference no further
            // balance is computed.
            for (int i = 0; i <= kKonten && saldo; ++i) {
                const QString k = i == kKonten ? kSchwerstesKonto : konto(i);
                for (const Saldo& z : {kHalbjahr, kTastendruck}) saldo = saldo && saldoEngine(k, z) == h(k, z);
            }
        }
        sqlite3_close(con);
        mandantSchliessen();
        std::printf("Gleiche Ergebnisse: Kontenliste %s/%s, Salden %s\n", hand ? "ja" : "NEIN", pivot ? "ja" : "NEIN", saldo ? "ja" : "NEIN");
        // Times of queries with different results would say nothing, so the program ends here
        // before measuring.
        if (!hand || !pivot || !saldo) return 1;
    }

    g_ohneSummen = g_datei[1] + QStringLiteral(".ohne-summen.MDB");
    // The copy is made once and then reused. It differs from the first file in that the derived
    // tables, and with them the month sums, are removed.
    if (!QFile::exists(g_ohneSummen)) {
        QFile::copy(g_datei[1], g_ohneSummen);
        sqlite3* con = nullptr;
        sqlite3_open(QFile::encodeName(g_ohneSummen).constData(), &con);
        db::abgeleiteteEntfernen(con);
        sqlite3_close(con);
    }

    benchmark::Initialize(&argc, argv);
    Berichter b;
    benchmark::RunSpecifiedBenchmarks(&b);
    // Runs after the registered benchmarks and puts its two times into the same map, so the report
    // below can read them by name.
    summenbilanzGegenLedger(b.zeiten);
    // Looking up a name that was not measured gives 0. The last line of the report uses this:
    // without ledger there is no time, and the line is left out.
    auto z = [&](const char* n) { return b.zeiten[n]; };
    std::printf("\n");
    std::printf("KontenListeSQL / gleiche Spalten von Hand (Bereich je Konto): %.2f (%.0f ms / %.0f ms; Ziel höchstens 1,5)\n",
                z("BM_KontenListeSQL") / z("BM_KontenListeHand/0"), z("BM_KontenListeSQL"), z("BM_KontenListeHand/0"));
    std::printf("KontenListeSQL / gleiche Spalten von Hand (ein Durchlauf, Pivot): %.2f (%.0f ms / %.0f ms)\n",
                z("BM_KontenListeSQL") / z("BM_KontenListeHand/1"), z("BM_KontenListeSQL"), z("BM_KontenListeHand/1"));
    std::printf("KontoSaldoErmitteln x %d / beste Abfrage von Hand (Journal): %.2f (%.0f ms / %.0f ms; Ziel höchstens 1,5)\n",
                kKonten, z("BM_KontoSaldoErmitteln") / z("BM_KontoSaldoHand/0"), z("BM_KontoSaldoErmitteln"), z("BM_KontoSaldoHand/0"));
    std::printf("KontoSaldoErmitteln x %d / beste Abfrage von Hand (Monatssummen): %.2f (%.0f ms / %.0f ms)\n", kKonten,
                z("BM_KontoSaldoErmitteln") / z("BM_KontoSaldoHand/1"), z("BM_KontoSaldoErmitteln"), z("BM_KontoSaldoHand/1"));
    std::printf("Saldo je Tastendruck, Konto %s: %.2f ms (von Hand %.2f ms, mit Monatssummen %.2f ms; Ziel unter 20 ms)\n",
                qPrintable(kSchwerstesKonto), z("BM_SaldoJeTastendruck"), z("BM_SaldoJeTastendruckHand/0"),
                z("BM_SaldoJeTastendruckHand/1"));
    bench::zeile("2000 Buchungen in einer Transaktion, mit Monatssummen gegen ohne", buchenVergleichen(laeufe), "mit", "ohne");
    if (z("ledger bal") > 0)
        std::printf("Summenbilanz: ledger bal / Engine = %.1f (%.0f ms / %.0f ms; Ziel mindestens 10)\n",
                    z("ledger bal") / z("Summenbilanz Engine"), z("ledger bal"), z("Summenbilanz Engine"));
    return 0;
}
