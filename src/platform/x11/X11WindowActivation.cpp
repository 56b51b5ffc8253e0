#include "platform/x11/X11WindowActivation.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vorn {
namespace {

// Whether a window manager that follows the EWMH runs (it names its check window on the root).
bool windowManagerRuns(Display* display, Window root)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                          &data) == Success
        && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
}

} // namespace

X11WindowActivation::X11WindowActivation(std::string displayName) : displayName_(std::move(displayName)) {}

bool X11WindowActivation::activate(std::uint64_t window)
{
    if (window == 0) return false;
    const auto connection = X11Connection::open(displayName_);
    if (!connection) return false;
    Display* display = connection->display();
    const Window root = connection->root();
    X11Connection::ErrorTrap trap(*connection, true);
    if (windowManagerRuns(display, root)) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2; // from a pager: the person asked for it
        message.xclient.data.l[1] = CurrentTime;
        message.xclient.data.l[2] = 0;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    return !trap.failed();
}

} // namespace vorn
