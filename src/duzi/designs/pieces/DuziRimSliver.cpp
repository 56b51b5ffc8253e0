#include "duzi/designs/pieces/DuziRimSliver.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

using namespace ornament;

namespace {

Vec2 polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

Vec2 lerp(Vec2 a, Vec2 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

void appendArc(std::vector<Vec2>& points, double radius, double from, double to)
{
    const int m = std::max(static_cast<int>(std::trunc(radius * (to - from) / 2)), 8);
    for (int k = 0; k <= m; ++k) points.push_back(polar(radius, from + (to - from) * k / m));
}

void appendQuad(std::vector<Vec2>& points, Vec2 control, Vec2 end)
{
    const Vec2 start = points.back();
    for (int k = 1; k <= 6; ++k) {
        const double t = k / 6.0;
        const double u = 1 - t;
        points.push_back({u * u * start.x + 2 * u * t * control.x + t * t * end.x,
                          u * u * start.y + 2 * u * t * control.y + t * t * end.y});
    }
}

void appendLine(std::vector<Vec2>& points, Vec2 end)
{
    const Vec2 start = points.back();
    const int m = std::max(static_cast<int>(std::trunc(distance(start, end) / 2)), 4);
    for (int k = 1; k <= m; ++k) points.push_back(lerp(start, end, static_cast<double>(k) / m));
}

} // namespace

DuziRimPolyline::DuziRimPolyline(std::vector<Vec2> points) : points_(std::move(points))
{
    const std::size_t n = points_.size();
    if (n == 0) return;
    lengths_.reserve(n + 1);
    lengths_.push_back(0);
    for (std::size_t k = 0; k < n; ++k) lengths_.push_back(lengths_.back() + distance(points_[k], points_[(k + 1) % n]));
}

Vec2 DuziRimPolyline::at(double u) const
{
    const double P = perimeter();
    if (points_.empty()) return {};
    if (!(P > 0) || !std::isfinite(u)) return points_.front();
    u = std::fmod(u, P);
    if (u < 0) u += P;
    // The segment k with lengths[k] ≤ u < lengths[k + 1].
    const auto above = std::upper_bound(lengths_.begin(), lengths_.end(), u);
    std::size_t k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - lengths_.begin() - 1, 0));
    k = std::min(k, points_.size() - 1);
    const double span = lengths_[k + 1] - lengths_[k];
    const double t = span > 0 ? (u - lengths_[k]) / span : 0;
    return lerp(points_[k], points_[(k + 1) % points_.size()], t);
}

std::vector<Vec2> duziRimCirclePoints(double radius)
{
    std::vector<Vec2> points;
    if (!std::isfinite(radius) || !(radius > 0)) return points;
    const int n = std::max(static_cast<int>(std::trunc(std::numbers::pi * radius)), 48);
    points.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) points.push_back(polar(radius, 2 * std::numbers::pi * k / n));
    return points;
}

std::vector<Vec2> duziRimSectorPoints(const DuziSlotShape& shape)
{
    const auto* sector = std::get_if<DuziSlotShape::Sector>(&shape.kind);
    if (!sector) return {};
    const double a = shape.startAngle;
    const double b = shape.endAngle;
    const double d = shape.innerRadius;
    const double e = shape.outerRadius;
    const double c = sector->cornerRadius;
    for (double v : {a, b, d, e, c})
        if (!std::isfinite(v)) return {};
    if (d < 0 || !(e > d)) return {};
    double g = std::min((e - d) / 2 - 0.5, c);
    double h = 0;
    if (g >= 0.5) {
        h = e > 1 ? g / e : g;
    } else {
        g = 0.5;
        h = e > 1 ? 0.5 / e : 0.5;
    }
    const double o = g / std::max(d, 1.0);
    if ((h + o) * 1.2 >= b - a) return {};

    std::vector<Vec2> points;
    appendArc(points, e, a + h, b - h);
    appendQuad(points, polar(e, b), polar(e - g, b));
    appendLine(points, polar(d + g, b));
    appendQuad(points, polar(d, b), polar(d, b - o));
    appendArc(points, d, b - o, a + o);
    appendQuad(points, polar(d, a), polar(d + g, a));
    appendLine(points, polar(e - g, a));
    appendQuad(points, polar(e, a), polar(e, a + h));
    return points;
}

