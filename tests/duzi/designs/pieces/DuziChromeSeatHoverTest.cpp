#include "duzi/designs/pieces/DuziChromeSeatHover.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace vorn;

namespace {

DuziSlotShape seat(bool follows, double centreRadius)
{
    DuziSlotShape s;
    s.startAngle = -std::numbers::pi / 2 - 0.4;
    s.endAngle = -std::numbers::pi / 2 + 0.4;
    s.innerRadius = 60;
    s.outerRadius = 140;
    s.followsCentre = follows;
    s.centreRadius = centreRadius;
    return s;
}

TEST(DuziChromeSeatHover, BaseLightFollowsTheBezelOnlyWithACentreAndLinesKeepMinimumWidths)
{
    EXPECT_TRUE(duziChromeSeatFollowsBezel(seat(true, 50)));
    EXPECT_FALSE(duziChromeSeatFollowsBezel(seat(true, 0))) << "no centre radius: the plain base";
    EXPECT_FALSE(duziChromeSeatFollowsBezel(seat(false, 50)));

    const Path shape = duziSlotShapePath(seat(true, 0), {0, 0, 300, 300});
    const Layer plain = duziChromeSeatHoverStack(seat(true, 0), shape, 300, 1);
    const Layer& plainBase = plain.group()->children.at(0).group()->children.at(0);
    EXPECT_TRUE(std::holds_alternative<RadialGradient>(*std::get<ShapeLayer>(plainBase.node).fill));
    const Layer bezel = duziChromeSeatHoverStack(seat(true, 50), shape, 300, 1);
    EXPECT_EQ(bezel.group()->children.at(0).group()->children.at(0).group()->children.size(), 11u) << "eleven glow bands";

    // Band 80: with a tiny scale the widths are the band's shares; with a large one the scale's.
    const auto small = duziChromeSeatLineWidths(seat(false, 0), 0.01);
    EXPECT_NEAR(small[0], 0.016 * 80, 1e-12);
    EXPECT_NEAR(small[1], 0.012 * 80, 1e-12);
    EXPECT_NEAR(small[2], 0.01 * 80, 1e-12);
    EXPECT_NEAR(small[3], 0.012 * 80, 1e-12);
    const auto large = duziChromeSeatLineWidths(seat(false, 0), 2);
    EXPECT_NEAR(large[0], 4.4, 1e-12);
    EXPECT_NEAR(large[2], 3.6, 1e-12);

    EXPECT_EQ(bezel.group()->clip, shape) << "nothing outside the seat";
    EXPECT_EQ(bezel.group()->children.size(), 8u);
}

TEST(DuziChromeSeatHover, FadesOverItsTimeAndDrawsNothingAtRest)
{
    DuziDesignStore store;
    DuziChromeSeatHover hover;
    hover.slot = seat(false, 0);
    hover.side = 300;
    hover.shape = duziSlotShapePath(*hover.slot, {0, 0, 300, 300});
    DuziDesignFrame frame;
    frame.store = &store;
    frame.environment.time = 1;
    EXPECT_EQ(duziChromeSeatHover(hover, frame).layer, Layer{});
    hover.isHovered = true;
    EXPECT_TRUE(duziChromeSeatHover(hover, frame).animating) << "the fade starts";
    frame.environment.time = 1.07;
    const DuziDesignDrawing half = duziChromeSeatHover(hover, frame);
    EXPECT_TRUE(half.animating);
    const double mid = half.layer.group()->opacity;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    frame.environment.time = 1.2;
    const DuziDesignDrawing full = duziChromeSeatHover(hover, frame);
    EXPECT_FALSE(full.animating);
    EXPECT_DOUBLE_EQ(full.layer.group()->opacity, 1);
    hover.slot.reset();
    EXPECT_EQ(duziChromeSeatHover(hover, frame).layer, Layer{});
}

} // namespace
