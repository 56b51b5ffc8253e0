#include "duzi/designs/pieces/DuziChromeLivingLight.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

using std::numbers::pi;

struct LivingLightPose {
    double t = 0;
    bool drawn = false;
    // The arcs last made, for the side and time they were made at: the ring is built 120 times a second
    // and the light moves 30 times, so three builds in four find them made already.
    double arcsSide = -1;
    double arcsTime = 0;
    std::optional<Layer> arcs{};
};

// The bump's 17 inner levels before the brightness: 0.5 − 0.5·cos(2πk/16).
const std::array<double, 17>& bumpLevels()
{
    static const std::array<double, 17> levels = [] {
        std::array<double, 17> l{};
        for (int k = 0; k <= 16; ++k) l[static_cast<std::size_t>(k)] = 0.5 - 0.5 * std::cos(2 * pi * k / 16);
        return l;
    }();
    return levels;
}

// One arc: its width and brightness, and the locations of its 17 inner stops.
struct LivingLightArc {
    double brightness = 0;
    std::array<double, 17> locations{};

    LivingLightArc() = default;
    LivingLightArc(double width, double b) : brightness(b)
    {
        for (int k = 0; k <= 16; ++k) locations[static_cast<std::size_t>(k)] = 0.5 - width / 2 + width * k / 16;
    }

    // The opacity livingLightStops' gradient gives at `location` (0 … 1), found without walking its stops:
    // outside the inner stops both neighbours are clear; inside, the stop pair is found by bisection.
    double alpha(double location) const
    {
        if (!(location > locations.front()) || location > locations.back()) return 0;
        // The first stop at or past `location`, as a walk from the start finds it; the one before it.
        const auto high = static_cast<std::size_t>(std::lower_bound(locations.begin(), locations.end(), location) - locations.begin());
        const std::size_t low = high - 1;
        const double a = brightness * bumpLevels()[low];
        const double b = brightness * bumpLevels()[high];
        const double span = locations[high] - locations[low];
        const double f = span > 0 ? (location - locations[low]) / span : 1;
        return a + (b - a) * f;
    }
};

} // namespace

std::vector<GradientStop> livingLightStops(double width, double brightness)
{
    std::vector<GradientStop> stops;
    stops.reserve(19);
    stops.push_back({0, Rgba{1, 1, 1, 0}});
    for (int k = 0; k <= 16; ++k)
        stops.push_back({0.5 - width / 2 + width * k / 16, Rgba{1, 1, 1, brightness * bumpLevels()[static_cast<std::size_t>(k)]}});
    stops.push_back({1, Rgba{1, 1, 1, 0}});
    return stops;
}

namespace {

constexpr double kLivingLightTicksPerSecond = 30;
constexpr double kLivingLightInterval = 1 / kLivingLightTicksPerSecond;

// The smallest radius of the bezel's opening as a share of the square's half side.
double smallestOpeningRatio()
{
    static const double ratio = [] {
        double r = 1;
        for (int degrees = 0; degrees < 360; ++degrees) r = std::min(r, chromeOpeningRatio(degrees));
        return r;
    }();
    return ratio;
}

// A light of at least this many points across is kept in pieces.
constexpr double kPiecesFrom = 300;

// The band's mask for each piece of the light, shared from frame to frame (comparing a piece with its
// kept picture then compares no outline). In pieces, the light is cut to rectangles that hug the band:
// the square's corners past the outline and the opening's middle hold no band, and every tick would
// otherwise clear, fill, mask and add them onto the bezel though the mask clears them there. The pieces'
// edges lie on multiples of 4 points (whole pixels at 1, 1.25, 1.5, 1.75, 2 or 3 pixels per point), so
// each pixel is one piece's; the light is added, so even a pixel two pieces share gets the same sum.
using LivingLightMasks = std::vector<std::shared_ptr<const Layer>>;

std::vector<Vec2> polygonPoints(const Path& path)
{
    std::vector<Vec2> points;
    points.reserve(path.elements().size());
    for (const PathElement& e : path.elements())
        if (e.verb == PathElement::Verb::move || e.verb == PathElement::Verb::line) points.push_back(e.points[0]);
    return points;
}

// The leftmost and rightmost x of the polygon's edges (`points` in order, the last back at the first)
// between heights y0 and y1; none when no edge comes between them.
std::optional<std::pair<double, double>> acrossBetween(const std::vector<Vec2>& points, double y0, double y1)
{
    double low = std::numeric_limits<double>::infinity(), high = -low;
    const auto take = [&](double x) { low = std::min(low, x), high = std::max(high, x); };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i], b = points[i + 1];
        if (a.y == b.y) {
            if (a.y >= y0 && a.y <= y1) take(a.x), take(b.x);
            continue;
        }
        if (a.y > b.y) std::swap(a, b);
        if (b.y < y0 || a.y > y1) continue;
        for (const double y : {std::max(a.y, y0), std::min(b.y, y1)}) take(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
    }
    if (!(low <= high)) return std::nullopt;
    return std::pair{low, high};
}

