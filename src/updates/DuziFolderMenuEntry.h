// A folder install puts itself in the app menu: the tree's own desktop entry, with its Exec and Icon
// naming the tree's files, written to the user's applications folder. It is written at each start of
// a folder install whose entry differs (the folder may have moved since), so the menu always starts
// the tree that runs; an update that swaps the tree keeps the same paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

class DuziFolderMenuEntry {
public:
    // The shipped entry's text with Exec and Icon pointing into `installRoot`.
    static std::string text(const std::string& shippedEntry, const std::filesystem::path& installRoot, const std::string& appId);
    // Writes <dataHome>/applications/<appId>.desktop when it differs; a sentence when it failed.
    static std::optional<std::string> refresh(const std::filesystem::path& installRoot, const std::filesystem::path& dataHome,
                                              const std::string& appId);
};

} // namespace vorn
