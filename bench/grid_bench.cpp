// A grid over a dynaset of 500 000 journal rows: the first rows shown, the last row reached, and
// the memory it takes; plain SQLite reading the same rows is the baseline of each ratio.
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/ui/tdbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kZeilen = 500000;

double rssMB()
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0) return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

struct Journal {
    QTemporaryDir dir;
    QString datei;
    Journal()
    {
        datei = dir.filePath("TORV001.MDB");
        {
            db::Database d = db::workspace().CreateDatabase(datei);
            d.Execute("CREATE TABLE Journal (LfdNr COUNTER, Belegdatum DATETIME, Belegnummer TEXT(20), "
                      "Buchungstext TEXT(60), Sollkonto LONG, Habenkonto LONG, Betrag CURRENCY, "
                      "UStProzent DOUBLE, EA YESNO, Kostenstelle TEXT(10))");
            d.Close();
        }
        sqlite3* s = nullptr;
        sqlite3_open(datei.toUtf8().constData(), &s);
        const std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kZeilen) +
            ") INSERT INTO Journal (Belegdatum, Belegnummer, Buchungstext, Sollkonto, Habenkonto, Betrag, "
            "UStProzent, EA, Kostenstelle) SELECT date('2015-01-01', '+' || (i % 3650) || ' days'), "
            "'B' || i, 'Buchung Nummer ' || i, 1000 + i % 400, 8000 + i % 50, (i % 100000) / 100.0, 19, "
            "-(i % 2), 'K' || (i % 7) FROM n";
        char* fehler = nullptr;
        if (sqlite3_exec(s, sql.c_str(), nullptr, nullptr, &fehler) != SQLITE_OK) {
            std::fprintf(stderr, "Testdaten: %s\n", fehler);
            sqlite3_free(fehler);
        }
        sqlite3_close(s);
    }
};

Journal& journal()
{
    static Journal j;
    return j;
}

// Every visible cell drawn once.
void zeichnen(ui::TDBGrid& g)
{
    g.ansicht()->viewport()->repaint();
    QApplication::processEvents();
}

// Plain SQLite: the first page and the last page of the same query.
double baseline(bool ende)
{
    sqlite3* s = nullptr;
    sqlite3_open(journal().datei.toUtf8().constData(), &s);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    const char* sql = ende ? "SELECT * FROM Journal ORDER BY LfdNr DESC LIMIT 40"
                           : "SELECT * FROM Journal ORDER BY LfdNr LIMIT 40";
    sqlite3_prepare_v2(s, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
    if (ende) {
        sqlite3_stmt* zaehlen = nullptr;
        sqlite3_prepare_v2(s, "SELECT COUNT(*) FROM Journal", -1, &zaehlen, nullptr);
        sqlite3_step(zaehlen);
        sqlite3_finalize(zaehlen);
    }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(s);
    return ms;
}

void BM_GridOeffnen(benchmark::State& state)
{
    journal();
    const double basis = baseline(false);
    double summe = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        db::Database d = db::workspace().OpenDatabase(journal().datei);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr", db::dbOpenDynaset);
        ui::TDBGrid g;
        g.resize(1000, 700);
        g.setDatenquelle(std::make_shared<ui::RecordsetQuelle>(rs));
        g.show();
        zeichnen(g);
        const double ms = t.nsecsElapsed() / 1e6;
        summe += ms;
        state.SetIterationTime(ms / 1000.0);
        benchmark::DoNotOptimize(g.Columns()[3].Text());
        rs.Close();
        d.Close();
    }
    state.counters["ms_erste_Zeilen"] = summe / state.iterations();
    state.counters["ratio_zu_sqlite"] = (summe / state.iterations()) / std::max(basis, 1e-3);
}
BENCHMARK(BM_GridOeffnen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridBisZumEnde(benchmark::State& state)
{
    journal();
    const double basis = baseline(true);
    double summe = 0, speicher = 0;
    for (auto _ : state) {
        db::Database d = db::workspace().OpenDatabase(journal().datei);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr", db::dbOpenDynaset);
        ui::TDBGrid g;
        g.resize(1000, 700);
        g.setDatenquelle(std::make_shared<ui::RecordsetQuelle>(rs));
        g.show();
        zeichnen(g);
        const double vorher = rssMB();
        QElapsedTimer t;
        t.start();
        g.MoveLast();   // Ctrl+End
        zeichnen(g);
        const double ms = t.nsecsElapsed() / 1e6;
        speicher = std::max(speicher, rssMB() - vorher);
        summe += ms;
        state.SetIterationTime(ms / 1000.0);
        if (g.ApproxCount() != kZeilen) state.SkipWithError("nicht alle Zeilen erreicht");
        benchmark::DoNotOptimize(g.Columns()[3].Text());
        rs.Close();
        d.Close();
    }
    state.counters["ms_bis_Ende"] = summe / state.iterations();
    state.counters["ratio_zu_sqlite"] = (summe / state.iterations()) / std::max(basis, 1e-3);
    state.counters["MB_Zuwachs"] = speicher;
}
BENCHMARK(BM_GridBisZumEnde)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
