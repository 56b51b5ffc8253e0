#include "duzi/designs/pieces/DuziChromeSeatHover.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziHoverFade.h"
#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vorn {

namespace {

constexpr double kFade = 0.14;

Rgba hoverWhite(double a) { return {1, 1, 1, a}; }
const Rgba kClear{1, 1, 1, 0};

Layer fillMask(double side, Fill fill)
{
    return ShapeLayer{Path::rect({0, 0, side, side}), std::move(fill), std::nullopt};
}

Layer masked(Layer content, Layer mask)
{
    GroupLayer group;
    group.mask = std::make_shared<const Layer>(std::move(mask));
    group.children.push_back(std::move(content));
    return group;
}

Layer line(const Path& path, double alpha, double width, LineJoin join = LineJoin::miter)
{
    Stroke stroke;
    stroke.paint = hoverWhite(alpha);
    stroke.width = width;
    stroke.join = join;
    return ShapeLayer{path, std::nullopt, stroke};
}

Path radial(Vec2 c, double angle, double from, double to)
{
    Path p;
    p.moveTo({c.x + from * std::cos(angle), c.y + from * std::sin(angle)});
    p.lineTo({c.x + to * std::cos(angle), c.y + to * std::sin(angle)});
    return p;
}

// The seat's name for its fade: its angles to four places and its radii to two, as printf's "%.4f" and
// "%.2f" write them. Every seat of a chrome ring asks on every frame, so the text is written by
// to_chars, without a format parse per number.
std::string hoverIdentity(const DuziSlotShape& slot)
{
    std::string identity = "chromeSeatHover";
    char number[400]; // room for any double written in full with four places
    const auto add = [&](double value, int places) {
        const auto written = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, places);
        identity += '/';
        identity.append(number, written.ec == std::errc() ? written.ptr : number);
    };
    add(slot.startAngle, 4);
    add(slot.endAngle, 4);
    add(slot.innerRadius, 2);
    add(slot.outerRadius, 2);
    return identity;
}

} // namespace

bool duziChromeSeatFollowsBezel(const DuziSlotShape& slot) { return slot.followsCentre && slot.centreRadius > 0; }

std::array<double, 4> duziChromeSeatLineWidths(const DuziSlotShape& slot, double scale)
{
    const double band = slot.outerRadius - slot.innerRadius;
    return {std::max(2.2 * scale, 0.016 * band), std::max(2 * scale, 0.012 * band), std::max(1.8 * scale, 0.01 * band),
            std::max(2 * scale, 0.012 * band)};
}

