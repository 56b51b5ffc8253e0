#pragma once
// The file manager's own right-click actions, which stand where Quick Actions stood: Nautilus
// scripts (every executable file in ~/.local/share/nautilus/scripts), Nemo actions (*.nemo_action in
// ~/.local/share/nemo/actions), Dolphin service menus (each action of *.desktop in
// ~/.local/share/kio/servicemenus) and Thunar custom actions (~/.config/Thunar/uca.xml). Each is
// listed by its own name and run with one input as its definition asks: a script gets the path as
// its argument and the variables Nautilus sets; an Exec line gets its field codes (%f %F %u %U, and
// Nemo's %P) filled in and runs without a shell; a Thunar command gets its codes as quoted words and
// runs through /bin/sh, as Thunar runs it.

#include "actions/DuziCommandEnvironment.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziFileManagerAction {
    enum class Kind { nautilusScript, nemoAction, serviceMenu, thunarAction };
    Kind kind = Kind::nautilusScript;
    std::string name;       // shown, and what a run slot stores
    std::string definition; // the script, or the file that defines the action
    std::string command;    // the Exec line or Thunar's command; empty for a script
    bool takesItems = true; // false: it runs without input
    friend bool operator==(const DuziFileManagerAction&, const DuziFileManagerAction&) = default;
};

// One start of an action for one input.
struct DuziFileManagerRun {
    std::string executable;
    std::vector<std::string> arguments;
    DuziEnvironment variables; // added to the program's environment
    std::string workingDirectory;
    friend bool operator==(const DuziFileManagerRun&, const DuziFileManagerRun&) = default;
};

namespace DuziActionEngine {

// The names in a folder (no "." names), sorted, at most `limit` of them read; none when it cannot be read.
std::vector<std::string> folderEntries(const std::string& folder, std::size_t limit);

// The four places for a home folder, in the order they are searched (Thunar's is its settings folder,
// which holds uca.xml).
std::vector<std::string> fileManagerActionFolders(std::string_view home);

// Every action in the folders, sorted by name; of two with one name the first folder's wins.
std::vector<DuziFileManagerAction> fileManagerActions(const std::vector<std::string>& folders);
std::optional<DuziFileManagerAction> fileManagerAction(std::string_view name, const std::vector<std::string>& folders);

// How the action starts for `input` (a file or folder path; none for a run without input) in
// `folder`; none when its command line cannot be read.
std::optional<DuziFileManagerRun> fileManagerRun(const DuziFileManagerAction& action, const std::optional<std::string>& input,
                                                 std::string_view folder);

// The folder "Show the file manager actions folder" opens: the first of `folders` that exists, else
// the one of the running desktop ($XDG_CURRENT_DESKTOP: KDE, X-Cinnamon, XFCE), else Nautilus's.
std::string actionFolderToShow(const std::vector<std::string>& folders, std::string_view currentDesktop);

// The words of an Exec line with its field codes filled in for one file (desktop-entry quoting).
std::optional<std::vector<std::string>> execWords(std::string_view exec, std::string_view file, std::string_view folder);

// "file://" and the path with every byte outside the unreserved set and "/" percent-encoded.
std::string fileURI(std::string_view path);

} // namespace DuziActionEngine
} // namespace vorn
