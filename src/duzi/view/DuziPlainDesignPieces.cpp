/*
 * Turns design shapes into outlines and design views into layers, keeping no state between calls.
 * path(), draw() and apply() each test which type the variant holds and, for one they don't
 * handle, end in an empty path, an empty drawing or the content as it came. Seat outlines go
 * through seatPath(), also when a squashed shape wraps the seat. The drawings made here report
 * that they are not animating, so a caller may keep them as still pictures.
 */
#include "duzi/view/DuziPlainDesignPieces.h"

#include "duzi/view/DuziGlassStandIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr Rgba grey(double level, double alpha = 1) { return {level, level, level, alpha}; }

bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The standard smoothing of a list of gradient stops: each stop's opacity eased toward the mean of its
// neighbours by `amount`, so the glow has no visible rings.
std::vector<GradientStop> smoothed(std::vector<GradientStop> stops, double amount)
{
    // With fewer than three stops there is no inner stop with two neighbours, so the list goes
    // back as it is.
    if (stops.size() < 3) return stops;
    std::vector<GradientStop> out = stops;
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) {
        const double mean = (stops[i - 1].colour.alpha + stops[i + 1].colour.alpha) / 2;
        // Neighbours are read from the untouched input, so the order of the loop does not matter.
        // Opacities 0.62, 0.52 and 0.24 give a mean of 0.43, and an amount of 0.1 takes the middle
        // one from 0.52 to 0.511. The first and last stops keep their values.
        out[i].colour.alpha = stops[i].colour.alpha + (mean - stops[i].colour.alpha) * amount;
    }
    return out;
}

// Scales the colour's own opacity instead of replacing it: a colour at 0.5 asked for 0.4 comes out
// at 0.2.
Rgba withAlpha(Rgba colour, double alpha)
{
    colour.alpha = std::clamp(alpha, 0.0, 1.0) * colour.alpha;
    return colour;
}

// Draws two stacked radial glows in a square that runs from 0 to twice the radius, so the caller
// has to move the layer into place. Strength raises the opacities; spread pushes the middle stops
// of the wide glow outward and narrows the inner one.
Layer glowDisc(const DuziGlowDisc& disc)
{
    const double r = std::max(disc.radius, 0.0);
    // A NaN radius passes through std::max unchanged and fails the first test; an infinite one
    // fails the second. Either gives an empty layer.
    if (!(r > 0) || !std::isfinite(r)) return Layer{};
    // A strength or spread that is not finite counts as 0, so the glow is still drawn, at its
    // weakest or tightest.
    const double a = std::clamp(std::isfinite(disc.strength) ? disc.strength : 0.0, 0.0, 1.0);
    const double b = std::clamp(std::isfinite(disc.spread) ? disc.spread : 0.0, 0.0, 1.0);
    const Vec2 centre{r, r};
    RadialGradient first;
    first.centre = centre;
    first.endRadius = r;
    first.stops = smoothed({{0, withAlpha(disc.colour, 0.3 + 0.32 * a)},
                            {0.3 + 0.18 * b, withAlpha(disc.colour, (0.45 + 0.55 * b) * (0.22 + 0.3 * a))},
                            {0.64 + 0.14 * b, withAlpha(disc.colour, (0.3 + 0.7 * b) * (0.08 + 0.16 * a))},
                            {1, withAlpha(disc.colour, 0)}},
                           0.1);
    RadialGradient second;
    second.centre = centre;
    // For a radius of 100 the inner glow ends at 42 with no spread and at 34 with full spread.
    second.endRadius = r * (0.34 + 0.08 * (1 - b));
    second.stops = smoothed({{0, withAlpha(disc.colour, 0.36 * a)},
                             {0.25, withAlpha(disc.colour, 0.26 * a)},
                             {0.55, withAlpha(disc.colour, 0.12 * a)},
                             {0.82, withAlpha(disc.colour, 0.03 * a)},
                             {1, withAlpha(disc.colour, 0)}},
                            0.08);
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::circle(centre, r), Fill(first), std::nullopt});
    group.children.push_back(ShapeLayer{Path::circle(centre, second.endRadius), Fill(second), std::nullopt});
    return group;
}