Layer duziChromeSeatHoverStack(const DuziSlotShape& slot, const Path& shape, double side, double scale)
{
    GroupLayer stack;
    const Vec2 c{side / 2, side / 2};
    const double a = slot.startAngle, b = slot.endAngle, ri = slot.innerRadius, ro = slot.outerRadius;
    const double band = ro - ri;
    const double rc = slot.centreRadius;
    const bool follows = duziChromeSeatFollowsBezel(slot);
    const auto angular = [&](std::vector<GradientStop> stops) { return Fill(AngularGradient{std::move(stops), c, a, b}); };
    const auto radialFill = [&](std::vector<GradientStop> stops, double r0, double r1) {
        return Fill(RadialGradient{std::move(stops), c, r0, r1});
    };
    const std::array<double, 4> widths = duziChromeSeatLineWidths(slot, scale);

    // 1. Base light.
    Layer base;
    if (follows) {
        GroupLayer glow;
        glow.blurRadius = 0.03 * band;
        const Path outline = duziChromeOutlinePath(Box::centred(c, 2 * rc, 2 * rc));
        for (const auto& [w, o] : chromeSeatGlowBands) glow.children.push_back(line(outline, o, 2 * w * band, LineJoin::round));
        base = std::move(glow);
    } else {
        base = ShapeLayer{shape,
                          radialFill({{0, hoverWhite(0.46)}, {0.07, hoverWhite(0.3)}, {0.18, hoverWhite(0.14)}, {0.32, hoverWhite(0.04)}, {0.46, hoverWhite(0)}}, ri, ro),
                          std::nullopt};
    }
    stack.children.push_back(masked(std::move(base), fillMask(side, angular({{0, hoverWhite(0.3)}, {0.45, hoverWhite(0.8)}, {1, hoverWhite(1)}}))));
    // 2. Sheen.
    stack.children.push_back(ShapeLayer{shape, radialFill({{0, hoverWhite(0.25)}, {0.3, hoverWhite(0.19)}, {0.7, hoverWhite(0.15)}, {1, hoverWhite(0.13)}}, ri, ro),
                                        std::nullopt});
    // 3. Streak towards the end edge.
    stack.children.push_back(masked(
        ShapeLayer{shape,
                   angular({{0, hoverWhite(0.07)}, {0.07, hoverWhite(0)}, {0.4, hoverWhite(0)}, {0.5, hoverWhite(0.012)}, {0.65, hoverWhite(0.072)},
                            {0.8, hoverWhite(0.18)}, {0.9, hoverWhite(0.3)}, {0.94, hoverWhite(0.36)}, {0.97, hoverWhite(0.42)}, {1, hoverWhite(0.54)}}),
                   std::nullopt},
        fillMask(side, radialFill(evenStops({hoverWhite(1), hoverWhite(0.78)}), ri, ro))));
    // 4. Inner rim.
    stack.children.push_back(ShapeLayer{shape, radialFill({{0, hoverWhite(0.38)}, {0.04, hoverWhite(0.1)}, {0.12, hoverWhite(0)}}, ri, ro), std::nullopt});
    // Edge fade: the edge lines fade in from the bezel where the seat bends along it.
    const Layer edgeFade = follows ? fillMask(side, radialFill(evenStops({kClear, hoverWhite(1)}), 0.78 * rc, rc + 0.1 * band))
                                   : fillMask(side, radialFill(evenStops({hoverWhite(1), hoverWhite(1)}), ri, ri + 0.001));
    // 5, 6. Edge lines.
    stack.children.push_back(masked(line(radial(c, b, ri, ro), 0.92, widths[0]), edgeFade));
    stack.children.push_back(masked(masked(line(radial(c, a, ri, ro), 0.42, widths[1]), edgeFade),
                                    fillMask(side, radialFill(evenStops({hoverWhite(1), kClear}), ri, ro))));
    // 7. Outer arc line.
    Path arc;
    arc.addArc(c, ro, a, b);
    stack.children.push_back(masked(line(arc, 0.7, widths[2]),
                                    fillMask(side, angular({{0, kClear}, {0.12, kClear}, {0.55, hoverWhite(0.5)}, {1, hoverWhite(1)}}))));
    // 8. Inner outline.
    stack.children.push_back(masked(line(shape, 0.6, widths[3]),
                                    fillMask(side, radialFill(evenStops({hoverWhite(1), kClear}), ri, ri + 0.03 * band))));
    stack.clip = shape;
    return stack;
}

DuziDesignDrawing duziChromeSeatHover(const DuziChromeSeatHover& hover, const DuziDesignFrame& frame)
{
    DuziDesignDrawing drawing;
    if (!hover.slot || hover.shape.isEmpty() || !std::isfinite(hover.side) || hover.side <= 0) return drawing;
    const DuziSlotShape& slot = *hover.slot;
    const std::string identity = hoverIdentity(slot);
    bool animating = false;
    const double level = duziHoverLevel(frame.store, identity, hover.isHovered, frame.environment.time, kFade, animating);
    drawing.animating = animating;
    if (level <= 0) return drawing;
    const double scale = std::isfinite(hover.scale) && hover.scale > 0 ? hover.scale : 1;
    // A fading seat asks for its stack on every frame of the fade, and a pointer running along a ring or
    // fan keeps several fading at once: the stacks of the last few seats are kept per thread, each under
    // everything it is made from, and copied out rather than built again (gradients, masks, lines).
    struct Made {
        DuziSlotShape slot{};
        Path shape{};
        double side = 0;
        double scale = 1;
        bool operator==(const Made&) const = default;
    };
    thread_local KeptMemo<Made, Layer> made("chrome seat hover stacks", 32);
    GroupLayer faded;
    faded.key = identity;
    faded.opacity = level;
    faded.children.push_back(made.get(Made{slot, hover.shape, hover.side, scale},
                                      [&] { return duziChromeSeatHoverStack(slot, hover.shape, hover.side, scale); }));
    drawing.layer = std::move(faded);
    return drawing;
}

} // namespace vorn
