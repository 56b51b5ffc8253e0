#pragma once
// What one stretch of motion cost on screen (a ring's opening, a fan, a hover running over the seats):
// frames drawn, refreshes the stretch spanned, refreshes that showed no new frame although one was due,
// and each frame's time from its tick to its pixels handed on to X (median, 95th percentile, worst).
// Plain C++: the view tells it when a stretch starts and each frame's times; it says nothing until a
// stretch ends.
//
// A refresh is counted dropped only when the content wanted a new frame on it and none was ready: a
// ring that ticks at 30 Hz by design leaves every other refresh alone, and a still ring wants none.
// The display's refresh is taken to follow the frames' due times, one interval after each, as for a
// clock locked to it: a frame has one whole interval from when it was due to be handed on. (The test
// desktop has no refresh of its own to time against, and a grid of unknown phase would count frames
// well inside their interval as late whenever they straddle a line of it.)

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
        std::size_t refreshes = 0; // refreshes from the stretch's start to its last frame's
        std::size_t dropped = 0;   // refreshes that were due a new frame and showed none
        double median = 0;         // milliseconds, tick to pixels handed on
        double p95 = 0;
        double worst = 0;
    };

    // Frames further apart than this end the stretch they belong to.
    static constexpr double kQuiet = 0.25;

    explicit FrameReport(double refreshRate = 60) : refreshRate_(refreshRate > 0 ? refreshRate : 60) {}

    // A stretch of `what` begins at `t` (seconds); one under way ends first and is returned.
    std::optional<Summary> begin(std::string what, double t);
    // A frame ticked at `tick` and handed on at `handed` (seconds); `nextDue` is how long after this
    // frame's tick the view wants the next (the display's interval while something moves, a ticking
    // piece's own interval), none when it waits for a change. A frame is itself due at its tick. A frame
    // after a quiet spell ends the stretch before it (returned) and belongs to none.
    std::optional<Summary> frame(double tick, double handed, std::optional<double> nextDue = std::nullopt);
    // A frame ticked at `tick` that changed no pixel, so nothing was handed on: the refresh after it was
    // due shows the right picture already. It counts as none drawn, but the next is wanted `nextDue`
    // after it was due.
    void unchanged(double tick, std::optional<double> nextDue);
    // Ends the stretch under way (none when there is none or it drew nothing).
    std::optional<Summary> end();

    // One line for the log: "opening: 30 drawn of 31 refreshes, 0 dropped, tick to X median 4.1 ms, p95 6.2 ms, worst 7.0 ms".
    static std::string line(const Summary& summary);
    // The value at fraction `q` (0 … 1) of sorted `values`, the nearest rank; 0 for none.
    static double quantile(std::vector<double> values, double q);

private:
    // The refreshes from the stretch's start to `t`, the first counting as one.
    long long refreshesTo(double t) const;
    // When a frame ticked at `tick` was due: at the last frame's wish, or at its tick if sooner.
    double dueOf(double tick) const;
    // The frame due at `due` and done at `now` wants the next `nextDue` later.
    void want(double due, double now, std::optional<double> nextDue);

    double refreshRate_;
    std::optional<std::string> what_;
    double start_ = 0;
    double last_ = 0;
    std::vector<double> costs_; // milliseconds
    std::optional<double> lastShown_;     // when the refresh that showed the last frame came
    std::optional<double> dueAt_;         // when the last frame wanted the next one
    std::size_t dropped_ = 0;
};

} // namespace vorn
