#pragma once
// How an element comes into view and how it leaves. A transition names channels, each a progress
// from 0 (the element's "active" state: hidden, shrunk, shifted...) to 1 (its identity state). The
// view maps each channel to a modifier (opacity, a pose, a path); several channels make a combined
// transition, different insertion and removal lists an asymmetric one. A channel with its own
// animation runs under it; one without follows the animation of the change that inserts or removes
// the element.

#include "toolkit/animation/Animation.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct TransitionPart {
    std::string channel;
    std::optional<Animation> animation;

    friend bool operator==(const TransitionPart&, const TransitionPart&) = default;
};

struct Transition {
    std::vector<TransitionPart> insertion;
    std::vector<TransitionPart> removal;

    // Appears and disappears at once.
    static Transition identity() { return {}; }
    // Fades in and out under the change's animation, on the channel "opacity".
    static Transition opacity() { return {{{"opacity", std::nullopt}}, {{"opacity", std::nullopt}}}; }
    static Transition asymmetric(std::vector<TransitionPart> insertion, std::vector<TransitionPart> removal)
    {
        return {std::move(insertion), std::move(removal)};
    }

    friend bool operator==(const Transition&, const Transition&) = default;
};

} // namespace vorn
