#include "duzi/designs/pieces/DuziDialSeatHover.h"
#include "duzi/designs/pieces/DuziDialTicks.h"
#include "duzi/designs/pieces/DuziEdgeHovers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vorn;

namespace {

// Each tick as its own sub-path: its middle's angle (degrees clockwise from up), distance and length.
struct Tick {
    double angle;
    double radius;
    double length;
};

std::vector<Tick> ticksOf(const Path& path, Vec2 centre)
{
    std::vector<Tick> ticks;
    std::vector<Vec2> points;
    const auto flush = [&] {
        if (points.empty()) return;
        double nearest = 1e9, farthest = 0;
        Vec2 sum{};
        for (const Vec2 p : points) {
            const double r = std::hypot(p.x - centre.x, p.y - centre.y);
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
            sum = {sum.x + p.x - centre.x, sum.y + p.y - centre.y};
        }
        double angle = std::atan2(sum.x, -sum.y) * 180 / std::numbers::pi;
        if (angle < -1e-6) angle += 360;
        ticks.push_back({angle, (nearest + farthest) / 2, farthest - nearest});
        points.clear();
    };
    for (const PathElement& e : path.elements()) {
        if (e.verb == PathElement::Verb::move) flush();
        if (e.verb == PathElement::Verb::close) continue;
        const int n = e.verb == PathElement::Verb::cubic ? 3 : e.verb == PathElement::Verb::quad ? 2 : 1;
        points.push_back(e.points[n - 1]);
    }
    flush();
    return ticks;
}

DuziDialTicks crown(int count, std::size_t angles)
{
    DuziDialTicks ticks;
    ticks.count = count;
    ticks.outer = 100;
    ticks.scale = 2;
    ticks.thickness = 1.3;
    for (std::size_t i = 0; i < angles; ++i) ticks.angles.push_back(i * 360.0 / static_cast<double>(count));
    return ticks;
}

TEST(DuziDialTicks, TwelveTicksThirtyDegreesApartLongAndShortInTurn)
{
    const Vec2 c{200, 200};
    const auto ticks = ticksOf(duziDialTicksPath(crown(12, 12), c), c);
    ASSERT_EQ(ticks.size(), 12u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].angle, 30.0 * static_cast<double>(i), 1e-6) << i;
        EXPECT_NEAR(ticks[i].radius, 100 + 22, 0.01);                         // 11·s outside `outer`
        EXPECT_NEAR(ticks[i].length, i % 2 == 0 ? 30 : 20, 0.05) << i;       // 15·s and 10·s
    }
}

TEST(DuziDialTicks, GapsEmptyCrownsAndShortAngleLists)
{
    const Vec2 c{0, 0};
    EXPECT_TRUE(duziDialTicksPath(crown(0, 0), c).isEmpty());
    DuziDialTicks skipped = crown(12, 12);
    skipped.skip = {0, 5};
    const auto left = ticksOf(duziDialTicksPath(skipped, c), c);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_NEAR(left[0].angle, 30, 1e-6);
    EXPECT_NEAR(left[4].angle, 180, 1e-6);
    // Fewer angles than ticks: only the ticks that have an angle, nothing read past the list.
    EXPECT_EQ(ticksOf(duziDialTicksPath(crown(12, 5), c), c).size(), 5u);
    // Drawn as a mask, in the square it is given.
    DuziDialTicks sized = crown(12, 12);
    sized.side = 520;
    const DuziDesignDrawing drawing = drawDuziDialTicks(sized);
    const auto& fill = std::get<ShapeLayer>(drawing.layer.group()->children.at(0).node);
    EXPECT_EQ(fill.path, duziDialTicksPath(sized, {260, 260}));
}

