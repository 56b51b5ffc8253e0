/*
 * Decides whether enough of the card lies on one screen to be clicked.
 */
#include "actions/lock/DuziLockPanels.h"

#include <algorithm>

namespace vorn {

bool duziCardReachable(const std::optional<DuziLockRect>& card, const std::vector<DuziLockRect>& screens)
{
    if (!card) return false;
    constexpr double kMinimumOverlap = 48;
    return std::ranges::any_of(screens, [&](const DuziLockRect& screen) {
        const double width = std::min(card->x + card->width, screen.x + screen.width) - std::max(card->x, screen.x);
        const double height =
            std::min(card->y + card->height, screen.y + screen.height) - std::max(card->y, screen.y);
        // Rectangles that do not meet give a negative extent and fail here. Overlaps on different
        // screens are not added up.
        return width >= kMinimumOverlap && height >= kMinimumOverlap;
    });
}

} // namespace vorn
