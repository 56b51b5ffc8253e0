#include "platform/linux/XdgDefaultApps.h"

#include "base/BoundedFileRead.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unistd.h>

namespace vorn {
namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        const std::string_view part = trimmed(text.substr(start, end - start));
        if (!part.empty()) parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

std::string lowercase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool contains(const std::vector<std::string>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The key/value lines of one group of a key file; localised keys ("Name[de]") are left out.
std::vector<std::pair<std::string, std::string>> groupLines(std::string_view text, std::string_view group)
{
    std::vector<std::pair<std::string, std::string>> lines;
    bool inGroup = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line.size() == group.size() + 2 && line.back() == ']' && line.substr(1, group.size()) == group;
            continue;
        }
        if (!inGroup) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty() || key.find('[') != std::string_view::npos) continue;
        lines.emplace_back(std::string(key), std::string(trimmed(line.substr(equals + 1))));
    }
    return lines;
}

std::optional<XdgDefaultApps::Entry> parseEntry(std::string_view text)
{
    if (text.find("[Desktop Entry]") == std::string_view::npos) return std::nullopt;
    XdgDefaultApps::Entry entry;
    std::set<std::string> seen; // the first of a repeated key counts
    for (const auto& [key, value] : groupLines(text, "Desktop Entry")) {
        if (!seen.insert(key).second) continue;
        if (key == "Type") entry.type = value;
        else if (key == "Name") entry.name = value;
        else if (key == "Exec") entry.exec = value;
        else if (key == "TryExec") entry.tryExec = value;
        else if (key == "Hidden") entry.hidden = value == "true";
        else if (key == "NoDisplay") entry.noDisplay = value == "true";
        else if (key == "OnlyShowIn") entry.onlyShowIn = split(value, ';');
        else if (key == "NotShowIn") entry.notShowIn = split(value, ';');
        else if (key == "MimeType") entry.mimeTypes = split(value, ';');
        else if (key == "Categories") entry.categories = split(value, ';');
    }
    return entry;
}

bool isExecutableFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

XdgDefaultApps::XdgDefaultApps(XdgFolders folders) : folders_(std::move(folders)) {}

void XdgDefaultApps::scan() const
{
    if (scanned_) return;
    scanned_ = true;
    std::vector<fs::path> roots;
    if (!folders_.dataHome.empty()) roots.push_back(folders_.dataHome / "applications");
    for (const auto& dir : folders_.dataDirs) roots.push_back(dir / "applications");
    for (const auto& root : roots) {
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        std::vector<std::pair<std::string, fs::path>> found;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it.depth() >= maxDepth) it.disable_recursion_pending();
            if (paths_.size() + found.size() >= maxEntries) break;
            const fs::path& path = it->path();
            if (path.extension() != ".desktop" || !it->is_regular_file(error)) continue;
            std::string id = fs::relative(path, root, error).string();
            if (error) break;
            id.resize(id.size() - std::string_view(".desktop").size());
            std::replace(id.begin(), id.end(), '/', '-');
            found.emplace_back(std::move(id), path);
        }
        std::sort(found.begin(), found.end());
        for (auto& [id, path] : found) {
            if (paths_.emplace(id, path).second) ids_.push_back(id);
        }
    }
}

const XdgDefaultApps::Entry* XdgDefaultApps::entry(const std::string& id) const
{
    scan();
    const auto path = paths_.find(id);
    if (path == paths_.end()) return nullptr;
    auto cached = entries_.find(id);
    if (cached == entries_.end()) {
        const auto text = readBoundedFile(path->second, maxFileBytes);
        cached = entries_.emplace(id, text ? parseEntry(*text) : std::nullopt).first;
    }
    return cached->second ? &*cached->second : nullptr;
}

bool XdgDefaultApps::usable(const Entry& entry) const
{
    if (entry.type != "Application" || entry.exec.empty() || entry.hidden || entry.noDisplay) return false;
    const auto shownHere = [&](const std::vector<std::string>& list) {
        return std::any_of(folders_.desktops.begin(), folders_.desktops.end(),
                           [&](const std::string& desktop) { return contains(list, desktop); });
    };
    if (!entry.onlyShowIn.empty() && !shownHere(entry.onlyShowIn)) return false;
    if (shownHere(entry.notShowIn)) return false;
    if (entry.tryExec.empty()) return true;
    if (entry.tryExec.front() == '/') return isExecutableFile(entry.tryExec);
    if (entry.tryExec.find('/') != std::string::npos) return false;
    return std::any_of(folders_.programFolders.begin(), folders_.programFolders.end(),
                       [&](const fs::path& folder) { return isExecutableFile(folder / entry.tryExec); });
}

