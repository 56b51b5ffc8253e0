#include "platform/linux/DesktopWallpaperSettings.h"
#include "base/HexDigit.h"

#include "base/BoundedFileRead.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace vorn {

namespace {

const std::vector<std::string> kReaders = {"gnome", "cinnamon", "mate", "xfce", "kde", "feh", "nitrogen"};

std::string loweredSetting(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The whole file when it is a regular file of at most the limit; none when it is missing, unreadable,
// longer, or something else (a FIFO there would block the caller).
std::optional<std::string> readSettingsFile(const std::filesystem::path& path)
{
    return readBoundedFile(path, LinuxDesktopWallpaperSettings::kMaxFileBytes);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

DesktopWallpaperChoice choiceOf(std::string desktop, const std::string& value, std::filesystem::path settingsFile)
{
    return {std::move(desktop), LinuxDesktopWallpaperSettings::localFile(value), std::move(settingsFile)};
}

} // namespace

LinuxDesktopWallpaperSettings::LinuxDesktopWallpaperSettings(std::filesystem::path home, std::string currentDesktop,
                                                             GSettingsSource* gsettings, XfconfSource* xfconf)
    : home_(std::move(home)), currentDesktop_(std::move(currentDesktop)), gsettings_(gsettings), xfconf_(xfconf)
{
}

std::vector<std::string> LinuxDesktopWallpaperSettings::readerOrder() const
{
    static const std::map<std::string, std::string> kDesktops = {
        {"gnome", "gnome"}, {"budgie", "gnome"},       {"unity", "gnome"}, {"x-cinnamon", "cinnamon"},
        {"cinnamon", "cinnamon"}, {"mate", "mate"}, {"xfce", "xfce"},   {"kde", "kde"},
    };
    std::vector<std::string> order = kReaders;
    std::istringstream names(currentDesktop_);
    for (std::string name; std::getline(names, name, ':');) {
        const auto found = kDesktops.find(loweredSetting(trim(name)));
        if (found == kDesktops.end()) continue;
        std::erase(order, found->second);
        order.insert(order.begin(), found->second);
        break;
    }
    return order;
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::choice(const std::string& output, bool dark)
{
    for (const std::string& reader : readerOrder())
        if (auto answer = ask(reader, output, dark)) return answer;
    return std::nullopt;
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::ask(const std::string& reader,
                                                                         const std::string& output, bool dark)
{
    if (reader == "gnome") {
        if (dark)
            if (auto answer = gsettingsChoice(reader, "org.gnome.desktop.background", "picture-uri-dark"))
                return answer;
        return gsettingsChoice(reader, "org.gnome.desktop.background", "picture-uri");
    }
    if (reader == "cinnamon") return gsettingsChoice(reader, "org.cinnamon.desktop.background", "picture-uri");
    if (reader == "mate") return gsettingsChoice(reader, "org.mate.background", "picture-filename");
    if (reader == "xfce") return xfceChoice(output);
    if (reader == "kde") return kdeChoice();
    if (reader == "feh") return fehChoice();
    if (reader == "nitrogen") return nitrogenChoice();
    return std::nullopt;
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::gsettingsChoice(const std::string& reader,
                                                                                     const char* schema,
                                                                                     const char* key)
{
    if (!gsettings_) return std::nullopt;
    const auto value = gsettings_->string(schema, key);
    if (!value || trim(*value).empty()) return std::nullopt;
    return choiceOf(reader, trim(*value), home_ / ".config" / "dconf" / "user");
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::xfceChoice(const std::string& output)
{
    if (!xfconf_) return std::nullopt;
    const auto properties = xfconf_->properties("xfce4-desktop", "/backdrop");
    if (!properties) return std::nullopt;
    // /backdrop/screen0/monitor<output>/workspace<n>/last-image: this monitor's first workspace,
    // else any of its workspaces, else the first monitor's (maps iterate in name order).
    const std::string monitor = "/monitor" + output + "/";
    const std::string* best = nullptr;
    int bestRank = 3;
    for (const auto& [path, value] : *properties) {
        if (!path.ends_with("/last-image") || trim(value).empty()) continue;
        int rank = 2;
        if (!output.empty() && path.find(monitor) != std::string::npos)
            rank = path.find(monitor + "workspace0/") != std::string::npos ? 0 : 1;
        if (rank < bestRank) {
            bestRank = rank;
            best = &value;
        }
    }
    if (!best) return std::nullopt;
    return choiceOf("xfce", trim(*best),
                    home_ / ".config" / "xfce4" / "xfconf" / "xfce-perchannel-xml" / "xfce4-desktop.xml");
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::kdeChoice()
{
    const auto file = home_ / ".config" / "plasma-org.kde.plasma.desktop-appletsrc";
    const auto text = readSettingsFile(file);
    if (!text) return std::nullopt;
    // Groups such as [Containments][7][Wallpaper][org.kde.image][General] hold Image=; the
    // containment's own group [Containments][7] names its wallpaper plugin.
    std::string group;
    std::map<std::string, std::string> plugins;
    std::vector<std::pair<std::string, std::string>> images; // containment, image, in file order
    for (const std::string& raw : linesOf(*text)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[') {
            group = line;
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || !group.starts_with("[Containments][")) continue;
        const auto close = group.find(']', 15);
        if (close == std::string::npos) continue;
        const std::string id = group.substr(15, close - 15);
        const std::string rest = group.substr(close + 1);
        const std::string key = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
        if (rest.empty() && key == "wallpaperplugin") plugins[id] = value;
        if (rest == "[Wallpaper][org.kde.image][General]" && key == "Image" && !value.empty())
            images.emplace_back(id, value);
    }
    for (const auto& [id, image] : images) {
        const auto plugin = plugins.find(id);
        if (plugin != plugins.end() && plugin->second != "org.kde.image") continue;
        return choiceOf("kde", image, file);
    }
    return std::nullopt;
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::fehChoice()
{
    const auto file = home_ / ".fehbg";
    const auto text = readSettingsFile(file);
    if (!text) return std::nullopt;
    const auto picture = fehPicture(*text);
    if (!picture) return std::nullopt;
    return DesktopWallpaperChoice{"feh", picture, file};
}

std::optional<DesktopWallpaperChoice> LinuxDesktopWallpaperSettings::nitrogenChoice()
{
    const auto file = home_ / ".config" / "nitrogen" / "bg-saved.cfg";
    const auto text = readSettingsFile(file);
    if (!text) return std::nullopt;
    for (const std::string& raw : linesOf(*text)) {
        const std::string line = trim(raw);
        if (!line.starts_with("file=")) continue;
        const std::string value = trim(line.substr(5));
        if (!value.empty()) return choiceOf("nitrogen", value, file);
    }
    return std::nullopt;
}

namespace {

// A normal path without a trailing slash (a folder named with one is the same folder).
std::filesystem::path cleanPath(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return std::filesystem::path(path).lexically_normal();
}

} // namespace

std::optional<std::filesystem::path> LinuxDesktopWallpaperSettings::localFile(const std::string& value)
{
    if (value.starts_with("/")) return cleanPath(value);
    std::string rest;
    if (value.starts_with("file:///")) rest = value.substr(7);
    else if (value.starts_with("file://localhost/")) rest = value.substr(16);
    else return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            if (i + 2 >= rest.size()) return std::nullopt;
            const int high = hexDigitValue(rest[i + 1]), low = hexDigitValue(rest[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            const char decoded = static_cast<char>(high * 16 + low);
            if (decoded == '\0') return std::nullopt;
            path += decoded;
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            break;
        } else {
            path += rest[i];
        }
    }
    return cleanPath(path);
}

std::optional<std::filesystem::path> LinuxDesktopWallpaperSettings::fehPicture(const std::string& text)
{
    for (const std::string& raw : linesOf(text)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Words as a shell would split them with quotes and backslashes only; anything that needs a
        // shell to mean something ($, backquotes) makes the line unusable.
        std::vector<std::string> words;
        std::string word;
        bool inWord = false, usable = true;
        for (std::size_t i = 0; i < line.size() && usable; ++i) {
            const char c = line[i];
            if (c == '\'') {
                const auto end = line.find('\'', i + 1);
                if (end == std::string::npos) usable = false;
                else {
                    word += line.substr(i + 1, end - i - 1);
                    inWord = true;
                    i = end;
                }
            } else if (c == '"') {
                std::size_t j = i + 1;
                for (; j < line.size() && line[j] != '"'; ++j) {
                    if (line[j] == '$' || line[j] == '`') usable = false;
                    if (line[j] == '\\' && j + 1 < line.size()) ++j;
                    word += line[j];
                }
                if (j >= line.size()) usable = false;
                inWord = true;
                i = j;
            } else if (c == '\\' && i + 1 < line.size()) {
                word += line[++i];
                inWord = true;
            } else if (c == '$' || c == '`') {
                usable = false;
            } else if (c == ' ' || c == '\t') {
                if (inWord) words.push_back(word);
                word.clear();
                inWord = false;
            } else if (c == ';' || c == '&' || c == '|') {
                break; // the rest is another command
            } else {
                word += c;
                inWord = true;
            }
        }
        if (inWord) words.push_back(word);
        if (!usable || words.empty()) continue;
        if (words[0] != "feh" && !words[0].ends_with("/feh")) continue;
        for (std::size_t i = 1; i < words.size(); ++i)
            if (words[i].starts_with("/")) return cleanPath(words[i]);
    }
    return std::nullopt;
}

} // namespace vorn
