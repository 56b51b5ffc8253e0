// Whatever a desktop started ends with it: its servers, the apps and what they started in turn,
// and its temporary folder.
#include "TestDesktop.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

TEST(Teardown, LeavesNoProcessAndNoFolder)
{
    std::string id;
    std::filesystem::path folder;
    {
        TestDesktop desktop({.name = "teardown", .compositor = true, .tray = true});
        ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
        ASSERT_NE(desktop.startApp(DesktopAppSpec::mousepad()), nullptr);
        id = desktop.id();
        folder = desktop.folder();
        // The session bus, the accessibility bus and its registry, openbox, picom, trayer, mousepad.
        EXPECT_GE(processesOfDesktop(id).size(), 7u);
    }
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(processesOfDesktop(id).empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace vorn::test
