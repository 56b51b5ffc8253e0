#include "model/DuziMouseButtonName.h"

#include <array>
#include <limits>

namespace vorn {

std::string duziMouseButtonName(std::int64_t button)
{
    static constexpr std::array<const char*, 5> named{"Left button", "Right button", "Middle button", "Back button",
                                                      "Forward button"};
    if (button >= 0 && button < static_cast<std::int64_t>(named.size())) return named[static_cast<std::size_t>(button)];
    // A stored number is untrusted: the largest one must not overflow when shown counted from 1.
    if (button == std::numeric_limits<std::int64_t>::max()) return "Button 9223372036854775808";
    return "Button " + std::to_string(button + 1);
}

} // namespace vorn
