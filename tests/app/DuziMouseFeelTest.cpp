// The controller's wheel-feel operations over a scripted device side on the fake clock.
#include "app/DuziMouseFeel.h"
#include "base/FakeScheduler.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// Answers each read after `answerAfter` seconds with the mouse's state (none while `silent`), and
// records the watching and the writes.
struct ScriptedMouse final : DuziMouseFeelDevices {
    explicit ScriptedMouse(FakeScheduler& clock) : clock(clock) {}
    FakeScheduler& clock;
    bool readable = true;
    // Watching started by somebody else. It is kept apart from `held` because an operation may
    // give back just the watching it took itself.
    bool watchingForOthers = false;
    bool held = false;
    bool silent = false;
    double answerAfter = 0.3;
    bool ratchet = true;
    bool smooth = true;
    bool gesture = true;
    std::vector<std::string> calls;

    bool canReadDevices() const override { return readable; }
    bool isWatching() const override { return watchingForOthers || held; }
    void holdWatching(bool hold) override
    {
        held = hold;
        calls.push_back(hold ? "hold" : "release");
    }
    // The call is recorded at once and answered later. `value` is fixed when the question is
    // asked, whereas `silent` is looked at when the answer falls due. Silence still calls `done`,
    // with no value, so an operation can finish.
    void answer(const char* what, bool value, Answer done)
    {
        calls.push_back(what);
        clock.postAfter(answerAfter, [this, value, done] { done(silent ? std::nullopt : std::optional<bool>(value)); });
    }
    void readRatchet(int, Answer done) override { answer("read ratchet", ratchet, done); }
    void readSmoothScrolling(int, Answer done) override { answer("read smooth", smooth, done); }
    void readGestureOffered(int, Answer done) override { answer("read gesture", gesture, done); }
    // The new state is kept, so a later read answers with what was written.
    void writeRatchet(bool on) override
    {
        calls.push_back(on ? "write ratchet" : "write free spin");
        ratchet = on;
    }
    void setSmoothScrolling(bool on) override
    {
        calls.push_back(on ? "smooth on" : "smooth off");
        smooth = on;
    }
};

// Members are built in this order, and the mouse and the feel are handed the ones before them, so
// the clock has to stay first.
struct Bed {
    FakeScheduler clock;
    MemoryDefaults defaults;
    ScriptedMouse mouse{clock};
    DuziMouseFeel feel{mouse, defaults, clock};
};

using Calls = std::vector<std::string>;

