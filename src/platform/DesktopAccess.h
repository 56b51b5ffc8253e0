#pragma once
// What a Linux desktop has to give before some features work, read when asked (nothing is watched):
// the accessibility bus with the desktop's accessibility switched on (other apps show their menus on
// it; Qt and Chromium apps only when it is on), read access to the device nodes of the connected
// mice (their extra buttons), and an X11 session (global shortcuts and buttons reach the program
// from every window only there; under Wayland it runs through XWayland).
//
// The platform installs one at start (install); without one, nothing is known and nothing can be
// switched on.

#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct DesktopAccessState {
    enum class Accessibility { notRunning, off, on };
    Accessibility accessibility = Accessibility::notRunning;
    int mice = 0;         // device nodes of connected mice the program talks to
    int readableMice = 0; // of those, the ones it may read
    bool wayland = false;

    bool devicesReadable() const { return readableMice >= mice; }
};

class DesktopAccess {
public:
    virtual ~DesktopAccess() = default;

    // Answers within about a second whatever the bus does.
    virtual DesktopAccessState read() const = 0;
    // Switches the desktop's accessibility on; the reason when the bus refused or did not answer.
    virtual std::optional<std::string> turnOnAccessibility() = 0;

    static void install(std::shared_ptr<DesktopAccess> access);
    static std::shared_ptr<DesktopAccess> installed();
};

// The commands that put the device rule that comes with the program (data/udev/70-vorn.rules, run
// from the program's folder) in place and load it; the mouse is replugged afterwards.
std::string deviceAccessCommands();

// A Wayland session: XDG_SESSION_TYPE says "wayland" or WAYLAND_DISPLAY is set (either may be null).
bool isWaylandSession(const char* sessionType, const char* waylandDisplay);
bool isWaylandSession();

} // namespace vorn
