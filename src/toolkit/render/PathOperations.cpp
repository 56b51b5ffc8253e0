/*
 * Combines, offsets and strokes vector paths. Union, subtraction and offsetting share one route: a
 * grid is sized from the operands, their curves become integer polygons on it, Clipper works on
 * those, and the result is scaled back into a path of straight lines. Stroking goes through Qt's
 * stroker instead and keeps its curves. The same grid must serve both conversions of one
 * operation, since its scale is what turns the integers back into path units.
 */
#include "toolkit/render/PathOperations.h"

#include "toolkit/render/QtPaint.h"

#include <QPainterPathStroker>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Union and subtraction run on polygons: curves are flattened to within 1/4000 of the
// operands' size, and coordinates become integers on a grid about a thousand times finer still.
// Qt's own path clipper takes seconds on stroke outlines with many round joins; this takes
// milliseconds.
struct Grid {
    double scale = 1;
    double tolerance = 1e-3;
};

// The largest coordinate or side sets both values, so precision follows the operands: an extent of
// 200 gives a scale of 50000 and a tolerance of 0.05. Coordinates then stay within about ten
// million either way, far inside Clipper's integer range. An extent of zero or infinity counts as
// 1, which keeps the division valid.
Grid gridFor(const Path& a, const Path& b)
{
    const Box boxA = a.controlBounds(), boxB = b.controlBounds();
    double extent = 0;
    for (const Box& box : {boxA, boxB})
        extent = std::max({extent, std::abs(box.x), std::abs(box.y), std::abs(box.x + box.width), std::abs(box.y + box.height),
                           box.width, box.height});
    if (!(extent > 0) || !std::isfinite(extent)) extent = 1;
    return {1e7 / extent, extent * 2.5e-4};
}

// The gap between a curve and its chords shrinks with the square of the piece count, hence the
// root. A deviation of 10 at a tolerance of 0.05 gives sqrt(150), about 12.2, so 13 pieces. A
// deviation of zero, or one that is not a number, gives a single line.
int segmentsFor(double deviation, double tolerance)
{
    if (!(deviation > 0)) return 1;
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * deviation / tolerance))), 1, 128);
}

double distance(Vec2 a) { return std::hypot(a.x, a.y); }

ClipperLib::Paths toPolygons(const Path& path, const Grid& grid)
{
    ClipperLib::Paths polygons;
    const auto point = [&](Vec2 p) {
        return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(p.x * grid.scale)),
                                    static_cast<ClipperLib::cInt>(std::llround(p.y * grid.scale)));
    };
    Vec2 current{};
    // Drops the last contour when it has under three points, as it encloses nothing. It runs
    // before each new contour and once after the loop, so the final one is checked too.
    const auto finish = [&] {
        if (!polygons.empty() && polygons.back().size() < 3) polygons.pop_back();
    };
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move:
            finish();
            polygons.emplace_back();
            polygons.back().push_back(point(e.points[0]));
            current = e.points[0];
            break;
        case PathElement::Verb::line:
            if (polygons.empty()) polygons.emplace_back();
            polygons.back().push_back(point(e.points[0]));
            current = e.points[0];
            break;
        case PathElement::Verb::quad: {
            if (polygons.empty()) polygons.emplace_back();
            const Vec2 c = e.points[0], end = e.points[1];
            // The deviation is how far the control point is from making the curve an evenly paced
            // straight line: with the control point midway between the ends it is zero, and one
            // piece is enough.
            const int n = segmentsFor(distance({current.x - 2 * c.x + end.x, current.y - 2 * c.y + end.y}), grid.tolerance);
            // Starts at 1 because the curve's start is the previous element's end, already in the
            // polygon; at i = n the formula gives exactly the end point.
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                polygons.back().push_back(point({u * u * current.x + 2 * u * t * c.x + t * t * end.x,
                                                 u * u * current.y + 2 * u * t * c.y + t * t * end.y}));
            }
            current = end;
            break;
        }
        case PathElement::Verb::cubic: {
            if (polygons.empty()) polygons.emplace_back();
            const Vec2 c1 = e.points[0], c2 = e.points[1], end = e.points[2];
            // A cubic bends by different amounts along its length, so the larger of its two second
            // differences sets the piece count for all of it.
            const double d = std::max(distance({current.x - 2 * c1.x + c2.x, current.y - 2 * c1.y + c2.y}),
                                      distance({c1.x - 2 * c2.x + end.x, c1.y - 2 * c2.y + end.y}));
            const int n = segmentsFor(3 * d, grid.tolerance);
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, f = t * t * t;
                polygons.back().push_back(point({a * current.x + b * c1.x + c * c2.x + f * end.x,
                                                 a * current.y + b * c1.y + c * c2.y + f * end.y}));
            }
            current = end;
            break;
        }
        // Clipper is told that the contours are closed, so the closing edge needs no point of its
        // own.
        case PathElement::Verb::close: break;
        }
    }
    finish();
    return polygons;
}

