#include "duzi/designs/pieces/DuziSlotShapes.h"

#include "duzi/panel/DuziChromeHubOutline.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace vorn {

namespace {

using std::numbers::pi;

bool shapeFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool usableShape(Box rect) { return shapeFinite({rect.x, rect.y, rect.width, rect.height}) && rect.width >= 0 && rect.height >= 0; }

Vec2 shapePolar(Vec2 centre, double angle, double radius)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Path followingSector(const DuziSlotShape& shape, double cornerRadius, Vec2 centre)
{
    const double start = shape.startAngle;
    const double end = shape.endAngle;
    const double outer = shape.outerRadius;
    const double sweep = end - start;
    const double c = std::max(cornerRadius, 0.0);
    const double innerStart = duziFollowedInnerRadius(shape, start);
    const double innerEnd = duziFollowedInnerRadius(shape, end);
    const double u = c / std::max(outer, 1.0);
    const double w = c / std::max(innerStart, 1.0);
    const double v = c / std::max(innerEnd, 1.0);
    if (!((u + v + w) * 1.2 < sweep) || !(2 * c < outer - std::max(innerStart, innerEnd))) return Path();

    Path path;
    path.moveTo(shapePolar(centre, start + u, outer));
    path.addArc(centre, outer, start + u, end - u);
    path.quadTo(shapePolar(centre, end, outer), shapePolar(centre, end, outer - c));
    path.lineTo(shapePolar(centre, end, innerEnd + c));
    path.quadTo(shapePolar(centre, end, innerEnd), shapePolar(centre, end - v, duziFollowedInnerRadius(shape, end - v)));
    const double from = end - v;
    const double span = from - (start + w);
    const int segments = std::max(8, 2 * static_cast<int>(std::ceil(span * 180 / pi)));
    for (int k = 1; k <= segments; ++k) {
        const double angle = from - span * k / segments;
        path.lineTo(shapePolar(centre, angle, duziFollowedInnerRadius(shape, angle)));
    }
    path.quadTo(shapePolar(centre, start, innerStart), shapePolar(centre, start, innerStart + c));
    path.lineTo(shapePolar(centre, start, outer - c));
    path.quadTo(shapePolar(centre, start, outer), shapePolar(centre, start + u, outer));
    return path.close();
}

Path teardrop(const DuziSlotShape& shape, double tipRadius, Vec2 centre)
{
    const double sweep = shape.endAngle - shape.startAngle;
    const double mid = (shape.startAngle + shape.endAngle) / 2;
    const double band = shape.outerRadius - shape.innerRadius;
    const double midRadius = (shape.innerRadius + shape.outerRadius) / 2;
    const double d = midRadius + 0.16 * band;
    const double bulb = std::max(std::min(0.4 * shape.outerRadius * std::abs(sweep), 0.44 * band), 4.0);
    const double distance = std::max(d - tipRadius, bulb + 1);
    const double alpha = std::asin(std::min(bulb / distance, 0.995));
    const double reach = std::sqrt(std::max(distance * distance - bulb * bulb, 0.0));
    const Vec2 tip = shapePolar(centre, mid, tipRadius);
    const Vec2 t1 = shapePolar(tip, mid + alpha, reach);
    const Vec2 t2 = shapePolar(tip, mid - alpha, reach);
    const Vec2 b = shapePolar(centre, mid, d);
    const Vec2 bow1 = shapePolar((tip + t1) * 0.5, mid + alpha + pi / 2, 0.08 * reach);
    const Vec2 bow2 = shapePolar((tip + t2) * 0.5, mid - alpha - pi / 2, 0.08 * reach);

    // Round the bulb the long way: across its far side from the tip, which faces the direction `mid`.
    const double a1 = std::atan2(t1.y - b.y, t1.x - b.x);
    const double a2 = std::atan2(t2.y - b.y, t2.x - b.x);
    double forward = std::fmod(a2 - a1, 2 * pi);
    if (forward < 0) forward += 2 * pi;
    double throughFar = std::fmod(mid - a1, 2 * pi);
    if (throughFar < 0) throughFar += 2 * pi;
    const double sweepTo = throughFar <= forward ? a1 + forward : a1 + forward - 2 * pi;

    Path path;
    path.moveTo(tip);
    path.quadTo(bow1, t1);
    path.addArc(b, bulb, a1, sweepTo);
    path.quadTo(bow2, tip);
    return path.close();
}

Path capsule(const DuziSlotShape& shape, Vec2 centre)
{
    const double band = shape.outerRadius - shape.innerRadius;
    const double midRadius = (shape.innerRadius + shape.outerRadius) / 2;
    const double width = 0.46 * band;
    if (!(width > 0)) return Path();
    const double half = width / 2;
    const double inset = half / std::max(midRadius, 1.0);
    double from = shape.startAngle + inset;
    double to = shape.endAngle - inset;
    if (to < from) from = to = (shape.startAngle + shape.endAngle) / 2; // a seat shorter than its caps: a dot
    // The middle arc stroked with round caps, as its outline: outer edge, cap, inner edge back, cap.
    Path path;
    path.moveTo(shapePolar(centre, from, midRadius + half));
    path.addArc(centre, midRadius + half, from, to);
    path.addArc(shapePolar(centre, to, midRadius), half, to, to + pi);
    if (midRadius - half > 0) path.addArc(centre, midRadius - half, to, from);
    else path.lineTo(shapePolar(centre, from, midRadius - half));
    path.addArc(shapePolar(centre, from, midRadius), half, from + pi, from + 2 * pi);
    return path.close();
}

} // namespace

