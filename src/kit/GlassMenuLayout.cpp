#include "kit/GlassMenuLayout.h"

#include "base/Graphemes.h"

#include <algorithm>

namespace vorn {

GlassMenuSize glassMenuSize(const std::vector<DuziGlassMenuItem>& items, bool fitsWords, std::optional<Box> from)
{
    double longest = items.empty() ? 8 : 0;
    for (const DuziGlassMenuItem& item : items) longest = std::max(longest, static_cast<double>(graphemeCount(item.title)));
    double width = fitsWords ? std::max(7.6 * longest + 78, 120.0) : std::max(7.4 * longest + 64, 176.0);
    width = std::min(width, 320.0);
    width = std::max(width, from ? from->width : 0.0); // a control's width is not capped
    double height = items.size() == 1 ? 10 : 12;
    for (const DuziGlassMenuItem& item : items) height += item.isSeparator ? kMenuSeparatorHeight : kMenuRowHeight;
    const bool single = items.size() == 1 && !items.front().isSeparator;
    return {width, height, single};
}

Vec2 glassMenuPlacement(const DuziOpenMenu& menu, const GlassMenuSize& size, double W, double H)
{
    double left = menu.anchor.x - 14, below = menu.anchor.y, above = menu.anchor.y;
    if (menu.from) {
        left = menu.from->x;
        below = menu.from->y + menu.from->height;
        above = menu.from->y;
    }
    const double x = std::min(std::max(left, 8.0), std::max(W - size.width - 8, 8.0));
    const double y = below + 6 + size.height > H - 8 ? std::max(above - size.height - 6, 8.0) : below + 6;
    return {x, y};
}

} // namespace vorn
