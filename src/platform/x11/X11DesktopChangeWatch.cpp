#include "platform/x11/X11DesktopChangeWatch.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

namespace vorn {

X11DesktopChangeWatch::X11DesktopChangeWatch(X11Connection& connection) : connection_(connection)
{
    Display* display = connection_.display();
    if (!display) return;
    rootPixmap_ = XInternAtom(display, "_XROOTPMAP_ID", False);
    setRootPixmap_ = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    currentDesktop_ = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    connection_.addRootEventMask(PropertyChangeMask);
    listener_ = connection_.addListener([this](const XEvent& event) {
        if (event.type != PropertyNotify || event.xproperty.window != connection_.root()) return;
        const Atom atom = event.xproperty.atom;
        if ((atom == rootPixmap_ || atom == setRootPixmap_) && wallpaper_) wallpaper_();
        else if (atom == currentDesktop_ && workspace_) workspace_();
    });
}

X11DesktopChangeWatch::~X11DesktopChangeWatch()
{
    if (listener_) connection_.removeListener(listener_);
}

} // namespace vorn
