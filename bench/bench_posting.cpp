// The posting queries on a large client against plain SQLite computing the same sums:
// the account list with twelve monthly debit and credit columns, and the balance of every
// account. Each is measured on a copy of the large client without and with the journal's
// account indexes; the ratios are printed at the end.
//   bench/bench_posting [--zeilen=<n>]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "grossmandant.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "posting/kontenliste.h"
#include "posting/kontosaldo.h"

namespace {

constexpr int kKonten = 500;

// The journal indexes the sums per account and period call for.
const char* kIndizes[] = {
    "CREATE INDEX Ausgangskonto ON Journal (Ausgangskonto, Belegdatum)",
    "CREATE INDEX Gegenkonto ON Journal (Gegenkonto, Belegdatum)",
    "CREATE INDEX UStKonto ON Journal (UStKonto, Belegdatum)",
    "CREATE INDEX OPKontoNr ON Journal (OPKontoNr, Belegdatum)",
};

QString g_datei[2];   // [0] the client's indexes only, [1] with the account indexes

QString konto(int i) { return QString::number(1000 + i * 10); }

// A copy of the large client with the chart of accounts and the opening balances of 2020.
QString vorbereiten(const QString& quelle, bool mitIndizes)
{
    const QString datei = quelle + (mitIndizes ? QStringLiteral(".idx.MDB") : QStringLiteral(".ohne.MDB"));
    if (QFile::exists(datei)) return datei;
    QFile::remove(datei + QStringLiteral("-wal"));
    QFile::remove(datei + QStringLiteral("-shm"));
    QFile::copy(quelle, datei);
    db::Database d = db::workspace().OpenDatabase(datei);
    // The engine benchmark's own covering index would hide what the client's indexes give.
    sqlite3_exec(d.sqliteHandle(), "DROP INDEX IF EXISTS \"Journal.KontoSummen\"; DROP INDEX IF EXISTS KontoSummen", nullptr,
                 nullptr, nullptr);
    d.Execute("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(50), Kontoart TEXT(1), AutomatikUSt TEXT(10), "
              "UStProzent DOUBLE, QXVerbindung BIT, Ausblenden BIT, Saldierung BIT, MitNullSaldo BIT)");
    d.Execute("CREATE UNIQUE INDEX PrimaryKey ON Konten (KontoNr) WITH PRIMARY");
    d.Execute("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY, "
              "ManuellerABWert BIT, Planzahl TEXT(255))");
    d.Execute("CREATE UNIQUE INDEX Buchen ON Kontenwerte (KontoNr, Buchungsjahr) WITH PRIMARY");
    db::workspace().BeginTrans();
    for (int i = 0; i < kKonten; ++i) {
        d.Execute(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('%1', 'Konto %1', 'B')").arg(konto(i)));
        if (i % 2 == 0)
            d.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('%1', 2020, %2, 0)")
                          .arg(konto(i))
                          .arg(i * 3));
    }
    d.Execute("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1776', 'Umsatzsteuer', 'M')");
    db::workspace().CommitTrans();
    if (mitIndizes)
        for (const char* sql : kIndizes) d.Execute(QString::fromLatin1(sql));
    sqlite3_exec(d.sqliteHandle(), "ANALYZE", nullptr, nullptr, nullptr);
    d.Close();
    return datei;
}

void mandantOeffnen(const QString& datei)
{
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(datei);
    m.KontenwerteTabelle = m.Hauptdatenbank.OpenRecordset(QStringLiteral("Kontenwerte"), db::dbOpenTable);
    m.KontenwerteTabelle.setIndex(QStringLiteral("Buchen"));
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
}

void mandantSchliessen()
{
    auto& m = mandant();
    m.KontenwerteTabelle.Close();
    m.KontenwerteTabelle = db::Recordset();
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
}

void BM_KontenListeSQL(benchmark::State& s)
{
    mandantOeffnen(g_datei[s.range(0)]);
    for (auto _ : s) {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(KontenListeSQL(2020, QString(), false, true), db::dbOpenSnapshot);
        vb::Currency summe;
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n)
            for (int m = 1; m <= 12; ++m) summe = summe + vb::CCur(vb::Nz(rs(QStringLiteral("Monat%1Soll").arg(m, 2, 10, QLatin1Char('0'))).Value(), 0));
        benchmark::DoNotOptimize(summe);
        s.counters["Konten"] = n;
    }
    mandantSchliessen();
}

void BM_KontoSaldoErmitteln(benchmark::State& s)
{
    mandantOeffnen(g_datei[s.range(0)]);
    for (auto _ : s) {
        vb::Currency gesamt;
        for (int i = 0; i < kKonten; ++i) {
            const QString k = konto(i);
            vb::Currency as, ah, vs, vh, so, ha;
            KontoSaldoErmitteln(k, QDate(2020, 7, 1), QDate(2020, 12, 31), as, ah, vs, vh, so, ha, false,
                                QStringLiteral("('%1' IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(k),
                                QStringLiteral("Belegdatum BETWEEN #07-01-2020# AND #12-31-2020#"), false, 0);
            gesamt = gesamt + as - ah + vs - vh + so - ha;
        }
        benchmark::DoNotOptimize(gesamt);
    }
    mandantSchliessen();
}

sqlite3* roh(const QString& datei)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);   // the columns' collation
    return con;
}

