// The totals-and-balances list and the business evaluation of the list window on the large
// client, against the query one would write by hand for SQLite that returns the same figures
// (checked equal before anything is timed): one over the month sums the client keeps beside the
// journal, which the lists read, and one over the journal; and the year's movements of the totals
// list against `ledger bal` on the same journal (where ledger is installed). Engine and hand query
// in turns, medians of at least five pairs.
//   bench/bench_listen [--zeilen=<n>] [--laeufe=<n>] [--ohne-ledger]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "core/mandant.h"
#include "core/programm.h"
#include "grossmandant.h"
#include "messen.h"
#include "listen/auswertung.h"
#include "listen/listenmodus.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "posting/kontensummen.h"

namespace {

constexpr int kKonten = 500;
QString konto(int i) { return QString::number(1000 + i * 10); }

// Soll, Haben per account; for the totals list also the balance brought forward.
struct Werte {
    // In results of the business evaluation the fields carry other figures: vor stays zero, soll
    // holds the value of 2020 and haben that of 2019.
    vb::Currency vor, soll, haben;
    // Exact comparison of all three amounts, without tolerance, so each source has to deliver
    // values already settled to whole cents or in Currency's own raw units.
    bool operator==(const Werte&) const = default;
};
using Ergebnis = std::map<QString, Werte>;


// Opens the recordset and evaluates it anew on each call, so a timed run covers the query as well
// as the evaluation. The map is keyed by account number, which makes the order of the list's rows
// irrelevant to the comparison.
Ergebnis susaEngine()
{
    const listen::ListenModus m = listen::listenModus(706);
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(listen::auswertungsAbfrage(m, {}, {}, false).sql, db::dbOpenDynaset,
                                                              db::dbReadOnly);
    // Year and months must cover the same span as the dates bound in susaHand and the month
    // strings in susaSummen, otherwise the check before the timing fails.
    const listen::Auswertung a = listen::susaErmitteln(rs, 2020, 1, 12, false);
    Ergebnis e;
    // Columns are taken by position: 0 is the account, 3 the balance brought forward, 4 debit, 5
    // credit. A change to the column order of the evaluation has to be followed here.
    for (const auto& z : a.zeilen)
        e[z[0].toString()] = {vb::CCur(z[3]), vb::CCur(z[4]), vb::CCur(z[5])};
    return e;
}

// The same pattern for the business evaluation, but the account number sits in column 1 here, with
// the evaluated year in column 3 and the year before in column 4.
Ergebnis bwaEngine()
{
    const listen::BwaAuswahl auswahl{0, false, true, false};
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
        listen::bwaStatement(listen::bwaBedingung(auswahl, {}, {}, {})), db::dbOpenDynaset, db::dbReadOnly);
    const listen::Auswertung a = listen::bwaErmitteln(rs, auswahl, 2020, 1, 12);
    Ergebnis e;
    for (const auto& z : a.zeilen) e[z[1].toString()] = {vb::Currency(), vb::CCur(z[3]), vb::CCur(z[4])};
    return e;
}

// A second, read-only connection to the client's file for the hand queries, independent of the
// engine's own. The caller closes it.
sqlite3* roh(const QString& datei)
{
    sqlite3* con = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &con, SQLITE_OPEN_READONLY, nullptr);
    db::sql::funktionenRegistrieren(con);
    // A negative cache_size counts KiB instead of pages: 65536 KiB are 64 MiB.
    sqlite3_exec(con, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    return con;
}

// Each journal row once per account it names: debit and credit of a date range.
const char* kBewegung =
    "SELECT Ausgangskonto AS kto, CASE WHEN EA THEN 0 ELSE Brutto END AS s, CASE WHEN EA THEN Brutto ELSE 0 END AS h"
    " FROM Journal WHERE Belegdatum BETWEEN ?1 AND ?2"
    " UNION ALL SELECT Gegenkonto, CASE WHEN EA THEN Netto ELSE 0 END, CASE WHEN EA THEN 0 ELSE Netto END"
    " FROM Journal WHERE Belegdatum BETWEEN ?1 AND ?2 AND Gegenkonto <> Ausgangskonto"
    " UNION ALL SELECT UStKonto, CASE WHEN EA THEN UStBetrag ELSE 0 END, CASE WHEN EA THEN 0 ELSE UStBetrag END"
    " FROM Journal WHERE Belegdatum BETWEEN ?1 AND ?2 AND UStKonto NOT IN (Ausgangskonto, Gegenkonto)";

