#pragma once
// The well-known apps, grouped by kind of work, that the app rings page offers rings for at once, and
// the matching that finds which of them are installed. An app's identifiers are the desktop ids of its
// Linux packages (deb and Flatpak) and those it carries on other desktops, compared without regard to
// case: one is a sure match; a prefix or a name is an unverified one. The button planner reads the same
// table for an app's kind.

#include "model/DuziAppCategory.h"
#include "model/DuziInstalledApp.h"

#include <string>
#include <vector>

namespace vorn {

struct DuziAppSuggestion {
    std::string name;
    DuziAppCategory category = DuziAppCategory::office;
    std::vector<std::string> bundleIDs;        // whole ids, in any letter case
    std::vector<std::string> bundleIDPrefixes; // in any letter case
    std::vector<std::string> names;            // whole names, compared without case

    // The category's title, "/", the name.
    std::string id() const;
    friend bool operator==(const DuziAppSuggestion&, const DuziAppSuggestion&) = default;
};

namespace DuziAppSuggestions {

struct Found {
    DuziAppSuggestion suggestion;
    std::vector<DuziInstalledApp> apps;       // matched by an exact bundle identifier
    std::vector<DuziInstalledApp> unverified; // matched only by a prefix or a name
    friend bool operator==(const Found&, const Found&) = default;
};

struct FoundCategory {
    DuziAppCategory category = DuziAppCategory::office;
    std::vector<Found> items;
    friend bool operator==(const FoundCategory&, const FoundCategory&) = default;
};

// The known apps, in table order; made once.
const std::vector<DuziAppSuggestion>& table();

// The first entry holding this id, else the first with a prefix that starts it; none for an unknown app.
const DuziAppSuggestion* knownApp(const std::string& bundleID);

// The known apps among the installed ones, by category in their fixed order, entries in table order,
// apps in the order given. Categories without a match are left out.
std::vector<FoundCategory> found(const std::vector<DuziInstalledApp>& installed);

} // namespace DuziAppSuggestions

} // namespace vorn
