// Menu commands of a real Qt app over the accessibility bus, under a private X server and session bus:
// the capture (snapshot and cache file), a press that the app runs, a disabled item and a wrong path.
// Run under dbus-run-session by CTest; without a session bus it skips and says why.

#include "XvfbServer.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeRunningApps.h"
#include "platform/linux/AtspiMenuAccessibility.h"

#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn {
namespace {

using namespace std::chrono_literals;

const std::string kApp = std::string(VORN_BINARY_DIR) + "/tests/apprings/menus/vorn_menu_test_app";

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The test app as the desktop starts it, its output in a file.
class TestApp {
public:
    TestApp(const std::string& display, const std::filesystem::path& output)
    {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, STDOUT_FILENO);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        ::execl(kApp.c_str(), kApp.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~TestApp()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(MenuCommandsEndToEnd, CapturesPressesAndRefusesOnARealQtApp)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no session bus: run it under dbus-run-session";
    test::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running()) << xvfb.failure();
    test::TempFolder home;
    const auto output = home.path() / "app-output.txt";
    const auto entry = home.path() / "applications" / "vorn-menu-test.desktop";
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Menu Test\nExec=" << kApp << "\n";

    TestApp app(xvfb.displayName(), output);
    ASSERT_TRUE(waitFor([&] { return readAll(output).find("ready") != std::string::npos; })) << "the test app did not start";

    FakeScheduler main;
    AtspiMenuAccessibility bus;
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "vorn-menu-test", .name = "Menu Test", .pid = app.pid(), .active = true,
                            .desktopFile = entry.string()}};
    DuziMenuCommandService service({main, bus, apps, home.path() / "MenuCache", std::string("en-US"), {}});
    // The session bus starts the accessibility bus on first contact, which may take a while.
    service.warmUp();
    ASSERT_TRUE(waitFor([&] { return service.accessibilityAvailable(); }, 20s)) << "the accessibility bus does not answer";

    // The app registers on the bus shortly after its window shows.
    std::optional<DuziMenuSnapshot> snapshot;
    ASSERT_TRUE(waitFor([&] {
        std::optional<DuziMenuSnapshot> taken;
        service.captureMenus(apps.apps[0], 4.0, [&](DuziMenuSnapshot s) { taken = std::move(s); });
        waitFor([&] { main.runPending(); return taken.has_value(); }, 6s);
        if (taken && taken->complete && !taken->items.empty()) snapshot = std::move(taken);
        return snapshot.has_value();
    }, 20s)) << "no menus were captured";

    std::vector<std::string> paths;
    for (const auto& item : snapshot->items) {
        std::string text;
        for (const auto& title : item.descriptor.path) text += (text.empty() ? "" : ">") + title;
        paths.push_back(text);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"File>Save", "File>Export>PDF\u2026", "Edit>Disabled Item"}));
    ASSERT_FALSE(snapshot->items.empty());
    EXPECT_EQ(snapshot->items[0].descriptor.keyChar, "s");
    EXPECT_EQ(snapshot->items[0].descriptor.keyCode, 1);
    EXPECT_EQ(snapshot->items[0].descriptor.keyModifiers, 0x40000u); // control, as the app expects it
    EXPECT_TRUE(snapshot->items[0].canPress);
    EXPECT_TRUE(snapshot->appVersion.has_value());
    service.saveMenuCache(*snapshot);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "MenuCache" / "vorn-menu-test.json"));

    const DuziMenuCommandDescriptor save{.bundleID = "vorn-menu-test", .path = {"File", "Save"}};
    EXPECT_EQ(service.pressMenuItem(save, 1.0), DuziMenuPressOutcome::pressed);
    EXPECT_TRUE(waitFor([&] { return readAll(output).find("Save\n") != std::string::npos; }, 5s)) << readAll(output);
    EXPECT_EQ(service.pressMenuItem({.bundleID = "vorn-menu-test", .path = {"Edit", "Disabled Item"}}, 1.0),
              DuziMenuPressOutcome::disabled);
    const auto wrong = service.press({.bundleID = "vorn-menu-test", .path = {"File", "Nope"}}, 1.0);
    EXPECT_EQ(wrong.outcome, DuziMenuPressOutcome::missing);
    EXPECT_EQ(wrong.reason, "\u201cNope\u201d is not in the File menu.");
    EXPECT_EQ(readAll(output).find("Disabled Item"), std::string::npos);
}

} // namespace
} // namespace vorn
