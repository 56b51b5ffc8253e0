#pragma once
// Plays a fan item's transition at a moment: how far each of its effects (opacity, pose, route) has
// come `elapsed` seconds after the item was inserted or began to leave, and how long the whole side
// lasts. The fan layers rebuild every frame, so they ask where the transition stands instead of
// handing it to a retained view. An effect without an animation of its own follows `fallback` (the
// change it rides on); with none either, it is done at once.

#include "duzi/panel/DuziTransition.h"
#include "toolkit/animation/Animation.h"
#include "toolkit/layer/AffineTransform.h"
#include "toolkit/layer/Vec2.h"

#include <optional>

namespace vorn {

struct DuziFanPlayback {
    struct Frame {
        double opacity = 1;
        AffineTransform transform{}; // of the content, in its own frame
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // Progress (0 → 1) of an animation `elapsed` seconds after it started.
    static double progress(const std::optional<Animation>& animation, double elapsed);
    // Where the transition stands: inserting runs each effect from its active state to its identity,
    // leaving runs it back. `bounds` is the content's frame (for the pose's anchor) and `pivot` the point
    // a seat-arc route turns the content about.
    static Frame at(const DuziTransition& transition, bool inserting, double elapsed, Vec2 bounds, Vec2 pivot,
                    const std::optional<Animation>& fallback);
    // Seconds until every effect of that side has ended.
    static double span(const DuziTransition& transition, bool inserting, const std::optional<Animation>& fallback);
};

} // namespace vorn