// The same monthly sums, the way one would write them for SQLite: every row once per account
// column, grouped by account and month.
void BM_KontenListeSqlite(benchmark::State& s)
{
    sqlite3* con = roh(g_datei[s.range(0)]);
    const char* sql =
        "SELECT k, m, SUM(soll), SUM(haben) FROM ("
        " SELECT Ausgangskonto AS k, substr(Belegdatum, 6, 2) AS m, CASE WHEN EA THEN 0 ELSE Brutto END AS soll,"
        "  CASE WHEN EA THEN Brutto ELSE 0 END AS haben FROM Journal WHERE Belegdatum BETWEEN '2020-01-01' AND '2020-12-31'"
        " UNION ALL SELECT Gegenkonto, substr(Belegdatum, 6, 2), CASE WHEN EA THEN Netto ELSE 0 END,"
        "  CASE WHEN EA THEN 0 ELSE Netto END FROM Journal WHERE Belegdatum BETWEEN '2020-01-01' AND '2020-12-31' AND Gegenkonto <> Ausgangskonto"
        " UNION ALL SELECT UStKonto, substr(Belegdatum, 6, 2), CASE WHEN EA THEN UStBetrag ELSE 0 END,"
        "  CASE WHEN EA THEN 0 ELSE UStBetrag END FROM Journal WHERE Belegdatum BETWEEN '2020-01-01' AND '2020-12-31'"
        "  AND UStKonto <> '' AND UStKonto NOT IN (Ausgangskonto, Gegenkonto))"
        " WHERE k IN (SELECT KontoNr FROM Konten) GROUP BY k, m";
    for (auto _ : s) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(con, sql, -1, &st, nullptr);
        double summe = 0;
        while (sqlite3_step(st) == SQLITE_ROW) summe += sqlite3_column_double(st, 2);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(summe);
    }
    sqlite3_close(con);
}

// The balance of every account with two bound statements per account.
void BM_KontoSaldoSqlite(benchmark::State& s)
{
    sqlite3* con = roh(g_datei[s.range(0)]);
    const char* summe =
        "SELECT SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Brutto END"
        " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN Netto ELSE 0 END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN UStBetrag ELSE 0 END END),"
        " SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN Brutto ELSE 0 END"
        " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Netto END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN 0 ELSE UStBetrag END END)"
        " FROM Journal WHERE (Ausgangskonto = ?1 OR Gegenkonto = ?1 OR UStKonto = ?1) AND Belegdatum BETWEEN ?2 AND ?3";
    sqlite3_stmt* ab = nullptr;
    sqlite3_prepare_v2(con, "SELECT ABSoll, ABHaben FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = 2020", -1, &ab, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con, summe, -1, &st, nullptr);
    auto lauf = [&](const QByteArray& k, const char* von, const char* bis) {
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, von, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, bis, -1, SQLITE_STATIC);
        double r = 0;
        if (sqlite3_step(st) == SQLITE_ROW) r = sqlite3_column_double(st, 0) - sqlite3_column_double(st, 1);
        sqlite3_reset(st);
        return r;
    };
    for (auto _ : s) {
        double gesamt = 0;
        for (int i = 0; i < kKonten; ++i) {
            const QByteArray k = konto(i).toUtf8();
            sqlite3_bind_text(ab, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(ab) == SQLITE_ROW) gesamt += sqlite3_column_double(ab, 0) - sqlite3_column_double(ab, 1);
            sqlite3_reset(ab);
            gesamt += lauf(k, "2020-01-01", "2020-06-30");
            gesamt += lauf(k, "2020-07-01", "2020-12-31");
        }
        benchmark::DoNotOptimize(gesamt);
    }
    sqlite3_finalize(st);
    sqlite3_finalize(ab);
    sqlite3_close(con);
}

BENCHMARK(BM_KontenListeSQL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KontenListeSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KontoSaldoErmitteln)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KontoSaldoSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

class Berichter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> zeiten;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find("/iterations"));
            zeiten[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int zeilen = 1000000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a.startsWith("--zeilen=")) zeilen = a.mid(9).toInt();
    }
    std::printf("Großer Mandant mit %d Journalzeilen …\n", zeilen);
    std::fflush(stdout);
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    const QString quelle = bench::grossmandant(zeilen);
    g_datei[0] = vorbereiten(quelle, false);
    g_datei[1] = vorbereiten(quelle, true);

    benchmark::Initialize(&argc, argv);
    Berichter b;
    benchmark::RunSpecifiedBenchmarks(&b);
    auto verhaeltnis = [&](const char* was, const char* engine, const char* sqlite) {
        for (int i : {0, 1}) {
            const double e = b.zeiten[std::string(engine) + "/" + std::to_string(i)];
            const double q = b.zeiten[std::string(sqlite) + "/" + std::to_string(i)];
            if (e > 0 && q > 0)
                std::printf("%s %s Kontenindizes: Engine / SQLite = %.2f (%.0f ms / %.0f ms)\n", was, i ? "mit " : "ohne",
                            e / q, e, q);
        }
    };
    std::printf("\n");
    verhaeltnis("KontenListeSQL mit Monatsspalten,", "BM_KontenListeSQL", "BM_KontenListeSqlite");
    verhaeltnis("KontoSaldoErmitteln für jedes Konto,", "BM_KontoSaldoErmitteln", "BM_KontoSaldoSqlite");
    return 0;
}
