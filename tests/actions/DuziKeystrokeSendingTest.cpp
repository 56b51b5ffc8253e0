/*
 * Checks the rule that turns Super+Z into Alt+Left, a browser's Back, when the app in front is a
 * browser, and that gives no replacement for other apps, other keys or extra modifiers.
 */
#include "actions/DuziKeystrokeSending.h"

#include <gtest/gtest.h>

using namespace vorn;
namespace engine = vorn::DuziActionEngine;

TEST(BrowserKeystroke, SuperZGoesBackWithAltLeftOnlyInABrowser)
{
    constexpr std::uint16_t z = 6, left = 123, y = 16;
    struct Case {
        std::uint16_t key;
        std::uint64_t modifiers;
        const char* front;
        std::optional<KeyChord> sent;
    };
    // Browsers are recognised both by a plain name and by a reverse-domain ID; an unknown front
    // app, given as "", gets no replacement.
    const Case cases[] = {
        {z, MacModifier::command, "firefox-esr", KeyChord{left, MacModifier::option}},
        {z, MacModifier::command, "org.chromium.Chromium", KeyChord{left, MacModifier::option}},
        {z, MacModifier::command, "mousepad", std::nullopt},
        {z, MacModifier::command, "", std::nullopt},
        {z, MacModifier::command | MacModifier::shift, "firefox", std::nullopt}, // redo stays redo
        {y, MacModifier::command, "firefox", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::browserKeystroke(c.key, c.modifiers, c.front), c.sent) << c.front;
}
