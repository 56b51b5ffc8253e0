/*
 * Finds the custom actions that file managers keep in the given folders and works out how to start
 * one. fileManagerActions picks a reader for each folder by the end of its path; the readers
 * append to one list, which is then cleared of repeated names and sorted. A chosen action goes to
 * fileManagerRun, which fills the input into its command and returns a program, arguments,
 * variables and working folder without starting anything. No state is kept between calls, so each
 * lookup reads the folders again.
 */
#include "actions/DuziFileManagerActions.h"

#include "actions/DuziSubstitution.h"
#include "platform/DesktopEntry.h"

#include <pugixml.hpp>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn::DuziActionEngine {

namespace {

constexpr std::size_t mostEntries = 2000;
constexpr std::size_t largestDefinition = 256 * 1024;

// Trailing slashes are dropped first, so "/home/u/.config/Thunar/" still ends with "Thunar".
bool endsWithFolder(std::string_view folder, std::string_view tail)
{
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder.ends_with(tail);
}

// stat follows links, so a link to a script counts. The regular-file test is needed because
// folders usually carry execute permission too and would pass access alone.
bool isRunnableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// None for anything but a regular file, so a pipe of that name is not opened and waited on, and
// none above 262144 bytes. A file that cannot be opened gives empty text instead, in which the
// readers find no action.
std::optional<std::string> smallFile(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(largestDefinition))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The groups of a key file: group name to its keys (the first value of a key wins).
std::map<std::string, std::map<std::string, std::string>> keyFileGroups(std::string_view text)
{
    std::map<std::string, std::map<std::string, std::string>> groups;
    std::string group;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || group.empty()) continue;
        std::string key(line.substr(0, eq));
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::string_view value = line.substr(eq + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // emplace leaves an existing key alone, which is what makes the first value win. A
        // translated key such as "Name[de]" is a key of its own, so it does not replace "Name".
        groups[group].emplace(std::move(key), DesktopEntry::unescapedValue(value));
    }
    return groups;
}

