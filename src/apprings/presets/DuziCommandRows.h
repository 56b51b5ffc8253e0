#pragma once
// How the built-in command lists are written down, shared by the file of the apps that run on many
// desktops (DuziCommandTables.cpp) and the file of the apps of this one (DuziDesktopAppTables.cpp).
// Shortcuts read as menus show them: ⌃ control, ⌥ alt, ⇧ shift, ⌘ the primary modifier, then the key.

#include "apprings/presets/DuziPresetCommand.h"

#include <string_view>
#include <vector>

namespace vorn::DuziCommandTables::rows {

struct Row {
    std::string_view title;
    std::string_view shortcut;
    std::string_view symbol;
};

// One list of verified commands and every desktop id (or other identifier) that shares it. A terminal's
// list says so: its ring is kept from the keys a shell takes as signals and edits.
struct AppList {
    std::vector<std::string_view> ids;
    std::vector<Row> rows;
    bool terminal = false;
};

// The lists of apps found on several desktops, keyed by every identifier they carry.
const std::vector<AppList>& crossPlatformAppLists();
// The lists of this desktop's own apps: file managers, terminals, viewers, editors, office, mail, photos.
const std::vector<AppList>& desktopAppLists();
// The commands of a list; a shortcut the notation cannot read is a fault of the tables and throws.
std::vector<DuziPresetCommand> commandsOf(const std::vector<Row>& rows);

} // namespace vorn::DuziCommandTables::rows
