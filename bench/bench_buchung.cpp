// Balances beside the booking being typed: both accounts, as every keystroke in an amount
// recomputes them. Goal: under 20 ms per keystroke on the large client.
#include "grossmandant.h"
#include "buchung/salden.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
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

// By hand on the journal: the opening value and one bound statement over the year up to the
// booking's day, the date inside each account condition; `ohne` leaves a stored booking out.
class VorsaldoHand {
public:
    explicit VorsaldoHand(sqlite3* con) : m_con(con)
    {
        sqlite3_prepare_v2(con, "SELECT ABSoll - ABHaben FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = 2020", -1, &m_ab, nullptr);
        sqlite3_prepare_v2(
            con,
            "SELECT SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Brutto END"
            " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN Netto ELSE 0 END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN UStBetrag ELSE 0 END END)"
            " - SUM(CASE WHEN Ausgangskonto = ?1 THEN CASE WHEN EA THEN Brutto ELSE 0 END"
            " WHEN Gegenkonto = ?1 THEN CASE WHEN EA THEN 0 ELSE Netto END WHEN UStKonto = ?1 THEN CASE WHEN EA THEN 0 ELSE UStBetrag END END)"
            " FROM Journal WHERE ((Ausgangskonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3) OR (Gegenkonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)"
            " OR (UStKonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3)) AND LfdNr <> ?4",
            -1, &m_summe, nullptr);
        if (!m_ab || !m_summe) std::printf("Abfrage von Hand: %s\n", sqlite3_errmsg(con));
    }
    ~VorsaldoHand()
    {
        sqlite3_finalize(m_ab);
        sqlite3_finalize(m_summe);
    }
    vb::Currency operator()(const QString& konto, const QDate& bis, qint32 ohne = 0)
    {
        const QByteArray k = konto.toUtf8(), a = QByteArrayLiteral("2020-01-01"), b = bis.toString(Qt::ISODate).toUtf8();
        vb::Currency r;
        sqlite3_bind_text(m_ab, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(m_ab) == SQLITE_ROW) r = vb::Currency::fromDouble(sqlite3_column_double(m_ab, 0));
        sqlite3_reset(m_ab);
        sqlite3_bind_text(m_summe, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_summe, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_summe, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_summe, 4, ohne);
        if (sqlite3_step(m_summe) == SQLITE_ROW) r = r + vb::Currency::fromDouble(sqlite3_column_double(m_summe, 0));
        sqlite3_reset(m_summe);
        return r;
    }
    // A booking of the account stored in an earlier month than `vor`.
    qint32 frueheBuchung(const QString& konto, const QDate& vor)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_con, "SELECT LfdNr FROM Journal WHERE (Ausgangskonto = ?1 OR UStKonto = ?1) AND Belegdatum BETWEEN '2020-01-01' AND ?2 LIMIT 1", -1,
                           &st, nullptr);
        const QByteArray k = konto.toUtf8(), b = vor.addMonths(-2).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const qint32 nr = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return nr;
    }

private:
    sqlite3* m_con;
    sqlite3_stmt* m_ab = nullptr;
    sqlite3_stmt* m_summe = nullptr;
};

vb::Currency vorsaldo(const buchung::Kontosalden& k) { return k.soll[0] - k.haben[0]; }

// The first keystroke after an account change, by hand on the journal.
void BM_SaldenHand(benchmark::State& s)
{
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(g_datei).constData(), &con);
    db::sql::funktionenRegistrieren(con);   // the columns' collation
    {
        VorsaldoHand hand(con);
        const BuchungsSatz b = buchung();
        for (auto _ : s) {
            benchmark::DoNotOptimize(hand(b.Ausgangskonto.toString(), b.Belegdatum));
            benchmark::DoNotOptimize(hand(b.Gegenkonto.toString(), b.Belegdatum));
        }
    }
    sqlite3_close(con);
}
BENCHMARK(BM_SaldenHand)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The balances before the booking, new and stored in an earlier month, against the hand query.
bool ergebnisseGleich()
{
    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(g_datei);
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
    sqlite3* con = nullptr;
    sqlite3_open(QFile::encodeName(g_datei).constData(), &con);
    db::sql::funktionenRegistrieren(con);   // the columns' collation
    bool gleich = true;
    {
        VorsaldoHand hand(con);
        BuchungsSatz b = buchung();
        const qint32 frueh = hand.frueheBuchung(b.Ausgangskonto.toString(), b.Belegdatum);
        for (qint32 lfd : {0, frueh}) {
            b.LfdNr = lfd;
            for (const QString& konto : {b.Ausgangskonto.toString(), b.Gegenkonto.toString()}) {
                buchung::Saldenspeicher speicher;
                const vb::Currency engine = vorsaldo(speicher.fuer(konto, b)), vonHand = hand(konto, b.Belegdatum, lfd);
                std::printf("Vorsaldo %s (LfdNr %d): %s, von Hand %s\n", qPrintable(konto), lfd, qPrintable(engine.toString()),
                            qPrintable(vonHand.toString()));
                gleich = gleich && engine == vonHand;
            }
        }
        gleich = gleich && frueh > 0;
    }
    sqlite3_close(con);
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
    return gleich;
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
    g_datei = vorbereiten(bench::grossmandant(zeilen));
    if (!ergebnisseGleich()) {
        std::printf("Die Salden weichen von der Rechnung von Hand ab.\n");
        return 4;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Ziel: Salden beider Konten je Tastendruck unter 20 ms (Arg 1 jeder, Arg 0 der erste nach einem Kontowechsel)\n");
    return 0;
}
