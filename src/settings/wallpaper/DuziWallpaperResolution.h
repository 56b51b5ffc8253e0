#pragma once
// What stands for a screen's desktop when it cannot be captured: a picked picture file, or the
// reason why no file can.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace vorn {

class DesktopWallpaperSettings;

// How faithfully the picked file shows the desktop.
enum class DuziWallpaperTrust {
    exact,          // the file is the desktop picture itself
    representative, // it stands for it: one picture of a folder, a provider's picture, a video
};

enum class DuziWallpaperUnavailable {
    noSource,        // nothing names a wallpaper (or there is no screen)
    unreadable,      // the file is missing or unreadable, a folder without a usable picture, or undecodable
    undescribable,   // the desktop names something that is not a local file
    needsLiveCapture, // a video wallpaper: only a capture can show it
};

struct DuziWallpaperPick {
    std::filesystem::path url;
    // When present the file holds two pictures side by side and only this half is shown: 0 the
    // left (light) one, 1 the right (dark) one.
    std::optional<int> half;
    DuziWallpaperTrust trust = DuziWallpaperTrust::exact;

    bool operator==(const DuziWallpaperPick&) const = default;
};

struct DuziWallpaperResolution {
    std::variant<DuziWallpaperPick, DuziWallpaperUnavailable> value;

    static DuziWallpaperResolution picked(DuziWallpaperPick pick) { return {std::move(pick)}; }
    static DuziWallpaperResolution unavailable(DuziWallpaperUnavailable reason) { return {reason}; }
    const DuziWallpaperPick* pick() const { return std::get_if<DuziWallpaperPick>(&value); }
    std::optional<DuziWallpaperUnavailable> reason() const
    {
        if (const auto* reason = std::get_if<DuziWallpaperUnavailable>(&value)) return *reason;
        return std::nullopt;
    }
    bool operator==(const DuziWallpaperResolution&) const = default;
};

// One screen as the resolver sees it.
struct DuziWallpaperDisplay {
    std::optional<std::string> output; // the RandR output name; none when the screen has none
    bool isPortrait = false;           // strictly taller than wide
    int pixelWidth = 0;                // its size in device pixels, for packages with one picture a size
    int pixelHeight = 0;
};

// Where to look.
struct DuziWallpaperEnvironment {
    DesktopWallpaperSettings* settings = nullptr; // the desktop's own settings; none: nothing is named
    bool systemIsDark = false;
};

} // namespace vorn
