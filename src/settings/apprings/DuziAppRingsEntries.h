#pragma once
// Which apps the App rings page lists, under which title and in which order: the apps with a ring of
// their own first, then (without a search) the known apps by kind of work and every other installed
// app, or (with a search) the other installed apps whose name or id holds the text. An app is listed
// once. Without a search the page regroups the entries into "In use", "Switched off" and the sections
// offered under "Add more apps". Pure functions of their inputs.

#include "model/DuziAppProfileSet.h"
#include "model/DuziInstalledApp.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziAppRingsEntry {
    DuziInstalledApp app;
    bool installed = true;
    bool unverified = false; // matched to a known app by an id prefix or by name only
    const std::string& id() const { return app.bundleID; }
    friend bool operator==(const DuziAppRingsEntry&, const DuziAppRingsEntry&) = default;
};

struct DuziAppRingsSection {
    std::string title;
    std::vector<DuziAppRingsEntry> apps;
    friend bool operator==(const DuziAppRingsSection&, const DuziAppRingsSection&) = default;
};

struct DuziAppRingsGroups {
    std::vector<DuziAppRingsEntry> inUse;
    std::vector<DuziAppRingsEntry> switchedOff;
    std::vector<DuziAppRingsSection> more; // the sections offered under "Add more apps"
};

struct DuziAppRingsSources {
    const DuziAppProfileSet& set;
    const std::vector<DuziInstalledApp>& catalogue;
    // Where the app with this id lives now; none when it is not installed.
    std::function<std::optional<std::string>(const std::string& bundleID)> locate;
    std::optional<std::string> ownBundleID; // never offered under "Other installed apps"
};

namespace duzi_app_rings {

inline constexpr std::string_view ownRingTitle = "With their own ring";
inline constexpr std::string_view installedHitsTitle = "Installed apps";
inline constexpr std::string_view otherAppsTitle = "Other installed apps";

// Empty text matches everything; otherwise the name, then the id, contains the text in any letter
// case.
bool matchesQuery(std::string_view bundleID, std::string_view name, std::string_view text);

// The sections for the search text (trimmed of spaces and tabs).
std::vector<DuziAppRingsSection> sections(const DuziAppRingsSources& sources, std::string_view query);

// The page without search text: "In use", "Switched off" and the rest by section.
DuziAppRingsGroups groupedEntries(const DuziAppRingsSources& sources);

// The symbol shown beside a section's title.
std::string sectionSymbol(std::string_view title);

} // namespace duzi_app_rings

} // namespace vorn
