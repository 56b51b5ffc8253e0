#include "platform/x11/X11PointerWarp.h"

#include <X11/Xlib.h>

namespace vorn {

bool X11PointerWarp::warpTo(int x, int y)
{
    Display* display = connection_.display();
    X11Connection::ErrorTrap trap(connection_);
    XWarpPointer(display, None, connection_.root(), 0, 0, 0, 0, x, y);
    // A round trip, so the next pointer query already sees the new position.
    XSync(display, False);
    return !trap.failed();
}

} // namespace vorn