// Draws a blurred black circle in a square twice the radius wide, with its corner at the origin.
// The circle is smaller than the plate and sits `drop` below the middle: a radius of 100 gives a
// circle of 80 centred at (100, 100 + drop).
Layer contactShadow(const DuziContactShadow& shadow)
{
    const double r = 0.8 * shadow.radius;
    if (!(r > 0) || !finite({shadow.reach, shadow.opacity, shadow.drop})) return Layer{};
    const double side = 2 * shadow.radius;
    GroupLayer group;
    // A blur radius must not be negative, so a negative reach means a sharp edge.
    group.blurRadius = std::max(shadow.reach, 0.0);
    group.children.push_back(
        ShapeLayer{Path::circle({side / 2, side / 2 + shadow.drop}, r), Fill(Rgba{0, 0, 0, std::clamp(shadow.opacity, 0.0, 1.0)}), std::nullopt});
    return group;
}

} // namespace

DuziPaint DuziPlainDesignPieces::lightPaint()
{
    DuziPaint paint;
    paint.discTop = grey(0.97);
    paint.discBottom = grey(0.90);
    paint.rim = grey(0.78);
    paint.faceTop = grey(1.0);
    paint.faceBottom = grey(0.94);
    paint.hair = grey(0, 0.12);
    paint.faceLit = {0.82, 0.88, 1.0, 1};
    paint.ink = grey(0.12);
    paint.inkDim = grey(0.12, 0.55);
    paint.hub = grey(0.93);
    paint.hubDuzi = grey(0.80);
    paint.hubInk = grey(0.20);
    paint.accent = {0.0, 0.278431, 1.0, 1};
    paint.furniture = grey(0.55);
    paint.isDark = false;
    return paint;
}

DuziPaint DuziPlainDesignPieces::darkPaint()
{
    DuziPaint paint;
    paint.discTop = grey(0.16);
    paint.discBottom = grey(0.09);
    paint.rim = grey(0.30);
    paint.faceTop = grey(0.24);
    paint.faceBottom = grey(0.17);
    paint.hair = grey(1, 0.12);
    paint.faceLit = {0.30, 0.42, 0.72, 1};
    paint.ink = grey(0.95);
    paint.inkDim = grey(0.95, 0.55);
    paint.hub = grey(0.12);
    paint.hubDuzi = grey(0.28);
    paint.hubInk = grey(0.92);
    paint.accent = {0.36, 0.55, 1.0, 1};
    paint.furniture = grey(0.45);
    paint.isDark = true;
    return paint;
}

// The design is ignored, and any variant other than light gets the dark paint.
DuziPaint DuziPlainDesignPieces::paint(DuziThemeKind, DuziPaintVariant variant) const
{
    return variant == DuziPaintVariant::light ? lightPaint() : darkPaint();
}

