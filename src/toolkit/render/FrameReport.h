#pragma once
// What one stretch of motion cost on screen (a ring's opening, a fan, a hover running over the seats):
// frames drawn, frames the display's refresh would have shown over the same time, and each frame's
// time from its tick to its pixels handed on to X (median, 95th percentile, worst). Plain C++: the
// view tells it when a stretch starts and each frame's times; it says nothing until a stretch ends.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class FrameReport {
public:
    struct Summary {
        std::string what;
        std::size_t drawn = 0;
        std::size_t refreshes = 0; // frames the refresh would have shown from the first tick to the last frame
        double median = 0;         // milliseconds, tick to pixels handed on
        double p95 = 0;
        double worst = 0;
    };

    // Frames further apart than this end the stretch they belong to.
    static constexpr double kQuiet = 0.25;

    explicit FrameReport(double refreshRate = 60) : refreshRate_(refreshRate > 0 ? refreshRate : 60) {}

    // A stretch of `what` begins at `t` (seconds); one under way ends first and is returned.
    std::optional<Summary> begin(std::string what, double t);
    // A frame ticked at `tick` and handed on at `handed` (seconds). A frame after a quiet spell ends the
    // stretch before it (returned) and belongs to none.
    std::optional<Summary> frame(double tick, double handed);
    // Ends the stretch under way (none when there is none or it drew nothing).
    std::optional<Summary> end();

    // One line for the log: "opening: 30 drawn of 31 refreshes, tick to X median 4.1 ms, p95 6.2 ms, worst 7.0 ms".
    static std::string line(const Summary& summary);
    // The value at fraction `q` (0 … 1) of sorted `values`, the nearest rank; 0 for none.
    static double quantile(std::vector<double> values, double q);

private:
    double refreshRate_;
    std::optional<std::string> what_;
    double start_ = 0;
    double last_ = 0;
    std::vector<double> costs_; // milliseconds
};

} // namespace vorn
