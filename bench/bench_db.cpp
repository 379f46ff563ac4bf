// The engine against plain SQLite on a large client file; prints the median ratio of the sums
// per account (engine and SQLite in turns, the same sums checked first).
//   bench/bench_db [--datei=<datei>] [--zeilen=<n>] [--laeufe=<n>]
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <algorithm>

#include "grossmandant.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"

namespace {

// The client file that the comparison in main and every benchmark open. It is set from --datei or
// by generating a file, before any of them runs.
QString g_datei;

const char* kSummeJet = "SELECT Ausgangskonto, Sum(Brutto) AS Summe FROM Journal GROUP BY Ausgangskonto";
const char* kSummeSqlite = "SELECT Ausgangskonto, SUM(Brutto) AS Summe FROM Journal GROUP BY Ausgangskonto";
const char* kHalbesJournal = "SELECT * FROM Journal WHERE Belegdatum < #1/1/2020# ORDER BY Belegdatum";

// Resident memory of this process, taken from the VmRSS line, which Linux gives in kB: 204800
// there returns 200. It returns 0 if the file can't be opened or holds no such line.
double residentMB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:")) return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_DynasetErsteZeilen(benchmark::State& s)
{
    db::Database d = db::workspace().OpenDatabase(g_datei);
    for (auto _ : s) {
        // Opened inside the loop, so the time covers the query as well as reading up to 30 rows,
        // fewer if the set ends earlier.
        db::Recordset rs = d.OpenRecordset(kHalbesJournal, db::dbOpenDynaset);
        for (int i = 0; i < 30 && !rs.Eof(); ++i, rs.MoveNext()) benchmark::DoNotOptimize(rs.Fields("Buchungstext").Value());
    }
}

void BM_DynasetMoveLast(benchmark::State& s)
{
    db::Database d = db::workspace().OpenDatabase(g_datei);
    for (auto _ : s) {
        const double vorher = residentMB();
        db::Recordset rs = d.OpenRecordset(kHalbesJournal, db::dbOpenDynaset);
        rs.MoveLast();
        // Read after MoveLast, because a DAO dynaset counts only the rows visited so far.
        s.counters["Zeilen"] = rs.RecordCount();
        s.counters["MB"] = residentMB() - vorher;
        rs.MovePrevious();
        benchmark::DoNotOptimize(rs.Fields("Brutto").Value());
    }
}

void BM_SeekJournal(benchmark::State& s)
{
    db::Database d = db::workspace().OpenDatabase(g_datei);
    db::Recordset rs = d.OpenRecordset("Journal", db::dbOpenTable);
    // Seek searches the current index of a table-type recordset, so the index has to be chosen
    // before the first Seek.
    rs.setIndex("PrimaryKey");
    const int zeilen = rs.RecordCount();
    int nr = 1;
    for (auto _ : s) {
        rs.Seek("=", nr);
        benchmark::DoNotOptimize(rs.Fields("Brutto").Value());
        // Jumps through the table instead of reading neighbours, and stays within 1 to zeilen:
        // with 1000000 rows, 1 leads to 7921 and 999999 to 7919.
        nr = (nr + 7919) % zeilen + 1;
    }
}

BENCHMARK(BM_DynasetErsteZeilen)->Unit(benchmark::kMillisecond);
// One iteration only: the MB counter is a difference in process size, and a repeat could reuse
// memory the first pass left resident.
BENCHMARK(BM_DynasetMoveLast)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SeekJournal)->Unit(benchmark::kMicrosecond);

// The sums per account through the engine and through plain SQLite, each as a map account -> sum
// in ten-thousandths: checked equal before the two are timed.
std::map<QString, qint64> summenEngine(db::Database& d)
{
    std::map<QString, qint64> m;
    db::Recordset rs = d.OpenRecordset(kSummeJet, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) m[rs.Fields(0).Value().toString()] = vb::CCur(rs.Fields(1).Value()).raw();
    return m;
}

std::map<QString, qint64> summenSqlite(sqlite3* con)
{
    std::map<QString, qint64> m;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con, kSummeSqlite, -1, &st, nullptr);
    // If preparing failed, st is null and the first step returns an error, so the map stays empty
    // and main's check rejects it. A Null account goes under the empty key.
    while (sqlite3_step(st) == SQLITE_ROW)
        m[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            vb::Currency::fromDouble(sqlite3_column_double(st, 1)).raw();
    sqlite3_finalize(st);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 1000000, [](const QByteArray& a) {
        if (a.startsWith("--datei=")) g_datei = QString::fromLocal8Bit(a.mid(8));
    });
    const int zeilen = aufruf.zeilen, laeufe = aufruf.laeufe;
    if (g_datei.isEmpty()) {
        std::printf("Erzeuge den großen Mandanten (%d Journalzeilen) …\n", zeilen);
        // Shows the message before the file is generated, even when stdout is buffered.
        std::fflush(stdout);
        g_datei = bench::grossmandant(zeilen);
    }
    // The ratio of the sums: engine and SQLite in turns, the median of the pairs.
    {
        db::Database d = db::workspace().OpenDatabase(g_datei);
        sqlite3* con = nullptr;
        sqlite3_open_v2(QFile::encodeName(g_datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
        // Must precede the first statement: SQLite can't group by a column whose collation is
        // unknown to this connection.
        db::sql::funktionenRegistrieren(con);   // the columns' collation
        const auto e = summenEngine(d), q = summenSqlite(con);
        // Two empty maps would compare equal, so emptiness is tested separately.
        if (e != q || e.empty()) {
            std::printf("Die Summen je Konto weichen von SQLite ab (%zu gegen %zu Konten).\n", e.size(), q.size());
            return 4;
        }
        const bench::Vergleich v = bench::imWechsel(
            laeufe, [&] { benchmark::DoNotOptimize(summenEngine(d)); }, [&] { benchmark::DoNotOptimize(summenSqlite(con)); });
        bench::zeile("Summe je Konto (501 Konten), gleiche Summen", v, "Engine", "SQLite");
        std::printf("Ziel: höchstens 1,5\n\n");
        sqlite3_close(con);
        d.Close();
    }
    // Google Benchmark reads its own flags here, so --benchmark_filter selects among the
    // registered cases but doesn't skip the comparison above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
