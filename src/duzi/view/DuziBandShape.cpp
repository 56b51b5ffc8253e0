#include "duzi/view/DuziBandShape.h"

#include <cmath>

namespace vorn {

Path DuziBandShape::path(Box rect) const
{
    if (!std::isfinite(radius) || !std::isfinite(width) || radius < 0 || width <= 0) return Path();
    const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    return Path::annulus(centre, radius - width / 2, radius + width / 2);
}

} // namespace vorn
