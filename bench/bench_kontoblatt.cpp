// Opening the account sheet of the busiest account (the VAT account 1776, a third of all rows)
// of the large client: the bookings query, the four balances and the rows with their running
// balance, as the window reads them. Goal: under 50 ms. Arg: the period code (1 a month, 0 the year).
#include "grossmandant.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "kontoblatt/kontoblatt.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_datei;

void BM_KontoblattOeffnen(benchmark::State& s)
{
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(g_datei);
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
    kontoblatt::Auswahl a;
    a.KontoNr = QStringLiteral("1776");
    std::tie(a.Von, a.Bis) = kontoblatt::ZeitraumDaten(int(s.range(0)), 2020, 1);
    qsizetype zeilen = 0;
    for (auto _ : s) {
        const kontoblatt::Abfrage q = kontoblatt::BuchungenAbfrage(a);
        const kontoblatt::Salden saldo = kontoblatt::SaldenErmitteln(a, q);
        const auto rows = kontoblatt::ZeilenLesen(q, false, false, saldo.Vorsaldo());
        zeilen = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    s.counters["Zeilen"] = double(zeilen);
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
}
BENCHMARK(BM_KontoblattOeffnen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int zeilen = 1000000;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--zeilen=")) zeilen = QByteArray(argv[i]).mid(9).toInt();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    g_datei = bench::grossmandant(zeilen);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Ziel: Kontoblatt des Kontos mit den meisten Buchungen unter 50 ms\n");
    return 0;
}
