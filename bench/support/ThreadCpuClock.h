#pragma once
// This thread's CPU time: what a frame costs, apart from waits for the scheduler on a busy machine.
#include <ctime>

namespace vorn::bench {

inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace vorn::bench