// Sums of doubles carry binary remainders, which would break the exact comparison. Rounding to
// cents removes them: 0.30000000000000004 becomes 30 cents and then 0.30.
vb::Currency geld(sqlite3_stmt* st, int i) { return vb::Currency::fromDouble(std::round(sqlite3_column_double(st, i) * 100) / 100); }

// Computes the totals list from the journal itself. Starting from Konten with left joins keeps
// accounts without any movement, as zeros, while account numbers that only the journal knows drop
// out.
Ergebnis susaHand(sqlite3* con)
{
    // The movements list a booking under each of its accounts: with EA set, gross 119, net 100 and
    // tax 19 give credit 119 on Ausgangskonto, debit 100 on Gegenkonto and debit 19 on UStKonto.
    // UNION ALL matters, because a plain UNION would merge two equal bookings into one.
    const QByteArray sql = QByteArray("WITH b AS (") + kBewegung +
                           "), p AS (SELECT kto, SUM(s) AS s, SUM(h) AS h FROM b GROUP BY kto)"
                           " SELECT k.KontoNr, IFNULL(w.ABSoll, 0) - IFNULL(w.ABHaben, 0), IFNULL(p.s, 0), IFNULL(p.h, 0) FROM Konten k"
                           " LEFT JOIN p ON p.kto = k.KontoNr LEFT JOIN Kontenwerte w ON w.KontoNr = k.KontoNr AND w.Buchungsjahr = 2020";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(con));
        std::exit(1);
    }
    // The numbered parameters ?1 and ?2 recur in all three branches of the movements, so two binds
    // serve them all. Both ends of the range are included. SQLITE_STATIC is enough because the
    // literals outlive the statement.
    sqlite3_bind_text(st, 1, "2020-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2020-12-31", -1, SQLITE_STATIC);
    Ergebnis e;
    // The text pointer from SQLite holds only until the next step; fromUtf8 copies it into the key
    // in time.
    while (sqlite3_step(st) == SQLITE_ROW)
        e[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = {geld(st, 1), geld(st, 2), geld(st, 3)};
    sqlite3_finalize(st);
    return e;
}

// This year's and last year's value of every revenue and expense account, revenue as credit − debit.
Ergebnis bwaHand(sqlite3* con)
{
    // Uses the movements twice: as b for this year, and as a with the parameters renumbered to ?3
    // and ?4 for the year before. The sum is debit − credit, and the CASE turns its sign for kinds
    // other than A and V: a revenue account with debit 20 and credit 500 sums to −480 and is
    // reported as 480.
    const QByteArray sql = QByteArray("WITH b AS (") + kBewegung + "), a AS (" + QByteArray(kBewegung).replace("?1", "?3").replace("?2", "?4") +
                           "), p AS (SELECT kto, SUM(s - h) AS d FROM b GROUP BY kto), q AS (SELECT kto, SUM(s - h) AS d FROM a GROUP BY kto)"
                           " SELECT k.KontoNr, CASE WHEN k.Kontoart IN ('A', 'V') THEN 1 ELSE -1 END * IFNULL(p.d, 0),"
                           " CASE WHEN k.Kontoart IN ('A', 'V') THEN 1 ELSE -1 END * IFNULL(q.d, 0) FROM Konten k"
                           " LEFT JOIN p ON p.kto = k.KontoNr LEFT JOIN q ON q.kto = k.KontoNr WHERE k.Kontoart IN ('A', 'E', 'V', 'M')";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(con));
        std::exit(1);
    }
    sqlite3_bind_text(st, 1, "2020-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "2020-12-31", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, "2019-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, "2019-12-31", -1, SQLITE_STATIC);
    Ergebnis e;
    while (sqlite3_step(st) == SQLITE_ROW)
        e[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = {vb::Currency(), geld(st, 1), geld(st, 2)};
    sqlite3_finalize(st);
    return e;
}

