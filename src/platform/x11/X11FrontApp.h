#pragma once
// The front app and the windows under the pointer, read from the X server.
//
// The front window is the window manager's _NET_ACTIVE_WINDOW; without a window manager (which
// sets no such property) it is the top-level window that holds the input focus. A top-level window
// is mapped to its client window (the one with WM_STATE, or the top-level itself when no window
// manager has set WM_STATE), and the client is described by WM_CLASS, _GTK_APPLICATION_ID,
// _NET_WM_PID, its title, window type and state, and named by the desktop file that matches it.
// Activation notifications follow changes of _NET_ACTIVE_WINDOW, so they need a window manager.
// Windows may vanish between two requests; that only makes them missing from an answer.

#include "platform/DesktopAppIndex.h"
#include "platform/FrontAppSource.h"
#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <optional>

namespace vorn {

class X11FrontApp final : public FrontAppSource {
public:
    // Bounds the walk over the window tree, which a client outside our control could make huge.
    static constexpr std::size_t maxTopLevelWindows = 4096;
    static constexpr int maxClientSearchDepth = 3;

    X11FrontApp(X11Connection& connection, DesktopAppIndex& desktopApps);
    ~X11FrontApp() override;

    std::optional<AppWindowInfo> frontApp() override;
    std::vector<AppWindowInfo> windowsUnderPointer() override;
    void setActivationHandler(ActivationHandler handler) override;

    // What is known of one top-level window (a direct child of the root), or none when it has
    // gone or holds no client.
    std::optional<AppWindowInfo> describeTopLevel(std::uint64_t topLevel);

private:
    struct Atoms;

    std::optional<std::uint64_t> activeWindow();
    std::optional<std::uint64_t> focusTopLevel();
    std::optional<std::uint64_t> topLevelOf(std::uint64_t window);
    std::optional<std::uint64_t> clientOf(std::uint64_t topLevel);
    void onEvent(const _XEvent& event);

    X11Connection& connection_;
    DesktopAppIndex& desktopApps_;
    std::unique_ptr<Atoms> atoms_;
    ActivationHandler activationHandler_;
    std::uint64_t lastActive_ = 0;
    int listener_ = 0;
};

} // namespace vorn
