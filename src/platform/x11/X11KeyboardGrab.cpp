#include "platform/x11/X11KeyboardGrab.h"

#include "platform/MacKeyCodes.h"

#include <X11/Xlib.h>

namespace vorn {

X11KeyboardGrab::X11KeyboardGrab(X11Connection& connection)
    : connection_(connection), modifiers_(X11ModifierMap::read(connection.display()))
{
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11KeyboardGrab::~X11KeyboardGrab()
{
    end();
    connection_.removeListener(listener_);
}

bool X11KeyboardGrab::begin(Handler handler)
{
    if (!held_) {
        const int status = XGrabKeyboard(connection_.display(), connection_.root(), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        if (status != GrabSuccess) return false;
        XFlush(connection_.display());
        held_ = true;
    }
    handler_ = std::move(handler);
    return true;
}

bool X11KeyboardGrab::reassert()
{
    if (!held_) return false;
    // Asking again while held is a round trip that says whether the server still gives us the keys.
    return XGrabKeyboard(connection_.display(), connection_.root(), False, GrabModeAsync, GrabModeAsync,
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
    XFlush(connection_.display());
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