std::optional<DuziRimNearest> duziRimNearest(const DuziRimPolyline& rim, Vec2 point)
{
    const std::vector<Vec2>& p = rim.points();
    const std::size_t n = p.size();
    if (n == 0) return std::nullopt;
    std::optional<DuziRimNearest> best;
    double bestSquared = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Vec2 a = p[k];
        const Vec2 b = p[(k + 1) % n];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        double t = lengthSquared > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = a.x + dx * t - point.x;
        const double qy = a.y + dy * t - point.y;
        const double squared = qx * qx + qy * qy;
        if (!best || squared < bestSquared) {
            bestSquared = squared;
            const double L0 = rim.lengths()[k];
            best = DuziRimNearest{0, L0 + t * (rim.lengths()[k + 1] - L0)};
        }
    }
    best->distance = std::sqrt(bestSquared);
    return best;
}

double duziRimStrength(double distance, double scale)
{
    if (!std::isfinite(distance) || !(scale > 0)) return 0.6;
    return std::clamp(1 - distance / (24 * scale), 0.6, 1.0);
}

Vec2 duziRimNormal(const DuziRimPolyline& rim, double u, double scale, Vec2 inside)
{
    const Vec2 a = rim.at(u - 1.5 * scale);
    const Vec2 b = rim.at(u + 1.5 * scale);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::max(std::hypot(dx, dy), 0.0001);
    Vec2 normal{-dy / length, dx / length};
    const Vec2 q = rim.at(u);
    if (normal.x * (inside.x - q.x) + normal.y * (inside.y - q.y) < 0) normal = {-normal.x, -normal.y};
    return normal;
}

Path duziRimSliverPath(const DuziRimPolyline& rim, double position, double thickness, double scale, Vec2 inside)
{
    std::vector<Vec2> edge;
    std::vector<Vec2> inner;
    edge.reserve(65);
    inner.reserve(65);
    for (int i = 0; i <= 64; ++i) {
        const double N = i / 32.0 - 1;
        const double w = std::pow(std::max(1 - std::abs(N), 0.0), 1.6);
        const double u = position + 44 * scale * N;
        const Vec2 q = rim.at(u);
        const Vec2 normal = duziRimNormal(rim, u, scale, inside);
        edge.push_back(q);
        inner.push_back({q.x + normal.x * thickness * w, q.y + normal.y * thickness * w});
    }
    Path path;
    path.moveTo(edge.front());
    for (std::size_t k = 1; k < edge.size(); ++k) path.lineTo(edge[k]);
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) path.lineTo(*it);
    path.close();
    return path;
}

Layer duziRimSliverLayer(const DuziRimSliver& sliver)
{
    if (!sliver.rim || !std::isfinite(sliver.rim->x) || !std::isfinite(sliver.rim->y)) return Layer{};
    const double s = sliver.scale;
    const double canvas = sliver.canvas;
    if (!std::isfinite(s) || !(s > 0) || !std::isfinite(canvas) || !(canvas > 0)) return Layer{};
    std::vector<Vec2> points;
    if (sliver.circle) points = duziRimCirclePoints(*sliver.circle);
    else if (sliver.outline) points = duziRimSectorPoints(*sliver.outline);
    if (points.size() <= 8) return Layer{};
    const DuziRimPolyline rim(std::move(points));
    if (rim.perimeter() <= 1) return Layer{};
    const auto nearest = duziRimNearest(rim, *sliver.rim);
    if (!nearest) return Layer{};
    const double alpha = duziRimStrength(nearest->distance, s);

    Vec2 inside{};
    Path clip;
    const Vec2 middle{canvas / 2, canvas / 2};
    if (sliver.outline) {
        const DuziSlotShape& o = *sliver.outline;
        inside = {(o.innerRadius + o.outerRadius) / 2 * std::cos((o.startAngle + o.endAngle) / 2),
                  (o.innerRadius + o.outerRadius) / 2 * std::sin((o.startAngle + o.endAngle) / 2)};
        clip = duziSlotShapePath(o, {0, 0, canvas, canvas});
    } else {
        clip = Path::circle(middle, *sliver.circle);
    }

    GroupLayer light = group({Layer(blurred({filled(duziRimSliverPath(rim, nearest->position, 5.2 * s, s, inside),
                                                    withAlpha(sliver.ink, 0.16 * alpha))},
                                            1.2 * s, 0.5)),
                              filled(duziRimSliverPath(rim, nearest->position, 2 * s, s, inside), withAlpha(sliver.ink, alpha))});
    light.transform = AffineTransform::translation(middle.x, middle.y);
    GroupLayer clipped = keyed("rimLight", {Layer(std::move(light))});
    clipped.clip = std::move(clip);
    return clipped;
}

} // namespace vorn
