// Balances beside the booking being typed, on the large client with the client's indexes and the
// month sums it keeps beside the journal. A keystroke in an account field asks for the balance of
// the account typed so far (the amount's keystrokes reuse the balance read for the account and
// date); timed: the balance of an ordinary account and of the VAT account 1776 (a third of all
// rows) against the best hand query (opening value, month sums, the booking month's rows) on the
// same file, in turns, each result checked equal first; and the keystrokes typing an account
// number as the booking window handles them. Goals: under 20 ms per keystroke, at most twice the
// hand query.
//   bench/bench_buchung [--zeilen=<n>] [--laeufe=<n>] [--konto=<nr>]
#include "buchung/salden.h"
#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "grossmandant.h"
#include "handsaldo.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "posting/kontensummen.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kWiederholungen = 200;   // balances per timed run

BuchungsSatz satz(const QString& konto, const QDate& tag, qint32 lfdNr = 0)
{
    BuchungsSatz b;
    b.LfdNr = lfdNr;
    b.Belegdatum = tag;
    b.Ausgangskonto = konto;
    b.Gegenkonto = QStringLiteral("1000");
    b.Brutto = vb::Currency::fromInt(119);
    b.Netto = vb::Currency::fromInt(100);
    b.UStBetrag = vb::Currency::fromInt(19);
    return b;
}

vb::Currency vorsaldo(const buchung::Kontosalden& k) { return k.soll[0] - k.haben[0]; }

// A booking of the account stored in the month of `tag`, before it.
qint32 gespeicherteBuchung(sqlite3* con, const QString& konto, const QDate& tag)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con, "SELECT LfdNr FROM Journal WHERE Ausgangskonto = ?1 AND Belegdatum BETWEEN ?2 AND ?3 LIMIT 1", -1, &st,
                       nullptr);
    const QByteArray k = konto.toUtf8(), a = QDate(tag.year(), tag.month(), 1).toString(Qt::ISODate).toUtf8(),
                     b = tag.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    const qint32 nr = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return nr;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    QString nurKonto;   // time only this account's balance (for a profiler)
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 1000000, [&](const QByteArray& a) {
        if (a.startsWith("--konto=")) nurKonto = QString::fromUtf8(a.mid(8));
    });
    const int zeilen = aufruf.zeilen, laeufe = aufruf.laeufe;
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    bench::Kopie art;
    art.endung = QStringLiteral(".buchung");
    art.konten = 500;
    art.ustEroeffnungHaben = 500;
    const QString datei = bench::kopieVorbereiten(bench::grossmandant(zeilen), art);

    auto& m = mandant();
    m.Hauptdatenbank = db::workspace().OpenDatabase(datei);
    m.AktuellesBuchungsjahr = 2020;
    m.GeschaeftsjahrAbweichend = false;
    m.GeschaeftsjahrStartmonat = 1;
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);   // the columns' collation and the amount function
    sqlite3_exec(con, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);   // as the engine's connections
    int fehler = 0;
    {
        bench::HandSaldo hand(con);
        // Equal first: a new booking and one stored in the booking's month, in January (no month
        // before) and December (eleven months of sums).
        for (const QString& konto : {QStringLiteral("4000"), QStringLiteral("1776")})
            for (const QDate& tag : {QDate(2020, 1, 20), QDate(2020, 12, 15)})
                for (const qint32 lfd : {qint32(0), gespeicherteBuchung(con, konto, tag)}) {
                    const vb::Currency engine = vorsaldo(buchung::kontosaldenErmitteln(konto, satz(konto, tag, lfd)));
                    const vb::Currency vonHand = hand(konto, tag, lfd);
                    if (engine != vonHand) {
                        std::printf("Vorsaldo %s am %s (LfdNr %d): %s, von Hand %s\n", qPrintable(konto),
                                    qPrintable(tag.toString(Qt::ISODate)), lfd, qPrintable(engine.toString()),
                                    qPrintable(vonHand.toString()));
                        ++fehler;
                    }
                }
        if (fehler) return 4;

        for (const QString& konto : {QStringLiteral("4000"), QStringLiteral("1776")}) {
            if (!nurKonto.isEmpty() && konto != nurKonto) continue;
            const BuchungsSatz b = satz(konto, QDate(2020, 12, 15));
            const bench::Vergleich v = bench::imWechsel(
                laeufe,
                [&] {
                    for (int i = 0; i < kWiederholungen; ++i) benchmark::DoNotOptimize(buchung::kontosaldenErmitteln(konto, b));
                },
                [&] {
                    for (int i = 0; i < kWiederholungen; ++i) benchmark::DoNotOptimize(hand(konto, b.Belegdatum));
                });
            const QByteArray was = QStringLiteral("Vorsaldo %1 am 15.12.2020 (ms für %2 Salden, Ziel ≤ 2 × von Hand)")
                                       .arg(konto)
                                       .arg(kWiederholungen)
                                       .toUtf8();
            bench::zeile(was.constData(), v, "Programm", "von Hand");
        }
    }

    // Typing "4000" into the Ausgangskonto field, the Gegenkonto 1000 standing: every keystroke
    // asks for a new account's balance, as the window's balance table does it.
    {
        bench::Reihe r;
        const QStringList getippt = {QStringLiteral("4"), QStringLiteral("40"), QStringLiteral("400"), QStringLiteral("4000")};
        for (int lauf = 0; lauf <= laeufe; ++lauf) {
            buchung::Saldenspeicher speicher;
            BuchungsSatz b = satz(QString(), QDate(2020, 12, 15));
            benchmark::DoNotOptimize(speicher.fuer(QStringLiteral("1000"), b));
            std::vector<double> je;
            for (const QString& k : getippt) {
                b.Ausgangskonto = k;
                const bench::Zeit t = bench::messen([&] {
                    benchmark::DoNotOptimize(speicher.fuer(k, b));
                    benchmark::DoNotOptimize(speicher.fuer(QStringLiteral("1000"), b));
                });
                if (lauf > 0) r.add(t);
            }
        }
        bench::zeile("ein Tastendruck im Kontofeld (Ziel unter 20 ms)", r);
    }
    sqlite3_close(con);
    m.Hauptdatenbank.Close();
    m.Hauptdatenbank = db::Database();
    return 0;
}
