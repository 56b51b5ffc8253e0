#include "ScriptedKeyMonitors.h"

#include "settings/recording/DuziKeyRecorder.h"
#include "settings/recording/DuziX11KeyEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorn {
namespace {

using testing::ScriptedKeyMonitors;
using Step = DuziKeyRecordingOutcome::Step;

constexpr std::uint16_t kA = 0, kQ = 12, kF5 = 96, kEscape = 53, kLeftArrow = 123;
constexpr std::uint64_t shift = 0x20000, control = 0x40000, option = 0x80000, command = 0x100000,
                        capsLock = 0x10000, function = 0x800000, numericPad = 0x200000;

struct JudgeCase {
    const char* name;
    DuziKeyEvent event;
    std::uint64_t mask;
    Step step;
    std::uint64_t storedModifiers;
};

TEST(DuziKeyRecording, JudgesEventsForBothMasks)
{
    const std::uint64_t slot = DuziKeyRecording::slotMask, shortcut = DuziKeyRecording::shortcutMask;
    const auto down = DuziKeyEvent::Type::keyDown;
    const std::vector<JudgeCase> cases = {
        {"Escape alone cancels", {down, kEscape, 0}, slot, Step::cancel, 0},
        {"Escape with modifiers still cancels", {down, kEscape, control | shift}, shortcut, Step::cancel, 0},
        {"bare letter keeps listening", {down, kA, 0}, slot, Step::keepListening, 0},
        {"Caps Lock is no modifier", {down, kA, capsLock}, slot, Step::keepListening, 0},
        {"Caps Lock is no modifier for shortcuts", {down, kA, capsLock}, shortcut, Step::keepListening, 0},
        {"Shift+A", {down, kA, shift}, slot, Step::record, shift},
        {"Shift+A keeps only masked bits", {down, kA, shift | capsLock | 0x102}, shortcut, Step::record, shift},
        {"Ctrl+Q", {down, kQ, control}, slot, Step::record, control},
        {"all four", {down, kQ, control | option | shift | command}, shortcut, Step::record,
         control | option | shift | command},
        {"F5 alone is a slot's key", {down, kF5, function}, slot, Step::record, function},
        {"F5 alone is no shortcut", {down, kF5, function}, shortcut, Step::keepListening, 0},
        {"Fn+Shift+F5 stores shift only as a shortcut", {down, kF5, function | shift}, shortcut, Step::record, shift},
        {"arrow keeps function, drops numeric pad", {down, kLeftArrow, function | numericPad}, slot, Step::record, function},
        {"modifier change alone is ignored", {DuziKeyEvent::Type::flagsChanged, 56, shift}, slot, Step::keepListening, 0},
    };
    const auto check = [](const std::vector<JudgeCase>& table, DuziPlainKeys plainKeys) {
        for (const auto& c : table) {
            const auto outcome = DuziKeyRecording::judge(c.event, c.mask, plainKeys);
            EXPECT_EQ(outcome.step, c.step) << c.name;
            if (c.step == Step::record) {
                EXPECT_EQ(outcome.keystroke.keyCode, c.event.keyCode) << c.name;
                EXPECT_EQ(outcome.keystroke.modifiers, c.storedModifiers) << c.name;
            }
        }
    };
    check(cases, DuziPlainKeys::passedOver);

    // A recorder that takes plain keys gets them without modifiers, so its caller can refuse them
    // with a reason; Escape still cancels and a modifier alone still says nothing.
    const std::vector<JudgeCase> plainCases = {
        {"bare letter is recorded", {down, kA, 0}, shortcut, Step::record, 0},
        {"Caps Lock is still no modifier", {down, kA, capsLock}, shortcut, Step::record, 0},
        {"F5 alone is recorded bare", {down, kF5, function}, shortcut, Step::record, 0},
        {"Ctrl+Q as ever", {down, kQ, control}, shortcut, Step::record, control},
        {"Escape still cancels", {down, kEscape, 0}, shortcut, Step::cancel, 0},
        {"modifier change alone is ignored", {DuziKeyEvent::Type::flagsChanged, 56, shift}, shortcut, Step::keepListening, 0},
    };
    check(plainCases, DuziPlainKeys::recorded);
}

TEST(DuziKeyRecording, TranslatesX11KeysWithTheFunctionFlag)
{
    // X key codes are evdev + 8: Q is evdev 16, F5 evdev 63, Left evdev 105, Left Shift evdev 42.
    const auto q = duziKeyEventFromX11(16 + 8, control);
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, (DuziKeyEvent{DuziKeyEvent::Type::keyDown, kQ, control}));

