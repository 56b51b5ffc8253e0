#pragma once
// The desktops' own wallpaper settings on Linux, one small reader per desktop: GNOME and Budgie,
// Cinnamon and MATE through GSettings, XFCE through xfconf, KDE Plasma's applets config, and for
// plain window managers the saved state of feh and nitrogen. The running desktop's reader goes
// first (XDG_CURRENT_DESKTOP), so a GNOME schema's default left installed on a KDE box does not win;
// the others follow in a fixed order.
// The config files are untrusted: each is read only up to 1 MiB (a longer one is ignored), and
// ~/.fehbg is parsed as words and quotes, never run nor expanded.

#include "platform/DesktopWallpaperSettings.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class LinuxDesktopWallpaperSettings final : public DesktopWallpaperSettings {
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // `currentDesktop` as XDG_CURRENT_DESKTOP has it (colon-separated names); either source may be
    // null (that desktop is then not asked).
    LinuxDesktopWallpaperSettings(std::filesystem::path home, std::string currentDesktop, GSettingsSource* gsettings,
                                  XfconfSource* xfconf);

    std::optional<DesktopWallpaperChoice> choice(const std::string& output, bool dark) override;

    // The readers in the order they are asked.
    std::vector<std::string> readerOrder() const;

    // The local file a setting names: a plain absolute path, or a file: URI (percent-decoded); none
    // for anything else.
    static std::optional<std::filesystem::path> localFile(const std::string& value);
    // The picture path of a ~/.fehbg text; none when its feh line names none.
    static std::optional<std::filesystem::path> fehPicture(const std::string& text);

private:
    std::optional<DesktopWallpaperChoice> ask(const std::string& reader, const std::string& output, bool dark);
    std::optional<DesktopWallpaperChoice> gsettingsChoice(const std::string& reader, const char* schema,
                                                          const char* key);
    std::optional<DesktopWallpaperChoice> xfceChoice(const std::string& output);
    std::optional<DesktopWallpaperChoice> kdeChoice();
    std::optional<DesktopWallpaperChoice> fehChoice();
    std::optional<DesktopWallpaperChoice> nitrogenChoice();

    std::filesystem::path home_;
    std::string currentDesktop_;
    GSettingsSource* gsettings_;
    XfconfSource* xfconf_;
};

} // namespace vorn
