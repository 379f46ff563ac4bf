#pragma once
// A large client file for the benchmarks: the journal of 500 accounts over 10 years.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct sqlite3;

namespace bench {

// Creates (replaces) the file with `zeilen` journal rows; indexes as the client schema plus the
// covering index the sums use.
void grossmandantErzeugen(const QString& datei, int zeilen = 1000000, int konten = 500, int jahre = 10);

// The file in the build folder, made once.
QString grossmandant(int zeilen = 1000000);

// What a benchmark adds to its copy of the large client.
struct Kopie {
    QString endung;              // appended to the large client's file name
    int konten = 0;              // chart accounts 1000, 1010, …; every even one opens 2020 with a debit of 3 × its index
    QString kontoarten = QStringLiteral("B");   // Kontoart of chart account i: kontoarten[i % size]
    std::optional<bool> qxVerbindung;           // QXVerbindung of every account; the field's default when unset
    double ustEroeffnungHaben = 0;              // opening credit 2020 of the VAT account 1776; no row when 0
    bool opKontoIndex = true;    // the client's index on OPKontoNr besides the three account indexes
    bool ohneSummenIndex = false;   // drops the covering index of grossmandantErzeugen
};

// A copy of the large client `quelle` with the chart of accounts (Konten, Kontenwerte: the client
// schema's tables), the VAT account 1776, the client's journal indexes and fresh statistics; made
// once per ending. The derived tables whose builders were announced (db::abgeleitetesAnmelden)
// are built as the client's open builds them.
QString kopieVorbereiten(const QString& quelle, const Kopie& art);

// Adds the tables and indexes of the client schema (data/schema.sql) that the file lacks, as the
// large client brings the journal and the chart only.
void schemaErgaenzen(const QString& datei);

// The arguments the benchmarks of the large client share: --zeilen=<n> (journal rows, `zeilen`
// unless given) and --laeufe=<n> (counted runs, five at the least). `eigene` sees every argument,
// for the program's own.
struct Aufruf {
    int zeilen = 1000000;
    int laeufe = 5;
};
Aufruf aufrufLesen(int argc, char** argv, int zeilen = 1000000,
                   const std::function<void(const QByteArray&)>& eigene = {});

// Opens the file as the active client, calendar year 2020, with the month sums table on its
// booking index; `mitMmap` maps the file for reading.
void mandantOeffnen(const QString& datei, bool mitMmap = false);
void mandantSchliessen();

// Runs `lauf` on the connection and prints every statement it hands SQLite, with SQLite's plan.
void plaeneZeigen(sqlite3* con, const std::function<void()>& lauf);

} // namespace bench
