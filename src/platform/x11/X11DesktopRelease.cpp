#include "platform/x11/X11DesktopRelease.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

#include <unistd.h>

namespace vorn {

namespace {

// The first 32-bit value of a window's property of this type; none when it has no such value.
std::optional<unsigned long> firstValue(Display* display, Window window, Atom property, Atom wanted)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, property, 0, 1, False, wanted, &type, &format, &count, &after, &data) == Success
        && type == wanted && format == 32 && count == 1 && data)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

long windowNamedPid(Display* display, Window window, Atom pidAtom)
{
    const auto pid = firstValue(display, window, pidAtom, XA_CARDINAL);
    return pid ? static_cast<long>(*pid) : -1;
}

} // namespace

void markAsHolding(X11Connection& connection, unsigned long window)
{
    Display* display = connection.display();
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    X11Connection::ErrorTrap trap(connection);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

namespace {

struct Sweep {
    Display* display;
    pid_t pid;
    Atom pidAtom;
    Atom stateAtom;
    Atom typeAtom;
    Atom normalType;
    Atom dialogType;
    int released = 0;
};

bool hasProperty(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                          &after, &data)
                           == Success
                       && type != None;
    if (data) XFree(data);
    return found;
}

// A window the window manager keeps holds the desktop unless it is an ordinary window or a dialog
// (the settings window stays): the ring, its catcher and the lock's panels ask to be utility or
// override windows kept above the rest.
bool holdsAsManaged(const Sweep& sweep, Window window)
{
    const auto first = firstValue(sweep.display, window, sweep.typeAtom, XA_ATOM);
    return first && *first != sweep.normalType && *first != sweep.dialogType;
}

void sweepWindow(Sweep& sweep, Window window, int depth)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(sweep.display, window, &attributes) || attributes.map_state != IsViewable) return;
    if (depth == 0 && attributes.override_redirect) {
        if (windowNamedPid(sweep.display, window, sweep.pidAtom) == static_cast<long>(sweep.pid)) {
            XUnmapWindow(sweep.display, window);
            ++sweep.released;
        }
        return;
    }
    if (hasProperty(sweep.display, window, sweep.stateAtom)) {
        // A client window: unmapping it tells the window manager it is withdrawn.
        if (windowNamedPid(sweep.display, window, sweep.pidAtom) == static_cast<long>(sweep.pid)
            && holdsAsManaged(sweep, window)) {
            XUnmapWindow(sweep.display, window);
            ++sweep.released;
        }
        return;
    }
    // A window manager's frame: the client window lies a level or two below.
    if (depth >= 3) return;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(sweep.display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) sweepWindow(sweep, children[i], depth + 1);
    if (children) XFree(children);
}

} // namespace

int releaseHoldingWindows(X11Connection& connection, pid_t pid)
{
    Display* display = connection.display();
    X11Connection::ErrorTrap trap(connection, true);
    Sweep sweep{display,
                pid,
                XInternAtom(display, "_NET_WM_PID", False),
                XInternAtom(display, "WM_STATE", False),
                XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False),
                XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False)};
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, connection.root(), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count; ++i) sweepWindow(sweep, children[i], 0);
    if (children) XFree(children);
    XSync(display, False);
    return sweep.released;
}

} // namespace vorn
