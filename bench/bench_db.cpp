// The engine against plain SQLite on a large client file; prints the ratio of the sums.
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "grossmandant.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"

namespace {

QString g_datei;

const char* kSummeJet = "SELECT Ausgangskonto, Sum(Brutto) AS Summe FROM Journal GROUP BY Ausgangskonto";
const char* kSummeSqlite = "SELECT Ausgangskonto, SUM(Brutto) AS Summe FROM Journal GROUP BY Ausgangskonto";
const char* kHalbesJournal = "SELECT * FROM Journal WHERE Belegdatum < #1/1/2020# ORDER BY Belegdatum";

double residentMB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:")) return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_SummeJeKontoEngine(benchmark::State& s)
{
    db::Database d = db::workspace().OpenDatabase(g_datei);
    for (auto _ : s) {
        db::Recordset rs = d.OpenRecordset(kSummeJet, db::dbOpenSnapshot);
        vb::Currency summe;
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n) summe = summe + vb::CCur(rs.Fields(1).Value());
        benchmark::DoNotOptimize(summe);
        s.counters["Konten"] = n;
    }
}

void BM_SummeJeKontoSqlite(benchmark::State& s)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);   // the columns' collation
    for (auto _ : s) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(con, kSummeSqlite, -1, &st, nullptr);
        double summe = 0;
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            summe += sqlite3_column_double(st, 1);
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(summe);
        s.counters["Konten"] = n;
    }
    sqlite3_close(con);
}

void BM_DynasetErsteZeilen(benchmark::State& s)
{
    db::Database d = db::workspace().OpenDatabase(g_datei);
    for (auto _ : s) {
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
    rs.setIndex("PrimaryKey");
    const int zeilen = rs.RecordCount();
    int nr = 1;
    for (auto _ : s) {
        rs.Seek("=", nr);
        benchmark::DoNotOptimize(rs.Fields("Brutto").Value());
        nr = (nr + 7919) % zeilen + 1;
    }
}

BENCHMARK(BM_SummeJeKontoEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SummeJeKontoSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DynasetErsteZeilen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynasetMoveLast)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SeekJournal)->Unit(benchmark::kMicrosecond);

// Keeps the times of the two sums for the ratio.
class Berichter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> zeiten;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int zeilen = 1000000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a.startsWith("--datei=")) g_datei = QString::fromLocal8Bit(a.mid(8));
        if (a.startsWith("--zeilen=")) zeilen = a.mid(9).toInt();
    }
    if (g_datei.isEmpty()) {
        std::printf("Erzeuge den großen Mandanten (%d Journalzeilen) …\n", zeilen);
        std::fflush(stdout);
        g_datei = bench::grossmandant(zeilen);
    }
    benchmark::Initialize(&argc, argv);
    Berichter b;
    benchmark::RunSpecifiedBenchmarks(&b);
    const double engine = b.zeiten["BM_SummeJeKontoEngine/min_time:2.000"];
    const double sqlite = b.zeiten["BM_SummeJeKontoSqlite/min_time:2.000"];
    if (engine > 0 && sqlite > 0)
        std::printf("\nSumme je Konto: Engine / SQLite = %.2f (Ziel: höchstens 1,5)\n", engine / sqlite);
    return 0;
}
