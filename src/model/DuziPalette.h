#pragma once
// The paint of a ring; auto follows the desktop's light or dark appearance.

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziPalette { automatic, light, dark, metalV2 };

// The stored name of the first case is "auto", a keyword in C++, hence the enumerator's longer name.
template <>
struct DuziCaseNames<DuziPalette> {
    static constexpr std::array<std::string_view, 4> names{"auto", "light", "dark", "metalV2"};
};

constexpr std::string_view title(DuziPalette palette)
{
    constexpr std::array<std::string_view, 4> titles{"Auto", "Light", "Dark", "Metal"};
    return titles[static_cast<std::size_t>(palette)];
}

} // namespace vorn
