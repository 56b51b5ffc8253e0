#pragma once
// A keyframe track: a value that goes through a fixed sequence of keyframes, each reached after its
// own duration, sampled at any time since the track started. Kinds follow the declarative UI
// framework: move (jump at the keyframe's start), linear (along a timing curve), cubic (a smooth
// Catmull-Rom spline through the neighbouring keyframes) and spring (a spring from the value and
// velocity at the keyframe's start towards its value, cut off after its duration). Components of
// points and colours take a track each.

#include "toolkit/animation/Spring.h"
#include "toolkit/animation/TimingCurve.h"

#include <vector>

namespace vorn {

struct Keyframe {
    enum class Kind { move, linear, cubic, spring };

    Kind kind = Kind::linear;
    double value = 0;
    double duration = 0;
    TimingCurve curve;   // linear keyframes
    Spring spring;       // spring keyframes

    static Keyframe move(double value) { return {Kind::move, value, 0, {}, {}}; }
    static Keyframe linear(double value, double duration, TimingCurve curve = TimingCurve::linear())
    {
        return {Kind::linear, value, duration, curve, {}};
    }
    static Keyframe cubic(double value, double duration) { return {Kind::cubic, value, duration, {}, {}}; }
    static Keyframe springTo(double value, double duration, Spring spring)
    {
        return {Kind::spring, value, duration, {}, spring};
    }

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

struct KeyframeTrack {
    double initial = 0;
    std::vector<Keyframe> keyframes;

    double duration() const;
    // The value `time` seconds after the start; before 0 the initial value, after the end the last
    // keyframe's value (where a cut-off spring stood).
    double value(double time) const;

    friend bool operator==(const KeyframeTrack&, const KeyframeTrack&) = default;
};

} // namespace vorn
