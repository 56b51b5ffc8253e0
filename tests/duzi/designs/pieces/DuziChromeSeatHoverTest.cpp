/*
 * Checks the light drawn over a hovered chrome seat: which base it uses, its line widths, its
 * fade, the key that names the fade, and the reuse of finished stacks. A fade needs at least two
 * draws with one store, the first to start it and a later one to see it progress. The
 * full-strength stack is built by duziChromeSeatHoverStack, and the hover drawing wraps it in one
 * group that carries the key and the opacity.
 */
#include "duzi/designs/pieces/DuziChromeSeatHover.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>

using namespace vorn;

namespace {

// A seat centred straight up and 0.8 radians wide; its radii of 60 and 140 give the band of 80
// that the line widths are measured against.
DuziSlotShape chromeSeat(bool follows, double centreRadius)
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
    // Both the flag and a centre radius above zero are needed; the next two lines remove one at a
    // time.
    EXPECT_TRUE(duziChromeSeatFollowsBezel(chromeSeat(true, 50)));
    EXPECT_FALSE(duziChromeSeatFollowsBezel(chromeSeat(true, 0))) << "no centre radius: the plain base";
    EXPECT_FALSE(duziChromeSeatFollowsBezel(chromeSeat(false, 50)));

    const Path shape = duziSlotShapePath(chromeSeat(true, 0), {0, 0, 300, 300});
    const Layer plain = duziChromeSeatHoverStack(chromeSeat(true, 0), shape, 300, 1);
    // The base light is the first child of the stack's first group: a single gradient-filled shape
    // when plain, a group of glow bands when it follows the bezel.
    const Layer& plainBase = plain.group()->children.at(0).group()->children.at(0);
    EXPECT_TRUE(std::holds_alternative<RadialGradient>(*std::get<ShapeLayer>(plainBase.node).fill));
    const Layer bezel = duziChromeSeatHoverStack(chromeSeat(true, 50), shape, 300, 1);
    EXPECT_EQ(bezel.group()->children.at(0).group()->children.at(0).group()->children.size(), 11u) << "eleven glow bands";

    // Band 80: with a tiny scale the widths are the band's shares; with a large one the scale's.
    const auto small = duziChromeSeatLineWidths(chromeSeat(false, 0), 0.01);
    // Each width is the larger of a share of the band and a multiple of the scale. Here 0.016 * 80
    // = 1.28 wins over 2.2 * 0.01 = 0.022, while at scale 2 the scale's 4.4 wins.
    EXPECT_NEAR(small[0], 0.016 * 80, 1e-12);
    EXPECT_NEAR(small[1], 0.012 * 80, 1e-12);
    EXPECT_NEAR(small[2], 0.01 * 80, 1e-12);
    EXPECT_NEAR(small[3], 0.012 * 80, 1e-12);
    const auto large = duziChromeSeatLineWidths(chromeSeat(false, 0), 2);
    EXPECT_NEAR(large[0], 4.4, 1e-12);
    EXPECT_NEAR(large[2], 3.6, 1e-12);

    EXPECT_EQ(bezel.group()->clip, shape) << "nothing outside the seat";
    EXPECT_EQ(bezel.group()->children.size(), 8u);
}

TEST(DuziChromeSeatHover, FadesOverItsTimeAndDrawsNothingAtRest)
{
    DuziDesignStore store;
    DuziChromeSeatHover hover;
    hover.slot = chromeSeat(false, 0);
    hover.side = 300;
    // The path is built from the stored slot, so the slot has to be set before this line reads it.
    hover.shape = duziSlotShapePath(*hover.slot, {0, 0, 300, 300});
    DuziDesignFrame frame;
    frame.store = &store;
    frame.environment.time = 1;
    // An unhovered seat gives an empty layer, and this draw also records the resting state the
    // fade begins from.
    EXPECT_EQ(duziChromeSeatHover(hover, frame).layer, Layer{});
    hover.isHovered = true;
    EXPECT_TRUE(duziChromeSeatHover(hover, frame).animating) << "the fade starts";
    // The fade began at time 1, so this is 0.07 s in and still under way; at 1.2 it is over and
    // the opacity is exactly 1.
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
    // Without a slot there is nothing to light, even though the hover is still on and fully faded
    // in.
    hover.slot.reset();
    EXPECT_EQ(duziChromeSeatHover(hover, frame).layer, Layer{});
}

