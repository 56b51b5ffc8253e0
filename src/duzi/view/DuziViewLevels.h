#pragma once
// Small animated levels of the ring's hover looks (a sheen's opacity, a glyph's lift, the close glyph's
// pose), kept in the view state by role so they survive every new view value. A level moves to a new
// target with the animation given, or jumps when there is none; a role that names the look key
// (design.glass.palette) starts afresh when the look changes, so a change of look never animates.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziViewLevels {
    // The level of `role` at the frame's time after retargeting it to `target`.
    static double level(const DuziViewContext& context, const std::string& role, double target,
                        const std::optional<Animation>& animation);
    // The same, with a role that is new for every look (so the first value of a new look is its target).
    static double lookLevel(const DuziViewContext& context, const std::string& role, double target,
                            const std::optional<Animation>& animation);
};

} // namespace vorn