// The three reads are asked together and answered at 0.3 s. The release follows 0.8 s later, at
// 1.1 s: the check at 1.0 s still finds the watching held, the one at 1.2 s finds it given back.
TEST(DuziMouseFeel, RefreshReadsAllThreeAndGivesTheWatchingBackAfterTheLastAnswer)
{
    Bed bed;
    bed.mouse.smooth = false;
    bed.mouse.gesture = false;
    int completions = 0;
    bed.feel.refresh([&] { ++completions; });
    EXPECT_TRUE(bed.mouse.held);
    bed.clock.advance(0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bed.feel.feel(), (DuziMouseFeel::Feel{true, false, false}));
    bed.clock.advance(0.7);
    EXPECT_TRUE(bed.mouse.held) << "given back 0.8 s after the last answer, not sooner";
    bed.clock.advance(0.2);
    EXPECT_FALSE(bed.mouse.held);
    EXPECT_EQ(bed.mouse.calls, (Calls{"hold", "read ratchet", "read smooth", "read gesture", "release"}));

    // No answer leaves what was known; the completion still comes.
    bed.mouse.silent = true;
    bed.feel.refresh([&] { ++completions; });
    // Two seconds cover both the answers at 0.3 s and the release at 1.1 s.
    bed.clock.advance(2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(bed.feel.feel(), (DuziMouseFeel::Feel{true, false, false}));
}

TEST(DuziMouseFeel, NothingIsReadWithoutDeviceAccessAndWatchingRunningForOthersIsLeftAlone)
{
    Bed bed;
    bed.mouse.readable = false;
    int completions = 0;
    bed.feel.refresh([&] { ++completions; });
    // The completion has come without the clock moving: with no access there is nothing to wait
    // for.
    EXPECT_EQ(completions, 1);
    // This choice differs from the mouse's ratchet state, so with access it would lead to a read
    // and a write.
    ASSERT_TRUE(bed.defaults.setBool(DuziMouseFeel::wheelRatchetChoiceKey, false));
    bed.feel.applyWheelChoices();
    EXPECT_TRUE(bed.mouse.calls.empty());

    bed.mouse.readable = true;
    // `isWatching` is now true before the refresh starts, so it neither takes nor releases a hold.
    // The null completion is accepted too.
    bed.mouse.watchingForOthers = true;
    bed.feel.refresh(nullptr);
    bed.clock.advance(5);
    EXPECT_EQ(bed.mouse.calls, (Calls{"read ratchet", "read smooth", "read gesture"}));
}

TEST(DuziMouseFeel, ApplyWritesOnlyTheChoicesThatDiffer)
{
    // A choice that is not stored is not even read. With neither stored, the device is left
    // untouched and no hold is taken. In the last row both reads come before both writes, since
    // the writes wait for the answers.
    const struct {
        std::optional<bool> ratchetChoice;
        std::optional<bool> smoothChoice;
        Calls calls;
        // What is stored under `wheelRatchetKey` afterwards. It is filled when the ratchet was
        // written: choosing false against a mouse in ratchet stores false, while choosing true
        // changes nothing and stores nothing. A smooth-scrolling write leaves it empty.
        std::optional<bool> storedRatchet;
    } cases[] = {
        {std::nullopt, std::nullopt, {}, std::nullopt},
        {true, std::nullopt, {"hold", "read ratchet", "release"}, std::nullopt}, // already ratchet
        {false, std::nullopt, {"hold", "read ratchet", "write free spin", "release"}, false},
        {std::nullopt, true, {"hold", "read smooth", "release"}, std::nullopt},
        {std::nullopt, false, {"hold", "read smooth", "smooth off", "release"}, std::nullopt},
        {false, false, {"hold", "read ratchet", "read smooth", "write free spin", "smooth off", "release"}, false},
    };
    for (const auto& c : cases) {
        Bed bed;
        if (c.ratchetChoice) ASSERT_TRUE(bed.defaults.setBool(DuziMouseFeel::wheelRatchetChoiceKey, *c.ratchetChoice));
        if (c.smoothChoice) ASSERT_TRUE(bed.defaults.setBool(DuziMouseFeel::smoothScrollingChoiceKey, *c.smoothChoice));
        bed.feel.applyWheelChoices();
        // Long enough for the answer at 0.3 s and the release 0.8 s after it.
        bed.clock.advance(2);
        EXPECT_EQ(bed.mouse.calls, c.calls);
        EXPECT_EQ(bed.defaults.boolean(DuziMouseFeel::wheelRatchetKey), c.storedRatchet);
    }

    // A mouse that never answers is left as it is.
    Bed silent;
    silent.mouse.silent = true;
    ASSERT_TRUE(silent.defaults.setBool(DuziMouseFeel::wheelRatchetChoiceKey, false));
    silent.feel.applyWheelChoices();
    silent.clock.advance(2);
    EXPECT_EQ(silent.mouse.calls, (Calls{"hold", "read ratchet", "release"}));
    // The result is an optional, so this checks that nothing is stored, not that false is stored.
    EXPECT_FALSE(silent.defaults.boolean(DuziMouseFeel::wheelRatchetKey));
}

TEST(DuziMouseFeel, OverlappingOperationsKeepTheWatchingUntilTheLastOneEnds)
{
    Bed bed;
    // Without a stored choice the apply would read nothing and there would be no overlap. It
    // equals the mouse's state, so no write follows.
    ASSERT_TRUE(bed.defaults.setBool(DuziMouseFeel::smoothScrollingChoiceKey, true));
    bed.feel.refresh(nullptr);
    bed.clock.advance(0.2);
    // Affects the apply's read alone; the refresh's answers are already scheduled for 0.3 s.
    bed.mouse.answerAfter = 1.5;
    bed.feel.applyWheelChoices(); // starts while the refresh holds the watching
    bed.clock.advance(1.0);       // the refresh's release is due at 1.1
    EXPECT_TRUE(bed.mouse.held) << "the apply's read still runs";
    // The clock reaches 2.6 s. The apply began at 0.2 s, its answer came at 1.7 s and the shared
    // hold ended 0.8 s later, at 2.5 s.
    bed.clock.advance(1.4);
    EXPECT_FALSE(bed.mouse.held);
    // One hold and one release for two operations: the second joins the hold already taken, and
    // the first to end does not release it.
    EXPECT_EQ(std::count(bed.mouse.calls.begin(), bed.mouse.calls.end(), "hold"), 1);
    EXPECT_EQ(std::count(bed.mouse.calls.begin(), bed.mouse.calls.end(), "release"), 1);
}

} // namespace
} // namespace vorn
