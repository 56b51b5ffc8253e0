#pragma once
// The context of one change of state: the animation it travels with, or none. A transaction that
// disables animations makes every value it changes jump, whatever animation the change carries;
// views use it for looks that must switch at once.

#include "toolkit/animation/Animation.h"

#include <optional>

namespace vorn {

struct Transaction {
    std::optional<Animation> animation;
    bool disablesAnimations = false;

    static Transaction animated(const Animation& animation) { return {animation, false}; }
    static Transaction immediate() { return {std::nullopt, true}; }

    // The animation the change actually runs with; none means it jumps.
    std::optional<Animation> effectiveAnimation() const
    {
        return disablesAnimations ? std::nullopt : animation;
    }

    friend bool operator==(const Transaction&, const Transaction&) = default;
};

} // namespace vorn
