// The desktop's wish for less motion reaches the rings: the Solaris orbits of live rings and previews
// stand still, and every frame's environment says so to the design pieces, both ways and at once.
#include "duzi/panel/SolarisClock.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "program/RingLookWiring.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(RingLookMotion, TheDesktopsReduceMotionStopsTheOrbitsAndReachesTheLook)
{
    FakeSystemAppearance desktop;
    desktop.switchReduceMotion(true);
    {
        RingLookWiring wiring(&desktop);
        EXPECT_TRUE(SolarisClock::live().reducesMotion) << "read at start";
        EXPECT_TRUE(SolarisClock::preview().reducesMotion);
        EXPECT_TRUE(wiring.look().reduceMotion);
        EXPECT_TRUE(wiring.ringLook().desktopLook().reduceMotion);

        desktop.switchReduceMotion(false);
        EXPECT_FALSE(SolarisClock::live().reducesMotion) << "followed";
        EXPECT_FALSE(SolarisClock::preview().reducesMotion);
        EXPECT_FALSE(wiring.look().reduceMotion);

        // A stopped clock does not move its orbits however much time passes.
        desktop.switchReduceMotion(true);
        SolarisClock& clock = SolarisClock::live();
        clock.reset();
        const double before = clock.logical();
        for (int frame = 1; frame <= 10; ++frame) clock.advance(frame * 0.016);
        EXPECT_EQ(clock.logical(), before);
    }
    desktop.switchReduceMotion(false);
    EXPECT_TRUE(SolarisClock::live().reducesMotion) << "a wiring that is gone no longer follows";
    SolarisClock::live().reducesMotion = false;
    SolarisClock::preview().reducesMotion = false;
}

} // namespace
} // namespace vorn
