/*
 * Drives the mouse button monitor with a fake event tap and a fake clock, checking what it answers
 * to each event and when it keeps a tap. Presses go through the tap to the monitor, which returns
 * a verdict (pass, swallow or rewrite) and may call the observer, recorder or a binding. The
 * monitor remembers presses it has swallowed so that their releases get the same treatment, even
 * if bindings change in between. The later tests cover creating the tap, retrying when it is
 * refused and repairing it when it breaks.
 */
#include "input/DuziMouseMonitor.h"

#include "base/FakeScheduler.h"
#include "platform/fake/FakeMouseButtonTap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using V = MouseTapVerdict;

// The monitor refers to the tap and clock, so they are declared before it and outlive it. Its
// trust callback captures this fixture's address, so a fixture must stay where it was built.
struct Fixture {
    FakeScheduler clock{100};
    FakeMouseButtonTap tap;
    bool trusted = true;
    DuziMouseMonitor monitor{tap, clock, [this] { return trusted; }};
    std::vector<std::string> calls;

    // Replaces the whole binding table; buttons bound earlier and not listed again are no longer
    // bound.
    void bind(std::initializer_list<std::int64_t> buttons)
    {
        std::map<std::int64_t, DuziMouseMonitor::Action> table;
        for (auto b : buttons) table[b] = [this, b] { calls.push_back("open " + std::to_string(b)); };
        monitor.setBindings(std::move(table), [this](std::int64_t b) { calls.push_back("release " + std::to_string(b)); });
    }
    // When the tap hands back no verdict, a default-built one takes its place, so tests can
    // compare plain verdicts.
    V press(std::int64_t b, bool ours = false) { return tap.send({b, true, ours}).value_or(V{}); }
    V release(std::int64_t b, bool ours = false) { return tap.send({b, false, ours}).value_or(V{}); }
};

// One step of a timeline: an event, or a step of the fixture, then the verdict and calls expected.
struct Step {
    enum { press, release, wait, rebind, unbindAll, record } kind;
    std::int64_t button = 0;
    // Verdict and calls are checked for press and release steps only; the other kinds ignore them.
    V verdict{};
    std::vector<std::string> calls{};
    double seconds = 0;
};

struct MonitorTimeline {
    const char* name;
    std::vector<std::int64_t> bound;
    std::optional<MouseButtonRemap> remap;
    std::vector<Step> steps;
};

