#pragma once
// How a value type is seen as components for animation. A type is animatable when it provides
// Animatable<T> with a component count and the two conversions.

#include "base/Rgba.h"
#include "toolkit/animation/AnimatedComponents.h"

#include <array>
#include <cstddef>

namespace vorn {

template <typename T>
struct Animatable;

template <>
struct Animatable<double> {
    static constexpr std::size_t count = 1;
    static std::array<double, 1> components(double value) { return {value}; }
    static double fromComponents(const std::array<double, 1>& c) { return c[0]; }
};

// Colours animate per component in sRGB with straight opacity, as the framework interpolates
// resolved colours.
template <>
struct Animatable<Rgba> {
    static constexpr std::size_t count = 4;
    static std::array<double, 4> components(const Rgba& c) { return {c.red, c.green, c.blue, c.alpha}; }
    static Rgba fromComponents(const std::array<double, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
};

// A value of type T that animates towards its target (see AnimatedComponents).
template <typename T>
class Animated {
public:
    using Traits = Animatable<T>;

    Animated() = default;
    explicit Animated(const T& initial) : components_(Traits::components(initial)) {}

    T target() const { return Traits::fromComponents(components_.target()); }
    T value(double now) const { return Traits::fromComponents(components_.value(now)); }
    T velocity(double now) const { return Traits::fromComponents(components_.velocity(now)); }
    bool isAnimating(double now) const { return components_.isAnimating(now); }

    void set(const T& target, double now, const Transaction& transaction)
    {
        components_.set(Traits::components(target), now, transaction);
    }
    void reset(const T& target) { components_.reset(Traits::components(target)); }
    void prune(double now) { components_.prune(now); }

private:
    AnimatedComponents<Traits::count> components_;
};

} // namespace vorn