// Angles are in radians and may come in either order. The lozenge is a circle at the middle of the
// band; the capsule and the sector need an outer radius above the inner one and a sweep that is
// not zero, or the path is empty.
Path DuziPlainDesignPieces::seatPath(const DuziSlotShape& shape, Vec2 centre)
{
    const double start = shape.startAngle;
    const double end = shape.endAngle;
    const double inner = shape.innerRadius;
    const double outer = shape.outerRadius;
    if (!finite({start, end, inner, outer, shape.centreRadius, centre.x, centre.y}) || inner < 0 || outer < 0) return Path();
    const double middleAngle = (start + end) / 2;
    const double middleRadius = (inner + outer) / 2;
    const Vec2 middle{centre.x + middleRadius * std::cos(middleAngle), centre.y + middleRadius * std::sin(middleAngle)};
    const double band = std::abs(outer - inner);
    return std::visit(
        [&](const auto& kind) -> Path {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, DuziSlotShape::Lozenge>) {
                // Without a radius of its own, the circle is limited by both the arc length at the
                // middle radius and the band's width. Radii 60 and 100 with a sweep of 1 radian
                // give min(25.6, 13.6) = 13.6.
                double radius = kind.radius ? *kind.radius
                                            : std::min(0.32 * middleRadius * std::abs(end - start), 0.34 * band);
                if (!std::isfinite(radius) || radius <= 0) return Path();
                return Path::circle(middle, radius);
            } else if constexpr (std::is_same_v<K, DuziSlotShape::Capsule>) {
                if (!(outer > inner) || !(std::abs(end - start) > 0)) return Path();
                const double cap = band / 2;
                // The band's arc with round ends: the middle arc stroked as wide as the band.
                const double trim = std::min(cap / std::max(middleRadius, 1e-9), std::abs(end - start) / 2);
                // The ends are pulled in by the cap's radius as an angle, so the round caps stay
                // about within the seat's sweep. Radii 60 and 100 give a cap of 20 and a trim of
                // 20 / 80 = 0.25 radians. The trim is at most half the sweep, so on a short seat a
                // and b meet and never cross.
                const double a = std::min(start, end) + trim;
                const double b = std::max(start, end) - trim;
                Path path;
                path.addArc(centre, outer, a, b);
                // The four arcs must follow one another round the outline: this cap starts on the
                // outer edge at b and turns half a circle to the inner edge.
                path.addArc({centre.x + middleRadius * std::cos(b), centre.y + middleRadius * std::sin(b)}, cap, b, b + std::numbers::pi);
                // Runs backwards from b to a, which brings the outline to where the second cap
                // begins on the inner edge.
                path.addArc(centre, inner, b, a);
                path.addArc({centre.x + middleRadius * std::cos(a), centre.y + middleRadius * std::sin(a)}, cap,
                            a + std::numbers::pi, a + 2 * std::numbers::pi);
                path.close();
                return path;
            } else {
                if (!(outer > inner) || !(std::abs(end - start) > 0)) return Path();
                return Path().addAnnularSector(centre, inner, outer, std::min(start, end), std::max(start, end));
            }
        },
        shape.kind);
}

Path DuziPlainDesignPieces::path(const DuziDesignShape& shape, Box rect) const
{
    // The rectangle gives only the centre; radii and diameters are taken as they are and not
    // scaled to its size.
    const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    if (const auto* seat = std::get_if<DuziSlotShape>(&shape)) return seatPath(*seat, centre);
    if (const auto* disc = std::get_if<HaloCentreDisc>(&shape)) {
        if (!std::isfinite(disc->radius) || disc->radius <= 0) return Path();
        return Path::circle(centre, disc->radius);
    }
    if (const auto* pod = std::get_if<DuziMetalPod>(&shape)) {
        if (!finite({pod->diameter, pod->offset.x, pod->offset.y}) || pod->diameter <= 0) return Path();
        return Path::circle({centre.x + pod->offset.x, centre.y + pod->offset.y}, pod->diameter / 2);
    }
    if (const auto* squashed = std::get_if<HaloSquashedShape>(&shape)) return seatPath(squashed->base, centre);
    return Path();
}

DuziDesignDrawing DuziPlainDesignPieces::draw(const DuziDesignView& view, const DuziDesignFrame&)
{
    if (const auto* disc = std::get_if<DuziGlowDisc>(&view)) return {glowDisc(*disc), false, std::nullopt};
    if (const auto* shadow = std::get_if<DuziContactShadow>(&view)) return {contactShadow(*shadow), false, std::nullopt};
    if (const auto* glass = std::get_if<DuziLiquidPlate>(&view)) return {duziLiquidPlateStandIn(*glass), false, std::nullopt};
    return {};
}

// Only the glass chrome is handled, and it is the only modifier here that needs the frame's
// environment.
DuziDesignDrawing DuziPlainDesignPieces::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                               const DuziDesignFrame& frame)
{
    if (const auto* chrome = std::get_if<DuziGlassChrome>(&modifier))
        return duziGlassChromeStandIn(*chrome, std::move(content), frame.environment);
    return content;
}

} // namespace vorn
