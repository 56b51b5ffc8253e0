/*
 * Runs the welcome tour's stepping on a fake clock against a fake settings window, and checks when
 * a step becomes the shown one and what the host is asked to do on the way. A press or goTo moves
 * the tour to a step, which sets page and sub-tab and then waits for its targets to be measured.
 * The host's tick measures the bench's frames and hands the result back through followMeasurement.
 * The step shows once its rectangles hold still or a time limit runs out, so the clock has to be
 * advanced between a press and a look at shownStep.
 */
#include "tour/DuziWelcomeTour.h"

#include "base/FakeScheduler.h"
#include "model/DuziBrand.h"
#include "tour/TourOverlayLayout.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using K = TourTarget::Kind;
using P = DuziSettingsPage;

// The settings window as the tour sees it, with an overlay that measures on every tick from frames
// the test sets, the way the real overlay measures the registry.
struct TourBench {
    // Members are destroyed in reverse order: the subscription goes first, then the tour it
    // watches, and the clock and the state used by the host's callbacks last. Keep the tour and
    // the watch at the end.
    FakeScheduler clock;
    P page = P::about;
    std::vector<std::pair<P, int>> tabs;
    std::vector<std::optional<TourTarget>> scrolls;
    int rescans = 0;
    int closes = 0;
    // Goes up on watch and down on unwatch, so a balanced tour leaves it at 0.
    int watchers = 0;
    bool reduceMotion = false;
    TourRegistry::Frames frames;
    std::vector<int> shownOrder;
    std::unique_ptr<DuziWelcomeTour> tour;
    Subscription watch;

    // The callbacks capture this, so a bench has to stay where it was built.
    explicit TourBench(std::vector<TourStep> steps = tourSteps())
    {
        DuziWelcomeTourHost host;
        host.settingsPage = [this] { return page; };
        host.setSettingsPage = [this](P p) { page = p; };
        host.selectSubTab = [this](P p, int sub) { tabs.emplace_back(p, sub); };
        host.setScrollTarget = [this](std::optional<TourTarget> t) { scrolls.push_back(t); };
        host.rescan = [this] { ++rescans; };
        host.close = [this] { ++closes; };
        host.watchPermissions = [this] { ++watchers; };
        host.unwatchPermissions = [this] { --watchers; };
        host.reduceMotion = [this] { return reduceMotion; };
        // measure() goes through the tour pointer, which is assigned only after the tour's
        // constructor returns, so this relies on no tick running during construction.
        host.tick = [this] { measure(); };
        tour = std::make_unique<DuziWelcomeTour>(clock, std::move(host), std::move(steps));
        // A revision can come without a new step, so a step number is recorded only when it
        // differs from the last one recorded.
        watch = tour->revision().subscribe([this](unsigned) {
            if (shownOrder.empty() || shownOrder.back() != tour->shownStep()) shownOrder.push_back(tour->shownStep());
        });
    }
    // Measures the step being moved to, not the one on show, since its targets are what the tour
    // waits for. If a target has no frame the measurement is empty, and that is passed on as well.
    void measure() { tour->followMeasurement(measureTargets(tour->stepMovedTo().targets, frames, {0, 0})); }
    void showEverything()
    {
        // Targets get the same size but lie 10 apart, the first at y 110, so they can be told
        // apart. A target used by several steps keeps the last place written.
        double y = 100;
        for (const TourStep& step : tour->steps())
            for (const TourTarget& target : step.targets) frames[target] = {{200, y += 10, 300, 120}, 24, {0, 0}};
    }
};

// Three steps: none, a card on the rings page, a card on the Effects page.
std::vector<TourStep> threeSteps()
{
    // After the texts come page, sub-tab, targets and whether the step is live. The middle step
    // has two targets, so it needs both frames before it can be measured.
    return {{"a", "One", "", std::nullopt, 0, {}, false},
            {"b", "Two", "", P::rings, 2, {TourTarget::of(K::surfaceCard), TourTarget::sidebar(P::rings)}, false},
            {"c", "Three", "", P::motion, 1, {TourTarget::of(K::soundCard)}, true}};
}

