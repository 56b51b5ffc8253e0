// The translation between stored macOS modifier flags and X masks, and the rule that decides
// which shortcuts may be taken system-wide.

#include "platform/KeyChord.h"
#include "platform/x11/X11ModifierMap.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(KeyChordUsability, OnlyChordModifiersMakeAShortcutUsable)
{
    struct Case {
        std::uint64_t modifiers;
        bool usable;
    };
    const Case cases[] = {
        {0, false},
        {0x0000FFFF, false},                                 // device-dependent bits only
        {MacModifier::capsLock, false},
        {MacModifier::numericPad, false},
        {MacModifier::help, false},
        {MacModifier::function, false},
        {MacModifier::function | MacModifier::numericPad | MacModifier::capsLock, false},
        {MacModifier::shift, true},
        {MacModifier::control, true},
        {MacModifier::option, true},
        {MacModifier::command, true},
        {MacModifier::command | MacModifier::capsLock, true},
        {MacModifier::function | MacModifier::shift, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((KeyChord{12, c.modifiers}.isUsableSystemWide()), c.usable) << std::hex << c.modifiers;
    }
}

TEST(X11ModifierMapTest, MacFlagsTranslateToTheirXModifiers)
{
    const X11ModifierMap map; // the usual keymap: Alt on Mod1, Num Lock on Mod2, Super on Mod4
    struct Case {
        std::uint64_t mac;
        std::uint32_t x;
    };
    const Case cases[] = {
        {MacModifier::shift, 0x01},
        {MacModifier::control, 0x04},
        {MacModifier::option, 0x08},
        {MacModifier::command, 0x40},
        {MacModifier::control | MacModifier::option, 0x0C},
        {MacModifier::command | MacModifier::shift | MacModifier::control | MacModifier::option, 0x4D},
        // Flags with no X counterpart are dropped, never turned into a lock or a level.
        {MacModifier::capsLock | MacModifier::numericPad | MacModifier::help | MacModifier::function, 0},
        {MacModifier::command | MacModifier::capsLock | 0x0108, 0x40},
    };
    for (const auto& c : cases) EXPECT_EQ(map.toX(c.mac), c.x) << std::hex << c.mac;
}

TEST(X11ModifierMapTest, XStateReadsBackAsMacFlags)
{
    const X11ModifierMap map;
    struct Case {
        std::uint32_t x;
        std::uint64_t mac;
    };
    const Case cases[] = {
        {0x01, MacModifier::shift},
        {0x02, MacModifier::capsLock},
        {0x04, MacModifier::control},
        {0x08, MacModifier::option},
        {0x40, MacModifier::command},
        {0x10, 0},                                    // Num Lock is no modifier of a shortcut
        {0x100 | 0x200, 0},                           // mouse buttons
        {0x0C | 0x10 | 0x100, MacModifier::control | MacModifier::option},
    };
    for (const auto& c : cases) EXPECT_EQ(map.toMac(c.x), c.mac) << std::hex << c.x;
}

TEST(X11ModifierMapTest, FollowsAServerThatMovedAltSuperAndNumLock)
{
    X11ModifierMap map;
    map.alt = 1u << 5;     // Mod3
    map.super = 1u << 7;   // Mod5
    map.numLock = 1u << 3; // Mod1
    EXPECT_EQ(map.toX(MacModifier::option | MacModifier::command), (1u << 5) | (1u << 7));
    EXPECT_EQ(map.toMac(1u << 7), MacModifier::command);
    EXPECT_EQ(map.toMac(1u << 6), 0u) << "Mod4 means nothing once Super lives elsewhere";
    EXPECT_EQ(map.lockVariants(), (std::vector<std::uint32_t>{0, 0x02, 1u << 3, 0x02 | (1u << 3)}));
}

TEST(X11ModifierMapTest, LockVariantsCoverCapsAndNumLockOnce)
{
    X11ModifierMap map;
    EXPECT_EQ(map.lockVariants(), (std::vector<std::uint32_t>{0, 0x02, 0x10, 0x12}));
    map.numLock = 0; // a keymap without Num Lock
    EXPECT_EQ(map.lockVariants(), (std::vector<std::uint32_t>{0, 0x02}));
}

} // namespace
} // namespace vorn