// The same figures by hand from the month sums the client keeps beside the journal, as the
// lists read them: the fair baseline for the engine reading those sums.
Ergebnis susaSummen(sqlite3* con)
{
    // The months are text in the form YYYY-MM, so BETWEEN takes January to December inclusive. The
    // inner restriction to known accounts does not change the result, since the outer join would
    // drop the other groups anyway; it only spares summing them.
    const char* sql =
        "SELECT k.KontoNr, IFNULL(w.ABSoll, 0) - IFNULL(w.ABHaben, 0), IFNULL(p.s, 0), IFNULL(p.h, 0) FROM Konten k"
        " LEFT JOIN (SELECT Konto, sum(Soll) AS s, sum(Haben) AS h FROM torvala_abgeleitet_kontensummen"
        "  WHERE Konto IN (SELECT KontoNr FROM Konten) AND Monat BETWEEN '2020-01' AND '2020-12' GROUP BY Konto) p ON p.Konto = k.KontoNr"
        " LEFT JOIN Kontenwerte w ON w.KontoNr = k.KontoNr AND w.Buchungsjahr = 2020";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(con));
        std::exit(1);
    }
    Ergebnis e;
    // Debit and credit are read as integers in Currency's raw units and need no rounding. Only the
    // balance brought forward, which comes from Kontenwerte, passes through geld.
    while (sqlite3_step(st) == SQLITE_ROW)
        e[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = {
            geld(st, 1), vb::Currency::fromRaw(sqlite3_column_int64(st, 2)), vb::Currency::fromRaw(sqlite3_column_int64(st, 3))};
    sqlite3_finalize(st);
    return e;
}

// One grouped subquery per year over the month sums, with the sign rule of bwaHand. An account
// without sums in one of the years gets zero for that year.
Ergebnis bwaSummen(sqlite3* con)
{
    const char* sql =
        "SELECT k.KontoNr, CASE WHEN k.Kontoart IN ('A', 'V') THEN 1 ELSE -1 END * IFNULL(p.d, 0),"
        " CASE WHEN k.Kontoart IN ('A', 'V') THEN 1 ELSE -1 END * IFNULL(q.d, 0) FROM Konten k"
        " LEFT JOIN (SELECT Konto, sum(Soll - Haben) AS d FROM torvala_abgeleitet_kontensummen"
        "  WHERE Konto IN (SELECT KontoNr FROM Konten) AND Monat BETWEEN '2020-01' AND '2020-12' GROUP BY Konto) p ON p.Konto = k.KontoNr"
        " LEFT JOIN (SELECT Konto, sum(Soll - Haben) AS d FROM torvala_abgeleitet_kontensummen"
        "  WHERE Konto IN (SELECT KontoNr FROM Konten) AND Monat BETWEEN '2019-01' AND '2019-12' GROUP BY Konto) q ON q.Konto = k.KontoNr"
        " WHERE k.Kontoart IN ('A', 'E', 'V', 'M')";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(con));
        std::exit(1);
    }
    Ergebnis e;
    while (sqlite3_step(st) == SQLITE_ROW)
        e[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = {
            vb::Currency(), vb::Currency::fromRaw(sqlite3_column_int64(st, 1)), vb::Currency::fromRaw(sqlite3_column_int64(st, 2))};
    sqlite3_finalize(st);
    return e;
}

// Equality covers the accounts as well as their amounts. On a difference, both sizes and the first
// differing account go to stderr.
bool vergleichen(const Ergebnis& a, const Ergebnis& b, const char* was)
{
    if (a == b) return true;
    std::fprintf(stderr, "%s: verschieden (%zu / %zu Konten)\n", was, a.size(), b.size());
    // Walks only the accounts of a, in key order. An account found only in b therefore shows up
    // just in the two sizes, for example 499 / 500.
    for (const auto& [k, w] : a) {
        const auto it = b.find(k);
        if (it == b.end() || !(it->second == w)) {
            std::fprintf(stderr, "  erstes abweichendes Konto %s\n", qPrintable(k));
            break;
        }
    }
    return false;
}

