/*
 * Builds one line of text from the facts that decide a screen's desktop picture, so that a plain
 * string comparison reveals a change. It asks the settings for the current choice, reads file
 * facts for the named, the settings and the picked file, and writes the times through one number
 * format so that equal times give equal text.
 */
#include "settings/wallpaper/DuziWallpaperStamp.h"

#include "platform/DesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperFileFacts.h"

#include <array>
#include <charconv>

namespace vorn {

std::string DuziWallpaperStamp::time(double seconds)
{
    std::array<char, 400> buffer{}; // room for the largest double written out
    // Fixed notation, but still the shortest that reads back the same.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the text is bounded by the returned end.
    std::string text(buffer.data(), result.ptr);
    if (result.ec != std::errc{}) return "0.0";
    // A whole number such as 3 comes out as "3" and becomes "3.0", while 1.5 stays "1.5".
    if (text.find_first_of(".n") == std::string::npos) text += ".0"; // "n": inf and nan keep their words
    return text;
}

std::optional<std::string> DuziWallpaperStamp::make(const std::optional<DuziWallpaperDisplay>& display,
                                                    const DuziWallpaperEnvironment& environment,
                                                    const std::optional<std::filesystem::path>& picked)
{
    if (!display) return std::nullopt;
    std::optional<DesktopWallpaperChoice> choice;
    if (environment.settings) choice = environment.settings->choice(display->output.value_or(""), environment.systemIsDark);
    const std::optional<std::filesystem::path> reported = choice ? choice->file : std::nullopt;
    const double reportedTime = reported ? DuziWallpaperFileFacts::of(*reported).modified : 0;
    const double storeTime = choice ? DuziWallpaperFileFacts::of(choice->settingsFile).modified : 0;
    const DuziWallpaperFileFacts pickedFacts = picked ? DuziWallpaperFileFacts::of(*picked) : DuziWallpaperFileFacts{};
    // The field order is fixed, with "0" for a screen without an output name and "-" for no named
    // file. An example is "DP-1|/p/a.png|20.0|10.5|false|20.0/300".
    return display->output.value_or("0") + "|" + (reported ? reported->string() : std::string("-")) + "|" +
           time(reportedTime) + "|" + time(storeTime) + "|" + (environment.systemIsDark ? "true" : "false") + "|" +
           time(pickedFacts.modified) + "/" + std::to_string(pickedFacts.size);
}

} // namespace vorn
