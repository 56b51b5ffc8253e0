#pragma once
// The keyboard-lock mark: the library's keyboard with a small four-pointed sparkle above its right
// half, each icon shrunk and moved in the 24-unit space and stroked at its own width, which the
// shrink does not scale.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Layer.h"
#include "toolkit/layer/Path.h"

#include <optional>

namespace vorn {

struct DuziZararIruzStroke {
    std::optional<Path> drawing;
    double moveX = 0;
    double moveY = 0;
    double shrink = 1;
    double weight = 2;

    // The stroke's outline in a w × h frame with origin (0, 0), drawn in the centred square.
    Path path(double width, double height) const;
};

struct DuziZararIruzGlyph {
    static DuziZararIruzStroke keyboard();
    static DuziZararIruzStroke sparkle();
    // Both strokes filled in `ink`, the sparkle over the keyboard.
    static Layer layer(Box frame, Rgba ink);
};

} // namespace vorn
