// Putting a new program file in place: the staged file sits beside the old one (same file system),
// is flushed, and renamed over it in one step, so the program file is always either the old build or
// the new one, never a mix. Staging folders are made beside the program file and removed whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn {

class DuziUpdateInstaller {
public:
    // A new, empty staging folder beside `programFile`; none when the folder is not writable.
    static std::optional<std::filesystem::path> makeStaging(const std::filesystem::path& programFile);
    // Replaces `programFile` with `staged`; a sentence when it failed (the program file is then unchanged).
    static std::optional<std::string> replace(const std::filesystem::path& staged, const std::filesystem::path& programFile);
    static void removeStaging(const std::filesystem::path& staging);
    // Swaps two folders on one file system in one step (each name then holds the other's tree), so a
    // folder install is always one whole build; a sentence when it failed (nothing then moved).
    static std::optional<std::string> exchangeTrees(const std::filesystem::path& staged, const std::filesystem::path& installed);
};

// A folder install's old tree after the swap: `tree` is where it now lies, inside `staging`.
struct DuziReplacedTree {
    std::filesystem::path tree;
    std::filesystem::path staging;
};

} // namespace vorn
