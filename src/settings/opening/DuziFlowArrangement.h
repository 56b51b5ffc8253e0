#pragma once
// Left-to-right placement that wraps onto further lines when the width runs out, each item centred
// on its line's height. The chips of the Mouse header and the header itself are laid out with it.

#include "toolkit/layer/Box.h"

#include <vector>

namespace vorn {

struct DuziFlowArrangement {
    std::vector<Box> frames; // one per item, in item order, relative to the top leading corner
    double width = 0;        // of the widest line
    double height = 0;

    // `sizes` are the items' ideal sizes; an item wider than `maxWidth` still gets a line of its own.
    static DuziFlowArrangement arrangeRows(const std::vector<Vec2>& sizes, double maxWidth, double spacing,
                                           double lineSpacing);
};

} // namespace vorn
