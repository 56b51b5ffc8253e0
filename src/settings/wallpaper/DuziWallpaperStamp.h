#pragma once
// A text that changes whenever anything that decides the desktop picture changes: the screen's
// output, the file the desktop names and its change time, the change time of the setting itself,
// the dark scheme, and the picked file's change time and size. Only ever compared with another
// stamp made the same way.

#include "settings/wallpaper/DuziWallpaperResolution.h"

#include <optional>
#include <string>

namespace vorn {

class DuziWallpaperStamp {
public:
    // None without a screen.
    static std::optional<std::string> make(const std::optional<DuziWallpaperDisplay>& display,
                                           const DuziWallpaperEnvironment& environment,
                                           const std::optional<std::filesystem::path>& picked);
    // The shortest decimal that reads back to the same double, always with a fractional part.
    static std::string time(double seconds);
};

} // namespace vorn
