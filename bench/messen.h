#pragma once
// Timing for the benchmarks that compare the program with a baseline: both are run in turns
// (program, baseline, program, …), so that a machine whose speed drifts under load slows both
// alike, and the medians of the times and of the ratio of each pair are reported.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <QElapsedTimer>

namespace bench {

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds of one run, wall clock and CPU.
struct Zeit {
    double wand = 0, cpu = 0;
};

inline Zeit messen(const std::function<void()>& f)
{
    QElapsedTimer t;
    const double c = cpuMs();
    t.start();
    f();
    return {double(t.nsecsElapsed()) / 1e6, cpuMs() - c};
}

struct Reihe {
    std::vector<double> wand, cpu;
    void add(const Zeit& z)
    {
        wand.push_back(z.wand);
        cpu.push_back(z.cpu);
    }
    double median() const { return bench::median(wand); }
    double medianCpu() const { return bench::median(cpu); }
    double min() const { return wand.empty() ? 0 : *std::min_element(wand.begin(), wand.end()); }
    double max() const { return wand.empty() ? 0 : *std::max_element(wand.begin(), wand.end()); }
};

struct Vergleich {
    Reihe a, b;
    // Median of the ratios a/b of each pair, wall clock and CPU.
    double verhaeltnis() const
    {
        std::vector<double> q;
        for (size_t i = 0; i < a.wand.size() && i < b.wand.size(); ++i) q.push_back(a.wand[i] / std::max(b.wand[i], 1e-6));
        return bench::median(q);
    }
    double verhaeltnisCpu() const
    {
        std::vector<double> q;
        for (size_t i = 0; i < a.cpu.size() && i < b.cpu.size(); ++i) q.push_back(a.cpu[i] / std::max(b.cpu[i], 1e-6));
        return bench::median(q);
    }
};

// One run of each not counted, then `n` counted pairs.
inline Vergleich imWechsel(int n, const std::function<void()>& a, const std::function<void()>& b)
{
    Vergleich v;
    a();
    b();
    for (int i = 0; i < n; ++i) {
        v.a.add(messen(a));
        v.b.add(messen(b));
    }
    return v;
}

inline Reihe wiederholt(int n, const std::function<void()>& f)
{
    Reihe r;
    f();
    for (int i = 0; i < n; ++i) r.add(messen(f));
    return r;
}

inline void zeile(const char* was, const Reihe& r)
{
    std::printf("%-58s %10.3f ms (%.3f–%.3f), CPU %.3f ms, %zu Läufe\n", was, r.median(), r.min(), r.max(), r.medianCpu(),
                r.wand.size());
}

inline void zeile(const char* was, const Vergleich& v, const char* programm = "Programm", const char* basis = "Vergleich")
{
    std::printf("%s\n  %-12s %10.3f ms (%.3f–%.3f), CPU %.3f ms\n  %-12s %10.3f ms (%.3f–%.3f), CPU %.3f ms\n"
                "  Verhältnis   %10.2f (CPU %.2f), Median aus %zu Paaren\n",
                was, programm, v.a.median(), v.a.min(), v.a.max(), v.a.medianCpu(), basis, v.b.median(), v.b.min(), v.b.max(),
                v.b.medianCpu(), v.verhaeltnis(), v.verhaeltnisCpu(), v.a.wand.size());
}

} // namespace bench
