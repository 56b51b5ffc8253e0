#pragma once
// How the slot under the pointer lights up.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziHoverLook { glow, gem, prism, focus, magnet };

template <>
struct DuziCaseNames<DuziHoverLook> {
    static constexpr std::array<std::string_view, 5> names{"glow", "gem", "prism", "focus", "magnet"};
};

constexpr std::string_view title(DuziHoverLook look)
{
    constexpr std::array<std::string_view, 5> titles{"Original", "Edge light", "Prism split", "Focus", "Magnet"};
    return titles[static_cast<std::size_t>(look)];
}

constexpr std::string_view pickerTitle(DuziHoverLook look)
{
    constexpr std::array<std::string_view, 5> titles{"Original", "Edge", "Prism", "Focus", "Magnet"};
    return titles[static_cast<std::size_t>(look)];
}

} // namespace vorn
