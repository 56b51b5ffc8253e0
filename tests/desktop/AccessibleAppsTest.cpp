// Real apps come up on the desktop's accessibility bus, and a separate accessibility client reads
// their menu bars there, as Vorn reads another app's menus.
#include "SharedDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorn::test {
namespace {

struct AppCase {
    const char* name;
    DesktopAppSpec (*spec)();
    std::vector<std::string> menuBar; // in order, as the app shows it
};

void PrintTo(const AppCase& value, std::ostream* out)
{
    *out << value.name;
}


// A variable as the kernel keeps it for a running process, or empty.
std::string variableOf(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string entry;
    while (std::getline(in, entry, '\0'))
        if (entry.starts_with(name + "=")) return entry.substr(name.size() + 1);
    return {};
}

class AccessibleApp : public ::testing::TestWithParam<AppCase> {};

TEST_P(AccessibleApp, ShowsAFramedWindowAndItsMenuBarReadsOverTheAccessibilityBus)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_TRUE(desktop.accessibilityBusAddress().starts_with("unix:"));
    DesktopApp* app = desktop.startApp(GetParam().spec());
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->frame, app->window);
    EXPECT_EQ(desktop.accessibleMenuBar(*app), GetParam().menuBar);
    desktop.keep(desktop.screenshot(), GetParam().name);
    // Its home is its own, inside the desktop's folder: no user's settings reach it.
    const std::string home = variableOf(app->pid(), "HOME");
    EXPECT_TRUE(home.starts_with(desktop.folder().string() + "/")) << home;
    EXPECT_EQ(std::filesystem::path(home), app->home);
}

INSTANTIATE_TEST_SUITE_P(Desktop, AccessibleApp,
                         ::testing::Values(AppCase{"mousepad", &DesktopAppSpec::mousepad,
                                                   {"File", "Edit", "Search", "View", "Document", "Help"}},
                                           AppCase{"featherpad", &DesktopAppSpec::featherpad,
                                                   {"File", "Edit", "Options", "Search", "Help"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn::test
