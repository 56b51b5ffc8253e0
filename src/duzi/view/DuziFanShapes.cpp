/*
 * Works out an open fan's item outlines, plate choice, covered rectangle and line work from the
 * arguments alone, storing nothing. Items are the non-empty slots of the group's first layer, and
 * their index and count must come from that same numbering for outlines to land on the right
 * seats. Angles come in as degrees with 0 at the top and are turned back by 90 before cosine and
 * sine, as y points down.
 */
#include "duzi/view/DuziFanShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// Shared by the Solaris item outline and the tether, whose strokes start from this rim; both
// multiply it by the scale, so they must change together.
constexpr double kMoonRadius = 15.75;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool originalLike(DuziThemeKind d) { return d == DuziThemeKind::original || d == DuziThemeKind::solaris; }

Vec2 vec(DuziPoint p) { return {p.x, p.y}; }

} // namespace

int DuziFanShapes::itemCount(const DuziExpansion& fan)
{
    if (fan.group.layers.empty()) return 0;
    const auto& slots = fan.group.layers.front().slots;
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const DuziAction& a) { return a.kind != DuziActionKind::empty; }));
}

// The result points into the fan's own slots, so it is good only while that fan lives unchanged.
const DuziAction* DuziFanShapes::itemAt(const DuziExpansion& fan, int item)
{
    if (item < 0 || fan.group.layers.empty()) return nullptr;
    // The index counts down only on non-empty slots, because the kind is tested first. With slots
    // A, empty, B, item 1 drops to 0 at A, passes over the empty one and returns B.
    for (const DuziAction& action : fan.group.layers.front().slots)
        if (action.kind != DuziActionKind::empty && item-- == 0) return &action;
    return nullptr;
}

std::optional<DuziSlotShape> DuziFanShapes::itemShape(DuziThemeKind design, const DuziGeometry& g, const DuziExpansion& fan,
                                                      int item, int count)
{
    if (item < 0 || item >= count) return std::nullopt;
    const auto origin = fan.origin();
    const double w = g.expansionItemWidth(count, origin);
    const DuziPolar polar = g.fanPolar(item, count, fan.centreAngle, origin);
    const bool solaris = design == DuziThemeKind::solaris;
    DuziSlotShape shape;
    switch (design) {
    case DuziThemeKind::solaris: shape.kind = DuziSlotShape::Lozenge{item, kMoonRadius * g.scale}; break;
    case DuziThemeKind::obsidian: shape.kind = DuziSlotShape::Lozenge{item, std::nullopt}; break;
    case DuziThemeKind::original:
    case DuziThemeKind::ceramic: shape.kind = DuziSlotShape::Sector{g.wedgeCornerRadius}; break;
    case DuziThemeKind::halo: shape.kind = DuziSlotShape::Capsule{}; break;
    default: shape.kind = DuziSlotShape::Sector{0}; break;
    }
    shape.followsCentre = false;
    shape.centreRadius = solaris ? 0 : 1.4 * g.centerRadius;
    shape.hairline = solaris ? 1.5 : -g.scale;
    // A Solaris fan opened from a real slot has point-like seats: both angles and both radii
    // coincide at the item's polar position. Without such an origin it falls through to the
    // ordinary band below.
    if (solaris && origin && origin->slot >= 0) {
        shape.startAngle = shape.endAngle = radians(polar.degrees - 90);
        shape.innerRadius = shape.outerRadius = polar.radius;
        return shape;
    }
    // An item at 90 degrees with a width of 30 runs from -15 to 15 degrees here, centred on the
    // positive x axis.
    shape.startAngle = radians(polar.degrees - w / 2 - 90);
    shape.endAngle = radians(polar.degrees + w / 2 - 90);
    shape.innerRadius = g.expansionInnerRadius();
    shape.outerRadius = g.fanOuterRadius(origin);
    if (design == DuziThemeKind::halo) {
        // Halo fan seats are one layer thick, centred in the fan's band.
        const double mid = (shape.innerRadius + shape.outerRadius) / 2;
        // With a band from 100 to 160 and a layer thickness of 40, the middle is 130 and the seat
        // runs from 110 to 150.
        shape.innerRadius = mid - g.layerThickness / 2;
        shape.outerRadius = mid + g.layerThickness / 2;
    }
    return shape;
}

std::vector<DuziSlotShape> DuziFanShapes::itemShapes(DuziThemeKind design, const DuziGeometry& g, const DuziExpansion& fan)
{
    const int n = itemCount(fan);
    std::vector<DuziSlotShape> shapes;
    shapes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (auto s = itemShape(design, g, fan, i, n)) shapes.push_back(*s);
    return shapes;
}