TEST(DuziMouseMonitor, EventsFollowTheBindingsRecorderAndRemap)
{
    const V pass = V::pass(), swallow = V::swallow();
    // A swallowed press must have its release swallowed too, or applications would see a release
    // without a press. So after 3 is pressed and the table replaced by one for 4, releasing 3 is
    // still swallowed, but "release 3" is not reported because 3 has no binding any more. A repeat
    // after 0.1 s is likewise swallowed without running the action again, whereas one after 0.2 s
    // is past the 0.15 s limit and opens.
    const std::vector<MonitorTimeline> timelines = {
        {"bound press opens and both halves are swallowed", {3}, std::nullopt,
         {{Step::press, 3, swallow, {"open 3"}}, {Step::release, 3, swallow, {"release 3"}}}},
        {"a repeat within 0.15 s is dropped", {3}, std::nullopt,
         {{Step::press, 3, swallow, {"open 3"}},
          {Step::wait, 0, {}, {}, 0.1},
          {Step::press, 3, swallow, {}},
          {Step::release, 3, swallow, {"release 3"}}}},
        {"a second press after 0.15 s opens again", {3}, std::nullopt,
         {{Step::press, 3, swallow, {"open 3"}},
          {Step::wait, 0, {}, {}, 0.2},
          {Step::press, 3, swallow, {"open 3"}}}},
        {"a release of a press made before the binding passes", {3}, std::nullopt,
         {{Step::release, 3, pass, {}}}},
        {"bindings replaced while held: release swallowed, reported only if still bound", {3}, std::nullopt,
         {{Step::press, 3, swallow, {"open 3"}}, {Step::rebind, 4}, {Step::release, 3, swallow, {}}}},
        {"bindings removed while held: the tap stays for the release", {3}, std::nullopt,
         {{Step::press, 3, swallow, {"open 3"}}, {Step::unbindAll}, {Step::release, 3, swallow, {}}}},
        {"unbound buttons pass", {3}, std::nullopt,
         {{Step::press, 4, pass, {}}, {Step::release, 4, pass, {}}}},
        {"remap rewrites an unbound button both ways", {}, MouseButtonRemap{3, 2},
         {{Step::press, 3, V::rewrite(2), {}}, {Step::release, 3, V::rewrite(2), {}}, {Step::press, 4, pass, {}}}},
        {"a binding wins over the remap", {3}, MouseButtonRemap{3, 2},
         {{Step::press, 3, swallow, {"open 3"}}, {Step::release, 3, swallow, {"release 3"}}}},
        {"a remap onto itself changes nothing", {}, MouseButtonRemap{2, 2}, {{Step::press, 2, pass, {}}}},
        {"the recorder takes one press and its release, bindings untouched", {3}, std::nullopt,
         {{Step::record},
          {Step::press, 3, swallow, {"recorded 3"}},
          {Step::release, 3, swallow, {}},
          {Step::press, 3, swallow, {"open 3"}}}},
        {"the recorder takes an unbound button too", {}, std::nullopt,
         {{Step::record}, {Step::press, 9, swallow, {"recorded 9"}}, {Step::release, 9, swallow, {}},
          {Step::press, 9, pass, {}}}},
    };
    for (const auto& timeline : timelines) {
        SCOPED_TRACE(timeline.name);
        // A new fixture for each timeline keeps held buttons and clock time from leaking into the
        // next one.
        Fixture f;
        std::map<std::int64_t, DuziMouseMonitor::Action> table;
        // The table is built here because bind() takes an initializer list, which can't be made
        // from the vector in the timeline.
        for (auto b : timeline.bound) table[b] = [&f, b] { f.calls.push_back("open " + std::to_string(b)); };
        f.monitor.setBindings(table, [&f](std::int64_t b) { f.calls.push_back("release " + std::to_string(b)); });
        f.monitor.setRemap(timeline.remap);
        for (std::size_t i = 0; i < timeline.steps.size(); ++i) {
            const Step& step = timeline.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Clearing before each step means a step lists just the calls it causes itself.
            f.calls.clear();
            switch (step.kind) {
            // Inside the switch, continue moves on to the next step and skips the check of calls
            // below; break leads to that check.
            case Step::wait: f.clock.advance(step.seconds); continue;
            case Step::rebind: f.bind({step.button}); continue;
            case Step::unbindAll: f.monitor.setBindings({}, nullptr); continue;
            case Step::record:
                f.monitor.setRecorder([&f](std::int64_t b) { f.calls.push_back("recorded " + std::to_string(b)); });
                continue;
            case Step::press: EXPECT_EQ(f.press(step.button), step.verdict); break;
            case Step::release: EXPECT_EQ(f.release(step.button), step.verdict); break;
            }
            EXPECT_EQ(f.calls, step.calls);
        }
    }
}

TEST(DuziMouseMonitor, OwnEventsAndTheLeftButtonPassEvenWhenBound)
{
    Fixture f;
    f.bind({3});
    // The second argument marks the event as our own, which passes although 3 is bound and leaves
    // no call behind.
    EXPECT_EQ(f.press(3, true), V::pass());
    EXPECT_EQ(f.release(3, true), V::pass());
    EXPECT_EQ(f.press(0), V::pass());
    f.monitor.setRecorder([&](std::int64_t b) { f.calls.push_back("recorded " + std::to_string(b)); });
    EXPECT_EQ(f.press(0), V::pass()); // the recorder never sees the left button
    EXPECT_TRUE(f.calls.empty());
    // The left press did not use up the recorder; it still waits for a button it can take.
    EXPECT_TRUE(f.monitor.isRecording());
}

