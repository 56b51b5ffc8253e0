#pragma once
// An input-only window over a part of the screen that reports every mouse button pressed on it: the
// catcher behind the ring where no compositor can draw a see-through window (an input-only window has
// no pixels, so nothing can show black). It bypasses the window manager and is stacked right below a
// given window.

#include "platform/x11/X11Connection.h"

#include <functional>

namespace vorn {

class X11InputCatcher {
public:
    // The area in the server's pixels (y down).
    X11InputCatcher(X11Connection& connection, int x, int y, int width, int height, std::function<void()> onPress);
    ~X11InputCatcher();
    X11InputCatcher(const X11InputCatcher&) = delete;
    X11InputCatcher& operator=(const X11InputCatcher&) = delete;

    // Maps the window directly below `sibling` (an X window id), or below the window manager's frame
    // around it; with 0, or when it cannot be stacked against, at the top, for the caller to raise its
    // window. Returns whether it went below. With `hole` (the sibling's area, in the server's pixels)
    // the catcher takes no input there, so the sibling gets its clicks wherever a window manager
    // stacks the two.
    struct Hole {
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool showBelow(unsigned long sibling, const Hole* hole = nullptr);
    void hide();
    unsigned long window() const { return window_; }

private:
    void onEvent(const _XEvent& event);

    X11Connection& connection_;
    std::function<void()> onPress_;
    // The top-level window that holds `window` (itself, or the frame a window manager put around it).
    unsigned long topLevelOf(unsigned long window);
    void cutHole(const Hole& hole);

    unsigned long window_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int listener_ = 0;
};

} // namespace vorn
