#pragma once
// The freedesktop base folders as the environment names them. A variable that is unset, empty or not
// an absolute path is ignored and its default used instead, and relative entries of a folder list are
// dropped: both would otherwise depend on the working folder of whoever started the program.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct XdgFolders {
    std::filesystem::path configHome;                 // $XDG_CONFIG_HOME or ~/.config
    std::vector<std::filesystem::path> configDirs;    // $XDG_CONFIG_DIRS or /etc/xdg
    std::filesystem::path dataHome;                   // $XDG_DATA_HOME or ~/.local/share
    std::vector<std::filesystem::path> dataDirs;      // $XDG_DATA_DIRS or /usr/local/share:/usr/share
    std::vector<std::string> desktops;                // $XDG_CURRENT_DESKTOP, split at ':'
    std::vector<std::filesystem::path> programFolders; // $PATH, for TryExec

    static XdgFolders fromEnvironment();

    // One user folder: the variable when it names an absolute path, else $HOME joined with
    // `underHome`; empty when neither is absolute.
    static std::filesystem::path userFolder(const char* variable, std::string_view underHome);
    // A ':'-separated list of folders: the variable, else `fallback`, keeping absolute entries only.
    static std::vector<std::filesystem::path> folderList(const char* variable, std::string_view fallback);
};

} // namespace vorn