Path fromPolygons(const ClipperLib::Paths& polygons, const Grid& grid)
{
    Path result;
    for (const ClipperLib::Path& polygon : polygons) {
        if (polygon.size() < 3) continue;
        result.moveTo({polygon[0].X / grid.scale, polygon[0].Y / grid.scale});
        for (std::size_t i = 1; i < polygon.size(); ++i) result.lineTo({polygon[i].X / grid.scale, polygon[i].Y / grid.scale});
        result.close();
    }
    // Clipper winds outer contours and holes in opposite directions, so the non-zero rule keeps
    // the holes open.
    result.fillRule = FillRule::nonZero;
    return result;
}

// One grid covers both operands, so a point they share lands on the same integers in each. Each
// operand keeps its own fill rule, and an empty one is left out.
Path combine(const Path& a, const Path& b, ClipperLib::ClipType operation)
{
    const Grid grid = gridFor(a, b);
    ClipperLib::Clipper clipper;
    const ClipperLib::Paths subject = toPolygons(a, grid), clip = toPolygons(b, grid);
    if (!subject.empty()) clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (!clip.empty()) clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    const auto subjectRule = a.fillRule == FillRule::evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    const auto clipRule = b.fillRule == FillRule::evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    if (!clipper.Execute(operation, solution, subjectRule, clipRule)) return Path{};
    return fromPolygons(solution, grid);
}

} // namespace

Path fromQPainterPath(const QPainterPath& path)
{
    Path result;
    result.fillRule = path.fillRule() == Qt::OddEvenFill ? FillRule::evenOdd : FillRule::nonZero;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: result.moveTo({e.x, e.y}); break;
        case QPainterPath::LineToElement: result.lineTo({e.x, e.y}); break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as three elements: the first control point here, then the second
            // and the end as data elements. Both are read ahead and skipped; a curve cut short at
            // the end of the list is dropped.
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                result.cubicTo({e.x, e.y}, {c2.x, c2.y}, {end.x, end.y});
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return result;
}

Path strokeOutline(const Path& path, const StrokeOutline& style)
{
    if (path.isEmpty() || !(style.width > 0)) return Path{};
    QPainterPathStroker stroker;
    stroker.setWidth(style.width);
    stroker.setCapStyle(style.cap == LineCap::round ? Qt::RoundCap : style.cap == LineCap::square ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(style.join == LineJoin::round ? Qt::RoundJoin : style.join == LineJoin::bevel ? Qt::BevelJoin : Qt::MiterJoin);
    stroker.setMiterLimit(style.miterLimit);
    QPainterPath outline = stroker.createStroke(toQPainterPath(path));
    // A stroke's outline overlaps itself at joins and crossings, where the odd-even rule would
    // open holes. It is set before the conversion, which copies the rule.
    outline.setFillRule(Qt::WindingFill);
    return fromQPainterPath(outline);
}

Path unitePaths(const Path& a, const Path& b) { return combine(a, b, ClipperLib::ctUnion); }

// A positive delta grows the area and a negative one shrinks it, possibly to an empty path.
// Growing rounds the outer corners.
Path offsetArea(const Path& area, double delta)
{
    if (area.isEmpty()) return Path{};
    const Grid grid = gridFor(area, area);
    // Resolve the fill rule first: the offset works on simple outer and hole contours.
    ClipperLib::Paths simple;
    ClipperLib::SimplifyPolygons(toPolygons(area, grid), simple,
                                 area.fillRule == FillRule::evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
    // The arc tolerance is in grid units and always comes to 2500, the same 1/4000 of the extent
    // used for flattening curves. The 2 is a miter limit, which round joins do not use.
    ClipperLib::ClipperOffset offset(2, grid.tolerance * grid.scale);
    offset.AddPaths(simple, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, delta * grid.scale);
    return fromPolygons(solution, grid);
}

Path subtractPath(const Path& from, const Path& cut)
{
    if (from.isEmpty()) return Path{};
    return combine(from, cut, ClipperLib::ctDifference);
}

} // namespace vorn
