/*
 * Checks that screens and pointer are absent without a GUI application and present with one, and
 * that the system log accepts a line. The application is local to its test, so the other tests run
 * without one.
 */
#include "platform/linux/QtScreens.h"
#include "platform/linux/SyslogSystemLog.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

#include <algorithm>

using namespace vorn;

namespace {

TEST(QtScreens, WithoutAnApplicationThereAreNoScreens)
{
    QtScreens screens;
    EXPECT_TRUE(screens.screens().empty());
    EXPECT_FALSE(screens.pointer());
}

TEST(QtScreens, ListsTheScreensWithOneMain)
{
    int argc = 1;
    char name[8] = "tests";
    char* argv[2] = {name, nullptr};
    QGuiApplication app(argc, argv); // the offscreen platform gives one screen

    QtScreens screens;
    const auto list = screens.screens();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& s) { return s.isMain; }), 1);
    for (const auto& screen : list) {
        EXPECT_GT(screen.frame.width, 0);
        EXPECT_GT(screen.frame.height, 0);
        EXPECT_GT(screen.scale, 0);
        // Zero is an accepted frame rate, while sizes and scale must be positive.
        EXPECT_GE(screen.maximumFramesPerSecond, 0);
    }
    EXPECT_TRUE(screens.pointer());
}

TEST(SyslogSystemLog, KeepsWhatTheMaskAllows)
{
    SyslogSystemLog log("app.duzi", "duzi");
    EXPECT_TRUE(log.isEnabled(SystemLogType::error));
    // Passes as long as the call returns; the written line is not read back.
    log.write(SystemLogType::debug, "vorn test line, safe to ignore");
}

} // namespace
