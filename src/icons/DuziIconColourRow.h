#pragma once
// The colour mode of one slot's icon: follow the ring's default, full colour, grey until hovered, or
// always grey, with a caption saying what the current choice does. A symbol has no colour mode to
// choose, so the row shows nothing for it and leaves the stored mode alone.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "model/DuziIconColour.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziIconColourRow {
public:
    using Choice = std::optional<DuziIconColour>; // none: the slot follows the configuration
    using Edit = std::function<void(const std::function<void(DuziAction&)>&)>;

    static constexpr std::string_view label = "Colour";
    static constexpr std::string_view searchKey = "Colour";

    static const std::vector<Choice>& colourChoices();
    static std::string colourChoiceTitle(const Choice& choice);
    // What the slot's mode does; for none, the configuration's mode named.
    static std::string caption(const Choice& slotMode, DuziIconColour configurationMode);
    // The row stands for every icon but a symbol.
    static bool isShown(const DuziAction& live) { return !live.icon.symbolName(); }
    // The selection's setter: stores the choice in the slot, also one equal to the configuration's.
    static void choose(const Edit& edit, const Choice& choice);
    // Minimum height of the row by density (compact, normal, wide).
    static int minimumHeight(int densityIndex);
};

} // namespace vorn