TEST(DuziMouseMonitor, ObserverSeesEveryPressBeforeTheRecorderAndBindings)
{
    Fixture f;
    f.bind({3});
    f.monitor.setObserver([&](std::int64_t b) { f.calls.push_back("saw " + std::to_string(b)); });
    f.press(3);
    f.press(5);
    f.release(5);
    // Button 5 is unbound and still observed, and its release adds nothing. For button 3 the
    // observer runs before the action.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"saw 3", "open 3", "saw 5"}));
}

TEST(DuziMouseMonitor, AnUnboundPressClearsAStaleMark)
{
    Fixture f;
    f.bind({3});
    f.press(3);                // taken, its release never arrives
    // Binding 4 keeps the tap needed, so the next press of 3 still meets a working monitor.
    f.monitor.setBindings({{4, [] {}}}, nullptr);
    f.press(3);                // now unbound: the stale mark goes
    // If the mark from the first press had survived, this release would be swallowed although its
    // own press had passed.
    EXPECT_EQ(f.release(3), V::pass());
}

TEST(DuziMouseMonitor, TheTapExistsOnlyWhileNeededAndTakesWhatItShould)
{
    Fixture f;
    EXPECT_FALSE(f.tap.exists());
    // Of these, 0 and 40 lie outside the bindable range of 1 to 31 and must not reach the tap.
    f.bind({3, 0, 40});
    ASSERT_TRUE(f.tap.exists());
    EXPECT_EQ(f.tap.taken, (std::set<std::int64_t>{3})); // never the left button, nothing past 31

    f.monitor.setRemap(MouseButtonRemap{4, 2});
    EXPECT_EQ(f.tap.remap, (MouseButtonRemap{4, 2}));
    f.monitor.setRemap(MouseButtonRemap{3, 2});
    EXPECT_EQ(f.tap.remap, std::nullopt); // bound buttons are taken, not rewritten
    f.monitor.setRemap(MouseButtonRemap{0, 2});
    EXPECT_EQ(f.tap.remap, std::nullopt); // the left button is never rewritten
    f.monitor.setRemap(MouseButtonRemap{4, 2});

    f.monitor.setRecorder([](std::int64_t) {});
    // While recording, the tap takes the full bindable range, 1 to 31, whatever is bound.
    EXPECT_EQ(f.tap.taken.size(), 31u);
    EXPECT_EQ(f.tap.remap, std::nullopt); // the recorder must see the button as it is
    f.monitor.clearRecorder();
    // Recording only suspended the binding and the remap; both come back without being set again.
    EXPECT_EQ(f.tap.taken, (std::set<std::int64_t>{3}));
    EXPECT_EQ(f.tap.remap, (MouseButtonRemap{4, 2}));

    f.monitor.setRemap(std::nullopt);
    f.monitor.setBindings({}, nullptr);
    // With no binding, remap or recorder left, nothing needs the tap.
    EXPECT_FALSE(f.tap.exists());
}

TEST(DuziMouseMonitor, ARecordedPressStopsTheTapOnlyAfterItsRelease)
{
    Fixture f;
    f.monitor.setRecorder([](std::int64_t) {});
    ASSERT_TRUE(f.tap.exists());
    // This press ends the recording, but it was swallowed, so the tap has to live until the
    // matching release has been swallowed as well.
    f.press(8);
    EXPECT_TRUE(f.tap.exists());
    EXPECT_TRUE(f.tap.taken.empty()); // nothing else is taken meanwhile
    f.release(8);
    EXPECT_FALSE(f.tap.exists());
}

