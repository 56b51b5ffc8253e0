#pragma once
// Finds the picture file that stands for a screen's desktop, from the wallpaper the desktop's own
// settings name: a picture, a folder of pictures, a GNOME background description or a KDE wallpaper
// package. Pure lookup: no state, nothing decoded; every failure is one of the four reasons.

#include "settings/wallpaper/DuziWallpaperResolution.h"

namespace vorn {

class DuziWallpaperResolver {
public:
    static DuziWallpaperResolution resolve(const DuziWallpaperDisplay& display, const DuziWallpaperEnvironment& environment);

    // A path as a resolution: a folder gives its first picture in name order (hidden names
    // skipped), a video is representative, any other file is itself the exact pick.
    static DuziWallpaperResolution imageFile(const std::filesystem::path& path);

    // The picture a GNOME background description or a KDE wallpaper package stands for; none when
    // the path is neither (or names no readable picture).
    static std::optional<DuziWallpaperPick> providerPick(const std::filesystem::path& path, const DuziWallpaperDisplay& display,
                                                         const DuziWallpaperEnvironment& environment);

    // The change time (seconds since 1970) of the file the desktop keeps its setting in; 0 when
    // nothing is named or the time cannot be read.
    static double storeModificationTime(const DuziWallpaperDisplay& display, const DuziWallpaperEnvironment& environment);

    static bool isVideo(const std::filesystem::path& path);
    static bool isFolderPicture(const std::filesystem::path& path);
};

} // namespace vorn
