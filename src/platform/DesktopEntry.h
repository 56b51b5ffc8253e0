#pragma once
// The launch fields of a desktop entry file and the argument vector its Exec line gives, following
// the desktop-entry rules: the value's escapes (\s \n \t \r \\), words split at blanks, double-quoted
// words with \" \` \$ \\ inside, and the field codes (%f %F %u %U dropped as no file is passed, %i the
// icon, %c the name, %k the entry's own path, %% a percent sign, the deprecated codes dropped). The
// vector is run without a shell, so nothing in it is ever parsed again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

struct DesktopEntry {
    static constexpr std::size_t largestFile = 256 * 1024;

    std::string type;
    std::string name;
    std::string exec;
    std::string tryExec;
    std::string icon;
    std::string path; // the folder to start in
    bool terminal = false;
    bool hidden = false;
    bool noDisplay = false;
    // Name[locale] values in file order, each locale once (the last value wins), at most mostLocalizedNames.
    std::vector<std::pair<std::string, std::string>> localizedNames;
    std::vector<std::string> categories; // the Categories list in its order, empty items left out

    static constexpr std::size_t mostCategories = 64;
    static constexpr std::size_t mostLocalizedNames = 512;

    // The Name for a messages locale such as "de_DE.UTF-8@euro": Name[lang_COUNTRY@MODIFIER], then
    // Name[lang_COUNTRY], Name[lang@MODIFIER], Name[lang], then Name.
    std::string localizedName(std::string_view locale) const;
    // The locale messages are shown in: LC_ALL, else LC_MESSAGES, else LANG; empty when none is set.
    static std::string messagesLocale();

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;

    // The [Desktop Entry] group of a file's text; none when the text has no such group.
    static std::optional<DesktopEntry> parse(std::string_view text);
    // The file read (at most `largestFile` bytes, a regular file) and parsed.
    static std::optional<DesktopEntry> read(const std::string& path);

    // The arguments of the Exec line; none when it is empty, unbalanced or holds an unknown field code.
    std::optional<std::vector<std::string>> arguments(std::string_view entryPath) const;

    // The escapes of a desktop-entry string value resolved.
    static std::string unescapedValue(std::string_view value);
};

} // namespace vorn
