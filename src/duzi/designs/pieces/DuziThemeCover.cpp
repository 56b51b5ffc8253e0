#include "duzi/designs/pieces/DuziThemeCover.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

using std::numbers::pi;

constexpr Rgba coverGrey(double g) { return {g, g, g, 1}; }
constexpr Rgba coverWhite(double a) { return {1, 1, 1, a}; }
constexpr Rgba coverBlack(double a) { return {0, 0, 0, a}; }

Rgba scaledAlpha(Rgba colour, double factor)
{
    colour.alpha *= factor;
    return colour;
}

bool isClear(const Rgba& colour) { return colour.alpha <= 0; }

Fill coverVertical(Box box, Rgba top, Rgba bottom)
{
    return LinearGradient{{{0, top}, {1, bottom}}, {box.x, box.y}, {box.x, box.y + box.height}};
}

Fill diagonal(Box box, Rgba from, Rgba to)
{
    return LinearGradient{{{0, from}, {1, to}}, {box.x, box.y}, {box.x + box.width, box.y + box.height}};
}

Stroke plainStroke(Fill paint, double width) { return Stroke{std::move(paint), width}; }

Box circleBox(Vec2 centre, double radius) { return Box::centred(centre, 2 * radius, 2 * radius); }

// A circle stroked inside its edge.
ShapeLayer innerRing(Vec2 centre, double radius, Fill paint, double width)
{
    return ShapeLayer{Path::circle(centre, std::max(radius - width / 2, 0.0)), std::nullopt, plainStroke(std::move(paint), width)};
}

ShapeLayer disc(Vec2 centre, double radius, Fill fill)
{
    return ShapeLayer{Path::circle(centre, radius), std::move(fill), std::nullopt};
}

GroupLayer solarisMiniature(const DuziPaint& paint, bool isDark, double side)
{
    const double t = side / 2;
    const Vec2 centre{t, t};
    GroupLayer group;
    const Rgba orbitColour = isDark ? coverGrey(0.84) : coverGrey(0.24);
    const double orbitWidth = std::max(0.016 * t, 1.0);
    const double orbits[3] = {0.4 * t, 0.64 * t, 0.88 * t};
    for (double radius : orbits) group.children.push_back(innerRing(centre, radius, orbitColour, orbitWidth));

    const int counts[3] = {2, 3, 3};
    const double offsets[3] = {0, 0.3, 0.15};
    const double planet = 0.095 * t;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < counts[k]; ++i) {
            const double theta = offsets[k] + 2 * pi * i / counts[k] - pi / 2;
            const Vec2 at{centre.x + orbits[k] * std::cos(theta), centre.y + orbits[k] * std::sin(theta)};
            const Box box = circleBox(at, planet);
            const Fill edge = isDark ? coverVertical(box, coverWhite(0.34), coverWhite(0.05)) : coverVertical(box, coverWhite(0.9), coverBlack(0.12));
            group.children.push_back(ShapeLayer{Path::circle(at, planet), coverVertical(box, paint.discTop, paint.discBottom),
                                                plainStroke(edge, 0.8)});
        }
    }

    const double sunRadius = 0.13 * t;
    const Box sunBox = circleBox(centre, sunRadius);
    RadialGradient sunFill;
    sunFill.centre = {sunBox.x + 0.36 * sunBox.width, sunBox.y + 0.3 * sunBox.height};
    sunFill.endRadius = 0.2 * t;
    sunFill.stops = {{0, Rgba{1, 1, 1, 1}},
                     {0.22, Rgba{1, 0.953, 0.839, 1}},
                     {0.58, Rgba{0.965, 0.788, 0.478, 1}},
                     {1, Rgba{0.851, 0.573, 0.227, 1}}};
    GroupLayer sun;
    sun.shadow = Shadow{Rgba{1, 0.78, 0.43, 0.5}, 0.06 * t, {}};
    sun.children.push_back(ShapeLayer{Path::circle(centre, sunRadius), Fill(sunFill), std::nullopt});
    group.children.push_back(std::move(sun));
    return group;
}

struct Fractions {
    double inner;
    double outer;
};

Fractions fractions(DuziThemeKind design)
{
    switch (design) {
    case DuziThemeKind::chrome: return {0.34, 0.95};
    case DuziThemeKind::obsidian: return {0.34, 0.96};
    case DuziThemeKind::ceramic: return {0.34, 0.82};
    case DuziThemeKind::halo: return {0.42, 0.94};
    case DuziThemeKind::console: return {0.42, 0.95};
    case DuziThemeKind::dial: return {0.34, 0.84};
    case DuziThemeKind::original:
    case DuziThemeKind::solaris: break;
    }
    return {0.40, 0.95};
}

