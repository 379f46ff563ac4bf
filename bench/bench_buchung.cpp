// Balances beside the booking being typed: both accounts, as every keystroke in an amount
// recomputes them. Goal: under 20 ms per keystroke on the large client.
#include "grossmandant.h"
#include "buchung/salden.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString g_datei;

QString vorbereiten(const QString& quelle)
{
    const QString datei = quelle + QStringLiteral(".buchung");
    QFile::remove(datei);
    QFile::remove(datei + QStringLiteral("-wal"));
    QFile::remove(datei + QStringLiteral("-shm"));
    QFile::copy(quelle, datei);
    db::Database d = db::workspace().OpenDatabase(datei);
    sqlite3_exec(d.sqliteHandle(),
                 "CREATE TABLE IF NOT EXISTS Kontenwerte (KontoNr TEXT, Buchungsjahr INTEGER, ABSoll INTEGER, ABHaben INTEGER, "
                 "ManuellerABWert INTEGER, Planzahl TEXT)",
                 nullptr, nullptr, nullptr);
    d.Close();
    return datei;
}

BuchungsSatz buchung()
{
    BuchungsSatz b;
    b.Belegdatum = QDate(2020, 12, 15);
    b.Ausgangskonto = QStringLiteral("1776");   // the account with the most rows
    b.Gegenkonto = QStringLiteral("1000");
    b.Brutto = vb::Currency::fromInt(119);
    b.Netto = vb::Currency::fromInt(100);
    b.UStBetrag = vb::Currency::fromInt(19);
    return b;
}

void BM_SaldenJeTastendruck(benchmark::State& s)
{
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(g_datei);
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
    BuchungsSatz b = buchung();
    int taste = 0;
    for (auto _ : s) {
        b.Brutto = vb::Currency::fromInt(100 + (++taste % 9));   // the amount the user is typing
        benchmark::DoNotOptimize(buchung::kontosaldenErmitteln(b.Ausgangskonto.toString(), b));
        benchmark::DoNotOptimize(buchung::kontosaldenErmitteln(b.Gegenkonto.toString(), b));
    }
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
}
BENCHMARK(BM_SaldenJeTastendruck)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int zeilen = 1000000;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--zeilen=")) zeilen = QByteArray(argv[i]).mid(9).toInt();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    g_datei = vorbereiten(bench::grossmandant(zeilen));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Ziel: Salden beider Konten je Tastendruck unter 20 ms\n");
    return 0;
}
