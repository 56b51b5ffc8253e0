#include "duzi/view/DuziRedrawSchedule.h"

#include "ViewFixture.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/view/DuziTickingPieces.h"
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

// Pieces that ask for the interval they are given, one drawing at a time.
class AskingPieces final : public DuziDesignPieces {
public:
    std::optional<double> next;
    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return plain.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override { return plain.path(shape, rect); }
    DuziDesignDrawing draw(const DuziDesignView&, const DuziDesignFrame&) override { return {Layer{}, false, next}; }
    DuziDesignDrawing apply(const DuziDesignModifier&, DuziDesignDrawing content, const DuziDesignFrame&) override
    {
        content.tickInterval = next;
        return content;
    }

private:
    DuziPlainDesignPieces plain;
};

TEST(DuziRedrawSchedule, TheSoonestRequestOfAFrameIsKeptUntilTheNextBegins)
{
    AskingPieces asking;
    DuziTickingPieces ticking(asking);
    const DuziDesignFrame frame;
    const auto drawAsking = [&](std::optional<double> interval) {
        asking.next = interval;
        ticking.draw(DuziDialTicks{}, frame);
    };
    EXPECT_FALSE(ticking.soonest()) << "nothing drawn yet";
    drawAsking(0.1);
    drawAsking(std::nullopt);
    drawAsking(1.0 / 30);
    drawAsking(0.5);
    EXPECT_EQ(ticking.soonest(), 1.0 / 30);
    asking.next = 0.01;
    ticking.apply(DuziSignatureCentre{}, DuziDesignDrawing{}, frame);
    EXPECT_EQ(ticking.soonest(), 0.01) << "a modifier asks as a view does";
    // Nonsense from a piece never makes the ring draw without end or not at all.
    drawAsking(std::nan(""));
    EXPECT_EQ(ticking.soonest(), 0.01);
    drawAsking(-4);
    EXPECT_EQ(ticking.soonest(), 0.0);
    ticking.beginFrame();
    EXPECT_FALSE(ticking.soonest()) << "a new frame starts with no request";
    drawAsking(0.25);
    EXPECT_EQ(ticking.soonest(), 0.25);
}

// Chrome's living light and the metal paint's light move by the clock alone: a ring of either asks for
// frames at their rate in front of a person at work, and for none when its preview is hidden or paused,
// the program is in the background, or motion is reduced. Before, whatever they asked was dropped on
// the way to the frame and both stood still.
TEST(DuziRedrawSchedule, ClockworkPiecesMoveOnlyWhileTheRingIsInFront)
{
    const auto tickOf = [](DuziThemeKind design, bool metal, bool preview, const DuziDesignEnvironment& environment) {
        FakeScheduler scheduler{100};
        DuziDesignKit kit;
        DuziViewState state(DuziViewServices{scheduler, kit});
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, design);
        if (metal) config.appearance.palette = DuziPalette::metalV2;
        DuziViewHandlers::update(state, preview ? DuziView::preview(group, config) : DuziView::live(group, config, std::nullopt));
        DuziViewHandlers::appear(state);
        scheduler.advance(3); // arrived and settled
        return DuziViewBody::build(state, scheduler.now(), environment).tree.tickInterval;
    };
    const DuziDesignEnvironment atWork;
    DuziDesignEnvironment paused;
    paused.metalPaused = true;
    DuziDesignEnvironment hidden;
    hidden.duziPreviewHidden = true;
    DuziDesignEnvironment background;
    background.appActive = false;
    DuziDesignEnvironment reduced;
    reduced.reduceMotion = true;
    constexpr double thirtieth = 1.0 / 30;
    struct Case {
        const char* name;
        DuziThemeKind design;
        bool metal;
        bool preview;
        DuziDesignEnvironment environment;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"chrome, a shown ring", DuziThemeKind::chrome, false, false, atWork, thirtieth},
        {"chrome, the preview in front", DuziThemeKind::chrome, false, true, atWork, thirtieth},
        {"chrome, the preview paused", DuziThemeKind::chrome, false, true, paused, std::nullopt},
        {"chrome, the preview hidden", DuziThemeKind::chrome, false, true, hidden, std::nullopt},
        {"chrome, the program in the background", DuziThemeKind::chrome, false, true, background, std::nullopt},
        {"chrome, reduced motion", DuziThemeKind::chrome, false, false, reduced, std::nullopt},
        {"metal paint, a shown ring", DuziThemeKind::original, true, false, atWork, thirtieth},
        {"metal paint, the preview in front", DuziThemeKind::original, true, true, atWork, thirtieth},
        {"metal paint, the preview paused", DuziThemeKind::original, true, true, paused, std::nullopt},
        {"metal paint, reduced motion", DuziThemeKind::original, true, false, reduced, std::nullopt},
        {"plain paint: nothing moves by the clock", DuziThemeKind::original, false, false, atWork, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> tick = tickOf(c.design, c.metal, c.preview, c.environment);
        ASSERT_EQ(tick.has_value(), c.expected.has_value()) << c.name;
        if (tick) EXPECT_NEAR(*tick, *c.expected, 1e-9) << c.name;
    }
}

} // namespace
