/*
 * Decides from two environment values and one trial connection whether the display can be used,
 * and words the sentence when it cannot.
 */
#include "program/DisplayCheck.h"

#include "model/DuziBrand.h"

#include <X11/Xlib.h>

#include <string_view>

namespace vorn {

std::optional<std::string> displayProblem(const char* display, const char* platformName,
                                          const std::function<bool(const std::string&)>& canConnect)
{
    // Unset, empty and exactly "xcb" go on to the display checks; "offscreen" returns none before
    // canConnect is asked.
    if (platformName && *platformName && std::string_view(platformName) != "xcb") return std::nullopt;
    const std::string needs = std::string(DuziBrand::name) + " needs an X11 display: ";
    if (!display || !*display) return needs + "DISPLAY is not set";
    if (!canConnect(display)) return needs + "cannot connect to the X display " + std::string(display);
    return std::nullopt;
}

bool canConnectToXDisplay(const std::string& name)
{
    Display* connection = XOpenDisplay(name.c_str());
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

} // namespace vorn
