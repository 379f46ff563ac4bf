// A grid over a dynaset of 500 000 journal rows of the generated large client, in both orders the
// program shows the journal in: the journal list's (Belegdatum, LfdNr) and the booking window's
// (LfdNr). The grid fits its columns to what it shows as the windows have it, measuring every row
// read. Times the grid's first rows drawn and the end reached (Ctrl+End), against plain SQLite
// reading the same rows: the first page of whole rows, and for the end every row's key in order
// plus the last page of whole rows; then the grid as the booking window opens its journal, the
// recordset read to its end first and every row's figures measured, against the same keys and
// last page plus every row's amounts read by hand. Each baseline's rows are checked equal to the
// grid's first. Program and baseline run in turns; medians of the runs (goal: end under 1 s,
// first rows under 50 ms). Walking the list with Down and Page Down, each row reached current and
// the grid drawn after every key, is timed on its own (no baseline).
//   bench/bench_grid [--laeufe=<n>] [--nur-ganz] [--nur-pfeil]
//   --nur-ganz opens the grid read whole once per order and times nothing else (for a profiler);
//   --nur-pfeil walks 500 rows with Down once per order, each drawn, the same way.
#include "grossmandant.h"
#include "messen.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kZeilen = 500000;
constexpr int kSeite = 64;   // the rows the grid's source reads at a time

double rssMB()
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0) return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

// Every visible cell drawn once.
void zeichnen(ui::TDBGrid& g)
{
    g.ansicht()->viewport()->repaint();
    QApplication::processEvents();
}

// The running program has drawn windows before: fonts and styles are loaded once, not per grid.
void aufwaermen()
{
    ui::XArrayDB a;
    a.ReDim(1, 3, 0, 2);
    a.setValue(1, 0, QStringLiteral("Text"));
    ui::TDBGrid g;
    g.setArray(&a);
    g.show();
    zeichnen(g);
}

struct Reihenfolge {
    const char* name;
    const char* order;   // ORDER BY of the query
};

// What tells a row from the others: its number and its text.
using Zeile = std::pair<qint64, QString>;

Zeile sqliteZeile(sqlite3_stmt* st)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    return {sqlite3_column_int64(st, 0), t ? QString::fromUtf8(t) : QString()};
}

// The baseline: the same rows as the grid reads, by hand.
class Hand {
public:
    Hand(const QString& datei, const Reihenfolge& r) : m_order(r.order)
    {
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &m_con, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Hand() { sqlite3_close(m_con); }

    // The first page of whole rows.
    std::vector<Zeile> erste()
    {
        std::vector<Zeile> zeilen;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_con, ("SELECT * FROM Journal ORDER BY " + m_order + " LIMIT " + std::to_string(kSeite)).c_str(), -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) zeilen.push_back(sqliteZeile(st));
        sqlite3_finalize(st);
        return zeilen;
    }

    // Every row's amounts in order, as a window measuring its figures reads them.
    double betraege()
    {
        double groesste = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_con, ("SELECT Belegdatum, Brutto, Netto, UStBetrag FROM Journal ORDER BY " + m_order).c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 1; k < 4; ++k) groesste = std::max(groesste, std::abs(sqlite3_column_double(st, k)));
        sqlite3_finalize(st);
        return groesste;
    }

    // Every key in order, then the last page of whole rows by key.
    std::vector<Zeile> ende(size_t* anzahl)
    {
        std::vector<qint64> schluessel;
        schluessel.reserve(kZeilen);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_con, ("SELECT rowid FROM Journal ORDER BY " + m_order).c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) schluessel.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        *anzahl = schluessel.size();
        std::vector<Zeile> zeilen;
        sqlite3_prepare_v2(m_con, "SELECT * FROM Journal WHERE rowid = ?1", -1, &st, nullptr);
        for (size_t i = schluessel.size() >= kSeite ? schluessel.size() - kSeite : 0; i < schluessel.size(); ++i) {
            sqlite3_bind_int64(st, 1, schluessel[i]);
            if (sqlite3_step(st) == SQLITE_ROW) zeilen.push_back(sqliteZeile(st));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return zeilen;
    }

