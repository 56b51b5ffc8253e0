// Key characters read from a running X server's keymap, set the way a user sets it (setxkbmap), and
// followed when the layout is changed while the program runs.

#include "platform/linux/XkbKeyboardLayout.h"
#include "model/DuziKeyNames.h"

#include "../x11/XvfbServer.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#define explicit explicit_ // a field of the XKB protocol header
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <string>

namespace vorn {
namespace {

bool setLayout(const std::string& display, const std::string& layout)
{
    const std::string command = "setxkbmap -display " + display + " -rules evdev -model pc105 -layout " + layout;
    return std::system(command.c_str()) == 0;
}

// The stored key codes of the places where the three layouts differ, and of a named key.
constexpr std::uint16_t kQ = 12, kW = 13, kY = 16, kA = 0, kSemicolon = 41, kM = 46, kEsc = 53;

TEST(XkbServerLayout, KeyNamesFollowTheLayoutSetOnTheServer)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    ASSERT_TRUE(setLayout(server.displayName(), "us"));
    auto layout = XkbKeyboardLayout::fromXServer(server.displayName());
    ASSERT_NE(layout, nullptr);

    struct Case {
        const char* layout;
        std::uint16_t keyCode;
        std::uint64_t flags;
        const char* shown;
    };
    const Case cases[] = {
        {"us", kQ, 0xC0000, "Ctrl+Alt+Q"},  {"us", kW, 0, "W"},        {"us", kY, 0, "Y"},
        {"us", kA, 0, "A"},                 {"us", kSemicolon, 0, ";"}, {"us", kEsc, 0x100000, "Super+Esc"},
        {"fr", kQ, 0xC0000, "Ctrl+Alt+A"},  {"fr", kW, 0, "Z"},        {"fr", kA, 0, "Q"},
        {"fr", kSemicolon, 0, "M"},         {"fr", kM, 0, ","},        {"fr", kEsc, 0, "Esc"},
        {"de", kQ, 0xC0000, "Ctrl+Alt+Q"},  {"de", kY, 0x100000, "Super+Z"}, {"de", kSemicolon, 0, "Ö"},
        {"de", kW, 0, "W"},
    };
    // Each layout is set while the same layout object lives: what it names follows the server.
    std::string current = "us";
    for (const Case& c : cases) {
        if (current != c.layout) {
            ASSERT_TRUE(setLayout(server.displayName(), c.layout));
            current = c.layout;
        }
        SCOPED_TRACE(std::string(c.layout) + " key " + std::to_string(c.keyCode));
        EXPECT_EQ(DuziKeyNames::modifierString(c.flags) + DuziKeyNames::keyString(c.keyCode, layout.get()), c.shown);
    }
}

TEST(XkbServerLayout, TheActiveGroupOfTwoLayoutsNamesTheKeys)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    ASSERT_TRUE(setLayout(server.displayName(), "fr,us"));
    auto layout = XkbKeyboardLayout::fromXServer(server.displayName());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(DuziKeyNames::keyString(kQ, layout.get()), "A"); // the first group is active

    // The user switches to the second layout (as a layout-switch key does: a group lock).
    xcb_connection_t* user = xcb_connect(server.displayName().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(user));
    ASSERT_TRUE(xkb_x11_setup_xkb_extension(user, 1, 0, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                            nullptr, nullptr));
    xcb_generic_error_t* error = xcb_request_check(
        user, xcb_xkb_latch_lock_state_checked(user, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, 1, 0, 0, 0));
    EXPECT_EQ(error, nullptr);
    std::free(error);
    xcb_disconnect(user);
    EXPECT_EQ(DuziKeyNames::keyString(kQ, layout.get()), "Q");
    EXPECT_EQ(DuziKeyNames::keyString(kW, layout.get()), "W");
}

TEST(XkbServerLayout, NoServerGivesNoLayout)
{
    EXPECT_EQ(XkbKeyboardLayout::fromXServer(":9876"), nullptr);
}

} // namespace
} // namespace vorn
