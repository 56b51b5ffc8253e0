#pragma once
// One top-level window of a running program and what is known of the program behind it.
//
// `bundleIdentifier` is what the rest of the program keys apps by: the desktop-file id (the
// .desktop file name without its extension) when an installed desktop file matches the window,
// else the GTK application id, else the WM_CLASS class. Empty when the window names none of these.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

enum class AppWindowKind {
    normal,  // an ordinary application window (also dialogs and utility windows)
    desktop, // the desktop background of a file manager
    dock,    // panels and docks
    overlay, // menus, tooltips, notifications, splash screens and windows that bypass the manager
};

struct AppWindowInfo {
    std::uint64_t window = 0; // the client window
    std::string bundleIdentifier;
    std::string desktopFileID; // empty when no desktop file matched
    std::string wmClassInstance;
    std::string wmClassClass;
    std::string gtkApplicationID;
    std::string title;
    std::optional<std::int32_t> pid;
    AppWindowKind kind = AppWindowKind::normal;
    bool skipsTaskbar = false; // the program asked to be left out of task lists
    double opacity = 1.0;      // 0 ... 1
    // Geometry in desktop pixels, y downwards, of the window's frame.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // An app the way a task list shows it: a normal window not hidden from task lists.
    bool isOrdinaryApp() const { return kind == AppWindowKind::normal && !skipsTaskbar; }

    friend bool operator==(const AppWindowInfo&, const AppWindowInfo&) = default;
};

} // namespace vorn
