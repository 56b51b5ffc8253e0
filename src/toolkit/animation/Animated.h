#pragma once
// A value of any animatable type (see Animatable.h) that moves towards its target: doubles,
// points and colours, moved component by component (see AnimatedComponents).

#include "toolkit/animation/Animatable.h"
#include "toolkit/animation/AnimatedComponents.h"

namespace vorn {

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