// The rectangles the light is cut to in a `side` square: three bands of rows, each cut to the columns the
// bezel's band reaches there, the middle one without the opening's middle (a left and a right piece).
// None when the square is too small for that to leave anything out.
std::vector<Box> livingLightCuts(double side)
{
    const double c = side / 2;
    const double opening = smallestOpeningRatio() * c;
    const auto down = [](double v) { return 4 * std::floor(v / 4); };
    const auto up = [](double v) { return 4 * std::ceil(v / 4); };
    // The middle rows reach 0.73 of the opening's radius either side of its middle: over the sizes a hub is
    // drawn at, that leaves out the most of three bands. Five bands (eight pieces) leave out a sixth more,
    // but each piece costs a tick a raster of its own and every frame a comparison: measured, four cost less.
    const std::array<double, 4> rows{0, down(c - 0.73 * opening), up(c + 0.73 * opening), side};
    if (!(rows[1] > 0 && rows[1] < rows[2] && rows[2] < side)) return {};
    const std::vector<Vec2> outline = polygonPoints(duziChromeOutlinePath({0, 0, side, side}));
    const std::vector<Vec2> hole = polygonPoints(duziChromeOpeningPath({0, 0, side, side}));
    // Antialiased edges reach up to a pixel past the polygons: a point at one pixel per point, and no more
    // than this margin for a hub drawn shrunk (a pulse about its centre) down to half a pixel per point.
    constexpr double kEdge = 2;
    // Cuts at the square's sides run well past them: only edges inside the square cut the band.
    const double far = side;
    std::vector<Box> cuts;
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const double y0 = rows[r], y1 = rows[r + 1];
        const auto across = acrossBetween(outline, y0 - kEdge, y1 + kEdge);
        if (!across) continue;
        double left = down(across->first - kEdge), right = up(across->second + kEdge);
        left = left <= 0 ? -far : left;
        right = right >= side ? side + far : right;
        const double top = r == 0 ? -far : y0, bottom = r + 2 == rows.size() ? side + far : y1;
        // The opening's middle, where the rows lie wholly across it: between its inner edges at the rows'
        // top and bottom (the opening is convex, so its narrowest there).
        const auto atTop = acrossBetween(hole, y0 - kEdge, y0 - kEdge), atBottom = acrossBetween(hole, y1 + kEdge, y1 + kEdge);
        if (atTop && atBottom) {
            const double inLeft = up(std::max(atTop->first, atBottom->first) + kEdge);
            const double inRight = down(std::min(atTop->second, atBottom->second) - kEdge);
            if (inLeft < inRight) {
                cuts.push_back({left, top, inLeft - left, bottom - top});
                cuts.push_back({inRight, top, right - inRight, bottom - top});
                continue;
            }
        }
        cuts.push_back({left, top, right - left, bottom - top});
    }
    return cuts;
}

LivingLightMasks makeLivingLightMasks(double side, bool inPieces)
{
    const std::vector<Box> cuts = inPieces ? livingLightCuts(side) : std::vector<Box>{};
    const Path band = duziChromeBandPath({0, 0, side, side});
    LivingLightMasks masks;
    for (std::size_t i = 0; i < std::max<std::size_t>(cuts.size(), 1); ++i) {
        GroupLayer mask;
        mask.key = cuts.empty() ? "chromeLivingLightMask" : "chromeLivingLightMask/" + std::to_string(i);
        if (!cuts.empty()) mask.clip = Path::rect(cuts[i]);
        mask.children.push_back(ShapeLayer{band, Fill(Rgba{1, 1, 1, 1}), std::nullopt});
        masks.push_back(std::make_shared<const Layer>(std::move(mask)));
    }
    return masks;
}

// The last masks made are kept per thread; the reference holds until the next call.
const LivingLightMasks& livingLightMasks(double side, bool inPieces)
{
    thread_local KeptMemo<std::pair<double, bool>, LivingLightMasks> made("chrome living light masks", 1);
    return made.get({side, inPieces}, [&] { return makeLivingLightMasks(side, inPieces); });
}

} // namespace