TEST(DuziChromeSeatHover, NamesEachSeatsFadeByItsAnglesAndRadiiAsPrintfWritesThem)
{
    // Halfway cases, signs kept on values that round to zero, wide and tiny radii.
    const double cases[][4] = {{-std::numbers::pi / 2 - 0.4, -std::numbers::pi / 2 + 0.4, 60, 140},
                               {-0.00004, 0.00005, 0.005, 0.015},
                               {-2.84725, -2.52815, 261.6, 367.2},
                               {1.23455, -1.23445, 1e-9, 1e20},
                               {0, -0.0, 2.675, 1.005}};
    DuziDesignStore store;
    DuziDesignFrame frame;
    frame.store = &store;
    // Rounding follows the stored double and not the decimal text: 2.675 is held slightly below
    // its written value and prints as 2.67. A value such as -0.00004 prints as -0.0000, and the
    // key must keep that sign.
    for (const auto& c : cases) {
        DuziChromeSeatHover hover;
        hover.slot = chromeSeat(false, 0);
        hover.slot->startAngle = c[0];
        hover.slot->endAngle = c[1];
        hover.slot->innerRadius = c[2];
        hover.slot->outerRadius = c[3];
        hover.side = 300;
        hover.shape = duziSlotShapePath(chromeSeat(false, 0), {0, 0, 300, 300});
        hover.isHovered = true;
        frame.environment.time = 1;
        duziChromeSeatHover(hover, frame);
        // The key sits on the drawn group, so the seat is drawn a second time once its fade is
        // over and there is a group to read.
        frame.environment.time = 2;
        const DuziDesignDrawing drawn = duziChromeSeatHover(hover, frame);
        ASSERT_NE(drawn.layer.group(), nullptr);
        char expected[128];
        std::snprintf(expected, sizeof expected, "chromeSeatHover/%.4f/%.4f/%.2f/%.2f", c[0], c[1], c[2], c[3]);
        EXPECT_EQ(drawn.layer.group()->key, expected);
    }
}

TEST(DuziChromeSeatHover, KeptStacksAreTheStacksTheirOwnInputsMake)
{
    // Seats that differ in one input each (angles, bezel, outline, square, scale), asked in turn and
    // again, and more of them than are kept: each answer must be its own fresh stack, never a neighbour's.
    struct Case {
        DuziSlotShape slot;
        Path shape;
        double side;
        double scale;
    };
    std::vector<Case> cases;
    // Makes ten groups of four. Within a group, the first case is the base, the second has side
    // 320, the third a square moved 2 to the right, and the fourth scale 2. Their angles and radii
    // are equal, so they share one fade key and that key cannot tell their stacks apart.
    for (int k = 0; k < 40; ++k) {
        DuziSlotShape s = chromeSeat(k / 4 % 3 == 0, k / 4 % 3 == 0 ? 50 : 0); // the four of a group share their seat
        // The last group moves the start by 0.45, which still leaves a sweep of 0.35 before the
        // end angle.
        s.startAngle += 0.05 * (k / 4);
        const double side = k % 4 == 1 ? 320 : 300;
        const Box square = k % 4 == 2 ? Box{2, 0, side, side} : Box{0, 0, side, side}; // same seat, moved outline
        cases.push_back({s, duziSlotShapePath(s, square), side, k % 4 == 3 ? 2.0 : 1.0});
    }
    DuziDesignStore store;
    DuziDesignFrame frame;
    frame.store = &store;
    frame.environment.time = 1;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k : {0u, 1u, 2u, 3u, 0u, 2u, 39u, 5u, 1u, 38u, 0u}) {
            const Case& c = cases[k];
            DuziChromeSeatHover hover;
            hover.slot = c.slot;
            hover.shape = c.shape;
            hover.side = c.side;
            hover.scale = c.scale;
            hover.isHovered = true;
            // The second pass draws all 40 cases before each one it checks, so a stack kept from
            // earlier is likely to have been displaced and must be rebuilt correctly.
            if (pass == 1)
                for (const Case& other : cases) { // every seat once between the first and second pass
                    DuziChromeSeatHover o = hover;
                    o.slot = other.slot;
                    o.shape = other.shape;
                    o.side = other.side;
                    o.scale = other.scale;
                    duziChromeSeatHover(o, frame);
                }
            duziChromeSeatHover(hover, frame); // its fade starts (or holds) ...
            // Time moves forward and is never reset between cases, so a fade shared by several
            // cases is not asked to run backwards.
            frame.environment.time += 1;       // ... and is over: the stack at full strength
            const DuziDesignDrawing drawn = duziChromeSeatHover(hover, frame);
            ASSERT_NE(drawn.layer.group(), nullptr) << "case " << k;
            // The fading group must hold the stack as its single child, which lets the next line
            // compare it with a fresh one regardless of key and opacity.
            ASSERT_EQ(drawn.layer.group()->children.size(), 1u);
            EXPECT_EQ(drawn.layer.group()->children.front(), duziChromeSeatHoverStack(c.slot, c.shape, c.side, c.scale))
                << "case " << k << ", pass " << pass;
        }
}

} // namespace
