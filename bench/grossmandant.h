#pragma once
// A large client file for the benchmarks: the journal of 500 accounts over 10 years.
#include <QString>

namespace bench {

// Creates (replaces) the file with `zeilen` journal rows; indexes as the client schema plus the
// covering index the sums use.
void grossmandantErzeugen(const QString& datei, int zeilen = 1000000, int konten = 500, int jahre = 10);

// The file in the build folder, made once.
QString grossmandant(int zeilen = 1000000);

} // namespace bench
