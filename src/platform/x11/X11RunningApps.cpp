/*
 * Turns the windows on the display into a list of running applications. runningApps takes window
 * ids from clientWindows, has the front-app source describe each one, and keeps the first usable
 * window of a process, so the result follows the order of the window list. This class stores no
 * list between calls: each call asks the server again.
 */
#include "platform/x11/X11RunningApps.h"

#include "platform/DesktopEntry.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace vorn {

X11RunningApps::X11RunningApps(X11Connection& connection, X11FrontApp& frontApp,
                               std::vector<std::filesystem::path> applicationFolders)
    : connection_(connection), frontApp_(frontApp), folders_(std::move(applicationFolders))
{
}

std::vector<std::uint64_t> X11RunningApps::clientWindows()
{
    Display* display = connection_.display();
    // A window can close between being listed and being asked about, so X errors are expected in
    // this function.
    X11Connection::ErrorTrap trap(connection_);
    std::vector<std::uint64_t> windows;
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, one for each window id, so a longer list is cut at
    // mostWindows.
    if (XGetWindowProperty(display, connection_.root(), clientList, 0, mostWindows, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success
        && data && format == 32 && type == XA_WINDOW) {
        // Xlib hands out format 32 data as an array of unsigned long, even where a long has 64
        // bits; reading it as 32-bit integers would split the ids.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        windows.assign(items, items + count);
    }
    if (data) XFree(data);
    // An empty list takes the same fallback as a missing property.
    if (!windows.empty()) return windows;

    // No window manager: the mapped top-level windows stand for the clients.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, connection_.root(), &root, &parent, &children, &childCount)) {
        for (unsigned int i = 0; i < std::min<unsigned int>(childCount, mostWindows); ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                windows.push_back(children[i]);
        }
        if (children) XFree(children);
    }
    return windows;
}

std::vector<RunningApp> X11RunningApps::runningApps()
{
    const auto front = frontApp_.frontApp();
    std::vector<RunningApp> apps;
    for (const auto window : clientWindows()) {
        const auto info = frontApp_.describeTopLevel(window);
        // The pid is what windows are grouped by, so a window without one cannot be placed.
        if (!info || !info->pid || info->bundleIdentifier.empty() || !info->isOrdinaryApp()) continue;
        const bool known = std::any_of(apps.begin(), apps.end(), [&](const RunningApp& app) { return app.pid == *info->pid; });
        if (known) continue;
        RunningApp app;
        app.bundleID = info->bundleIdentifier;
        app.pid = *info->pid;
        // info->pid is known to be set here, so a front app without a pid does not match.
        app.active = front && front->pid == info->pid;
        app.name = info->wmClassClass;
        if (!info->desktopFileID.empty()) {
            // The first folder with a readable entry wins. An entry without a name still ends the
            // search and keeps the window class as the name.
            for (const auto& folder : folders_) {
                const auto file = folder / (info->desktopFileID + ".desktop");
                if (const auto entry = DesktopEntry::read(file.string())) {
                    if (!entry->name.empty()) app.name = entry->name;
                    app.desktopFile = file.string();
                    break;
                }
            }
        }
        apps.push_back(std::move(app));
    }
    return apps;
}

} // namespace vorn
