#pragma once
// Whether a compositing manager runs on the screen: someone owns the _NET_WM_CM_S<n> selection. The
// owner is watched through XFixes (a compositor that starts, stops, crashes or restarts changes it), so
// the answer follows the desktop without asking the server each time; without XFixes every answer is a
// round trip instead.
//
// The selection's events are taken out of the connection's queue when asked, wherever they stand in it,
// so an answer given while the connection's other events wait (a shortcut's key press being handled)
// already counts every change the server reported. The other events keep their order.

#include <functional>

namespace vorn {

class X11Connection;

class X11CompositorWatch {
public:
    explicit X11CompositorWatch(X11Connection& connection);
    ~X11CompositorWatch();
    X11CompositorWatch(const X11CompositorWatch&) = delete;
    X11CompositorWatch& operator=(const X11CompositorWatch&) = delete;

    // Whether a compositing manager owns the selection now, as far as the server has told.
    bool running();
    // Whether the owner's changes arrive as events (XFixes is there).
    bool watching() const { return eventBase_ >= 0; }

    // What a selection event says about the manager: an owner was set (or none), the owner's window
    // went, or the owner's client closed. `owner` counts only for an owner set.
    enum class Change { ownerSet, ownerWindowGone, ownerClientClosed };
    static bool runningAfter(Change change, unsigned long owner);

private:
    bool askServer();
    void take(const void* event);

    X11Connection& connection_;
    unsigned long selection_ = 0;
    int eventBase_ = -1;
    int listener_ = 0;
    bool running_ = false;
};

} // namespace vorn
