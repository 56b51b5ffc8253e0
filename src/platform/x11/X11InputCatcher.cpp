#include "platform/x11/X11InputCatcher.h"

#include "platform/x11/X11DesktopRelease.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace vorn {

X11InputCatcher::X11InputCatcher(X11Connection& connection, int x, int y, int width, int height,
                                 std::function<void()> onPress)
    : connection_(connection), onPress_(std::move(onPress))
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask;
    X11Connection::ErrorTrap trap(connection_);
    window_ = XCreateWindow(connection_.display(), connection_.root(), x, y,
                            static_cast<unsigned>(std::max(1, width)), static_cast<unsigned>(std::max(1, height)), 0,
                            0, InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    // So that a watchdog can take it off the screen while the main thread does not answer.
    if (window_) markAsHolding(connection_, window_);
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11InputCatcher::~X11InputCatcher()
{
    connection_.removeListener(listener_);
    if (window_) {
        X11Connection::ErrorTrap trap(connection_);
        XDestroyWindow(connection_.display(), window_);
        XFlush(connection_.display());
    }
}

bool X11InputCatcher::showBelow(unsigned long sibling)
{
    if (!window_) return false;
    Display* display = connection_.display();
    XMapRaised(display, window_);
    bool below = false;
    if (sibling) {
        X11Connection::ErrorTrap trap(connection_, true);
        XWindowChanges changes{};
        changes.sibling = sibling;
        changes.stack_mode = Below;
        XConfigureWindow(display, window_, CWSibling | CWStackMode, &changes);
        below = !trap.failed();
    }
    XFlush(display);
    return below;
}

void X11InputCatcher::hide()
{
    if (!window_) return;
    X11Connection::ErrorTrap trap(connection_);
    XUnmapWindow(connection_.display(), window_);
    XFlush(connection_.display());
}

void X11InputCatcher::onEvent(const _XEvent& anyEvent)
{
    const XEvent& event = anyEvent;
    if (event.type != ButtonPress || event.xbutton.window != window_) return;
    // Wheel turns arrive as buttons 4 to 7; they are not clicks.
    if (event.xbutton.button >= 4 && event.xbutton.button <= 7) return;
    if (onPress_) onPress_();
}

} // namespace vorn