TEST(DuziDialSeatHover, WashReversesFromInside)
{
    const Rgba marker{1, 0.4, 0.1, 1};
    const DuziDialWash out = duziDialWash(marker, false);
    const DuziDialWash in = duziDialWash(marker, true);
    ASSERT_EQ(out.fill.size(), 4u);
    EXPECT_DOUBLE_EQ(out.fill[1].location, 0.35);
    EXPECT_DOUBLE_EQ(out.fill[3].colour.alpha, 0.95);
    for (std::size_t i = 0; i < out.fill.size(); ++i) {
        EXPECT_DOUBLE_EQ(in.fill[i].location, 1 - out.fill[out.fill.size() - 1 - i].location);
        EXPECT_EQ(in.fill[i].colour, out.fill[out.fill.size() - 1 - i].colour);
    }
    EXPECT_DOUBLE_EQ(in.rim.front().colour.alpha, 1); // brightest at the inner edge
    EXPECT_DOUBLE_EQ(in.rim.back().colour.alpha, 0);

    // The gradient runs from the seat's inner to its outer radius about the ring's centre.
    DuziDialSeatHover hover;
    hover.shape = Path().addAnnularSector({150, 150}, 60, 110, -2, -1);
    hover.isHovered = true;
    hover.colour = marker;
    hover.innerRadius = 60;
    hover.outerRadius = 110;
    hover.side = 300;
    const Layer layer = duziDialSeatHoverLayer(hover, 1);
    const auto& wash = std::get<RadialGradient>(*std::get<ShapeLayer>(layer.group()->children[0].node).fill);
    EXPECT_EQ(wash.centre, (Vec2{150, 150}));
    EXPECT_DOUBLE_EQ(wash.startRadius, 60);
    EXPECT_DOUBLE_EQ(wash.endRadius, 110);
    EXPECT_DOUBLE_EQ(duziDialSeatHoverLayer(hover, 0).group()->opacity, 0); // unhovered: clear, still laid out
}

TEST(DuziDialSeatHover, KeptWashesAreTheWashesTheirOwnInputsMake)
{
    // Seats that differ from the first in one input each, asked in turn, again, and again after more
    // seats than are kept: each answer is its own fresh wash at the asked opacity, never a neighbour's.
    DuziDialSeatHover first;
    first.shape = Path().addAnnularSector({150, 150}, 60, 110, -2, -1);
    first.colour = {1, 0.4, 0.1, 1};
    first.innerRadius = 60;
    first.outerRadius = 110;
    first.side = 300;
    first.identity = "0.3";
    std::vector<DuziDialSeatHover> seats(8, first);
    seats[1].shape = Path().addAnnularSector({150, 150}, 60, 110, -1, 0);
    seats[2].colour = {0.2, 0.4, 1, 1};
    seats[3].fromInside = true;
    seats[4].innerRadius = 50;
    seats[5].side = 320;
    seats[6].identity = "0.4";
    seats[7].outerRadius = 120;
    std::vector<DuziDialSeatHover> crowd(80, first); // more than are kept
    for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i].identity = "crowd." + std::to_string(i);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 2)
            for (const DuziDialSeatHover& other : crowd) duziDialSeatHoverLayer(other, 1);
        for (std::size_t k : {0u, 1u, 2u, 0u, 3u, 4u, 5u, 6u, 7u, 2u}) {
            const double level = 0.25 * static_cast<double>(k % 5);
            const Layer kept = duziDialSeatHoverLayer(seats[k], level);
            Layer fresh = duziDialSeatWash(seats[k]);
            ASSERT_NE(fresh.group(), nullptr);
            std::get<GroupLayer>(fresh.node).opacity = level;
            EXPECT_EQ(kept, fresh) << "seat " << k << ", pass " << pass;
        }
    }
}

TEST(DuziCenteredShape, DrawsItsBaseAtItsSizeInTheMiddle)
{
    const DuziCenteredShape shape{Path::rect({0, 0, 20, 10}), {20, 10}};
    EXPECT_EQ(duziCenteredShapePath(shape, {100, 50, 60, 40}), Path::rect({120, 65, 20, 10}));
    EXPECT_EQ(duziOutlineBounds(duziCenteredShapePath(shape, {0, 0, 20, 10})).width, 20);
}

} // namespace
