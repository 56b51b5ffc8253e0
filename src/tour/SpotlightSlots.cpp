/*
 * Turns a step's lit rectangles into a fixed pair of holes and blends one pair into another.
 * Because makeSpotlightSlots fills both holes whatever the number of rectangles, lerp never has to
 * match lists of different lengths.
 */
#include "tour/SpotlightSlots.h"

#include <algorithm>

namespace vorn {

namespace {

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

Box mix(const Box& from, const Box& to, double t)
{
    return {mix(from.x, to.x, t), mix(from.y, to.y, t), std::max(0.0, mix(from.width, to.width, t)),
            std::max(0.0, mix(from.height, to.height, t))};
}

} // namespace

SpotlightSlots SpotlightSlots::lerp(const SpotlightSlots& to, double t) const
{
    return {mix(a, to.a, t), mix(b, to.b, t), mix(ra, to.ra, t), mix(rb, to.rb, t)};
}

SpotlightSlots makeSpotlightSlots(const std::vector<Box>& rects, const std::vector<double>& radii, const Box& container)
{
    SpotlightSlots slots;
    slots.a = rects.empty() ? Box{container.x + container.width / 2, container.y + container.height / 2, 0, 0} : rects[0];
    slots.b = rects.size() >= 2 ? rects[1] : slots.a;
    // Radii are chosen by their own count, not by that of the rectangles; with none, both keep the
    // default 12.
    if (radii.size() >= 2) {
        slots.ra = radii[0];
        slots.rb = radii[1];
    } else if (radii.size() == 1) {
        slots.ra = slots.rb = radii[0];
    }
    return slots;
}

std::optional<double> spotlightCornerRadius(const Box& rect, double radius)
{
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(rect.width > 1) || !(rect.height > 1)) return std::nullopt;
    // An infinite radius gives a capsule: a 40 by 20 rectangle gets 10.
    return std::max(0.0, std::min(radius, std::min(rect.width, rect.height) / 2));
}

} // namespace vorn
