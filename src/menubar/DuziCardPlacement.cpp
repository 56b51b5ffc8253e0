#include "menubar/DuziCardPlacement.h"

#include <algorithm>

namespace vorn {

std::optional<std::size_t> DuziCardPlacement::screenFor(const DuziCardRect& anchor,
                                                        const std::vector<DuziCardScreen>& screens,
                                                        std::optional<std::size_t> primary)
{
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i].frame.contains(anchor.centreX(), anchor.centreY())) return i;
    if (primary && *primary < screens.size()) return primary;
    return std::nullopt;
}

void DuziCardPlacement::origin(const DuziCardRect& anchor, double width, double height,
                               const std::vector<DuziCardScreen>& screens, std::optional<std::size_t> primary,
                               double& x, double& y)
{
    x = anchor.centreX() - 0.5 * width;
    y = anchor.y + anchor.height + gap - marginTop;
    const std::optional<std::size_t> index = screenFor(anchor, screens, primary);
    if (!index) return;
    const DuziCardRect& area = screens[*index].available;
    x = std::max(x, area.x - marginSide + gap);
    x = std::min(x, area.x + area.width + marginSide - gap - width); // applied last: the right edge wins
    const double visibleBottom = y + height - marginBottom;
    const double aboveTop = anchor.y - gap - (height - marginBottom);
    if (visibleBottom > area.y + area.height && aboveTop + marginTop >= area.y) y = aboveTop;
}

} // namespace vorn
