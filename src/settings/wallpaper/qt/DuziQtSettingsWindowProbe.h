#pragma once
// The settings window as the desktop picture cache asks about it: its screen (the RandR output Qt
// names it by, its size in device pixels and its place in the display server's coordinates) and
// whether it is shown and not minimised. Without a window, the primary screen. X11 tells nobody
// whether a window is wholly covered, so a shown window counts as visible.

#include "settings/wallpaper/DuziWallpaperCache.h"

#include <functional>

class QWidget;

namespace vorn {

class DuziQtSettingsWindowProbe final : public DuziSettingsWindowProbe {
public:
    // `window` answers the settings window now, or null while there is none.
    explicit DuziQtSettingsWindowProbe(std::function<QWidget*()> window) : window_(std::move(window)) {}

    std::optional<DuziWallpaperScreen> settingsWindowScreen() override;
    bool settingsWindowIsVisible() override;

private:
    std::function<QWidget*()> window_;
};

} // namespace vorn
