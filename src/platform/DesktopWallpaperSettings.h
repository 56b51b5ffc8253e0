#pragma once
// The wallpaper the desktop's own settings name for a monitor: the file the user chose in the
// desktop's settings, or in a wallpaper setter's saved state. Each desktop keeps it elsewhere
// (GSettings, xfconf, a KDE config file, ~/.fehbg, nitrogen's config); the reader behind this
// interface asks them in order and the first that answers gives the choice.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DesktopWallpaperChoice {
    std::string desktop;                       // which reader answered ("gnome", "kde", "feh", ...)
    std::optional<std::filesystem::path> file; // none when the setting names no local file
    std::filesystem::path settingsFile;        // the file the setting is stored in (for its change time)

    bool operator==(const DesktopWallpaperChoice&) const = default;
};

class DesktopWallpaperSettings {
public:
    virtual ~DesktopWallpaperSettings() = default;
    // The choice for the monitor named by its RandR output (empty: unknown); `dark` asks for the
    // picture the desktop shows in its dark scheme where it keeps one apart. None when no desktop
    // setting names a wallpaper.
    virtual std::optional<DesktopWallpaperChoice> choice(const std::string& output, bool dark) = 0;
};

// One string key of an installed GSettings schema; none when the schema or key is not installed.
class GSettingsSource {
public:
    virtual ~GSettingsSource() = default;
    virtual std::optional<std::string> string(std::string_view schema, std::string_view key) = 0;
};

// The string properties of an xfconf channel under a base path (full property paths as keys);
// none when xfconf does not answer.
class XfconfSource {
public:
    virtual ~XfconfSource() = default;
    virtual std::optional<std::map<std::string, std::string>> properties(std::string_view channel,
                                                                         std::string_view base) = 0;
};

} // namespace vorn