private:
    sqlite3* m_con = nullptr;
    std::string m_order;
};

// The grid over the dynaset, fitted to its rows, shown and drawn. The client's database is open
// already, as it is while the program shows any of its windows. `ganz`: the recordset read to its
// end first, as the list and booking windows read theirs, so that every row is measured.
struct Gitter {
    db::Recordset rs;
    std::unique_ptr<ui::TDBGrid> g;
    Gitter(db::Database& d, const Reihenfolge& r, bool ganz = false)
    {
        rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Journal ORDER BY %1").arg(QLatin1String(r.order)), db::dbOpenDynaset);
        g = std::make_unique<ui::TDBGrid>();
        g->resize(1000, 700);
        g->setDatenquelle(std::make_shared<ui::RecordsetQuelle>(rs));
        // The columns the journal lists show.
        static const QStringList gezeigt = {QStringLiteral("Belegdatum"), QStringLiteral("Belegnummer"), QStringLiteral("OPKontoNr"),
                                            QStringLiteral("OPHausVorgang"), QStringLiteral("Buchungstext"), QStringLiteral("Ausgangskonto"),
                                            QStringLiteral("Brutto"), QStringLiteral("Gegenkonto"), QStringLiteral("Netto")};
        for (int i = 0; i < g->spaltenAnzahl(); ++i) g->spalte(i)->setVisible(gezeigt.contains(g->spalte(i)->DataField(), Qt::CaseInsensitive));
        if (ganz) {
            rs.MoveLast();
            rs.MoveFirst();
        }
        g->nachInhaltEinpassen(300);
        g->show();
        zeichnen(*g);
    }
    ~Gitter()
    {
        g.reset();
        rs.Close();
    }
    // The grid's row `nr`: LfdNr and Buchungstext as it shows them.
    Zeile zeile(qint64 nr)
    {
        auto* q = dynamic_cast<ui::RecordsetQuelle*>(g->datenquelle().get());
        return {q->wert(nr, 0).toLongLong(), q->wert(nr, 3).toString()};
    }
};