bool DuziFanShapes::fanPlateDark(const DuziViewLook& look)
{
    if (look.usesLiquidGlass() || !look.appearance.groupMatchesDuzi || !look.paint.isDark) return false;
    switch (look.design()) {
    case DuziThemeKind::solaris:
    case DuziThemeKind::original:
    case DuziThemeKind::chrome:
    case DuziThemeKind::console: return true;
    // The remaining designs get a plate only when the look reports one of its dark glass forms.
    default: return look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass();
    }
}

double DuziFanShapes::fanPlateShade(const DuziViewLook& look)
{
    const DuziThemeKind d = look.design();
    const bool shaded = d == DuziThemeKind::original || d == DuziThemeKind::chrome || d == DuziThemeKind::obsidian ||
                        d == DuziThemeKind::solaris;
    if (!look.usesLiquidGlass() || !look.appearance.groupMatchesDuzi || !shaded) return 0;
    // True liquid glass is shaded under light paint too, and slightly more than under dark; the
    // other liquid glass is shaded under dark paint only.
    if (look.appearance.trueLiquidGlass) return look.paint.isDark ? 0.05 : 0.08;
    return look.paint.isDark ? 0.34 : 0;
}

bool DuziFanShapes::fanGlassConsoleOrDial(const DuziViewLook& look)
{
    return look.usesLiquidGlass() && look.appearance.groupMatchesDuzi &&
           (look.design() == DuziThemeKind::console || look.design() == DuziThemeKind::dial);
}

DuziFanShapes::Plate DuziFanShapes::plate(const DuziViewLook& look)
{
    // Past this guard the paint is dark and the glass is not liquid. The tests below run from the
    // most specific case to the most general, so their order decides the result.
    if (!fanPlateDark(look)) return Plate::none;
    const bool dark = look.paint.isDark;
    const bool like = originalLike(look.design());
    if (look.liveSignature() && (like || look.darkChromeConsoleOrDialGlass()) && dark) return Plate::signaturePieces;
    // A live signature rules this out, so obsidian or halo glass with one falls to the
    // top-to-bottom body, as a preview without one does.
    if (!look.isPreview && !look.liveSignature() && dark &&
        (like || look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass()))
        return Plate::hidden;
    if ((like || look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass()) && dark) return Plate::bodyTopToBottom;
    // Only chrome and console get this far, when their dark glass form is off: every other design
    // that passed the guard has been caught above.
    return Plate::bodyOverBounds;
}

double DuziFanShapes::boundsGradientReach(int plateStyle)
{
    // The style is a plain number, so the designs are compared by their integer values, and 0
    // takes the longer reach as well.
    return plateStyle == static_cast<int>(DuziThemeKind::console) || plateStyle == static_cast<int>(DuziThemeKind::original) ||
                   plateStyle == 0
               ? 1.9
               : 1.0;
}

int DuziFanShapes::reachSteps(double span)
{
    if (!std::isfinite(span) || span < 0) return 4;
    // The cap keeps the cast in range and the count at 1200 or less. A span of 40 gives 13 steps,
    // 15 gives 5, and 14 gives 4.
    const int m = static_cast<int>(std::floor(std::min(span, 3600.0) / 3));
    return m < 5 ? 4 : m;
}

