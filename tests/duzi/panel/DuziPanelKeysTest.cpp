/*
 * Sends key presses to a shown ring and checks two things: whether the ring used the key, and
 * which seat was hovered or run. Keys act on the layer the pointer was last sampled on, or on
 * layer 0 when nothing is hovered, so tests that need another layer move the pointer and sample
 * first. A key the ring has no use for returns false.
 */
#include "PanelFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr std::uint16_t returnKey = 36, escape = 53, deleteKey = 51, left = 123, right = 124, down = 125, up = 126;
// Mac key codes do not follow the digits' values, so the number cannot be computed from the code.
constexpr std::uint16_t digit4 = 21, digit5 = 23, keypad2 = 84, letterA = 0;
constexpr std::uint64_t shift = 0x20000, option = 0x80000;

using PanelKeys = PanelFixture;

TEST_F(PanelKeys, ArrowsMoveAroundTheHoveredLayerAndWrap)
{
    present(DuziTriggerKind::programmatic());
    struct Step {
        std::uint16_t key;
        DuziSlotIndex expected;
    };
    // Nothing hovered: Up takes the last seat of layer 0, then Right and Down walk on and wrap.
    const std::vector<Step> steps{{up, {0, 3}}, {right, {0, 0}}, {down, {0, 1}}, {left, {0, 0}}, {left, {0, 3}}};
    for (const auto& step : steps) {
        EXPECT_TRUE(panel().handleDuziKey({step.key, 0}));
        EXPECT_EQ(panel().session()->hovered(), step.expected);
    }
    // Each of the five steps changed the hovered seat, and each change sounds once.
    EXPECT_EQ(host.count("hover"), 5);

    // With the pointer on layer 1, keys act on layer 1.
    pointAtSeat(1, 5);
    // Without this sample the key would still act on layer 0. Seat 5 is the last of six, so Right
    // wraps to 0.
    sample();
    EXPECT_TRUE(panel().handleDuziKey({right, 0}));
    EXPECT_EQ(panel().session()->hovered(), (DuziSlotIndex{1, 0}));
    // A keyboard selection survives samples until the pointer moves.
    sample();
    EXPECT_EQ(panel().session()->hovered(), (DuziSlotIndex{1, 0}));
}

// Digits count from 1: 4 runs index 3, which is d, and keypad 2 runs index 1, which is b.
TEST_F(PanelKeys, DigitsChooseOnTheLayerAndRespectModifiers)
{
    struct Case {
        KeyDown key;
        bool consumed;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases{
        {{digit5, 0}, false, {}},       // layer 0 has four seats
        {{digit4, 0}, true, {"d"}},
        {{digit4, option}, false, {}},  // a shortcut for someone else
        {{digit4, shift}, true, {"d"}}, // shift still chooses
        {{keypad2, 0}, true, {"b"}},
        {{letterA, 0}, false, {}},
    };
    for (const auto& c : cases) {
        activated.clear();
        // Presenting also clears the ring that an unused key left open in the case before.
        present(DuziTriggerKind::programmatic());
        EXPECT_EQ(panel().handleDuziKey(c.key), c.consumed) << c.key.macKeyCode;
        EXPECT_EQ(activated, c.runs) << c.key.macKeyCode;
    }
}

TEST_F(PanelKeys, ReturnRunsTheHoveredSeatAndPassesWithoutOne)
{
    present(DuziTriggerKind::programmatic());
    EXPECT_FALSE(panel().handleDuziKey({returnKey, 0}));
    EXPECT_FALSE(panel().handleDuziKey({deleteKey, 0})); // root ring: nothing to leave
    pointAtSeat(1, 2);
    sample();
    // Layer 0 holds a to d, so index 2 on layer 1 is g.
    EXPECT_TRUE(panel().handleDuziKey({returnKey, 0}));
    EXPECT_EQ(activated, std::vector<std::string>{"g"});
}

TEST_F(PanelKeys, WithAnOpenFanArrowsAndDigitsPassAndReturnRunsTheFanItem)
{
    present(DuziTriggerKind::programmatic());
    panel().activateSlot({0, 2});
    ASSERT_TRUE(panel().session()->expansion());
    EXPECT_FALSE(panel().handleDuziKey({right, 0}));
    EXPECT_FALSE(panel().handleDuziKey({digit4, 0}));
    const DuziGeometry geometry = DuziPanelController::panelGeometry(main, config);
    // This reference is good only while the fan is open, so the position is taken before Return
    // closes the ring.
    const auto& fan = *panel().session()->expansion();
    pointAt(geometry.expansionIconOffset(2, 3, fan.centreAngle, fan.origin()));
    sample();
    EXPECT_TRUE(panel().handleDuziKey({returnKey, 0}));
    EXPECT_EQ(activated, std::vector<std::string>{"z"});
    EXPECT_EQ(lastClosedReason(), "a slot ran");
}

TEST_F(PanelKeys, EscapeClosesTheRootRing)
{
    present(DuziTriggerKind::keyboard(0x40000));
    // The press goes through the held keyboard instead of calling the handler, so the grab's
    // delivery is covered too.
    keyboard.press(escape);
    EXPECT_FALSE(panel().isShowingRing());
    EXPECT_EQ(lastClosedReason(), "escape");
    EXPECT_EQ(host.count("close"), 1);
    EXPECT_FALSE(keyboard.isHeld());
}

TEST_F(PanelKeys, KeysWithoutARingAreNotUsed)
{
    EXPECT_FALSE(panel().handleDuziKey({escape, 0}));
    EXPECT_FALSE(panel().handleDuziKey({digit4, 0}));
}

} // namespace