Layer livingLightArcs(double side, double t, int samples)
{
    samples = std::clamp(samples, 1, 3600);
    // The six arcs are white over one another, so where they overlap their opacities combine as
    // 1 − Π(1 − a): one angular gradient sampled round the turn draws the same light as six, at a sixth
    // of the cost.
    std::array<LivingLightArc, 6> arcs;
    std::array<double, 6> starts{};
    for (int i = 0; i < 6; ++i) {
        const double w = 0.19 + 0.05 * std::sin(0.5 * t + 0.8 * i);
        const double b = 0.55 + 0.45 * std::sin(0.75 * t + 1.05 * i);
        const double degrees = livingLightAngles[static_cast<std::size_t>(i)] + 7 * std::sin(0.35 * t + 1.7 * i) - 270;
        arcs[static_cast<std::size_t>(i)] = LivingLightArc(w, b);
        starts[static_cast<std::size_t>(i)] = degrees / 360;
    }
    std::vector<GradientStop> stops;
    stops.reserve(static_cast<std::size_t>(samples) + 1);
    for (int k = 0; k <= samples; ++k) {
        const double u = static_cast<double>(k) / samples;
        double clear = 1;
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            double location = u - starts[i];
            location -= std::floor(location);
            clear *= 1 - arcs[i].alpha(location);
        }
        stops.push_back({u, Rgba{1, 1, 1, 1 - clear}});
    }
    const Vec2 centre{side / 2, side / 2};
    GroupLayer light;
    // Over the whole square: only the bezel's band shows the light, and the blur reaches 3σ (0.06 of the
    // side) from where it is drawn, so the opening's middle further than 0.07 of the side inside the band
    // and the square's corners past the outline could be left out without changing a pixel the band
    // shows; but Qt fills an antialiased outline with a hole for four times what the plain square costs it.
    light.children.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(AngularGradient{std::move(stops), centre, 0, 2 * pi}), std::nullopt});
    return light;
}

DuziDesignDrawing duziChromeLivingLight(double side, const DuziDesignFrame& frame)
{
    const DuziDesignEnvironment& environment = frame.environment;
    if (environment.reduceMotion || !std::isfinite(side) || side <= 0) return {};
    // The light moves on its own 30 Hz ticks: a ring drawn faster for something else (a hover easing at
    // 120 Hz) shows the same light until the next tick instead of blurring it afresh every frame. (A
    // frame a hair early for its tick, by rounding, still counts as on it.)
    double t = std::floor(environment.date * kLivingLightTicksPerSecond + 1e-4) / kLivingLightTicksPerSecond;
    const bool hidden = environment.duziPreviewHidden;
    LivingLightPose* pose = frame.store ? &frame.store->entry<LivingLightPose>("chromeLivingLight") : nullptr;
    if (pose) {
        if (hidden && pose->drawn) t = pose->t;
        else pose->t = t, pose->drawn = true;
    }
    if (!std::isfinite(t)) t = 0;

    GroupLayer blurred;
    blurred.blurRadius = 0.02 * side;
    // Soft light (σ 0.02 of the side): at a quarter of the pixels per axis it looks the same, and the blur
    // runs at that size directly instead of halving and doubling a larger picture.
    blurred.rasterScale = 0.25;
    if (pose) {
        if (!pose->arcs || pose->arcsSide != side || pose->arcsTime != t) {
            pose->arcs = livingLightArcs(side, t);
            pose->arcsSide = side, pose->arcsTime = t;
        }
        blurred.children.push_back(*pose->arcs);
    } else {
        blurred.children.push_back(livingLightArcs(side, t));
    }

    const bool inPieces = side >= kPiecesFrom;
    const LivingLightMasks& masks = livingLightMasks(side, inPieces);
    // Kept, the small blurred light is blurred once a tick for all the pieces, and each piece (one kept
    // picture scaled up and cut by a kept mask) is drawn straight onto the frame over the band alone,
    // with no full-size picture of its own made at every tick.
    blurred.key = "chromeLivingLightBlur";
    const auto piece = [&](std::size_t i) {
        GroupLayer light;
        // Redrawn only when its tick moves the arcs.
        light.key = masks.size() > 1 ? "chromeLivingLight/" + std::to_string(i) : "chromeLivingLight";
        light.mask = masks[i];
        light.blendMode = BlendMode::plusLighter;
        light.opacity = 0.62;
        light.children.push_back(blurred);
        return light;
    };
    GroupLayer light;
    if (masks.size() == 1) {
        light = piece(0);
    } else {
        for (std::size_t i = 0; i < masks.size(); ++i) light.children.push_back(piece(i));
    }

    DuziDesignDrawing drawing;
    drawing.layer = std::move(light);
    if (!hidden) drawing.tickInterval = kLivingLightInterval;
    return drawing;
}

} // namespace vorn
