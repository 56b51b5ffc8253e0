#pragma once
// A program shown on the test desktop: which one and how it starts (DesktopAppSpec), and the
// running one (DesktopApp), with its own home so no user's settings reach it.

#include "DesktopProcess.h"
#include "WindowQuery.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

struct DesktopAppSpec {
    std::string name;                     // its folder and log under the desktop's folder
    std::vector<std::string> command;
    std::vector<std::string> environment; // "NAME=value" added to the desktop's
    WindowQuery window;                   // its first window, awaited by startApp

    // A GTK 3 text editor with a classic menu bar, on the accessibility bus.
    static DesktopAppSpec mousepad();
    // A Qt text editor with a menu bar, on the accessibility bus.
    static DesktopAppSpec featherpad();
    // Our key reader: a window titled `title` that takes the focus when shown and reports the keys
    // it receives (see receivedKeys).
    static DesktopAppSpec keyReader(const std::string& title);
};

// How a name the test desktop is asked for (a shell option, a table) is made into a spec: the
// known apps by name; none for others.
std::optional<DesktopAppSpec> knownApp(const std::string& name);

struct DesktopApp {
    std::string name;
    std::unique_ptr<DesktopProcess> process;
    std::filesystem::path home;
    XWindowId window = 0; // the app's own window, as WM_CLASS names it
    XWindowId frame = 0;  // what the window manager put it in; the window itself without one

    pid_t pid() const { return process ? process->pid() : -1; }
};

// The keysym names a key reader reported, in order (its output lines "key <name>"), at most
// `limit` of them.
std::vector<std::string> receivedKeys(const DesktopApp& reader, std::size_t limit = 1000);

} // namespace vorn::test
