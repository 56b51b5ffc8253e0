#pragma once
// A desktop like a user's for end-to-end tests: its own X server (24-bit, with Composite) and its
// own session bus with the accessibility bus on it; openbox or no window manager; a colourful
// picture on the root; a compositor and a system tray that come and go; real apps on the
// accessibility bus. Whatever it started ends with it, also when the test fails; every wait is
// bounded, and what cannot start fails the test with the reason (never a skip).
//
//   vorn::test::TestDesktop desktop({.compositor = true});
//   ASSERT_TRUE(desktop.ready());
//   auto* editor = desktop.startApp(vorn::test::DesktopAppSpec::mousepad());
//   desktop.clickAt(desktop.areaOf(editor->frame).center());

#include "DesktopApp.h"
#include "TestDesktopOptions.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

class DesktopConnection;
class SessionBus;
class XvfbServer;

class TestDesktop {
public:
    explicit TestDesktop(TestDesktopOptions options = {});
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Everything asked for is up; when not, the reason was reported.
    bool ready() const { return ready_; }
    const std::string& display() const { return display_; } // ":N"
    const std::string& sessionBusAddress() const;
    const std::string& accessibilityBusAddress() const;
    // The whole environment for a program started on this desktop ("NAME=value" each): its display,
    // its session bus, a home and XDG folders of the desktop's own, and nothing of the test's.
    std::vector<std::string> environment() const;
    // What the programs this desktop started itself carry in their environment, and only they
    // (kDesktopIdVariable=id), so that none is left behind at the end.
    const std::string& id() const { return id_; }
    // The desktop's temporary folder (removed at the end).
    const std::filesystem::path& folder() const { return folder_; }
    DesktopConnection& x() { return *x_; }

    // The picture on the root, pixel for pixel; black without one.
    const QImage& picture() const { return picture_; }

    bool startCompositor();
    bool stopCompositor();
    bool compositorRunning(); // the compositing-manager selection of screen 0 has an owner
    bool startTray(); // shown at the top right corner, 160 × 32
    bool trayRunning();       // the system-tray selection of screen 0 has an owner
    bool windowManagerRunning();

    // Starts the app with a fresh home and waits for its window. Null, with the failure reported,
    // when it did not show in time. The desktop keeps it and ends it at the end.
    DesktopApp* startApp(const DesktopAppSpec& spec, std::chrono::milliseconds timeout = std::chrono::seconds(45));
    // Waits for a shown window that matches; none, with the failure reported, after `timeout`.
    std::optional<XWindowId> waitForWindow(const WindowQuery& query, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The names of the app's menu bar's items, read over the accessibility bus by a separate
    // accessibility client; empty, with the failure reported, when they cannot be read in time.
    std::vector<std::string> accessibleMenuBar(const DesktopApp& app, std::chrono::milliseconds timeout = std::chrono::seconds(45));
    // Waits until the key reader reported `keys` (keysym names, in order); false, with the failure
    // reported, after `timeout`.
    bool waitForKeys(const DesktopApp& reader, const std::vector<std::string>& keys,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QImage screenshot(); // the whole screen
    QImage screenshot(const QRect& area);
    // Saves the picture as test-artifacts/desktop/<options' name>/<name>.png in the build folder and
    // returns the path.
    std::filesystem::path keep(const QImage& picture, const std::string& name);
    // How many pixels of a screenshot of the whole screen differ from the desktop picture by more
    // than `tolerance` (summed over the channels) where no window is shown.
    int differencesFromPicture(const QImage& shot, int tolerance = 0);
    QRect areaOf(XWindowId window);

    // As a user does it: the pointer moves there and clicks, so the window manager focuses and
    // raises what is under it.
    void clickAt(QPoint point, unsigned button = 1);
    // Until the window (or one inside it) has the keyboard focus: a window manager moves it only
    // after it has seen the click, so keys typed at once still go to the window before.
    bool waitForFocus(XWindowId window, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void typeKeys(const std::vector<XKeySym>& keys); // XK_… values
    bool typeText(const std::string& text);

    // Why the last thing failed; also what was reported.
    const std::string& lastFailure() const { return lastFailure_; }

private:
    bool start();
    bool startWindowManager();
    bool fail(const std::string& reason);
    std::filesystem::path makeHome(const std::string& name);
    std::vector<std::string> ownEnvironment() const;
    void endLeftovers();

    TestDesktopOptions options_;
    bool ready_ = false;
    std::string id_;
    std::filesystem::path folder_;
    std::string display_;
    QImage picture_;
    std::string lastFailure_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<DesktopConnection> x_;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<DesktopProcess> windowManager_;
    std::unique_ptr<DesktopProcess> compositor_;
    std::unique_ptr<DesktopProcess> tray_;
    std::vector<std::unique_ptr<DesktopApp>> apps_;
    int homes_ = 0;
};

// The value of `name` in an environment list such as environment() gives; empty when it is not there.
std::string environmentValue(const std::vector<std::string>& environment, const std::string& name);

// The variable that marks the processes a desktop started with its id. Programs a test starts with
// environment() do not carry it: a desktop ends only what it started.
inline constexpr const char* kDesktopIdVariable = "VORN_TEST_DESKTOP_ID";

// The processes on the machine whose environment carries `id` in kDesktopIdVariable.
std::vector<pid_t> processesOfDesktop(const std::string& id);

} // namespace vorn::test
