// The client kept in SQLite's rollback journal, as on a network share, against the write-ahead
// log of a local disk: posting a booking in its own transaction (the month sums kept by their
// triggers) and the balances beside a booking per keystroke, over the large client, both files
// in one run. Each side's booking count and balances are compared before timing.
//   bench/bench_journalmodus [--zeilen=<n>]
#include "grossmandant.h"
#include "buchung/salden.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/ablage.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "posting/kontensummen.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

namespace {

// [0] write-ahead log, [1] rollback journal
QString g_datei[2];
const char* const kName[2] = {"WAL", "Rollback"};

db::Ablageart ablage(int modus) { return modus == 0 ? db::Ablageart::Lokal : db::Ablageart::Netz; }

QString vorbereiten(const QString& quelle, int modus)
{
    const QString datei = quelle + QStringLiteral(".journalmodus") + QString::number(modus);
    for (const char* rest : {"", "-wal", "-shm", "-journal"}) QFile::remove(datei + QLatin1String(rest));
    QFile::copy(quelle, datei);
    db::setAblageart(ablage(modus));
    db::Database d = db::workspace().OpenDatabase(datei);
    sqlite3_exec(d.sqliteHandle(), "DROP TABLE IF EXISTS Kontenwerte", nullptr, nullptr, nullptr);
    d.Execute("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY, "
              "ManuellerABWert BIT, Planzahl TEXT(255))");
    d.Execute("CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr) WITH PRIMARY");
    d.Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1776', 2020, 0, 500)");
    posting::kontensummenEinrichten(d);
    d.Close();
    return datei;
}

void oeffnen(int modus)
{
    db::setAblageart(ablage(modus));
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(g_datei[modus]);
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
}

void schliessen()
{
    mandant().Hauptdatenbank.Close();
    mandant().Hauptdatenbank = db::Database();
}

BuchungsSatz buchung()
{
    BuchungsSatz b;
    b.Belegdatum = QDate(2020, 12, 15);
    b.Ausgangskonto = QStringLiteral("1776");
    b.Gegenkonto = QStringLiteral("1000");
    b.Brutto = vb::Currency::fromInt(119);
    b.Netto = vb::Currency::fromInt(100);
    b.UStBetrag = vb::Currency::fromInt(19);
    return b;
}

// One booking as a workstation writes it: the next number read and the row written in one
// transaction that takes the write lock first, committed to disk.
void buchen(db::Database& d, int& naechste)
{
    db::workspace().BeginTrans();
    if (naechste == 0) naechste = d.OpenRecordset("SELECT MAX(LfdNr) FROM Journal").Fields(0).Value().toInt() + 1;
    d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA) "
                             "VALUES (%1, #12/15/2020#, '1776', '1000', Null, 119, 100, 19, False)")
                  .arg(naechste++),
              db::dbFailOnError);
    db::workspace().CommitTrans();
}

void BM_Buchen(benchmark::State& s)
{
    oeffnen(int(s.range(0)));
    db::Database& d = mandant().Hauptdatenbank;
    int naechste = 0;
    for (auto _ : s) buchen(d, naechste);
    s.SetLabel(kName[s.range(0)]);
    schliessen();
}
BENCHMARK(BM_Buchen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaldenJeTastendruck(benchmark::State& s)
{
    oeffnen(int(s.range(0)));
    BuchungsSatz b = buchung();
    int taste = 0;
    buchung::Saldenspeicher speicher;
    for (auto _ : s) {
        if (s.range(1) == 0) speicher.leeren();
        b.Brutto = vb::Currency::fromInt(100 + (++taste % 9));
        benchmark::DoNotOptimize(speicher.fuer(b.Ausgangskonto.toString(), b));
        benchmark::DoNotOptimize(speicher.fuer(b.Gegenkonto.toString(), b));
    }
    s.SetLabel(kName[s.range(0)]);
    schliessen();
}
// Arg 2 = 1: every keystroke of an amount; 0: the first after an account or date change.
BENCHMARK(BM_SaldenJeTastendruck)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both files in their modes, with the same balances.
bool gleich()
{
    std::optional<vb::Currency> erster;
    bool ok = true;
    for (int modus = 0; modus < 2; ++modus) {
        oeffnen(modus);
        QFile f(g_datei[modus]);
        f.open(QIODevice::ReadOnly);
        const int art = f.read(20).at(18);
        buchung::Saldenspeicher speicher;
        const buchung::Kontosalden k = speicher.fuer(QStringLiteral("1776"), buchung());
        const vb::Currency saldo = k.soll[0] - k.haben[0];
        std::printf("%s: Journal im Kopf %d, Vorsaldo 1776 %s\n", kName[modus], art, qPrintable(saldo.toString()));
        ok = ok && art == (modus == 0 ? 2 : 1) && (!erster || *erster == saldo);
        erster = saldo;
        schliessen();
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int zeilen = 1000000;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--zeilen=")) zeilen = QByteArray(argv[i]).mid(9).toInt();
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    const QString quelle = bench::grossmandant(zeilen);
    for (int modus = 0; modus < 2; ++modus) g_datei[modus] = vorbereiten(quelle, modus);
    if (!gleich()) {
        std::printf("Die beiden Dateien stehen nicht in ihrer Art oder geben verschiedene Salden.\n");
        return 4;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
