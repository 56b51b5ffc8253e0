#include "ViewFixture.h"

#include "duzi/view/DuziWedgeView.h"
#include "duzi/view/DuziViewLevels.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

// A level that has finished moving reads exactly its target, frame after frame: what a spring still
// carries after it has settled would otherwise change a kept picture's content a hair every frame.
TEST(DuziViewLevels, ASettledLevelIsExactlyItsTarget)
{
    const struct {
        const char* name;
        Animation animation;
    } cases[] = {
        {"spring", Animation::spring(0.36, 1.0)},
        {"bouncy spring", Animation::spring(0.3, 0.6)},
        {"curve", Animation::easeOut(0.18)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ViewWorld world;
        DuziGroup group = ring({6});
        world.show(DuziView::live(group, configWith(group), std::nullopt));
        const auto read = [&] { return DuziViewLevels::level(world.context(), "probe", 0.8, each.animation); };
        DuziViewLevels::level(world.context(), "probe", 0.1, each.animation);
        read();
        world.scheduler.advance(0.05);
        EXPECT_NE(read(), 0.8); // still on its way
        // The first frame at which it no longer moves, and the one after.
        const Animated<double>& kept = world.state->levels.at("probe");
        for (int i = 0; i < 600 && kept.isAnimating(world.scheduler.now()); ++i) {
            world.scheduler.advance(1.0 / 60);
            read();
        }
        EXPECT_EQ(read(), 0.8);
        world.scheduler.advance(1.0 / 60);
        EXPECT_EQ(read(), 0.8);

        const DuziDesignFrame design{};
        DuziSeatFrame frame{world.pieces, design, world.state->levels, world.scheduler.now()};
        frame.level("seat probe", 0.1, std::nullopt);
        frame.level("seat probe", 0.8, each.animation);
        double value = 0;
        for (int i = 0; i < 600; ++i) {
            frame.t += 1.0 / 60;
            frame.animating = false;
            value = frame.level("seat probe", 0.8, each.animation);
            if (!frame.animating) break;
        }
        EXPECT_EQ(value, 0.8);
    }
}