// Empty items vanish, so "a;;b;" gives "a" and "b".
std::vector<std::string> listOf(const std::string& value)
{
    std::vector<std::string> items;
    std::string item;
    for (char c : value) {
        if (c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

// The file name becomes the action's name. Subfolders are not searched, as isRunnableFile turns
// them away.
void addScripts(const std::string& folder, std::vector<DuziFileManagerAction>& list)
{
    for (const std::string& name : folderEntries(folder, mostEntries))
        if (isRunnableFile(folder + "/" + name))
            list.push_back({DuziFileManagerAction::Kind::nautilusScript, name, folder + "/" + name, {}, true});
}

void addNemoActions(const std::string& folder, std::vector<DuziFileManagerAction>& list)
{
    for (const std::string& file : folderEntries(folder, mostEntries)) {
        if (!file.ends_with(".nemo_action")) continue;
        const auto text = smallFile(folder + "/" + file);
        if (!text) continue;
        auto groups = keyFileGroups(*text);
        // Indexing creates an empty group when the file has none, and the missing keys then skip
        // the file below.
        const auto& action = groups["Nemo Action"];
        const auto name = action.find("Name");
        const auto exec = action.find("Exec");
        if (name == action.end() || exec == action.end() || name->second.empty()) continue;
        if (const auto active = action.find("Active"); active != action.end() && active->second == "false") continue;
        const auto selection = action.find("Selection");
        // Without a Selection key the action is taken to need items; only "none" or "None" lets it
        // run without input.
        const bool takesItems = selection == action.end() || (selection->second != "none" && selection->second != "None");
        std::string name_ = name->second;
        if (name_.size() > 1 && name_.front() == '_') name_.erase(0, 1); // Nemo's translatable mark
        list.push_back({DuziFileManagerAction::Kind::nemoAction, name_, folder + "/" + file, exec->second, takesItems});
    }
}

void addServiceMenus(const std::string& folder, std::vector<DuziFileManagerAction>& list)
{
    for (const std::string& file : folderEntries(folder, mostEntries)) {
        if (!file.ends_with(".desktop")) continue;
        const auto text = smallFile(folder + "/" + file);
        if (!text) continue;
        auto groups = keyFileGroups(*text);
        // listOf returns its own copy, so groups may gain entries inside the loop. An id whose
        // group is missing gets an empty one, whose empty name and command skip it.
        for (const std::string& id : listOf(groups["Desktop Entry"]["Actions"])) {
            auto& action = groups["Desktop Action " + id];
            const std::string& name = action["Name"];
            const std::string& exec = action["Exec"];
            if (name.empty() || exec.empty()) continue;
            list.push_back({DuziFileManagerAction::Kind::serviceMenu, name, folder + "/" + file, exec, true});
        }
    }
}

void addThunarActions(const std::string& folder, std::vector<DuziFileManagerAction>& list)
{
    const std::string path = folder + "/uca.xml";
    const auto text = smallFile(path);
    if (!text) return;
    pugi::xml_document document;
    if (!document.load_buffer(text->data(), text->size())) return;
    // A document without an "actions" element gives an empty node and the loop does nothing.
    // child_value likewise gives empty text for a missing tag, which the check below drops.
    for (const pugi::xml_node action : document.child("actions").children("action")) {
        const std::string name = action.child_value("name");
        const std::string command = action.child_value("command");
        if (name.empty() || command.empty()) continue;
        list.push_back({DuziFileManagerAction::Kind::thunarAction, name, path, command, true});
    }
}

// The ranges are spelled out in ASCII, so the locale has no say and bytes of 128 and above are
// percent-encoded by fileURI.
bool isUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~' || c == '/';
}

// The parent of "/a" is "/", and a bare name gives "." rather than an empty path.
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::vector<std::string> folderEntries(const std::string& folder, std::size_t limit)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory) return names;
    while (const dirent* entry = readdir(directory)) {
        // The limit counts the names kept, before sorting, so in a larger folder the order readdir
        // gives decides which ones stay.
        if (names.size() >= limit) break;
        const std::string name = entry->d_name;
        if (name.front() != '.') names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> fileManagerActionFolders(std::string_view home)
{
    const std::string h(home);
    return {h + "/.local/share/nautilus/scripts", h + "/.local/share/nemo/actions", h + "/.local/share/kio/servicemenus",
            h + "/.config/Thunar"};
}

std::vector<DuziFileManagerAction> fileManagerActions(const std::vector<std::string>& folders)
{
    std::vector<DuziFileManagerAction> list;
    for (const std::string& folder : folders) {
        if (endsWithFolder(folder, "nautilus/scripts")) addScripts(folder, list);
        else if (endsWithFolder(folder, "nemo/actions")) addNemoActions(folder, list);
        else if (endsWithFolder(folder, "kio/servicemenus")) addServiceMenus(folder, list);
        else if (endsWithFolder(folder, "Thunar")) addThunarActions(folder, list);
    }
    // A name the run slot stores must find one action: the first folder's wins, and one with a "/"
    // (which the run slot refuses) is left out.
    std::vector<DuziFileManagerAction> unique;
    // The list still follows the order of folders, and within a folder that of the sorted file
    // names, so sorting by action name has to wait until the repeats are gone.
    for (auto& action : list)
        if (action.name.find('/') == std::string::npos
            && std::none_of(unique.begin(), unique.end(), [&](const auto& seen) { return seen.name == action.name; }))
            unique.push_back(std::move(action));
    std::stable_sort(unique.begin(), unique.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return unique;
}

std::optional<DuziFileManagerAction> fileManagerAction(std::string_view name, const std::vector<std::string>& folders)
{
    for (auto& action : fileManagerActions(folders))
        if (action.name == name) return action;
    return std::nullopt;
}

std::string actionFolderToShow(const std::vector<std::string>& folders, std::string_view currentDesktop)
{
    for (const std::string& folder : folders) {
        struct stat info {};
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
    }
    // Reached only when none of the folders exists. The desktop variable may hold several names,
    // as in "ubuntu:GNOME", hence the search within it; that example matches no entry and falls to
    // the first folder.
    const std::pair<std::string_view, std::string_view> desktops[] = {
        {"KDE", "kio/servicemenus"}, {"X-Cinnamon", "nemo/actions"}, {"XFCE", "Thunar"}};
    for (const auto& [desktop, tail] : desktops)
        if (currentDesktop.find(desktop) != std::string_view::npos)
            for (const std::string& folder : folders)
                if (endsWithFolder(folder, tail)) return folder;
    return folders.empty() ? std::string() : folders.front();
}

std::string fileURI(std::string_view path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned bytes keep c >> 4 within 0 to 15; a plain char may be negative and would index
    // outside hex. A space, 0x20, becomes "%20".
    for (unsigned char c : path) {
        if (isUnreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Reads character by character, with inWord telling whether a word has begun and quoted whether
// quotes are open. With file "/x y", the line foo --in=%f "a b" gives three words: foo, --in=/x y
// and a b. The space in the path does not split, because the value is appended to the word and not
// read again. None for an unclosed quote or a line without words.
std::optional<std::vector<std::string>> execWords(std::string_view exec, std::string_view file, std::string_view folder)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            // A closing quote does not end the word: a"b c"d is the single word ab cd.
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // Field codes stand outside quotes; each becomes its value, never parsed again.
            switch (exec[++i]) {
            case 'f': case 'F': word += file; break;
            case 'u': case 'U': word += file.empty() ? std::string() : fileURI(file); break;
            case 'P': case 'p': case 'd': case 'D': word += folder; break;
            case '%': word += '%'; break;
            default: break; // icons, names and the deprecated codes mean nothing here
            }
        } else {
            word += c;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(std::move(word));
    // A code that filled nothing (no file) leaves no empty word behind.
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    // fileManagerRun takes the first word as the program, so an empty list must not be returned.
    if (words.empty()) return std::nullopt;
    return words;
}

std::optional<DuziFileManagerRun> fileManagerRun(const DuziFileManagerAction& action, const std::optional<std::string>& input,
                                                 std::string_view folder)
{
    const std::string item = input.value_or(std::string());
    // A given folder wins, then the input's parent; with neither, the working folder stays empty.
    // Input "/a/b.txt" alone gives "/a".
    const std::string here = !folder.empty() ? std::string(folder) : item.empty() ? std::string() : parentOf(item);
    DuziFileManagerRun run;
    run.workingDirectory = here;
    switch (action.kind) {
    case DuziFileManagerAction::Kind::nautilusScript:
        run.executable = action.definition;
        if (input) run.arguments = {item};
        // The selected path and its URI each end in a line break, as Nautilus lists one a line;
        // the current URI has none.
        run.variables = {{"NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", item.empty() ? std::string() : item + "\n"},
                         {"NAUTILUS_SCRIPT_SELECTED_URIS", item.empty() ? std::string() : fileURI(item) + "\n"},
                         {"NAUTILUS_SCRIPT_CURRENT_URI", here.empty() ? std::string() : fileURI(here)}};
        return run;
    case DuziFileManagerAction::Kind::nemoAction:
    case DuziFileManagerAction::Kind::serviceMenu: {
        std::string exec = action.command;
        // Nemo writes a script of the action's own folder as <script ...>.
        const bool local = action.kind == DuziFileManagerAction::Kind::nemoAction && exec.size() > 1
            && exec.front() == '<' && exec.back() == '>';
        if (local) exec = exec.substr(1, exec.size() - 2);
        auto words = execWords(exec, item, here);
        if (!words) return std::nullopt;
        // The command "<run.sh %F>" defined in "/a/x.nemo_action" becomes the program "/a/run.sh",
        // with the filled-in words after it as arguments. Without the brackets the first word
        // stands as written.
        run.executable = local ? parentOf(action.definition) + "/" + words->front() : words->front();
        run.arguments.assign(words->begin() + 1, words->end());
        return run;
    }
    case DuziFileManagerAction::Kind::thunarAction: {
        std::string command;
        const std::string& text = action.command;
        // Codes become shell-quoted text, as /bin/sh parses the result and a space in a path would
        // otherwise split it. For "/a/b c.txt", %f stands for the whole path and %n for "b c.txt",
        // while %d gives the working folder chosen above. A "%" at the very end is kept.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%' || i + 1 == text.size()) {
                command += text[i];
                continue;
            }
            const std::size_t slash = item.rfind('/');
            const std::string base = slash == std::string::npos ? item : item.substr(slash + 1);
            switch (text[++i]) {
            case 'f': case 'F': command += item.empty() ? std::string() : shellQuoted(item); break;
            case 'u': case 'U': command += item.empty() ? std::string() : shellQuoted(fileURI(item)); break;
            case 'n': case 'N': command += item.empty() ? std::string() : shellQuoted(base); break;
            case 'd': case 'D': command += shellQuoted(here); break;
            default: command += '%'; command += text[i]; break; // not a code: the text as written
            }
        }
        run.executable = "/bin/sh";
        run.arguments = {"-c", command};
        return run;
    }
    }
    return std::nullopt;
}

} // namespace vorn::DuziActionEngine
