#pragma once
// What kind of desktop a test asks for: a user's (a window manager, a picture, maybe a compositor
// and a tray) or a barer one, to show that something works on both.

#include <functional>
#include <string>

namespace vorn::test {

enum class WindowManager { Openbox, Absent };

struct TestDesktopOptions {
    // The folder under test-artifacts/desktop that keeps this desktop's screenshots.
    std::string name = "desktop";
    WindowManager windowManager = WindowManager::Openbox;
    bool picture = true;    // the colourful desktop picture; else a black root
    bool compositor = false; // started with the desktop; startCompositor() starts one later
    bool tray = false;       // a system tray from the start; startTray() starts one later
    int width = 1280;
    int height = 800;
    // Told why something could not start or did not come; unset, the running test fails with it.
    // The shell entry, which runs no test, prints it instead.
    std::function<void(const std::string&)> reportFailure = {};
};

} // namespace vorn::test
