#pragma once
// Word from the display server that the desktop picture or the current workspace changed.

#include <functional>

namespace vorn {

class DesktopChangeEvents {
public:
    virtual ~DesktopChangeEvents() = default;
    // A wallpaper setter published a new picture.
    virtual void onWallpaperChanged(std::function<void()> handler) = 0;
    // Another workspace became the current one.
    virtual void onWorkspaceChanged(std::function<void()> handler) = 0;
};

} // namespace vorn
