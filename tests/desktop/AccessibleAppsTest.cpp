// Real apps come up on the desktop's accessibility bus, and a separate accessibility client reads
// their menu bars there, as Vorn reads another app's menus.
#include "SharedDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn::test {
namespace {

struct AppCase {
    const char* name;
    DesktopAppSpec (*spec)();
    std::vector<std::string> someItems;
};

void PrintTo(const AppCase& value, std::ostream* out)
{
    *out << value.name;
}


class AccessibleApp : public ::testing::TestWithParam<AppCase> {};

TEST_P(AccessibleApp, ShowsAFramedWindowAndItsMenuBarReadsOverTheAccessibilityBus)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready());
    EXPECT_TRUE(desktop.accessibilityBusAddress().starts_with("unix:"));
    DesktopApp* app = desktop.startApp(GetParam().spec());
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->frame, app->window);
    const auto items = desktop.accessibleMenuBar(*app);
    for (const auto& item : GetParam().someItems)
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << "no menu item " << item;
    desktop.keep(desktop.screenshot(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Desktop, AccessibleApp,
                         ::testing::Values(AppCase{"mousepad", &DesktopAppSpec::mousepad, {"File", "Edit", "Help"}},
                                           AppCase{"featherpad", &DesktopAppSpec::featherpad, {"File", "Edit", "Help"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn::test
