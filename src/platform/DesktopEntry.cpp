#include "platform/DesktopEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace vorn {

namespace {

std::string_view trimmedEntryText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Expands one field code inside a word; false for a code the rules do not know.
bool expandCode(char code, std::string& word, bool& dropWord, const DesktopEntry& entry, std::string_view entryPath,
                bool standalone, std::vector<std::string>& extra)
{
    switch (code) {
    case '%': word += '%'; return true;
    case 'f': case 'F': case 'u': case 'U': case 'd': case 'D': case 'n': case 'N': case 'v': case 'm':
        if (standalone) dropWord = true;
        return true;
    case 'i':
        if (standalone) {
            dropWord = true;
            if (!entry.icon.empty()) {
                extra.emplace_back("--icon");
                extra.push_back(entry.icon);
            }
        }
        return true;
    case 'c': word += entry.name; return true;
    case 'k': word += entryPath; return true;
    default: return false;
    }
}

} // namespace

std::string DesktopEntry::unescapedValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += next; break; // left for the Exec quoting rules
        }
    }
    return out;
}

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text)
{
    DesktopEntry entry;
    bool inGroup = false;
    bool found = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmedEntryText(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmedEntryText(line.substr(0, equals));
        const std::string value = unescapedValue(trimmedEntryText(line.substr(equals + 1)));
        if (key == "Type") entry.type = value;
        else if (key == "Name") entry.name = value;
        else if (key == "Exec") entry.exec = value;
        else if (key == "TryExec") entry.tryExec = value;
        else if (key == "Icon") entry.icon = value;
        else if (key == "Path") entry.path = value;
        else if (key == "Terminal") entry.terminal = value == "true";
        else if (key == "Hidden") entry.hidden = value == "true";
        else if (key == "NoDisplay") entry.noDisplay = value == "true";
        else if (key.size() > 6 && key.starts_with("Name[") && key.back() == ']') {
            const std::string locale(key.substr(5, key.size() - 6));
            auto& names = entry.localizedNames;
            const auto known = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == locale; });
            if (known != names.end()) known->second = value;
            else if (names.size() < mostLocalizedNames) names.emplace_back(locale, value);
        }
        else if (key == "Categories") {
            entry.categories.clear();
            for (std::size_t from = 0; from < value.size() && entry.categories.size() < mostCategories;) {
                const std::size_t to = std::min(value.find(';', from), value.size());
                if (to > from) entry.categories.push_back(value.substr(from, to - from));
                from = to + 1;
            }
        }
    }
    if (!found) return std::nullopt;
    return entry;
}

std::string DesktopEntry::localizedName(std::string_view locale) const
{
    // "lang_COUNTRY.ENCODING@MODIFIER": the encoding never takes part in the match.
    std::string_view modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    std::string_view lang = locale, country;
    if (const auto underscore = locale.find('_'); underscore != std::string_view::npos) {
        lang = locale.substr(0, underscore);
        country = locale.substr(underscore + 1);
    }
    std::vector<std::string> wanted;
    if (!lang.empty()) {
        if (!country.empty() && !modifier.empty())
            wanted.push_back(std::string(lang) + "_" + std::string(country) + "@" + std::string(modifier));
        if (!country.empty()) wanted.push_back(std::string(lang) + "_" + std::string(country));
        if (!modifier.empty()) wanted.push_back(std::string(lang) + "@" + std::string(modifier));
        wanted.emplace_back(lang);
    }
    for (const auto& key : wanted)
        for (const auto& [nameLocale, value] : localizedNames)
            if (nameLocale == key) return value;
    return name;
}

std::string DesktopEntry::messagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

std::optional<DesktopEntry> DesktopEntry::read(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(largestFile)) {
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    while (text.size() <= largestFile) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (text.size() > largestFile) return std::nullopt;
    return parse(text);
}

std::optional<std::vector<std::string>> DesktopEntry::arguments(std::string_view entryPath) const
{
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::string_view line = exec;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool dropWord = false;
        bool quoted = false;
        std::vector<std::string> extra;
        const std::size_t wordStart = i;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            const char c = line[i];
            if (c == '"') {
                quoted = !quoted;
                ++i;
            } else if (quoted && c == '\\' && i + 1 < line.size()
                       && (line[i + 1] == '"' || line[i + 1] == '`' || line[i + 1] == '$' || line[i + 1] == '\\')) {
                word += line[i + 1];
                i += 2;
            } else if (c == '%' && i + 1 < line.size()) {
                const bool standalone = i == wordStart && (i + 2 == line.size() || line[i + 2] == ' ' || line[i + 2] == '\t');
                if (!expandCode(line[i + 1], word, dropWord, *this, entryPath, standalone, extra)) return std::nullopt;
                i += 2;
            } else if (c == '%') {
                return std::nullopt;
            } else {
                word += c;
                ++i;
            }
        }
        if (quoted) return std::nullopt;
        if (!dropWord) words.push_back(std::move(word));
        for (std::string& more : extra) words.push_back(std::move(more));
    }
    if (words.empty() || words.front().empty()) return std::nullopt;
    return words;
}

} // namespace vorn
