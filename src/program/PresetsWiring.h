#pragma once
// What the button planner needs of this desktop: the Categories of an app's desktop entry, for the
// kind of an app the known-app table does not list, and the menu commands of a running app, read by
// the menu service.

#include "apprings/menus/DuziMenuCommandService.h"
#include "apprings/presets/DuziCategoryOf.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace vorn {

// The Categories of "<bundle identifier>.desktop" in the first of the folders that holds it (the
// applications folders in precedence order); empty for an identifier that is no plain file name.
DuziDesktopCategories desktopCategoriesIn(std::vector<std::filesystem::path> applicationFolders);

// readMenuCommands of the menu service, for planButtonsReadingMenus.
inline std::function<std::vector<DuziDiscoveredCommand>(const RunningApp&)> menuCommandReader(DuziMenuCommandService& service)
{
    return [&service](const RunningApp& app) { return service.readMenuCommands(app); };
}

} // namespace vorn
