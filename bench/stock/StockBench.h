#pragma once
// What the stock benchmarks share: the median and the least time of repeated work, a read-only handle on the
// crib file for the C API reference, and the RATIO / TIME lines.

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace StockBench {

constexpr int Repeats = 7;

template <typename F> double medianMs(F&& work, int repeats = Repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The least time of `repeats` runs: on a machine shared with other work, the run nobody disturbed.
template <typename F> double bestMs(F&& work, int repeats = 15)
{
    double best = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double t =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i == 0 || t < best) best = t;
    }
    return best;
}

// The crib file opened read-only through the C API (a plain file: the generator writes no key unless
// TOOLCRIB_DB_PASSWORD was set, which the benchmarks do not support).
inline sqlite3* openReadOnly(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.toUtf8().constData());
        std::exit(2);
    }
    return db;
}

inline void report(const char* name, double oursMs, double referenceMs)
{
    std::printf("TIME %s %.3f\n", name, oursMs);
    std::printf("TIME %s_reference %.3f\n", name, referenceMs);
    std::printf("RATIO %s %.2f\n", name, oursMs / referenceMs);
}

inline int parseDigits(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

} // namespace StockBench
