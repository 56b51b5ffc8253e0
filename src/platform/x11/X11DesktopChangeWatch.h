#pragma once
// Desktop changes on X11: PropertyNotify on the root window for the background pixmap properties
// (_XROOTPMAP_ID, ESETROOT_PMAP_ID) and for _NET_CURRENT_DESKTOP, read on the connection it is given.

#include "platform/DesktopChangeEvents.h"

namespace vorn {

class X11Connection;

class X11DesktopChangeWatch final : public DesktopChangeEvents {
public:
    explicit X11DesktopChangeWatch(X11Connection& connection);
    ~X11DesktopChangeWatch() override;
    X11DesktopChangeWatch(const X11DesktopChangeWatch&) = delete;
    X11DesktopChangeWatch& operator=(const X11DesktopChangeWatch&) = delete;

    void onWallpaperChanged(std::function<void()> handler) override { wallpaper_ = std::move(handler); }
    void onWorkspaceChanged(std::function<void()> handler) override { workspace_ = std::move(handler); }

private:
    X11Connection& connection_;
    int listener_ = 0;
    unsigned long rootPixmap_ = 0, setRootPixmap_ = 0, currentDesktop_ = 0;
    std::function<void()> wallpaper_;
    std::function<void()> workspace_;
};

} // namespace vorn
