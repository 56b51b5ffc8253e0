#pragma once
// The display name of a mouse button by its number (0 is the left button).

#include <cstdint>
#include <string>

namespace vorn {

// "Left button", "Right button", "Middle button", "Back button", "Forward button", else "Button "
// and the number plus one.
std::string duziMouseButtonName(std::int64_t button);

} // namespace vorn
