// grossmandant <datei> [zeilen]: writes a large client file for the benchmarks.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "grossmandant.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "grossmandant <datei> [zeilen]\n");
        return 2;
    }
    bench::grossmandantErzeugen(a[1], a.size() > 2 ? a[2].toInt() : 1000000);
    return 0;
}
