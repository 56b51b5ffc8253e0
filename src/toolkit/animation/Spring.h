#pragma once
// A spring as the declarative UI framework describes one: a response (the period of the undamped
// oscillation, seconds), a damping fraction (1 critically damped, below 1 it overshoots) and a blend
// duration. The body has unit mass, stiffness (2π / response)² and damping 4π × fraction / response.
// Motion is solved in closed form, so a sample at any time costs the same.

#include <cstddef>
#include <functional>

namespace vorn {

struct SpringState {
    double displacement = 0; // distance from the rest position
    double velocity = 0;     // per second
    friend bool operator==(const SpringState&, const SpringState&) = default;
};

struct Spring {
    double response = 0.55;
    double dampingFraction = 0.825;
    // When this spring takes over a value that another spring is moving, its response and damping
    // fraction change from the other spring's to its own over this many seconds.
    double blendDuration = 0;

    double stiffness() const;
    double damping() const;

    // The state `time` seconds after starting at `start` (displacement from rest and velocity).
    SpringState evolve(SpringState start, double time) const;

    // The same as evolve, while the response and damping fraction change linearly from `from`'s to
    // this spring's over blendDuration (solved numerically over that time, in closed form after).
    SpringState evolveBlended(const Spring& from, SpringState start, double time) const;

    // The step response: share of a change from rest that is done after `time` seconds
    // (0 for time ≤ 0; overshoots 1 when underdamped).
    double step(double time) const;

    // Seconds after which the motion from `start` stays within `tolerance` of rest for good.
    double settlingDuration(SpringState start, double tolerance) const;
    // The same for a unit step from rest, with the framework's tolerance of 0.001.
    double settlingDuration() const { return settlingDuration({1, 0}, 1e-3); }
    // Without oscillation (damping fraction 1 or more): when the motion from `start` turns (its
    // velocity passes 0), seconds, possibly before 0; 0 when it never turns. Oscillating: 0.
    double turningTime(SpringState start) const;

    friend bool operator==(const Spring&, const Spring&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::Spring> {
    std::size_t operator()(const vorn::Spring& spring) const noexcept;
};
