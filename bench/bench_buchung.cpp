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
    sqlite3_exec(d.sqliteHandle(), "DROP TABLE IF EXISTS Kontenwerte", nullptr, nullptr, nullptr);
    d.Execute("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY, "
              "ManuellerABWert BIT, Planzahl TEXT(255))");
    d.Execute("CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr) WITH PRIMARY");
    d.Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1776', 2020, 0, 500)");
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
    // Arg 1: every keystroke of an amount, as the window does it; arg 0: the first keystroke
    // after the account or the date changed, which reads the journal.
    buchung::Saldenspeicher speicher;
    for (auto _ : s) {
        if (s.range(0) == 0) speicher.leeren();
        b.Brutto = vb::Currency::fromInt(100 + (++taste % 9));   // the amount the user is typing
        benchmark::DoNotOptimize(speicher.fuer(b.Ausgangskonto.toString(), b));
        benchmark::DoNotOptimize(speicher.fuer(b.Gegenkonto.toString(), b));
    }
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
}
BENCHMARK(BM_SaldenJeTastendruck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
    std::printf("Ziel: Salden beider Konten je Tastendruck (Arg 1) unter 20 ms\n");
    return 0;
}
