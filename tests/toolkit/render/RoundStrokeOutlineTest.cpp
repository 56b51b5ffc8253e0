// A round stroke's outline: along a line whose points lie in line, as sampled curves and traced paths
// often give them, the stroke is the straight stroke, never given up as folded over itself; round a
// ring, its band has the area of the offset polygons.

#include <gtest/gtest.h>

#include "toolkit/render/RoundStrokeOutline.h"

#include <cmath>
#include <vector>

namespace vorn {
namespace {

using Point = AreaCoverageFill::Point;

double signedArea(const std::vector<Point>& polygon)
{
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

TEST(RoundStrokeOutline, PointsInLineGiveTheStraightStroke)
{
    const RoundStrokeOutline outline(3, 0.05);
    const auto straight = outline.polygons({{{10, 10}, {110, 40}}, false});
    ASSERT_TRUE(straight);
    double straightArea = 0;
    for (const auto& polygon : *straight) straightArea += std::abs(signedArea(polygon));
    // The same segment cut into pieces at points that rounding leaves a hair off the line, and at
    // points that lie exactly on it.
    for (const double step : {0.1, 0.3, 1.0 / 3, 0.7}) {
        StrokeLine pieces;
        for (double t = 0; t < 1; t += step) pieces.points.push_back({10 + 100 * t, 10 + 30 * t});
        pieces.points.push_back({110, 40});
        const auto cut = outline.polygons(pieces);
        ASSERT_TRUE(cut) << "step " << step << ": points in line are not a fold";
        double area = 0;
        for (const auto& polygon : *cut) area += std::abs(signedArea(polygon));
        EXPECT_NEAR(area, straightArea, 1e-6 * straightArea) << "step " << step;
    }
    // A real bend back over itself is still given up.
    EXPECT_FALSE(outline.polygons({{{10, 10}, {60, 10}, {10, 10.5}}, false}));
}

// A ring stroked along a regular polygon, run either way round: its band covers the polygon offset
// out by the radius (round at each corner) less the polygon offset in (cut where the offsets cross),
// to within the chords' tolerance along its length. The corners turn by less than one chord's angle,
// about one, and by several: one side of each bend is rounded, the other cut, and wrongly told which
// side a bend turns to (or where its arc ends) the band comes out off by far more, or is given up.
TEST(RoundStrokeOutline, RingBandHasTheOffsetPolygonsArea)
{
    constexpr double kRadius = 3.2, kTolerance = 0.02, kRingRadius = 40;
    const RoundStrokeOutline outline(kRadius, kTolerance);
    for (const int corners : {6, 28, 29, 400})
        for (const bool clockwise : {false, true}) {
            StrokeLine ring;
            ring.closed = true;
            for (int k = 0; k < corners; ++k) {
                const double angle = (clockwise ? -2 : 2) * M_PI * k / corners;
                ring.points.push_back({100 + kRingRadius * std::cos(angle), 100 + kRingRadius * std::sin(angle)});
            }
            const auto band = outline.polygons(ring);
            ASSERT_TRUE(band) << corners << " corners";
            double area = 0;
            for (const auto& polygon : *band) area += signedArea(polygon);
            const double apothem = kRingRadius * std::cos(M_PI / corners);
            const double side = 2 * kRingRadius * std::sin(M_PI / corners);
            const double polygon = corners * apothem * side / 2;
            const double outer = polygon + corners * side * kRadius + M_PI * kRadius * kRadius;
            const double inner = corners * (apothem - kRadius) * (apothem - kRadius) * std::tan(M_PI / corners);
            EXPECT_NEAR(std::abs(area), outer - inner, kTolerance * 2 * M_PI * kRingRadius)
                << corners << " corners, " << (clockwise ? "clockwise" : "anticlockwise");
        }
}

} // namespace
} // namespace vorn
