// The bookkeeping of the ring shortcuts over a fake grabber: ids, refusals, re-registration and
// dispatch of presses and releases.

#include "platform/DuziHotKeys.h"
#include "platform/fake/FakeHotKeyGrabber.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr KeyChord controlOptionQ{12, MacModifier::control | MacModifier::option};
constexpr KeyChord commandA{0, MacModifier::command};
constexpr KeyChord shiftB{11, MacModifier::shift};

struct Recorder {
    std::vector<std::pair<int, HotKeyPhase>> calls;
    DuziHotKeys::Handler handler(int tag)
    {
        return [this, tag](HotKeyPhase phase) { calls.emplace_back(tag, phase); };
    }
};

TEST(DuziHotKeysTest, RefusedShortcutIsListedAndTakesNoId)
{
    FakeHotKeyGrabber grabber;
    grabber.holdElsewhere(commandA);
    DuziHotKeys hotKeys(grabber);
    Recorder recorder;
    hotKeys.registerAll({{controlOptionQ, recorder.handler(1)}, {commandA, recorder.handler(2)}, {shiftB, recorder.handler(3)}});

    EXPECT_EQ(hotKeys.refused(), std::vector<KeyChord>{commandA});
    ASSERT_EQ(hotKeys.refusals().size(), 1u);
    EXPECT_EQ(hotKeys.refusals()[0].reason, HotKeyGrabResult::heldByAnotherProgram);
    const auto registered = hotKeys.registered();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0], (std::pair<std::uint32_t, KeyChord>{1, controlOptionQ}));
    EXPECT_EQ(registered[1], (std::pair<std::uint32_t, KeyChord>{2, shiftB}));
    EXPECT_EQ(hotKeys.nextID(), 3u);

    EXPECT_TRUE(grabber.press(shiftB));
    EXPECT_TRUE(grabber.releaseKey(shiftB));
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, HotKeyPhase>>{{3, HotKeyPhase::pressed}, {3, HotKeyPhase::released}}));
}

TEST(DuziHotKeysTest, ARetryTakesWhatAnotherProgramLetGoAndLeavesKeysRefusedForWhatTheyAre)
{
    FakeHotKeyGrabber grabber;
    grabber.holdElsewhere(commandA);
    grabber.removeKey(11);
    DuziHotKeys hotKeys(grabber);
    Recorder recorder;
    const KeyChord bare{12, 0};
    hotKeys.registerAll({{commandA, recorder.handler(1)}, {shiftB, recorder.handler(2)}, {bare, recorder.handler(3)},
                         {controlOptionQ, recorder.handler(4)}});
    ASSERT_EQ(hotKeys.refused(), (std::vector<KeyChord>{commandA, shiftB, bare}));

    // Still held: nothing changes, and the reason stays.
    EXPECT_TRUE(hotKeys.retryRefused().empty());
    EXPECT_EQ(hotKeys.refused(), (std::vector<KeyChord>{commandA, shiftB, bare}));
    EXPECT_EQ(hotKeys.refusals()[0].reason, HotKeyGrabResult::heldByAnotherProgram);

    grabber.releaseElsewhere();
    EXPECT_EQ(hotKeys.retryRefused(), std::vector<KeyChord>{commandA});
    EXPECT_EQ(hotKeys.refused(), (std::vector<KeyChord>{shiftB, bare}));
    EXPECT_EQ(hotKeys.refusals()[0].reason, HotKeyGrabResult::unknownKey);
    EXPECT_TRUE(grabber.press(commandA)); // with the handler it was registered with
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, HotKeyPhase>>{{1, HotKeyPhase::pressed}}));
    EXPECT_TRUE(hotKeys.retryRefused().empty()); // nothing is taken twice
    EXPECT_EQ(grabber.grabbed().size(), 2u);

    hotKeys.registerAll({{controlOptionQ, recorder.handler(5)}});
    EXPECT_TRUE(hotKeys.retryRefused().empty()); // a new pass forgets the old refusals
    EXPECT_EQ(grabber.grabbed().size(), 1u);
}