// `schritte` strokes of `taste` to the grid, the grid drawn after each. Kept a function of its
// own so that a profiler can count it alone (valgrind --toggle-collect='*pfeilAb*').
[[gnu::noinline]] void pfeilAb(Gitter& gitter, Qt::Key taste, int schritte)
{
    for (int k = 0; k < schritte; ++k) {
        QTest::keyClick(gitter.g->ansicht(), taste);
        zeichnen(*gitter.g);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int laeufe = 5;
    bool profil = false, pfeil = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--laeufe=")) laeufe = std::max(5, QByteArray(argv[i]).mid(9).toInt());
        profil = profil || QByteArray(argv[i]) == "--nur-ganz";
        pfeil = pfeil || QByteArray(argv[i]) == "--nur-pfeil";
    }
    const QString datei = bench::grossmandant(kZeilen);
    aufwaermen();
    const Reihenfolge reihenfolgen[] = {{"Journalliste (Belegdatum, LfdNr)", "Belegdatum, LfdNr"},
                                        {"Buchungsmaske (LfdNr)", "LfdNr"}};
    int fehler = 0;
    db::Database d = db::workspace().OpenDatabase(datei);
    if (profil) {
        // For a profiler: the grid as the booking window opens it, once per order, nothing else.
        for (const Reihenfolge& r : reihenfolgen) {
            const bench::Zeit t = bench::messen([&] { Gitter gitter(d, r, true); });
            std::printf("%s: ganz gelesen, jede Zeile gemessen: %.1f ms\n", r.name, t.wand);
        }
        d.Close();
        return 0;
    }
    if (pfeil) {
        for (const Reihenfolge& r : reihenfolgen) {
            Gitter gitter(d, r);
            gitter.g->ansicht()->setFocus();
            const bench::Zeit t = bench::messen([&] { pfeilAb(gitter, Qt::Key_Down, 500); });
            std::printf("%s: 500 Zeilen mit Pfeil ab, jede gezeichnet: %.1f ms\n", r.name, t.wand);
        }
        d.Close();
        return 0;
    }
    for (const Reihenfolge& r : reihenfolgen) {
        Hand hand(datei, r);
        // Equal rows first: the first page and the last page, and the number of rows.
        {
            Gitter gitter(d, r);
            const std::vector<Zeile> erste = hand.erste();
            for (size_t i = 0; i < erste.size(); ++i)
                if (gitter.zeile(qint64(i)) != erste[i]) {
                    std::printf("%s: Zeile %zu weicht ab\n", r.name, i);
                    ++fehler;
                }
            gitter.g->MoveLast();
            zeichnen(*gitter.g);
            size_t anzahl = 0;
            const std::vector<Zeile> letzte = hand.ende(&anzahl);
            if (gitter.g->ApproxCount() != qint64(anzahl) || anzahl != size_t(kZeilen)) {
                std::printf("%s: %lld Zeilen, von Hand %zu\n", r.name, static_cast<long long>(gitter.g->ApproxCount()), anzahl);
                ++fehler;
            }
            for (size_t i = 0; i < letzte.size(); ++i)
                if (gitter.zeile(qint64(anzahl - letzte.size() + i)) != letzte[i]) {
                    std::printf("%s: Zeile %zu vom Ende weicht ab\n", r.name, letzte.size() - i);
                    ++fehler;
                }
        }
        if (fehler) return 4;

        const bench::Vergleich erste = bench::imWechsel(
            laeufe, [&] { Gitter gitter(d, r); }, [&] { benchmark::DoNotOptimize(hand.erste()); });
        bench::zeile((std::string(r.name) + ": erste Zeilen gezeichnet (Ziel unter 50 ms)").c_str(), erste, "Raster", "SQLite");

        double zuwachs = 0;
        bench::Vergleich ende;
        for (int i = 0; i <= laeufe; ++i) {
            Gitter gitter(d, r);
            const double vorher = rssMB();
            const bench::Zeit t = bench::messen([&] {
                gitter.g->MoveLast();   // Ctrl+End
                zeichnen(*gitter.g);
            });
            zuwachs = std::max(zuwachs, rssMB() - vorher);
            size_t anzahl = 0;
            const bench::Zeit h = bench::messen([&] { benchmark::DoNotOptimize(hand.ende(&anzahl)); });
            if (i == 0) continue;   // not counted
            ende.a.add(t);
            ende.b.add(h);
        }
        bench::zeile((std::string(r.name) + ": bis zum Ende (Ziel unter 1 s)").c_str(), ende, "Raster", "SQLite");
        std::printf("  Speicherzuwachs bis zum Ende höchstens %.1f MB\n", zuwachs);

        // Walking the list key by key and page by page: every row the cursor reaches becomes the
        // current one, and the grid is drawn after each key.
        for (const auto& [taste, schritte, was] : {std::tuple{Qt::Key_Down, 500, ": 500 Zeilen mit Pfeil ab, jede gezeichnet"},
                                                   std::tuple{Qt::Key_PageDown, 100, ": 100 Seiten mit Bild ab, jede gezeichnet"}}) {
            bench::Reihe blaettern;
            for (int i = 0; i <= laeufe; ++i) {
                Gitter gitter(d, r);
                gitter.g->ansicht()->setFocus();
                const bench::Zeit t = bench::messen([&] { pfeilAb(gitter, taste, schritte); });
                if (i > 0) blaettern.add(t);   // the first not counted
            }
            bench::zeile((std::string(r.name) + was).c_str(), blaettern);
        }

        const bench::Vergleich ganz = bench::imWechsel(
            laeufe, [&] { Gitter gitter(d, r, true); },
            [&] {
                size_t anzahl = 0;
                benchmark::DoNotOptimize(hand.ende(&anzahl));
                benchmark::DoNotOptimize(hand.betraege());
            });
        bench::zeile((std::string(r.name) + ": ganz gelesen, jede Zeile gemessen, erste Zeilen gezeichnet (Ziel unter 1 s)").c_str(), ganz,
                     "Raster", "SQLite");
        std::printf("\n");
    }
    d.Close();
    return 0;
}
