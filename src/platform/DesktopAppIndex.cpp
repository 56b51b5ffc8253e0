#include "platform/DesktopAppIndex.h"

#include "base/BoundedFileRead.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace vorn {
namespace fs = std::filesystem;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<fs::path> DesktopAppIndex::standardFolders()
{
    const XdgFolders xdg = XdgFolders::fromEnvironment();
    std::vector<fs::path> folders;
    if (!xdg.dataHome.empty()) folders.push_back(xdg.dataHome / "applications");
    for (const auto& dir : xdg.dataDirs) folders.push_back(dir / "applications");
    return folders;
}

DesktopAppIndex::DesktopAppIndex(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

std::optional<std::string> DesktopAppIndex::readApplicationEntry(std::string_view text)
{
    bool inMainGroup = false;
    bool isApplication = false;
    bool hidden = false;
    std::string wmClass;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "Type") isApplication = value == "Application";
        else if (key == "Hidden") hidden = value == "true";
        else if (key == "StartupWMClass") wmClass = std::string(value.substr(0, 256));
    }
    if (!isApplication || hidden) return std::nullopt;
    return wmClass;
}

void DesktopAppIndex::refresh()
{
    entries_.clear();
    scanned_ = true;
    std::unordered_set<std::string> known; // ids seen so far, hidden ones included
    for (const auto& folder : folders_) scanFolder(folder, known);
}

void DesktopAppIndex::scanFolder(const fs::path& folder, std::unordered_set<std::string>& known)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) return;
    std::vector<std::pair<std::string, fs::path>> found;
    std::size_t visited = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error || ++visited > maxEntries) break;
        if (it.depth() >= maxDepth) it.disable_recursion_pending();
        const fs::path& path = it->path();
        if (path.extension() != ".desktop" || !it->is_regular_file(error)) continue;
        std::string id = fs::relative(path, folder, error).replace_extension().generic_string();
        if (error || id.empty()) continue;
        std::replace(id.begin(), id.end(), '/', '-');
        found.emplace_back(std::move(id), path);
    }
    // Directory order is arbitrary; sorting makes the choice between equal matches repeatable.
    std::sort(found.begin(), found.end());
    for (const auto& [id, path] : found) {
        if (entries_.size() >= maxEntries) return;
        if (known.count(id)) continue;
        const auto text = readBoundedFile(path, maxFileBytes);
        if (!text) continue;
        const auto wmClass = readApplicationEntry(*text);
        // A hidden entry of a folder with precedence still hides the id in the folders after it.
        known.insert(id);
        if (wmClass) entries_.push_back({id, *wmClass, path.string()});
    }
}

const std::vector<DesktopAppIndex::Entry>& DesktopAppIndex::entries()
{
    if (!scanned_) refresh();
    return entries_;
}

std::optional<std::string> DesktopAppIndex::pathOf(std::string_view id)
{
    for (const auto& entry : entries())
        if (entry.id == id) return entry.path;
    return std::nullopt;
}

std::optional<std::string> DesktopAppIndex::match(const WindowNames& names)
{
    const auto& all = entries();
    auto firstWhere = [&](auto&& predicate) -> std::optional<std::string> {
        for (const auto& entry : all) {
            if (predicate(entry)) return entry.id;
        }
        return std::nullopt;
    };
    auto namesWindow = [&](std::string_view candidate) {
        if (candidate.empty()) return false;
        return equalsIgnoringCase(candidate, names.wmClassClass) || equalsIgnoringCase(candidate, names.wmClassInstance);
    };
    if (!names.gtkApplicationID.empty()) {
        if (auto id = firstWhere([&](const Entry& e) { return equalsIgnoringCase(e.id, names.gtkApplicationID); }))
            return id;
    }
    if (auto id = firstWhere([&](const Entry& e) { return namesWindow(e.startupWMClass); })) return id;
    if (auto id = firstWhere([&](const Entry& e) { return namesWindow(e.id); })) return id;
    return firstWhere([&](const Entry& e) {
        const std::size_t dot = e.id.rfind('.');
        return dot != std::string::npos && namesWindow(std::string_view(e.id).substr(dot + 1));
    });
}

} // namespace vorn
