#pragma once
// How slot icons are coloured. Stored by case name.

#include "model/DuziCaseNames.h"

#include <string_view>

namespace vorn {

enum class DuziIconColour { original, onHover, monochrome };

template <>
struct DuziCaseNames<DuziIconColour> {
    static constexpr std::array<std::string_view, 3> names{"original", "onHover", "monochrome"};
};

std::string_view title(DuziIconColour mode);
std::string_view detail(DuziIconColour mode);
// Whether the icon shows its own colours, given whether the pointer is over it.
bool showsColour(DuziIconColour mode, bool hovered);

} // namespace vorn
