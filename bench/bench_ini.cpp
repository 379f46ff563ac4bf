// Lookups in a settings file that holds one 100 MB value among ordinary keys: the file is parsed
// once, so a lookup after the first costs a check of the file's state, not a read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "platform/ini/profil.h"

namespace {

QString g_datei;

void BM_LesenUnveraendert(benchmark::State& s)
{
    for (auto _ : s) benchmark::DoNotOptimize(ini::lesen(g_datei, QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString()));
}

void BM_LesenNachSchreiben(benchmark::State& s)
{
    int i = 0;
    for (auto _ : s) {
        ini::schreiben(g_datei, QStringLiteral("FensterStatus"), QStringLiteral("Top"), QString::number(++i));
        benchmark::DoNotOptimize(ini::lesen(g_datei, QStringLiteral("FensterStatus"), QStringLiteral("Width"), QString()));
    }
}

BENCHMARK(BM_LesenUnveraendert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LesenNachSchreiben)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir ordner;
    g_datei = QDir(ordner.path()).filePath(QStringLiteral("TORVALA.INI"));
    {
        QFile f(g_datei);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("[AlleMandanten]\r\nSchriftart=Tahoma\r\nLang=");
        f.write(QByteArray(100 * 1024 * 1024, 'x'));
        f.write("\r\n[FensterStatus]\r\nState=0\r\nTop=0\r\nWidth=9000\r\n");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
