// The obsidian ring's opening trace as the ring view draws it: every guide circle grows from twelve
// o'clock clockwise once the ring has appeared, none is drawn before, and each ends whole.
#include "SeatFixture.h"
#include "ViewFixture.h"

#include "duzi/view/DuziObsidianGuides.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

// Where a path starts and where its last segment ends.
struct Ends {
    Vec2 start;
    Vec2 end;
};

std::vector<Ends> guideEnds(KitWorld& world)
{
    const DuziViewContext c = world.context();
    std::vector<const ShapeLayer*> shapes;
    const Layer drawn = DuziObsidianGuides::arcs(c).layer;
    collectShapes(drawn, shapes);
    std::vector<Ends> ends;
    for (const ShapeLayer* shape : shapes) {
        const auto& elements = shape->path.elements();
        if (elements.empty()) {
            ends.push_back({{NAN, NAN}, {NAN, NAN}});
            continue;
        }
        const PathElement& last = elements.back();
        const Vec2 end = last.verb == PathElement::Verb::cubic ? last.points[2]
                         : last.verb == PathElement::Verb::quad ? last.points[1]
                                                                : last.points[0];
        ends.push_back({elements.front().points[0], end});
    }
    return ends;
}

} // namespace

TEST(DuziObsidianGuides, EveryGuideGrowsClockwiseFromTwelveOnceTheRingHasAppeared)
{
    KitWorld world;
    const DuziGroup group = ring({8, 8});
    DuziConfiguration config = configWith(group, DuziThemeKind::obsidian, true);
    config.appearance = looked(DuziThemeKind::obsidian, DuziGlassKind::none, DuziPalette::dark);
    world.show(DuziView::live(group, config, std::nullopt));
    const Vec2 centre = world.context().centre();
    const DuziDesignProfile& profile = world.context().profile();
    ASSERT_TRUE(profile.guideTrace);

    // Before the ring appeared: two guides per layer, each a dark line under a light one, none drawn.
    const std::vector<Ends> before = guideEnds(world);
    ASSERT_EQ(before.size(), 8u);
    for (const Ends& guide : before) EXPECT_TRUE(std::isnan(guide.start.x)) << "a guide was drawn before the ring appeared";

    // A little way in: each drawn guide starts straight above the centre and has turned right, not left.
    world.state->hasAppeared = true;
    (void)guideEnds(world); // the trace starts now
    world.scheduler.advance(0.12 * profile.guideDuration * world.context().motion.tuning().length);
    int drawn = 0;
    for (const Ends& guide : guideEnds(world)) {
        if (std::isnan(guide.start.x)) continue; // a later layer still waits for its turn
        ++drawn;
        EXPECT_NEAR(guide.start.x, centre.x, 1e-6) << "a guide starts away from twelve";
        EXPECT_LT(guide.start.y, centre.y);
        EXPECT_GT(guide.end.x, centre.x + 1) << "a guide grows anticlockwise";
    }
    EXPECT_GE(drawn, 4) << "the first layer's guides start at once";

    // At the end each guide is a whole circle, back at twelve.
    world.scheduler.advance(10);
    for (const Ends& guide : guideEnds(world)) {
        ASSERT_FALSE(std::isnan(guide.start.x));
        EXPECT_NEAR(guide.end.x, guide.start.x, 0.01);
        EXPECT_NEAR(guide.end.y, guide.start.y, 0.01);
    }
}
