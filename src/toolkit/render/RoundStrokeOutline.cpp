#include "toolkit/render/RoundStrokeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

using Point = AreaCoverageFill::Point;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// std::hypot guards against overflow at a good many times the cost of a square root; a stroke's
// points are pixels, so only lengths far out of any image's range need it.
double length(Point a)
{
    const double squared = a.x * a.x + a.y * a.y;
    return squared > 1e-200 && squared < 1e200 ? std::sqrt(squared) : std::hypot(a.x, a.y);
}
// Left of the way `u` runs, as x runs to the right and y down: a quarter turn from u.
Point leftOf(Point u) { return {-u.y, u.x}; }
Point rotated(Point v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Pieces shorter than this are merged into their neighbours: a trimmed curve may end in a sliver whose
// way is noise, and a bend at it would turn the stroke's end askew. Moving a point by 1/32 pixel moves
// an antialiased edge by at most eight levels.
constexpr double kSamePoint = 1.0 / 32;

} // namespace

RoundStrokeOutline::RoundStrokeOutline(double radius, double tolerance) : radius_(radius)
{
    // A chord spanning angle a falls r(1 − cos(a/2)) inside its arc.
    const double share = tolerance / std::max(radius, 1e-9);
    step_ = share >= 1 ? std::numbers::pi / 2 : std::min(2 * std::acos(1 - share), std::numbers::pi / 2);
    step_ = std::max(step_, 0.01);
}

void RoundStrokeOutline::appendArc(Point centre, Point fromDirection, Point toDirection, double sweep,
                                   std::vector<Point>& out) const
{
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step_)));
    // The points between the ends lie a little outside the circle, so the chords cross it and the area
    // they cut off balances what they add: half the error of chords inside it.
    if (steps > 1) {
        const double outward = 2 / (1 + std::cos(sweep / steps / 2));
        for (int k = 1; k < steps; ++k)
            out.push_back(centre + rotated(fromDirection, sweep * k / steps) * (radius_ * outward));
    }
    // The arc's end is known without turning: most arcs (the bends between a flattened curve's short
    // pieces) are one chord, and a cosine and sine each cost more than the rest of the bend.
    out.push_back(centre + toDirection * radius_);
}

bool RoundStrokeOutline::appendLeftSide(const std::vector<Point>& line, bool closed, std::vector<Point>& out) const
{
    const std::size_t n = line.size();
    const std::size_t segments = closed ? n : n - 1;
    std::vector<Point> way(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        const Point d = line[(i + 1) % n] - line[i];
        way[i] = d * (1 / length(d));
    }
    const std::size_t sideStart = out.size();
    bool folded = false;
    const auto join = [&](std::size_t before, std::size_t after) {
        const Point corner = line[(before + 1) % n];
        const Point ua = way[before], ub = way[after];
        const Point na = leftOf(ua), nb = leftOf(ub);
        // Within one chord's angle of straight on (a flattened curve's bends), the turn serves only to
        // tell its side and that its arc is one chord, and the tangent of the angle tells both: the
        // arctangent, a library call at every bend, is left to wider turns.
        const double across = cross(ua, ub), along = dot(ua, ub);
        const double turn = along > 0 && std::abs(across) < step_ * along ? across / along : std::atan2(across, along);
        out.push_back(corner + na * radius_);
        // Points in line can come out a hair's turn either way: that is no bend at all, not an inside
        // corner to cut (which would find no crossing and give the line up as folded).
        constexpr double kStraight = 1e-9;
        if (turn <= kStraight) {
            // Bending right (or not at all): this side is the outside, rounded.
            if (turn < -kStraight)
                appendArc(corner, na, nb, turn, out);
            return;
        }
        // The inside: the outline so far is cut where it crosses the next segment's offset line, and
        // what lies beyond that line (within the next segment's stroke) is dropped: the end of the
        // last segment's line, and of lines before it a bend tighter than the stroke passes by.
        const Point from = corner + nb * radius_;
        const auto depth = [&](Point p) { return dot(p - from, nb); }; // < 0: inside the next stroke
        Point dropped{};
        bool any = false;
        while (out.size() > sideStart + 1 && depth(out.back()) < 0 && length(out.back() - corner) <= 4 * radius_) {
            dropped = out.back();
            out.pop_back();
            any = true;
        }
        const Point kept = out.back();
        if (!any || depth(kept) < 0 || turn > std::numbers::pi * 0.999) {
            // The outline does not cross the line near the bend (the stroke folds back over itself).
            folded = true;
            return;
        }
        const double share = depth(kept) / (depth(kept) - depth(dropped));
        out.push_back(kept + (dropped - kept) * share);
    };
    if (closed) {
        // Round a ring from its first segment's start; the bend there is met again at the end, and
        // the points before the cut it makes are the ring's too.
        out.push_back(line.front() + leftOf(way.front()) * radius_);
        for (std::size_t i = 1; i <= n && !folded; ++i)
            join(i - 1, i % n);
        return !folded;
    }
    out.push_back(line.front() + leftOf(way.front()) * radius_);
    for (std::size_t i = 1; i + 1 < n && !folded; ++i)
        join(i - 1, i);
    out.push_back(line.back() + leftOf(way.back()) * radius_);
    return !folded;
}

std::optional<std::vector<std::vector<Point>>> RoundStrokeOutline::polygons(const StrokeLine& line) const
{
    std::vector<Point> points;
    points.reserve(line.points.size());
    for (const Point& p : line.points)
        if (points.empty() || length(p - points.back()) > kSamePoint)
            points.push_back(p);
    // A line keeps its true end: a last piece too short to keep moves the point before it there.
    if (points.size() > 1 && !line.points.empty() && !(line.points.back().x == points.back().x && line.points.back().y == points.back().y))
        points.back() = line.points.back();
    // A line that ends where it starts is stroked round as a ring, joined there rather than capped
    // twice (as Qt strokes it): two caps over one another would count their overlap twice at its edge.
    bool closed = line.closed || (points.size() > 3 && length(points.back() - points.front()) <= kSamePoint);
    if (closed && points.size() > 1 && length(points.back() - points.front()) <= kSamePoint)
        points.pop_back();
    if (closed && points.size() < 3)
        closed = false;
    std::vector<std::vector<Point>> result;
    if (points.empty())
        return result;
    if (points.size() == 1)
        return std::nullopt; // a line of no length: Qt draws none, and its callers expect none
    std::vector<Point> backwards(points.rbegin(), points.rend());
    if (closed) {
        // A ring: its two sides run opposite ways, so the band between them winds once.
        result.emplace_back();
        result.emplace_back();
        if (!appendLeftSide(points, true, result[0]) || !appendLeftSide(backwards, true, result[1]))
            return std::nullopt;
        return result;
    }
    // Out along the left side, round the end, back along the other side, round the start.
    std::vector<Point> outline;
    if (!appendLeftSide(points, false, outline))
        return std::nullopt;
    const Point endWay = points.back() - points[points.size() - 2];
    const Point endSide = leftOf(endWay * (1 / length(endWay)));
    appendArc(points.back(), endSide, endSide * -1, -std::numbers::pi, outline);
    if (!appendLeftSide(backwards, false, outline))
        return std::nullopt;
    const Point startWay = points.front() - points[1];
    const Point startSide = leftOf(startWay * (1 / length(startWay)));
    appendArc(points.front(), startSide, startSide * -1, -std::numbers::pi, outline);
    result.push_back(std::move(outline));
    return result;
}

} // namespace vorn
