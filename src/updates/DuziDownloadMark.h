// Whether the program's file came straight from a download: browsers mark downloaded files with
// the extended attribute "user.xdg.origin.url", the Linux counterpart of a quarantine mark. The
// built-in updater installs without it.
#pragma once

#include <filesystem>

namespace vorn {

inline constexpr const char* downloadMarkAttribute = "user.xdg.origin.url";

// True when the file carries the mark; any failed read counts as no mark.
bool hasDownloadMark(const std::filesystem::path& path);

} // namespace vorn