std::optional<DesktopApp> XdgDefaultApps::usableApp(const std::string& id) const
{
    const Entry* found = entry(id);
    if (!found || !usable(*found)) return std::nullopt;
    return DesktopApp{paths_.at(id).string(), found->name.empty() ? id : found->name};
}

std::vector<fs::path> XdgDefaultApps::mimeappsLists() const
{
    std::vector<fs::path> folders;
    if (!folders_.configHome.empty()) folders.push_back(folders_.configHome);
    for (const auto& dir : folders_.configDirs) folders.push_back(dir);
    if (!folders_.dataHome.empty()) folders.push_back(folders_.dataHome / "applications");
    for (const auto& dir : folders_.dataDirs) folders.push_back(dir / "applications");
    std::vector<fs::path> lists;
    for (const auto& folder : folders) {
        for (const auto& desktop : folders_.desktops) lists.push_back(folder / (lowercase(desktop) + "-mimeapps.list"));
        lists.push_back(folder / "mimeapps.list");
    }
    return lists;
}

std::optional<DesktopApp> XdgDefaultApps::handlerFor(std::string_view mimeType) const
{
    const auto idsOf = [](const std::string& value) {
        std::vector<std::string> ids;
        for (auto& item : split(value, ';'))
            if (item.size() > 8 && item.ends_with(".desktop")) ids.push_back(item.substr(0, item.size() - 8));
        return ids;
    };
    std::vector<std::string> added;
    std::set<std::string> removed;
    for (const auto& list : mimeappsLists()) {
        const auto text = readBoundedFile(list, maxFileBytes);
        if (!text) continue;
        for (const auto& [key, value] : groupLines(*text, "Default Applications")) {
            if (key != mimeType) continue;
            for (const auto& id : idsOf(value))
                if (auto app = usableApp(id)) return app;
        }
        // An association removed by a list of higher precedence stays removed in the lists below it.
        for (const auto& [key, value] : groupLines(*text, "Added Associations"))
            if (key == mimeType)
                for (auto& id : idsOf(value))
                    if (!removed.contains(id)) added.push_back(id);
        for (const auto& [key, value] : groupLines(*text, "Removed Associations"))
            if (key == mimeType)
                for (auto& id : idsOf(value)) removed.insert(id);
    }
    for (const auto& id : added)
        if (auto app = usableApp(id)) return app;
    scan();
    for (const auto& id : ids_) {
        if (removed.contains(id)) continue;
        const Entry* found = entry(id);
        if (found && contains(found->mimeTypes, mimeType))
            if (auto app = usableApp(id)) return app;
    }
    return std::nullopt;
}

std::optional<DesktopApp> XdgDefaultApps::firstInCategories(const std::vector<std::string>& categories) const
{
    scan();
    for (const auto& id : ids_) {
        const Entry* found = entry(id);
        if (!found) continue;
        const bool inAll = std::all_of(categories.begin(), categories.end(),
                                       [&](const std::string& category) { return contains(found->categories, category); });
        if (inAll)
            if (auto app = usableApp(id)) return app;
    }
    return std::nullopt;
}

std::optional<DesktopApp> XdgDefaultApps::firstInstalled(const std::vector<std::string>& ids) const
{
    for (const auto& id : ids)
        if (auto app = usableApp(id)) return app;
    return std::nullopt;
}

std::optional<DesktopApp> XdgDefaultApps::defaultApp(AppPurpose purpose) const
{
    switch (purpose) {
    case AppPurpose::webBrowser: return handlerFor("x-scheme-handler/https");
    case AppPurpose::fileManager: return handlerFor("inode/directory");
    case AppPurpose::settings:
        if (auto app = firstInCategories({"Settings", "DesktopSettings"})) return app;
        return firstInstalled({"gnome-control-center", "org.gnome.Settings", "systemsettings",
                               "kdesystemsettings", "xfce4-settings-manager", "cinnamon-settings",
                               "mate-control-center", "lxqt-config"});
    case AppPurpose::mail: return handlerFor("x-scheme-handler/mailto");
    case AppPurpose::chat: return firstInCategories({"InstantMessaging"});
    case AppPurpose::calendar: return handlerFor("text/calendar");
    case AppPurpose::notes: return handlerFor("text/plain");
    case AppPurpose::photos: return handlerFor("image/jpeg");
    }
    return std::nullopt;
}

} // namespace vorn
