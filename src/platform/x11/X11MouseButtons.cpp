#include "platform/x11/X11MouseButtons.h"

namespace vorn::X11MouseButtons {

std::optional<unsigned> toX(std::int64_t button)
{
    switch (button) {
    case 0: return 1u;
    case 1: return 3u;
    case 2: return 2u;
    default: break;
    }
    // X button numbers travel as one byte.
    if (button < 3 || button > 250) return std::nullopt;
    return static_cast<unsigned>(button + 5);
}

std::optional<std::int64_t> fromX(unsigned xButton)
{
    switch (xButton) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    default: break;
    }
    if (xButton < 8) return std::nullopt; // 0 and the wheel
    return static_cast<std::int64_t>(xButton) - 5;
}

} // namespace vorn::X11MouseButtons
