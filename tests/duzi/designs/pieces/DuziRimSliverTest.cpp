#include "duzi/designs/pieces/DuziRimSliver.h"
#include "duzi/designs/pieces/DuziSunkRimLight.h"

#include "duzi/panel/DuziPointerLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

constexpr double kPi = std::numbers::pi;

DuziSlotShape sector(double from, double to, double inner = 60, double outer = 110, double corner = 8)
{
    DuziSlotShape shape;
    shape.kind = DuziSlotShape::Sector{corner};
    shape.startAngle = from;
    shape.endAngle = to;
    shape.innerRadius = inner;
    shape.outerRadius = outer;
    return shape;
}

TEST(DuziRimSliver, RimPointsOfCirclesAndSectors)
{
    EXPECT_EQ(duziRimCirclePoints(10).size(), 48u);  // π·10 < 48
    EXPECT_EQ(duziRimCirclePoints(40).size(), 125u); // trunc(π·40)
    EXPECT_TRUE(duziRimCirclePoints(0).empty());

    // A sector's rim: closed, about 2 points apart (corners tighter), inside its band.
    const DuziSlotShape seat = sector(-kPi / 2 - 0.25, -kPi / 2 + 0.25);
    const auto points = duziRimSectorPoints(seat);
    ASSERT_GT(points.size(), 80u);
    EXPECT_NEAR(points.front().x, points.back().x, 1e-9);
    EXPECT_NEAR(points.front().y, points.back().y, 1e-9);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double step = std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
        EXPECT_LE(step, 2.6) << k;
        const double r = std::hypot(points[k].x, points[k].y);
        EXPECT_GE(r, 60 - 0.5); // an inner corner may dip a hair under the arc
        EXPECT_LE(r, 110 + 1e-9);
    }

    // Narrower than 1.2 × its corners' angles, or not a sector at all: no rim.
    EXPECT_TRUE(duziRimSectorPoints(sector(0, 0.2, 60, 110, 8)).empty()); // (8/110 + 8/60)·1.2 ≈ 0.247
    EXPECT_FALSE(duziRimSectorPoints(sector(0, 0.26, 60, 110, 8)).empty());
    for (const DuziSlotShape::Kind kind : {DuziSlotShape::Kind{DuziSlotShape::Lozenge{}}, DuziSlotShape::Kind{DuziSlotShape::Capsule{}},
                                           DuziSlotShape::Kind{DuziSlotShape::Teardrop{20}}}) {
        DuziSlotShape other = seat;
        other.kind = kind;
        EXPECT_TRUE(duziRimSectorPoints(other).empty());
    }
}

TEST(DuziRimSliver, NearestPositionAndStrength)
{
    const DuziRimPolyline rim(duziRimCirclePoints(40));
    const auto onRim = duziRimNearest(rim, {40, 0});
    ASSERT_TRUE(onRim);
    EXPECT_NEAR(onRim->distance, 0, 1e-9);
    EXPECT_NEAR(onRim->position, 0, 1e-9);
    const auto below = duziRimNearest(rim, {0, 60}); // a quarter turn on, 20 points out
    EXPECT_NEAR(below->distance, 20, 0.05);
    EXPECT_NEAR(below->position, rim.perimeter() / 4, 0.5); // on the chord between two rim points

    struct Case {
        double distance;
        double scale;
        double alpha;
    } const cases[] = {{0, 1, 1}, {6, 1, 0.75}, {9.6, 1, 0.6}, {24, 1, 0.6}, {100, 1, 0.6}, {12, 2, 0.75}, {NAN, 1, 0.6}};
    for (const Case& c : cases) EXPECT_NEAR(duziRimStrength(c.distance, c.scale), c.alpha, 1e-12) << c.distance;
}

TEST(DuziRimSliver, SliverWrapsAcrossTheSeamAndBendsInwards)
{
    const DuziRimPolyline rim(duziRimCirclePoints(40));
    const double P = rim.perimeter();
    // Positions beyond either end of the polyline are taken modulo the perimeter.
    EXPECT_NEAR(rim.at(-10).x, rim.at(P - 10).x, 1e-9);
    EXPECT_NEAR(rim.at(P + 10).y, rim.at(10).y, 1e-9);

    // Centred on the seam (the point at angle 0), the sliver runs both ways round and lies inside.
    const Path sliver = duziRimSliverPath(rim, 0, 2, 1, {0, 0});
    double minY = 1e9, maxY = -1e9;
    for (const PathElement& e : sliver.elements()) {
        if (e.verb == PathElement::Verb::close) continue;
        minY = std::min(minY, e.points[0].y);
        maxY = std::max(maxY, e.points[0].y);
        EXPECT_LE(std::hypot(e.points[0].x, e.points[0].y), 40 + 1e-9);
    }
    EXPECT_LT(minY, -35);
    EXPECT_GT(maxY, 35);
    EXPECT_TRUE(sliver.contains({39, 0}));   // as thick as T in its middle
    EXPECT_FALSE(sliver.contains({37.5, 0}));
}

TEST(DuziRimSliver, DrawsOnlyWithARimAndEnoughPoints)
{
    DuziRimSliver sliver;
    sliver.circle = 40;
    sliver.scale = 1;
    sliver.canvas = 200;
    sliver.ink = {1, 1, 1, 1};
    EXPECT_TRUE(duziRimSliverLayer(sliver) == Layer{}); // no rim point
    sliver.rim = Vec2{0, -45};
    const Layer lit = duziRimSliverLayer(sliver);
    ASSERT_TRUE(lit.group());
    EXPECT_EQ(lit.group()->clip, Path::circle({100, 100}, 40));
    sliver.circle.reset();
    sliver.outline = sector(0, 0.2); // too narrow
    EXPECT_TRUE(duziRimSliverLayer(sliver) == Layer{});
}

TEST(DuziSunkRimLight, SinksOncePerSeatOverSixTenthsOfASecond)
{
    auto light = std::make_shared<DuziPointerLight>();
    light->updateRim(DuziPoint{0, -100});
    DuziSunkRimLight rim;
    rim.light = light;
    rim.outline = sector(-kPi / 2 - 0.3, -kPi / 2 + 0.3);
    rim.scale = 1;
    rim.canvas = 300;
    rim.ink = {1, 1, 1, 1};
    rim.anchor = {0, -85};
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    const auto scaleAt = [&](double t) {
        frame.environment.time = t;
        store.beginFrame();
        const DuziDesignDrawing drawing = drawDuziSunkRimLight(rim, frame);
        store.endFrame(t);
        return drawing.layer.group()->transform;
    };
    EXPECT_DOUBLE_EQ(scaleAt(5).a, 1);
    EXPECT_LT(scaleAt(5.3).a, 0.99);
    const AffineTransform sunk = scaleAt(5.7);
    EXPECT_DOUBLE_EQ(sunk.a, 0.965);
    // About the anchor, so the anchor stays put.
    const Vec2 anchor = sunk.map({150, 150 - 85});
    EXPECT_NEAR(anchor.x, 150, 1e-9);
    EXPECT_NEAR(anchor.y, 65, 1e-9);
    // Another seat replays the sink.
    rim.outline = sector(-0.3, 0.3);
    EXPECT_DOUBLE_EQ(scaleAt(6).a, 1);
}

} // namespace
