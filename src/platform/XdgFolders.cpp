/*
 * Turns environment variables into absolute folders and a list of desktop names. fromEnvironment
 * fills the struct: userFolder settles one path, and folderList cuts a value with split and
 * filters the parts.
 */
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cstdlib>

namespace vorn {
namespace fs = std::filesystem;

namespace {

// Unset and empty both give an empty view. The view points into the process environment, so use it
// before that variable changes.
std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Empty parts are dropped, so "a::b" gives "a" and "b", and folderList may call front() on each
// part.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // At the last part find gives npos; min makes that the text's length, so the next start
        // lies past the end and the loop stops.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

fs::path XdgFolders::userFolder(const char* variable, std::string_view underHome)
{
    const std::string_view named = environment(variable);
    if (!named.empty() && named.front() == '/') return fs::path(named);
    const std::string_view home = environment("HOME");
    if (!home.empty() && home.front() == '/') return fs::path(home) / underHome;
    return {};
}

std::vector<fs::path> XdgFolders::folderList(const char* variable, std::string_view fallback)
{
    const std::string_view named = environment(variable);
    std::vector<fs::path> folders;
    // The fallback serves an empty variable only: "bin:lib" leaves no folders.
    for (const auto& part : split(named.empty() ? fallback : named, ':'))
        if (part.front() == '/') folders.emplace_back(part);
    return folders;
}

XdgFolders XdgFolders::fromEnvironment()
{
    XdgFolders folders;
    folders.configHome = userFolder("XDG_CONFIG_HOME", ".config");
    folders.configDirs = folderList("XDG_CONFIG_DIRS", "/etc/xdg");
    folders.dataHome = userFolder("XDG_DATA_HOME", ".local/share");
    folders.dataDirs = folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    folders.desktops = split(environment("XDG_CURRENT_DESKTOP"), ':');
    folders.programFolders = folderList("PATH", "/usr/local/bin:/usr/bin:/bin");
    return folders;
}

} // namespace vorn
