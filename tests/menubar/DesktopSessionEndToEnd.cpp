// The real program on the test desktop, as a login brings it up: the panel's tray starts five seconds
// after the program and still gets its icon; a session that looks like Wayland gets a word about
// what works there, once. One desktop serves both cases (it starts without a tray).
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TestDesktop.h"
#include "base/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

// Xlib last: its macros break the headers above.
#include "DesktopConnection.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

class DesktopSession : public ::testing::Test {
protected:
    static void TearDownTestSuite() { desktop_.reset(); }
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built: " << vornProgram());
        if (!desktop_) desktop_ = std::make_unique<TestDesktop>(TestDesktopOptions{.name = "session", .tray = false});
        ASSERT_TRUE(desktop_->ready()) << desktop_->lastFailure();
    }
    static std::filesystem::path home() { return desktop_->folder() / "home"; }
    static std::filesystem::path logPath() { return home() / ".local/state/vorn/Vorn.log"; }
    static std::filesystem::path defaultsPath() { return home() / ".config/vorn/defaults.json"; }
    static RunningVorn::Start start(std::vector<std::string> extra, std::vector<std::string> arguments)
    {
        std::vector<std::string> environment = desktop_->environment();
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back(vornLeakSuppressions());
        for (std::string& variable : extra) environment.push_back(std::move(variable));
        std::filesystem::create_directories(defaultsPath().parent_path());
        // The tour stays away, so the window shows the page and what is said over it.
        if (!std::filesystem::exists(defaultsPath())) {
            Json stored = Json::object();
            stored["vorn.hasSeenIntroduction"] = true;
            std::ofstream(defaultsPath()) << stored.dump();
        }
        return {environment, std::move(arguments), desktop_->folder() / "output.txt", logPath()};
    }
    static std::unique_ptr<TestDesktop> desktop_;
};

std::unique_ptr<TestDesktop> DesktopSession::desktop_;

// The program's window docked anywhere inside `under` (a tray's panel embeds its icons).
std::optional<Window> dockedIcon(DesktopConnection& x, Window under, int depth = 0)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (depth > 6 || !XQueryTree(x.display(), under, &root, &parent, &children, &count)) return std::nullopt;
    std::vector<Window> kids(children, children + count);
    if (children) XFree(children);
    for (const Window kid : kids) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x.display(), kid, &attributes) || attributes.map_state != IsViewable) continue;
        const auto names = x.wmClass(kid);
        if (std::find(names.begin(), names.end(), "vorn") != names.end()) return kid;
        if (auto found = dockedIcon(x, kid, depth + 1)) return found;
    }
    return std::nullopt;
}

TEST_F(DesktopSession, ATrayThatStartsFiveSecondsLaterGetsTheIcon)
{
    ASSERT_FALSE(desktop_->trayRunning());
    RunningVorn program(start({}, {"--login"}));
    ASSERT_TRUE(program.waitUntilStarted()) << program.logText();
    EXPECT_TRUE(program.waitForLogSinceStart("no system tray yet", 20s)) << program.logSinceStart();
    std::this_thread::sleep_for(5s);
    ASSERT_TRUE(desktop_->startTray());
    // The icon is the program's small window, docked in the tray's panel at the top right corner.
    const auto panel = desktop_->waitForWindow({.wmClass = "trayer"}, 20s);
    ASSERT_TRUE(panel.has_value());
    std::optional<Window> icon;
    EXPECT_TRUE(waitFor([&] { return (icon = dockedIcon(desktop_->x(), *panel)).has_value(); }, 30s))
        << program.logSinceStart();
    ASSERT_TRUE(icon.has_value());
    const QRect area = desktop_->areaOf(*icon);
    EXPECT_LE(area.width(), 40);
    EXPECT_LT(area.top(), 32);
    EXPECT_GT(area.left(), desktop_->picture().width() - 200);
    desktop_->keep(desktop_->screenshot(QRect(desktop_->picture().width() - 200, 0, 200, 40)), "late-tray");
    program.stop();
}

TEST_F(DesktopSession, AWaylandLookingSessionIsToldOnceWhatWorks)
{
    RunningVorn program(start({"XDG_SESSION_TYPE=wayland"}, {}));
    ASSERT_TRUE(program.waitUntilStarted()) << program.logText();
    EXPECT_TRUE(program.waitForLogSinceStart("session: Wayland", 20s)) << program.logSinceStart();
    // The notice is shown in the settings window, and remembered so it is said once.
    const bool remembered = waitFor([] {
        std::ifstream file(defaultsPath());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text.find("\"vorn.waylandNoticeShown\":true") != std::string::npos
            || text.find("\"vorn.waylandNoticeShown\": true") != std::string::npos;
    }, 30s);
    EXPECT_TRUE(remembered) << program.logSinceStart();
    std::this_thread::sleep_for(2s); // the window drawn, the notice over it
    desktop_->keep(desktop_->screenshot(), "wayland-notice");
    program.stop();
}

} // namespace
} // namespace vorn::test
