#pragma once
// The dial marker as the ring view draws it over time. The marker's rules (the shorter way round,
// lifting out before it turns and turning before it settles in, a newer seat cancelling the delayed
// half of an older move) are the panel's DuziDialMarkerTrack; this gives that track a clock of its
// own that moves with the view's frames, so its delayed half lands at its due time even though the
// view is rebuilt from scratch each frame, and turns its updates into animated values read at any
// frame time.

#include "duzi/panel/DuziDialMarkerTrack.h"

#include "base/FakeScheduler.h"
#include "toolkit/animation/Animated.h"

#include <memory>
#include <optional>

namespace vorn {

class DuziDialMarkerMotion {
public:
    DuziDialMarkerMotion(double now, double restRadius, double scale);
    DuziDialMarkerMotion(const DuziDialMarkerMotion&) = delete;
    DuziDialMarkerMotion& operator=(const DuziDialMarkerMotion&) = delete;

    // Brings the marker to frame time `now` (frames may only move forward), then hands it whether it
    // is shown and the seat it should point at (none: it stays where it is).
    void follow(double now, bool shown, std::optional<DuziDialMarkerTarget> target);

    double restRadius() const { return restRadius_; }
    double angle(double now) const { return angle_.value(now); }
    double lift(double now) const { return lift_.value(now); }
    double opacity(double now) const { return opacity_.value(now); }
    // Whether anything still moves at `now`, a delayed half still waiting included.
    bool moving(double now) const;

private:
    void apply(const DuziDialMarkerTrack::Update& update);

    double restRadius_;
    FakeScheduler clock_; // frame time, not wall time: advanced by follow()
    std::unique_ptr<DuziDialMarkerTrack> track_;
    Animated<double> angle_{0};
    Animated<double> lift_{0};
    Animated<double> opacity_{0};
};

} // namespace vorn