DuziSlotShape::Kind seatKind(DuziThemeKind design, double o, double si, double so, int k)
{
    switch (design) {
    case DuziThemeKind::chrome: return DuziSlotShape::Sector{0.8};
    case DuziThemeKind::ceramic: return DuziSlotShape::Sector{(so - si) / 2};
    case DuziThemeKind::console:
    case DuziThemeKind::dial: return DuziSlotShape::Sector{0.05 * o};
    case DuziThemeKind::halo: return DuziSlotShape::Capsule{};
    case DuziThemeKind::obsidian: return DuziSlotShape::Lozenge{k, std::nullopt};
    case DuziThemeKind::original:
    case DuziThemeKind::solaris: break;
    }
    return DuziSlotShape::Sector{0.07 * o};
}

void addHub(GroupLayer& group, DuziThemeKind design, const DuziPaint& paint, bool isDark, double o, double h)
{
    const Vec2 centre{o, o};
    switch (design) {
    case DuziThemeKind::chrome: {
        const Box square = Box::centred(centre, 0.8 * o, 0.8 * o);
        group.children.push_back(ShapeLayer{duziChromeOpeningPath(square), Fill(Rgba{0, 0, 0, 1}), std::nullopt});
        group.children.push_back(ShapeLayer{duziChromeBandPath(square), Fill(Rgba{1, 1, 1, 1}), std::nullopt});
        return;
    }
    case DuziThemeKind::obsidian: {
        RadialGradient glow;
        glow.centre = centre;
        glow.endRadius = 1.1 * h;
        glow.stops = evenStops({coverWhite(0.36), coverWhite(0.08), coverWhite(0)});
        GroupLayer screen;
        screen.blendMode = BlendMode::screen;
        screen.children.push_back(ShapeLayer{Path::circle(centre, 0.682 * h), Fill(glow), std::nullopt});
        group.children.push_back(std::move(screen));
        group.children.push_back(disc(centre, 0.62 * h, paint.hub));
        group.children.push_back(innerRing(centre, 0.62 * h, coverWhite(0.85), 1.2));
        return;
    }
    case DuziThemeKind::ceramic:
    case DuziThemeKind::console:
        group.children.push_back(disc(centre, h, paint.hub));
        group.children.push_back(innerRing(centre, h, paint.hubDuzi, design == DuziThemeKind::ceramic ? 0.9 : 1.2));
        return;
    case DuziThemeKind::halo:
        group.children.push_back(disc(centre, h / 2, isDark ? Rgba{1, 1, 1, 1} : paint.hub));
        group.children.push_back(innerRing(centre, h / 2, paint.hubDuzi, 0.9));
        return;
    case DuziThemeKind::dial: {
        group.children.push_back(disc(centre, 1.05 * h, paint.hub));
        const double half = 0.98 * h;
        const Rgba quarters[4] = {isDark ? coverGrey(0.17) : coverGrey(0.8), isDark ? coverGrey(0.26) : coverGrey(0.9),
                                  isDark ? coverGrey(0.12) : coverGrey(0.72), isDark ? coverGrey(0.33) : coverGrey(0.86)};
        GroupLayer face;
        face.clip = Path::circle(centre, half);
        for (int q = 0; q < 4; ++q) {
            const Box box{centre.x - half + (q % 2) * half, centre.y - half + (q / 2) * half, half, half};
            face.children.push_back(ShapeLayer{Path::rect(box), Fill(quarters[q]), std::nullopt});
        }
        group.children.push_back(std::move(face));
        group.children.push_back(innerRing(centre, half, paint.hubDuzi, 0.9));
        return;
    }
    case DuziThemeKind::original:
    case DuziThemeKind::solaris: break;
    }
    const Box box = circleBox(centre, h);
    RadialGradient shine;
    shine.centre = {box.x + 0.36 * box.width, box.y + 0.28 * box.height};
    shine.endRadius = 1.5 * h;
    shine.stops = {{0, isDark ? coverGrey(0.22) : coverGrey(0.99)}, {1, paint.hub}};
    group.children.push_back(disc(centre, h, Fill(shine)));
    group.children.push_back(innerRing(centre, h, coverWhite(isDark ? 0.3 : 0.7), 0.9));
}

