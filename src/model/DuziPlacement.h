#pragma once
// Where a ring opens on screen; the ring panel turns the case into a position.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziPlacement { pointer, center, notch };

template <>
struct DuziCaseNames<DuziPlacement> {
    static constexpr std::array<std::string_view, 3> names{"pointer", "center", "notch"};
};

constexpr std::string_view title(DuziPlacement placement)
{
    constexpr std::array<std::string_view, 3> titles{"Pointer", "Centre", "Notch"};
    return titles[static_cast<std::size_t>(placement)];
}

constexpr std::string_view symbol(DuziPlacement placement)
{
    constexpr std::array<std::string_view, 3> symbols{"cursorarrow", "rectangle.center.inset.filled", "macbook"};
    return symbols[static_cast<std::size_t>(placement)];
}

} // namespace vorn
