#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/HaloAurora.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

HaloAuroraFx seatAurora(bool active)
{
    HaloAuroraFx fx;
    fx.shape = Path::rect({150, 40, 40, 30});
    fx.startAngle = -1.2;
    fx.endAngle = -0.8;
    fx.innerRadius = 60;
    fx.outerRadius = 100;
    fx.side = 260;
    fx.scale = 2;
    fx.auroraSize = 0.7;
    fx.active = active;
    fx.identity = "seat";
    return fx;
}

TEST(HaloAurora, FrameValuesAtFullLevelAndTheAnchor)
{
    const HaloAuroraFx fx = seatAurora(true);
    const HaloAuroraFrame full = HaloAuroraFrame::at(fx, 1);
    EXPECT_DOUBLE_EQ(full.reveal, 1);
    EXPECT_DOUBLE_EQ(full.depthEdge, 1);
    EXPECT_DOUBLE_EQ(full.spark, 1);
    EXPECT_DOUBLE_EQ(full.edgeFade, 1);
    EXPECT_DOUBLE_EQ(full.rim, 0.85);
    EXPECT_DOUBLE_EQ(full.unit, 40);
    // No anchor: the seat's mid angle on its mid radius.
    EXPECT_NEAR(full.anchor.x, 130 + 80 * std::cos(-1.0), 1e-9);
    EXPECT_NEAR(full.unitAnchor.y, (130 + 80 * std::sin(-1.0)) / 260, 1e-9);
    const HaloAuroraFrame dark = HaloAuroraFrame::at(fx, 0);
    EXPECT_EQ(dark.reveal, 0);
    EXPECT_EQ(dark.rim, 0);
    EXPECT_NEAR(HaloAuroraFrame::at(fx, 0.1 / 0.9).rim, 1, 1e-9); // the rim flares early

    HaloAuroraFx tiny = fx; // a square of 1 point or less takes the anchor as a unit point already
    tiny.side = 1;
    tiny.anchor = Vec2{0.3, 0.6};
    tiny.thickness = 0.2;
    const HaloAuroraFrame unit = HaloAuroraFrame::at(tiny, 1);
    EXPECT_EQ(unit.unitAnchor, (Vec2{0.3, 0.6}));
    EXPECT_DOUBLE_EQ(unit.unit, 0.2);
}

TEST(HaloAurora, OffDrawsNothingAndTurnedOffIsGoneAfterItsFade)
{
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 3;
    const auto draw = [&](bool active) {
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        DuziDesignDrawing d = kit.draw(seatAurora(active), frame);
        store.endFrame(now);
        return d;
    };
    EXPECT_EQ(draw(false), DuziDesignDrawing{}); // no layer, no frames asked for
    draw(true);
    now += 0.375;
    const DuziDesignDrawing rising = draw(true);
    EXPECT_TRUE(rising.animating);
    EXPECT_EQ(rising.tickInterval, 0.0); // the edge and lights move every frame while shown
    now += 1;
    const DuziDesignDrawing shown = draw(true);
    EXPECT_TRUE(shown.animating);
    EXPECT_EQ(shown.tickInterval, 0.0);
    EXPECT_DOUBLE_EQ(store.entry<HaloAuroraState>("haloAurora|seat").level.value(now), 1);
    draw(false);
    now += 0.2;
    EXPECT_NE(draw(false).layer, Layer{});
    now += 0.09;
    EXPECT_EQ(draw(false), DuziDesignDrawing{});
}

TEST(HaloAurora, EdgeTurnsOncePerLap)
{
    const auto phase = [](double elapsed) { return HaloAuroraEdge::phase(elapsed); };
    // The phase wraps every lap, so a long-shown aurora keeps small, exact angles.
    EXPECT_NEAR(phase(0.7), phase(0.7 + 2.6 * 3), 1e-9);
    EXPECT_NEAR(phase(0.65), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(phase(0.7 + 1.3), phase(0.7) + std::numbers::pi, 1e-9);
    EXPECT_LT(phase(2.6 * 1000 + 0.1), 2 * std::numbers::pi);
    EXPECT_EQ(phase(std::numeric_limits<double>::infinity()), 0);
    // Faded out, the edge draws nothing at all.
    EXPECT_TRUE(HaloAuroraEdge::layer(Path::rect({0, 0, 50, 40}), 2, {25, 20}, 0, 0.7).group()->children.empty());
}

} // namespace
