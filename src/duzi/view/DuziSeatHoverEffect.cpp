#include "duzi/view/DuziSeatHoverEffect.h"

#include "duzi/view/DuziSeatStrokes.h"

namespace vorn {

using namespace seatdraw;

Layer DuziSeatHoverEffect::at(double level, Vec2 centre, const std::string& cacheKey) const
{
    if (level <= 0) return Layer{}; // faded out: nothing to draw
    GroupLayer group;
    group.key = cacheKey;
    RadialGradient glow{{{0, alpha(tint, 0.7)}, {0.35, alpha(tint, 0.38)}, {0.7, alpha(tint, 0.12)}, {1, alpha(tint, 0)}},
                        centre, 0, radius};
    group.children.push_back(filled(Path::circle(centre, radius), glow));
    group.transform = AffineTransform::scalingAbout(centre, 0.55 + 0.45 * level);
    group.opacity = unit(level);
    return group;
}

Layer DuziSeatHoverEffect::body(DuziSeatFrame& frame, const std::string& key, Vec2 centre, const std::string& cacheKey) const
{
    return at(frame.level(key, isHovered ? 1 : 0, Animation::spring(0.2, 0.78)), centre, cacheKey);
}

Layer DuziSeatHoverBody::at(double level, const std::string& cacheKey) const
{
    if (level <= 0) return Layer{}; // faded out: nothing to draw
    GroupLayer group;
    group.key = cacheKey;
    group.children.push_back(filled(shape, alpha(tint, wash)));
    group.children.push_back(clippedStroke(shape, alpha(tint, 0.85), 2.4));
    group.opacity = unit(level);
    return group;
}

Layer DuziSeatHoverBody::body(DuziSeatFrame& frame, const std::string& key, const std::string& cacheKey) const
{
    return at(frame.level(key, isHovered ? 1 : 0, Animation::spring(0.2, 0.85)), cacheKey);
}

} // namespace vorn
