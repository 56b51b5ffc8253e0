#pragma once
// A run of text. `anchor` places the text box: horizontally it is the box's left edge, centre or
// right edge as `alignment` says, vertically the box's centre. Lines wrap at word breaks within
// `maxWidth` when it is above 0 (a word longer than the width is broken).

#include "base/Rgba.h"
#include "toolkit/layer/Vec2.h"

#include <string>

namespace vorn {

enum class TextAlignment { leading, centre, trailing };

struct TextLayer {
    std::string text{}; // UTF-8
    std::string fontFamily = "DejaVu Sans";
    double size = 13;  // points (the em size)
    int weight = 400;  // 100 (thin) ... 900 (black), as in CSS
    Rgba colour{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::centre;
    double maxWidth = 0;
    Vec2 anchor{};

    friend bool operator==(const TextLayer&, const TextLayer&) = default;
};

} // namespace vorn