TEST(DuziMouseMonitor, RefusedTapRetriesEveryThreeSecondsOnceTrusted)
{
    Fixture f;
    f.tap.refuseCreate = true;
    f.trusted = false;
    f.bind({3});
    EXPECT_FALSE(f.tap.exists());
    // Binding tries once straight away, even without trust; later attempts are left to the timer.
    EXPECT_EQ(f.tap.creations, 1);
    f.clock.advance(3.0);
    EXPECT_EQ(f.tap.creations, 1); // not trusted: no attempt
    f.trusted = true;
    // The clock is now at 6 s after binding. This attempt is refused and the next, at 9 s,
    // succeeds, which makes three creations in all.
    f.clock.advance(3.0);
    EXPECT_EQ(f.tap.creations, 2);
    f.tap.refuseCreate = false;
    f.clock.advance(3.0);
    EXPECT_TRUE(f.tap.exists());
    // Ten more periods pass without another attempt.
    f.clock.advance(30.0);
    EXPECT_EQ(f.tap.creations, 3); // the timer stopped itself
}

TEST(DuziMouseMonitor, RetryStopsWhenNoLongerNeeded)
{
    Fixture f;
    f.tap.refuseCreate = true;
    f.bind({3});
    f.monitor.setBindings({}, nullptr);
    f.tap.refuseCreate = false;
    // Three retry periods with refusal lifted: a timer still running would create a tap here that
    // nobody needs.
    f.clock.advance(9.0);
    EXPECT_FALSE(f.tap.exists());
}

TEST(DuziMouseMonitor, RepairPlanFollowsTheOrderOfTests)
{
    using R = DuziTapRepair;
    struct Case {
        DuziTapHealth health; // needed, trusted, hasTap, portValid, enabled, inRunLoop
        R plan;
    };
    // A tap that isn't needed gets no repair, whatever its state. Next comes a missing tap, then
    // an invalid port or a lost run loop source, then a disabled tap. A repair that is due waits
    // if trust is missing, but a healthy tap without trust is left alone. For example, a tap with
    // an invalid port that still counts as enabled is rebuilt when trusted, not merely enabled.
    const Case cases[] = {
        {{false, true, false, false, false, false}, R::none},
        {{false, false, true, false, false, false}, R::none},
        {{false, true, true, true, false, true}, R::none},
        {{true, true, false, false, false, false}, R::create},
        {{true, false, false, false, false, false}, R::waitForTrust},
        {{true, true, true, false, true, true}, R::rebuild},
        {{true, true, true, true, true, false}, R::rebuild},
        {{true, false, true, false, true, true}, R::waitForTrust},
        {{true, true, true, true, true, true}, R::none},
        {{true, false, true, true, true, true}, R::none},
        {{true, true, true, true, false, true}, R::reEnable},
        {{true, false, true, true, false, true}, R::waitForTrust},
    };
    for (const auto& c : cases) EXPECT_EQ(DuziMouseMonitor::repairPlan(c.health), c.plan);
}

TEST(DuziMouseMonitor, RepairsRebuildAndReportTheReplacement)
{
    Fixture f;
    int replaced = 0;
    f.monitor.setOnTapReplaced([&] { ++replaced; });
    f.bind({3});
    f.tap.breakPort();
    const auto plan = DuziMouseMonitor::repairPlan(f.monitor.tapHealth(true));
    EXPECT_EQ(plan, DuziTapRepair::rebuild);
    f.monitor.repairTap(plan);
    // Creating the tap in bind() was not reported; only the rebuild counts as a replacement.
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(f.tap.portValid());
    // The rebuilt tap must take the same buttons as before, or the bindings would silently stop
    // working.
    EXPECT_EQ(f.tap.taken, (std::set<std::int64_t>{3}));

    f.tap.disable();
    f.monitor.repairTap(DuziTapRepair::reEnable);
    EXPECT_TRUE(f.tap.enabled());
    EXPECT_EQ(replaced, 1); // enabling sufficed

    f.tap.disable();
    // Makes the fake ignore enabling, so the repair has to fall back to a rebuild.
    f.tap.staysDisabled = true;
    f.monitor.repairTap(DuziTapRepair::reEnable);
    // One call from the repair above plus the two tries here.
    EXPECT_EQ(f.tap.enableCalls, 3);
    EXPECT_EQ(replaced, 2); // still disabled after two tries: rebuilt
}

} // namespace
} // namespace vorn