// The journal of 2020 in ledger's text format; `ledger bal` then gives each account's movement.
QString ledgerExport(const QString& datei)
{
    const QString ziel = datei + QStringLiteral(".2020b.ledger");
    // An export already on disk is used as it is. After a change to the text written below, the
    // old file has to be deleted or the suffix changed for the change to take effect.
    if (QFile::exists(ziel)) return ziel;
    sqlite3* con = roh(datei);
    QFile f(ziel);
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    QTextStream out(&f);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(con,
                       "SELECT Belegdatum, LfdNr, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, UStBetrag, EA FROM Journal"
                       " WHERE Belegdatum BETWEEN '2020-01-01' AND '2020-12-31' ORDER BY LfdNr",
                       -1, &st, nullptr);
    auto betrag = [](double d) { return QString::number(d, 'f', 2); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        // In ledger a positive amount is a debit. With EA set, gross 119 and net 100 are written
        // as −119, +100 and +19; without it all signs turn.
        const double v = sqlite3_column_int(st, 8) ? -1 : 1;
        const double brutto = std::round(sqlite3_column_double(st, 5) * 100) / 100;
        const double netto = std::round(sqlite3_column_double(st, 6) * 100) / 100;
        out << text(0).left(10).replace(u'-', u'/') << " Buchung " << sqlite3_column_int(st, 1) << '\n';
        // ledger needs at least two blanks between account and amount, otherwise it reads the
        // amount as part of the account name.
        out << "    Konten:" << text(2) << "  " << betrag(v * brutto) << '\n';
        // An account named twice in a booking counts in its first role only, in the list as in
        // the engine's month values: the second line goes to an account outside the comparison.
        out << (text(3) == text(2) ? "    Ausgleich:" : "    Konten:") << text(3) << "  " << betrag(-v * netto) << '\n';
        // The tax is derived as gross − net so that the three lines sum to zero, which ledger
        // demands of every transaction.
        if (!text(4).isEmpty()) out << "    Konten:" << text(4) << "  " << betrag(-v * (brutto - netto)) << '\n';
        out << '\n';
    }
    sqlite3_finalize(st);
    sqlite3_close(con);
    return ziel;
}

