#pragma once
// An outline measured once along its length, for trimming it again and again: a line that draws itself
// over many frames measures its outline once instead of on every frame. Each trim is the one
// Path::trimmed gives (which is built on this).

#include "toolkit/layer/Path.h"
#include "toolkit/layer/Vec2.h"

#include <array>
#include <cmath>
#include <vector>

namespace vorn {

// One piece of an outline as a cubic (lines have their control points on the line), with a table
// of arc length at evenly spaced parameters for turning lengths into parameters.
struct PathPiece {
    Vec2 p[4];
    bool startsSubpath = false;
    static constexpr int samples = 32;
    double lengths[samples + 1]{}; // lengths[i]: arc length from t = 0 to t = i / samples

    Vec2 at(double t) const
    {
        const double u = 1 - t;
        return {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y};
    }
    void measure()
    {
        Vec2 previous = p[0];
        for (int i = 1; i <= samples; ++i) {
            const Vec2 next = at(double(i) / samples);
            lengths[i] = lengths[i - 1] + std::hypot(next.x - previous.x, next.y - previous.y);
            previous = next;
        }
    }
    double length() const { return lengths[samples]; }
    // The parameter at which the arc length from the start is `distance`.
    double parameterAt(double distance) const
    {
        if (distance <= 0)
            return 0;
        if (distance >= length())
            return 1;
        int i = 1;
        while (i < samples && lengths[i] < distance)
            ++i;
        const double span = lengths[i] - lengths[i - 1];
        const double share = span > 0 ? (distance - lengths[i - 1]) / span : 0;
        return (i - 1 + share) / samples;
    }
    // The control points of the part between parameters t0 and t1 (de Casteljau, twice).
    std::array<Vec2, 4> part(double t0, double t1) const
    {
        auto split = [](const std::array<Vec2, 4>& c, double t, bool keepFirst) {
            auto lerp = [t](Vec2 a, Vec2 b) { return a + (b - a) * t; };
            const Vec2 ab = lerp(c[0], c[1]), bc = lerp(c[1], c[2]), cd = lerp(c[2], c[3]);
            const Vec2 abc = lerp(ab, bc), bcd = lerp(bc, cd);
            const Vec2 middle = lerp(abc, bcd);
            return keepFirst ? std::array<Vec2, 4>{c[0], ab, abc, middle} : std::array<Vec2, 4>{middle, bcd, cd, c[3]};
        };
        std::array<Vec2, 4> c{p[0], p[1], p[2], p[3]};
        if (t1 < 1)
            c = split(c, t1, true);
        if (t0 > 0)
            c = split(c, t1 > 0 ? t0 / t1 : 0, false);
        return c;
    }
};

class MeasuredPath {
public:
    MeasuredPath() = default;
    explicit MeasuredPath(const Path& path);

    // Length of the outline (curves followed to within a small fraction of a point).
    double length() const { return total_; }
    // The part of the outline between two shares of its length (0 … 1), as Path::trimmed describes.
    Path trimmed(double from, double to) const;

private:
    std::vector<PathPiece> pieces_;
    double total_ = 0;
    FillRule fillRule_ = FillRule::nonZero;
};

} // namespace vorn