Box DuziFanShapes::reachBox(double start, double span, double inner, double outer)
{
    const int steps = reachSteps(span);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Both ends of the span are sampled. From 0 over 90 degrees with radii 50 and 100, the points
    // run from the top to the right, giving a box at (0, -100) that is 100 wide and 100 high.
    for (int i = 0; i <= steps; ++i) {
        const double theta = radians(start + span * i / steps - 90);
        for (const double r : {inner, outer}) {
            const double x = r * std::cos(theta), y = r * std::sin(theta);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<DuziFanShapes::Stroke> DuziFanShapes::tether(const SolarisMoons& moons, double s)
{
    std::vector<Stroke> strokes;
    const double r = kMoonRadius * s;
    const Vec2 parent = vec(moons.parent), hub = vec(moons.hub);
    // The floor of 1 avoids dividing by zero when planet and hub coincide; the direction is then
    // zero and so is the stroke.
    const double D = std::max(std::hypot(hub.x - parent.x, hub.y - parent.y), 1.0);
    const Vec2 u{(hub.x - parent.x) / D, (hub.y - parent.y) / D};
    const Vec2 start{parent.x + r * u.x, parent.y + r * u.y};
    std::vector<Vec2> near;
    for (const DuziPoint& p : moons.points) near.push_back(vec(p));
    auto distance = [&](Vec2 p) { return std::hypot(p.x - hub.x, p.y - hub.y); };
    // A stable sort keeps equally distant moons in their given order, so the same pair is chosen
    // each time.
    std::stable_sort(near.begin(), near.end(), [&](Vec2 a, Vec2 b) { return distance(a) < distance(b); });
    // With fewer than two moons, or one sitting within 2 × scale of the hub, a single stroke runs
    // straight to the hub.
    const bool fork = near.size() >= 2 && distance(near.front()) > 2 * s;
    if (!fork) {
        strokes.push_back({start, hub});
        return strokes;
    }
    // The fork opens 1.55 moon radii before the hub, on the planet's side.
    const Vec2 joint{hub.x - 1.55 * r * u.x, hub.y - 1.55 * r * u.y};
    strokes.push_back({start, joint});
    for (std::size_t k = 0; k < 2; ++k) {
        const Vec2 m = near[k];
        const double length = std::max(std::hypot(joint.x - m.x, joint.y - m.y), 1.0);
        const double reach = r + s;
        // Measured back from the moon towards the joint: at scale 1 and 60 apart, the stroke stops
        // 16.75 from the moon's centre and is 43.25 long.
        strokes.push_back({joint, {m.x + reach * (joint.x - m.x) / length, m.y + reach * (joint.y - m.y) / length}});
    }
    return strokes;
}

std::pair<double, double> DuziFanShapes::consoleRail(double centreAngle, double itemWidth, int count)
{
    // Three items of 20 degrees centred on 90 give a half span of 34, so the rail runs from 56 to
    // 124.
    const double b = itemWidth * count * 0.5 + 4;
    return {centreAngle - b, centreAngle + b};
}

std::vector<DuziFanShapes::RailStrip> DuziFanShapes::railStrips(const std::vector<Vec2>& points, double margin, double stripLength)
{
    std::vector<RailStrip> strips;
    if (points.empty() || !std::isfinite(margin) || !(stripLength > 0) || !std::isfinite(stripLength)) return strips;
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const Vec2& p : points) {
        // One non-finite point drops the whole rail, since the box and the strip count are derived
        // from every point.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return strips;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    margin = std::max(margin, 0.0);
    const bool across = maxX - minX >= maxY - minY; // strips side by side along x
    const double low = across ? minX : minY, high = across ? maxX : maxY;
    const auto along = [&](const Vec2& p) { return across ? p.x : p.y; };
    // Edges on even whole points, from below the rail's reach to beyond it.
    const double first = 2 * std::floor((low - margin) / 2);
    const double end = high + margin;
    const int count = std::clamp(static_cast<int>(std::ceil((end - first) / stripLength)), 1, 64);
    // Rounding the step up to an even number keeps the edges even and still covers the end. From 8
    // to 111 with a strip length of 30, there are 4 strips of 26, the last ending at 112.
    const double step = 2 * std::ceil((end - first) / count / 2);
    const double otherLow = (across ? minY : minX) - margin, otherHigh = (across ? maxY : maxX) + margin;
    for (int k = 0; k < count; ++k) {
        const double from = first + k * step, to = from + step;
        const auto near = [&](std::size_t i) {
            const double v = along(points[i]);
            return v >= from - margin && v <= to + margin;
        };
        RailStrip strip;
        strip.clip = across ? Box{from, otherLow, step, otherHigh - otherLow} : Box{otherLow, from, otherHigh - otherLow, step};
        std::vector<Vec2> run;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A point joins when it or a neighbour is near, so every run ends on a point beyond the margin
            // (or at the line's own end).
            const bool keep = near(i) || (i > 0 && near(i - 1)) || (i + 1 < points.size() && near(i + 1));
            if (keep) {
                run.push_back(points[i]);
            } else if (!run.empty()) {
                // A run takes in the neighbours of its near points, so only a line of a single
                // point can fail this size test. The clear that follows makes the moved-from
                // vector ready for the next run.
                if (run.size() > 1) strip.runs.push_back(std::move(run));
                run.clear();
            }
        }
        if (run.size() > 1) strip.runs.push_back(std::move(run));
        // Strips the line does not reach are left out, so there may be fewer than count.
        if (!strip.runs.empty()) strips.push_back(std::move(strip));
    }
    return strips;
}

std::vector<std::pair<int, double>> DuziFanShapes::echoWeights(int count, int hovered)
{
    std::vector<std::pair<int, double>> weights;
    if (count <= 1 || hovered < 0 || hovered >= count) return weights;
    // The weight grows with distance from the hovered item: of five items with item 2 hovered,
    // items 1 and 3 get 0.49 and items 0 and 4 get 0.60.
    for (int i = 0; i < count; ++i)
        if (i != hovered) weights.emplace_back(i, std::abs(i - hovered) * 0.11 + 0.38);
    return weights;
}

} // namespace vorn
