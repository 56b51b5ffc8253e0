#pragma once
// The test build runs every benchmark once, briefly and under the sanitizers, so that one which no
// longer builds, runs or reads its own results fails the suite (VORN_BENCH_SHORT=1, set by the bench
// tests in bench/CMakeLists.txt). Its figures there mean nothing: what a benchmark fixes for itself
// (iteration counts, warm-up frames, repeats, a minimum time) goes through these, so that pass does
// every step at least once and stays quick.
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace vorn::bench {

inline bool shortPass()
{
    static const bool on = [] {
        const char* value = std::getenv("VORN_BENCH_SHORT");
        return value && std::string_view(value) == "1";
    }();
    return on;
}

// `n` of something a benchmark fixes for itself, or at most `brief` of them in the short pass.
inline int count(int n, int brief = 1)
{
    return shortPass() ? std::min(n, brief) : n;
}

// A benchmark's own minimum time, which Google Benchmark's --benchmark_min_time does not override.
inline double minTime(double seconds)
{
    return shortPass() ? std::min(seconds, 0.01) : seconds;
}

} // namespace vorn::bench
