// Version texts compared the way people read them: runs of digits compare as numbers, so 1.10 is
// newer than 1.9; every other character compares by its value, case-sensitively, without locale.
#pragma once

#include <string_view>

namespace vorn {

// Negative when a comes before b, 0 when they are the same, positive when a comes after b.
int compareVersionsNumerically(std::string_view a, std::string_view b);

} // namespace vorn