GroupLayer sharedMiniature(DuziThemeKind design, const DuziPaint& paint, bool isDark, int slots, double side)
{
    const double o = side / 2;
    const Vec2 centre{o, o};
    const Box square{0, 0, side, side};
    const Fractions f = fractions(design);
    const double h = f.inner * o;
    const double si = (f.inner + 0.06) * o;
    const double so = f.outer * o;
    const double step = 2 * pi / slots;
    GroupLayer group;

    if (design == DuziThemeKind::chrome || design == DuziThemeKind::ceramic || design == DuziThemeKind::console) {
        group.children.push_back(disc(centre, o, diagonal(square, paint.discTop, paint.discBottom)));
        if (!isClear(paint.rim)) group.children.push_back(innerRing(centre, o, paint.rim, 0.8));
    }
    if (design == DuziThemeKind::obsidian) {
        const double m = (si + so) / 2;
        group.children.push_back(innerRing(centre, m, scaledAlpha(paint.rim, 0.4), 1));
        group.children.push_back(innerRing(centre, h + 0.42 * (m - h), scaledAlpha(paint.rim, 0.28), 1));
    }
    if (design == DuziThemeKind::dial) {
        group.children.push_back(disc(centre, so, coverVertical(circleBox(centre, so), paint.faceTop, paint.faceBottom)));
        const double width = std::max(0.02 * o, 1.0);
        for (int k = 0; k < slots; ++k) {
            const double length = k % 2 == 0 ? 0.12 * o : 0.08 * o;
            const Box tick = Box::centred({o, o - (so + 0.08 * o)}, width, length);
            GroupLayer turned;
            turned.transform = AffineTransform::rotationAbout(centre, k * step);
            turned.children.push_back(ShapeLayer{Path::roundedRect(tick, width / 2), Fill(paint.furniture), std::nullopt});
            group.children.push_back(std::move(turned));
        }
    }

    // The halo's light seats take its dark palette: white faces on the light card.
    const DuziPaint seatPaint = (design == DuziThemeKind::halo && !isDark) ? duziDesignPaint(design, true, paint.accent) : paint;
    for (int k = 0; k < slots; ++k) {
        const double middle = k * step - pi / 2;
        const bool lit = k == 0;
        if (design == DuziThemeKind::ceramic) {
            const double radius = (si + so) / 2;
            const Vec2 at{centre.x + radius * std::cos(middle), centre.y + radius * std::sin(middle)};
            group.children.push_back(disc(at, 0.035 * o, lit ? paint.ink : paint.inkDim));
            continue;
        }
        DuziSlotShape shape;
        shape.kind = seatKind(design, o, si, so, k);
        shape.startAngle = middle - step / 2;
        shape.endAngle = middle + step / 2;
        shape.innerRadius = si;
        shape.outerRadius = so;
        shape.followsCentre = design == DuziThemeKind::chrome;
        shape.centreRadius = design == DuziThemeKind::chrome ? 0.4 * o : 0;
        shape.hairline = design == DuziThemeKind::chrome ? 1.0 : 1.5;
        const Path outline = duziSlotShapePath(shape, square);

        if (design == DuziThemeKind::original) {
            const Fill edge = isDark ? coverVertical(square, coverWhite(0.34), coverWhite(0.05)) : coverVertical(square, coverWhite(0.9), coverBlack(0.12));
            group.children.push_back(ShapeLayer{outline,
                                                lit ? coverVertical(square, paint.faceLit, paint.faceTop)
                                                    : coverVertical(square, paint.discTop, paint.discBottom),
                                                plainStroke(edge, 0.8)});
        } else if (design == DuziThemeKind::obsidian) {
            group.children.push_back(ShapeLayer{outline, Fill(isDark ? coverGrey(0.13) : coverGrey(0.85)),
                                                plainStroke(coverWhite(isDark ? 0.82 : 0.55), 2.2)});
        } else {
            GroupLayer seat;
            seat.children.push_back(ShapeLayer{outline,
                                               lit ? diagonal(square, seatPaint.faceLit, seatPaint.faceTop)
                                                   : diagonal(square, seatPaint.faceTop, seatPaint.faceBottom),
                                               isClear(seatPaint.hair) ? std::nullopt
                                                                      : std::optional(plainStroke(seatPaint.hair, 0.7))});
            // Only the halo's shadow has a colour; the others' are clear and draw nothing.
            if (design == DuziThemeKind::halo) {
                const Rgba shadow = isDark ? coverWhite(lit ? 0.55 : 0.1) : coverBlack(lit ? 0.3 : 0.16);
                seat.shadow = Shadow{shadow, lit ? 5.0 : 3.0, {}};
                group.children.push_back(std::move(seat));
            } else {
                group.children.push_back(std::move(seat.children.front()));
            }
        }
    }
    addHub(group, design, paint, isDark, o, h);
    return group;
}

} // namespace

Layer DuziThemeCover::layer(Vec2 size) const
{
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0 || size.y <= 0) return Layer{};
    const double side = std::min(size.x, size.y);
    GroupLayer card;
    card.clip = Path::roundedRect(Box{0, 0, size.x, size.y}, 10);
    card.children.push_back(ShapeLayer{Path::rect(Box{0, 0, size.x, size.y}), Fill(isDark ? Rgba{0, 0, 0, 1} : coverGrey(0.92)), std::nullopt});
    GroupLayer miniature = ring(side);
    miniature.transform = AffineTransform::translation((size.x - side) / 2, (size.y - side) / 2);
    card.children.push_back(std::move(miniature));
    return card;
}

} // namespace vorn

namespace vorn {

GroupLayer DuziThemeCover::ring(double side) const
{
    if (!std::isfinite(side) || side <= 0) return GroupLayer{};
    const DuziPaint paint = duziDesignPaint(theme, isDark);
    return theme == DuziThemeKind::solaris ? solarisMiniature(paint, isDark, side)
                                           : sharedMiniature(theme, paint, isDark, std::max(slots, 3), side);
}

} // namespace vorn
