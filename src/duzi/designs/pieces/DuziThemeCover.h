#pragma once
// A design's cover card: a miniature ring (disc, seats and hub in the design's palette) on a light or
// dark card with rounded corners, drawn without a ring view, for the design choices of the settings.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct DuziThemeCover {
    DuziThemeKind theme = DuziThemeKind::original;
    bool isDark = false;
    int slots = 8; // a cover never shows fewer than three seats

    DuziThemeCover() = default;
    DuziThemeCover(DuziThemeKind theme, bool isDark, int slots) : theme(theme), isDark(isDark), slots(std::max(slots, 3)) {}

    // The card filling `size`; the miniature is a square of the smaller side in its middle.
    Layer layer(Vec2 size) const;
    // The miniature ring alone in a square of `side` points (origin at its top left corner).
    GroupLayer ring(double side) const;
};

} // namespace vorn