TEST(DuziHotKeysTest, BareKeysAreRefusedWithoutAskingTheSystem)
{
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys(grabber);
    const KeyChord bare{12, 0};
    const KeyChord functionOnly{122, MacModifier::function};
    const KeyChord capsAndPad{12, MacModifier::capsLock | MacModifier::numericPad};
    hotKeys.registerAll({{bare, {}}, {functionOnly, {}}, {capsAndPad, {}}});
    EXPECT_EQ(grabber.grabCalls(), 0);
    EXPECT_EQ(hotKeys.refused(), (std::vector<KeyChord>{bare, functionOnly, capsAndPad}));
    for (const auto& refusal : hotKeys.refusals()) EXPECT_EQ(refusal.reason, HotKeyGrabResult::noModifier);
    EXPECT_TRUE(grabber.grabbed().empty());
}

TEST(DuziHotKeysTest, ReRegistrationReplacesEverythingAndIdsKeepGrowing)
{
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys(grabber);
    Recorder recorder;
    hotKeys.registerAll({{controlOptionQ, recorder.handler(1)}});
    const std::uint32_t oldID = hotKeys.registered().at(0).first;

    hotKeys.registerAll({{commandA, recorder.handler(2)}});
    EXPECT_EQ(hotKeys.registered().at(0).first, oldID + 1);
    EXPECT_FALSE(grabber.press(controlOptionQ)) << "the old shortcut must be given back";
    EXPECT_FALSE(hotKeys.handle({oldID, HotKeyPhase::pressed})) << "a late event of an old id finds no handler";
    EXPECT_TRUE(grabber.press(commandA));
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, HotKeyPhase>>{{2, HotKeyPhase::pressed}}));

    hotKeys.registerAll({});
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_TRUE(hotKeys.refused().empty());
    EXPECT_EQ(hotKeys.nextID(), oldID + 2);
}

TEST(DuziHotKeysTest, UnregisterAllEmptiesRegistrationsAndRefusals)
{
    FakeHotKeyGrabber grabber;
    grabber.removeKey(200);
    DuziHotKeys hotKeys(grabber);
    hotKeys.registerAll({{controlOptionQ, {}}, {KeyChord{200, MacModifier::command}, {}}});
    ASSERT_EQ(hotKeys.refusals().size(), 1u);
    EXPECT_EQ(hotKeys.refusals()[0].reason, HotKeyGrabResult::unknownKey);
    hotKeys.unregisterAll();
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_TRUE(hotKeys.registered().empty());
    EXPECT_TRUE(hotKeys.refused().empty());
}

TEST(DuziHotKeysTest, AKeystrokeNamedTwiceIsRegisteredOnceWithItsFirstHandler)
{
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys(grabber);
    Recorder recorder;
    hotKeys.registerAll({{commandA, recorder.handler(1)}, {commandA, recorder.handler(2)}});
    EXPECT_EQ(hotKeys.registered().size(), 1u);
    EXPECT_TRUE(hotKeys.refused().empty());
    grabber.press(commandA);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, HotKeyPhase>>{{1, HotKeyPhase::pressed}}));
}

TEST(DuziHotKeysTest, AHandlerMayReRegisterWhileItRuns)
{
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys(grabber);
    int runs = 0;
    hotKeys.registerAll({{commandA, [&](HotKeyPhase) {
                              ++runs;
                              hotKeys.registerAll({{shiftB, {}}}); // destroys the running registration
                          }}});
    EXPECT_TRUE(grabber.press(commandA));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hotKeys.registered().at(0).second, shiftB);
}

TEST(DuziHotKeysTest, DestructionGivesEveryShortcutBack)
{
    FakeHotKeyGrabber grabber;
    {
        DuziHotKeys hotKeys(grabber);
        hotKeys.registerAll({{commandA, {}}, {shiftB, {}}});
        EXPECT_EQ(grabber.grabbed().size(), 2u);
    }
    EXPECT_TRUE(grabber.grabbed().empty());
    EXPECT_FALSE(grabber.press(commandA)); // and no sink points at the dead service
}

} // namespace
} // namespace vorn
