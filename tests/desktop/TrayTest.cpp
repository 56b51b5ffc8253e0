// A system tray is there from the start, comes later, or never: its selection owner tells.
#include "TestDesktop.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

struct TrayCase {
    const char* name;
    bool atStart;
    bool startedLater;
};

void PrintTo(const TrayCase& value, std::ostream* out)
{
    *out << value.name;
}


class Tray : public ::testing::TestWithParam<TrayCase> {};

TEST_P(Tray, OwnsTheSelectionWhileItRuns)
{
    const TrayCase& tray = GetParam();
    TestDesktop desktop({.name = std::string("tray-") + tray.name, .tray = tray.atStart});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_EQ(desktop.trayRunning(), tray.atStart);
    if (tray.startedLater) {
        ASSERT_TRUE(desktop.startTray());
        EXPECT_TRUE(desktop.trayRunning());
    }
    const QImage shot = desktop.screenshot();
    desktop.keep(shot, "screen");
    // A tray is drawn over the picture (at the top right); without one the picture shows there.
    const QRect corner(desktop.picture().width() - 100, 0, 100, 20);
    const QImage expected = desktop.picture().copy(corner);
    EXPECT_EQ(shot.copy(corner) != expected, tray.atStart || tray.startedLater);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Tray,
                         ::testing::Values(TrayCase{"present", true, false}, TrayCase{"late", false, true},
                                           TrayCase{"absent", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn::test
