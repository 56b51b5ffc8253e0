// The display check made before the program starts.
#include "model/DuziBrand.h"
#include "program/DisplayCheck.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Runs displayProblem over a table of display and platform names, with a lambda in place of the X
// server. The lambda notes the display name it is given and returns the row's canned answer, so
// each row checks both the message and whether the server was asked.
TEST(DisplayCheck, NamesWhatIsMissingAndAsksTheServerOnlyWhenADisplayIsNamed)
{
    const std::string saved = DuziBrand::name;
    DuziBrand::name = "Vorn";
    struct Case {
        const char* display;
        const char* platform;
        bool serverAnswers;
        std::optional<std::string> expected;
        bool asked;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, "Vorn needs an X11 display: DISPLAY is not set", false},
        {"", "xcb", true, "Vorn needs an X11 display: DISPLAY is not set", false},
        {":77", nullptr, false, "Vorn needs an X11 display: cannot connect to the X display :77", true},
        {":0", "", true, std::nullopt, true},
        {nullptr, "offscreen", false, std::nullopt, false}, // a run without a display server was asked for
    };
    for (const auto& c : cases) {
        std::string asked;
        const auto problem = displayProblem(c.display, c.platform, [&](const std::string& name) {
            asked = name;
            return c.serverAnswers;
        });
        EXPECT_EQ(problem, c.expected) << (c.display ? c.display : "(unset)");
        // The lambda's call shows as a non-empty name, so a row that expects one must give a
        // non-empty display.
        EXPECT_EQ(!asked.empty(), c.asked) << (c.display ? c.display : "(unset)");
    }
    // The name is shared by the whole process, so later tests need it back.
    DuziBrand::name = saved;
}

} // namespace
} // namespace vorn
