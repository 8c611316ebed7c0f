#pragma once
// What the benchmark groups share for timing: how long one piece of work takes, and the median of a run
// of such times (the middle one: a shared machine's slow moments weigh on it least).

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace BenchTiming {

inline double elapsedMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace BenchTiming
