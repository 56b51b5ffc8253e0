#pragma once
// Moves the dial design's marker to the seat under the pointer. The marker turns the shorter way
// round and lifts outward to a seat beyond its resting radius; going outward it lifts first and turns
// 0.09 s later, going inward it turns first and settles 0.09 s later, so it never cuts across the
// ring. A newer target cancels the delayed half of an older one.
//
// The view observes `onUpdate` and applies each update with its animation (none = at once).
// Main thread only: the delayed half runs on the given scheduler.

#include "duzi/panel/DuziDialMarker.h"

#include "base/Scheduler.h"
#include "toolkit/animation/Animation.h"

#include <functional>
#include <optional>

namespace vorn {

struct DuziDialMarkerTarget {
    double degrees = 0;
    double radius = 0;
    friend bool operator==(const DuziDialMarkerTarget&, const DuziDialMarkerTarget&) = default;
};

class DuziDialMarkerTrack {
public:
    struct Update {
        std::optional<double> angle;
        std::optional<double> lift;
        std::optional<double> opacity;
        std::optional<Animation> animation;
        friend bool operator==(const Update&, const Update&) = default;
    };

    static constexpr double stepDelay = 0.09;

    DuziDialMarkerTrack(Scheduler& scheduler, double restRadius, double scale, Rgba colour = {1.0, 0.42, 0.24, 1});
    ~DuziDialMarkerTrack();
    DuziDialMarkerTrack(const DuziDialMarkerTrack&) = delete;
    DuziDialMarkerTrack& operator=(const DuziDialMarkerTrack&) = delete;

    void setShown(bool shown);
    void setTarget(std::optional<DuziDialMarkerTarget> target);

    bool shown() const { return shown_; }
    double angle() const { return angle_; }
    double lift() const { return lift_; }
    double opacity() const { return shown_ ? 1 : 0; }
    DuziDialMarker marker() const { return {angle_, restRadius_ + lift_, scale_, colour_}; }

    std::function<void(const Update&)> onUpdate;

private:
    void publish(const Update& update);
    static Animation turnAnimation() { return Animation::spring(0.3, 0.85, 0); }

    Scheduler& scheduler_;
    double restRadius_;
    double scale_;
    Rgba colour_;
    std::optional<DuziDialMarkerTarget> target_;
    bool shown_ = false;
    double angle_ = 0;
    double lift_ = 0;
    long move_ = 0;
    TimerHandle pending_;
};

} // namespace vorn
