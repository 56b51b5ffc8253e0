#pragma once
// The installed apps as desktop entries: an app is an application entry that is shown (neither Hidden
// nor NoDisplay), identified by its desktop-file id (the file name without ".desktop", with the
// subfolders below the applications folder joined by "-") and named by its Name in the messages
// locale. Entries come from other packages: each is read only up to the entry's size bound, and a
// walk is bounded in depth and in the number of folder entries it looks at.

#include "model/DuziAppAssignment.h"
#include "model/DuziInstalledApp.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The installed app of a desktop file; none unless the name ends in ".desktop" (exactly) and the file
// is a shown application entry. The id defaults to the file name without ".desktop".
std::optional<DuziInstalledApp> fromBundle(const std::string& path, std::optional<std::string> id = std::nullopt,
                                           std::string_view locale = {});

struct DuziAppFolderWalk {
    static constexpr int deepest = 3;           // a root is depth 1
    static constexpr std::size_t mostEntries = 50000; // folder entries looked at per walk

    // Calls `found` with each ".desktop" path (in name order within a folder) and its desktop-file id,
    // root by root; names starting with "." are skipped and ".desktop" files are never walked into.
    static void walk(const std::vector<std::filesystem::path>& roots,
                     const std::function<void(const std::string& path, const std::string& id)>& found);
};

// The apps of the roots, the first of each id kept, sorted by name.
std::vector<DuziInstalledApp> scanInstalledApps(const std::vector<std::filesystem::path>& roots, std::string_view locale);

// Where the assigned app lives now: the stored path when a file is there, else the desktop file with
// the app's id, else the stored path or "".
std::string currentPath(const DuziAppAssignment& assignment,
                        const std::function<std::optional<std::string>(const std::string& id)>& desktopFileOf);

} // namespace vorn
