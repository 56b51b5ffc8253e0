// The macOS key code table: both directions agree, and the keys that stored shortcuts use most land
// on the right evdev codes.

#include "platform/MacKeyCodes.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(MacKeyCodes, TranslatesBothWaysWithoutClashes)
{
    int mapped = 0;
    for (std::uint16_t mac = 0; mac < 256; ++mac) {
        const auto evdev = evdevKeyCodeForMac(mac);
        if (!evdev) continue;
        ++mapped;
        EXPECT_EQ(macKeyCodeForEvdev(*evdev), mac) << "mac " << mac;
    }
    EXPECT_EQ(mapped, 121);
}

TEST(MacKeyCodes, KnownKeys)
{
    const std::pair<std::uint16_t, std::uint16_t> keys[] = {
        {0, 30},   // A
        {12, 16},  // Q
        {49, 57},  // Space
        {36, 28},  // Return
        {53, 1},   // Escape
        {55, 125}, // Command → left meta
        {122, 59}, // F1
        {111, 88}, // F12
        {123, 105}, {124, 106}, {125, 108}, {126, 103}, // arrows
        {50, 41},  // grave
        {10, 86},  // ISO section key
        {108, 99}, // Print Screen
    };
    for (const auto& [mac, evdev] : keys) EXPECT_EQ(evdevKeyCodeForMac(mac), evdev) << "mac " << mac;
    EXPECT_EQ(evdevKeyCodeForMac(52), std::nullopt);
    EXPECT_EQ(evdevKeyCodeForMac(127), std::nullopt);
    EXPECT_EQ(x11KeyCodeForMac(0), 38u);
    EXPECT_EQ(x11KeyCodeForMac(52), std::nullopt);
}

} // namespace
} // namespace vorn
