#include "apprings/presets/DuziCategoryOf.h"

#include "model/DuziAppSuggestions.h"

#include <algorithm>

namespace vorn {

std::optional<DuziAppCategory> categoryOf(const std::string& bundleID, const DuziDesktopCategories& desktopCategories)
{
    for (const auto& entry : DuziAppSuggestions::table()) {
        const bool exact = std::find(entry.bundleIDs.begin(), entry.bundleIDs.end(), bundleID) != entry.bundleIDs.end();
        const bool prefix = std::any_of(entry.bundleIDPrefixes.begin(), entry.bundleIDPrefixes.end(),
                                        [&](const std::string& start) { return bundleID.starts_with(start); });
        if (exact || prefix) return entry.category;
    }
    if (!desktopCategories) return std::nullopt;
    return categoryOfDesktopCategories(desktopCategories(bundleID));
}

std::optional<DuziAppCategory> categoryOfDesktopCategories(const std::vector<std::string>& categories)
{
    const auto listed = [&](std::string_view name) {
        return std::find(categories.begin(), categories.end(), name) != categories.end();
    };
    const auto oneOf = [](const std::string& name, std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const auto& category : categories) {
        if (oneOf(category, {"Office", "ProjectManagement", "WebBrowser", "FileManager", "TerminalEmulator"}))
            return DuziAppCategory::office;
        if (oneOf(category, {"Chat", "InstantMessaging", "IRCClient", "Email", "VideoConference"}))
            return DuziAppCategory::communication;
        if (oneOf(category, {"Graphics", "2DGraphics", "VectorGraphics", "RasterGraphics", "3DGraphics", "Photography"})
            || (category == "Video" && listed("AudioVideoEditing")))
            return DuziAppCategory::design;
        if (oneOf(category, {"Development", "IDE", "RevisionControl"})) return DuziAppCategory::development;
        if (oneOf(category, {"Sequencer", "Midi", "Mixer"}) || (category == "Audio" && listed("AudioVideoEditing")))
            return DuziAppCategory::production;
        if (category == "Audio" && listed("Player")) return DuziAppCategory::playback;
    }
    return std::nullopt;
}

} // namespace vorn
