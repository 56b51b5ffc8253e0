// What cannot start fails the test with the reason, never a skip, and a failure mid-way leaves
// nothing behind either.
#include "TestDesktop.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

TEST(Failure, AServerThatCannotStartIsNamed)
{
    std::vector<std::string> reasons;
    TestDesktop desktop({.name = "failing", .width = 0, .reportFailure = [&](const std::string& reason) {
                             reasons.push_back(reason);
                         }});
    EXPECT_FALSE(desktop.ready());
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("Xvfb"), std::string::npos) << reasons[0];
}

TEST(Failure, AnAppThatIsNotThereIsNamedAndItsDesktopStillEndsWhole)
{
    std::vector<std::string> reasons;
    std::string id;
    {
        TestDesktop desktop({.name = "missing-app", .reportFailure = [&](const std::string& reason) {
                                 reasons.push_back(reason);
                             }});
        ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
        id = desktop.id();
        const DesktopAppSpec missing{"missing", {"vorn-no-such-program"}, {}, {"NoSuchProgram", ""}};
        EXPECT_EQ(desktop.startApp(missing, std::chrono::seconds(5)), nullptr);
    }
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("cannot run vorn-no-such-program"), std::string::npos) << reasons[0];
    EXPECT_TRUE(processesOfDesktop(id).empty());
}

} // namespace
} // namespace vorn::test
