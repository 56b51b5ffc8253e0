// A round stroke's outline along a line whose points lie in line, as sampled curves and traced paths
// often give them: the stroke is the straight stroke, never given up as folded over itself.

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

} // namespace
} // namespace vorn
