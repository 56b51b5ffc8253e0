/*
 * Puts an invisible window on the server and turns button presses on it into a callback. The
 * constructor creates the window unmapped and registers an event listener. showBelow cuts an
 * optional hole in its input area, maps it and then tries to restack it under a sibling; hide
 * unmaps it again. Both return early while the window id is 0.
 */
#include "platform/x11/X11InputCatcher.h"

#include "platform/x11/X11DesktopRelease.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>

namespace vorn {

X11InputCatcher::X11InputCatcher(X11Connection& connection, int x, int y, int width, int height,
                                 std::function<void()> onPress)
    : connection_(connection), onPress_(std::move(onPress)), x_(x), y_(y), width_(std::max(1, width)),
      height_(std::max(1, height))
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask;
    X11Connection::ErrorTrap trap(connection_);
    // X refuses a window of zero width or height, so both are raised to at least 1, here and in
    // the stored size that cutHole clamps against.
    window_ = XCreateWindow(connection_.display(), connection_.root(), x, y,
                            static_cast<unsigned>(std::max(1, width)), static_cast<unsigned>(std::max(1, height)), 0,
                            0, InputOnly, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    // So that a watchdog can take it off the screen while the main thread does not answer.
    if (window_) markAsHolding(connection_, window_);
    listener_ = connection_.addListener([this](const _XEvent& event) { onEvent(event); });
}

X11InputCatcher::~X11InputCatcher()
{
    // The listener captures this, so it is removed before anything is torn down.
    connection_.removeListener(listener_);
    if (window_) {
        X11Connection::ErrorTrap trap(connection_);
        XDestroyWindow(connection_.display(), window_);
        XFlush(connection_.display());
    }
}

// Climbs the window tree until the parent is the root, because X stacks a window only against its
// siblings and the catcher is a child of the root. For a client inside a frame this gives the
// frame. The id passed in comes back when a query fails or 16 levels do not reach the root.
unsigned long X11InputCatcher::topLevelOf(unsigned long window)
{
    Display* display = connection_.display();
    X11Connection::ErrorTrap trap(connection_, true);
    Window w = window;
    for (int depth = 0; w && depth < 16; ++depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
    return window;
}

void X11InputCatcher::cutHole(const Hole& hole)
{
    // The catcher's input area is its rectangle less the hole: up to four bands around it.
    const int left = std::clamp(hole.x - x_, 0, width_), top = std::clamp(hole.y - y_, 0, height_);
    // Lower bounds of left and top keep the band sizes from going negative. A catcher at x 100,
    // 800 wide, with a hole at x 300, 200 wide, gets left 200 and right 400, so its side bands are
    // 200 and 400 wide.
    const int right = std::clamp(hole.x + hole.width - x_, left, width_),
              bottom = std::clamp(hole.y + hole.height - y_, top, height_);
    XRectangle bands[4];
    int count = 0;
    const auto band = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            bands[count++] = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                              static_cast<unsigned short>(h)};
    };
    // Top and bottom bands span the full width and the side bands only the rows between, so they
    // do not overlap.
    band(0, 0, width_, top);
    band(0, bottom, width_, height_ - bottom);
    band(0, top, left, bottom - top);
    band(right, top, width_ - right, bottom - top);
    X11Connection::ErrorTrap trap(connection_);
    // A hole over the whole catcher leaves count at 0, and setting an empty shape means it takes
    // no input at all.
    XShapeCombineRectangles(connection_.display(), window_, ShapeInput, 0, 0, bands, count, ShapeSet, Unsorted);
}

bool X11InputCatcher::showBelow(unsigned long sibling, const Hole* hole)
{
    if (!window_) return false;
    Display* display = connection_.display();
    int shapeEvent = 0, shapeError = 0;
    if (hole && XShapeQueryExtension(display, &shapeEvent, &shapeError)) cutHole(*hole);
    // Raised first, so the window is already on top if there is no sibling or the restacking is
    // refused.
    XMapRaised(display, window_);
    bool below = false;
    if (sibling) {
        const unsigned long topLevel = topLevelOf(sibling);
        X11Connection::ErrorTrap trap(connection_, true);
        XWindowChanges changes{};
        changes.sibling = topLevel;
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
