#include "duzi/designs/pieces/DuziAnnulus.h"

#include "duzi/designs/DuziSignatureCurves.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

DuziSignature kindOf(int kind)
{
    if (kind < static_cast<int>(DuziSignature::none) || kind > static_cast<int>(DuziSignature::glint))
        return DuziSignature::none;
    return static_cast<DuziSignature>(kind);
}

} // namespace

double annulusHoleRadius(const DuziAnnulusShape& shape)
{
    const DuziSignature kind = kindOf(shape.kind);
    return shape.hole * settledHubScale(kind, shape.t, shape.c) * settledHubOpacity(kind, shape.t, shape.c);
}

Path annulusPath(const DuziAnnulusShape& shape, Box rect)
{
    if (!std::isfinite(shape.hole) || shape.hole < 0 || !std::isfinite(shape.t) || !std::isfinite(shape.c) ||
        !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return Path{};
    const double d = std::min(rect.width, rect.height);
    if (!(d > 0)) return Path{};
    const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const double hole = std::min(annulusHoleRadius(shape), d / 2);
    // addAnnulus turns the hole the other way, so it stays open under the non-zero rule; 0 is a disc.
    return Path::annulus(centre, hole, d / 2);
}

Layer contactShadowLayer(const DuziContactShadow& shadow)
{
    const double r = 0.8 * shadow.radius;
    if (!(r > 0) || !std::isfinite(shadow.radius) || !std::isfinite(shadow.reach) || !std::isfinite(shadow.drop) ||
        !(shadow.opacity > 0))
        return Layer{};
    const double side = 2 * shadow.radius;
    GroupLayer group;
    group.blurRadius = std::max(shadow.reach, 0.0);
    group.children.push_back(ShapeLayer{Path::circle({side / 2, side / 2 + shadow.drop}, r),
                                        Fill(Rgba{0, 0, 0, std::min(shadow.opacity, 1.0)}), std::nullopt});
    return group;
}

} // namespace vorn
