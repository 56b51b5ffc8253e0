#pragma once
// The colours three designs carry in the look (Solaris's sun and its light, Console's light, Dial's
// marker): which rows a design shows, and whether a row is at the design's own colour, when its
// "Reset" hides.

#include "model/DuziAppearance.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziDesignColourRow {
    std::string_view title;
    std::string_view caption;
    std::string DuziAppearance::*field = nullptr;
    std::string_view designColour;

    // The rows of a design's card, in order; none for designs without colours of their own.
    static std::vector<DuziDesignColourRow> rowsFor(DuziThemeKind design);
    // The stored text spells the design's own colour (letter case aside).
    bool atDesignColour(const DuziAppearance& look) const;
};

} // namespace vorn
