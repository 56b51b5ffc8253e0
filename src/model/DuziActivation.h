#pragma once
// How a slot of an open ring runs: on releasing the held trigger, or on a click while the ring stays up.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziActivation { holdAndRelease, clickToRun };

template <>
struct DuziCaseNames<DuziActivation> {
    static constexpr std::array<std::string_view, 2> names{"holdAndRelease", "clickToRun"};
};

constexpr std::string_view title(DuziActivation activation)
{
    constexpr std::array<std::string_view, 2> titles{"Release", "Click"};
    return titles[static_cast<std::size_t>(activation)];
}

constexpr std::string_view symbol(DuziActivation activation)
{
    constexpr std::array<std::string_view, 2> symbols{"hand.point.up.left.fill", "cursorarrow.click"};
    return symbols[static_cast<std::size_t>(activation)];
}

} // namespace vorn