std::map<QString, vb::Currency> ledgerBal(const QString& ledger, const QString& datei)
{
    QProcess p;
    // --flat prints full account names instead of an indented tree, so the prefix tested below is
    // there, and --no-total leaves out the closing sum. The tab separates name and amount.
    p.start(ledger, {QStringLiteral("-f"), datei, QStringLiteral("bal"), QStringLiteral("--flat"), QStringLiteral("--no-total"),
                     QStringLiteral("--balance-format"), QStringLiteral("%(account)\t%(display_total)\n")});
    // Waits without a time limit, so the measured time includes starting ledger and parsing the
    // journal.
    p.waitForFinished(-1);
    std::map<QString, vb::Currency> r;
    for (const QByteArray& zeile : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> t = zeile.split('\t');
        // Cuts the seven characters of the prefix: Konten:4400 becomes 4400. The Ausgleich
        // accounts and the empty piece after the last line break are skipped.
        if (t.size() == 2 && t[0].startsWith("Konten:")) r[QString::fromUtf8(t[0].mid(7))] = vb::Currency::fromDouble(t[1].toDouble());
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    posting::kontensummenAnmelden();   // as the program at its start
    bool ohneLedger = false;
    const bench::Aufruf aufruf = bench::aufrufLesen(argc, argv, 1000000, [&](const QByteArray& a) {
        if (a == "--ohne-ledger") ohneLedger = true;
    });
    const int zeilen = aufruf.zeilen, laeufe = aufruf.laeufe;
    std::printf("Großer Mandant mit %d Journalzeilen …\n", zeilen);
    // Brings the line out before the long preparation even when stdout is a pipe or a file.
    std::fflush(stdout);
    FesteListenSetzen();
    programm().Arbeitsbereich = &db::workspace();
    bench::Kopie kopie;
    kopie.endung = QStringLiteral(".listen.MDB");
    kopie.konten = kKonten;
    // With both kinds present, both signs of the business evaluation are exercised.
    kopie.kontoarten = QStringLiteral("EA");   // revenue and expense accounts in turn
    kopie.qxVerbindung = false;
    kopie.opKontoIndex = false;
    const QString datei = bench::kopieVorbereiten(bench::grossmandant(zeilen), kopie);
    bench::mandantOeffnen(datei);
    sqlite3* con = roh(datei);

    Ergebnis susa, bwa;
    // The engine's result is kept in susa because the comparison with ledger needs it again. The
    // month sums are checked only if the journal query already agreed.
    const bool gleichSusa = vergleichen(susa = susaEngine(), susaHand(con), "Summen- u. Saldenliste / Hand")
        && vergleichen(susa, susaSummen(con), "Summen- u. Saldenliste / Monatssummen von Hand");
    const bool gleichBwa = vergleichen(bwa = bwaEngine(), bwaHand(con), "BWA / Hand")
        && vergleichen(bwa, bwaSummen(con), "BWA / Monatssummen von Hand");
    // Times of queries with different results would say nothing, so a difference ends the run
    // here.
    if (!gleichSusa || !gleichBwa) return 4;
    // Engine and hand query in turns, medians of the pairs.
    const bench::Vergleich susaS = bench::imWechsel(laeufe, [] { susaEngine(); }, [con] { susaSummen(con); });
    bench::zeile("Summen- u. Saldenliste (706), 2020, gegen Monatssummen von Hand (Ziel ≤ 1,5)", susaS, "Engine", "Hand");
    const bench::Vergleich bwaS = bench::imWechsel(laeufe, [] { bwaEngine(); }, [con] { bwaSummen(con); });
    bench::zeile("BWA (705), 2020 und 2019, gegen Monatssummen von Hand (Ziel ≤ 1,5)", bwaS, "Engine", "Hand");
    const bench::Vergleich susaJ = bench::imWechsel(laeufe, [] { susaEngine(); }, [con] { susaHand(con); });
    bench::zeile("Summen- u. Saldenliste gegen das Journal von Hand", susaJ, "Engine", "Hand");
    const bench::Vergleich bwaJ = bench::imWechsel(laeufe, [] { bwaEngine(); }, [con] { bwaHand(con); });
    bench::zeile("BWA gegen das Journal von Hand", bwaJ, "Engine", "Hand");
    // The engine's median from the first series is reused for the ratio to ledger.
    const double susaMs = susaS.a.median();

    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (!ohneLedger && !ledger.isEmpty()) {
        // Exported outside the measured part, so writing the file does not count against ledger.
        const QString journal = ledgerExport(datei);
        std::map<QString, vb::Currency> ausLedger;
        const double ledgerMs = bench::wiederholt(laeufe, [&] { ausLedger = ledgerBal(ledger, journal); }).median();
        // ledger leaves out accounts that did not move
        std::map<QString, vb::Currency> bewegung;
        // Movement is debit − credit without the balance brought forward, which the export does
        // not contain. An account with 50 on both sides is left out too, as its total is zero.
        for (const auto& [k, w] : susa)
            if (w.soll - w.haben != vb::Currency()) bewegung[k] = w.soll - w.haben;
        // Must be settled before the loop: the subscript on ausLedger inserts missing accounts
        // with zero and so changes the map.
        const bool gleich = bewegung == ausLedger;
        for (const auto& [k, w] : bewegung)
            if (!gleich && ausLedger[k] != w) {
                std::fprintf(stderr, "  erstes abweichendes Konto %s: Engine %s, ledger %s\n", qPrintable(k), qPrintable(vb::CStr(QVariant::fromValue(w))),
                             qPrintable(vb::CStr(QVariant::fromValue(ausLedger[k]))));
                break;
            }
        // The ratio is ledger's time over the engine's: 10 ms against 250 ms gives 25.0. A
        // difference is marked in this line and leaves the exit code as it is.
        std::printf("gegen `ledger bal` (Median): Engine %.1f ms, ledger %.0f ms, Verhältnis ledger/Engine %.1f%s\n", susaMs, ledgerMs,
                    ledgerMs / susaMs, gleich ? "" : " – ERGEBNIS VERSCHIEDEN");
    } else if (!ohneLedger) {
        std::printf("ledger ist nicht installiert: Vergleich mit ledger übersprungen\n");
    }
    sqlite3_close(con);
    // Closed before the program's statics go.
    mandant().KontenwerteTabelle.Close();
    // Assigning an empty object releases the handle now instead of during static destruction; the
    // recordset goes before the database it was opened from.
    mandant().KontenwerteTabelle = db::Recordset();
    mandant().Hauptdatenbank.Close();
    mandant().Hauptdatenbank = db::Database();
    std::fflush(stdout);
    return gleichSusa && gleichBwa ? 0 : 1;
}