TEST(DuziWelcomeTourTest, StepTableHasTwentyTwoStepsAndTheLiveOnesAreSoundPermissionsAndLogin)
{
    const auto steps = tourSteps();
    // Has to stop the test on failure, because fixed indices up to 19 are read below.
    ASSERT_EQ(steps.size(), 22u);
    std::vector<std::string> live;
    for (const TourStep& step : steps)
        if (step.live) live.push_back(step.title);
    EXPECT_EQ(live, (std::vector<std::string>{"Sound", "Permissions", "Open at login"}));
    EXPECT_EQ(steps[0].title, "Welcome to " + DuziBrand::name);
    EXPECT_EQ(steps[14].targets, std::vector<TourTarget>{TourTarget::of(K::loginRow)});
    EXPECT_EQ(steps[19].page, P::about);
    EXPECT_EQ(steps[19].sub, 1);
    for (const TourStep& step : steps) {
        // The search is for a plain case-sensitive substring, so a word like "Machine" would fail
        // here too.
        EXPECT_EQ(step.body.find("Mac"), std::string::npos) << step.title;
        EXPECT_EQ(step.body.find("menu bar"), std::string::npos) << step.title;
    }
}

TEST(DuziWelcomeTourTest, FiveQuickNextsWalkFiveStepsInOrderEachAfterItsControlsSettle)
{
    TourBench bench;
    bench.showEverything();
    bench.tour->appear();
    for (int i = 0; i < 5; ++i) bench.tour->press(+1);
    // No time has passed since appear, so none of the presses has been taken from the queue.
    EXPECT_EQ(bench.tour->queuedPresses(), 5u) << "step 0 is still being shown";
    bench.clock.advance(5);
    EXPECT_EQ(bench.tour->step(), 5);
    EXPECT_EQ(bench.tour->shownStep(), 5);
    EXPECT_EQ(bench.shownOrder, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Each step switched to its own tab of the rings page and asked for its card to be scrolled to.
    ASSERT_GE(bench.tabs.size(), 5u);
    EXPECT_EQ(bench.tabs.back(), std::make_pair(P::rings, 4));
    EXPECT_EQ(bench.scrolls.back(), TourTarget::of(K::lightCard));
    // Dereferencing the measurement relies on showEverything having given every target a frame.
    EXPECT_EQ(bench.tour->shown(), *measureTargets(bench.tour->stepOnShow().targets, bench.frames, {0, 0}));
}

TEST(DuziWelcomeTourTest, PressesBeforeAppearingAutoRepeatsAndTheSixtyFirstQueuedAreIgnored)
{
    TourBench bench;
    bench.tour->press(+1);
    bench.tour->appear();
    bench.tour->press(+1, /*autoRepeat=*/true);
    EXPECT_EQ(bench.tour->queuedPresses(), 0u);
    // The clock stands still, so nothing leaves the queue: the first 60 presses fill it and the
    // last ten are dropped.
    for (int i = 0; i < 70; ++i) bench.tour->press(+1);
    EXPECT_EQ(bench.tour->queuedPresses(), 60u);
    // Back on the first step, once it shows, goes nowhere.
    TourBench first;
    // A fresh bench is used because the other one still has a full queue.
    first.tour->appear();
    first.clock.advance(1);
    first.tour->press(-1);
    EXPECT_EQ(first.tour->step(), 0);
    EXPECT_EQ(first.tour->generation(), 1);
}

// No frames are set, so the measurement stays empty and only the 0.5 s limit can show the step: at
// 0.49 s it still waits, at 0.51 s it is up. Page and sub-tab are switched all the same.
TEST(DuziWelcomeTourTest, MissingTargetShowsTheStepWithoutSpotlightAfterHalfASecond)
{
    TourBench bench(threeSteps());
    bench.tour->appear();
    bench.clock.advance(1);
    bench.tour->press(+1);
    bench.clock.advance(0.49);
    EXPECT_EQ(bench.tour->shownStep(), 0) << "still waiting for the surface card to report";
    bench.clock.advance(0.02);
    EXPECT_EQ(bench.tour->shownStep(), 1);
    EXPECT_TRUE(bench.tour->shown().rects.empty());
    EXPECT_EQ(bench.page, P::rings);
    EXPECT_EQ(bench.tabs.back(), std::make_pair(P::rings, 2));
}

TEST(DuziWelcomeTourTest, SettleNeedsStillFramesOrGivesUpAfterPointThreeSeconds)
{
    struct Case {
        const char* name;
        bool keepsMoving;
        double shownBefore;
    };
    for (const Case& c : {Case{"still", false, 0.16}, Case{"moving", true, 0.32}}) {
        TourBench bench(threeSteps());
        bench.tour->appear();
        bench.clock.advance(1);
        bench.frames[TourTarget::of(K::surfaceCard)] = {{10, 10, 100, 100}, 24, {0, 0}};
        bench.frames[TourTarget::sidebar(P::rings)] = {{10, 0, 50, 20}, kTourCapsule, {0, 0}};
        const double start = bench.clock.now();
        bench.tour->press(+1);
        double x = 10;
        // The one-second guard ends the loop if the step never shows, so a failure is reported
        // instead of hanging the test.
        while (bench.tour->shownStep() == 0 && bench.clock.now() - start < 1) {
            // The card shifts by 3 on each 5 ms pass, so no two measurements agree and only the
            // 0.3 s limit can end the wait.
            if (c.keepsMoving) bench.frames[TourTarget::of(K::surfaceCard)].rect.x = x += 3;
            bench.measure();
            bench.clock.advance(0.005);
        }
        const double shownAt = bench.clock.now() - start;
        EXPECT_EQ(bench.tour->shownStep(), 1) << c.name;
        EXPECT_LT(shownAt, c.shownBefore) << c.name;
        // The lower bounds show that still frames are not accepted at the first look and that
        // moving ones are waited for in full. The upper bounds leave room for the 5 ms polling.
        EXPECT_GE(shownAt, c.keepsMoving ? 0.3 : 0.016) << c.name;
        // Giving up on moving controls still outlines both of them, unlike a missing target, which
        // leaves no rectangles.
        ASSERT_EQ(bench.tour->shown().rects.size(), 2u) << c.name;
        EXPECT_TRUE(bench.tour->shown().sidebarFirst == false);
    }
}

TEST(DuziWelcomeTourTest, WorkOfAStepThatWasLeftDoesNothing)
{
    TourBench bench(threeSteps());
    bench.tour->appear();
    bench.clock.advance(1);
    // Taking this as time 0, step 1 would give up at 0.5 s. Leaving for step 2 at 0.2 s starts a
    // new limit that ends at 0.7 s. The checks fall at 0.55 s, between the two limits, and at 0.75
    // s, after both.
    bench.tour->goTo(1);
    bench.clock.advance(0.2);
    bench.tour->goTo(2);
    // Step 1's half-second limit falls due here: it must not show step 1 (or anything).
    bench.clock.advance(0.35);
    EXPECT_EQ(bench.tour->shownStep(), 0);
    bench.clock.advance(0.2);
    EXPECT_EQ(bench.tour->shownStep(), 2);
    EXPECT_EQ(bench.shownOrder, (std::vector<int>{0, 2}));
    EXPECT_TRUE(bench.tour->forward());
}

TEST(DuziWelcomeTourTest, PageChangeHidesOutlinesAtOnceAndLightsThemAtTheNewPlace)
{
    TourBench bench(threeSteps());
    bench.showEverything();
    bench.tour->appear();
    bench.clock.advance(1);
    EXPECT_TRUE(bench.tour->outlineLit());
    bench.tour->press(+1);
    // Checked before the clock moves: the outline has to go dark with the press itself, or it
    // would stay lit over a page that has already changed.
    EXPECT_FALSE(bench.tour->outlineLit());
    EXPECT_FALSE(bench.tour->outlineTravels());
    while (bench.tour->shownStep() != 1) bench.clock.advance(0.001);
    EXPECT_FALSE(bench.tour->outlineLit());
    // The loop above steps by 1 ms to catch the moment of showing closely. The outline first
    // lights in place and may travel only later, otherwise it would slide over from its old
    // position.
    bench.clock.advance(0.021);
    EXPECT_TRUE(bench.tour->outlineLit());
    EXPECT_FALSE(bench.tour->outlineTravels());
    bench.clock.advance(0.15);
    EXPECT_TRUE(bench.tour->outlineTravels());
    // The step's card was asked to scroll into view, the sidebar pill never is.
    EXPECT_EQ(bench.scrolls.back(), TourTarget::of(K::surfaceCard));
    // About 0.17 s have passed since the step showed, so the count is taken before the rescan at
    // 0.3 s; the next advance ends near 0.37 s, after it.
    const int rescans = bench.rescans;
    bench.clock.advance(0.2);
    EXPECT_EQ(bench.rescans, rescans + 1) << "one rescan 0.3 s after the step showed";
}

TEST(DuziWelcomeTourTest, FinishFadesOutThenRestoresTheStartPageAndCloses)
{
    for (const bool reduce : {false, true}) {
        TourBench bench(threeSteps());
        bench.reduceMotion = reduce;
        bench.showEverything();
        bench.tour->appear();
        EXPECT_EQ(bench.watchers, 1);
        bench.clock.advance(1);
        bench.tour->press(+1);
        bench.clock.advance(1);
        // Makes sure the tour really left the start page, without which the later check for its
        // return would prove nothing.
        EXPECT_EQ(bench.page, P::rings);
        bench.tour->finish();
        // A second finish must not lead to a second close, which the count of 1 below confirms.
        bench.tour->finish();
        EXPECT_FALSE(bench.tour->appeared());
        bench.tour->press(+1);
        EXPECT_EQ(bench.tour->step(), 1) << "no press after finishing began";
        // Runs what is due without letting time pass: under reduced motion that already includes
        // the close, otherwise the fade has to run first.
        bench.clock.runPending();
        EXPECT_EQ(bench.closes, reduce ? 1 : 0);
        bench.clock.advance(0.21);
        EXPECT_EQ(bench.closes, 1);
        EXPECT_EQ(bench.page, P::about) << "back where the user started";
        EXPECT_EQ(bench.scrolls.back(), std::nullopt);
        bench.tour->disappear();
        EXPECT_EQ(bench.watchers, 0);
    }
}

TEST(DuziWelcomeTourTest, OutlineSpringResponseGrowsWithTheDistanceWithinItsBounds)
{
    const auto one = [](Box box) { return TourShown{{box}, {24}, false}; };
    struct Case {
        TourShown from, to;
        double response;
    };
    // The response is 0.16 plus distance / 4000, at most 0.26. A shift of (120, 160) is 200 long
    // and gives 0.21. The third box keeps its centre at (50, 25) but grows by 80 and 20, which
    // counts as 50. The fourth, about 1414 away, would give 0.51 and is capped. With no rectangle
    // to start from, the response is a fixed 0.18.
    const Case cases[] = {
        {one({0, 0, 100, 50}), one({0, 0, 100, 50}), 0.16},
        {one({0, 0, 100, 50}), one({120, 160, 100, 50}), 0.16 + 200.0 / 4000},
        {one({0, 0, 100, 50}), one({-40, -10, 180, 70}), 0.16 + 50.0 / 4000},
        {one({0, 0, 100, 50}), one({1000, 1000, 100, 50}), 0.26},
        {TourShown{}, one({0, 0, 10, 10}), 0.18},
    };
    for (const Case& c : cases) EXPECT_NEAR(outlineSpringResponse(c.from, c.to), c.response, 1e-9);
}

TEST(DuziWelcomeTourTest, ControlMovingWhileItsStepShowsIsFollowedAndAMissingOneIsNot)
{
    TourBench bench(threeSteps());
    bench.showEverything();
    bench.tour->appear();
    bench.clock.advance(1);
    bench.tour->press(+1);
    bench.clock.advance(1);
    const TourShown before = bench.tour->shown();
    bench.frames[TourTarget::of(K::surfaceCard)].rect.y += 0.3;
    bench.measure();
    EXPECT_EQ(bench.tour->shown(), before) << "less than half a point is no move";
    bench.frames[TourTarget::of(K::surfaceCard)].rect.y += 40;
    bench.measure();
    // The ignored 0.3 is not lost: the next move is taken from the frame's real position, so the
    // total is 40.3.
    EXPECT_NEAR(bench.tour->shown().rects[0].y, before.rects[0].y + 40.3, 1e-9);
    bench.frames.erase(TourTarget::of(K::surfaceCard));
    bench.measure();
    // Without the card's frame the measurement is empty, and the outline stays at its last place
    // instead of vanishing.
    EXPECT_NEAR(bench.tour->outline().rects[0].y, before.rects[0].y + 40.3, 1e-9);
}

} // namespace
} // namespace vorn
