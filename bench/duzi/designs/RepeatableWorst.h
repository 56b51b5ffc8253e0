#pragma once
// The dearest frame of a sequence that is drawn again and again from the same start: each frame of the
// sequence keeps its fastest time over the repeats, which is its own cost whatever else the machine was
// doing at the time, and the dearest of those is a frame that is dear every time. A frame seen only once
// counts with that one time.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace vorn::bench {

class RepeatableWorst {
public:
    explicit RepeatableWorst(std::size_t frames)
        : fastest_(frames, std::numeric_limits<double>::infinity()), fastestCpu_(frames, std::numeric_limits<double>::infinity())
    {
    }

    // `frame` is the frame's place in the sequence; frames past its end are not kept.
    void add(std::size_t frame, double ms, double cpuMs)
    {
        if (frame >= fastest_.size()) return;
        fastest_[frame] = std::min(fastest_[frame], ms);
        fastestCpu_[frame] = std::min(fastestCpu_[frame], cpuMs);
    }

    double worstMs() const { return seen(fastest_); }
    double worstCpuMs() const { return seen(fastestCpu_); }
    // The place of the frame that is dearest in CPU time at its best (0 when none was seen).
    std::size_t worstCpuFrame() const { return dearest(fastestCpu_); }

private:
    static double seen(const std::vector<double>& times)
    {
        const double ms = times.empty() ? 0 : times[dearest(times)];
        return std::isfinite(ms) ? ms : 0;
    }

    static std::size_t dearest(const std::vector<double>& times)
    {
        std::size_t at = 0;
        double most = 0;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (std::isfinite(times[i]) && times[i] > most) most = times[i], at = i;
        return at;
    }

    std::vector<double> fastest_;
    std::vector<double> fastestCpu_;
};

} // namespace vorn::bench
