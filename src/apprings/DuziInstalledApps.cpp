/*
 * Finds the installed apps by walking the application folders and reading each desktop entry met
 * there. A walk hands every path and its id to a callback; the scan claims the id first and only
 * then reads the entry through fromBundle, so the order of the roots decides which entry wins. The
 * result is sorted by name at the end. A separate lookup finds where an already assigned app lives
 * now, trying its stored path before its id.
 */
#include "apprings/DuziInstalledApps.h"

#include "apprings/DuziAppNameOrder.h"
#include "platform/DesktopEntry.h"

#include <algorithm>
#include <unordered_set>

namespace vorn {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view suffix = ".desktop";

// The strict size test keeps a file named just ".desktop" out, so cutting the suffix off always
// leaves at least one character.
bool endsWithSuffix(std::string_view name) { return name.size() > suffix.size() && name.ends_with(suffix); }

// The budget is one counter passed by reference through all roots and subfolders, so a huge early
// folder leaves less for the later ones. When it reaches 0, names already gathered are still
// handled.
void walkFolder(const fs::path& folder, int depth, const std::string& idPrefix, std::size_t& budget,
                const std::function<void(const std::string&, const std::string&)>& found)
{
    if (depth > DuziAppFolderWalk::deepest) return;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) return;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error || budget == 0) break;
        --budget;
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the walk, and so which of two equal ids comes
    // first, repeatable.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        if (name.empty() || name.front() == '.') continue;
        const fs::path full = folder / name;
        if (endsWithSuffix(name)) {
            found(full.string(), idPrefix + name.substr(0, name.size() - suffix.size()));
            continue;
        }
        // For example, "tools/edit.desktop" below a root gets the id "tools-edit". A root is depth
        // 1, so folders two levels below it are still read and the next level returns at once.
        if (fs::is_directory(full, error)) walkFolder(full, depth + 1, idPrefix + name + "-", budget, found);
    }
}

} // namespace

std::optional<DuziInstalledApp> fromBundle(const std::string& path, std::optional<std::string> id, std::string_view locale)
{
    const std::string fileName = fs::path(path).filename().string();
    if (!endsWithSuffix(fileName)) return std::nullopt;
    const auto entry = DesktopEntry::read(path);
    if (!entry || entry->type != "Application" || entry->hidden || entry->noDisplay) return std::nullopt;
    std::string bundleID = id.value_or(fileName.substr(0, fileName.size() - suffix.size()));
    if (bundleID.empty()) return std::nullopt;
    std::string name = entry->localizedName(locale);
    if (name.empty()) name = fileName.substr(0, fileName.size() - suffix.size());
    return DuziInstalledApp{std::move(bundleID), std::move(name), path};
}

void DuziAppFolderWalk::walk(const std::vector<fs::path>& roots,
                             const std::function<void(const std::string&, const std::string&)>& found)
{
    std::size_t budget = mostEntries;
    for (const auto& root : roots) walkFolder(root, 1, {}, budget, found);
}

std::vector<DuziInstalledApp> scanInstalledApps(const std::vector<fs::path>& roots, std::string_view locale)
{
    std::vector<DuziInstalledApp> apps;
    std::unordered_set<std::string> ids;
    DuziAppFolderWalk::walk(roots, [&](const std::string& path, const std::string& id) {
        // As in the desktop's menu, an entry of a folder with precedence hides the id in the folders
        // after it, also when it is Hidden or NoDisplay: that is how a user hides an installed app.
        if (!ids.insert(id).second) return;
        // The id is passed on because fromBundle sees only the file name and would lose the
        // subfolder prefix.
        if (auto app = fromBundle(path, id, locale)) apps.push_back(std::move(*app));
    });
    std::stable_sort(apps.begin(), apps.end(),
                     [](const DuziInstalledApp& a, const DuziInstalledApp& b) { return appNameLess(a.name, b.name); });
    return apps;
}

std::string currentPath(const DuziAppAssignment& assignment,
                        const std::function<std::optional<std::string>(const std::string& id)>& desktopFileOf)
{
    std::error_code error;
    // The error-code overload does not throw; a path that cannot be checked counts as absent and
    // the lookup by id follows.
    if (assignment.path && !assignment.path->empty() && fs::exists(*assignment.path, error)) return *assignment.path;
    if (desktopFileOf)
        if (auto found = desktopFileOf(assignment.bundleID)) return *found;
    return assignment.path.value_or(std::string());
}

} // namespace vorn