    const auto f5 = duziKeyEventFromX11(63 + 8, 0);
    ASSERT_TRUE(f5);
    EXPECT_EQ(f5->keyCode, kF5);
    EXPECT_EQ(f5->modifiers, function);

    const auto left = duziKeyEventFromX11(105 + 8, shift);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->modifiers, shift | function);

    // A letter never carries the flag, even when the source said so.
    EXPECT_EQ(duziKeyEventFromX11(16 + 8, function | control)->modifiers, control);

    // Pressing Shift while Ctrl is held is a modifier change, never the combination "Ctrl+Shift".
    const auto leftShift = duziKeyEventFromX11(42 + 8, control);
    ASSERT_TRUE(leftShift);
    EXPECT_EQ(leftShift->type, DuziKeyEvent::Type::flagsChanged);
    EXPECT_EQ(DuziKeyRecording::judge(*leftShift, DuziKeyRecording::slotMask).step, Step::keepListening);

    EXPECT_FALSE(duziKeyEventFromX11(0, 0));
    EXPECT_FALSE(duziKeyEventFromX11(7, 0));
    EXPECT_FALSE(duziKeyEventFromX11(0xFFFFFFFF, control));
}

struct RecorderFixture : ::testing::Test {
    ScriptedKeyMonitors monitors;
    std::vector<DuziKeystroke> offered;
    bool accept = true;
    int stateChanges = 0;
    int cancels = 0;
    std::optional<DuziKeyRecorder> recorder;

    void make(std::uint64_t mask)
    {
        recorder.emplace(monitors, mask, [this](const DuziKeystroke& keys) {
            offered.push_back(keys);
            return accept;
        });
        recorder->onStateChange = [this] { ++stateChanges; };
        recorder->onCancel = [this] { ++cancels; };
    }
};

TEST_F(RecorderFixture, RecordsOneCombinationAndRemovesTheMonitor)
{
    make(DuziKeyRecording::slotMask);
    recorder->toggle();
    ASSERT_TRUE(recorder->isRecording());
    EXPECT_EQ(monitors.installed(), 1u);

    monitors.press(kA);            // bare letter: still listening
    monitors.press(kA, capsLock);  // Caps Lock is not a modifier
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(recorder->isRecording());

    monitors.press(kQ, control);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (DuziKeystroke{kQ, control}));
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(monitors.installed(), 0u);
    EXPECT_EQ(stateChanges, 2);

    monitors.press(kA, shift); // nobody listens any more
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(RecorderFixture, EscapeAndSecondPressCancelWithoutRecording)
{
    make(DuziKeyRecording::slotMask);
    recorder->toggle();
    monitors.press(kEscape, command);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(monitors.installed(), 0u);

    recorder->toggle();
    recorder->toggle(); // the button again: cancels
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(monitors.installed(), 0u);
    EXPECT_TRUE(offered.empty());

    recorder->stop(); // idle: nothing to do, no state change reported
    EXPECT_EQ(stateChanges, 4);
}

TEST_F(RecorderFixture, RefusedCombinationKeepsListening)
{
    make(DuziKeyRecording::shortcutMask);
    accept = false;
    recorder->toggle();
    monitors.press(kQ, control);
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_EQ(monitors.installed(), 1u);
    accept = true;
    monitors.press(kQ, control | option);
    EXPECT_FALSE(recorder->isRecording());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].modifiers, control | option);
}

TEST_F(RecorderFixture, GoingAwayWhileRecordingRemovesTheMonitor)
{
    make(DuziKeyRecording::slotMask);
    recorder->toggle();
    EXPECT_EQ(monitors.installed(), 1u);
    recorder.reset();
    EXPECT_EQ(monitors.installed(), 0u);
}

TEST(DuziKeyRecorder, SurvivesBeingDestroyedByItsOwnCallback)
{
    // The write that a recorded combination makes rebuilds the card, which destroys the recorder
    // while its handler still runs.
    ScriptedKeyMonitors monitors;
    std::optional<DuziKeyRecorder> recorder;
    recorder.emplace(monitors, DuziKeyRecording::slotMask, [&](const DuziKeystroke&) {
        recorder.reset();
        return true;
    });
    recorder->toggle();
    monitors.press(kQ, control);
    EXPECT_FALSE(recorder.has_value());
    EXPECT_EQ(monitors.installed(), 0u);
}

} // namespace
} // namespace vorn
