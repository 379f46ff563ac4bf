// A grid over a dynaset of 500 000 journal rows of the generated large client: the first rows shown, the last row reached, and
// the memory it takes; plain SQLite reading the same rows is the baseline of each ratio.
#include "grossmandant.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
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
    QString datei = bench::grossmandant(kZeilen);   // the generated large client, made once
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

// The running program has drawn windows before: fonts and styles are loaded once, not per grid.
void aufwaermen()
{
    ui::XArrayDB a;
    a.ReDim(1, 3, 0, 2);
    a.setValue(1, 0, QStringLiteral("Text"));
    ui::TDBGrid g;
    g.setArray(&a);
    g.show();
    zeichnen(g);
}

void BM_GridOeffnen(benchmark::State& state)
{
    journal();
    aufwaermen();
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

// The dynaset alone opening and reading its first 40 rows: the engine's share of the grid's opening.
void BM_DynasetOeffnen(benchmark::State& state)
{
    journal();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        db::Database d = db::workspace().OpenDatabase(journal().datei);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr", db::dbOpenDynaset);
        for (int i = 0; i < 40 && !rs.Eof(); ++i, rs.MoveNext())
            for (int f = 0; f < rs.Fields().Count(); ++f) benchmark::DoNotOptimize(rs.Fields(f).Value());
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rs.Close();
        d.Close();
    }
}
BENCHMARK(BM_DynasetOeffnen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The dynaset alone reaching its end: the share of the engine in the grid's time.
void BM_DynasetBisZumEnde(benchmark::State& state)
{
    journal();
    for (auto _ : state) {
        db::Database d = db::workspace().OpenDatabase(journal().datei);
        db::Recordset rs = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr", db::dbOpenDynaset);
        QElapsedTimer t;
        t.start();
        rs.MoveLast();
        benchmark::DoNotOptimize(rs.Fields(3).Value());
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rs.Close();
        d.Close();
    }
}
BENCHMARK(BM_DynasetBisZumEnde)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
