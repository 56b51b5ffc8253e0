#include "tour/TourShown.h"

#include <cmath>

namespace vorn {

bool TourShown::nearlyEqual(const TourShown& other) const
{
    if (sidebarFirst != other.sidebarFirst || rects.size() != other.rects.size() || radii.size() != other.radii.size())
        return false;
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Box& a = rects[i];
        const Box& b = other.rects[i];
        if (!near(a.x, b.x) || !near(a.y, b.y) || !near(a.width, b.width) || !near(a.height, b.height)) return false;
    }
    for (std::size_t i = 0; i < radii.size(); ++i)
        if (!near(radii[i], other.radii[i])) return false;
    return true;
}

} // namespace vorn
