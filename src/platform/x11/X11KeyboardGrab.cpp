#include "platform/x11/X11KeyboardGrab.h"

#include "platform/MacKeyCodes.h"
#include "platform/x11/X11DesktopRelease.h"

#include <X11/Xlib.h>

namespace vorn {

X11KeyboardGrab::X11KeyboardGrab(X11Connection& connection)
    : connection_(connection), modifiers_(X11ModifierMap::read(connection.display()))
{
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
    // The grab is held on a window of our own rather than the root: the server ends a grab whose
    // window stops being viewable, so unmapping this window, from any connection, gives the keys
    // back even while this connection's thread does not answer (X11DesktopRelease).
    X11Connection::ErrorTrap trap(connection_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window_ = XCreateWindow(connection_.display(), connection_.root(), -1, -1, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWOverrideRedirect, &attributes);
    if (window_) markAsHolding(connection_, window_);
}

X11KeyboardGrab::~X11KeyboardGrab()
{
    end();
    connection_.removeListener(listener_);
    if (window_) {
        X11Connection::ErrorTrap trap(connection_);
        XDestroyWindow(connection_.display(), window_);
        XFlush(connection_.display());
    }
}

unsigned long X11KeyboardGrab::grabWindow() const
{
    return window_ ? window_ : connection_.root();
}

bool X11KeyboardGrab::begin(Handler handler)
{
    if (!held_) {
        // Mapped again each time: a release from outside may have unmapped it since.
        if (window_) XMapWindow(connection_.display(), window_);
        const int status = XGrabKeyboard(connection_.display(), grabWindow(), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        if (status != GrabSuccess) {
            if (window_) XUnmapWindow(connection_.display(), window_);
            XFlush(connection_.display());
            return false;
        }
        XFlush(connection_.display());
        held_ = true;
        if (onHeld_) onHeld_(true);
    }
    handler_ = std::move(handler);
    return true;
}

bool X11KeyboardGrab::reassert()
{
    if (!held_) return false;
    // Asking again while held is a round trip that says whether the server still gives us the keys.
    return XGrabKeyboard(connection_.display(), grabWindow(), False, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
}

bool X11KeyboardGrab::holdsEveryProgramsKeys(X11Connection& connection)
{
    int opcode = 0, event = 0, error = 0;
    return !XQueryExtension(connection.display(), "XWAYLAND", &opcode, &event, &error);
}

void X11KeyboardGrab::end()
{
    handler_ = nullptr;
    if (!held_) return;
    held_ = false;
    XUngrabKeyboard(connection_.display(), CurrentTime);
    if (window_) XUnmapWindow(connection_.display(), window_);
    XFlush(connection_.display());
    if (onHeld_) onHeld_(false);
}

void X11KeyboardGrab::onEvent(const _XEvent& anyEvent)
{
    const XEvent& event = anyEvent;
    if (!held_ || !handler_ || event.type != KeyPress) return;
    if (event.xkey.keycode < kX11KeyCodeOffset) return;
    const auto mac = macKeyCodeForEvdev(static_cast<std::uint16_t>(event.xkey.keycode - kX11KeyCodeOffset));
    if (!mac) return; // a key with no stored counterpart means nothing to the ring
    // The handler may end the grab: keep it alive while it runs.
    Handler handler = handler_;
    handler(KeyDown{*mac, modifiers_.toMac(event.xkey.state)});
}

} // namespace vorn
