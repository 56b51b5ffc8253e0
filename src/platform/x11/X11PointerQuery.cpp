#include "platform/x11/X11PointerQuery.h"

#include <X11/Xlib.h>

namespace vorn {

X11PointerQuery::X11PointerQuery(X11Connection& connection)
    : connection_(connection), modifiers_(X11ModifierMap::read(connection.display()))
{
    // Every client receives MappingNotify; a changed keymap may move Alt or Super to another ModN.
    listener_ = connection_.addListener([this](const _XEvent& anyEvent) {
        XEvent event = anyEvent;
        if (event.type != MappingNotify) return;
        XRefreshKeyboardMapping(&event.xmapping);
        modifiers_ = X11ModifierMap::read(connection_.display());
    });
}

X11PointerQuery::~X11PointerQuery()
{
    connection_.removeListener(listener_);
}

std::optional<PointerState> X11PointerQuery::pointerState()
{
    Display* display = connection_.display();
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    bool onScreen = false;
    {
        X11Connection::ErrorTrap trap(connection_);
        onScreen = XQueryPointer(display, connection_.root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
        if (trap.failed()) return std::nullopt;
    }
    // On another screen of a multi-screen display the position is meaningless for our root.
    if (!onScreen) return std::nullopt;
    PointerState state;
    state.x = rootX;
    state.y = rootY;
    state.rawModifierState = mask;
    if (mask & Button1Mask) state.buttons |= PointerButton::left;
    if (mask & Button2Mask) state.buttons |= PointerButton::middle;
    if (mask & Button3Mask) state.buttons |= PointerButton::right;
    state.macModifiers = modifiers_.toMac(mask);
    return state;
}

} // namespace vorn
