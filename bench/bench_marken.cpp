// Marking the rows of an array list and taking the marked rows in their order, as the posting of
// the standing bookings does before the first booking is written ("Markieren ein" and the
// record selectors, then the rows read once), against a hand loop that copies the same rows of
// the array. Both run in turns; medians of the runs. The posting itself is the same for both and
// is not timed here.
//   bench/bench_marken [--laeufe=<n>]
#include <QApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

#include "platform/ui/tdbgrid.h"
#include "platform/ui/xarraydb.h"

namespace {

constexpr int kSpalten = 16;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The rows as the posting takes them.
using Zeilen = QList<QList<QVariant>>;

Zeilen zeilenLesen(ui::TDBGrid& g, const ui::XArrayDB& a)
{
    ui::SelBookmarks marken = g.SelBookmarks();
    Zeilen r;
    const int n = marken.Count();
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int z = marken.Item(i).toInt();
        QList<QVariant> zeile;
        for (int k = 0; k <= a.UpperBound(2); ++k) zeile << a.Value(z, k);
        r << zeile;
    }
    return r;
}

Zeilen handLesen(const ui::XArrayDB& a, const std::vector<int>& reihe)
{
    Zeilen r;
    r.reserve(int(reihe.size()));
    for (int z : reihe) {
        QList<QVariant> zeile;
        for (int k = 0; k <= a.UpperBound(2); ++k) zeile << a.Value(z, k);
        r << zeile;
    }
    return r;
}

double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int laeufe = 5;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--laeufe=")) laeufe = std::max(1, QByteArray(argv[i]).mid(9).toInt());

    std::printf("%8s  %-22s %10s %10s %8s\n", "Zeilen", "Art", "Marken ms", "Hand ms", "Faktor");
    for (int n : {300, 1000, 3000}) {
        ui::XArrayDB a;
        a.ReDim(1, n, 0, kSpalten - 1);
        for (int z = 1; z <= n; ++z)
            for (int k = 0; k < kSpalten; ++k) a.setValue(z, k, k == 0 ? QVariant(QDate(2026, 1, 1).addDays(z % 365)) : QVariant(z * 100 + k));
        ui::TDBGrid g;
        g.setMultiSelect(1);
        g.setRecordSelectors(true);
        g.setArray(&a);
        g.resize(1000, 600);
        g.show();
        // Every row in list order ("Markieren ein"), and every row one by one from the last up, as
        // record-selector clicks give them.
        std::vector<int> vorwaerts(static_cast<size_t>(n)), rueckwaerts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            vorwaerts[size_t(i)] = i + 1;
            rueckwaerts[size_t(i)] = n - i;
        }
        struct Art {
            const char* name;
            std::function<void()> markieren;
            const std::vector<int>* reihe;
        };
        const Art arten[] = {
            {"alle (Markieren ein)", [&] { g.SelBookmarks().AddRows(0, n - 1); }, &vorwaerts},
            {"einzeln, letzte zuerst", [&] { for (int z : rueckwaerts) g.SelBookmarks().Add(z); }, &rueckwaerts},
        };
        for (const Art& art : arten) {
            std::vector<double> marken, hand, faktor;
            for (int l = 0; l < laeufe; ++l) {
                g.SelBookmarks().Clear();
                Zeilen m, h;
                const double tm = ms([&] {
                    art.markieren();
                    m = zeilenLesen(g, a);
                });
                const double th = ms([&] { h = handLesen(a, *art.reihe); });
                if (m != h) {
                    std::fprintf(stderr, "Marken und Handschleife geben andere Zeilen (%d)\n", n);
                    return 1;
                }
                marken.push_back(tm);
                hand.push_back(th);
                faktor.push_back(tm / std::max(th, 1e-6));
            }
            std::printf("%8d  %-22s %10.2f %10.2f %8.2f\n", n, art.name, median(marken), median(hand), median(faktor));
        }
    }
    return 0;
}
