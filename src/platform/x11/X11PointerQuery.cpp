#include "platform/x11/X11PointerQuery.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace vorn {

X11PointerQuery::X11PointerQuery(X11Connection& connection)
    : connection_(connection), modifiers_(X11ModifierMap::read(connection.display()))
{
    // Every client receives MappingNotify; a changed keymap may move Alt or Super to another ModN.
    listener_ = connection_.addListener([this](const _XEvent& anyEvent) {
        XEvent event = anyEvent;
        if (event.type == GenericEvent && event.xcookie.extension == inputOpcode_ && wake_
            && (event.xcookie.evtype == XI_RawMotion || event.xcookie.evtype == XI_RawKeyRelease)) {
            // The header says enough; the event's data is never fetched.
            const auto wake = wake_;
            stopWaking();
            wake();
            return;
        }
        if (event.type != MappingNotify) return;
        XRefreshKeyboardMapping(&event.xmapping);
        modifiers_ = X11ModifierMap::read(connection_.display());
    });
    Display* display = connection_.display();
    int opcode = 0, firstEvent = 0, firstError = 0, major = 2, minor = 2;
    if (display && XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        X11Connection::ErrorTrap trap(connection_, true);
        if (XIQueryVersion(display, &major, &minor) == Success && !trap.failed() && (major > 2 || (major == 2 && minor >= 2)))
            inputOpcode_ = opcode;
    }
}

X11PointerQuery::~X11PointerQuery()
{
    stopWaking();
    connection_.removeListener(listener_);
}

bool X11PointerQuery::wakeOnNextActivity(std::function<void()> wake)
{
    if (inputOpcode_ < 0 || !wake || !connection_.display()) return false;
    const bool selected = static_cast<bool>(wake_);
    wake_ = std::move(wake);
    if (!selected) selectRawEvents(true);
    return true;
}

void X11PointerQuery::stopWaking()
{
    if (!wake_) return;
    wake_ = nullptr;
    selectRawEvents(false);
}

void X11PointerQuery::selectRawEvents(bool on)
{
    Display* display = connection_.display();
    if (!display) return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) {
        XISetMask(bits, XI_RawMotion);
        XISetMask(bits, XI_RawKeyRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    X11Connection::ErrorTrap trap(connection_);
    XISelectEvents(display, connection_.root(), &mask, 1);
    XFlush(display);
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
    // Events read while waiting for the answer (a raw motion among them) would wait in Xlib's queue.
    if (wake_) connection_.dispatchQueuedSoon();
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
