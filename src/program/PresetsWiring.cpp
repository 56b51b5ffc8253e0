/*
 * Builds a lookup from an app's identifier to its desktop entry's categories, searching the given
 * folders in order.
 */
#include "program/PresetsWiring.h"

#include "platform/DesktopEntry.h"

namespace vorn {

DuziDesktopCategories desktopCategoriesIn(std::vector<std::filesystem::path> applicationFolders)
{
    return [folders = std::move(applicationFolders)](const std::string& bundleID) -> std::vector<std::string> {
        // Identifiers come from windows of other programs: only a plain file name is looked up.
        if (bundleID.empty() || bundleID.size() > 255 || bundleID.find('/') != std::string::npos || bundleID == "."
            || bundleID == "..")
            return {};
        for (const auto& folder : folders) {
            const auto file = folder / (bundleID + ".desktop");
            // With an error code, a folder that cannot be read counts as a miss instead of
            // throwing.
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            const auto entry = DesktopEntry::read(file.string());
            // The first file found ends the search, even when it yields no entry.
            return entry ? entry->categories : std::vector<std::string>{};
        }
        return {};
    };
}

} // namespace vorn
