#include "apprings/presets/DuziCategoryOf.h"

#include "apprings/presets/DuziCommandTables.h"
#include "model/DuziAppSuggestions.h"

#include <algorithm>

namespace vorn {

std::optional<DuziAppCategory> categoryOf(const std::string& bundleID, const DuziDesktopCategories& desktopCategories)
{
    if (const auto* known = DuziAppSuggestions::knownApp(bundleID)) return known->category;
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
    // A player lists its media in any order around "Player" ("AudioVideo;Player;", "Audio;Player;",
    // "AudioVideo;Video;Player;"); an editor of the same media says "AudioVideoEditing".
    const bool player = listed("Player") && !listed("AudioVideoEditing");
    for (const auto& category : categories) {
        if (oneOf(category, {"Office", "ProjectManagement", "WebBrowser", "FileManager", "WordProcessor", "Spreadsheet",
                             "Presentation", "Calendar", "ContactManagement"}))
            return DuziAppCategory::office;
        if (oneOf(category, {"Chat", "InstantMessaging", "IRCClient", "Email", "VideoConference", "Telephony"}))
            return DuziAppCategory::communication;
        if (oneOf(category, {"Graphics", "2DGraphics", "VectorGraphics", "RasterGraphics", "3DGraphics", "Photography"})
            || (category == "Video" && listed("AudioVideoEditing")))
            return DuziAppCategory::design;
        // Terminals are developers' tools here, as on the known-app list; their ring gets the terminal
        // defaults whatever their kind (isTerminalEmulator).
        if (oneOf(category, {"Development", "IDE", "RevisionControl", "Debugger", "GUIDesigner", "TerminalEmulator"}))
            return DuziAppCategory::development;
        if (oneOf(category, {"Sequencer", "Midi", "Mixer"}) || (category == "Audio" && listed("AudioVideoEditing")))
            return DuziAppCategory::production;
        if (player && oneOf(category, {"Audio", "Video", "AudioVideo", "Player", "Music"})) return DuziAppCategory::playback;
    }
    return std::nullopt;
}

bool isTerminalEmulator(const std::string& bundleID, const DuziDesktopCategories& desktopCategories)
{
    if (DuziCommandTables::isTerminalApp(bundleID)) return true;
    if (!desktopCategories) return false;
    const auto categories = desktopCategories(bundleID);
    return std::find(categories.begin(), categories.end(), "TerminalEmulator") != categories.end();
}

} // namespace vorn
