#pragma once
// An animation as the declarative UI framework describes one: a timing curve over a duration or a
// spring, with an optional delay and speed. It says how a change of target travels; it holds no
// values itself (see AnimatedComponents).
//
// Time inside an animation: elapsed seconds × speed − delay. So speed 2 halves the delay too, as
// when the framework's speed is applied after the delay.

#include "toolkit/animation/Spring.h"
#include "toolkit/animation/TimingCurve.h"

#include <cstddef>
#include <functional>
#include <variant>

namespace vorn {

struct CurveMotion {
    TimingCurve curve;
    double duration = 0;

    friend bool operator==(const CurveMotion&, const CurveMotion&) = default;
};

struct Animation {
    std::variant<CurveMotion, Spring> motion;
    double delay = 0;
    double speed = 1;

    static Animation linear(double duration) { return {CurveMotion{TimingCurve::linear(), duration}}; }
    static Animation easeIn(double duration) { return {CurveMotion{TimingCurve::easeIn(), duration}}; }
    static Animation easeOut(double duration) { return {CurveMotion{TimingCurve::easeOut(), duration}}; }
    static Animation easeInOut(double duration) { return {CurveMotion{TimingCurve::easeInOut(), duration}}; }
    static Animation timingCurve(double x1, double y1, double x2, double y2, double duration)
    {
        return {CurveMotion{TimingCurve::bezier(x1, y1, x2, y2), duration}};
    }
    static Animation spring(double response, double dampingFraction, double blendDuration = 0)
    {
        return {Spring{response, dampingFraction, blendDuration}};
    }

    Animation delayed(double seconds) const;
    Animation speeded(double factor) const;

    bool isSpring() const { return std::holds_alternative<Spring>(motion); }
    const Spring* spring() const { return std::get_if<Spring>(&motion); }

    // Animation time (seconds, after delay and speed) at `elapsed` real seconds since the start.
    double localTime(double elapsed) const;

    // Where a change that starts `start` away from its target stands after `elapsed` real seconds:
    // the remaining displacement and its velocity per real second. A curve ignores start.velocity.
    SpringState remaining(SpringState start, double elapsed) const;

    // Real seconds after which the change has ended (a spring: has settled within `tolerance`).
    double endTime(SpringState start, double tolerance) const;

    friend bool operator==(const Animation&, const Animation&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::Animation> {
    std::size_t operator()(const vorn::Animation& animation) const noexcept;
};