Path duziWedgePath(Box rect, double start, double end, double inner, double outer, double cornerRadius)
{
    if (!usableShape(rect) || !shapeFinite({start, end, inner, outer, cornerRadius}) || inner < 0 || outer < 0) return Path();
    const double band = outer - inner;
    double c = std::min(cornerRadius, band / 2 - 0.5);
    if (c < 0.5) {
        if (band > 1) c = 0.5;
        else return Path();
    }
    const double sweep = end - start;
    const double u = c / std::max(outer, 1.0);
    const double v = c / std::max(inner, 1.0);
    if (!((u + v) * 1.2 < sweep)) return Path();

    const Vec2 centre = rect.centre();
    Path path;
    path.moveTo(shapePolar(centre, start + u, outer));
    path.addArc(centre, outer, start + u, end - u);
    path.quadTo(shapePolar(centre, end, outer), shapePolar(centre, end, outer - c));
    path.lineTo(shapePolar(centre, end, inner + c));
    path.quadTo(shapePolar(centre, end, inner), shapePolar(centre, end - v, inner));
    path.addArc(centre, inner, end - v, start + v);
    path.quadTo(shapePolar(centre, start, inner), shapePolar(centre, start, inner + c));
    path.lineTo(shapePolar(centre, start, outer - c));
    path.quadTo(shapePolar(centre, start, outer), shapePolar(centre, start + u, outer));
    return path.close();
}

double duziFollowedInnerRadius(const DuziSlotShape& shape, double angle)
{
    const double reference = shape.centreRadius > 0 ? shape.centreRadius : shape.innerRadius;
    return shape.hairline + reference * angularTableValue(chromeOutlineRadii, angle * 180 / pi + 90);
}

Path duziSlotShapePath(const DuziSlotShape& shape, Box rect)
{
    if (!usableShape(rect) || !shapeFinite({shape.startAngle, shape.endAngle, shape.innerRadius, shape.outerRadius,
                                  shape.centreRadius, shape.hairline}) ||
        shape.innerRadius < 0 || shape.outerRadius < 0)
        return Path();
    const Vec2 centre = rect.centre();
    return std::visit(
        [&](const auto& kind) -> Path {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, DuziSlotShape::Sector>) {
                if (!std::isfinite(kind.cornerRadius)) return Path();
                if (shape.followsCentre) return followingSector(shape, kind.cornerRadius, centre);
                return duziWedgePath(rect, shape.startAngle, shape.endAngle, shape.innerRadius, shape.outerRadius,
                                     kind.cornerRadius);
            } else if constexpr (std::is_same_v<K, DuziSlotShape::Teardrop>) {
                if (!std::isfinite(kind.tipRadius) || kind.tipRadius < 0) return Path();
                return teardrop(shape, kind.tipRadius, centre);
            } else if constexpr (std::is_same_v<K, DuziSlotShape::Lozenge>) {
                const double midRadius = (shape.innerRadius + shape.outerRadius) / 2;
                const double band = shape.outerRadius - shape.innerRadius;
                const double radius =
                    kind.radius ? *kind.radius
                                : std::min(0.32 * midRadius * std::abs(shape.endAngle - shape.startAngle), 0.34 * band);
                if (!std::isfinite(radius) || !(radius > 0)) return Path();
                return Path::circle(shapePolar(centre, (shape.startAngle + shape.endAngle) / 2, midRadius), radius);
            } else {
                return capsule(shape, centre);
            }
        },
        shape.kind);
}

} // namespace vorn
