#include "duzi/view/DuziRedrawSchedule.h"

#include "ViewFixture.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziViewBody.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr double kInterval = 1.0 / 60.0;

// A clock whose drawn orbit time still trails its own.
void moveOn(SolarisClock& clock)
{
    clock.advance(10.0);
    clock.advance(10.05);
}

void catchUp(SolarisClock& clock)
{
    double now = clock.last();
    for (int i = 0; i < 60; ++i) clock.advance(now += 0.05);
}

TEST(DuziRedrawSchedule, SolarisOrbitsDrawUntilPausedAndCaughtUp)
{
    struct Case {
        const char* name;
        bool paused;
        bool clockReduces;
        bool caughtUp;
        DuziDesignEnvironment environment;
        std::optional<double> expected;
    };
    DuziDesignEnvironment active;
    DuziDesignEnvironment inactive;
    inactive.appActive = false;
    DuziDesignEnvironment reduced;
    reduced.reduceMotion = true;
    DuziDesignEnvironment hidden;
    hidden.duziPreviewHidden = true;
    const Case cases[] = {
        {"running", false, false, false, active, kInterval},
        {"running, the program in the background", false, false, false, inactive, DuziRedrawSchedule::inactiveInterval},
        {"running, caught up", false, false, true, active, kInterval},
        {"paused, still easing to a stop", true, false, false, active, kInterval},
        {"paused and caught up", true, false, true, active, std::nullopt},
        {"paused and caught up, in the background", true, false, true, inactive, std::nullopt},
        {"reduced motion asked of the frame, still easing", false, false, false, reduced, kInterval},
        {"reduced motion on the clock, caught up", false, true, true, active, std::nullopt},
        {"reduced motion, still easing", false, true, false, active, kInterval},
        {"a hidden preview", false, false, false, hidden, std::nullopt},
    };
    for (const Case& c : cases) {
        SolarisClock clock;
        moveOn(clock);
        clock.paused = c.paused;
        clock.reducesMotion = c.clockReduces;
        if (c.caughtUp) catchUp(clock);
        EXPECT_EQ(DuziRedrawSchedule::solaris(clock, kInterval, c.environment), c.expected) << c.name;
    }
}

TEST(DuziRedrawSchedule, TheConsolePulseHoldsWhenLitReducedHiddenOrPaused)
{
    DuziDesignEnvironment plain;
    EXPECT_EQ(DuziRedrawSchedule::consolePulse(false, plain), DuziRedrawSchedule::pulseInterval);
    EXPECT_FALSE(DuziRedrawSchedule::consolePulse(true, plain));
    for (bool DuziDesignEnvironment::*flag : {&DuziDesignEnvironment::reduceMotion, &DuziDesignEnvironment::duziPreviewHidden,
                                              &DuziDesignEnvironment::metalPaused}) {
        DuziDesignEnvironment environment;
        environment.*flag = true;
        EXPECT_FALSE(DuziRedrawSchedule::consolePulse(false, environment));
    }
}

// The preview's moons never orbit: its ring settles and then asks for no frame at all, where it used to
// be drawn again every 0.05 s for as long as the settings window was open.
TEST(DuziRedrawSchedule, AnIdleSolarisPreviewStopsDrawing)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::preview(group, configWith(group, DuziThemeKind::solaris)));
    DuziDesignEnvironment environment;
    std::optional<double> tick = DuziRedrawSchedule::previewSolarisInterval;
    int frames = 0;
    for (double t = 50; tick && frames < 200; t += *tick, ++frames) {
        environment.mediaTime = t;
        tick = DuziViewBody::build(*world.state, t, environment).tree.tickInterval;
        if (tick) {
            EXPECT_EQ(*tick, DuziRedrawSchedule::previewSolarisInterval);
        }
    }
    EXPECT_FALSE(tick) << "still drawing after " << frames << " frames";
    EXPECT_LT(frames, 200);
}

} // namespace
